#pragma once
// The daily closing at 70 %: the representative's share of each tip, the rest 30 %.
#include "reports/FiltroFechamento.h"

class TFrm_RelBoletoVendas2 : public TFechamentoDiario {
    Q_OBJECT
public:
    explicit TFrm_RelBoletoVendas2(QWidget* parent = nullptr);
    ~TFrm_RelBoletoVendas2() override;
};

extern TFrm_RelBoletoVendas2* Frm_RelBoletoVendas2;
