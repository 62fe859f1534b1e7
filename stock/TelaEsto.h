#pragma once
// The stock position of the current store: the list alone, read-only; it never opens the
// movement list.
#include "stock/TelaMovi.h"

class TFrm_DetalhesEstoque : public TNavegadorEstoque {
    Q_OBJECT
public:
    explicit TFrm_DetalhesEstoque(QWidget* parent = nullptr);
    ~TFrm_DetalhesEstoque() override;
};

extern TFrm_DetalhesEstoque* Frm_DetalhesEstoque;

// The menu's opening of the stock position: caption, filter, bar label and colour; modal.
void AbreDetalhesEstoque();
