#pragma once
// The 40-column quote list: every quote of the current store (whichever form made it) on the
// shared quote query, with its total per unit and representative; the 40-column header to include
// or alter one; the deletion of a quote no sales order came from; the column search; and the
// plain-text print of the current quote on the port printer "LPT1" (Imprimir, Shift in the grid).
#include "core/ListaCadastro.h"

class TFrm_ConsOrcamentos1 : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_ConsOrcamentos1(QWidget* parent = nullptr);
    ~TFrm_ConsOrcamentos1() override;

    // ------------------------------------------------------------ handlers
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    void TFrameBase1TbListarClick() override;
    void Dbg_GridTitleClick(int coluna) override;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString CondicaoDaPesquisa() const override;
    QString CamposDaPesquisa() const override;
    QString ColunaPesquisa(int coluna) const override;
    void done(int resultado) override;

private:
    int NumeroAtual() const;
    // Opens the header on `numero` (0: a new quote) and comes back to the quote saved or left.
    void AbreCabecalho(int numero);
};

extern TFrm_ConsOrcamentos1* Frm_ConsOrcamentos1;

// The main window's 40-column quotes: the list of the current store, shown modally.
void AbreConsOrcamentos1();
