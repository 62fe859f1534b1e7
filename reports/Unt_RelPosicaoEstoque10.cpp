/*
 * Sets up a TPosicaoSaldo form of the UltimoCusto kind, adding just its name and title and
 * clearing the global pointer when the form it points at is destroyed.
 */
#include "reports/Unt_RelPosicaoEstoque10.h"

TFrm_RelPosicaoEstoque10* Frm_RelPosicaoEstoque10 = nullptr;

TFrm_RelPosicaoEstoque10::TFrm_RelPosicaoEstoque10(QWidget* parent) : TPosicaoSaldo(PosicaoSaldoTipo::UltimoCusto, parent)
{
    setObjectName(QStringLiteral("Frm_RelPosicaoEstoque10"));
    setWindowTitle(QStringLiteral("Posição de estoque com o último custo por período "));
}

TFrm_RelPosicaoEstoque10::~TFrm_RelPosicaoEstoque10()
{
    if (Frm_RelPosicaoEstoque10 == this)
        Frm_RelPosicaoEstoque10 = nullptr;
}
