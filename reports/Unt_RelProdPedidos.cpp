/*
 * Sets up the sales-order product report by passing false to its base, and clears the global
 * pointer when that form is destroyed.
 */
#include "reports/Unt_RelProdPedidos.h"

TFrm_RelProdPedidos* Frm_RelProdPedidos = nullptr;

TFrm_RelProdPedidos::TFrm_RelProdPedidos(QWidget* parent) : TProdutosPedidosVenda(false, parent)
{
    setObjectName(QStringLiteral("Frm_RelProdPedidos"));
    setWindowTitle(QStringLiteral("Produtos em pedidos de venda "));
}

TFrm_RelProdPedidos::~TFrm_RelProdPedidos()
{
    if (Frm_RelProdPedidos == this)
        Frm_RelProdPedidos = nullptr;
}
