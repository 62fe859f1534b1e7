/*
 * Lists the items of the store's sale orders with the quantity still to deliver, next to the stock
 * and the quantity on purchase orders of that product and colour. The layout is built once by the
 * constructor; each listing builds the query from the panel, and rbdetailBeforePrint fills the
 * three computed labels row by row. With soComprar_ set it also drops the items already covered.
 */
#include "reports/ProdutosPedidosVenda.h"

#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QLabel>

TProdutosPedidosVenda::TProdutosPedidosVenda(bool soComprar, QWidget* parent)
    : TFiltroPedidosVenda(Opcoes{.cancelados = false, .fornecedor = true}, parent), soComprar_(soComprar)
{
    TFrame11->Label1->setText(QStringLiteral("Produtos em pedidos de venda "));
    NovaSituacao(8, 172, 400);
    MontaRelatorio();
}

TProdutosPedidosVenda::~TProdutosPedidosVenda() = default;

void TProdutosPedidosVenda::TFrame11TbListarClick()
{
    // Checked before the wait notice is created, so unreadable codes end the run without it.
    if (!CodigosNumericosLegiveis())
        return;
    Aguarde aguarde(LblAviso);
    ConsultaRel c = ConsultaItensDaLoja();
    if (!c.ClientesVisiveis())
        return;
    // The order is appended last, so the text from ConsultaItensDaLoja must still be open for it,
    // with no order of its own.
    c.sql += QStringLiteral("\norder by MERCPEDVENDAS.CDMRC, CABPEDVENDAS.DTPEDIDO");
    ListaItens(c);
}

// Both quantities are rounded before the subtraction. With 10 ordered and 4 delivered the balance
// is 6; stock 2 and purchases 3 leave 1, so the line prints under soComprar_, while purchases of 4
// leave 0 and drop it.
void TProdutosPedidosVenda::rbdetailBeforePrint(report::Band&, bool& imprime)
{
    const ItemPedidoRel item = ItemPedidoRel::DaLinha(*QrRelatorio);
    const double saldo = ArredondaQuantidadeRel(item.qtPedida) - ArredondaQuantidadeRel(item.qtAtend);
    const EstoquePedidoRel estoque = EstoqueDaLojaRel(QrRelatorio->fieldByName(QStringLiteral("CDMRC")).asString(),
                                                      QrRelatorio->fieldByName(QStringLiteral("COR")).asString());
    LBLSALDO->setText(InteiroRel(saldo));
    lblest->setText(InteiroRel(estoque.saldo));
    lblcompra->setText(InteiroRel(estoque.pedidoCompra));
    if (soComprar_)
        imprime = saldo - estoque.saldo - estoque.pedidoCompra > 0;
}

void TProdutosPedidosVenda::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Produtos em pedidos de venda");
    CabecalhoPedidos({{0, "Dt.Pedido", "Cliente"},
                      {68, "Pedido"},
                      {126, "Produto"},
                      {228, "Embalagem"},
                      {600, "Qtde", nullptr, 70},
                      {672, "Estoque", nullptr, 80},
                      {754, "Pedidos", "de compra", 80}},
                     true);
    // Every item is a line of its own: two items of one order side by side (a product in two
    // colours) both print.
    report::Band& linha = r.detail(*QrRelatorio, 32);
    linha.name = QStringLiteral("rbdetail");
    linha.addField(QStringLiteral("DTPEDIDO"), 0, 0, 66).format(QStringLiteral("dd/mm/yyyy"));
    linha.addField(QStringLiteral("NPEDIDO"), 68, 0, 56);
    linha.addField(QStringLiteral("CDMRC"), 126, 0, 100);
    linha.addField(QStringLiteral("COR"), 228, 0, 70);
    linha.addField(QStringLiteral("DESCRMERC"), 300, 0, 298);
    // These three labels start empty because no query field holds their values; the pointers are
    // kept for rbdetailBeforePrint to fill.
    LBLSALDO = &linha.addLabel(QString(), 600, 0, 70);
    LBLSALDO->alignRight().named(QStringLiteral("LBLSALDO"));
    lblest = &linha.addLabel(QString(), 672, 0, 80);
    lblest->alignRight().named(QStringLiteral("lblest"));
    lblcompra = &linha.addLabel(QString(), 754, 0, 80);
    lblcompra->alignRight().named(QStringLiteral("lblcompra"));
    linha.addField(QStringLiteral("FANTASIA"), 0, 14, 400);
    linha.addHLine(0, 30);
    linha.beforePrint = [this](report::Band& b, bool& imprime) { rbdetailBeforePrint(b, imprime); };
}
