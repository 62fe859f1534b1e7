#pragma once
// The item form of an other movement: adds one item to the header's in-memory table, or changes
// the current one, and writes nothing to the database. The product comes from the store's active
// products; its price from the cost or sale price 1 as the header asks; ICMS and CFOP from the
// header, else from the product.
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TCurencyEdit;
class TFrm_CabCortesia;

class TFrm_DetalhesMercCortesia : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMercCortesia(QWidget* parent = nullptr);
    ~TFrm_DetalhesMercCortesia() override;

    TFrm_CabCortesia* Cabecalho = nullptr;

    QFrame* Panel1;
    QLabel* LblBoleto;                 // "Boleto"
    QLineEdit* Edt_Mercadoria;         // "Produto"
    QPushButton* BtnProduto;
    QLabel* LblMercadoria;
    QLineEdit* Edt_Cor;                // "Embalagem", read only
    QLineEdit* edt_CodFabricante;      // "Código Fabricante", read only
    QLineEdit* Edt_Marca;              // "Marca", read only
    TCurencyEdit* Edt_Qtde;            // "Quantidade"
    TCurencyEdit* Edt_PrUnit;          // "Preço unitário"
    QLineEdit* Edt_Icms;               // "ICMS %"
    QLineEdit* Edt_CfOp;               // "CFOP"
    QPushButton* BitBtn2;
    QLabel* LblOperacao;
    QLineEdit* Edt_IpiPerc;            // "IPI %", disabled
    TCurencyEdit* Edt_IpiValor;        // "IPI Total devolução R$"
    TCurencyEdit* Edt_Frete;           // "Frete"
    QLabel* LblPrecoVenda;             // "Total"
    QPushButton* Btn_SalvarGrp;
    QPushButton* _SairGrp;

    void FormShow();
    // Leaving the product edit: the duplicate in the table, then the codes and the price.
    void Edt_MercadoriaExit();
    bool descricoesf2();
    void PegaPrecoUnitario();
    void Totaliza();
    void BtnProdutoClick();
    void BitBtn2Click();
    void Btn_SalvarGrp1Click();
    void _SairGrpClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString Loja() const;
    bool mostrado_ = false;
    bool avisando_ = false;
    bool fechando_ = false;
};

extern TFrm_DetalhesMercCortesia* Frm_DetalhesMercCortesia;
