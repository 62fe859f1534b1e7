#pragma once
// "Acertar estoque": every active stock row's balance from its own colour's ledger (entries
// minus exits; a code missing from MOVIM counts in neither).
#include "maintenance/JanelaAcerto.h"

class TFrm_AcertaEstoque : public TJanelaAcerto {
    Q_OBJECT
public:
    explicit TFrm_AcertaEstoque(QWidget* parent = nullptr);
    ~TFrm_AcertaEstoque() override;

protected:
    void Executa() override;
};

extern TFrm_AcertaEstoque* Frm_AcertaEstoque;
