/*
 * Asks for supplier, product, group and sort order, then previews or saves as PDF the products
 * whose projected balance is below the minimum. The constructor builds the controls and lays out
 * the report once. Each listing goes through Lista, where Monta writes and opens the query and the
 * report then walks its rows. Before a detail line prints, CalculaReposicao turns the row's four
 * figures into linha_, which the column expressions read and which decides whether the line
 * appears. The filter text travels from Monta to the page header through parametros_.
 */
#include "reports/Unt_RelPosicaoEstoque5.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ExportacaoRelatorio.h"
#include "core/GrupoRadio.h"
#include "core/MAIN.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_RelPosicaoEstoque5* Frm_RelPosicaoEstoque5 = nullptr;

// Works on the rounded figures, so the balance agrees with the columns printed beside it: stock
// 2.4 and purchases 1.4 become 2 and 1 and project to 3, though the raw sum 3.8 would round to 4.
ReposicaoEstoque CalculaReposicao(double estoque, double minimo, double pedidosCompra, double pedidosVenda)
{
    ReposicaoEstoque r;
    r.estoque = ArredondaQuantidadeRel(estoque);
    r.minimo = ArredondaQuantidadeRel(minimo);
    r.pedidosCompra = ArredondaQuantidadeRel(pedidosCompra);
    r.pedidosVenda = ArredondaQuantidadeRel(pedidosVenda);
    r.projetado = r.estoque + r.pedidosCompra - r.pedidosVenda;
    r.repor = r.projetado >= 1 ? r.projetado : r.minimo - r.projetado;
    // The query compares unrounded figures, so a row can qualify there and still equal its minimum
    // once rounded: stock 4.6 with minimum 5 and no orders becomes 5 against 5 and is hidden.
    r.visivel = r.projetado != r.minimo;
    return r;
}

// The query is made in the initializer list because MontaRelatorio, called last, ties the bands to
// it. It is also declared before the report, so the report is destroyed first and its bands do not
// outlive the query they refer to.
TFrm_RelPosicaoEstoque5::TFrm_RelPosicaoEstoque5(QWidget* parent)
    : TFiltroEstoque(parent), IBQryPosicaoEstoque(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelPosicaoEstoque5"));
    setWindowTitle(QStringLiteral("Relatório de reposição de estoque"));
    resize(900, 250);
    Panel1->setGeometry(0, 69, 900, 181);
    // Enter moves on; no other key of its own.
    teclas_ = Teclas::SoEnter;
    CodigoDoPainel(TipoCodigoRel::Fornecedor, QStringLiteral("Fornecedor ............."), 8, ProdutosBuscaEstoque::Ativos,
                   [](BuscaTelaCampo& b) {
                       b.colunas = {{QStringLiteral("CDFRN"), QStringLiteral("Código"), 64},
                                    {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Nome Fantasia"), 280}};
                   });
    CodigoDoPainel(TipoCodigoRel::Produto, QStringLiteral("Produto .................."), 36, ProdutosBuscaEstoque::Ativos);
    CodigoDoPainel(TipoCodigoRel::Grupo, QStringLiteral("Grupo  ...................."), 64);
    Edt_Grupo->setToolTip(QStringLiteral("Este campo deverá ser preenchido com até 3 caracteres alfanumerico. Tecle <F2> para "
                                         "pesquisar a tabela de Grupo."));
    // The group edit's context menu opens the group lookup.
    Edt_Grupo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Edt_Grupo, &QWidget::customContextMenuRequested, BtnGrupo, &QPushButton::click);
    RgOrdem = new TRadioGroup(QStringLiteral("Ordem do relatório"), {QStringLiteral("Código material"), QStringLiteral("Descrição")},
                               Panel1);
    RgOrdem->setObjectName(QStringLiteral("RgOrdem"));
    RgOrdem->setGeometry(8, 92, 330, 44);
    RgOrdem->EmLinha();
    RgOrdem->setItemIndex(0);
    BtnPdf = new QPushButton(QStringLiteral("PDF"), Panel1);
    BtnPdf->setObjectName(QStringLiteral("BtnPdf"));
    // Qt makes push buttons in a dialog auto-default, which would let Enter press this one; here
    // Enter has to move between fields.
    BtnPdf->setAutoDefault(false);
    BtnPdf->setGeometry(350, 100, 80, 28);
    connect(BtnPdf, &QPushButton::clicked, this, [this] {
        // Taking the focus makes the field being edited lose it, so whatever is tied to leaving a
        // field runs before Lista reads the filters.
        BtnPdf->setFocus();
        Lista(true);
    });
    CriaAviso(8, 144);
    MontaRelatorio();
}

// Clears the global only if it points to this very form, so destroying another instance leaves the
// pointer to the living one intact.
TFrm_RelPosicaoEstoque5::~TFrm_RelPosicaoEstoque5()
{
    if (Frm_RelPosicaoEstoque5 == this)
        Frm_RelPosicaoEstoque5 = nullptr;
}

// Also returns false when a numeric code cannot be read, before any query is opened. The text
// grows in a fixed order: the select with its where, the optional conditions, then the sort.
bool TFrm_RelPosicaoEstoque5::Monta()
{
    if (!CodigosNumericosLegiveis())
        return false;
    // The current store's rows only, each colour its own line; a row missing one of the four
    // figures compares to nothing and is left out.
    QVariantMap p{{QStringLiteral("LOJA"), LojaAtual()}};
    QString sql = QStringLiteral(
        "select MERLOJ.CDMRC, MERLOJ.COR, MERLOJ.SDATEST, MERLOJ.PEDFORN, MERLOJ.PEDCLIE, MERLOJ.ESTMIN, MERCAD.DESCRMERC,"
        " MERCAD.CDFRN, FORNEC.FANTASIAFORNEC\n"
        "from MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC\n"
        "left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN\n"
        "where MERLOJ.STATUS = 'A' and MERLOJ.LOJA = :LOJA"
        " and MERLOJ.SDATEST + MERLOJ.PEDFORN - MERLOJ.PEDCLIE < MERLOJ.ESTMIN");
    QString linha = QStringLiteral("Filtro: ");
    // Each condition begins with "and", so it relies on the where already present and must be
    // added before the order by. The parameter name in an entry has to match the placeholder in
    // its text.
    AplicaCondicoesRel({{Edt_FornecIni, " and MERCAD.CDFRN = :CDFRN", "CDFRN", true, ". Fornecedor ", LblDsFornecedor},
                        {Edt_MercIni, " and MERLOJ.CDMRC = :CDMRC", "CDMRC", false, " e produto "},
                        {Edt_Grupo, " and MERCAD.CDGRUPO = :CDGRUPO", "CDGRUPO", false, " Grupo "}},
                       sql, p, &linha);
    // An index other than 1 sorts by code. The colour closes both sorts, so the lines of one
    // product keep a steady order.
    sql += RgOrdem->ItemIndex() == 1 ? QStringLiteral("\norder by MERCAD.DESCRMERC, MERLOJ.CDMRC, MERLOJ.COR")
                                     : QStringLiteral("\norder by MERCAD.CDMRC, MERLOJ.COR");
    parametros_ = linha;
    return AbreConsultaRelatorio(*IBQryPosicaoEstoque, sql, p, QStringLiteral("Não foram encontrados registros."));
}

void TFrm_RelPosicaoEstoque5::TFrame11TbListarClick()
{
    Lista(false);
}

// Serves both the preview and the PDF. The returns inside the lambda leave only the lambda, so the
// waiting notice is hidden on those paths too.
void TFrm_RelPosicaoEstoque5::Lista(bool pdf)
{
    MostraAviso(Frm_principal ? Frm_principal->MsgAguardeRelatorio : QString());
    QrLblEmpresa->setText(EmpresaAtual());
    protegido([&] {
        if (!Monta())
            return;
        QrLblParametros->setText(LinhaFiltro(parametros_));
        if (!pdf) {
            QckRelPosicao.preview(this);
            return;
        }
        // A failed export has told its own failure: no confirmation follows it.
        const QString caminho = GeraPdf(QckRelPosicao, QStringLiteral("Relatório Reposição de Estoque"), QStringLiteral("Email"));
        if (caminho.isEmpty())
            return;
        ui::message(QCoreApplication::applicationName(), QStringLiteral("Relatório PDF gravado em \n") + caminho, ui::Icon::Information);
        Edt_FornecIni->setFocus();
    });
    LblAviso->hide();
}

// Runs once, from the constructor; the lambdas stored here are evaluated later, for the row
// current at printing. They therefore capture the local helper by value, while q refers to the
// query object itself, which lives as long as the form.
void TFrm_RelPosicaoEstoque5::MontaRelatorio()
{
    report::Report& r = QckRelPosicao;
    Query& q = *IBQryPosicaoEstoque;
    // Fills in the two label pointers, which start null and which Lista dereferences on each
    // listing.
    report::Band& cab = CabecalhoPosicaoEstoque(r, 96, QrLblEmpresa, QrLblParametros, QStringLiteral("Relatório de reposição de estoque"));
    cab.name = QStringLiteral("PageHeaderBand1");
    struct Coluna {
        const char* titulo;
        double x, largura;
        bool direita;
        std::function<QString()> valor;
    };
    const auto inteiro = [](double v) { return br::number(v, 0, false); };
    // One entry holds both the heading and the value of a column, so the two share position, width
    // and alignment. The numeric columns read linha_, not the raw fields.
    const Coluna colunas[] = {
        {"Referência", 0, 110, false, [&q] { return q.fieldByName(QStringLiteral("CDMRC")).asString(); }},
        {"Embal.", 115, 70, false, [&q] { return q.fieldByName(QStringLiteral("COR")).asString(); }},
        {"Descrição", 190, 290, false, [&q] { return q.fieldByName(QStringLiteral("DESCRMERC")).asString().left(40); }},
        {"Fornecedor", 485, 110, false, [&q] { return q.fieldByName(QStringLiteral("FANTASIAFORNEC")).asString().left(15); }},
        {"Estoque", 600, 70, true, [this, inteiro] { return inteiro(linha_.estoque); }},
        {"Est.Mínimo", 675, 70, true, [this, inteiro] { return inteiro(linha_.minimo); }},
        {"Ped. C.", 750, 60, true, [this, inteiro] { return inteiro(linha_.pedidosCompra); }},
        {"Ped. V.", 815, 60, true, [this, inteiro] { return inteiro(linha_.pedidosVenda); }},
        {"Qtde a repor", 880, 90, true, [this, inteiro] { return inteiro(linha_.repor); }}};
    report::Band& det = r.detail(q, 21);
    det.name = QStringLiteral("FooterProduto");
    for (const Coluna& c : colunas) {
        auto& l = cab.addLabel(QString::fromUtf8(c.titulo), c.x, 62, c.largura);
        l.bold();
        auto& e = det.addExpression(c.valor, c.x, 0, c.largura);
        if (c.direita) {
            l.alignRight();
            e.alignRight();
        }
    }
    cab.addHLine(0, 80);
    det.beforePrint = [this, &q](report::Band&, bool& imprime) {
        const auto numero = [&q](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asFloat(); };
        // All four parameters are plain doubles, so swapped arguments would still compile: the
        // minimum comes second, before purchases and sales.
        linha_ = CalculaReposicao(numero("SDATEST"), numero("ESTMIN"), numero("PEDFORN"), numero("PEDCLIE"));
        imprime = linha_.visivel;
    };
}
