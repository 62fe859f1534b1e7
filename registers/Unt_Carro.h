#pragma once
// The car list, and what the small code-and-text lists share: a beep before the deletion
// question and, where shown, the row count of the table under the grid.
#include "core/ListaCadastro.h"

class QLabel;

class TListaCodigoENome : public TListaCadastro {
public:
    TListaCodigoENome(Query& lista, bool mostraTotal, QWidget* parent = nullptr);

    QLabel* lbl_totitens = nullptr;   // null when the list shows no total
    QLabel* LegendaTotal = nullptr;   // its caption, "Total de grupos cadastrados:" unless the list names its own

    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbExcluirClick() override;

protected:
    bool PodeExcluir() override;
    void showEvent(QShowEvent* event) override;
    // Counts the table's rows into lbl_totitens.
    void AtualizaTotal();
};

class TFrm_Carro : public TListaCodigoENome {
public:
    explicit TFrm_Carro(QWidget* parent = nullptr);
    ~TFrm_Carro() override;

    // The car list answers no keys of its own in the grid.
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
};

extern TFrm_Carro* Frm_Carro;
