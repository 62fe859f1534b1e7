#pragma once
// Every number, amount and date the user sees is formatted for Brazil, whatever the machine's locale.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

namespace br {

const QLocale& locale();

// A number with the given decimals; thousands separators when asked ("1.234,50").
QString number(double value, int decimals, bool thousands = true);
// The shortest general form ("1234,5").
QString general(double value);
// The classic display formats: "#,##0.00", ",0.00", "0.000", "0", "R$ #,##0.00".
QString formatFloat(const QString& format, double value);
// Date formats written "dd/mm/yyyy", "dd/mm/yy hh:nn" and the like.
QString formatDateTime(const QString& format, const QDateTime& value);
QString date(const QDate& d);           // dd/MM/yyyy
QString dateTime(const QDateTime& dt);  // dd/MM/yyyy hh:mm:ss
QString time(const QTime& t);           // hh:mm:ss

} // namespace br
