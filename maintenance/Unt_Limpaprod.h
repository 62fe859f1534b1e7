#pragma once
// "Limpeza de produtos por fornecedor": deletes every product of one supplier with its stock rows in
// every store. Its tax rows, compositions and photos, the supplier and the documents stay.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TFrame2;

class TFrm_Limpaprod : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Limpaprod(QWidget* parent = nullptr);
    ~TFrm_Limpaprod() override;

    QLineEdit* Edt_CdFrn = nullptr;
    QLabel* LblFantasia = nullptr;
    QPushButton* BtnFornec = nullptr;
    TFrame2* TFrame21 = nullptr;

    bool DescricoesF2();
    void BtnFornecClick();
    void TFrame21Btn_SalvarClick();
    void LimpaProdutos();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool conferindo_ = false;
    bool fechando_ = false;   // leaving the window checks no edit
};

extern TFrm_Limpaprod* Frm_Limpaprod;
