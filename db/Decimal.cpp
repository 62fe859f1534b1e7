/*
 * Does fixed-point arithmetic on a 64-bit count of units and a scale, so that 12.50 is 1250 units
 * at scale 2. Values come in through fromDouble or parse, and plus and compare first bring both
 * sides to the larger scale with rescaled. A result that does not fit is returned as nullopt,
 * which callers must test before use; compare falls back on doubles instead.
 */
#include "db/Decimal.h"

#include <cmath>
#include <limits>

namespace {
// Indexed by scale, which has to stay within 0 to 18: the next power of ten would not fit in
// qint64.
constexpr qint64 kPow10[] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL,
                             100000000LL, 1000000000LL, 10000000000LL, 100000000000LL,
                             1000000000000LL, 10000000000000LL, 100000000000000LL,
                             1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
                             1000000000000000000LL};
}

std::optional<Decimal> Decimal::fromDouble(double value, int scale)
{
    if (scale < 0 || scale > 18 || !std::isfinite(value))
        return std::nullopt;
    // roundl takes halves away from zero: -0.125 at scale 2 is -12.5 units and becomes -13.
    const long double scaled = std::roundl(static_cast<long double>(value) * kPow10[scale]);
    // Converting a value past the range would wrap into a wrong amount.
    if (scaled >= 9223372036854775807.0L || scaled <= -9223372036854775807.0L)
        return std::nullopt;
    return Decimal(static_cast<qint64>(scaled), scale);
}

std::optional<Decimal> Decimal::parse(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    int i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        i = 1;
    }
    qint64 units = 0;
    int scale = 0;
    bool point = false, digits = false;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c.isDigit()) {
            // Leaves room for the largest digit before multiplying, so the next line cannot
            // overflow. The largest count accepted is 9223372036854775799.
            if (units > (std::numeric_limits<qint64>::max() - 9) / 10)
                return std::nullopt;
            units = units * 10 + c.digitValue();
            digits = true;
            if (point) {
                if (++scale > 18)
                    return std::nullopt;
            }
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !point) {
            // Point and comma are both the decimal mark, and one is allowed. Thousands separators
            // are therefore refused: "1.234,56" gives nullopt at its comma.
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // A sign or a mark alone is no number, while ",5" and "5," are accepted.
    if (!digits)
        return std::nullopt;
    return Decimal(negative ? -units : units, scale);
}

double Decimal::toDouble() const
{
    return static_cast<double>(static_cast<long double>(units_) / kPow10[scale_]);
}

QString Decimal::toString(QChar decimalPoint) const
{
    const bool negative = units_ < 0;
    // Work on the magnitude as unsigned so the smallest int64 does not overflow.
    quint64 mag = negative ? quint64(0) - quint64(units_) : quint64(units_);
    QString digits = QString::number(mag);
    if (scale_ > 0) {
        // Pads so that a digit stands before the mark: 5 units at scale 2 become "005", then
        // "0.05".
        if (digits.size() <= scale_)
            digits = QString(scale_ - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - scale_, decimalPoint);
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

std::optional<Decimal> Decimal::rescaled(int scale) const
{
    if (scale == scale_)
        return *this;
    if (scale > scale_) {
        qint64 f = kPow10[scale - scale_];
        // Divides the limits instead of multiplying the units, so the test itself cannot overflow.
        if (units_ > std::numeric_limits<qint64>::max() / f || units_ < std::numeric_limits<qint64>::min() / f)
            return std::nullopt;
        return Decimal(units_ * f, scale);
    }
    qint64 f = kPow10[scale_ - scale];
    qint64 q = units_ / f, r = units_ % f;
    // Dropping a decimal from 125 units gives q 12 and r 5, and 2 * 5 >= 10 moves q to 13. The
    // direction comes from units_, because q may be 0: -5 units become -1.
    if (2 * (r < 0 ? -r : r) >= f)
        q += units_ < 0 ? -1 : 1;
    return Decimal(q, scale);
}

std::optional<Decimal> Decimal::plus(const Decimal& other) const
{
    const int s = std::max(scale_, other.scale_);
    const auto a = rescaled(s), b = other.rescaled(s);
    qint64 soma = 0;
    if (!a || !b || __builtin_add_overflow(a->units_, b->units_, &soma))
        return std::nullopt;
    return Decimal(soma, s);
}

std::optional<Decimal> Decimal::times(const Decimal& other, int scale) const
{
    if (scale < 0 || scale > 18)
        return std::nullopt;
    // The product of two 64-bit counts fits in 128 bits, so nothing is lost before the single
    // rounding: 0.15 by 0.5 is 75 units at scale 3, and 0.08 at scale 2.
    __int128 exato = static_cast<__int128>(units_) * other.units_;
    const int escala = scale_ + other.scale_;
    if (escala > scale) {
        __int128 f = 1;
        for (int i = scale; i < escala; ++i)
            f *= 10;
        const __int128 resto = exato % f;
        exato /= f;
        if (2 * (resto < 0 ? -resto : resto) >= f)
            exato += resto < 0 ? -1 : 1;
    } else {
        // Stops as soon as the value leaves the 64-bit range, which keeps the 128-bit product from
        // overflowing; the test below then refuses it.
        for (int i = escala; i < scale && exato <= std::numeric_limits<qint64>::max() && exato >= -std::numeric_limits<qint64>::max(); ++i)
            exato *= 10;
    }
    if (exato > std::numeric_limits<qint64>::max() || exato < -std::numeric_limits<qint64>::max())
        return std::nullopt;
    return Decimal(static_cast<qint64>(exato), scale);
}

int Decimal::compare(const Decimal& other) const
{
    int s = std::max(scale_, other.scale_);
    auto a = rescaled(s), b = other.rescaled(s);
    // Values are compared, not representations: 1 at scale 0 equals 1.00 at scale 2. If either
    // side overflows at the common scale, the doubles decide, with their lesser precision.
    if (a && b)
        return a->units_ < b->units_ ? -1 : (a->units_ > b->units_ ? 1 : 0);
    double x = toDouble(), y = other.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}
