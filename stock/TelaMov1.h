#pragma once
// The movement list of one product variant in one store, newest first (Qr_MovimLoja): the
// deletion of a movement with the reversal of its balance and its audit row, the total of the
// listed rows, and the sort by a column with its column search. Two windows of one design:
// TFrm_DetalhesMovimento1 (from the stock browsers: add, delete, total and "Consolida registro
// atual") and TFrm_Telamovprod (from the product register: total; add and delete by their keys).
#include "core/ListaCadastro.h"

class QLabel;
class QPushButton;
class QToolButton;

// The product variant and store a movement list shows, as its opener gives them.
struct ProdutoMovimentado {
    QString produto;     // CDMRC
    QString cor;         // COR
    QString loja;        // the current store
    QString descricao;   // MERCAD.DESCRMERC
};

// Said by the openers of a list without rows.
extern const char kAvisoSemMovimento[];

// Fills Qr_MovimLoja with the variant's movements ordered by `ordem` (a column of the list; by
// default newest date first, the latest posted first within a date); an
// error leaves the list empty and unshown. True when the list has rows.
bool CarregaMovimentosProduto(const ProdutoMovimentado& produto, const QString& ordem = QString());

// The columns of the movement list of the stock browsers (the stock browser's movement grid
// shows them too).
const QList<ColunaLista>& ColunasDosMovimentos();

// "Registros: " + the count + "  Saldo: " + entries minus exits of the rows of the list, walked
// from its first row (it is left on its last).
QString TotalSaldo(Query& lista);

class TListaMovimentos : public TListaCadastro {
    Q_OBJECT
public:
    TListaMovimentos(const ProdutoMovimentado& produto, QWidget* parent = nullptr);

    QLabel* LblStatus;
    QPushButton* BtnSaldo;           // "Calcula Saldo e Registros"
    const ProdutoMovimentado& Produto() const { return produto_; }
    // The bar's label, as the opener gives it.
    void DefineTituloBarra(const QString& titulo) { TituloBarra = titulo; }

    // ------------------------------------------------------------ handlers
    void TFrameBase1TbExcluirClick() override;
    void TFrameBase1TbAlterarClick() override { }
    void BtnSaldoClick();
    void Dbg_GridTitleClick(int coluna) override;
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    // Reopens the list and the store's stock list after a change.
    void AtualizaListas();
    // TFrm_DetalhesMovimento1 marks the clicked title.
    bool marcaTitulo_ = false;
    ProdutoMovimentado produto_;
};

class TFrm_DetalhesMovimento1 : public TListaMovimentos {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMovimento1(const ProdutoMovimentado& produto, QWidget* parent = nullptr);
    ~TFrm_DetalhesMovimento1() override;

    QLabel* lblMercadoria;
    QLabel* lblcor;
    QLabel* LblDesc;
    QPushButton* BitBtn1;            // "Consolida registro atual"

    void TFrameBase1TbIncluirClick() override;
    void BitBtn1Click();
};

extern TFrm_DetalhesMovimento1* Frm_DetalhesMovimento1;

// The stock browsers' opening (double click, Enter, "&Movimentação"): the list of the row's
// variant in the current store, captioned as the browser; a list without rows first says so and
// opens anyway.
void AbreMovimentacaoEstoque(const ProdutoMovimentado& produto, const QString& caption);
