#pragma once
// The client classification dialog (table EQUIPAMENTOS, whose codes clients and products carry).
// Opened by the classification list ("Inclusão de classificação", "Alteração de classificação")
// and as the include form of the client editor's classification lookup.
#include "registers/Unt_Detalhescarro.h"

class TFrm_DetalhesEquip : public TDetalheCodigoENome {
public:
    explicit TFrm_DetalhesEquip(QWidget* parent = nullptr);
    ~TFrm_DetalhesEquip() override;
};

extern TFrm_DetalhesEquip* Frm_DetalhesEquip;

// Hands the classification list (a register) this dialog as the form it includes and alters with.
void RegistraDetalheEquip();
