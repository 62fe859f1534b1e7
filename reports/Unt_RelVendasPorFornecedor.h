#pragma once
// The current store's sales of a period per supplier, with each supplier's share of the store's sales.
#include "reports/ParticipacaoVendas.h"

class TFrm_RelVendasPorFornecedor : public TFiltroParticipacaoVendas {
    Q_OBJECT
public:
    explicit TFrm_RelVendasPorFornecedor(QWidget* parent = nullptr);
    ~TFrm_RelVendasPorFornecedor() override;
};

extern TFrm_RelVendasPorFornecedor* Frm_RelVendasPorFornecedor;
