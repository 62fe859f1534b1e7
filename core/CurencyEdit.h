#pragma once
// The edit of money, quantities and percentages: right-aligned, only the keys of a number, the
// decimals limited while typing, the text read into `Value` when the focus leaves and shown
// again with thousands separators, negative amounts in another colour.
#include <QColor>
#include <QLineEdit>

class TCurencyEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE setDisplayFormat)
    Q_PROPERTY(quint16 DecimalPlaces READ DecimalPlaces WRITE setDecimalPlaces)
    Q_PROPERTY(QColor PosColor READ PosColor WRITE setPosColor)
    Q_PROPERTY(QColor NegColor READ NegColor WRITE setNegColor)
public:
    explicit TCurencyEdit(QWidget* parent = nullptr);

    // The number as of the last display or focus exit; typing does not change it until then.
    double Value() const { return value_; }
    void setValue(double value);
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
    void leTexto();
    void mostra();

    double value_ = 0;
    QString displayFormat_ = QStringLiteral(",0.00");
    quint16 decimalPlaces_ = 2;
    QColor posColor_;
    QColor negColor_ = Qt::red;
    QString mostrado_;          // the text of the last display
};
