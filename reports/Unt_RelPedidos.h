#pragma once
// Sales orders item by item, grouped by client and order: the value still open of every item and,
// beside it, the value of the whole ordered quantity ("antes"), with the totals of both per order
// and overall and the client's open total.
#include "reports/ItensPedidosVenda.h"

class TFrm_RelPedidos : public TItensPedidosVenda {
    Q_OBJECT
public:
    explicit TFrm_RelPedidos(QWidget* parent = nullptr);
    ~TFrm_RelPedidos() override;
};

extern TFrm_RelPedidos* Frm_RelPedidos;
