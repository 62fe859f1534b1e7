/*
 * Sets up a TPosicaoSaldo form of the SaldoAtual kind, adding just its name and title and clearing
 * the global pointer when its form is destroyed.
 */
#include "reports/Unt_RelPosicaoEstoque12.h"

TFrm_RelPosicaoEstoque12* Frm_RelPosicaoEstoque12 = nullptr;

TFrm_RelPosicaoEstoque12::TFrm_RelPosicaoEstoque12(QWidget* parent) : TPosicaoSaldo(PosicaoSaldoTipo::SaldoAtual, parent)
{
    setObjectName(QStringLiteral("Frm_RelPosicaoEstoque12"));
    setWindowTitle(QStringLiteral("Posição de estoque por período"));
}

TFrm_RelPosicaoEstoque12::~TFrm_RelPosicaoEstoque12()
{
    if (Frm_RelPosicaoEstoque12 == this)
        Frm_RelPosicaoEstoque12 = nullptr;
}
