#pragma once
// The payment means: how an instalment is paid, and so what a document posts for it.
#include "core/ListaCadastro.h"

class TFrm_MeioPgto : public TListaCadastro {
public:
    explicit TFrm_MeioPgto(QWidget* parent = nullptr);
    ~TFrm_MeioPgto() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    void PreencheDetalhe(TDetalheCadastro& detalhe) override;
    bool PodeExcluir() override;
};

extern TFrm_MeioPgto* Frm_MeioPgto;
