#pragma once
// The district dialog: includes or alters one district. Also the "Incluir" form of every district
// lookup, whose caller captions it "Inclusão de bairros".
#include "registers/DetalhesCadastro.h"

class TFrm_DetalhesBai : public TDetalheChaveGerada {
public:
    explicit TFrm_DetalhesBai(QWidget* parent = nullptr);
    ~TFrm_DetalhesBai() override;

    QLineEdit* Edt_Bairro;

protected:
    QString Duplicidade() override;
};

extern TFrm_DetalhesBai* Frm_DetalhesBai;
