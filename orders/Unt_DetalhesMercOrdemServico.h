#pragma once
// The item form of the assembly-order header: a product added to the order ("Inclusão de
// produtos", one after another) or the partial quantity, note and delivery date of the header's
// current item ("Alteração de produtos"). It writes only into the header's item table
// (Frm_CabOrdemServico->ClientDataSet); the header's fulfilment writes the database.
#include <QDialog>

class MemTable;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class TFrame2;

class TFrm_DetalhesMercOrdemServico : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMercOrdemServico(QWidget* parent = nullptr);
    ~TFrm_DetalhesMercOrdemServico() override;

    QLineEdit* Edt_Merc;
    QToolButton* BtnMerc;
    QLabel* LblDsProduto;
    QLineEdit* Edt_QtdePrev;       // "Qtde pedido", never editable
    QLineEdit* Edt_Qtde;           // "Sdo produto", never editable
    QLineEdit* Edt_QtdeParcial;    // "Qtde parcial"
    QLabel* LblSaldo;              // "Saldo mat. prima"
    QDateEdit* DtEntrega;
    QLineEdit* Edt_Obs;
    TFrame2* TFrame21;

    bool Inclusao() const;
    // Alter mode: the header's current item into the fields; its code and delivery date stay.
    void CarregaLinha(MemTable& itens);

    // ------------------------------------------------------------ handlers
    void BtnMercClick();
    // False (the focus back in the code) when the code cannot be taken.
    bool Edt_MercExit();
    void Btn_SalvarGrpClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString ultimoProduto_;
    QString codigoNaEntrada_;
};

extern TFrm_DetalhesMercOrdemServico* Frm_DetalhesMercOrdemServico;
