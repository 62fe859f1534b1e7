#pragma once
// The bar of report filter forms and utility windows (665 x 69): title, Visualizar and Sair.
#include "core/Unt_FrameBase.h"

class TFrame1 : public TBarraBotoes {
    Q_OBJECT
public:
    explicit TFrame1(QWidget* parent = nullptr);

    QLabel* Fundo;           // its background picture
    QLabel* Image1;          // icon of the bar
    QLabel* Label1;          // title, set by the host
    TBotaoPainel* TBLISTAR;
    TBotaoPainel* TBFECHAR;
};
