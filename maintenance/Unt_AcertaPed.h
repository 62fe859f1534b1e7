#pragma once
// "Acertar pedidos": the open quantities of every stock row from the pending sales and
// purchase orders of its store.
#include "maintenance/JanelaAcerto.h"

class TFrm_AcertaPed : public TJanelaAcerto {
    Q_OBJECT
public:
    explicit TFrm_AcertaPed(QWidget* parent = nullptr);
    ~TFrm_AcertaPed() override;

protected:
    void Executa() override;
};

extern TFrm_AcertaPed* Frm_AcertaPed;
