#pragma once
// The notes of an other movement (CABVENDAS.OBS): one instance while the other-movement list is
// open, which the header form empties or fills and whose text its save stores. Closing it only
// hides it.
#include "orders/FichaNotas.h"

class TFrm_fichacortesia : public TFichaNotas {
    Q_OBJECT
public:
    explicit TFrm_fichacortesia(QWidget* parent = nullptr);
    ~TFrm_fichacortesia() override;

    QPlainTextEdit* MemObs;
};

extern TFrm_fichacortesia* Frm_fichacortesia;
