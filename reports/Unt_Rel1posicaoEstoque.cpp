/*
 * Prints the stock of the active products of a store at a date, by group and subgroup, with
 * optional cost and sale values. Monta turns the choices on screen into a query, and
 * TFrame11TbListarClick shows or hides the price items and runs the report. MontaRelatorio is
 * called once, by the constructor, and leaves closures that read Qr_Relat during printing. For
 * each product the detail band first works out estoque_, which the cells and the three levels of
 * totals then use, so that step must come first.
 */
#include "reports/Unt_Rel1posicaoEstoque.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include <vector>

TFrm_Rel1posicaoestoque* Frm_Rel1posicaoestoque = nullptr;

// The query is created in the initializer list because MontaRelatorio, called at the end of the
// body, binds the report's closures to it by reference. It uses the shared connection and
// transaction.
TFrm_Rel1posicaoestoque::TFrm_Rel1posicaoestoque(QWidget* parent)
    : TFiltroEstoque(parent), Qr_Relat(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_Rel1posicaoestoque"));
    setWindowTitle(QStringLiteral("Posição de estoque por período"));
    resize(1000, 330);
    TFrame11->Label1->setText(QStringLiteral("Relatório posição de estoque "));
    Panel1->setGeometry(0, 69, 1000, 261);
    PainelSimples(true, true);

    ColunaDeOpcoes(720, 4, 270, 4);
    RgOrdem = OpcaoNaColuna("RgOrdem", QStringLiteral("Ordem do relatório"), {QStringLiteral("Código material"), QStringLiteral("Descrição")}, 0);
    RgTipo = OpcaoNaColuna("RgTipo", QStringLiteral("Tipo de produto "),
                           {QStringLiteral("Produtos venda"), QStringLiteral("Matéria prima"), QStringLiteral("Uso e consumo"),
                            QStringLiteral("Todos")},
                           0, false);
    RgValores = OpcaoNaColuna("RgValores", QStringLiteral("Imprimir preços  de custo e de venda"), SimNaoEstoque(), 0);
    MontaRelatorio();
}

TFrm_Rel1posicaoestoque::~TFrm_Rel1posicaoestoque()
{
    // Another instance may have taken over the global pointer; it is then left alone.
    if (Frm_Rel1posicaoestoque == this)
        Frm_Rel1posicaoestoque = nullptr;
}

void TFrm_Rel1posicaoestoque::closeEvent(QCloseEvent* event)
{
    Qr_Relat->close();
    TFiltroEstoque::closeEvent(event);
}

// Builds the query from the filters, or returns nothing when a numeric code cannot be read, in
// which case the caller prints no report.
std::optional<ConsultaRel> TFrm_Rel1posicaoestoque::Monta()
{
    if (!CodigosNumericosLegiveis())
        return std::nullopt;
    QVariantMap p{{QStringLiteral("LOJA"), LojaAtual()}, {QStringLiteral("DATA"), Dtp_Data->date()}};
    // The stock at the date comes as a derived table E, with entries and exits in separate
    // columns. The inner joins drop inactive products and those without a supplier; the left joins
    // keep a product that has no group or subgroup.
    QString sql = QStringLiteral("select E.CDMRC, GRUPO.DESCRGRUPO, SUBGRUPO.DESCRSGRUPO, FORNEC.FANTASIAFORNEC, MERCAD.DESCRMERC,"
                                 " MERCAD.CUSTO, MERCAD.PRVENDA1, E.ENTRADAS, E.SAIDAS\nfrom ") +
                  SqlEstoqueNaData(EstoqueNaData::EntradasESaidas) +
                  QStringLiteral(" E\njoin MERCAD on MERCAD.CDMRC = E.CDMRC and MERCAD.STATUS = 'A'\n"
                                 "join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN\n"
                                 "left join GRUPO on GRUPO.CDGRUPO = MERCAD.CDGRUPO\n"
                                 "left join SUBGRUPO on SUBGRUPO.CDSGRUPO = MERCAD.CDSGRUP\n"
                                 "where E.CDMRC is not null");
    const char* tipos[] = {"P", "M", "O"};
    if (RgTipo->ItemIndex() >= 0 && RgTipo->ItemIndex() < 3) {
        sql += QStringLiteral(" and MERCAD.TIPOPRODUTO = :TIPO");
        p.insert(QStringLiteral("TIPO"), QString::fromLatin1(tipos[RgTipo->ItemIndex()]));
    }
    AplicaCondicoesRel({{Edt_FornecIni, " and FORNEC.CDFRN = :FORNECEDOR", "FORNECEDOR", true},
                        {Edt_MercIni, " and E.CDMRC = :PRODUTO", "PRODUTO"},
                        {Edt_Grupo, " and MERCAD.CDGRUPO = :GRUPO", "GRUPO"},
                        {Edt_sgrupo, " and MERCAD.CDSGRUP = :SUBGRUPO", "SUBGRUPO"}},
                       sql, p);
    // Both orders begin with group and subgroup, because the bands break when these change; rows
    // sorted otherwise would split one group into several runs. The choice affects just the order
    // of the products inside a subgroup.
    sql += RgOrdem->ItemIndex() == 1 ? QStringLiteral("\norder by GRUPO.DESCRGRUPO, SUBGRUPO.DESCRSGRUPO, MERCAD.DESCRMERC")
                                     : QStringLiteral("\norder by GRUPO.DESCRGRUPO, SUBGRUPO.DESCRSGRUPO, E.CDMRC");
    return ConsultaRel{sql, p, {}};
}

void TFrm_Rel1posicaoestoque::TFrame11TbListarClick()
{
    subgrupo_ = grupo_ = geral_ = Totais{};
    MostraAviso(QStringLiteral("Aguarde, o relatório está sendo emitido ..."));
    protegido([&] {
        const std::optional<ConsultaRel> c = Monta();
        if (!c)
            return;
        // Index 1 hides the price items; any other state, even no selection, shows them. The flag
        // is set on each run because the items outlive it and keep the previous choice.
        const bool precos = RgValores->ItemIndex() != 1;
        for (report::Item* i : precos_)
            i->visible = precos;
        // The null stands in the place of the parameters label, which this report's header does
        // not have.
        ListaRelatorio(*Qr_Relat, *c, QuickRep1, QrLblEmpresa, nullptr, false,
                       QStringLiteral("Não foram encontrados resultados para a pesquisa"));
    });
    // Outside the block above, so the notice also disappears when Monta returns nothing and the
    // closure leaves early.
    LblAviso->hide();
}

// Lays out the header, group, detail and total bands. Each item that shows a price or an amount
// goes into precos_ as well, and an item added without this would stay visible when prices are
// turned off.
void TFrm_Rel1posicaoestoque::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Relatório Posição de Estoque");
    r.paper = report::Paper::Letter;
    r.orientation = report::Orientation::Landscape;
    r.font.setPointSizeF(8);
    // Clears the totals at the start of each print, so that printing the same report again does
    // not accumulate.
    r.beforePrint = [this](report::Report&, bool&) { subgrupo_ = grupo_ = geral_ = Totais{}; };
    Query& q = *Qr_Relat;
    const auto numero = [&q](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asFloat(); };
    // Price times estoque_ for the current row. The result is right only after the detail's
    // beforePrint has set estoque_ for that row.
    const auto total = [this, &q](const char* preco) {
        return ProdutoRel(ExatoRel(q.fieldByName(QString::fromLatin1(preco))), ExatoRel(estoque_));
    };

    report::Band& cab = r.pageHeader(44);
    cab.name = QStringLiteral("Cabecalho");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(QStringLiteral("Relatório Posição de Estoque"), 0, 20).fullWidth().alignCenter().bold().fontSize(10);
    cab.addLabel(QStringLiteral("Data :"), 0, 2);
    cab.addSystemData(report::SysKind::Date, 40, 2);
    cab.addLabel(QStringLiteral("Hora: "), 0, 18);
    cab.addSystemData(report::SysKind::Time, 40, 18);
    cab.addLabel(QStringLiteral("Página :"), 850, 2);
    cab.addSystemData(report::SysKind::PageNumber, 900, 2);
    cab.addHLine(0, 40);

    // The columns: x, width, right-aligned, a price column.
    struct Coluna {
        double x, largura;
        bool direita, preco;
    };
    // One table of positions serves titles, cells and totals, which keeps them aligned. The last
    // column ends at 878 + 95 = 973.
    const Coluna produto{0, 95, false, false}, descricao{99, 300, false, false}, fornecedor{403, 150, false, false},
        qtde{557, 50, true, false}, custo{611, 80, true, true}, totalCusto{695, 95, true, true}, venda{794, 80, true, true},
        totalVenda{878, 95, true, true};

    const GruposSubgruposRel runs = GruposESubgruposRel(r, q);
    report::Band& cabSubgrupo = *runs.cabecalhoSubgrupo;
    // Puts a column title in the subgroup's heading band, so the titles come with each subgroup
    // heading.
    const auto titulo = [&](const char* texto, const Coluna& c) {
        auto& l = cabSubgrupo.addLabel(QString::fromUtf8(texto), c.x, 20, c.largura);
        l.bold();
        if (c.direita)
            l.alignRight();
        if (c.preco)
            precos_.push_back(&l);
    };
    titulo("Produto", produto);
    titulo("Descrição do produto", descricao);
    titulo("Fornecedor", fornecedor);
    titulo("Qtde", qtde);
    titulo("Pr. Custo", custo);
    titulo("Total Custo", totalCusto);
    titulo("Pr. Venda", venda);
    titulo("Total Venda", totalVenda);

    report::Band& det = r.detail(q, 15);
    det.name = QStringLiteral("Detalhe");
    // Adds a cell whose text is worked out when the line prints, not now, when the query has no
    // rows yet.
    const auto campo = [&](std::function<QString()> texto, const Coluna& c) {
        auto& e = det.addExpression(std::move(texto), c.x, 0, c.largura);
        if (c.direita)
            e.alignRight();
        if (c.preco)
            precos_.push_back(&e);
    };
    // Returns a closure that keeps the pointer to the field name. This works because the callers
    // pass string literals, which live as long as the program.
    const auto textoDe = [&q](const char* nome) { return [&q, nome] { return q.fieldByName(QString::fromLatin1(nome)).asString(); }; };
    campo(textoDe("CDMRC"), produto);
    campo(textoDe("DESCRMERC"), descricao);
    campo(textoDe("FANTASIAFORNEC"), fornecedor);
    // The cast drops any fraction, so the quantity prints as a whole number.
    campo([this] { return QString::number(static_cast<qint64>(estoque_)); }, qtde);
    campo([&q] { return ValorRel(ExatoRel(q.fieldByName(QStringLiteral("CUSTO")))); }, custo);
    campo([total] { return ValorRel(total("CUSTO")); }, totalCusto);
    campo([&q] { return ValorRel(ExatoRel(q.fieldByName(QStringLiteral("PRVENDA1")))); }, venda);
    campo([total] { return ValorRel(total("PRVENDA1")); }, totalVenda);
    // Entries and exits each rounded on its own, then the stock; every product prints, zero too.
    det.beforePrint = [this, numero, total](report::Band&, bool&) {
        // Must come before the totals, since total() reads estoque_. Example: 10 in and 4 out
        // leave 6, and at a cost of 2,50 the line adds 15,00. More exits than entries give a
        // negative stock, which lowers the totals.
        estoque_ = ArredondaQuantidadeRel(numero("ENTRADAS")) - ArredondaQuantidadeRel(numero("SAIDAS"));
        // The product goes straight into all three levels instead of being carried from subgroup
        // to group, so each level can be cleared without touching the others.
        for (Totais* t : {&subgrupo_, &grupo_, &geral_}) {
            SomaRel(t->custo, total("CUSTO"));
            SomaRel(t->venda, total("PRVENDA1"));
        }
    };

    // Fills a footer with the two sums of one level. The closures hold t by reference and run long
    // after this method ends, so it must be a member of the window, not a local.
    const auto totais = [&](report::Band& b, const char* texto, Totais& t) {
        b.frame.top = true;
        b.addLabel(QString::fromLatin1(texto), descricao.x, 3).bold();
        precos_.push_back(&b.addExpression([&t] { return ValorRel(t.custo); }, totalCusto.x, 3, totalCusto.largura).alignRight().bold());
        precos_.push_back(&b.addExpression([&t] { return ValorRel(t.venda); }, totalVenda.x, 3, totalVenda.largura).alignRight().bold());
        // Cleared after printing, because the expressions above read the sums while the band is
        // drawn; the next subgroup or group then starts from zero.
        b.afterPrint = [&t](report::Band&, bool) { t = Totais{}; };
    };
    report::Band& rodSubgrupo = runs.subgrupo->footer(20);
    rodSubgrupo.name = QStringLiteral("FooterSubGrupo");
    totais(rodSubgrupo, "TOTAL SUBGRUPO", subgrupo_);
    report::Band& rodGrupo = runs.grupo->footer(20);
    rodGrupo.name = QStringLiteral("FooterGrupo");
    totais(rodGrupo, "TOTAL GRUPO", grupo_);
    report::Band& sumario = r.summary(20);
    sumario.name = QStringLiteral("Sumario");
    totais(sumario, "TOTAL ", geral_);
}
