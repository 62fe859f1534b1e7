#pragma once
// Deletes the bank-account entries of a range of stores and a period and carries their net
// into one balance entry per account, so that every account keeps its balance.
#include "maintenance/JanelaAcerto.h"

class TFrm_LimpConta : public TJanelaAcerto {
    Q_OBJECT
public:
    explicit TFrm_LimpConta(QWidget* parent = nullptr);
    ~TFrm_LimpConta() override;

protected:
    void Executa() override;
};

extern TFrm_LimpConta* Frm_LimpConta;
