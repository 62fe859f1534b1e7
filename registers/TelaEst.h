#pragma once
// The state dialog: includes or alters one state (two-letter code, name, IBGE code). Also the
// "Incluir" form of every state lookup, whose caller captions it "Inclusão de estados".
#include "registers/DetalhesCadastro.h"

class TFrm_DetalhesEst : public TDetalheCodigoDigitado {
public:
    explicit TFrm_DetalhesEst(QWidget* parent = nullptr);
    ~TFrm_DetalhesEst() override;

    QLineEdit* Edt_Codigo;
    QLineEdit* Edt_Nome;
    QLineEdit* Edt_CdIbge;
};

extern TFrm_DetalhesEst* Frm_DetalhesEst;
