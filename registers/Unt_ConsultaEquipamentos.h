#pragma once
// The list of client classifications (table EQUIPAMENTOS). A classification that a product
// carries is not deleted.
#include "registers/Unt_Carro.h"

class TFrm_ConsultaEquipamentos : public TListaCodigoENome {
public:
    explicit TFrm_ConsultaEquipamentos(QWidget* parent = nullptr);
    ~TFrm_ConsultaEquipamentos() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
};

extern TFrm_ConsultaEquipamentos* Frm_ConsultaEquipamentos;
