#pragma once
// The edit of money, quantities and percentages: right-aligned, only the keys of a number, the
// decimals limited while typing, shown again with thousands separators when the focus leaves,
// negative amounts in another colour. `Value` and `ValorExato` always give what the text shows,
// typed or not: a save started by a click that takes no focus reads what the clerk sees.
#include "db/Decimal.h"

#include <QColor>
#include <QLineEdit>

#include <optional>

class TCurencyEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE setDisplayFormat)
    Q_PROPERTY(quint16 DecimalPlaces READ DecimalPlaces WRITE setDecimalPlaces)
    Q_PROPERTY(QColor PosColor READ PosColor WRITE setPosColor)
    Q_PROPERTY(QColor NegColor READ NegColor WRITE setNegColor)
public:
    explicit TCurencyEdit(QWidget* parent = nullptr);

    // The number the text shows now. A text that is not a number reads as the number shown
    // before it (what the exit shows again, with a beep); ValorExato tells it apart.
    double Value() const;
    void setValue(double value);
    // The text as an exact amount of `escala` decimals (rounded half away from zero): what every
    // save of money writes. nullopt when the text is not a number.
    std::optional<Decimal> ValorExato(int escala = 2) const;
    // ValorExato, or an ErroDeEntrada whose message names the field (`campo`; empty: the text of
    // the label whose buddy it is, else its name): "<campo>: O valor ... não é um número válido.";
    // with `naoNegativo`, a negative amount is refused too: "O campo "<campo>" não pode ser
    // negativo.". The focus goes to the edit on a refusal.
    Decimal LeValor(const QString& campo = QString(), int escala = 2, bool naoNegativo = false);
    QString NomeDoCampo() const;
    // Kept for the forms that set it; the display always uses ",0.00".
    QString DisplayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format);
    // Most digits typed after the comma; three or more are also shown.
    quint16 DecimalPlaces() const { return decimalPlaces_; }
    void setDecimalPlaces(quint16 places);
    QColor PosColor() const { return posColor_; }
    void setPosColor(const QColor& color);
    QColor NegColor() const { return negColor_; }
    void setNegColor(const QColor& color);

Q_SIGNALS:
    // After the control's own handling: on exit `Value` already holds what was typed.
    void OnEnter();
    void OnExit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool aceitaTecla(QChar tecla, bool backspace) const;
    // The text read: the exact number, or nullopt when it is not one.
    std::optional<Decimal> leitura() const;
    void leTexto();
    void mostra();

    double value_ = 0;
    QString displayFormat_ = QStringLiteral(",0.00");
    quint16 decimalPlaces_ = 2;
    QColor posColor_;
    QColor negColor_ = Qt::red;
    QString mostrado_;          // the text of the last display
};
