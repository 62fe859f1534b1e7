#pragma once
// The list of the day's dollar and euro rates.
#include "core/ListaCadastro.h"

class QLabel;

class TFrm_Moedas : public TListaCadastro {
public:
    explicit TFrm_Moedas(QWidget* parent = nullptr);
    ~TFrm_Moedas() override;

    QLabel* lbl_totitens;

protected:
    // The question names the quote by its date as the user reads it.
    QString PerguntaExclusao() override;
    TDetalheCadastro* CriaDetalhe() override;
    // The rates go into the dialog in the form its edits read back.
    void PreencheDetalhe(TDetalheCadastro& detalhe) override;
    void showEvent(QShowEvent* event) override;
};

extern TFrm_Moedas* Frm_Moedas;
