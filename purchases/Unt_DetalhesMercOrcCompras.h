#pragma once
// The purchase-quote item dialog: product, packaging and quantity of one line of the quote
// editor's in-memory table; in include mode it stays open for the next product.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TCurencyEdit;
class TFrame2;
class TFrm_CabOrcCompras;

class TFrm_DetalhesMercOrcCompras : public QDialog {
    Q_OBJECT
public:
    TFrm_DetalhesMercOrcCompras(TFrm_CabOrcCompras& editor, QWidget* parent = nullptr);
    ~TFrm_DetalhesMercOrcCompras() override;

    bool Inclusao() const;

    QLineEdit* Edt_Merc;
    QPushButton* BtnMerc;
    QLabel* LblMercadoria;
    QLineEdit* Edt_Cor;
    TCurencyEdit* Edt_Qtde;
    TFrame2* TFrame21;

    bool VerificaProduto();
    void MenuItem2Click();
    void Btn_SalvarGrpClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFrm_CabOrcCompras& editor_;
    bool mostrado_ = false;
    bool avisando_ = false;
};

extern TFrm_DetalhesMercOrcCompras* Frm_DetalhesMercOrcCompras;
