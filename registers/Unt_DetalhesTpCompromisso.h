#pragma once
// The commitment-type editor: a typed code, unique, and the type's name.
#include "registers/DetalhesCadastro.h"

class TFrm_DetalhesTpCompromisso : public TDetalheCodigoDigitado {
public:
    explicit TFrm_DetalhesTpCompromisso(QWidget* parent = nullptr);
    ~TFrm_DetalhesTpCompromisso() override;

    QLineEdit* Edt_Codigo;
    QLineEdit* Edt_Nome;

    // Leaving the code during an inclusion: false (after the beep and the message, the focus
    // back in the code) when a type with that code exists.
    bool Edt_CodigoExit();
    void Salvar();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFrm_DetalhesTpCompromisso* Frm_DetalhesTpCompromisso;
