#pragma once
// The product groups: the list over Qr_Grupos, with the count of the table under the grid.
#include "registers/Unt_Carro.h"

class TFrm_Grupo : public TListaCodigoENome {
public:
    explicit TFrm_Grupo(QWidget* parent = nullptr);
    ~TFrm_Grupo() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
};

extern TFrm_Grupo* Frm_Grupo;
