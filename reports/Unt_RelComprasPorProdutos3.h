#pragma once
// The purchases of controlled products as a text file: the panel of the purchases by product, one
// line per purchase item with the supplier, the note, the carrier and the product's police-control
// data.
#include "reports/Unt_RelComprasPorProdutos.h"

class TFrm_RelComprasPorProduto3 : public TFrm_RelComprasPorProduto {
    Q_OBJECT
public:
    explicit TFrm_RelComprasPorProduto3(QWidget* parent = nullptr);
    ~TFrm_RelComprasPorProduto3() override;

    // The text file's layout (the purchases by product keep their own preview).
    report::Report QckRelControlados;

    void TFrame11TbListarClick() override;
    std::optional<ConsultaRel> Monta() override;

private:
    void MontaTexto();
};

extern TFrm_RelComprasPorProduto3* Frm_RelComprasPorProduto3;
