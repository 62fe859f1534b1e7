#pragma once
// The sales-order items of the current store whose delivery date falls in a period, grouped by
// client and product, each with the client's own order number and purchase-order number ("OC")
// and the value of the whole ordered quantity (the discount taken once), with totals per product,
// per client and overall.
#include "reports/FiltroPedidosVenda.h"

class TFrm_RelPedidosComOC : public TFiltroPedidosVenda {
    Q_OBJECT
public:
    explicit TFrm_RelPedidosComOC(QWidget* parent = nullptr);
    ~TFrm_RelPedidosComOC() override;

    report::Label* LblTotal = nullptr;
    report::Label* LblTotalProduto = nullptr;
    report::Label* LblTotalCliente = nullptr;
    report::Label* LblTotalGeral = nullptr;
    Decimal TotalProduto = Decimal(0, 2), TotalCliente = Decimal(0, 2), TotalGeral = Decimal(0, 2);

    void TFrame11TbListarClick() override;

protected:
    void QRBand2BeforePrint(report::Band& band, bool& imprime);

private:
    void MontaRelatorio();
};

extern TFrm_RelPedidosComOC* Frm_RelPedidosComOC;
