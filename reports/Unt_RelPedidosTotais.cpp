/*
 * Prints the open value of sales orders, one line each, from rows that are single items. The
 * constructor sets up the filters and wires the layout once; a click on the list button then
 * builds the query, adds the chosen order and hands it to ListaItens. While the report runs, the
 * hidden item band adds each row to TotalPedido and TotalGeral, the order's footer shows
 * TotalPedido and then clears it, and the summary band carries TotalGeral.
 */
#include "reports/Unt_RelPedidosTotais.h"

#include "core/TelaPar.h"
#include "core/UntFrameRelatorios.h"
#include "db/Query.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QLabel>

TFrm_RelPedidosTotais* Frm_RelPedidosTotais = nullptr;

TFrm_RelPedidosTotais::TFrm_RelPedidosTotais(QWidget* parent)
    : TFiltroPedidosVenda(Opcoes{.cancelados = false, .fornecedor = true}, parent)
{
    setObjectName(QStringLiteral("Frm_RelPedidosTotais"));
    setWindowTitle(QStringLiteral("Pedidos de venda <Totais>"));
    TFrame11->Label1->setText(QStringLiteral("Pedidos de venda <Totais> "));
    NovaSituacao(8, 172, 400);
    RgOrdem = NovaOrdem(8, 220, false);
    MontaRelatorio();
}

TFrm_RelPedidosTotais::~TFrm_RelPedidosTotais()
{
    // Cleared only when it points at this window, so destroying another instance leaves the global
    // pointer alone.
    if (Frm_RelPedidosTotais == this)
        Frm_RelPedidosTotais = nullptr;
}

void TFrm_RelPedidosTotais::TFrame11TbListarClick()
{
    // Checked before the wait notice and the query are made, so a refused code ends the click with
    // nothing run.
    if (!CodigosNumericosLegiveis())
        return;
    Aguarde aguarde(LblAviso);
    ConsultaRel c = ConsultaItensDaLoja();
    if (!c.ClientesVisiveis())
        return;
    // Both orders keep the items of one order together: one line per order.
    c.sql += OrdemPedidos(RgOrdem);
    ListaItens(c);
}

void TFrm_RelPedidosTotais::QRBand2BeforePrint(report::Band&, bool&)
{
    const Decimal valor = ItemPedidoRel::DaLinha(*QrRelatorio).ValorAbertoDescontoUnico();
    SomaRel(TotalPedido, valor);
    SomaRel(TotalGeral, valor);
}

void TFrm_RelPedidosTotais::FooterProdutoBeforePrint(report::Band&, bool&)
{
    // By the time the footer is about to print, every item of the order has been added, so the
    // text is set here and not in the layout.
    LblTotalProduto->setText(ValorPedidoRel(TotalPedido));
}

void TFrm_RelPedidosTotais::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Pedidos de venda <Totais>");
    CabecalhoPedidos({{0, "Data"}, {70, "Pedido"}, {140, "Cliente"}, {470, "UF"}, {500, "Total", nullptr, 90}});

    report::Group& pedido = r.addGroup(QStringLiteral("NPEDIDO"));
    pedido.name = QStringLiteral("QRGroup1");
    // The items print nothing: they add up into their order's line.
    report::Band& linha = r.detail(*QrRelatorio, 0);
    linha.name = QStringLiteral("QRBand2");
    linha.visible = false;
    linha.beforePrint = [this](report::Band& b, bool& imprime) { QRBand2BeforePrint(b, imprime); };

    // The order's line prints the header data of its last item row.
    report::Band& rodPedido = pedido.footer(20);
    rodPedido.name = QStringLiteral("FooterProduto");
    rodPedido.addField(QStringLiteral("DTPEDIDO"), 0, 2, 66).format(QStringLiteral("dd/mm/yyyy"));
    rodPedido.addField(QStringLiteral("NPEDIDO"), 70, 2, 66);
    rodPedido.addField(QStringLiteral("FANTASIA"), 140, 2, 326);
    rodPedido.addField(QStringLiteral("ESTRES"), 470, 2, 26);
    LblTotalProduto = &rodPedido.addLabel(QString(), 500, 2, 90);
    LblTotalProduto->alignRight().named(QStringLiteral("LblTotalProduto"));
    rodPedido.addField(QStringLiteral("OBSS1"), 600, 2, 130);
    rodPedido.addHLine(0, 18);
    rodPedido.beforePrint = [this](report::Band& b, bool& imprime) { FooterProdutoBeforePrint(b, imprime); };
    // Cleared after printing, so the footer still shows the sum. With items of 10.00 and 5.50 in
    // one order and 20.00 in the next, the lines read 15.50 and 20.00; without the reset the
    // second would read 35.50.
    rodPedido.afterPrint = [this](report::Band&, bool) { TotalPedido = ZeroRel(); };

    report::Band& soma = r.summary(24);
    soma.name = QStringLiteral("QRBand5");
    LblTotalGeral = &TotalCorrenteNaFaixa(soma, QStringLiteral("Total dos pedidos (R$)"), 300, 500, 6, 90,
                                          QStringLiteral("LblTotalGeral"), TotalGeral);
    LblTotalGeral->bold();
}
