#pragma once
// Exact decimal of a NUMERIC/DECIMAL column: an integer count of units of 10^-scale.
#include <QMetaType>
#include <QString>
#include <cstdint>
#include <optional>

class Decimal {
public:
    Decimal() = default;
    Decimal(qint64 units, int scale) : units_(units), scale_(scale) {}

    // Rounded half away from zero; nullopt for infinities, NaN and values past 64-bit units.
    static std::optional<Decimal> fromDouble(double value, int scale);
    static std::optional<Decimal> parse(const QString& text);      // "-1234.56" or "-1234,56"

    qint64 units() const { return units_; }
    int scale() const { return scale_; }
    double toDouble() const;
    QString toString(QChar decimalPoint = QLatin1Char('.')) const;
    // The same value at another scale (rounded when decimals are dropped); nullopt on overflow.
    std::optional<Decimal> rescaled(int scale) const;

    // The exact sum, at the larger scale; nullopt past 64-bit units.
    std::optional<Decimal> plus(const Decimal& other) const;
    // The exact product rounded once, half away from zero, to `scale`; nullopt past 64-bit units.
    std::optional<Decimal> times(const Decimal& other, int scale) const;

    int compare(const Decimal& other) const;
    bool operator==(const Decimal& o) const { return compare(o) == 0; }
    bool operator<(const Decimal& o) const { return compare(o) < 0; }

private:
    qint64 units_ = 0;
    int scale_ = 0;
};

Q_DECLARE_METATYPE(Decimal)
