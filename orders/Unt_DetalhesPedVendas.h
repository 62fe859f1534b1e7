#pragma once
// The item dialog of the sales-order editor: one item typed or changed, written into the editor's
// in-memory item table (Frm_CabPedVendas->ClientDataSet). Include mode ("Inclusão de produtos")
// stays open for one item after another; alter mode ("Alteração de produtos") changes the
// editor's current row and closes. Quantities are shown in the store's quantity format, so that
// a row saved unchanged keeps its decimals.
#include <QDialog>

class MemTable;
class QLabel;
class QLineEdit;
class QPushButton;
class TFrame2;

class TFrm_DetalhesPedVendas : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesPedVendas(QWidget* parent = nullptr);
    ~TFrm_DetalhesPedVendas() override;

    QLineEdit* Edt_Merc;
    QPushButton* BtnMercIni;
    QLabel* LblDsProduto;
    QLineEdit* Edt_Cor;
    QLineEdit* edt_CodFabricante;
    QLineEdit* Edt_Marca;
    QLineEdit* Edt_Qtde;
    QLineEdit* Edt_QtdeAtend;
    QLineEdit* Edt_Preco;
    QPushButton* BtnTabPrecos;
    QLabel* LblTotal;
    QLabel* LblPrecoVenda;
    QLineEdit* edt_Dif;
    QLabel* LblEstAtual;
    QLabel* LblEstMinimo;
    QLabel* LblAt;
    QLabel* LBLNCM;
    QLineEdit* Dt_Entrega;
    QLineEdit* Edt_xped;
    QLineEdit* Edt_nitemPed;
    QLineEdit* Edt_Unidade;
    // Hidden and saved with the item.
    QLineEdit* Edt_Desconto;
    QLineEdit* Edt_Oc;
    QLineEdit* Edt_Comissao;
    QLineEdit* Edit1;
    TFrame2* TFrame21;

    bool Inclusao() const;

    // Alter mode: the editor's current row into the fields (its price instead when nothing is
    // ordered yet).
    void CarregaLinha(MemTable& linha);

    // ------------------------------------------------------------ handlers
    void FormShow();
    bool DescricoesF2();
    void PegaPrecoUnitario();
    void Totaliza();
    void BtnMercIniClick();
    void Edt_MercExit();
    // The item's unit of the product chosen, where it still shows the default "UND".
    void PropoeUnidade();
    void Edt_QtdeExit();
    void Edt_PrecoExit();
    void TFrame21Btn_SalvarClick();
    void FormClose();

    // The text of a quantity in the store's format (every decimal when the store sets none).
    static QString TextoQuantidade(double valor);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LimpaCampos();
    bool mostrado_ = false;
    bool fechado_ = false;
    QString ncm_;
    bool produtoRecusado_ = false;   // the last product checked was refused (its message shown)
    QString ultimoProduto_, ultimaCor_;
};

extern TFrm_DetalhesPedVendas* Frm_DetalhesPedVendas;
