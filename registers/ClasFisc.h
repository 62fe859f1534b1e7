#pragma once
// The list of fiscal classifications: the tax classification codes of goods that products carry.
#include "core/ListaCadastro.h"

class TFrm_ClasFisc : public TListaCadastro {
public:
    explicit TFrm_ClasFisc(QWidget* parent = nullptr);
    ~TFrm_ClasFisc() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    void PreencheDetalhe(TDetalheCadastro& detalhe) override;
};

extern TFrm_ClasFisc* Frm_ClasFisc;
