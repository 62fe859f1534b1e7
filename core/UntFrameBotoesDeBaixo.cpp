/*
 * Builds a bar of five panel buttons over a background picture and hands them all to one hover
 * highlighter.
 */
#include "core/UntFrameBotoesDeBaixo.h"

TFrameBotoesDeBaixo::TFrameBotoesDeBaixo(QWidget* parent) : TBarraBotoes(parent, "FrameBotoesDeBaixo", QSize(785, 64))
{
    Image1 = fundo();
    Btn_Salvar = NovoBotao("Btn_Salvar", QStringLiteral("Salvar"), QRect(8, 16, 90, 32));
    Btn_Incluir = NovoBotao("Btn_Incluir", QStringLiteral("Incluir produto"), QRect(150, 16, 140, 32));
    Btn_Alterar = NovoBotao("Btn_Alterar", QStringLiteral("Alterar produto"), QRect(300, 16, 140, 32));
    Btn_Excluir = NovoBotao("Btn_Excluir", QStringLiteral("Excluir produto"), QRect(450, 16, 140, 32));
    Btn_Sair = NovoBotao("Btn_Sair", QStringLiteral("Sair"), QRect(687, 16, 90, 32));
    // The item buttons start in the green that the highlighter gives a button not under the mouse.
    for (TBotaoPainel* b : {Btn_Incluir, Btn_Alterar, Btn_Excluir})
        b->setCor(clMoneyGreen);
    Destaque = new TDestaqueBotoes(this, {Btn_Salvar, Btn_Incluir, Btn_Alterar, Btn_Excluir, Btn_Sair});
    // Runs last, because the fitting returns at once while there are no buttons.
    Organiza();
}
