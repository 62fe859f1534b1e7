#pragma once
// "Arredondar preços de venda": the first sale price of every product, whatever its type and
// status, to the nearest tenth; the other fourteen prices stay.
#include "maintenance/AcertoProdutos.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFrm_Arredonda : public TAcertoProdutos {
    Q_OBJECT
public:
    explicit TFrm_Arredonda(QWidget* parent = nullptr);
    ~TFrm_Arredonda() override;

    QLineEdit* Edt_CdFrn = nullptr;
    QPushButton* BtnFornec = nullptr;
    QLabel* LblFantasia = nullptr;
    QLineEdit* Edt_Ref = nullptr;

    void TFrame21Btn_SalvarClick() override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFrm_Arredonda* Frm_Arredonda;
