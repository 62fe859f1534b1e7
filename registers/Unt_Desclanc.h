#pragma once
// The list of standard posting descriptions (table DESCLANC). Movements keep the text itself,
// so a description is deleted without an in-use test.
#include "registers/Unt_Carro.h"

class TFrm_DescLanc : public TListaCodigoENome {
public:
    explicit TFrm_DescLanc(QWidget* parent = nullptr);
    ~TFrm_DescLanc() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
};

extern TFrm_DescLanc* Frm_DescLanc;
