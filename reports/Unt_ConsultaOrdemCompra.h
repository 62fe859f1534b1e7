#pragma once
// Every sales-order item of every store and situation with its product, in a read-only grid sorted
// by the client's purchase-order number ("OC"), so that an item is found from the number the client
// quotes; a title click sorts by that column and opens the column search. A user tied to a
// representative sees the items of that representative's clients only.
#include "core/ClientesRepresentante.h"
#include "core/ListaCadastro.h"

class TFrm_principal;

class TFrm_ConsultaOrdemCompra : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_ConsultaOrdemCompra(const RestricaoClientes& clientes = {}, QWidget* parent = nullptr);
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
    QVariantMap ParametrosDaPesquisa() const override;
    QString ColunaPesquisa(int coluna) const override;
    void showEvent(QShowEvent* event) override;

private:
    const RestricaoClientes clientes_;
};

extern TFrm_ConsultaOrdemCompra* Frm_ConsultaOrdemCompra;

// Opens the grid for the main window's user; nothing (after its message) when the user's client
// restriction cannot be read.
void CosultaOC1Click(TFrm_principal& principal);
