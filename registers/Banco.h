#pragma once
// The list of banks, which the bank accounts name.
#include "core/ListaCadastro.h"

class TFrm_bancos : public TListaCadastro {
public:
    explicit TFrm_bancos(QWidget* parent = nullptr);
    ~TFrm_bancos() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
};

extern TFrm_bancos* Frm_bancos;
