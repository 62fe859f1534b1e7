#pragma once
// The list of commitment types, with the count of types registered.
#include "core/ListaCadastro.h"

class QLabel;

class TFrm_TpCompromisso : public TListaCadastro {
public:
    explicit TFrm_TpCompromisso(QWidget* parent = nullptr);
    ~TFrm_TpCompromisso() override;

    QLabel* lbl_totitens;

    void TFrameBase1TbExcluirClick() override;
    // The total label: the number of rows of TIPOCOMPROMISSO.
    void Totaliza();

protected:
    TDetalheCadastro* CriaDetalhe() override;
    bool PodeExcluir() override;
    void showEvent(QShowEvent* event) override;
};

extern TFrm_TpCompromisso* Frm_TpCompromisso;
