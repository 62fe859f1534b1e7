#pragma once
// The current store's sales returns, of one note and of several alike ("Devolução de vendas de
// uma nota da empresa: "), with the items of the current one below: "Incluir" and "Alterar" open
// the one-note editor, "Excluir" takes the return back with every posting (no right, no audit
// row), "Imprimir" prints it, "Duplicata" writes the return's NF-e text.
#include "core/ComandosChaveNfe.h"
#include "core/ListaCadastro.h"

#include <memory>

class DataSetModel;
class QPushButton;
class QTableView;
class TImpressaoDevolucaoVenda;

class TFrm_ConsultaDevVendas : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_ConsultaDevVendas(QWidget* parent = nullptr);
    ~TFrm_ConsultaDevVendas() override;

    Query* Qr_CabDevVendas;
    Query* qry_Mercad;                 // the items of the current return
    QTableView* dbg1;
    DataSetModel* ModeloItens;
    QWidget* DBNavigator1;
    QPushButton* Image1;               // "Duplicata": the NF-e text of the return
    std::unique_ptr<TImpressaoDevolucaoVenda> Impressao;
    // "Chave NF-e" and "XML autorizados": the key of the document's authorised note.
    ComandosChaveNfe ComandosChave;

    int NumeroAtual() const;
    void edt_pedidoChange();
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    void TFrameBase1TbListarClick() override;
    void Image1Click();
    void GeraNfeTxt();

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString ColunaPesquisa(int coluna) const override;
    QString CondicaoDaPesquisa() const override;
    QVariantMap ParametrosDaPesquisa() const override;
    QColor CorTextoLinha(int) const override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool iniciada_ = false;
};

extern TFrm_ConsultaDevVendas* Frm_ConsultaDevVendas;

// The menu entry "DevolucaoVendasUmaNota".
void RegistraJanelasDevolucaoVendas();
