#pragma once
// The stock browsers of the current store: the active variants (MERLOJ rows with STATUS "A") of
// the store with their balances, filtered by product type, on the data-module query
// Qr_MerlojAtivas. Three windows of one design: TFrm_DetalhesMovimento (the browser with the
// movements of the current row under it), TFrm_DetalhesMovimento9 (with the period counters and
// the product's photo) and TFrm_DetalhesEstoque (the stock position, the list alone). None of them
// writes to the database.
#include "core/ListaCadastro.h"
#include "stock/TelaMov1.h"

class DataSetModel;
class QLabel;
class QPushButton;
class QTableView;
class TRadioGroup;

// A navigator over a list (first, previous, next, last), its four buttons from (x, y).
void CriaNavegadorEstoque(QWidget* pai, Query& lista, int x, int y);

// The product-type filter: its option titles and the MERCAD.TIPOPRODUTO letter each stands for
// (empty: every type).
struct TipoProdutoEstoque {
    const char* titulo;
    const char* letra;
};
extern const TipoProdutoEstoque kTiposProdutoEstoque[6];

class TNavegadorEstoque : public TListaCadastro {
    Q_OBJECT
public:
    explicit TNavegadorEstoque(QWidget* parent = nullptr);

    TRadioGroup* RgSituacao;        // "Tipo de produto"
    QLabel* LblStatus;

    // ------------------------------------------------------------ handlers
    // Loads the list of the chosen type (while the window is showing, where the window says so).
    void RgSituacaoClick();
    void Dbg_GridTitleClick(int coluna) override;
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    // The lists are read-only: only the opening of the movement list, where a window offers it.
    void TFrameBase1TbIncluirClick() override { }
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override { }
    QColor CorTextoLinha(int linha) const override;

    // The store's active rows of the chosen type, ordered by `ordem` (a qualified column; empty:
    // MERLOJ.CDMRC with the window's row limit).
    void CarregaLista(const QString& ordem = QString());
    // The current row as the movement list wants it.
    ProdutoMovimentado ProdutoAtual() const;
    // The bar's label, as the opener gives it.
    void DefineTituloBarraEstoque(const QString& titulo) { TituloBarra = titulo; }
    // The value of a field at a fetched row.
    QVariant ValorNaLinha(int linha, const char* campo) const;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString ColunaPesquisa(int coluna) const override;
    void showEvent(QShowEvent* event) override;
    // Opens the movement list of the current row.
    virtual void AbreMovimentacao();
    // After the list was loaded.
    virtual void ListaCarregada() { }

    int LimiteLinhas = 500;         // 0: every row
    bool CorPromocao = true;        // the promotion colours, else red below zero and navy
    bool AbreMovimentos = true;     // double click and Enter open the movement list
    bool CarregaSoMostrando = false;   // the type filter loads only once the window shows
    // The column search's tables (the grid's columns plus the joins the search may name).
    QString TabelasPesquisa;

private:
    QString CondicaoLista() const;
    bool exibida_ = false;
};

class TFrm_DetalhesMovimento : public TNavegadorEstoque {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMovimento(QWidget* parent = nullptr);
    ~TFrm_DetalhesMovimento() override;

    QTableView* DBGridMov;          // the movements of the current row (DS_MovimLoja)
    DataSetModel* ModeloMov;
    QPushButton* BtnMovimentacao;   // "&Movimentação"

    // Reloads the movement grid for the current row.
    void DBEdit2Change();

protected:
    void AbreMovimentacao() override;
    void ListaCarregada() override;
};

extern TFrm_DetalhesMovimento* Frm_DetalhesMovimento;

// The menu's opening of a browser: caption, the type filter on "Mat.Prima", the bar label and,
// when `marca`, the edition's colour; shown modally.
void AbreDetalhesMovimento(bool marca = true);
