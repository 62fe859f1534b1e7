/*
 * Configures a shared base filter for sales orders: the constructor passes it the table names,
 * columns and number label, then sets the titles.
 */
#include "reports/Unt_RelVendasPorProduto13.h"

TFrm_RelVendasPorProduto13* Frm_RelVendasPorProduto13 = nullptr;

TFrm_RelVendasPorProduto13::TFrm_RelVendasPorProduto13(QWidget* parent)
    : TFiltroDocumentosComProdutos({"CABPEDVENDAS", "MERCPEDVENDAS", "NPEDIDO", "DTPEDIDO", "QTPEDIDA", "MERCAD.MARCA", false,
                                    "Pedido numero"},
                                   parent)
{
    setObjectName(QStringLiteral("Frm_RelVendasPorProduto13"));
    setWindowTitle(QStringLiteral("Pedidos de venda com produtos"));
    // Read back from the window, so setWindowTitle has to run first.
    QuickRep1.documentTitle = windowTitle();
}

TFrm_RelVendasPorProduto13::~TFrm_RelVendasPorProduto13()
{
    if (Frm_RelVendasPorProduto13 == this)
        Frm_RelVendasPorProduto13 = nullptr;
}
