#pragma once
// The line dialog: the typed code (at most 3 characters, upper case) and the text of the line or
// restriction message. It is also the include form of the line lookups of other windows.
#include "registers/Unt_Detalhescarro.h"

class TFrm_DetalhesLinha : public TDetalheCodigoENome {
public:
    explicit TFrm_DetalhesLinha(QWidget* parent = nullptr);
    ~TFrm_DetalhesLinha() override;
};

extern TFrm_DetalhesLinha* Frm_DetalhesLinha;
