/*
 * Sets up a TPosicaoSaldo form of the Controlados kind, adding just its name and title and
 * clearing the global pointer when its form is destroyed.
 */
#include "reports/Unt_RelPosicaoEstoque16.h"

TFrm_RelPosicaoEstoque16* Frm_RelPosicaoEstoque16 = nullptr;

TFrm_RelPosicaoEstoque16::TFrm_RelPosicaoEstoque16(QWidget* parent) : TPosicaoSaldo(PosicaoSaldoTipo::Controlados, parent)
{
    setObjectName(QStringLiteral("Frm_RelPosicaoEstoque16"));
    setWindowTitle(QStringLiteral("Posição de estoque controlados"));
}

TFrm_RelPosicaoEstoque16::~TFrm_RelPosicaoEstoque16()
{
    if (Frm_RelPosicaoEstoque16 == this)
        Frm_RelPosicaoEstoque16 = nullptr;
}
