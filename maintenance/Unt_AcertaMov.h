#pragma once
// "Atualização do valor": the value of every sale movement from its sale item (unit price
// less discount, times the quantity) or, without a document number, from the first sale price.
#include "maintenance/JanelaAcerto.h"

class TFrm_AcertaMov : public TJanelaAcerto {
    Q_OBJECT
public:
    explicit TFrm_AcertaMov(QWidget* parent = nullptr);
    ~TFrm_AcertaMov() override;

protected:
    void Executa() override;
};

extern TFrm_AcertaMov* Frm_AcertaMov;
