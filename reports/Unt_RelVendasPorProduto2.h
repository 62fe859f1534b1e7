#pragma once
// Sales per product and colour of the current store in a period, only the sales of goods (the
// sale CFOPs), with the unit cost of the product and colour's latest purchase.
#include "platform/Report.h"
#include "db/Decimal.h"
#include "reports/FiltroVendasProduto.h"

#include <QString>

#include <optional>

class Query;
class TRadioGroup;

// The unit cost a product and colour's latest purchase gives: price less discount, plus the IPI
// share (IPI over the billed quantity; none without a quantity) and the ICMS substitution per
// unit; 0 when never purchased.
struct CompraRecente {
    bool encontrada = false;
    double preco = 0, desconto = 0, ipi = 0, quantidade = 0;
};
double CustoUnitarioCompra(const CompraRecente& compra, double substituicao);
// The latest purchase item of the product and colour (no colour: of any colour): its own purchase
// (store, supplier and note) the newest by issue date.
CompraRecente UltimaCompra(const QString& produto, const std::optional<QString>& cor);

class TFrm_RelVendasPorProduto2 : public TFiltroVendasProduto {
    Q_OBJECT
public:
    explicit TFrm_RelVendasPorProduto2(QWidget* parent = nullptr);
    ~TFrm_RelVendasPorProduto2() override;

    TRadioGroup* RgVenda;   // "Imprime preço de venda ?"
    Query* Qr_relatorio;
    report::Report QckRelPosicao;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
    double TotalQtde = 0;
    // The sums of the cost and sale columns as their lines print.
    Decimal TotalCusto = Decimal(0, 2), TotalVenda = Decimal(0, 2);

    void TFrame11TbListarClick() override;
    ConsultaRel MontaConsulta() const;

private:
    void MontaRelatorio();
    double custoUnitario_ = 0;
    Decimal custoLinha_;           // the line's quantity times its unit cost, to the cent
    QString fornecedor_;
};

extern TFrm_RelVendasPorProduto2* Frm_RelVendasPorProduto2;
