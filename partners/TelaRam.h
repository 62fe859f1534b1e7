#pragma once
// The line-of-business dialog: the typed code (at most 3 characters) and the description; also
// the include form of the client and supplier editors' lookups.
#include "registers/Unt_Detalhescarro.h"

class TFrm_DetalhesRam : public TDetalheCodigoENome {
public:
    explicit TFrm_DetalhesRam(QWidget* parent = nullptr);
    ~TFrm_DetalhesRam() override;
};

extern TFrm_DetalhesRam* Frm_DetalhesRam;
