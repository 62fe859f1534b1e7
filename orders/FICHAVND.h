#pragma once
// The notes of a sales order (CABPEDVENDAS.OBSS2).
#include "orders/FichaNotas.h"

class TFrm_fichaVnd : public TFichaNotas {
    Q_OBJECT
public:
    explicit TFrm_fichaVnd(QWidget* parent = nullptr);
    ~TFrm_fichaVnd() override;

    QPlainTextEdit* MemObs;
};

extern TFrm_fichaVnd* Frm_fichaVnd;
