#pragma once
// The colour dialog: the typed code (at most 5 characters, upper case) and the colour's name. It
// is also the include form of the colour lookups of other windows.
#include "registers/Unt_Detalhescarro.h"

class TFrm_DetalhesCor1 : public TDetalheCodigoENome {
public:
    explicit TFrm_DetalhesCor1(QWidget* parent = nullptr);
    ~TFrm_DetalhesCor1() override;
};

extern TFrm_DetalhesCor1* Frm_DetalhesCor1;
