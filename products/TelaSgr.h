#pragma once
// The sub-group dialog: the typed code (at most 3 characters), the name and the one-character
// remote print place, all upper case. "Sair" and Esc close it without asking. Leaving the code
// edit looks for the code among the rows the list (or lookup) holds; the save looks in the table.
#include "registers/Unt_Detalhescarro.h"

class TFrm_DetalhesSgr : public TDetalheCodigoENome {
public:
    explicit TFrm_DetalhesSgr(QWidget* parent = nullptr);
    ~TFrm_DetalhesSgr() override;

    QLineEdit* edt_Local;

protected:
    QVariantMap Valores() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LocalizaCodigoDigitado();
};

extern TFrm_DetalhesSgr* Frm_DetalhesSgr;
