/*
 * Declares the holidays register, which gives the shared list its editor and a fixed screen
 * position.
 */
#pragma once
// The list of holidays.
#include "core/ListaCadastro.h"

class TFrm_Feriado : public TListaCadastro {
public:
    explicit TFrm_Feriado(QWidget* parent = nullptr);
    ~TFrm_Feriado() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    void showEvent(QShowEvent* event) override;
};

extern TFrm_Feriado* Frm_Feriado;
