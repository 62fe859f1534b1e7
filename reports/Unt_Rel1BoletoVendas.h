#pragma once
// Billing by installer: the sales that carry an installer with the commission at the installer's
// current rate, their number and average, the totals per installer and per payment means.
#include "reports/FiltroFechamento.h"

class TFrm_Rel1BoletoVendas : public TFiltroFechamento {
    Q_OBJECT
public:
    explicit TFrm_Rel1BoletoVendas(QWidget* parent = nullptr);
    ~TFrm_Rel1BoletoVendas() override;

    void TFrame11TbListarClick() override;

protected:
    void FormShow() override;

private:
    void MontaRelatorio();
    double vendas_ = 0, somaVendas_ = 0, somaComissoesVendas_ = 0;
};

extern TFrm_Rel1BoletoVendas* Frm_Rel1BoletoVendas;
