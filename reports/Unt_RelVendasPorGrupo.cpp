/*
 * TFiltroParticipacaoVendas does the work, told by Por::Grupo to report per group; only naming and
 * pointer cleanup happen here.
 */
#include "reports/Unt_RelVendasPorGrupo.h"

TFrm_RelVendasPorGrupo* Frm_RelVendasPorGrupo = nullptr;

TFrm_RelVendasPorGrupo::TFrm_RelVendasPorGrupo(QWidget* parent) : TFiltroParticipacaoVendas(Por::Grupo, parent)
{
    setObjectName(QStringLiteral("Frm_RelVendasPorGrupo"));
}

TFrm_RelVendasPorGrupo::~TFrm_RelVendasPorGrupo()
{
    if (Frm_RelVendasPorGrupo == this)
        Frm_RelVendasPorGrupo = nullptr;
}
