/*
 * Lists sales-order items by client and product and sums their values at three levels in one pass.
 * The constructor builds the filter and the nested bands; a click composes a query sorted to match
 * those groups and passes it to ListaItens. For each row QRBand2BeforePrint works out the value,
 * shows it and adds it to the product, client and overall totals, which the footers and the
 * summary print.
 */
#include "reports/Unt_RelPedidosComOc.h"

#include "core/UntFrameRelatorios.h"
#include "db/Query.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QLabel>

TFrm_RelPedidosComOC* Frm_RelPedidosComOC = nullptr;

// The representative filter is switched off in the options, and accordingly TFrame11TbListarClick
// adds no condition for it.
TFrm_RelPedidosComOC::TFrm_RelPedidosComOC(QWidget* parent)
    : TFiltroPedidosVenda(Opcoes{.representante = false, .cancelados = false, .legendasCurtas = true}, parent)
{
    setObjectName(QStringLiteral("Frm_RelPedidosComOC"));
    setWindowTitle(QStringLiteral("Pedidos de venda com OC "));
    TFrame11->Label1->setText(QStringLiteral("Pedidos de venda com OC "));
    NovaSituacao(8, 120, 400);
    MontaRelatorio();
}

TFrm_RelPedidosComOC::~TFrm_RelPedidosComOC()
{
    if (Frm_RelPedidosComOC == this)
        Frm_RelPedidosComOC = nullptr;
}

void TFrm_RelPedidosComOC::TFrame11TbListarClick()
{
    // Unreadable codes end the listing before a query is built.
    if (!CodigosNumericosLegiveis())
        return;
    Aguarde aguarde(LblAviso);
    // The period is the items' delivery date: an item without one is never in it.
    ConsultaRel c = ConsultaItens(QStringLiteral("MERCPEDVENDAS.DTENTREGA"));
    c.Loja(QStringLiteral("CABPEDVENDAS.CDLOJA"));
    CondicaoSituacao(c, true);
    CondicoesCodigos(c);
    if (!c.ClientesVisiveis())
        return;
    // The sort has to follow the groups, client first and then product: a group breaks when its
    // field changes, so unsorted rows would split one product into several partial totals.
    c.sql += QStringLiteral("\norder by CLIENTES.CDCLIE, MERCPEDVENDAS.CDMRC");
    ListaItens(c);
}

void TFrm_RelPedidosComOC::QRBand2BeforePrint(report::Band&, bool&)
{
    // The value is computed once and reused for the label and all three sums, so the printed lines
    // and the totals cannot drift apart.
    const Decimal valor = ItemPedidoRel::DaLinha(*QrRelatorio).ValorPedidoDescontoUnico();
    LblTotal->setText(ValorPedidoRel(valor));
    SomaRel(TotalProduto, valor);
    SomaRel(TotalCliente, valor);
    SomaRel(TotalGeral, valor);
}

void TFrm_RelPedidosComOC::MontaRelatorio()
{
    Query& q = *QrRelatorio;
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Pedidos de venda com OC");
    r.title(0).name = QStringLiteral("TitleBand1");
    CabecalhoPedidos({{0, "Pedido"},
                      {60, "Pedido", "Cliente"},
                      {190, "Nº OC"},
                      {270, "Data", "Pedido"},
                      {334, "Data", "Entrega"},
                      {398, "Qtde", "Pedida", 60},
                      {462, "Qtde", "Atendida", 60},
                      {526, "Vlr", "Unitário", 70},
                      {600, "Vlr", "Total", 90}});

    // The client group is added before the product group, in the same order as the query's sort.
    report::Group& cliente = GrupoCliente(false);

    report::Group& produto = r.addGroup(QStringLiteral("CDMRC"));
    produto.name = QStringLiteral("QRGroup1");
    report::Band& cabProduto = produto.header(20);
    cabProduto.name = QStringLiteral("QRGroup1");
    cabProduto.addLabel(QStringLiteral("Produto: "), 20, 2).bold();
    cabProduto.addField(QStringLiteral("CDMRC"), 70, 2, 100);
    cabProduto.addField(QStringLiteral("DESCRMERC"), 174, 2, 420);
    cabProduto.addHLine(0, 18);

    report::Band& linha = r.detail(q, 16);
    linha.name = QStringLiteral("QRBand2");
    linha.addField(QStringLiteral("NPEDIDO"), 0, 0, 56);
    linha.addField(QStringLiteral("PEDIDOCLIENTE"), 60, 0, 126);
    linha.addField(QStringLiteral("OC"), 190, 0, 76);
    linha.addField(QStringLiteral("DTPEDIDO"), 270, 0, 60).format(QStringLiteral("dd/mm/yyyy"));
    linha.addField(QStringLiteral("DTENTREGA"), 334, 0, 60).format(QStringLiteral("dd/mm/yyyy"));
    linha.addField(QStringLiteral("QTPEDIDA"), 398, 0, 60).alignRight();
    linha.addField(QStringLiteral("QTATEND"), 462, 0, 60).alignRight();
    linha.addField(QStringLiteral("PRUNIT"), 526, 0, 70).format(QStringLiteral(",0.00")).alignRight();
    // Starts blank; QRBand2BeforePrint writes the row's value into it.
    LblTotal = &linha.addLabel(QString(), 600, 0, 90);
    LblTotal->alignRight().named(QStringLiteral("LblTotal"));
    linha.beforePrint = [this](report::Band& b, bool& imprime) { QRBand2BeforePrint(b, imprime); };

    report::Band& rodProduto = produto.footer(20);
    rodProduto.name = QStringLiteral("FooterProduto");
    rodProduto.frame = {.top = true, .bottom = true, .left = true, .right = true};
    // The total is still zero when the layout is built; the printed figure comes from the sums
    // made while the rows print.
    LblTotalProduto = &TotalCorrenteNaFaixa(rodProduto, QStringLiteral("Total produto (R$)"), 440, 600, 3, 90,
                                            QStringLiteral("LblTotalProduto"), TotalProduto);

    // The product, client and overall totals use the same x positions, 440 and 600, which puts the
    // amounts under the "Vlr Total" column.
    LblTotalCliente = &RodapeTotalCliente(cliente, 440, 600, 3, 90, TotalCliente);

    report::Band& soma = r.summary(24);
    soma.name = QStringLiteral("QRBand5");
    soma.addHLine(0, 2);
    LblTotalGeral = &TotalCorrenteNaFaixa(soma, QStringLiteral("Total geral (R$)"), 440, 600, 6, 90,
                                          QStringLiteral("LblTotalGeral"), TotalGeral);
    LblTotalGeral->bold();
}
