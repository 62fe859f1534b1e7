#pragma once
// The units of measure: the list over Qr_Unidade, with the factor, without a count.
#include "registers/Unt_Carro.h"

class TFrm_Unidade : public TListaCodigoENome {
public:
    explicit TFrm_Unidade(QWidget* parent = nullptr);
    ~TFrm_Unidade() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    // The factor goes into its edit written with the decimal comma.
    void PreencheDetalhe(TDetalheCadastro& detalhe) override;
    QString PerguntaExclusao() override;
};

extern TFrm_Unidade* Frm_Unidade;
