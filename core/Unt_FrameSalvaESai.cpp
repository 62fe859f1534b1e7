/*
 * Builds the two-button save and exit bar and keeps Sair inside the bar's width.
 */
#include "core/Unt_FrameSalvaESai.h"

#include <algorithm>

TFrame2::TFrame2(QWidget* parent) : TBarraBotoes(parent, "Frame2", QSize(611, 49))
{
    Image1 = fundo();
    Btn_Salvar = NovoBotao("Btn_Salvar", QStringLiteral("Salvar"), QRect(8, 5, 81, 28));
    _SairGrp = NovoBotao("_SairGrp", QStringLiteral("Sair"), QRect(516, 7, 84, 31));
    Destaque = new TDestaqueBotoes(this, {Btn_Salvar, _SairGrp});
    Organiza();
}

void TFrame2::Organiza()
{
    TBarraBotoes::Organiza();
    // At width 611 Sair stays at 516 (611 - 84 - 11); at 400 it moves to 305.
    if (_SairGrp)
        _SairGrp->move(std::max(0, std::min(516, width() - _SairGrp->width() - 11)), _SairGrp->y());
}
