/*
 * Builds the parts of a supplies report on a report object the caller owns: page setup with column
 * header, column titles, and a detail line whose balance is computed while printing. The detail
 * callbacks keep a reference to the query, so the query has to stay alive until printing is over.
 * The x positions of the titles and of the detail fields are separate numbers and have to be moved
 * together.
 */
#include "orders/RelInsumosOrdem.h"

#include "core/MAIN.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"

report::Band& CabecalhoInsumosOrdem(report::Report& relatorio, const QString& titulo, double altura, report::Label*& empresa)
{
    relatorio.documentTitle = titulo;
    relatorio.paper = report::Paper::Letter;
    relatorio.orientation = report::Orientation::Portrait;
    report::Band& cab = relatorio.columnHeader(altura);
    cab.name = QStringLiteral("Cabecalho");
    cab.addLabel(QStringLiteral("INSUMOS"), 0, 0).fullWidth().alignCenter().bold().fontSize(14);
    // Created empty; the caller writes the company through the pointer it gets back.
    empresa = &cab.addLabel(QString(), 0, 20);
    empresa->fullWidth().alignCenter().bold();
    cab.addLabel(QStringLiteral("Data"), 480, 38);
    cab.addSystemData(report::SysKind::Date, 520, 38);
    cab.addLabel(QStringLiteral("Hora"), 600, 38);
    cab.addSystemData(report::SysKind::Time, 640, 38);
    cab.addLabel(QStringLiteral("Página :"), 480, 54);
    cab.addSystemData(report::SysKind::PageNumber, 540, 54);
    return cab;
}

void TitulosInsumosOrdem(report::Band& banda, double y)
{
    banda.addHLine(0, y - 2);
    const std::pair<const char*, double> titulos[] = {{"Código", 0}, {"Descrição", 110}, {"Qtde", 470}, {"Estoque", 560},
                                                      {"Saldo", 660}};
    for (const auto& [titulo, x] : titulos)
        banda.addLabel(QString::fromUtf8(titulo), x, y).bold();
    banda.addLabel(QStringLiteral("Atual"), 560, y + 14).bold();
    banda.addHLine(0, y + 30);
}

report::Band& LinhaInsumosOrdem(report::Report& relatorio, Query& consulta)
{
    report::Band& linha = relatorio.detail(consulta, 18);
    linha.name = QStringLiteral("Detalhe");
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 105);
    linha.addField(QStringLiteral("DESCRMERC"), 110, 0, 350);
    // Without a main form or a configured format, quantities print with thousands separators and
    // two decimals.
    const QString formato = Frm_principal && !Frm_principal->FormatoDecimais.isEmpty() ? Frm_principal->FormatoDecimais
                                                                                         : QStringLiteral(",0.00");
    linha.addField(QStringLiteral("QTDE"), 470, 0, 80).format(formato).alignRight();
    linha.addField(QStringLiteral("SDATEST"), 560, 0, 80).format(formato).alignRight();
    report::Expression& saldo = linha.addExpression(
        [&consulta] {
            // A stock of 5 against a quantity of 8 gives -3, shown with two decimals whatever the
            // format of the two quantity columns.
            return br::number(consulta.fieldByName(QStringLiteral("SDATEST")).asFloat()
                                  - consulta.fieldByName(QStringLiteral("QTDE")).asFloat(),
                              2, true);
        },
        650, 0, 90);
    saldo.alignRight();
    saldo.name = QStringLiteral("Saldo");
    report::Expression* item = &saldo;
    linha.beforePrint = [&consulta, item](report::Band&, bool&) {
        const double s = consulta.fieldByName(QStringLiteral("SDATEST")).asFloat()
                         - consulta.fieldByName(QStringLiteral("QTDE")).asFloat();
        // Both colours are set on each row, because one item prints them all and red would
        // otherwise stay on after the first negative balance.
        item->textColor(s < 0 ? QColor(Qt::red) : QColor(Qt::black));
    };
    return linha;
}
