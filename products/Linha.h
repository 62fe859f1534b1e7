#pragma once
// The lines of products, which also serve as the restriction messages of the per-store rows: the
// list over Qr_Linha, with the count of the table under the grid.
#include "registers/Unt_Carro.h"

class TFrm_Linha : public TListaCodigoENome {
public:
    explicit TFrm_Linha(QWidget* parent = nullptr);
    ~TFrm_Linha() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    // Also refuses a line that a per-store row carries as its (numeric) restriction message.
    QString RecusaExclusao(Transaction& transacao) override;
};

extern TFrm_Linha* Frm_Linha;

// The menu's opening: the list captioned "Mensagens de restrição", in the edition's colours.
void AbreLinhasProdutos();
