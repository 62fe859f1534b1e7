/*
 * Converts numbers, rates, dates and text between the program's values and their Brazilian written
 * forms, and between Unicode and the Windows-1252 bytes of the database. Number output goes
 * through locale(), with number() as the common printer under the reports, the display formats and
 * the rates. Typed numbers take the opposite path through leNumero, which refuses doubtful text
 * with nullopt instead of guessing. Text to be saved should pass textoGravavel before
 * paraWindows1252, because the latter silently writes '?' for what does not fit. The functions
 * share only constants, so calls may come in any order.
 */
#include "db/BrLocale.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace br {

// Built once, on the first call. The functions here that need other number options change their
// own copy, so this shared one keeps its group separators.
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
    // With two decimals, -0.004 becomes 0.4 and rounds to 0, so its sign is dropped; -0.006 rounds
    // to 1 and keeps it.
    if (std::round(std::fabs(value) * p) == 0)
        value = 0;
    return l.toString(value, 'f', decimals);
}

// Rounds through the decimal text, so the digits kept are exactly those of the precision. With
// precision 7 and 2 decimals, 1234567.891 becomes "1.234568e+06": seven integer digits leave no
// room for decimals, and the result is "1.234.568,00".
QString numberPrecision(double value, int precision, int decimals)
{
    precision = std::max(1, precision);
    decimals = std::max(0, decimals);
    if (!std::isfinite(value) || value == 0)
        return number(std::isfinite(value) ? 0.0 : value, decimals);
    // The significant digits first, as the decimal text of the value.
    const QString e = QString::number(value, 'e', precision - 1);   // "-1.234568e+07"
    const int expoente = e.mid(e.indexOf(QLatin1Char('e')) + 1).toInt();
    // Counted after rounding, since rounding can add a digit: 9.99999999 at precision 7 is
    // "1.000000e+01", with two integer digits.
    const int inteiros = expoente + 1;
    if (inteiros > precision) {
        QString mantissa = e.left(e.indexOf(QLatin1Char('e')));
        if (mantissa.contains(QLatin1Char('.'))) {
            // The mantissa keeps only significant decimals: "1.200000" ends as "1,2" and
            // "1.000000" as "1".
            while (mantissa.endsWith(QLatin1Char('0')))
                mantissa.chop(1);
            if (mantissa.endsWith(QLatin1Char('.')))
                mantissa.chop(1);
        }
        mantissa.replace(QLatin1Char('.'), QLatin1Char(','));
        return mantissa + QLatin1Char('E') + QString::number(expoente);
    }
    // The rounded value printed with its decimals: what the precision leaves out is zero.
    const double arredondado = e.toDouble();
    const int casas = std::min(decimals, std::max(0, precision - inteiros));
    QString texto = number(arredondado, casas);
    if (casas < decimals) {
        // With no decimals number() wrote no comma, so it is added before the filling zeros.
        if (casas == 0)
            texto += QLatin1Char(',');
        texto += QString(decimals - casas, QLatin1Char('0'));
    }
    return texto;
}

// The value must lie within the range of qint64, as the cast is undefined beyond it.
qint64 wholeEven(double value)
{
    // The default rounding mode of the floating unit goes to the even neighbour on a half.
    return static_cast<qint64>(std::nearbyint(value));
}

// Fifteen significant digits hide the binary residue of a double: 0.1 + 0.2 shows as "0,3".
QString general(double value)
{
    QLocale l = locale();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'g', 15);
}

// For "R$ #,##0.00" the placeholders run from the first '#' to the last '0'; the comma asks for
// separators and two places follow the point, so 1234.5 gives "R$ 1.234,50". Only the comma's
// presence counts, not its position, and '#' after the point prints a digit just as '0' does. A
// format without placeholders comes back unchanged, without the value.
QString formatFloat(const QString& format, double value)
{
    if (format.isEmpty())
        return general(value);
    // Literal text before the first and after the last placeholder is kept as written.
    int first = -1, last = -1;
    for (int i = 0; i < format.size(); ++i) {
        QChar c = format[i];
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return format;
    const QString body = format.mid(first, last - first + 1);
    const bool thousands = body.contains(QLatin1Char(','));
    const int point = body.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (point >= 0) {
        for (int i = point + 1; i < body.size(); ++i)
            if (body[i] == QLatin1Char('0') || body[i] == QLatin1Char('#'))
                ++decimals;
    }
    // Zeros before the point are the least number of integer digits ("000" gives "007").
    const QString integerPart = point >= 0 ? body.left(point) : body;
    const int minDigits = static_cast<int>(integerPart.count(QLatin1Char('0')));
    QString text = number(value, decimals, thousands);
    // The sign is set aside so that the zeros go after it: -7 in "000" gives "-007". Formats with
    // thousands separators are not padded.
    if (minDigits > 1) {
        const bool negative = text.startsWith(QLatin1Char('-'));
        QString digits = negative ? text.mid(1) : text;
        const int sep = static_cast<int>(digits.indexOf(QLatin1Char(',')));
        const int have = sep < 0 ? static_cast<int>(digits.size()) : sep;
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
    f.replace(QLatin1String("nn"), QLatin1String("mm"));
    // A month is recognised by the slash beside it, after the minutes have become "mm":
    // "dd/mm/yyyy hh:nn" ends as "dd/MM/yyyy hh:mm". Minutes must therefore not touch a slash in
    // the format.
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

// ------------------------------------------------------------ reading numbers

std::optional<double> leNumero(const QString& texto)
{
    // Group 1 is the integer part and group 3 the comma with its decimals. A point must be
    // followed by three digits, so "1.234" reads as 1234 while "1.5" and "1234.567" are refused.
    static const QRegularExpression forma(QStringLiteral("^[+-]?(\\d{1,3}(\\.\\d{3})+|\\d+)?(,\\d*)?$"));
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0.0;
    const QRegularExpressionMatch m = forma.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    QString inteiro = m.captured(1);
    inteiro.remove(QLatin1Char('.'));
    const QString fracao = m.captured(3).mid(1);
    if (inteiro.isEmpty() && fracao.isEmpty())
        return std::nullopt;   // a sign or a comma alone
    // Past 15 digits a double no longer holds every unit; no amount of the system is that large.
    if (inteiro.size() > 15)
        return std::nullopt;
    bool ok = false;
    const double v = (QStringLiteral("0") + inteiro + QLatin1Char('.') + fracao + QLatin1Char('0')).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return t.startsWith(QLatin1Char('-')) ? -v : v;
}

// An empty text gives a rate of 0, which callers can tell from the nullopt of a refused one.
std::optional<double> leTaxa(const QString& texto)
{
    const std::optional<double> v = leNumero(texto);
    if (!v)
        return std::nullopt;
    return taxaGravada(*v);
}

// Halves go away from zero, unlike wholeEven: 0.125 gives 0.13 and -0.125 gives -0.13.
double taxaGravada(double valor)
{
    return std::round(valor * 100) / 100;
}

// The decimals are chosen after rounding: 17.999 becomes 18 and shows as "18", not "18,00".
QString taxa(double valor)
{
    const double centesimos = taxaGravada(valor);
    return number(centesimos, centesimos == std::trunc(centesimos) ? 0 : 2, false);
}

QString mensagemNumeroInvalido(const QString& texto)
{
    return QStringLiteral("O valor \"%1\" não é um número válido.\rDigite-o como 1.234,56 (vírgula para os decimais).")
        .arg(texto.trimmed());
}

// ------------------------------------------------------------ texts the database keeps

namespace {

// Windows-1252 from 0x80 to 0x9F; 0 where the code page leaves a byte undefined.
constexpr char16_t kWin1252Altos[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Returns the byte of a character, or -1 when the code page has none. Outside the table's range
// the byte equals the code point, as U+00E7 gives 0xE7.
int byteWindows1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kWin1252Altos[i] != 0 && kWin1252Altos[i] == c)
            return 0x80 + i;
    return -1;
}

// Quotes and dashes typed by word processors and phones, in their plain forms.
char32_t dobraTipografico(char32_t c)
{
    switch (c) {
    case 0x2018: case 0x2019: case 0x201A: case 0x2032: return U'\'';
    case 0x201C: case 0x201D: case 0x201E: case 0x2033: return U'"';
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: return U'-';
    case 0x00A0: return U' ';
    default: return c;
    }
}

} // namespace

QString deWindows1252(const QByteArray& bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (char b : bytes) {
        // A plain char may be signed, which would make bytes from 0x80 up negative and spoil the
        // comparison and the index.
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u < 0xA0)
            texto += QChar(kWin1252Altos[u - 0x80] ? kWin1252Altos[u - 0x80] : char16_t(u));
        else
            texto += QChar(char16_t(u));
    }
    return texto;
}

QByteArray paraWindows1252(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    // Whole code points are walked, so a character stored as a surrogate pair becomes one '?' and
    // not two.
    for (char32_t c : texto.toUcs4()) {
        int b = byteWindows1252(c);
        // Bytes the code page leaves undefined travel as themselves (deWindows1252 gave them so).
        if (b < 0 && c >= 0x80 && c < 0xA0)
            b = static_cast<int>(c);
        bytes += static_cast<char>(b < 0 ? '?' : b);
    }
    return bytes;
}

// Stricter than paraWindows1252: the control characters of undefined bytes are refused here,
// though that function writes them.
bool cabeEmWindows1252(char32_t c)
{
    return byteWindows1252(c) >= 0;
}

// Each character is converted alone, so one that cannot be raised leaves the others unaffected.
// The result may be longer than the text, since "ß" becomes "SS"; check length limits afterwards.
QString maiusculas(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (char32_t c : texto.toUcs4()) {
        const QString um = QString::fromUcs4(&c, 1);
        const QString alto = um.toUpper();
        bool cabe = true;
        for (char32_t a : alto.toUcs4())
            cabe = cabe && cabeEmWindows1252(a);
        r += cabe ? alto : um;
    }
    return r;
}

// Refused characters stay in the returned text, so the caller must look at `recusados` before
// saving. A null `recusados` is accepted, but then nothing reports them.
QString textoGravavel(const QString& texto, QString* recusados)
{
    QString r;
    QList<char32_t> fora;
    r.reserve(texto.size());
    for (char32_t c : texto.toUcs4()) {
        // Folding comes before the test, so a character such as U+2212, which the code page lacks,
        // is saved as '-' and not refused.
        c = dobraTipografico(c);
        if (!cabeEmWindows1252(c) && !fora.contains(c))
            fora.append(c);
        r += QString::fromUcs4(&c, 1);
    }
    if (recusados) {
        recusados->clear();
        for (char32_t c : fora)
            *recusados += QString::fromUcs4(&c, 1);
    }
    return r;
}

// Meant for a non-empty `recusados`; an empty one would leave a gap in the sentence where the
// quoted characters go.
QString mensagemCaracteresRecusados(const QString& recusados)
{
    QStringList lista;
    for (char32_t c : recusados.toUcs4())
        lista << QStringLiteral("\"%1\"").arg(QString::fromUcs4(&c, 1));
    return QStringLiteral("Os caracteres %1 não podem ser gravados.\rRetire-os do texto.").arg(lista.join(QStringLiteral(", ")));
}

} // namespace br
