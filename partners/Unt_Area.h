#pragma once
// The sales areas, which group the clients by region for the sales staff.
#include "registers/Unt_Carro.h"

class TFrm_Area : public TListaCodigoENome {
public:
    explicit TFrm_Area(QWidget* parent = nullptr);
    ~TFrm_Area() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    QString PerguntaExclusao() override;
};

extern TFrm_Area* Frm_Area;
