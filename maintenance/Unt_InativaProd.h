#pragma once
// "Inativar produtos": the products of the brand typed, and all their stock rows in every store, become inactive.
#include "maintenance/AcertoProdutos.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFrm_InativaProd : public TAcertoProdutos {
    Q_OBJECT
public:
    explicit TFrm_InativaProd(QWidget* parent = nullptr);
    ~TFrm_InativaProd() override;

    QLineEdit* Edt_Ref = nullptr;
    QLineEdit* Edt_CdFrn = nullptr;
    QPushButton* BtnFornec = nullptr;
    QLabel* LblFantasia = nullptr;
    QLineEdit* Edt_Grupo = nullptr;
    QPushButton* BtnGrupo = nullptr;
    QLabel* LblDescGrupo = nullptr;
    QLineEdit* Edt_Marca = nullptr;

    void TFrame21Btn_SalvarClick() override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFrm_InativaProd* Frm_InativaProd;
