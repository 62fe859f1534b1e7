#pragma once
// The lines of business, which classify clients and suppliers by activity.
#include "registers/Unt_Carro.h"

class TFrm_Ramo : public TListaCodigoENome {
public:
    explicit TFrm_Ramo(QWidget* parent = nullptr);
    ~TFrm_Ramo() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
};

extern TFrm_Ramo* Frm_Ramo;
