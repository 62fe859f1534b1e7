#pragma once
// The purchase-order item dialog: includes (several in a row) or alters one line of the order
// header's in-memory item table, with the stock labels of the chosen product, the cost warning
// and the line's IPI from the product's purchase IPI rate. It writes nothing to the database. The
// mode comes from the caption: "Inclu" includes, "Alter" alters the table's current line.
#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TCurencyEdit;
class TFrame2;
class TFrm_CabPedForn;

// The decimals of quantities in the store's parameters (their display format); four when the
// parameters show quantities as they are.
int CasasQuantidadePedidoFornecedor();

class TFrm_DetalhesPedForn : public QDialog {
    Q_OBJECT
public:
    TFrm_DetalhesPedForn(TFrm_CabPedForn& cabecalho, QWidget* parent = nullptr);
    ~TFrm_DetalhesPedForn() override;

    bool Inclusao() const;

    QLineEdit* Edt_Merc;
    QPushButton* BtnMerc;
    QLabel* LblDsProduto;
    QLineEdit* Edt_Cor;
    QLineEdit* Edt_Marca;
    TCurencyEdit* Edt_Qtde;
    TCurencyEdit* Edt_QtdeAtend;
    TCurencyEdit* Edt_Preco;          // four decimals
    TCurencyEdit* Edt_Desconto;       // hidden: keeps what the header put in
    TCurencyEdit* Edt_PercIpi;
    TCurencyEdit* Edt_Ipi;            // the line's IPI, shown only
    QDateEdit* Dtp_Data;
    QLabel* LblEstAtual;
    QLabel* LblPedCompra;
    QLabel* LblPedVenda;
    QLabel* LblEstMinimo;
    QLabel* LdsFor;
    QLabel* NomeFor;
    QLabel* Nomeref;
    TFrame2* TFrame21;

    // Alteration: the edits from the header's current line, the product from its register.
    void PreencheDaLinha();
    void DescricoesF2();
    bool Edt_MercExit();
    void MostraEstoqueDaLoja(const QString& produto);
    bool Edt_CorExit();
    void CalculaIpi();
    void Edt_PrecoExit();
    void MenuItem2Click();
    void TFrame21Btn_SalvarClick();
    void TFrame21_SairGrpClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void LimpaParaProximo();
    TFrm_CabPedForn& cab_;
    bool mostrado_ = false;
    bool avisando_ = false;
    bool saindo_ = false;
};

extern TFrm_DetalhesPedForn* Frm_DetalhesPedForn;
