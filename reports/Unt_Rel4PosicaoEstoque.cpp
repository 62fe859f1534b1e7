/*
 * Lists product balances and their values in plain text columns, with group and general totals. A
 * listing gives the price columns and the sort order to ConsultaMovimentos of the base class,
 * clears the running sums and passes the query to ListaRelatorio. The layout, built once in the
 * constructor, shares saldo_, bloco_ and geral_ with the base class: each line is worked out just
 * before it prints, and each total is cleared just after.
 */
#include "reports/Unt_Rel4PosicaoEstoque.h"

#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/MAIN.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/ReportText.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TFrm_Rel4PosicaoEstoque* Frm_Rel4PosicaoEstoque = nullptr;

// The lambda adjusts only lookups with exactly two columns whose second is 835 wide. The size is
// tested first, so index 1 exists when it is read.
TFrm_Rel4PosicaoEstoque::TFrm_Rel4PosicaoEstoque(QWidget* parent)
    : TPosicaoMovimentos(ProdutosBuscaEstoque::Ativos, false, parent, [](BuscaTelaCampo& b) {
          // The group descriptions of its lookups are 820 wide.
          if (b.colunas.size() == 2 && b.colunas[1].largura == 835)
              b.colunas[1].largura = 820;
      })
{
    setObjectName(QStringLiteral("Frm_Rel4PosicaoEstoque"));
    setWindowTitle(QStringLiteral("Posição de estoque por período <TXT>"));
    resize(1080, 300);
    Panel1->setGeometry(0, 69, 1080, 231);
    // Only Enter moves on; the group is looked up trimmed here.
    teclas_ = Teclas::SoEnter;
    Filtro(Edt_Grupo)->semTrim = false;
    RgOrdem = new TRadioGroup(QStringLiteral("Ordem do relatório"), {QStringLiteral("Código material"), QStringLiteral("Descrição")},
                               Panel1);
    RgOrdem->setObjectName(QStringLiteral("RgOrdem"));
    RgOrdem->setGeometry(640, 4, 430, 44);
    RgOrdem->EmLinha();
    RgOrdem->setItemIndex(0);
    TipoProdutoEstoque({QStringLiteral("Produtos venda"), QStringLiteral("Matéria prima"), QStringLiteral("Uso e consumo"),
                        QStringLiteral("Todos")},
                       0, 640, 50, 430);
    MontaArquivo();
}

TFrm_Rel4PosicaoEstoque::~TFrm_Rel4PosicaoEstoque()
{
    if (Frm_Rel4PosicaoEstoque == this)
        Frm_Rel4PosicaoEstoque = nullptr;
}

void TFrm_Rel4PosicaoEstoque::FormShow()
{
    TPosicaoMovimentos::FormShow();
    // Centres the window in the area left free by panels and task bars. An area of 1920 x 1040 at
    // the origin has its centre at (959, 519), so a window of 1080 x 300 moves to (419, 369). With
    // no screen at all the window is not moved.
    if (const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void TFrm_Rel4PosicaoEstoque::TFrame11TbListarClick()
{
    MostraAviso(Frm_principal ? Frm_principal->ComboEmpresa->currentText() : QString());
    protegido([&] {
        // Each subquery is limited to one row, as a scalar subquery must be, and both choose it by
        // the same rule. A product without an active row in the store gets null in both columns.
        Consulta c;
        // The store's cost and base price of the product's first active colour row.
        c.colunas = QStringLiteral(
            ", (select first 1 A.PRUNIT from MERLOJ A where A.LOJA = :LOJA and A.CDMRC = L.CDMRC and A.STATUS = 'A'"
            " order by A.COR) as PRUNIT"
            ", (select first 1 A.PRBASE from MERLOJ A where A.LOJA = :LOJA and A.CDMRC = L.CDMRC and A.STATUS = 'A'"
            " order by A.COR) as PRBASE");
        // The group description leads in both orders because the layout breaks on it. Any index
        // but 1, -1 included, sorts by code.
        c.ordem = RgOrdem->ItemIndex() == 1 ? QStringLiteral("GRUPO.DESCRGRUPO, MERCAD.DESCRMERC") : QStringLiteral("GRUPO.DESCRGRUPO, L.CDMRC");
        const std::optional<ConsultaRel> consulta = ConsultaMovimentos(c);
        if (!consulta)
            return;
        // The footers clear these sums after printing, but a listing that stopped before its
        // footers would leave them filled and add them to the next one.
        bloco_ = geral_ = Totais{};
        saldo_ = 0;
        ListaRelatorio(*IBQryPosicaoEstoque, *consulta, QckRelPosicao, nullptr, nullptr, true);
    });
    LblAviso->hide();
}

void TFrm_Rel4PosicaoEstoque::MontaArquivo()
{
    report::Report& r = QckRelPosicao;
    r.documentTitle = QStringLiteral("Relatório Posição de Estoque");
    r.paper = report::Paper::A4;
    r.orientation = report::Orientation::Landscape;
    r.font.setPointSizeF(8);
    Query& q = *IBQryPosicaoEstoque;
    struct Coluna {
        const char* titulo;
        double x, largura;
        bool direita;
    };
    // For a right-aligned column x is where the title starts, while the figures end at x +
    // largura: Qtde ends at 639 + 36 = 675.
    const Coluna colunas[] = {{"Codigo", 4, 95, false},    {"Descricao", 104, 386, false}, {"Fornecedor", 499, 124, false},
                              {"Qtde", 639, 36, true},     {"Cst.Unit", 686, 68, true},    {"Cst.Total", 773, 74, true},
                              {"Pr.Venda", 865, 71, true}, {"Vnd.Total", 948, 80, true}};
    report::Band& titulo = r.title(14);
    titulo.name = QStringLiteral("Titulo");
    for (const Coluna& c : colunas)
        titulo.addLabel(QString::fromLatin1(c.titulo), c.x, 0);

    // The break is on the description, not on a group code, so groups with equal descriptions
    // share one header and one total.
    auto& grupo = r.addGroup(QStringLiteral("DESCRGRUPO"));
    grupo.name = QStringLiteral("GrupoGrupo");
    report::Band& cabGrupo = grupo.header(14);
    cabGrupo.name = QStringLiteral("GrupoGrupo");
    cabGrupo.addField(QStringLiteral("DESCRGRUPO"), 104, 0);

    report::Band& linha = LinhaDoSaldoRel(r, q, saldo_, QStringLiteral("CDMRC"), 14);
    const std::function<QString()> valores[] = {
        [&q] { return q.fieldByName(QStringLiteral("CDMRC")).asString(); },
        [&q] { return q.fieldByName(QStringLiteral("DESCRMERC")).asString().left(40); },
        [this] { return FornecedorDaLinha(); },
        [this] { return QuantidadeRel(saldo_); },
        [this] { return ValorRel(custoUnitario_); },
        [this] { return ValorRel(custoTotal_); },
        [this] { return ValorRel(precoVenda_); },
        [this] { return ValorRel(vendaTotal_); }};
    // Pairs valores[i] with colunas[i]. The loop is bounded by colunas alone, so both arrays need
    // the same length and order.
    for (size_t i = 0; i < std::size(colunas); ++i) {
        const Coluna& c = colunas[i];
        auto& e = linha.addExpression(valores[i], c.direita ? c.x + c.largura : c.x, 0);
        if (c.direita)
            e.alignRight();
    }
    // Every product has its line, a balance of zero too.
    linha.beforePrint = [this, &q](report::Band&, bool&) {
        // Runs before the cells are evaluated, as they read the line's cost and sale members
        // rather than the query.
        LinhaDoProduto(q.fieldByName(QStringLiteral("PRUNIT")).asFloat(), q.fieldByName(QStringLiteral("PRBASE")).asFloat());
    };

    // The expressions keep a reference to t and read it while printing, so only members such as
    // bloco_ and geral_ may be passed, never a temporary. The sums end at 847 and 1028, under the
    // Cst.Total and Vnd.Total figures.
    const auto totais = [&](report::Band& b, const char* texto, const Totais& t) {
        b.addLabel(QString::fromLatin1(texto), 104, 0);
        b.addExpression([&t] { return ValorRel(t.custo); }, 773 + 74, 0).alignRight();
        b.addExpression([&t] { return ValorRel(t.venda); }, 948 + 80, 0).alignRight();
    };
    report::Band& rodGrupo = grupo.footer(14);
    rodGrupo.name = QStringLiteral("FooterGrupo");
    totais(rodGrupo, "TOTAL GRUPO", bloco_);
    // Cleared after the footer has printed, so the next group starts from zero; geral_ keeps
    // running.
    rodGrupo.afterPrint = [this](report::Band&, bool) { bloco_ = Totais{}; };
    report::Band& sumario = r.summary(14);
    sumario.name = QStringLiteral("Sumario");
    totais(sumario, "TOTAL GERAL", geral_);
    sumario.afterPrint = [this](report::Band&, bool) { geral_ = Totais{}; };
}
