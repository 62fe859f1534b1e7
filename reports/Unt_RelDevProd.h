#pragma once
// The products clients returned to the current store in a period: per product the returned
// quantity, what it had been sold for and its cost rebuilt from the latest purchase, with totals.
// A user tied to a representative cannot run it.
#include "db/Decimal.h"
#include "platform/Report.h"
#include "reports/FiltroVendasProduto.h"

#include <QString>

class Query;

// The cost of a returned quantity (its sign kept) of a product in a store: the latest purchase's
// unit price less discount, plus its IPI per invoiced unit and the ICMS substitution per unit
// (PRFRN of the product's row in the store, else of its first row); without a purchase, or when
// that comes to 0, the newest transfer-in of the product into the store with quantity and value
// gives the unit cost; 0 when there is none.
Decimal CustoDevolvido(const QString& produto, const QString& loja, double quantidade);

class TFrm_RelDevProduto : public TFiltroVendasProduto {
    Q_OBJECT
public:
    explicit TFrm_RelDevProduto(QWidget* parent = nullptr);
    ~TFrm_RelDevProduto() override;

    Query* Qr_relatorio;
    report::Report QckRelPosicao;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
    // The summary's totals: absolute quantity and sale value, cost with its sign.
    double TotalQtde = 0;
    Decimal TotalCusto = Decimal(0, 2), TotalVenda = Decimal(0, 2);

    void TFrame11TbListarClick() override;
    ConsultaRel MontaConsulta() const;

private:
    void MontaRelatorio();
    void BandaDetalheBeforePrint();
    Decimal custo_ = Decimal(0, 2);
    void ZeraTotais();
    // The line's returned value, without its sign.
    Decimal VendaDevolvida() const;
};

extern TFrm_RelDevProduto* Frm_RelDevProduto;
