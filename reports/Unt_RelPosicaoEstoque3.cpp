/*
 * Lists product balances at a date together with open purchase and client orders, in a layout with
 * prices or in one with quantities alone. The constructor adds the choices to the inherited filter
 * form and builds both layouts. A click on list completes the movement query with the order
 * columns, clears the inherited totals and balance, sets the optional columns and runs the layout
 * chosen in RgValores. In the price layout the inherited LinhaDoProduto then decides line by line
 * what prints.
 */
#include "reports/Unt_RelPosicaoEstoque3.h"

#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/MAIN.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QLabel>


TFrm_RelPosicaoEstoque3* Frm_RelPosicaoEstoque3 = nullptr;

TFrm_RelPosicaoEstoque3::TFrm_RelPosicaoEstoque3(QWidget* parent) : TPosicaoMovimentos(ProdutosBuscaEstoque::VendaDaLoja, true, parent)
{
    setObjectName(QStringLiteral("Frm_RelPosicaoEstoque3"));
    setWindowTitle(QStringLiteral("Posição de estoque por período com pedidos em aberto"));
    resize(1080, 420);
    Panel1->setGeometry(0, 69, 1080, 351);

    const QStringList simNao = SimNaoEstoque();
    TipoProdutoNaColuna({QStringLiteral("Produtos venda"), QStringLiteral("Matéria prima"), QStringLiteral("Uso e consumo"),
                         QStringLiteral("Ativo Fixo"), QStringLiteral("Todos")},
                        4);
    RgValores = OpcaoNaColuna("RgValores", QStringLiteral("Imprimir preços de custo e de venda"), simNao, 0);
    RgEstoque = OpcaoNaColuna("RgEstoque", QStringLiteral("Imprimir somente produtos com estoque <> 0"), simNao, 0);
    RgDesc = OpcaoNaColuna("RgDesc", QStringLiteral("Imprimir descrição e fornecedor"), simNao, 0);
    RgCusto = OpcaoNaColuna("RgCusto", QStringLiteral("Imprimir preços de custo "), simNao, 0);
    RgVenda = OpcaoNaColuna("RgVenda", QStringLiteral("Imprimir preços de venda"), simNao, 0);

    // Both layouts are built here once, and their labels must be set before the first listing,
    // which writes to QRLabel19 without testing it for null.
    MontaPrecos();
    MontaQuantidades(QuickRep1, QRLabel19, QrParametros, true);
}

TFrm_RelPosicaoEstoque3::~TFrm_RelPosicaoEstoque3()
{
    if (Frm_RelPosicaoEstoque3 == this)
        Frm_RelPosicaoEstoque3 = nullptr;
}

void TFrm_RelPosicaoEstoque3::TFrame11TbListarClick()
{
    MostraAviso(Frm_principal ? Frm_principal->MsgAguardeRelatorio : QString());
    // ListaRelatorio is handed the price layout's company label in either case, so the quantity
    // layout's own label is filled here.
    QRLabel19->setText(EmpresaAtual());
    protegido([&] {
        // The added columns begin with a comma because they continue a select list. Each sums over
        // the product's colours, so two active colours with 5 and 3 on order give 8, and the same
        // figure stands on every row of that product.
        Consulta c;
        // The open orders of the product's active colour rows at the store, as they stand now.
        c.colunas = QStringLiteral(
            ", (select sum(A.PEDFORN) from MERLOJ A where A.LOJA = :LOJA and A.CDMRC = L.CDMRC and A.STATUS = 'A') as PEDFORN"
            ", (select sum(A.PEDCLIE) from MERLOJ A where A.LOJA = :LOJA and A.CDMRC = L.CDMRC and A.STATUS = 'A') as PEDCLIE");
        // The supplier's name comes first because the price layout breaks on it; in another order
        // a supplier would be split into several blocks.
        c.ordem = QStringLiteral("FORNEC.FANTASIAFORNEC, MERCAD.DESCRMERC");
        const std::optional<ConsultaRel> consulta = ConsultaMovimentos(c);
        if (!consulta)
            return;
        // Totals and balance are members that outlive a listing, so they are cleared here to keep
        // an earlier run out of this one.
        bloco_ = geral_ = Totais{};
        saldo_ = 0;
        // The cost and sale choices are read just by AplicaPrecos, so they have no effect on the
        // quantity layout.
        const bool precos = RgValores->ItemIndex() == 0;
        if (precos)
            AplicaPrecos();
        else
            AplicaDescricao();
        ListaRelatorio(*IBQryPosicaoEstoque, *consulta, precos ? QckRelPosicao : QuickRep1, QrLblEmpresa,
                       precos ? QrLblParametros : QrParametros);
    });
    LblAviso->hide();
}

void TFrm_RelPosicaoEstoque3::AplicaPrecos()
{
    colunas_.Mostra(RgDesc->ItemIndex() == 0, RgCusto->ItemIndex() == 0, RgVenda->ItemIndex() == 0);
}

void TFrm_RelPosicaoEstoque3::MontaPrecos()
{
    report::Report& r = QckRelPosicao;
    Query& q = *IBQryPosicaoEstoque;
    report::Band& cab = CabecalhoPosicaoEstoque(r, 100, QrLblEmpresa, QrLblParametros);
    cab.name = QStringLiteral("PageHeaderBand1");
    const auto titulo = [&](const char* cima, const char* baixo, double x, double largura, bool direita,
                            std::vector<report::Item*>* coluna) { TituloColunaRel(cab, cima, baixo, x, largura, direita, coluna); };
    // Each column starts 5 after the end of the one before: 0 + 95 + 5 = 100, then 100 + 250 + 5 =
    // 355, up to 905 + 90 = 995. The line's items below use the same positions and widths.
    titulo("Código", "Grupo", 0, 95, false, nullptr);
    titulo("Descrição", "", 100, 250, false, &colunas_.descricao);
    titulo("Fornecedor", "", 355, 105, false, &colunas_.descricao);
    titulo("Qtde", "", 465, 70, true, nullptr);
    // One heading over two columns: its width of 125 is Compra's 60, the gap of 5 and Venda's 60.
    titulo("Pedidos", "", 540, 125, false, nullptr);
    titulo("", "Compra", 540, 60, true, nullptr);
    titulo("", "Venda", 605, 60, true, nullptr);
    titulo("Pr Custo", "Unitário", 670, 70, true, &colunas_.custo);
    titulo("Pr Custo", "Total", 745, 80, true, &colunas_.custo);
    titulo("Pr Venda", "Unitário", 830, 70, true, &colunas_.venda);
    titulo("Pr Venda", "Total", 905, 90, true, &colunas_.venda);
    cab.addHLine(0, 94);

    // Blocks by the supplier's fantasy name: two suppliers of one name make one block.
    auto& bloco = r.addGroup(QStringLiteral("FANTASIAFORNEC"));
    bloco.name = QStringLiteral("GrupoGrupo");
    report::Band& cabBloco = bloco.header(18);
    cabBloco.name = QStringLiteral("GrupoGrupo");
    cabBloco.addField(QStringLiteral("DESCRGRUPO"), 0, 2, 500).bold();

    // The line belongs to a product, not to a movement: the helper takes CDMRC as its key and
    // saldo_ as the balance, which the quantity expression below prints.
    report::Band& linha = LinhaDoSaldoRel(r, q, saldo_, QStringLiteral("CDMRC"), 15);
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 95).named(QStringLiteral("LblCodigo"));
    colunas_.descricao.push_back(
        &linha.addExpression([&q] { return q.fieldByName(QStringLiteral("DESCRMERC")).asString().left(40); }, 100, 0, 250));
    colunas_.descricao.push_back(&linha.addExpression([this] { return FornecedorDaLinha(); }, 355, 0, 105));
    linha.addExpression([this] { return QuantidadeRel(saldo_); }, 465, 0, 70).alignRight();
    linha.addExpression([&q] { return QuantidadeRel(q.fieldByName(QStringLiteral("PEDFORN")).asFloat()); }, 540, 0, 60).alignRight();
    linha.addExpression([&q] { return QuantidadeRel(q.fieldByName(QStringLiteral("PEDCLIE")).asFloat()); }, 605, 0, 60).alignRight();
    colunas_.custo.push_back(&linha.addExpression([this] { return ValorRel(custoUnitario_); }, 670, 0, 70).alignRight());
    colunas_.custo.push_back(&linha.addExpression([this] { return ValorRel(custoTotal_); }, 745, 0, 80).alignRight());
    colunas_.venda.push_back(&linha.addExpression([this] { return ValorRel(precoVenda_); }, 830, 0, 70).alignRight());
    colunas_.venda.push_back(&linha.addExpression([this] { return ValorRel(vendaTotal_); }, 905, 0, 90).alignRight());
    // Hands the row's cost and sale price to the inherited LinhaDoProduto, whose answer decides
    // whether the line prints. The query is captured by reference and has to outlive the report.
    linha.beforePrint = [this, &q](report::Band&, bool& imprime) {
        imprime = LinhaDoProduto(q.fieldByName(QStringLiteral("CUSTO")).asFloat(), q.fieldByName(QStringLiteral("PRVENDA1")).asFloat());
    };

    // The numbers repeat the columns above: the description's left edge, then position and width
    // of the quantity, the cost total and the sale total. Moving a column means changing them here
    // too.
    TotaisPosicaoRel(r, bloco, "TOTAIS DO FORNECEDOR", bloco_, geral_, {100, 465, 70, 745, 80, 905, 90}, colunas_);
}
