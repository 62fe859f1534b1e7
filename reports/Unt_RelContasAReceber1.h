#pragma once
// The receivables report of every store: the analytic listing with the store and the days
// columns; its synthetic report stays on the current store.
#include "reports/Unt_RelContasAReceber.h"

class TFrm_RelContasAReceber1 : public TFrm_RelContasAReceber {
    Q_OBJECT
public:
    explicit TFrm_RelContasAReceber1(QWidget* parent = nullptr);
    ~TFrm_RelContasAReceber1() override;
};

extern TFrm_RelContasAReceber1* Frm_RelContasAReceber1;
