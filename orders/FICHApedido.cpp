/*
 * Sets up the notes window for an order's follow-up, with the bottom panel highlighted.
 */
#include "orders/FICHApedido.h"

TFrm_fichaPedido* Frm_fichaPedido = nullptr;

TFrm_fichaPedido::TFrm_fichaPedido(QWidget* parent)
    : TFichaNotas(QStringLiteral("Frm_fichaPedido"), QStringLiteral("Acompanhamento"), QStringLiteral("Acompanhamento"), false, parent)
{
    Acompanhamento = Memo();
}

TFrm_fichaPedido::~TFrm_fichaPedido()
{
    // Leaves a different registered instance in place.
    if (Frm_fichaPedido == this)
        Frm_fichaPedido = nullptr;
}
