#pragma once
// The ICMS rate dialog: includes or alters one rate (a two-character code and its percentage).
#include "registers/DetalhesCadastro.h"

class TFrm_DetalhesAliquotas : public TDetalheCodigoDigitado {
public:
    explicit TFrm_DetalhesAliquotas(QWidget* parent = nullptr);
    ~TFrm_DetalhesAliquotas() override;

    QLineEdit* Edt_Codigo;
    QLineEdit* Edt_aliquota;

protected:
    QString Duplicidade() override;
    QVariantMap Valores() override;
    void showEvent(QShowEvent* event) override;

private:
    bool mostrado_ = false;
};

extern TFrm_DetalhesAliquotas* Frm_DetalhesAliquotas;
