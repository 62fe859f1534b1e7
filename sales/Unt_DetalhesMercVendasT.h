#pragma once
// The item form of an agency sale: adds one item to the agency header's in-memory item table,
// or changes the current one (the caption's first five characters "Inclu" add, anything else
// changes), writing nothing to the database. The price comes from the buying client's price
// table or the sale-price picker; the commission from the product.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TCurencyEdit;
class TFrame2;
class TFrm_DetalhesCabVendasT;

class TFrm_DetalhesMercVendasT : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMercVendasT(TFrm_DetalhesCabVendasT& cabecalho, QWidget* parent = nullptr);
    ~TFrm_DetalhesMercVendasT() override;

    QLineEdit* Edt_Mercadoria;         // "Produto"
    QPushButton* BtnProduto;
    QLabel* LblMercadoria;
    QLineEdit* Edt_Lote;               // "Lote"
    QLineEdit* Edt_Qtde;               // "Quantidade": digits, comma and sign; a point is a comma
    TCurencyEdit* Edt_PrUnit;          // "Preço unitário"
    QPushButton* BtnTabPrecos;         // the sale-price picker
    TCurencyEdit* Edt_Desconto;        // "Desconto"
    TCurencyEdit* Edt_Comissao;        // "Comissão de venda %"
    QLabel* LblPrecoVenda;             // "Total"
    QLabel* LblOc;                     // "Ordem de compra"
    QLabel* LblPedido;                 // "Pedido"
    TFrame2* TFrame21;

    bool Inclusao() const;
    bool descricoesf2();
    void PegaPrecoUnitario();
    void Totaliza();
    void Insere();
    void Edt_MercadoriaExit();
    void MenuItem2Click();
    void BtnTabPrecosClick();
    void TFrame21Btn_SalvarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFrm_DetalhesCabVendasT& cabecalho_;
    bool mostrado_ = false;
    bool avisando_ = false;
};

extern TFrm_DetalhesMercVendasT* Frm_DetalhesMercVendasT;
