#pragma once
// The city dialog: includes or alters one city with its IBGE code and state. Also the "Incluir"
// form of every city lookup, whose caller captions it "Inclusão de cidades".
#include "registers/DetalhesCadastro.h"

class TFrm_DetalhesCid : public TDetalheChaveGerada {
public:
    explicit TFrm_DetalhesCid(QWidget* parent = nullptr);
    ~TFrm_DetalhesCid() override;

    QLineEdit* Edt_Cidade;
    QLineEdit* Edt_CodNfe;
    QLineEdit* Edt_Estado;

protected:
    // A city is the same city only within its state: many states have a city of the same name.
    QString Duplicidade() override;
};

extern TFrm_DetalhesCid* Frm_DetalhesCid;
