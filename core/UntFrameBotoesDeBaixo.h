#pragma once
// The bottom bar of document editors (785 x 64): Salvar, the three item buttons and Sair, with
// the hover highlight. Hosts paint the item buttons silver or hide those a document does not use.
#include "core/Unt_FrameBase.h"

class TFrameBotoesDeBaixo : public TBarraBotoes {
    Q_OBJECT
public:
    explicit TFrameBotoesDeBaixo(QWidget* parent = nullptr);

    QLabel* Image1;          // its background picture
    TBotaoPainel* Btn_Salvar;
    TBotaoPainel* Btn_Incluir;
    TBotaoPainel* Btn_Alterar;
    TBotaoPainel* Btn_Excluir;
    TBotaoPainel* Btn_Sair;
    TDestaqueBotoes* Destaque;
};
