/*
 * Declares a list window that supplies its own detail dialog, and the global pointer to it.
 */
#pragma once
// The list of districts.
#include "core/ListaCadastro.h"

class TFrm_Bairro : public TListaCadastro {
public:
    explicit TFrm_Bairro(QWidget* parent = nullptr);
    ~TFrm_Bairro() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
};

extern TFrm_Bairro* Frm_Bairro;
