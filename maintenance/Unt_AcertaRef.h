#pragma once
// "Acertar referência": every purchase-order item takes its product's supplier reference.
#include "maintenance/JanelaAcerto.h"

class TFrm_AcertaRef : public TJanelaAcerto {
    Q_OBJECT
public:
    explicit TFrm_AcertaRef(QWidget* parent = nullptr);
    ~TFrm_AcertaRef() override;

protected:
    void Executa() override;
};

extern TFrm_AcertaRef* Frm_AcertaRef;
