#pragma once
// The item and instalment dialogs of the paper-note editors (both note families): each adds a
// row to the editor's in-memory table or changes its current row, and writes nothing to the
// database; the editor's save does. The mode is in the caption's first five letters.
#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TCurencyEdit;
class TFrm_CabNotas;

class TFrm_DetalhesMercNotas : public QDialog {
    Q_OBJECT
public:
    TFrm_DetalhesMercNotas(TFrm_CabNotas& editor, QWidget* parent = nullptr);
    ~TFrm_DetalhesMercNotas() override;

    TFrm_CabNotas& Editor;

    QLineEdit* Edt_Mercadoria;         // "Produto"
    QPushButton* BtnProduto;
    QLineEdit* Edt_Descricao;          // "Descrição"
    QLabel* LBlNota;                   // "Nota"
    QLineEdit* Edt_CfOp;               // "C.F.O.P."
    QPushButton* BitBtn2;
    QLabel* LblOperacao;
    QLineEdit* Edt_SitTributaria;      // "Sit tributária"
    QLineEdit* Edt_classificacao;      // "Classificação fiscal"
    QPushButton* BitBtn1;
    QLabel* LblClassificacao;
    TCurencyEdit* Edt_Qtde;            // "Quantidade", at the store's quantity decimals
    TCurencyEdit* Edt_PrUnit;          // "Preço unitário"
    QPushButton* BtnTabPrecos;
    TCurencyEdit* Edt_Desconto;        // "Desconto"
    QPushButton* Btn_SalvarGrp;
    QPushButton* _SairGrp;

    bool Inclusao() const;
    // The store's quantity decimals (the main window's FormatoDecimais; 3 when it has none).
    static int DecimaisQuantidade();

    void FormShow();
    bool descricoesf2();
    void Edt_MercadoriaExit();
    void PegaPrecoUnitario();
    void BtnTabPrecosClick();
    void BtnProdutoClick();
    void BitBtn2Click();
    void BitBtn1Click();
    void Btn_SalvarGrp1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool JaIncluido(const QString& produto) const;
    QString MensagemRepetido() const;
    bool mostrado_ = false;
    bool avisando_ = false;
};

class TFrm_DetalhesParcNotas : public QDialog {
    Q_OBJECT
public:
    TFrm_DetalhesParcNotas(TFrm_CabNotas& editor, QWidget* parent = nullptr);
    ~TFrm_DetalhesParcNotas() override;

    TFrm_CabNotas& Editor;

    QLineEdit* Edt_Parcela;            // "Nº parcela"
    QLineEdit* Edt_Meio;               // "Meio de pagamento"
    QPushButton* BtnLocal;
    QLabel* LblMeio;
    QDateEdit* Dtp_Venc;               // "Vencimento"
    TCurencyEdit* Edt_Valor;           // "Valor"
    QPushButton* Btn_SalvarGrp;
    QPushButton* _SairGrp;

    bool Inclusao() const;
    void FormShow();
    bool descricoesF2();
    void Edt_ParcelaExit();
    void BtnLocalClick();
    void Btn1_SalvarGrpClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mostrado_ = false;
    bool avisando_ = false;
};

// The other outgoing notes' twins: the same dialogs under their own names.
class TFrm_DetalhesMercNotasOut : public TFrm_DetalhesMercNotas {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMercNotasOut(TFrm_CabNotas& editor, QWidget* parent = nullptr);
};

class TFrm_DetalhesParcNotasOut : public TFrm_DetalhesParcNotas {
    Q_OBJECT
public:
    explicit TFrm_DetalhesParcNotasOut(TFrm_CabNotas& editor, QWidget* parent = nullptr);
};

extern TFrm_DetalhesMercNotas* Frm_DetalhesMercNotas;
extern TFrm_DetalhesParcNotas* Frm_DetalhesParcNotas;

// The editor's Incluir and Alterar on the products or the instalments page: the family's dialog,
// captioned and (alter) filled from the current row, shown modally and freed.
void AbreItemNota(TFrm_CabNotas& editor, bool inclusao);
void AbreParcelaNota(TFrm_CabNotas& editor, bool inclusao);
