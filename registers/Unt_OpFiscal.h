#pragma once
// The list of fiscal operation codes (CFOP). Every alteration and deletion leaves its audit row.
#include "core/UnitTelaCampo.h"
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

// Which operations a CFOP lookup lists: every one, or the exits (kind 4) the documents use.
enum class CfopsBusca { Todos, Saidas };
// The columns of a CFOP lookup: the code and the description, or with the kind as well.
enum class ColunasBuscaCfop { Descricao, Tipo };

// The CFOP lookup of the documents and the product forms over the data module's CFOP query: by
// code, the code as its key and the description into the label, captioned "CFOP", its column
// search "Pesquisa em CFOP" narrowed as the list is, no "Incluir". A window whose lookup differs
// in a detail changes it on the value returned.
BuscaTelaCampo BuscaCfop(CfopsBusca quais, ColunasBuscaCfop colunas = ColunasBuscaCfop::Descricao);
