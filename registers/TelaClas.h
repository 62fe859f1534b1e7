#pragma once
// The fiscal classification dialog: includes or alters one classification (code, description,
// IPI and reduced rates, tax status, short code). Unlike the other register dialogs it has its
// own two buttons, and leaving it (Sair or Esc) asks nothing.
#include "registers/DetalhesCadastro.h"

class QComboBox;
class QFrame;
class QPushButton;

class TFrm_DetalhesClas : public TDetalheCodigoDigitado {
public:
    explicit TFrm_DetalhesClas(QWidget* parent = nullptr);
    ~TFrm_DetalhesClas() override;

    QLineEdit* Edt_Codigo;
    QLineEdit* Edt_Nome;
    QLineEdit* Edt_Ipi;
    QLineEdit* Edt_Reduzida;
    QComboBox* Edt_Tributado;
    QLineEdit* Edt_Reduzido;
    QFrame* Panel1;
    QPushButton* Btn_SalvarGrp;
    QPushButton* Btn_SairGrp;

    void Btn_SalvarGrpClick();
    void Btn_SairGrpClick();

protected:
    QString Duplicidade() override;
    QVariantMap Valores() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    bool mostrado_ = false;
};

extern TFrm_DetalhesClas* Frm_DetalhesClas;
