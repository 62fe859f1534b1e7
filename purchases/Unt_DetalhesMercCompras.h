#pragma once
// The purchase item dialog: includes (several in a row) or alters one row of the purchase entry's
// in-memory item table, with the product check of the current store, the line total, the freight
// percentage, the sale price and the cost warning. It writes nothing to the database. The mode
// comes from the caption: "Inclu" includes, anything else alters the table's current row.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TCurencyEdit;
class TFrame2;
class TFrm_DetalhesCabCompras;
class TRadioGroup;

class TFrm_DetalhesMercCompras : public QDialog {
    Q_OBJECT
public:
    TFrm_DetalhesMercCompras(TFrm_DetalhesCabCompras& cabecalho, QWidget* parent = nullptr);
    ~TFrm_DetalhesMercCompras() override;

    bool Inclusao() const;

    QLineEdit* Edt_Mercadoria;
    QPushButton* BtnProduto;
    QLineEdit* Edt_Descricao;
    QLineEdit* Edt_Cor;
    TCurencyEdit* Edt_QtdeFat;       // four decimals
    TCurencyEdit* Edt_PercIPI;
    TCurencyEdit* eDT_iCMS;
    TCurencyEdit* Edt_PrUnit;        // four decimals
    TCurencyEdit* Edt_Perc;          // freight %
    TCurencyEdit* Edt_FreteUnit;
    TCurencyEdit* Edt_Desconto;
    TCurencyEdit* Edt_Ipi;
    QLineEdit* edt_cfop;
    QLineEdit* Edt_Palet;
    QLineEdit* Edt_Prat;
    QLineEdit* edt_Lote;
    QLineEdit* edt_Validade;
    TCurencyEdit* Edt_Margem;        // hidden with the sale price, as designed
    TCurencyEdit* Edt_Venda;
    QLineEdit* edt_CodFabricante;
    QLineEdit* Edt_Marca;
    QLabel* LblMercadoria;
    QLabel* LblTitPedido;
    QLabel* LblPedido;
    QLabel* LblDescontoRateado;
    QLabel* LblFreteRateado;
    QLabel* LblPrecoVenda;           // the line total, without IPI
    TRadioGroup* Edt_Muda;
    TRadioGroup* Edt_MudaVenda;
    TRadioGroup* Edt_Mudaforn;
    TFrame2* Frame21;

    // Fills the edits from the header's current row (alter mode).
    void PreencheDaLinha();
    void FormShow();
    bool Descricoesf2();
    void Edt_MercadoriaExit();
    void Edt_CorExit();
    void CalculaTotal();
    // The item's IPI of its rate (IpiDoItemCompra), unless the clerk typed the paper's amount.
    void CalculaIpi();
    void Edt_PercExit();
    void CalculaVenda();
    void AvisoCusto();
    virtual void Frame21Btn_SalvarClick();
    virtual void BtnProdutoClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int resultado) override;

private:
    void LimpaParaProximo();
    // An empty CFOP takes the purchase header's.
    void PropoeCfop();
    TFrm_DetalhesCabCompras& cab_;
    bool mostrado_ = false;
    bool avisando_ = false;
    // "IPI total" holds an amount the clerk typed (the paper's), kept until the rate is typed again.
    bool ipiDigitado_ = false;
    QString produtoLido_;   // the code whose data the edits hold: leaving it again keeps what was typed
    QString corLida_;   // the packaging whose description and cost the edits hold
};

extern TFrm_DetalhesMercCompras* Frm_DetalhesMercCompras;
