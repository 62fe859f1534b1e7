#pragma once
// The product sub-groups: the list over Qr_SGrupos, ordered by code, without a count; a column
// search leaves the titles as they are.
#include "registers/Unt_Carro.h"

class TFrm_SGrupo : public TListaCodigoENome {
public:
    explicit TFrm_SGrupo(QWidget* parent = nullptr);
    ~TFrm_SGrupo() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    // Also the remote print place, which an inclusion leaves at its blank.
    void PreencheDetalhe(TDetalheCadastro& detalhe) override;
};

extern TFrm_SGrupo* Frm_SGrupo;
