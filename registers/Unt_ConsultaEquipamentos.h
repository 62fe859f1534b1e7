#pragma once
// The list of client classifications (table EQUIPAMENTOS). A classification that a product
// carries is not deleted.
#include "registers/Unt_Carro.h"

#include <functional>

// The classification dialog belongs to the clients, which set this maker at start (with the
// client windows); while it is unset the list cannot include or alter.
using CriaDetalheEquip = std::function<TDetalheCadastro*()>;
extern CriaDetalheEquip CriaDetalhesEquip;

class TFrm_ConsultaEquipamentos : public TListaCodigoENome {
public:
    explicit TFrm_ConsultaEquipamentos(QWidget* parent = nullptr);
    ~TFrm_ConsultaEquipamentos() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
};

extern TFrm_ConsultaEquipamentos* Frm_ConsultaEquipamentos;
