#pragma once
// The fiscal printer dialog: includes or alters one printer (serial number, model, terminal and
// the store the terminal belongs to). An alteration may change the serial number itself.
#include "registers/DetalhesCadastro.h"

class QLabel;
class QPushButton;

class TFrm_DetalhesImpPaf : public TDetalheCadastro {
public:
    explicit TFrm_DetalhesImpPaf(QWidget* parent = nullptr);
    ~TFrm_DetalhesImpPaf() override;

    QLineEdit* Edt_Serie;
    QLineEdit* Edt_Modelo;
    QLineEdit* Edt_Caixa;
    QLineEdit* ComboEmpresa;
    QPushButton* BtnLocal1;
    QLabel* LblLocal1;

    void ComboEmpresaExit();
    void BtnLocal1Click();

protected:
    QString Duplicidade() override;
    void GravaRegistro(Transaction& transacao) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mostrado_ = false;
};

extern TFrm_DetalhesImpPaf* Frm_DetalhesImpPaf;
