#pragma once
// The items of the sales orders of a period as a text file.
#include "reports/DocumentosComProdutos.h"

class TFrm_RelVendasPorProduto13 : public TFiltroDocumentosComProdutos {
    Q_OBJECT
public:
    explicit TFrm_RelVendasPorProduto13(QWidget* parent = nullptr);
    ~TFrm_RelVendasPorProduto13() override;
};

extern TFrm_RelVendasPorProduto13* Frm_RelVendasPorProduto13;
