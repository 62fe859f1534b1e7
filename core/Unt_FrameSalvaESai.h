#pragma once
// The Salvar/Sair bar of edit dialogs (611 x 49). Hosts re-caption Btn_Salvar where the dialog's
// action is not a save ("Ok", "Iniciar", ...). Hovering a button paints it white and the other
// money green.
#include "core/Unt_FrameBase.h"

class TFrame2 : public TBarraBotoes {
    Q_OBJECT
public:
    explicit TFrame2(QWidget* parent = nullptr);

    QLabel* Image1;          // its background picture
    TBotaoPainel* Btn_Salvar;
    TBotaoPainel* _SairGrp = nullptr;
    TDestaqueBotoes* Destaque;

protected:
    // Sair keeps its place, or ends at the bar's right edge on a narrower bar, never cut.
    void Organiza() override;
};
