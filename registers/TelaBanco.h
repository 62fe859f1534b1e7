#pragma once
// The bank dialog: the bank's number (typed, tested when left) and its name.
#include "registers/DetalhesCadastro.h"

class TFrm_DetalhesBancos : public TDetalheCodigoDigitado {
public:
    explicit TFrm_DetalhesBancos(QWidget* parent = nullptr);
    ~TFrm_DetalhesBancos() override;

    QLineEdit* Edt_Codigo;
    QLineEdit* Edt_Nome;

protected:
    // An inclusion tests the number, an alteration the name against the other banks.
    QString Duplicidade() override;
    QVariantMap Valores() override;
    void PosicionaLista(Query& lista) override;
};

extern TFrm_DetalhesBancos* Frm_DetalhesBancos;
