#pragma once
// One line per sales order of the current store: its date, number, client and the client's state,
// the value still open on it (the discount of each item taken once) and its remark, and the sum of
// those values.
#include "reports/FiltroPedidosVenda.h"

class TRadioGroup;

class TFrm_RelPedidosTotais : public TFiltroPedidosVenda {
    Q_OBJECT
public:
    explicit TFrm_RelPedidosTotais(QWidget* parent = nullptr);
    ~TFrm_RelPedidosTotais() override;

    TRadioGroup* RgOrdem = nullptr;   // "Pedido", "Cliente"

    report::Label* LblTotalProduto = nullptr;
    report::Label* LblTotalGeral = nullptr;
    Decimal TotalPedido = Decimal(0, 2), TotalGeral = Decimal(0, 2);

    void TFrame11TbListarClick() override;

protected:
    void QRBand2BeforePrint(report::Band& band, bool& imprime);
    void FooterProdutoBeforePrint(report::Band& band, bool& imprime);

private:
    void MontaRelatorio();
};

extern TFrm_RelPedidosTotais* Frm_RelPedidosTotais;
