#pragma once
// The unit dialog: the typed code (at most 3 characters), the description (at most 30) and the
// factor, typed with digits and a decimal comma. The factor is stored as the number the text
// reads in Brazil ("1.000,5" is one thousand and a half); an empty factor stores null, and a text
// that is no number is refused with a message. "Sair" and Esc close it without asking.
#include "registers/Unt_Detalhescarro.h"

#include <optional>

class TFrm_DetalhesUnd : public TDetalheCodigoENome {
public:
    explicit TFrm_DetalhesUnd(QWidget* parent = nullptr);
    ~TFrm_DetalhesUnd() override;

    QLineEdit* Edt_Fator;

    // The factor of the text: null for an empty text, nothing for a text that is no number.
    static std::optional<QVariant> LeFator(const QString& texto);
    // The stored factor as its edit shows it ("1,5"); empty for null.
    static QString TextoFator(const QVariant& valor);

protected:
    QString Duplicidade() override;
    // An inclusion starts with every edit empty, from the list or from a lookup.
    void showEvent(QShowEvent* event) override;
    QVariantMap Valores() override;
};

extern TFrm_DetalhesUnd* Frm_DetalhesUnd;
