/*
 * Builds the tag report once, when the object is constructed: the sheet geometry is set first,
 * then a single detail band is bound to the dataset. Labels carry fixed text, while fields take
 * their value from the dataset column they name.
 */
#include "stock/EtiquetaMird.h"

#include "db/DataSet.h"

#include <QFont>
#include <QString>

TfrmEtiquetaMird::TfrmEtiquetaMird(DataSet& etiquetas)
{
    MontaRelatorio(etiquetas);
}

void TfrmEtiquetaMird::MontaRelatorio(DataSet& etiquetas)
{
    QuickRep1.paper = report::Paper::Custom;
    QuickRep1.customPaper = QSizeF(93, 65);
    QuickRep1.orientation = report::Orientation::Portrait;
    QuickRep1.units = report::Units::Millimetres;
    QuickRep1.margins = {1, 1, 2, 2};
    // Two tags across, each in a column of (89 - 3) / 2 = 43 mm.
    QuickRep1.columns = 2;
    QuickRep1.columnGap = 3;
    QFont fonte(QStringLiteral("Arial"), 6);
    fonte.setBold(true);
    QuickRep1.font = fonte;

    // The band height is the sheet less its 1 mm margins, 65 - 1 - 1 = 63, so one band fills the
    // column. Changing the paper or the margins means changing this too.
    report::Band& etiqueta = QuickRep1.detail(etiquetas, 63.0);
    etiqueta.name = QStringLiteral("DetailBand1");
    etiqueta.addLabel(QStringLiteral("MIRDOVA"), 2.9, 6.9).fontSize(10);
    etiqueta.addLabel(QStringLiteral("Prazo de troca em ate"), 2.6, 13.6);
    etiqueta.addLabel(QStringLiteral("15 dias com a etiqueta"), 2.6, 17.7);
    etiqueta.addLabel(QStringLiteral("Ref:"), 2.6, 23.4);
    etiqueta.addField(QStringLiteral("cdmrc"), 7.4, 23.4);
    etiqueta.addField(QStringLiteral("descrmerc"), 2.6, 28.3);
    etiqueta.addField(QStringLiteral("cdmrcfrn"), 2.6, 32.9);
    etiqueta.addLabel(QStringLiteral("Ref:"), 2.6, 38.2);
    etiqueta.addField(QStringLiteral("cdmrc"), 7.4, 38.2);
    etiqueta.addLabel(QStringLiteral("Ref:"), 2.6, 50.0);
    etiqueta.addField(QStringLiteral("cdmrc"), 7.4, 50.0);
    etiqueta.addLabel(QStringLiteral("R$"), 27.9, 50.0);
    // Starting 31.2 mm into a 43 mm column leaves 11.8 mm for the price.
    etiqueta.addField(QStringLiteral("prunit"), 31.2, 50.0).format(QStringLiteral(",0.00"));
}
