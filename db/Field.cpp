/*
 * Converts between the variants a data set holds and the types its callers ask for. Writes go
 * through coerce, which gives a value the field's own type before the owner receives it; typed
 * reads ask the owner for a direct read and otherwise convert its current value with the dbvalue
 * functions. Those functions turn null into an empty, zero, false or invalid result. Text that is
 * no number raises a DbError, while text that is no date or time comes back invalid, so callers
 * must check it.
 */
#include "db/Field.h"

#include "db/DataSet.h"
#include "db/DbError.h"
#include "db/BrLocale.h"

#include <cmath>

namespace dbvalue {

// Decimal gets its type id at run time, so it cannot be a case label; the conversions test for it
// before they switch on or compare built-in ids.
static bool isDecimal(const QVariant& v) { return v.metaType() == QMetaType::fromType<Decimal>(); }

QString toString(const QVariant& v)
{
    if (v.isNull())
        return QString();
    // Keeps the scale and uses a point: 150 units at scale 2 give "1.50".
    if (isDecimal(v))
        return v.value<Decimal>().toString();
    switch (v.typeId()) {
    // The fewest digits that read back as the same double, so 0.1 stays "0.1".
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    // Binary blobs of text hold Windows-1252, as the workstations wrote them.
    case QMetaType::QByteArray: return br::deWindows1252(v.toByteArray());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

qint64 toInt64(const QVariant& v)
{
    if (v.isNull())
        return 0;
    if (isDecimal(v)) {
        // Rounds half away from zero, as llround does for doubles below: 2.50 gives 3.
        auto r = v.value<Decimal>().rescaled(0);
        return r ? r->units() : static_cast<qint64>(v.value<Decimal>().toDouble());
    }
    if (v.typeId() == QMetaType::Double)
        return static_cast<qint64>(std::llround(v.toDouble()));
    if (v.typeId() == QMetaType::QString) {
        // Accepts decimals and rounds them, so "12,5" gives 13. An empty string that is not null
        // is no number and throws, whereas null gives 0.
        auto d = Decimal::parse(v.toString());
        if (!d)
            throw DbError(QStringLiteral("'%1' não é um valor inteiro válido").arg(v.toString()));
        // parse yields no negative scale, so going to scale 0 can only divide and has a result to
        // dereference.
        return d->rescaled(0)->units();
    }
    return v.toLongLong();
}

double toDouble(const QVariant& v)
{
    if (v.isNull())
        return 0;
    if (isDecimal(v))
        return v.value<Decimal>().toDouble();
    if (v.typeId() == QMetaType::QString) {
        // Tried first because it takes a decimal comma; the conversion below then picks up forms
        // that parse refuses, such as "1e3".
        auto d = Decimal::parse(v.toString());
        if (d)
            return d->toDouble();
        bool ok = false;
        double x = v.toString().toDouble(&ok);
        if (!ok)
            throw DbError(QStringLiteral("'%1' não é um valor numérico válido").arg(v.toString()));
        return x;
    }
    return v.toDouble();
}

Decimal toDecimal(const QVariant& v, int scale)
{
    // Null becomes zero at the requested scale, so a caller that must tell the two apart has to
    // test for null first.
    if (v.isNull())
        return Decimal(0, scale);
    std::optional<Decimal> d;
    if (isDecimal(v))
        d = v.value<Decimal>().rescaled(scale);
    else if (v.typeId() == QMetaType::QString) {
        auto p = Decimal::parse(v.toString());
        if (!p)
            throw DbError(QStringLiteral("'%1' não é um valor numérico válido").arg(v.toString()));
        // Text with more decimals than the scale is rounded, not refused: "1,255" at scale 2 gives
        // 1.26.
        d = p->rescaled(scale);
    } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        d = Decimal::fromDouble(v.toDouble(), scale);
    else
        d = Decimal(v.toLongLong(), 0).rescaled(scale);
    // Reached without a value when the number does not fit in 64-bit units at this scale, or when
    // a double is infinite or NaN; throwing keeps a wrong amount from going on.
    if (!d)
        throw DbError(QStringLiteral("Valor fora da faixa: %1").arg(toString(v)));
    return *d;
}

QDate toDate(const QVariant& v)
{
    if (v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // The Brazilian order is tried first, so "05/03/2024" is the fifth of March. The ISO
        // attempt takes the first ten characters, which lets a date followed by a time through.
        QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(s.left(10), Qt::ISODate);
        return d;
    }
    return v.toDate();
}

QTime toTime(const QVariant& v)
{
    if (v.isNull())
        return QTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    if (v.typeId() == QMetaType::QString) {
        QTime t = QTime::fromString(v.toString().trimmed(), Qt::ISODateWithMs);
        return t.isValid() ? t : QTime::fromString(v.toString().trimmed(), Qt::ISODate);
    }
    return v.toTime();
}

QDateTime toDateTime(const QVariant& v)
{
    if (v.isNull())
        return QDateTime();
    // A bare date stands for its midnight; compare relies on this to order dates against
    // date-times.
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // Each format is tried only if the ones before it failed, from the Brazilian forms to ISO.
        // The last attempt puts a T in place of the space, which suits the form that toString
        // writes.
        QDateTime dt = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy hh:mm"));
        if (!dt.isValid()) {
            QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
            if (d.isValid())
                dt = QDateTime(d, QTime(0, 0));
        }
        if (!dt.isValid())
            dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (!dt.isValid())
            dt = QDateTime::fromString(QString(s).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
        return dt;
    }
    return v.toDateTime();
}

QByteArray toBytes(const QVariant& v)
{
    if (v.isNull())
        return QByteArray();
    // Bytes pass through untouched; anything else is written as text in Windows-1252, the encoding
    // toString expects when it reads bytes back.
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return br::paraWindows1252(toString(v));
}

bool toBool(const QVariant& v)
{
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        // Case and outer blanks do not matter, so the "True" written by toString reads back as
        // true. Any other text, "N" and the empty string included, is false without an error.
        const QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("S") || s == QLatin1String("T") || s == QLatin1String("TRUE") ||
               s == QLatin1String("1");
    }
    return v.toBool();
}

QVariant coerce(const QVariant& v, FieldType type, int scale)
{
    // Null stays null for each type and comes out as an untyped variant, before a conversion could
    // turn it into zero or false.
    if (v.isNull())
        return QVariant();
    switch (type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: return toString(v);
    // The three integer types share one 64-bit variant, so later comparisons between them need no
    // conversion.
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: return QVariant(toInt64(v));
    case FieldType::Decimal: return QVariant::fromValue(toDecimal(v, scale));
    case FieldType::Float: return QVariant(toDouble(v));
    case FieldType::Date: return QVariant(toDate(v));
    case FieldType::Time: return QVariant(toTime(v));
    case FieldType::DateTime: return QVariant(toDateTime(v));
    case FieldType::Boolean: return QVariant(toBool(v));
    case FieldType::Blob: return QVariant(toBytes(v));
    case FieldType::Unknown: return v;
    }
    return v;
}

int compare(const QVariant& a, const QVariant& b, bool caseInsensitive)
{
    // Two nulls are equal, and a null sorts before any value.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (isDecimal(a) || isDecimal(b)) {
        if (isDecimal(a) && isDecimal(b))
            return a.value<Decimal>().compare(b.value<Decimal>());
        double x = toDouble(a), y = toDouble(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int ta = a.typeId(), tb = b.typeId();
    auto numeric = [](int t) {
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double ||
               t == QMetaType::Short || t == QMetaType::UInt || t == QMetaType::ULongLong;
    };
    if (numeric(ta) && numeric(tb)) {
        // Doubles are used only when one side already is one; integers stay in 64 bits, where
        // large neighbors that a double would merge remain distinct.
        if (ta == QMetaType::Double || tb == QMetaType::Double) {
            double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ta == QMetaType::QDate && tb == QMetaType::QDate) {
        QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // At least one side has a time here, and a bare date counts as midnight: 2024-03-05 sorts
    // before 2024-03-05 08:00.
    if ((ta == QMetaType::QDateTime || ta == QMetaType::QDate) &&
        (tb == QMetaType::QDateTime || tb == QMetaType::QDate)) {
        QDateTime x = toDateTime(a), y = toDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ta == QMetaType::QTime && tb == QMetaType::QTime) {
        QTime x = a.toTime(), y = b.toTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Any other pair is compared as text, the one case where caseInsensitive matters. A number
    // against a string lands here as well, so 10 sorts before "9".
    return QString::compare(toString(a), toString(b),
                            caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

} // namespace dbvalue

bool Field::isNumeric() const
{
    switch (type_) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Decimal:
    case FieldType::Float: return true;
    default: return false;
    }
}

QVariant Field::value() const
{
    return owner_->currentValue(index_);
}

// The typed reads ask the data set first and fall back on the general conversion.
bool Field::isNull() const
{
    // Left unset on purpose: it is read only when readNull returns true, so an owner that returns
    // true must have filled it. The other typed reads rely on the same rule.
    bool nulo;
    return owner_->readNull(index_, nulo) ? nulo : value().isNull();
}

QString Field::asString() const
{
    QString s;
    return owner_->readString(index_, s) ? s : dbvalue::toString(value());
}

qint64 Field::asInt64() const
{
    qint64 x;
    return owner_->readInt64(index_, x) ? x : dbvalue::toInt64(value());
}

Decimal Field::asDecimal() const
{
    Decimal d;
    // The fallback uses the field's own scale, so a value held in another type comes back rounded
    // to the column's decimals.
    return owner_->readDecimal(index_, scale_, d) ? d : dbvalue::toDecimal(value(), scale_);
}

QDate Field::asDate() const
{
    QDate d;
    return owner_->readDate(index_, d) ? d : dbvalue::toDate(value());
}

void Field::setValue(const QVariant& v)
{
    // The conversion runs before the owner is called, so a value it refuses throws with nothing
    // written. "12,5" set on a Decimal field of scale 2 reaches the owner as 1250 units.
    owner_->writeValue(index_, dbvalue::coerce(v, type_, scale_));
}

QString Field::displayTextOf(const QVariant& v) const
{
    if (v.isNull())
        return QString();
    switch (type_) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
        // Without a format the integer is printed exactly; with one it passes through a double,
        // which is exact up to 2^53.
        return displayFormat.isEmpty() ? QString::number(dbvalue::toInt64(v))
                                       : br::formatFloat(displayFormat, dbvalue::toDouble(v));
    case FieldType::Decimal:
        // This path never leaves Decimal, so all digits survive: 1250 units at scale 2 show as
        // "12,50". A format goes through a double instead.
        if (displayFormat.isEmpty())
            return dbvalue::toDecimal(v, scale_).toString(QLatin1Char(','));
        return br::formatFloat(displayFormat, dbvalue::toDouble(v));
    case FieldType::Float:
        // Unlike the cases above, an empty format is passed on, and the formatter decides how it
        // looks.
        return br::formatFloat(displayFormat, dbvalue::toDouble(v));
    case FieldType::Date:
        return displayFormat.isEmpty() ? br::date(dbvalue::toDate(v))
                                       : br::formatDateTime(displayFormat, dbvalue::toDateTime(v));
    case FieldType::DateTime:
        return displayFormat.isEmpty() ? br::dateTime(dbvalue::toDateTime(v))
                                       : br::formatDateTime(displayFormat, dbvalue::toDateTime(v));
    // displayFormat has no effect on times, nor on the blobs below, which show a fixed mark
    // instead of their content.
    case FieldType::Time: return br::time(dbvalue::toTime(v));
    case FieldType::Blob: return QStringLiteral("(BLOB)");
    default: return dbvalue::toString(v);
    }
}
