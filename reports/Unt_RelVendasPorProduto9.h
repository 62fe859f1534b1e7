#pragma once
// The items of the sales quotes of a period as a text file, with the store's registered price.
#include "reports/DocumentosComProdutos.h"

class TFrm_RelVendasPorProduto9 : public TFiltroDocumentosComProdutos {
    Q_OBJECT
public:
    explicit TFrm_RelVendasPorProduto9(QWidget* parent = nullptr);
    ~TFrm_RelVendasPorProduto9() override;
};

extern TFrm_RelVendasPorProduto9* Frm_RelVendasPorProduto9;
