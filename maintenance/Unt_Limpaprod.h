#pragma once
// "Limpeza de produtos por fornecedor": deletes every product of one supplier with its stock rows in
// every store. Its tax rows, compositions and photos, the supplier and the documents stay.
#include "maintenance/AcertoProdutos.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFrm_Limpaprod : public TAcertoProdutos {
    Q_OBJECT
public:
    explicit TFrm_Limpaprod(QWidget* parent = nullptr);
    ~TFrm_Limpaprod() override;

    QLineEdit* Edt_CdFrn = nullptr;
    QLabel* LblFantasia = nullptr;
    QPushButton* BtnFornec = nullptr;

    bool DescricoesF2();
    void TFrame21Btn_SalvarClick() override;
    void LimpaProdutos();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFrm_Limpaprod* Frm_Limpaprod;
