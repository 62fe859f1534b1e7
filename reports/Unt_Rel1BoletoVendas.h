#pragma once
// Billing by installer: the sales that carry an installer with the commission at the installer's
// current rate, their number and average, the totals per installer and per payment means.
#include "db/Decimal.h"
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
    double vendas_ = 0;
    // The sums of the lines as printed, in cents.
    Decimal somaVendas_ = Decimal(0, 2), somaComissoesVendas_ = Decimal(0, 2);
};

extern TFrm_Rel1BoletoVendas* Frm_Rel1BoletoVendas;
