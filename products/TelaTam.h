#pragma once
// The size dialog: the typed code (at most 3 characters, upper case) and the size's name. It is
// also the include form of the size lookups of other windows.
#include "registers/Unt_Detalhescarro.h"

class TFrm_DetalhesTam : public TDetalheCodigoENome {
public:
    explicit TFrm_DetalhesTam(QWidget* parent = nullptr);
    ~TFrm_DetalhesTam() override;
};

extern TFrm_DetalhesTam* Frm_DetalhesTam;
