/*
 * Sets up the notes window for a quote's follow-up, with the title panel highlighted.
 */
#include "orders/FICHAacompanhamento.h"

TFrm_fichaAcompanhamento* Frm_fichaAcompanhamento = nullptr;

TFrm_fichaAcompanhamento::TFrm_fichaAcompanhamento(QWidget* parent)
    : TFichaNotas(QStringLiteral("Frm_fichaAcompanhamento"), QStringLiteral("Acompanhamento"), QStringLiteral("Acompanhamento"), true, parent)
{
    Acompanhamento = Memo();
}

TFrm_fichaAcompanhamento::~TFrm_fichaAcompanhamento()
{
    // RenovaFicha deletes through the global, which must not stay dangling.
    if (Frm_fichaAcompanhamento == this)
        Frm_fichaAcompanhamento = nullptr;
}
