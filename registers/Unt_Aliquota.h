#pragma once
// The list of ICMS rates for the fiscal point of sale; products name their rate by its code, so
// a rate in use is never deleted.
#include "registers/TabelasFiscais.h"

class TFrm_Aliquota : public TListaFiscal {
public:
    explicit TFrm_Aliquota(QWidget* parent = nullptr);
    ~TFrm_Aliquota() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    void PreencheDetalhe(TDetalheCadastro& detalhe) override;
    QString PerguntaExclusao() override;
};

extern TFrm_Aliquota* Frm_Aliquota;
