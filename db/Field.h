#pragma once
// A column of a data set, read and written through the data set's current record.
#include "db/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

class DataSet;

enum class FieldType {
    String, FixedChar, SmallInt, Integer, BigInt, Decimal, Float, Date, Time, DateTime, Boolean,
    Memo, Blob, Unknown
};

// Conversions between the values a field can hold; null converts to the type's empty value.
namespace dbvalue {
QString toString(const QVariant& v);
qint64 toInt64(const QVariant& v);
double toDouble(const QVariant& v);
Decimal toDecimal(const QVariant& v, int scale);
QDate toDate(const QVariant& v);
QTime toTime(const QVariant& v);
QDateTime toDateTime(const QVariant& v);
QByteArray toBytes(const QVariant& v);
bool toBool(const QVariant& v);
// The value coerced to the type the field stores (used when a memory table is written).
QVariant coerce(const QVariant& v, FieldType type, int scale);
// Sort and locate order: nulls first, then by value.
int compare(const QVariant& a, const QVariant& b, bool caseInsensitive = false);
} // namespace dbvalue

class Field {
public:
    Field(DataSet* owner, int index, QString name, FieldType type, int size, int scale, bool calculated)
        : owner_(owner), index_(index), name_(std::move(name)), type_(type), size_(size),
          scale_(scale), calculated_(calculated) {}

    const QString& name() const { return name_; }
    FieldType type() const { return type_; }
    int size() const { return size_; }     // characters of a text column
    int scale() const { return scale_; }   // decimals of an exact decimal
    int index() const { return index_; }
    bool calculated() const { return calculated_; }
    bool isNumeric() const;

    QString displayFormat;   // "#,##0.00", "dd/mm/yyyy", ...
    QString displayLabel;    // grid title; the name when empty
    bool visible = true;
    int displayWidth = 0;

    // The value in the current record (a null QVariant for NULL).
    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    qint64 asInt64() const;
    int asInteger() const { return static_cast<int>(asInt64()); }
    double asFloat() const { return dbvalue::toDouble(value()); }
    Decimal asDecimal() const;
    QDate asDate() const;
    QTime asTime() const { return dbvalue::toTime(value()); }
    QDateTime asDateTime() const { return dbvalue::toDateTime(value()); }
    QByteArray asBytes() const { return dbvalue::toBytes(value()); }
    bool asBoolean() const { return dbvalue::toBool(value()); }
    // The text a grid or an edit shows: the display format, Brazilian numbers and dates.
    QString displayText() const { return displayTextOf(value()); }
    QString displayTextOf(const QVariant& v) const;

    // Writing: a memory table in insert or edit state, or a calculated field while it is computed.
    void setValue(const QVariant& v);
    void clear() { setValue(QVariant()); }
    Field& operator=(const QVariant& v) { setValue(v); return *this; }

private:
    DataSet* owner_;
    int index_;
    QString name_;
    FieldType type_;
    int size_;
    int scale_;
    bool calculated_;
};
