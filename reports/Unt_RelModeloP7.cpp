/*
 * Prints an inventory listing of one store's stock at a chosen date, one line per product with
 * quantity, unit cost and value, subtotalled by product group. The constructor creates the query,
 * then the filter fields, and lays out the report once; each listing only composes new SQL and
 * hands query, report and two header labels to ListaRelatorio. While the report prints, each
 * detail line adds its value to a group total and a grand total held in the window, which the
 * footer and summary bands read and then clear.
 */
#include "reports/Unt_RelModeloP7.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

// The destructor clears this pointer, so code that tests it for null does not reach a destroyed
// window.
TFrm_RelModeloP7* Frm_RelModeloP7 = nullptr;

TFrm_RelModeloP7::TFrm_RelModeloP7(QWidget* parent)
    : TFiltroLivroFiscal(parent), Qr_Relatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelModeloP7"));
    setWindowTitle(QStringLiteral("Livro Registro de Inventário - Modelo P7"));
    resize(800, 200);
    Panel1->setGeometry(0, 69, 800, 131);
    DtpData = NovaData("DtpData", QStringLiteral("Estoque em"), 8, 8);
    Edt_MercIni = NovoProduto("Edt_MercIni", QStringLiteral("Produto inicial"), 8, 36, "BtnMercIni", "LblDsProduto");
    Edt_MercFim = NovoProduto("Edt_MercFim", QStringLiteral("Produto final"), 8, 64, "BtnMercFim", "LblDsProduto1");
    LblDsProduto = RotuloDe(Edt_MercIni);
    LblDsProduto1 = RotuloDe(Edt_MercFim);
    LblStatus = new QLabel(QStringLiteral("AGUARDE: ELABORANDO O MODELO P7 ..."), Panel1);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    LblStatus->setGeometry(8, 96, 500, 20);
    LblStatus->hide();
    // Comes after the initialiser list has created Qr_Relatorio, which the bands and their lambdas
    // hold by reference. It also sets the header label pointers that a listing passes on.
    MontaRelatorio();
}

TFrm_RelModeloP7::~TFrm_RelModeloP7()
{
    // The comparison matters if two windows exist: destroying one must not clear a pointer to the
    // other.
    if (Frm_RelModeloP7 == this)
        Frm_RelModeloP7 = nullptr;
}

void TFrm_RelModeloP7::FormShow()
{
    move(105, 113);
    LblDsProduto->clear();
    LblDsProduto1->clear();
    DtpData->setFocus();
}

void TFrm_RelModeloP7::closeEvent(QCloseEvent* event)
{
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    TFiltroLivroFiscal::closeEvent(event);
}

void TFrm_RelModeloP7::TFrame11TbListarClick()
{
    if (!DescricoesF2())
        return;
    LblStatus->show();
    // Lets the waiting label be painted before the query blocks the window. User input is
    // excluded, so a second click cannot start another listing inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    protegido([&] {
        AbreLoja();
        // The legal inventory holds every product with stock movements, its group registered or not.
        ConsultaRel c;
        c.parametros = {{QStringLiteral("LOJA"), LojaAtual()}, {QStringLiteral("DATA"), DtpData->date()}};
        // Quantity is entries less exits: 30 in and 12 out give 18, and 12 in and 30 out give -18.
        // This outer select has no condition on the sign. The closing "where 1 = 1" lets the
        // product range be appended as a further condition.
        c.sql = QStringLiteral("select M.CDGRUPO, G.DESCRGRUPO, M.CDMRC, M.DESCRMERC, M.CDUND,"
                                     " E.ENTRADAS - E.SAIDAS as QTDE, M.CUSTO from ")
                      + SqlEstoqueNaData(EstoqueNaData::EntradasESaidas)
                      + QStringLiteral(" E join MERCAD M on M.CDMRC = E.CDMRC left join GRUPO G on G.CDGRUPO = M.CDGRUPO"
                                       " where 1 = 1");
        CondicaoFaixaRel(QStringLiteral("M.CDMRC"), QStringLiteral("MERC"), Edt_MercIni->text().trimmed(),
                         Edt_MercFim->text().trimmed(), c.sql, c.parametros);
        // The group code must sort first because the report starts a new group whenever CDGRUPO
        // changes. In another order one group would be split into several, each with its own
        // header and subtotal.
        c.sql += QStringLiteral(" order by M.CDGRUPO, M.CDMRC");
        c.linha = QStringLiteral("Estoques existentes em : ") + br::date(DtpData->date());
        ListaRelatorio(*Qr_Relatorio, c, QckP7, QrLblEmpresa, QrLblData);
    });
    LblStatus->hide();
}

// Runs once per window. The expressions given to the bands are lambdas evaluated while printing,
// so they read the query's current row then, not now.
void TFrm_RelModeloP7::MontaRelatorio()
{
    report::Report& r = QckP7;
    r.documentTitle = QStringLiteral("Livro Registro de Inventário - Modelo P7");
    r.paper = report::Paper::Letter;
    r.orientation = report::Orientation::Landscape;
    r.margins = {10, 10, 10, 10};
    // Clears both totals at the start of each print, so a second run of the same report does not
    // add to the first.
    r.beforePrint = [this](report::Report&, bool&) { totalGrupo_ = totalGeral_ = ZeroRel(); };
    Query& q = *Qr_Relatorio;
    const auto numero = [&q](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asFloat(); };
    // The line's value as printed: quantity times cost in exact decimals, rounded once to the cent.
    const auto total = [&q] {
        // For 7 units at 1.2345 the product is 8.6415, giving 8.64. Rounding the cost to 1.23
        // first would give 8.61.
        return ProdutoRel(ExatoRel(q.fieldByName(QStringLiteral("QTDE"))), ExatoRel(q.fieldByName(QStringLiteral("CUSTO"))));
    };

    report::Band& cab = r.pageHeader(150);
    cab.name = QStringLiteral("Cabecalho");
    // Created empty; its address is kept so that each listing can hand it to ListaRelatorio.
    QrLblEmpresa = &cab.addLabel(QString(), 0, 4);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(12);
    cab.addLabel(QStringLiteral("Página :"), 860, 4);
    cab.addSystemData(report::SysKind::PageNumber, 940, 4);
    cab.addLabel(QStringLiteral("Data "), 0, 4);
    cab.addSystemData(report::SysKind::Date, 40, 4);
    cab.addLabel(QStringLiteral("Hora"), 0, 20);
    cab.addSystemData(report::SysKind::Time, 40, 20);
    cab.addLabel(QStringLiteral("Livro Registro de Inventário - Modelo P7"), 0, 40).fullWidth().alignCenter().bold().fontSize(12);
    CabecalhoLoja(cab, 62);
    QrLblData = &cab.addLabel(QString(), 0, 96);
    cab.addHLine(0, 112);
    const struct {
        const char* texto;
        double x, y;
    } titulos[] = {{"Classific.", 0, 116}, {"Fiscal", 0, 130},   {"Discriminação", 120, 130}, {"Quantidade", 560, 130},
                   {"Unid", 660, 130},     {"Valores", 800, 116}, {"Unitário", 700, 130},     {"Parcial", 800, 130},
                   {"Total", 900, 130}};
    // The titles hold accented letters in UTF-8, which fromLatin1 would garble.
    for (const auto& t : titulos)
        cab.addLabel(QString::fromUtf8(t.texto), t.x, t.y).bold();
    cab.addHLine(0, 148);

    report::Group& grupo = r.addGroup(QStringLiteral("CDGRUPO"));
    report::Band& cabGrupo = grupo.header(18);
    cabGrupo.name = QStringLiteral("GrupoGrupo");
    cabGrupo.addField(QStringLiteral("DESCRGRUPO"), 0, 2, 600).bold();

    report::Band& det = r.detail(q, 15);
    det.name = QStringLiteral("Detalhe");
    det.addField(QStringLiteral("CDMRC"), 0, 0, 115);
    det.addField(QStringLiteral("DESCRMERC"), 120, 0, 430);
    det.addExpression([numero] { return QuantidadeRel(numero("QTDE")); }, 550, 0, 100).alignRight();
    det.addField(QStringLiteral("CDUND"), 660, 0, 40);
    // Four decimals, against two for the value beside it, so that a reader can check the
    // multiplication.
    det.addExpression([numero] { return br::number(numero("CUSTO"), 4); }, 700, 0, 90).alignRight();
    det.addExpression([total] { return ValorRel(total()); }, 800, 0, 90).alignRight();
    // Adds the same rounded amount that the line prints, so the totals agree with a hand sum of
    // the page: 8.64 and 1.13 make 9.77.
    det.beforePrint = [this, total](report::Band&, bool&) {
        const Decimal linha = total();
        SomaRel(totalGrupo_, linha);
        SomaRel(totalGeral_, linha);
    };

    report::Band& rodGrupo = grupo.footer(20);
    rodGrupo.name = QStringLiteral("RodapeGrupo");
    rodGrupo.frame.top = true;
    // The totals stand under the items' total column, inside the right margin.
    rodGrupo.addExpression([this] { return ValorRel(totalGrupo_); }, 780, 3, 110).alignRight().bold();
    // Clears only the group total once its footer is out; the grand total runs on to the summary.
    rodGrupo.afterPrint = [this](report::Band&, bool) { totalGrupo_ = ZeroRel(); };

    report::Band& sumario = r.summary(22);
    sumario.name = QStringLiteral("Sumario");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("Total:"), 700, 4).bold();
    // The cell ends at 780 + 110 = 890, the right edge of the detail value at 800 + 90, so the
    // amounts line up.
    sumario.addExpression([this] { return ValorRel(totalGeral_); }, 780, 4, 110).alignRight().bold();
    sumario.afterPrint = [this](report::Band&, bool) { totalGrupo_ = totalGeral_ = ZeroRel(); };
}
