/*
 * Declares the states register, which customises the shared list in its editor and its deletion
 * check.
 */
#pragma once
// The list of states.
#include "core/ListaCadastro.h"

class TFrm_Estado : public TListaCadastro {
public:
    explicit TFrm_Estado(QWidget* parent = nullptr);
    ~TFrm_Estado() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    bool PodeExcluir() override;
};

extern TFrm_Estado* Frm_Estado;
