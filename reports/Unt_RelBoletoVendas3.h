#pragma once
// The daily closing at 80 %: the representative's share of each tip, the rest 20 %.
#include "reports/FiltroFechamento.h"

class TFrm_RelBoletoVendas3 : public TFechamentoDiario {
    Q_OBJECT
public:
    explicit TFrm_RelBoletoVendas3(QWidget* parent = nullptr);
    ~TFrm_RelBoletoVendas3() override;
};

extern TFrm_RelBoletoVendas3* Frm_RelBoletoVendas3;
