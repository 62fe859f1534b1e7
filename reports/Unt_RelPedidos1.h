#pragma once
// Sales-order items whose ordered quantity differs from the served one, in any situation, grouped
// by client and order, with the value still open and its totals per order, per client and overall.
#include "reports/ItensPedidosVenda.h"

class TFrm_RelPedidos1 : public TItensPedidosVenda {
    Q_OBJECT
public:
    explicit TFrm_RelPedidos1(QWidget* parent = nullptr);
    ~TFrm_RelPedidos1() override;
};

extern TFrm_RelPedidos1* Frm_RelPedidos1;
