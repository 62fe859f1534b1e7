/*
 * Sets up the base sales-order report with true passed, under its own title, and clears the global
 * pointer if it still names the destroyed form.
 */
#include "reports/Unt_RelProdPedidos9.h"

TFrm_RelProdPedidos9* Frm_RelProdPedidos9 = nullptr;

TFrm_RelProdPedidos9::TFrm_RelProdPedidos9(QWidget* parent) : TProdutosPedidosVenda(true, parent)
{
    setObjectName(QStringLiteral("Frm_RelProdPedidos9"));
    setWindowTitle(QStringLiteral("Produtos em pedidos de venda que devem ser comprados"));
}

TFrm_RelProdPedidos9::~TFrm_RelProdPedidos9()
{
    if (Frm_RelProdPedidos9 == this)
        Frm_RelProdPedidos9 = nullptr;
}
