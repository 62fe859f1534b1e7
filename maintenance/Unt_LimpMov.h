#pragma once
// Deletes the stock movements of a range of stores and a period and writes the balancing
// movements that keep every stock row's ledger equal to its balance, in one run of the ledger service.
#include "maintenance/JanelaAcerto.h"

class TFrm_LimpMov : public TJanelaAcerto {
    Q_OBJECT
public:
    explicit TFrm_LimpMov(QWidget* parent = nullptr);
    ~TFrm_LimpMov() override;

protected:
    void Executa() override;
};

extern TFrm_LimpMov* Frm_LimpMov;
