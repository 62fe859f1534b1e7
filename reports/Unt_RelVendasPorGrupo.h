#pragma once
// The current store's sales of a period per product group, with each group's share of the store's sales.
#include "reports/ParticipacaoVendas.h"

class TFrm_RelVendasPorGrupo : public TFiltroParticipacaoVendas {
    Q_OBJECT
public:
    explicit TFrm_RelVendasPorGrupo(QWidget* parent = nullptr);
    ~TFrm_RelVendasPorGrupo() override;
};

extern TFrm_RelVendasPorGrupo* Frm_RelVendasPorGrupo;
