#pragma once
// The company-group dialog: a group gathers stores under a three-character code. Its only way in
// is the "Incluir" of the store form's group lookup, which captions it "Inclusão de grupos de
// empresas"; groups are never deleted.
#include "registers/DetalhesCadastro.h"

class TFrm_DetalhesGrupoempresas : public TDetalheCodigoDigitado {
public:
    explicit TFrm_DetalhesGrupoempresas(QWidget* parent = nullptr);
    ~TFrm_DetalhesGrupoempresas() override;

    QLineEdit* Edt_Codigo;
    QLineEdit* Edt_Nome;

protected:
    QString Duplicidade() override;
};

extern TFrm_DetalhesGrupoempresas* Frm_DetalhesGrupoempresas;
