#pragma once
// The commission by payment date ("Comissão de vendas por data de pagamento", Letter landscape):
// each representative on a page of his own with the received receivables of his sales due in
// the period, each with its net value, the sale's percentage and the commission, in the
// analytic form followed by the items of its sale; the representative's totals with the lines
// he signs, and the grand totals on a page of their own.
#include "db/Decimal.h"
#include "reports/FiltroComissao.h"

#include <memory>

class DataSet;
class Query;

// The net value of a receivable: a fee debited by its payment means ("D") is taken off, any
// other (a credited one, or a means not found) is added.
Decimal TotalTituloComissao(const Decimal& valor, const Decimal& desconto, const Decimal& juros, const Decimal& taxas,
                            const QString& debCredito);

class TFrm_RelComissaoVendedor : public TFiltroComissao {
    Q_OBJECT
public:
    explicit TFrm_RelComissaoVendedor(QWidget* parent = nullptr);
    ~TFrm_RelComissaoVendedor() override;

    std::unique_ptr<Query> Qr_Boleto;     // the receivables, with the calculated Total
    std::unique_ptr<Query> Qr_Produtos;   // the items of one sale
    report::Label* LblBanco = nullptr;

    void TFrame11TbListarClick() override;
    // Opens and shows the receivables; false when nothing was shown.
    bool Monta();

private:
    void noletoCalcFields(DataSet& ds);
    void MontaRelatorio();
    Decimal vendedorValor_{0, 2}, vendedorComissao_{0, 2}, geralValor_{0, 2}, geralComissao_{0, 2};
};

extern TFrm_RelComissaoVendedor* Frm_RelComissaoVendedor;
