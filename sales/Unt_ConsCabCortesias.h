#pragma once
// The other movements of the current store ("Outras movimentações"), with the items of the current
// one below: includes and alters them through the header form, deletes one giving its stock back
// (no audit row), prints its mirror, and hands the current row to the NF-e text writers.
#include "core/ComandosChaveNfe.h"
#include "core/ListaCadastro.h"

#include <memory>

class DataSetModel;
class MemTable;
class QLabel;
class QPushButton;
class TEspelhoCortesia;
class TImagem;
enum class ModeloNfeVenda;

class TFrm_ConsCabCortesias : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_ConsCabCortesias(QWidget* parent = nullptr);
    ~TFrm_ConsCabCortesias() override;

    Query* Qr_CabCortesia;             // the list
    Query* qry_Mercad;                 // the item panel
    Query* QryEmpresa;                 // for the NF-e writers
    MemTable* CDSProd;                 // for the NF-e writers
    QTableView* dbg1;
    DataSetModel* ModeloItens;
    QLabel* LblStatus;
    QWidget* DBNavigator1;             // first, prior, next, last over the list
    QPushButton* Button5;              // "Nf-e Simples Nacional Corvanti"
    QPushButton* Button4;              // "Nf-e Simples Nacional Lumb."
    QPushButton* Button2;              // "Nf-e Simples Nacional Pard."
    QPushButton* Button6;              // "Nf-e Simples Nacional Fandr."
    QPushButton* Button1;              // "Nf-e nova 3.10", hidden
    QPushButton* Button3;              // "Nf-e Simples Excesso subLimite (Lumbrano)", hidden
    TImagem* Image1;                   // hidden
    std::unique_ptr<TEspelhoCortesia> Espelho;
    // "Chave NF-e" and "XML autorizados": the key of the document's authorised note.
    ComandosChaveNfe ComandosChave;

    // The item panel on the current row (empty past the end).
    void AtualizaItens();
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    void TFrameBase1TbListarClick() override;
    // "Gerar Nf-E ?" and the writer of that model on the current row.
    void GeraNfe(ModeloNfeVenda modelo);

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString ColunaPesquisa(int coluna) const override;
    QString CondicaoDaPesquisa() const override;
    QVariantMap ParametrosDaPesquisa() const override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int NumeroAtual() const;
    bool iniciada_ = false;
};

extern TFrm_ConsCabCortesias* Frm_ConsCabCortesias;

// The menu entry "Outras movimentações".
void RegistraJanelasOutrasMovimentacoes();
