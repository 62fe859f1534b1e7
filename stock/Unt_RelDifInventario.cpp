/*
 * Lists, for one store, the products whose counted quantity differs from the stock balance, and
 * values each difference at cost in a previewed report. The constructor lays out the bands once,
 * and their expressions read the query's current row while printing. The list button zeroes the
 * totals, reopens the query in the chosen order and previews only when there is a row. The two
 * totals are shared state: the detail band adds to them, the summary band prints them and then
 * clears them.
 */
#include "stock/Unt_RelDifInventario.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/TelaPar.h"
#include "core/UntFrameRelatorios.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"

#include <QRadioButton>

TFrm_RelDifInventario* Frm_RelDifInventario = nullptr;

// The query is created in the initializer list because MontaRelatorio, called at the end, binds
// the detail band to it.
TFrm_RelDifInventario::TFrm_RelDifInventario(QWidget* parent)
    : QDialog(parent), IbQrAux(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelDifInventario"));
    // Qt deletes the window once it closes, so it must be created with new and not used after the
    // modal call.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(665, 160);
    new TGuardaJanela(this);
    TFrame11 = new TFrame1(this);
    TFrame11->move(0, 0);
    RgOrdem = new TRadioGroup(QStringLiteral("Indique a ordem do relatório"),
                              {QStringLiteral("Código"), QStringLiteral("Descrição")}, this);
    RgOrdem->setObjectName(QStringLiteral("RgOrdem"));
    RgOrdem->setGeometry(16, 84, 300, 44);
    for (int i = 0; i < 2; ++i)
        RgOrdem->Item(i)->setGeometry(8 + i * 110, 18, 108, 20);
    RgOrdem->setItemIndex(0);
    connect(TFrame11->TBLISTAR, &TBotaoPainel::clicked, this, &TFrm_RelDifInventario::TFrame11TbListarClick);
    connect(TFrame11->TBFECHAR, &TBotaoPainel::clicked, this, &QDialog::close);
    // However the window closes (Sair, Escape, the title bar), the main transaction commits.
    connect(this, &QDialog::finished, this, [this] {
        // The query is closed first, so it is no longer open on the transaction when the commit
        // comes.
        IbQrAux->close();
        if (Frm_principal)
            Frm_principal->GravaBanco();
    });
    MontaRelatorio();
}

// The global is cleared only while it still points here; a newer window's pointer is left alone.
TFrm_RelDifInventario::~TFrm_RelDifInventario()
{
    if (Frm_RelDifInventario == this)
        Frm_RelDifInventario = nullptr;
}


// SALDO is the count minus the balance, so a shortage is negative: balance 10 and count 7 give -3.
// A null in either quantity makes the <> comparison unknown and leaves the row out. On true the
// query stands open on its first row, ready to print.
bool TFrm_RelDifInventario::AbreConsulta(const QString& loja)
{
    Query& q = *IbQrAux;
    q.close();
    q.setSql(QStringLiteral("select MERLOJ.CDMRC, MERCAD.DESCRMERC, MERLOJ.SDATEST, MERLOJ.ESTFISICO, "
                            "MERLOJ.ESTFISICO - MERLOJ.SDATEST as SALDO, MERCAD.CUSTO "
                            "from MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC "
                            "where MERLOJ.LOJA = :CdLoja and MERLOJ.DTBALANCO is not null "
                            "and MERLOJ.SDATEST <> MERLOJ.ESTFISICO order by ")
             + (RgOrdem->ItemIndex() == 1 ? QStringLiteral("MERCAD.DESCRMERC") : QStringLiteral("MERLOJ.CDMRC")));
    // The store goes in as a parameter; only the order, one of two fixed texts, is joined to the
    // SQL.
    q.setParam(QStringLiteral("CdLoja"), loja);
    // The store's quantity format, as it stands when the report is asked for.
    const QString quantidade = Frm_principal ? Frm_principal->FormatoDecimais : QString();
    for (const char* campo : {"SDATEST", "ESTFISICO", "SALDO"})
        q.setDisplayFormat(QString::fromLatin1(campo), quantidade);
    q.open();
    q.first();
    return !q.eof();
}

void TFrm_RelDifInventario::MontaRelatorio()
{
    QuickRep1.documentTitle = QStringLiteral("Relatório de Diferenças no Inventário");
    QuickRep1.paper = report::Paper::Letter;
    QuickRep1.orientation = report::Orientation::Landscape;
    QuickRep1.units = report::Units::Millimetres;
    QuickRep1.margins = {10, 10, 10, 10};

    report::Band& cab = QuickRep1.columnHeader(34);
    cab.name = QStringLiteral("QRBand1");
    // This label is kept because its text is filled in at each listing, while the other captions
    // are fixed here.
    QrLblEmpresa = &cab.addLabel(QString(), 0, 1);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(14);
    cab.addLabel(QStringLiteral("Relatório de Diferenças no Inventário"), 0, 8).fullWidth().alignCenter().bold().fontSize(14);
    cab.addLabel(QStringLiteral("Data :"), 0, 16).bold().fontSize(12);
    cab.addSystemData(report::SysKind::Date, 16, 16).bold().fontSize(12);
    cab.addLabel(QStringLiteral("Hora: "), 0, 21).bold().fontSize(12);
    cab.addSystemData(report::SysKind::Time, 16, 21).bold().fontSize(12);
    cab.addLabel(QStringLiteral("Página :"), 220, 16).bold().fontSize(12);
    cab.addSystemData(report::SysKind::PageNumber, 242, 16).bold().fontSize(12);
    cab.addHLine(0, 26);
    // Titles and detail fields have separate positions in millimetres, so a column must be moved
    // in both places. "Saldo" starts at 172, over a right-aligned field that runs from 162 to 187.
    const std::pair<const char*, double> titulos[] = {{"Código", 2.9},   {"Descrição", 30.7},       {"Estoque", 113},
                                                      {"Contagem", 140}, {"Saldo", 172},            {"Custo Unitário", 190},
                                                      {"Total R$", 232}};
    for (const auto& [titulo, x] : titulos)
        cab.addLabel(QString::fromUtf8(titulo), x, 27).bold().fontSize(14);
    cab.addHLine(0, 33);

    // The band is tied to this Query object, so AbreConsulta reopens it instead of creating
    // another.
    report::Band& linha = QuickRep1.detail(*IbQrAux, 6.6);
    linha.name = QStringLiteral("Detalhe");
    linha.addField(QStringLiteral("CDMRC"), 2.9, 0, 27).fontSize(9);
    linha.addExpression([this] { return IbQrAux->fieldByName(QStringLiteral("DESCRMERC")).asString().left(40); }, 30.7, 0, 80)
        .fontSize(9);
    linha.addField(QStringLiteral("SDATEST"), 108, 0, 25).alignRight().fontSize(9);
    linha.addField(QStringLiteral("ESTFISICO"), 137, 0, 25).alignRight().fontSize(9);
    linha.addField(QStringLiteral("SALDO"), 162, 0, 25).alignRight().fontSize(9);
    linha.addField(QStringLiteral("CUSTO"), 191, 0, 25).format(QStringLiteral(",0.0000")).alignRight().fontSize(9);
    linha.addExpression(
             [this] {
                 return br::number(IbQrAux->fieldByName(QStringLiteral("SALDO")).asFloat()
                                       * IbQrAux->fieldByName(QStringLiteral("CUSTO")).asFloat(),
                                   2, true);
             },
             221, 0, 30)
        .alignRight()
        .fontSize(9);
    // The totals grow as the lines print, without a second pass over the query.
    linha.beforePrint = [this](report::Band&, bool&) {
        // The differences keep their sign, so a surplus of 5 and a shortage of 3 total 2. The cost
        // adds the unrounded products, not the two-decimal amounts shown on the lines.
        const double saldo = IbQrAux->fieldByName(QStringLiteral("SALDO")).asFloat();
        TotalItens += saldo;
        TotalCusto += saldo * IbQrAux->fieldByName(QStringLiteral("CUSTO")).asFloat();
    };

    report::Band& sumario = QuickRep1.summary(24);
    sumario.name = QStringLiteral("Sumario");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("Quantidade de Registros :"), 0, 1).bold().fontSize(14);
    sumario.addExpression([this] { return QString::number(IbQrAux->recordCount()); }, 90, 1).bold().fontSize(14);
    sumario.addLabel(QStringLiteral("Diferença de itens :"), 0, 8).bold().fontSize(14);
    sumario.addExpression([this] { return br::number(TotalItens, 0, true); }, 90, 8).bold().fontSize(14);
    sumario.addLabel(QStringLiteral("Custo total R$ :"), 0, 15).bold().fontSize(14);
    sumario.addExpression([this] { return br::number(TotalCusto, 2, true); }, 90, 15).bold().fontSize(14);
    // The totals are cleared only after the summary has used them, so a further pass over the
    // report starts from zero.
    sumario.afterPrint = [this](report::Band&, bool) {
        TotalItens = 0;
        TotalCusto = 0;
    };
}

void TFrm_RelDifInventario::TFrame11TbListarClick()
{
    // Zeroed here as well, since a run that stops before the summary leaves partial sums behind.
    TotalItens = 0;
    TotalCusto = 0;
    QrLblEmpresa->setText(Frm_principal ? Frm_principal->NomeEmpresa : QString());
    // It starts false, so a query that fails to open never reaches the preview.
    bool temLinhas = false;
    protegido([&] { temLinhas = AbreConsulta(Frm_principal ? Frm_principal->CodigoEmpresa() : QString()); });
    if (!temLinhas) {
        AvisoUsuario(QStringLiteral("Não foram encontrados registros."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    protegido([&] { QuickRep1.preview(this); });
}

void AbreRelDifInventario(const QString& caption)
{
    // The global is set before the modal call, which comes last because the window may be gone
    // when it returns.
    auto* janela = new TFrm_RelDifInventario;
    Frm_RelDifInventario = janela;
    janela->setWindowTitle(caption);
    janela->TFrame11->Label1->setText(QStringLiteral("Diferenças no inventário  "));
    ui::modal(janela);
}
