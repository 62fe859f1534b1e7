#pragma once
// The products in the current store's sales orders, one line per order item with its open
// balance, the store's stock of the product and colour and the quantity on order from suppliers,
// by product and order date; the report of what must be bought prints only the lines whose
// balance is more than the stock and the supplier orders together. Nothing is allocated between
// the lines.
#include "reports/FiltroPedidosVenda.h"

class TProdutosPedidosVenda : public TFiltroPedidosVenda {
    Q_OBJECT
public:
    // `soComprar`: only the lines with something to buy.
    explicit TProdutosPedidosVenda(bool soComprar, QWidget* parent = nullptr);
    ~TProdutosPedidosVenda() override;

    report::Label* LBLSALDO = nullptr;
    report::Label* lblest = nullptr;
    report::Label* lblcompra = nullptr;

    void TFrame11TbListarClick() override;

protected:
    void rbdetailBeforePrint(report::Band& band, bool& imprime);

private:
    void MontaRelatorio();
    bool soComprar_;
};
