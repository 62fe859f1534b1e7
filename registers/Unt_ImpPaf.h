#pragma once
// The list of fiscal printers (PAF-ECF) of every store, with the number of printers beside the
// grid. The grid has no keyboard shortcuts; a double click alters.
#include "core/ListaCadastro.h"

class QLabel;

class TFrm_ImpPaf : public TListaCadastro {
public:
    explicit TFrm_ImpPaf(QWidget* parent = nullptr);
    ~TFrm_ImpPaf() override;

    QLabel* lbl_totitens;

    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    void TFrameBase1TbExcluirClick() override;
    // Counts the rows of IMPRESSORASPAF into lbl_totitens.
    void ContaImpressoras();

protected:
    TDetalheCadastro* CriaDetalhe() override;
    void showEvent(QShowEvent* event) override;

private:
    bool contada_ = false;
};

extern TFrm_ImpPaf* Frm_ImpPaf;
