#pragma once
// The group dialog: the typed code (at most 3 characters, upper case) and the group's name. It is
// also the include form of the group lookups of other windows.
#include "registers/Unt_Detalhescarro.h"

class TFrm_DetalhesGrp : public TDetalheCodigoENome {
public:
    explicit TFrm_DetalhesGrp(QWidget* parent = nullptr);
    ~TFrm_DetalhesGrp() override;
};

extern TFrm_DetalhesGrp* Frm_DetalhesGrp;
