/*
 * TFiltroParticipacaoVendas does the work, told by Por::Fornecedor to report per supplier; this
 * window adds its object name and clears its global pointer.
 */
#include "reports/Unt_RelVendasPorFornecedor.h"

TFrm_RelVendasPorFornecedor* Frm_RelVendasPorFornecedor = nullptr;

TFrm_RelVendasPorFornecedor::TFrm_RelVendasPorFornecedor(QWidget* parent)
    : TFiltroParticipacaoVendas(Por::Fornecedor, parent)
{
    setObjectName(QStringLiteral("Frm_RelVendasPorFornecedor"));
}

TFrm_RelVendasPorFornecedor::~TFrm_RelVendasPorFornecedor()
{
    if (Frm_RelVendasPorFornecedor == this)
        Frm_RelVendasPorFornecedor = nullptr;
}
