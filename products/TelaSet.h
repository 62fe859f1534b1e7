#pragma once
// The location dialog: the typed code (at most 3 characters), the street, the shelf unit and the
// shelf (at most 30 each), all upper case. Code and street are required once trimmed; the saved
// code is then tested against the table.
#include "registers/Unt_Detalhescarro.h"

class TFrm_DetalhesSet : public TDetalheCodigoENome {
public:
    explicit TFrm_DetalhesSet(QWidget* parent = nullptr);
    ~TFrm_DetalhesSet() override;

    QLineEdit* Edt_Estante;
    QLineEdit* Edt_Prateleira;

protected:
    QString Duplicidade() override;
};

extern TFrm_DetalhesSet* Frm_DetalhesSet;
