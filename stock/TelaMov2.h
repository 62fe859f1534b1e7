#pragma once
// The manual stock movement: one movement of one product variant in one store, with a code the
// user chooses, posted by the code's sign in MOVIM (SDATEST only) through the posting service.
// TFrm_Mov2 (from the stock browsers' movement list) also records batch, expiry, pallet and shelf
// and writes them into the product; TFrm_Mov6 (from the product register's movement list) does
// not. Both are opened captioned "Inclusão de movimentação"; a movement is never altered.
#include "core/ListaCadastro.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;
struct LinhaEstoque;

class TMovimentoManual : public TDetalheCadastro {
    Q_OBJECT
public:
    // `topo`: where the fields begin (below the product labels of TFrm_Mov2).
    explicit TMovimentoManual(int topo, QWidget* parent = nullptr);

    // The opener's part: the caption "Inclusão de movimentação", today's date and what the row moves.
    void PreparaInclusao(const QString& produto, const QString& cor, const QString& loja);

    // What the saved row moves; the opener sets them (the labels only show them).
    QString ProdutoMovimento;
    QString CorMovimento;
    QString LojaMovimento;

    QLineEdit* Edt_Doc;
    QDateEdit* Edt_Data;
    QLineEdit* Edt_Motivo;
    QToolButton* BtnMercIni;
    QLabel* LblDsMotivo;
    QLineEdit* Edt_Qtde;
    QLineEdit* Edt_Valor;
    QLineEdit* Edt_Obs;

    // ------------------------------------------------------------ handlers
    void mnuPPTbl_ContaClick();   // the movement-code lookup
    void descricoesf2();          // the description of the typed code (leaving the code)
    void Edt_DataExit();
    void Edt_QtdeExit();
    void Edt_ValorExit();

public Q_SLOTS:
    void accept() override;

protected:
    QString Duplicidade() override;
    void GravaRegistro(Transaction& transacao) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The quantity as shown after leaving it ("" becomes "0").
    virtual QString QuantidadeMostrada(const QString& texto) const = 0;
    // The batch fields of the line, and what else the save writes in the same transaction.
    virtual void CompletaLinha(LinhaEstoque& linha) const { }
    virtual void GravaProduto(Transaction& transacao) { }
    // The lists reopened after a save.
    virtual void AtualizaListas() = 0;
    // Moves the remark and the bar below the fields of the dialog, which end at `topo`.
    void PosicionaObs(int topo);
    // The top of the first field.
};

class TFrm_Mov2 : public TMovimentoManual {
    Q_OBJECT
public:
    explicit TFrm_Mov2(QWidget* parent = nullptr);
    ~TFrm_Mov2() override;

    QLabel* LblDesc;
    QLabel* lblMercadoria;
    QLabel* lblcor;
    QLineEdit* Edt_Palet;
    QLineEdit* Edt_Prat;
    QLineEdit* edt_Lote;
    QLineEdit* edt_Validade;

    // The expiry typed as a date; invalid when the mask is blank.
    QDate Validade() const;

protected:
    QString Duplicidade() override;
    QString QuantidadeMostrada(const QString& texto) const override;
    void CompletaLinha(LinhaEstoque& linha) const override;
    void GravaProduto(Transaction& transacao) override;
    void AtualizaListas() override;
};

class TFrm_Mov6 : public TMovimentoManual {
    Q_OBJECT
public:
    explicit TFrm_Mov6(QWidget* parent = nullptr);
    ~TFrm_Mov6() override;

protected:
    QString QuantidadeMostrada(const QString& texto) const override;
    void AtualizaListas() override;
};

extern TFrm_Mov2* Frm_Mov2;
extern TFrm_Mov6* Frm_Mov6;
