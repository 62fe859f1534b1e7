#pragma once
// The two note windows of a sale, one instance each for the whole program: the observations
// (CABVENDAS.OBS) and the follow-up notes (CABVENDAS.ACOMPANHAMENTO). Closing one only hides it,
// so that the sale header's save finds the text.
#include "orders/FichaNotas.h"

class TFrm_fichaVnd1 : public TFichaNotas {
    Q_OBJECT
public:
    explicit TFrm_fichaVnd1(QWidget* parent = nullptr);
    ~TFrm_fichaVnd1() override;

    QPlainTextEdit* MemObs;
};

class TFrm_fichaVenda : public TFichaNotas {
    Q_OBJECT
public:
    explicit TFrm_fichaVenda(QWidget* parent = nullptr);
    ~TFrm_fichaVenda() override;

    QPlainTextEdit* Acompanhamento;   // Esc in it closes the window
};

extern TFrm_fichaVnd1* Frm_fichaVnd1;
extern TFrm_fichaVenda* Frm_fichaVenda;

// Fresh, empty windows (the sales list, when it is shown), or windows only where none exists yet
// (a sale header opened otherwise); the list frees them when it closes.
void CriaFichasVenda();
void GaranteFichasVenda();
void LiberaFichasVenda();
