/*
 * Declares the list window, which also overrides the test made before a row is deleted.
 */
#pragma once
// The list of cities.
#include "core/ListaCadastro.h"

class TFrm_Cidade : public TListaCadastro {
public:
    explicit TFrm_Cidade(QWidget* parent = nullptr);
    ~TFrm_Cidade() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    bool PodeExcluir() override;
};

extern TFrm_Cidade* Frm_Cidade;
