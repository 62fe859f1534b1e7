#pragma once
// The 40-column quote's item dialog: one line of the 40-column header's line table, written
// through its global instance Frm_CabOrcVendas1. Include mode appends a line (numbered after the
// highest) and empties itself for the next; alter mode rewrites the current line and closes. The
// price comes from the quote client's price table (PRVENDA1 to PRVENDA15) or the sale-price picker.
#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;
class TFrame2;

class TFrm_DetalhesOrcMerc1 : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesOrcMerc1(QWidget* parent = nullptr);
    ~TFrm_DetalhesOrcMerc1() override;

    QLineEdit* Edt_Merc;
    QToolButton* BtnMerc;
    QLineEdit* Edt_Descricao;          // typed over only with PARAMETROS.ALTERAORC "S"
    QLineEdit* Edt_Marca;
    QLineEdit* Edt_Qtde;
    QLineEdit* Edt_Preco;
    QToolButton* BtnTabPrecos;
    QLineEdit* Edt_Desconto;           // hidden: the discount stays as loaded
    TFrame2* TFrame21;

    bool Inclusao() const;

    // ------------------------------------------------------------ handlers
    void FormShow();
    bool DescricoesF2();
    void Edt_MercExit();
    void PegaPrecoUnitario();
    void Edt_PrecoExit();
    void MenuItem2Click();
    void BtnTabPrecosClick();
    void Btn_SalvarGrpClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Limpa();
    bool mostrado_ = false;
    bool saindo_ = false;
};

extern TFrm_DetalhesOrcMerc1* Frm_DetalhesOrcMerc1;
