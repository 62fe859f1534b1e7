#pragma once
// The observations of a quote (CABORCVENDAS.OBS1).
#include "orders/FichaNotas.h"

class TFrm_fichaOrc : public TFichaNotas {
    Q_OBJECT
public:
    explicit TFrm_fichaOrc(QWidget* parent = nullptr);
    ~TFrm_fichaOrc() override;

    QPlainTextEdit* MemObs;
};

extern TFrm_fichaOrc* Frm_fichaOrc;
