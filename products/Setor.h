#pragma once
// The locations of products (street, shelf unit and shelf): the list over Qr_Setor, without a
// count. A location that a product or a product's store row names is kept.
#include "registers/Unt_Carro.h"

class TFrm_Setor : public TListaCodigoENome {
public:
    explicit TFrm_Setor(QWidget* parent = nullptr);
    ~TFrm_Setor() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
};

extern TFrm_Setor* Frm_Setor;
