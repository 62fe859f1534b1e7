#pragma once
// The colours of products: the list over Qr_Cor, with the count of the table under the grid.
#include "registers/Unt_Carro.h"

class TFrm_Cor : public TListaCodigoENome {
public:
    explicit TFrm_Cor(QWidget* parent = nullptr);
    ~TFrm_Cor() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    // The standard printed list, its colour lines in bold.
    void MontaRelatorio() override;
};

extern TFrm_Cor* Frm_Cor;
