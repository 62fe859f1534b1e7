#pragma once
// The CNPJ lookup of the supplier editor: the same form as the client editor's, writing into the
// supplier editor's fields.
#include "partners/Unit_ConsultaCnpjReceita.h"

class TFrm_DetalhesFornec;

class TFrm_ConsultaReceitaf : public TConsultaCnpj {
    Q_OBJECT
public:
    explicit TFrm_ConsultaReceitaf(TFrm_DetalhesFornec* editor, QWidget* parent = nullptr);
    ~TFrm_ConsultaReceitaf() override;

protected:
    void ImportaDados() override;

private:
    TFrm_DetalhesFornec* editor_;
};

extern TFrm_ConsultaReceitaf* Frm_ConsultaReceitaf;
