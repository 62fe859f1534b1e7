#pragma once
// The list of payment forms: named terms of up to twelve instalments, which clients name as their
// default and the sales orders and quotes copy.
#include "core/ListaCadastro.h"

class TFrm_FormaPgto : public TListaCadastro {
public:
    explicit TFrm_FormaPgto(QWidget* parent = nullptr);
    ~TFrm_FormaPgto() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
};

extern TFrm_FormaPgto* Frm_FormaPgto;
