#pragma once
// The sale item form: changes one line of the sale header's item table (the header's change
// command fills it from the current line, which stays in edit state). The product and its colour
// are fixed; quantity, price (typed or from the price picker), freight, CFOP, unit and the client's
// order references may change. The save checks the entry and the stock and rewrites the line;
// nothing is written to the database.
#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;
class TFrame2;

class TFrm_DetalhesMercVendas : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMercVendas(QWidget* parent = nullptr);
    ~TFrm_DetalhesMercVendas() override;

    QLineEdit* Edt_Mercadoria;         // "Produto", disabled here
    QToolButton* BtnProduto;           // disabled here
    QLabel* LblMercadoria;
    QLineEdit* Edt_Cor;                // "Embalagem", read-only
    QLineEdit* edt_CodFabricante;      // "Código Fabricante"
    QLineEdit* Edt_Marca;              // "Marca"
    QLineEdit* Edt_xped;               // "Nº do pedido"
    QLineEdit* Edt_nitemPed;           // "Nº do ítem"
    QLineEdit* Edt_Unidade;            // "Unidade"
    QLineEdit* Edt_CfOp;               // "CFOP"
    QToolButton* BitBtn2;              // CFOP lookup
    QLabel* LblOperacao;
    QLineEdit* Edt_Qtde;               // "Quantidade"
    QLineEdit* Edt_Prunit;             // "Preço unitário"
    QToolButton* BtnTabPrecos;         // the sale-price picker
    QLineEdit* Edt_Frete;              // "Frete total"
    QLabel* LblPrecoVenda;             // "Total"
    QLabel* LblEstAtual;               // "Estoque"
    QLabel* LblSaldo;                  // "Disponível"
    QLabel* LblPedido;                 // "Pedido"
    QLineEdit* Edit1;                  // Enter saves
    // Hidden.
    QLineEdit* Edt_Desconto;
    QLineEdit* Edt_Comissao;
    QLineEdit* Edt_Icms;
    QLineEdit* Edt_Lote;
    QLabel* LblOc;
    TFrame2* TFrame21;

    void PegaPrecoUnitario();
    bool descricoesf2();
    void Totaliza();
    void Insere();
    void Edt_QtdeExit();
    void Edt_PrunitExit();
    void Edt_FreteExit();
    void TFrame21Btn_SalvarClick();
    void TFrame21_SairGrpClick();
    void BtnTabPrecosClick();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fecha();
    bool avisando_ = false;
    bool fechando_ = false;
};

extern TFrm_DetalhesMercVendas* Frm_DetalhesMercVendas;
