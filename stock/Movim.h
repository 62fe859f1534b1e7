#pragma once
// The register of stock movement types (MOVIM): the list, its printed list and the deletion guard
// that keeps the codes the system posts by itself and every code the ledger already uses.
#include "core/ListaCadastro.h"

class TFrm_Movim : public TListaCadastro {
public:
    explicit TFrm_Movim(QWidget* parent = nullptr);
    ~TFrm_Movim() override;


    void TFrameBase1TbExcluirClick() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    void PreencheDetalhe(TDetalheCadastro& detalhe) override;
    bool PodeExcluir() override;
};

extern TFrm_Movim* Frm_Movim;
