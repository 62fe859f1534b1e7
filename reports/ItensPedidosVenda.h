#pragma once
// The sales-order item report of two windows of one design: the items grouped by client and
// order, each with its open quantity and the value still open, totals per order, per client and
// overall; the full report also prints beside them the "antes" totals (the whole ordered quantity)
// and the colour, the other one lists only items still open, in any situation.
#include "reports/FiltroPedidosVenda.h"

class TRadioGroup;

class TItensPedidosVenda : public TFiltroPedidosVenda {
    Q_OBJECT
public:
    // `comAntes`: the full report (the "antes" totals, the colour, "Data do pedido" among the
    // orders, "Pendentes" first); else only the items still open, "Todos" first.
    explicit TItensPedidosVenda(bool comAntes, QWidget* parent = nullptr);
    ~TItensPedidosVenda() override;

    TRadioGroup* RgOrdem = nullptr;     // "Pedido", "Cliente"[, "Data do pedido"]
    TRadioGroup* RgEmpresa = nullptr;   // "Todas empresa": "Não", "Sim"

    report::Label* lblsaldo = nullptr;
    report::Label* LblTotal = nullptr;
    report::Label* LblTotalAntes = nullptr;
    report::Label* LblTotalProduto = nullptr;
    report::Label* LblTotalCliente = nullptr;
    report::Label* LblTotalgeralantes = nullptr;
    report::Label* LblTotalGeral = nullptr;

    // The running totals: the order's (current and before), the client's, the grand ones.
    Decimal TotalPedido = Decimal(0, 2), TotalPedidoAntes = Decimal(0, 2), TotalCliente = Decimal(0, 2),
            TotalGeral = Decimal(0, 2), TotalGeralAntes = Decimal(0, 2);

    void TFrame11TbListarClick() override;

protected:
    void QRBand2BeforePrint(report::Band& band, bool& imprime);
    void FooterProdutoBeforePrint(report::Band& band, bool& imprime);
    void QRBand5BeforePrint(report::Band& band, bool& imprime);

private:
    void MontaRelatorio();
    bool comAntes_;
    // The value column of the lines and totals, out to the right margin.
    static constexpr double kXTotal = 648;
    static constexpr double kLarguraTotal = 92;
    // The display format of the two quantities, which their balance prints in too.
    QString formatoQuantidade_;
};
