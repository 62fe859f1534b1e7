#pragma once
// "Alteração da unidade de medida dos produtos": every product of the current unit, of every
// type and status, moves to the new one; the unit register stays as it is.
#include "maintenance/AcertoProdutos.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFrm_AcertaUnd : public TAcertoProdutos {
    Q_OBJECT
public:
    explicit TFrm_AcertaUnd(QWidget* parent = nullptr);
    ~TFrm_AcertaUnd() override;

    QLineEdit* Edt_Unidade = nullptr;
    QPushButton* BtnUnidade = nullptr;
    QLabel* LblDescUnd = nullptr;
    QLineEdit* Edt_Unidade1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* LblDescUnd1 = nullptr;

    void TFrame21Btn_SalvarClick() override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFrm_AcertaUnd* Frm_AcertaUnd;
