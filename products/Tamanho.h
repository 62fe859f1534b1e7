#pragma once
// The sizes of products: the list over Qr_Tamanho, with the count of the table under the grid.
#include "registers/Unt_Carro.h"

class TFrm_Tamanho : public TListaCodigoENome {
public:
    explicit TFrm_Tamanho(QWidget* parent = nullptr);
    ~TFrm_Tamanho() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
};

extern TFrm_Tamanho* Frm_Tamanho;
