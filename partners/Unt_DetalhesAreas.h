#pragma once
// The sales-area dialog: the typed code (at most 3 characters, required once trimmed) and the
// description (at most 40, stored as typed, blanks included); also the include form of the client
// editor's area lookup.
#include "registers/Unt_Detalhescarro.h"

class TFrm_DetalhesArea : public TDetalheCodigoENome {
public:
    explicit TFrm_DetalhesArea(QWidget* parent = nullptr);
    ~TFrm_DetalhesArea() override;

protected:
    // The description is tested before the code is looked for.
    QString Duplicidade() override;
};

extern TFrm_DetalhesArea* Frm_DetalhesArea;
