#pragma once
// The products in the current store's sales orders: every order item with its open balance, the
// store's stock and the quantity on order from suppliers.
#include "reports/ProdutosPedidosVenda.h"

class TFrm_RelProdPedidos : public TProdutosPedidosVenda {
    Q_OBJECT
public:
    explicit TFrm_RelProdPedidos(QWidget* parent = nullptr);
    ~TFrm_RelProdPedidos() override;
};

extern TFrm_RelProdPedidos* Frm_RelProdPedidos;
