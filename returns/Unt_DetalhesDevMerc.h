#pragma once
// The line dialog of a purchase return: the quantity, unit price and unit IPI of the editor's
// current line. It changes only that line of the editor's in-memory list; the editor's save posts it.
// The quantity may not exceed what the purchase billed of that product and colour.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TFrame2;

class TFrm_DetalhesDevMerc : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesDevMerc(QWidget* parent = nullptr);
    ~TFrm_DetalhesDevMerc() override;

    QLineEdit* Edt_Produto;
    QToolButton* BtnProduto;
    QLabel* LblProduto;
    QLineEdit* Edt_Cor;
    QLineEdit* edt_CodFabricante;
    QLineEdit* Edt_Marca;
    QLineEdit* Edt_QTDE;
    QLineEdit* Edt_PrecoUnit;
    QLineEdit* Edt_Ipi;
    TFrame2* TFrame21;

    // The line's values as the editor hands them: the quantity as stored, price and IPI with four
    // decimals; the manufacturer's code and brand from the product.
    void Preenche(const QString& produto, const QString& cor, double quantidade, double prunit, double ipi);

    void FormShow();
    void Edt_PrecoUnitExit(QLineEdit* edit);
    void Btn_SalvarGrpClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mostrado_ = false;
    bool naCompra_ = false;
    bool fechando_ = false;
};

extern TFrm_DetalhesDevMerc* Frm_DetalhesDevMerc;
