#pragma once
// The sales-order items of the current store that stock and supplier orders do not cover: the
// lines whose open balance is more than the store's stock and the quantity on order together.
#include "reports/ProdutosPedidosVenda.h"

class TFrm_RelProdPedidos9 : public TProdutosPedidosVenda {
    Q_OBJECT
public:
    explicit TFrm_RelProdPedidos9(QWidget* parent = nullptr);
    ~TFrm_RelProdPedidos9() override;
};

extern TFrm_RelProdPedidos9* Frm_RelProdPedidos9;
