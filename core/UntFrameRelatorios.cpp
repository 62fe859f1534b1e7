/*
 * Places an icon, a title and two buttons, then has the base class fit them to the bar.
 */
#include "core/UntFrameRelatorios.h"

TFrame1::TFrame1(QWidget* parent) : TBarraBotoes(parent, "Frame1", QSize(665, 69), "Fundo")
{
    Fundo = fundo();
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 14, 34, 34);
    Image1->setScaledContents(true);
    Label1 = NovoTitulo(QRect(50, 20, 380, 24));
    TBLISTAR = NovoBotao("TBLISTAR", QStringLiteral("Visualizar"), QRect(470, 18, 90, 32));
    TBFECHAR = NovoBotao("TBFECHAR", QStringLiteral("Sair"), QRect(568, 18, 85, 32));
    // Sair ends at 568 + 85 = 653, inside the fitting limit of 665 - 6 = 659.
    Organiza();
}
