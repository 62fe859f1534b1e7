/*
 * Sets up the notes window for a quote's observations, title panel highlighted.
 */
#include "orders/FICHAORC.h"

TFrm_fichaOrc* Frm_fichaOrc = nullptr;

TFrm_fichaOrc::TFrm_fichaOrc(QWidget* parent)
    : TFichaNotas(QStringLiteral("Frm_fichaOrc"), QStringLiteral("Observações do orçamento "), QStringLiteral("MemObs"), true, parent)
{
    MemObs = Memo();
}

TFrm_fichaOrc::~TFrm_fichaOrc()
{
    // Another instance's destruction must not clear the global.
    if (Frm_fichaOrc == this)
        Frm_fichaOrc = nullptr;
}
