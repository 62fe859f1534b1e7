#pragma once
// The items of pending sales orders whose product and colour the current store has in stock (the
// balance taken as a whole number, at least 1), each printed with its open quantity, the store's
// stock and what is on order from suppliers; nothing is allocated between the orders.
#include "reports/FiltroPedidosVenda.h"

class TRadioGroup;

class TFrm_RelProdpedidos8 : public TFiltroPedidosVenda {
    Q_OBJECT
public:
    explicit TFrm_RelProdpedidos8(QWidget* parent = nullptr);
    ~TFrm_RelProdpedidos8() override;

    TRadioGroup* RgOrdem = nullptr;     // "Pedido", "Cliente", "Data do pedido"
    TRadioGroup* RgEmpresa = nullptr;   // "Todas empresa": "Não", "Sim"
    report::Label* lblsaldo = nullptr;
    report::Label* lblest = nullptr;
    report::Label* lblped = nullptr;

    void TFrame11TbListarClick() override;

protected:
    void QRBand2BeforePrint(report::Band& band, bool& imprime);

private:
    void MontaRelatorio();
};

extern TFrm_RelProdpedidos8* Frm_RelProdpedidos8;
