/*
 * Formats numbers and dates as Brazilian text, independent of the machine's settings. The number
 * functions share one locale object and work on copies of it when they need other grouping;
 * formatFloat reads a display format and leaves the digits to number or general. Invalid dates and
 * times give an empty string.
 */
#include "platform/BrLocale.h"

#include <cmath>

namespace br {

const QLocale& locale()
{
    static const QLocale l = [] {
        QLocale loc(QLocale::Portuguese, QLocale::Brazil);
        loc.setNumberOptions(QLocale::DefaultNumberOptions);
        return loc;
    }();
    return l;
}

QString number(double value, int decimals, bool thousands)
{
    QLocale l = locale();
    if (!thousands)
        l.setNumberOptions(QLocale::OmitGroupSeparator);
    // Avoid "-0,00" for values that round to zero.
    const double p = std::pow(10.0, decimals);
    // Tests the value as it will be shown: -0.004 with two decimals gives 0.4, which rounds to 0,
    // so "0,00" appears without a sign.
    if (std::round(std::fabs(value) * p) == 0)
        value = 0;
    return l.toString(value, 'f', decimals);
}

QString general(double value)
{
    QLocale l = locale();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0,3".
    return l.toString(value, 'g', 15);
}

QString formatFloat(const QString& format, double value)
{
    if (format.isEmpty())
        return general(value);
    // Literal text before the first and after the last placeholder is kept as written.
    int first = -1, last = -1;
    // In "R$ #,##0.00" the placeholders run from index 3 to 10, so "R$ " is kept and 1234.5
    // becomes "R$ 1.234,50".
    for (int i = 0; i < format.size(); ++i) {
        QChar c = format[i];
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Without a placeholder the format itself is the result and the value does not appear.
    if (first < 0)
        return format;
    const QString body = format.mid(first, last - first + 1);
    const bool thousands = body.contains(QLatin1Char(','));
    const int point = body.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (point >= 0) {
        // "#" counts like "0" here, so "0.##" also shows two decimals.
        for (int i = point + 1; i < body.size(); ++i)
            if (body[i] == QLatin1Char('0') || body[i] == QLatin1Char('#'))
                ++decimals;
    }
    // Zeros before the point are the least number of integer digits ("000" gives "007").
    const QString integerPart = point >= 0 ? body.left(point) : body;
    const int minDigits = static_cast<int>(integerPart.count(QLatin1Char('0')));
    QString text = number(value, decimals, thousands);
    if (minDigits > 1) {
        const bool negative = text.startsWith(QLatin1Char('-'));
        QString digits = negative ? text.mid(1) : text;
        const int sep = static_cast<int>(digits.indexOf(QLatin1Char(',')));
        const int have = sep < 0 ? static_cast<int>(digits.size()) : sep;
        // The sign is set aside before padding: -7 with "000" gives "-007". Grouped numbers are
        // not padded.
        if (!thousands && have < minDigits)
            digits.prepend(QString(minDigits - have, QLatin1Char('0')));
        text = negative ? QLatin1Char('-') + digits : digits;
    }
    return format.left(first) + text + format.mid(last + 1);
}

QString formatDateTime(const QString& format, const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    // The classic minutes letter is "n"; Qt's is "m" only after an hour.
    QString f = format;
    // Minutes are converted first; then "mm" beside a slash becomes the month, so "dd/mm/yy hh:nn"
    // ends as "dd/MM/yy hh:mm".
    f.replace(QLatin1String("nn"), QLatin1String("mm"));
    f.replace(QLatin1String("mm/"), QLatin1String("MM/"));
    f.replace(QLatin1String("/mm"), QLatin1String("/MM"));
    return locale().toString(value, f);
}

QString date(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString dateTime(const QDateTime& dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

QString time(const QTime& t)
{
    return t.isValid() ? t.toString(QStringLiteral("hh:mm:ss")) : QString();
}

} // namespace br
