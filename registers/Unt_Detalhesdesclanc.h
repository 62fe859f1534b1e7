#pragma once
// The standard posting description dialog (table DESCLANC): ready texts for the history of a
// bank-account entry. Opened by the description list and as the include form of the manual
// entry's description lookup, both captioning it "Inclusão de descrições" to include.
#include "registers/Unt_Detalhescarro.h"

class TFrm_DetalhesDesclanc : public TDetalheCodigoENome {
public:
    explicit TFrm_DetalhesDesclanc(QWidget* parent = nullptr);
    ~TFrm_DetalhesDesclanc() override;
};

extern TFrm_DetalhesDesclanc* Frm_DetalhesDesclanc;
