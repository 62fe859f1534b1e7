/*
 * Builds the notes window on the shared TFichaNotas frame, keeps its memo in MemObs and clears the
 * global pointer when the window it names is destroyed.
 */
#include "sales/FICHACORTESIA.h"

#include <QLabel>

TFrm_fichacortesia* Frm_fichacortesia = nullptr;

TFrm_fichacortesia::TFrm_fichacortesia(QWidget* parent)
    : TFichaNotas(QStringLiteral("Frm_fichacortesia"), QStringLiteral("Observações da cortesia "), QStringLiteral("MemObs"),
                  true, parent)
{
    MemObs = Memo();
    PnlTitulo->setToolTip(QStringLiteral("Ficha Técnica do Produto"));
}

TFrm_fichacortesia::~TFrm_fichacortesia()
{
    if (Frm_fichacortesia == this)
        Frm_fichacortesia = nullptr;
}
