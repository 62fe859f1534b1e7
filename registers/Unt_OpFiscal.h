#pragma once
// The list of fiscal operation codes (CFOP). Every alteration and deletion leaves its audit row.
#include "registers/TabelasFiscais.h"

class TFrm_OpFiscal : public TListaFiscal {
public:
    explicit TFrm_OpFiscal(QWidget* parent = nullptr);
    ~TFrm_OpFiscal() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    void PreencheDetalhe(TDetalheCadastro& detalhe) override;
    RegistroAuditoria AuditoriaExclusao() override;
    QString PerguntaExclusao() override;
};

extern TFrm_OpFiscal* Frm_OpFiscal;
