#pragma once
// The movement-type dialog: a two-character code, its description and its sign ("Entrada" or
// "Saída"). The code cannot change in an alteration; the sign and description of any code can.
#include "registers/Unt_Detalhescarro.h"

class QComboBox;

class TFrm_DetalhesMov : public TDetalheCodigoENome {
public:
    explicit TFrm_DetalhesMov(QWidget* parent = nullptr);
    ~TFrm_DetalhesMov() override;

    QComboBox* Edt_ES;

protected:
    QString Duplicidade() override;
    QVariantMap Valores() override;
    void showEvent(QShowEvent* event) override;
};

extern TFrm_DetalhesMov* Frm_DetalhesMov;
