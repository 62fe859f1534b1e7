#pragma once
// The stock position at the end of a day as a text file: each product's balance at the current
// store summed from its movements up to the day, valued at the store's cost and base sale price,
// by group with group and file totals.
#include "reports/PosicaoMovimentos.h"

class TFrm_Rel4PosicaoEstoque : public TPosicaoMovimentos {
    Q_OBJECT
public:
    explicit TFrm_Rel4PosicaoEstoque(QWidget* parent = nullptr);
    ~TFrm_Rel4PosicaoEstoque() override;

    report::Report QckRelPosicao;   // the file's layout

    void TFrame11TbListarClick() override;

protected:
    void FormShow() override;

private:
    void MontaArquivo();
};

extern TFrm_Rel4PosicaoEstoque* Frm_Rel4PosicaoEstoque;
