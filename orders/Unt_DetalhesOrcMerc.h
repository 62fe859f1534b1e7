#pragma once
// The quote item dialog: one line of the quote form's line table. In include mode each save
// appends a row and empties the dialog for the next line; in alter mode the save changes the
// current row and closes. Leaving the product code refuses a product not registered, inactive or
// not active in the current store, tells a product already in the quote and proposes the store's
// base price less the client's discount (include mode only: an altered line keeps the price
// negotiated for it). Page Down in the product code saves only a product those checks accept.
// The description is typed over only where the store's PARAMETROS.ALTERAORC is "S".
#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;
class TFrame2;

class TFrm_DetalhesOrcMerc : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesOrcMerc(QWidget* parent = nullptr);
    ~TFrm_DetalhesOrcMerc() override;

    QLineEdit* Edt_Merc;
    QToolButton* BtnMerc;
    QLineEdit* Edt_Item;
    QLineEdit* Edt_Cor;
    QLineEdit* edt_PrazoEntrega;
    QLineEdit* Edt_Descricao;
    QLineEdit* Edt_Marca;
    QLineEdit* edt_CodFabricante;
    QLineEdit* Edt_Qtde;
    QLineEdit* edt_Dif;
    QLineEdit* Edt_Preco;
    QLineEdit* Edt_Desconto;           // "Desconto Unit." (hidden)
    QLineEdit* Edt_perc;               // "% Desconto"
    QLineEdit* edt_TotalItem;          // "Total Item", disabled
    QLabel* LblAt;
    QLabel* LblPrecoVenda;
    QLabel* LblEstMinimo;
    QLabel* LblEstAtual;
    TFrame2* TFrame21;

    bool Inclusao() const;

    // ------------------------------------------------------------ handlers
    void FormShow();
    // The product code's check (include mode only) and its description; false, told and focused,
    // for a code not registered or inactive.
    bool DescricoesF2();
    // True when the product may be saved (an empty code is the save's to tell).
    bool Edt_MercExit();
    void Edt_PrecoExit();
    void Edt_percExit();
    void Edt_QtdeExit();
    // The item total and the price difference from the base price; nothing while a figure is no number.
    void CalculaTotalItem();
    // The base price less the client's discount proposed for the product (0: none applies).
    double PrecoComDescontoCliente = 0;
    void BtnMercClick();
    void TFrame21Btn_SalvarClick();
    void TFrame21_SairGrpClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Limpa();
    QString produtoLido_;
    // The percentage last applied and the price it was applied to: leaving it again unchanged
    // does not take it off once more.
    QString percAplicado_;
    double precoAntesDoPerc_ = 0;
    bool saindo_ = false;
    bool mostrado_ = false;
    // The code whose description is shown: checking it again keeps a description typed over it.
    QString descricaoDe_;
};

extern TFrm_DetalhesOrcMerc* Frm_DetalhesOrcMerc;
