/*
 * Sets up the inherited document listing for sales quotes by handing the base class their table
 * and field names; filtering and output are left to that base.
 */
#include "reports/Unt_RelVendasPorProduto9.h"

TFrm_RelVendasPorProduto9* Frm_RelVendasPorProduto9 = nullptr;

TFrm_RelVendasPorProduto9::TFrm_RelVendasPorProduto9(QWidget* parent)
    : TFiltroDocumentosComProdutos({"CABORCVENDAS", "MERCORC", "NORCAMENTO", "DTORCAMENTO", "QTORCAMENTO", "MERCORC.MARCA",
                                    true, "Orcamento numero"},
                                   parent)
{
    setObjectName(QStringLiteral("Frm_RelVendasPorProduto9"));
    setWindowTitle(QStringLiteral("Orçamentos com produtos"));
    // Must follow setWindowTitle, whose text it copies.
    QuickRep1.documentTitle = windowTitle();
}

TFrm_RelVendasPorProduto9::~TFrm_RelVendasPorProduto9()
{
    if (Frm_RelVendasPorProduto9 == this)
        Frm_RelVendasPorProduto9 = nullptr;
}
