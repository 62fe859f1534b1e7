/*
 * Sets up the notes window for a sales order, bottom panel highlighted.
 */
#include "orders/FICHAVND.h"

TFrm_fichaVnd* Frm_fichaVnd = nullptr;

TFrm_fichaVnd::TFrm_fichaVnd(QWidget* parent)
    : TFichaNotas(QStringLiteral("Frm_fichaVnd"), QStringLiteral("Observações do pedido "), QStringLiteral("MemObs"), false, parent)
{
    MemObs = Memo();
}

TFrm_fichaVnd::~TFrm_fichaVnd()
{
    // Only the registered instance may clear the global.
    if (Frm_fichaVnd == this)
        Frm_fichaVnd = nullptr;
}
