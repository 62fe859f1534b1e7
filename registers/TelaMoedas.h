#pragma once
// The dialog of a day's quotes: the date (the key) and the dollar and euro rates. The rates are
// typed with "," as the decimal separator and shown with the column's four decimals, so that a
// rate is saved as it was typed or stored.
#include "registers/DetalhesCadastro.h"

#include "db/Decimal.h"

#include <optional>

class QDateEdit;

class TFrm_DetalhesMoedas : public TDetalheCodigoDigitado {
public:
    explicit TFrm_DetalhesMoedas(QWidget* parent = nullptr);
    ~TFrm_DetalhesMoedas() override;

    QDateEdit* Edt_Data;
    QLineEdit* Edt_Dolar;
    QLineEdit* Edt_Euro;

    static constexpr int kDecimais = 4;
    // The text of a rate: thousands separators and four decimals ("1.234,5678").
    static QString TextoTaxa(const Decimal& taxa);
    // A typed rate: blank is 0; the "." are dropped and "," separates the decimals. Nothing when
    // the text is not a number.
    static std::optional<Decimal> LeTaxa(const QString& texto);

    // Leaving a rate's edit shows what was typed in the rate's form (empty: zero).
    void Edt_DolarExit();
    void Edt_EuroExit();

protected:
    QVariantMap Valores() override;
    void PosicionaLista(Query& lista) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFrm_DetalhesMoedas* Frm_DetalhesMoedas;
