#pragma once
// Every sales-order item of every store and situation with its product, in a read-only grid sorted
// by the client's purchase-order number ("OC"), so that an item is found from the number the client
// quotes; a title click sorts by that column and opens the column search.
#include "core/ListaCadastro.h"

class TFrm_principal;

class TFrm_ConsultaOrdemCompra : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_ConsultaOrdemCompra(QWidget* parent = nullptr);
    ~TFrm_ConsultaOrdemCompra() override;

    void Dbg_GridTitleClick(int coluna) override;
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    // Rows are only browsed here.
    void TFrameBase1TbIncluirClick() override {}
    void TFrameBase1TbAlterarClick() override {}
    void TFrameBase1TbExcluirClick() override {}
    void TFrameBase1TbListarClick() override {}

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString CondicaoDaPesquisa() const override;
    QString ColunaPesquisa(int coluna) const override;
    void showEvent(QShowEvent* event) override;
};

extern TFrm_ConsultaOrdemCompra* Frm_ConsultaOrdemCompra;

// The main window's command that opens the grid (no menu item carries it).
void CosultaOC1Click(TFrm_principal& principal);
