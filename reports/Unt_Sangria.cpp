/*
 * Lists the recorded printer documents between two dates and totals their values. The constructor
 * builds the filter and the layout once; each listing resets total_, runs the query and hands it
 * to the report. The total is gathered by the detail band as the rows print, so it is complete
 * only when the summary band comes.
 */
#include "reports/Unt_Sangria.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>

TFrm_Sangria* Frm_Sangria = nullptr;

TFrm_Sangria::TFrm_Sangria(QWidget* parent)
    : TFiltroRelatorio(parent), IBQryRelatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_Sangria"));
    setWindowTitle(QStringLiteral("Sangria do PDV fiscal"));
    resize(665, 150);
    Panel1->setGeometry(0, 69, 665, 81);
    data1 = NovaData("data1", QStringLiteral("Data inicial"), 8, 8);
    data2 = NovaData("data2", QStringLiteral("Data final"), 8, 36);
    // Comes last because the layout binds to the query created in the initializer list.
    MontaRelatorio();
}

TFrm_Sangria::~TFrm_Sangria()
{
    if (Frm_Sangria == this)
        Frm_Sangria = nullptr;
}

void TFrm_Sangria::FormShow()
{
    move(105, 113);
    // Both dates go back to today at each showing, so the first listing offered covers a single
    // day.
    data1->setDate(QDate::currentDate());
    data2->setDate(QDate::currentDate());
    data1->setFocus();
}

void TFrm_Sangria::TFrame11TbListarClick()
{
    // Clears what an interrupted printing may have left, since the summary's own reset runs only
    // when the summary is reached.
    total_ = ZeroRel();
    // Every document the printers recorded, whatever its store, printer or kind.
    ConsultaRel c;
    // Both limits are included; a start date after the end date finds nothing.
    c.sql = QStringLiteral("select * from ECF_DEMAIS_DOC where DTEMISSAO between :data1 and :data2 order by DTEMISSAO");
    c.parametros = {{QStringLiteral("data1"), data1->date()}, {QStringLiteral("data2"), data2->date()}};
    c.linha = QStringLiteral("Sangria entre ") + br::date(data1->date()) + QStringLiteral(" e ") + br::date(data2->date());
    ListaRelatorio(*IBQryRelatorio, c, QckRelPosicao, QrLblEmpresa, QrLblParametros);
}

void TFrm_Sangria::MontaRelatorio()
{
    report::Report& r = QckRelPosicao;
    r.documentTitle = QStringLiteral("Sangria");
    r.paper = report::Paper::A4;
    // The handlers below keep this reference after the method ends. The query is a member declared
    // before the report, so it is destroyed after it.
    Query& q = *IBQryRelatorio;

    report::Band& cab = r.pageHeader(96);
    cab.name = QStringLiteral("Cabecalho");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(12);
    cab.addLabel(QStringLiteral("Sangria"), 0, 22).fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(QStringLiteral("Data :"), 0, 2);
    cab.addSystemData(report::SysKind::Date, 40, 2);
    cab.addLabel(QStringLiteral("Hora: "), 0, 18);
    cab.addSystemData(report::SysKind::Time, 40, 18);
    cab.addLabel(QStringLiteral("Página :"), 620, 2);
    cab.addSystemData(report::SysKind::PageNumber, 670, 2);
    QrLblParametros = &cab.addLabel(QString(), 0, 44);
    cab.addHLine(0, 62);
    cab.addLabel(QStringLiteral("Data"), 0, 68).bold();
    cab.addLabel(QStringLiteral("Motivo"), 90, 68).bold();
    cab.addLabel(QStringLiteral("Valor R$"), 560, 68, 100).bold().alignRight();
    cab.addHLine(0, 86);

    report::Band& det = r.detail(q, 16);
    det.name = QStringLiteral("Detalhe");
    det.addField(QStringLiteral("DTEMISSAO"), 0, 0, 80).format(QStringLiteral("dd/mm/yyyy"));
    det.addField(QStringLiteral("OBS"), 90, 0, 460);
    det.addField(QStringLiteral("VALOR"), 560, 0, 100).format(QStringLiteral(",0.00")).alignRight();
    // Adds each row once, just before it prints: values of 100,00 and 50,50 leave 150,50 for the
    // summary.
    det.beforePrint = [this, &q](report::Band&, bool&) { SomaRel(total_, ExatoRel(q.fieldByName(QStringLiteral("VALOR")))); };

    report::Band& sumario = r.summary(22);
    sumario.name = QStringLiteral("Sumario");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("Total"), 440, 4).bold();
    // Evaluated when the band prints, not here, where the total is still zero.
    sumario.addExpression([this] { return ValorRel(total_); }, 560, 4, 100).alignRight().bold();
    // Zeroed once shown, so that printing the same report again does not start from the previous
    // total.
    sumario.afterPrint = [this](report::Band&, bool) { total_ = ZeroRel(); };
}
