#pragma once
// The follow-up notes of a quote (CABORCVENDAS.ACOMPANHAMENTO).
#include "orders/FichaNotas.h"

class TFrm_fichaAcompanhamento : public TFichaNotas {
    Q_OBJECT
public:
    explicit TFrm_fichaAcompanhamento(QWidget* parent = nullptr);
    ~TFrm_fichaAcompanhamento() override;

    QPlainTextEdit* Acompanhamento;
};

extern TFrm_fichaAcompanhamento* Frm_fichaAcompanhamento;
