#pragma once
// "Atualizar preço de custo/venda por fornecedor": the cost and/or the sale price of the
// brand's stock rows times a factor, each row once, from its own old values, the old kept as previous.
#include "maintenance/AcertoProdutos.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFrm_AcertaPr : public TAcertoProdutos {
    Q_OBJECT
public:
    explicit TFrm_AcertaPr(QWidget* parent = nullptr);
    ~TFrm_AcertaPr() override;

    QLineEdit* Edt_Marca = nullptr;
    QLineEdit* Edt_Custo = nullptr;
    QLineEdit* Edt_Venda = nullptr;
    QGroupBox* RgCusto = nullptr;
    QRadioButton* RgCustoSim = nullptr;
    QRadioButton* RgCustoNao = nullptr;
    QGroupBox* RgVenda = nullptr;
    QRadioButton* RgVendaSim = nullptr;
    QRadioButton* RgVendaNao = nullptr;
    QGroupBox* RgIcms = nullptr;
    QRadioButton* RgIcms4 = nullptr;
    QRadioButton* RgIcms12 = nullptr;
    QRadioButton* RgIcmsTodos = nullptr;

    void TFrame21Btn_SalvarClick() override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFrm_AcertaPr* Frm_AcertaPr;
