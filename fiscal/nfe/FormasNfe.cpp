/*
 * Turns amounts, dates, UTC offsets and access keys into the text forms of the import file. The
 * amount functions share arredondaTexto, which rounds on decimal digits instead of by arithmetic,
 * and differ only in their number of places. DataHoraNfe joins the date form, the time and the
 * offset form of one moment, which the writers take from the clock class.
 */
#include "fiscal/nfe/FormasNfe.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace nfe {

namespace formasnfe {

// The value rounded to `casas` decimals, half away from zero, worked on its shortest fixed-point
// text digit by digit, so that no size is too large and no binary expansion takes part.
QString arredondaTexto(double valor, int casas)
{
    // NaN or an infinity has no digits to round, so it is written as zero.
    if (!std::isfinite(valor))
        valor = 0;
    // Room for any finite double in fixed form: the largest has 309 digits before the point, the
    // smallest need about 327 characters.
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, valor, std::chars_format::fixed);
    QString texto = QString::fromLatin1(buffer, r.ptr - buffer);
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    if (negativo)
        texto.remove(0, 1);
    const qsizetype ponto = texto.indexOf(QLatin1Char('.'));
    QString inteiro = ponto < 0 ? texto : texto.left(ponto);
    QString fracao = ponto < 0 ? QString() : texto.mid(ponto + 1);
    // The padding makes sure the digit at place casas exists, even for a whole number, whose
    // fraction is empty.
    fracao += QString(casas + 1, QLatin1Char('0'));
    const bool sobe = fracao[casas] >= QLatin1Char('5');
    QString digitos = inteiro + fracao.left(casas);
    // 2.675 at two places leaves "267" with a 5 after it, so the last 7 becomes 8; the carry stops
    // at the first digit that is not 9.
    if (sobe) {
        qsizetype i = digitos.size() - 1;
        for (; i >= 0; --i) {
            if (digitos[i] == QLatin1Char('9')) {
                digitos[i] = QLatin1Char('0');
            } else {
                digitos[i] = QChar(digitos[i].unicode() + 1);
                break;
            }
        }
        // The carry ran past the first digit: 9.995 gives "999", then "000", then "1000", written
        // "10.00".
        if (i < 0)
            digitos.prepend(QLatin1Char('1'));
    }
    inteiro = digitos.left(digitos.size() - casas);
    while (inteiro.size() > 1 && inteiro.startsWith(QLatin1Char('0')))
        inteiro.remove(0, 1);
    if (inteiro.isEmpty())
        inteiro = QStringLiteral("0");
    QString resultado = casas > 0 ? inteiro + QLatin1Char('.') + digitos.right(casas) : inteiro;
    // The sign is settled on the rounded digits, so -0.004 gives "0.00" and not "-0.00".
    const bool zero = std::all_of(digitos.cbegin(), digitos.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    return negativo && !zero ? QLatin1Char('-') + resultado : resultado;
}

} // namespace formasnfe

QString DecimalNfe(double valor)
{
    return formasnfe::arredondaTexto(valor, 2);
}

QString QuatroCasasNfe(double valor)
{
    return formasnfe::arredondaTexto(valor, 4);
}

QString PesoNfe(double valor)
{
    return formasnfe::arredondaTexto(valor, 3);
}

// The test is on the rounded text, so 0.004 is left empty just as 0 is.
QString DecimalOuVazio(double valor)
{
    const QString t = DecimalNfe(valor);
    return t == QLatin1String("0.00") ? QString() : t;
}

QString NumeroNfe(qint64 valor)
{
    return QString::number(valor);
}

// Places are counted on the characters already kept, so the letters of an "NFe" prefix are dropped
// while c is still empty. The length of the result is not checked here.
QString ChaveAcessoNfe(const QString& texto)
{
    QString c;
    for (const QChar ch : texto) {
        const QChar m = ch.toUpper();
        // cUF (2) and AAMM (4) come before the CNPJ's fourteen places.
        if ((m >= u'0' && m <= u'9') || (m >= u'A' && m <= u'Z' && c.size() >= 6 && c.size() < 20))
            c += m;
    }
    return c;
}

QString DataNfe(const QDate& data)
{
    return QStringLiteral("%1-%2-%3")
        .arg(data.year(), 4, 10, QLatin1Char('0'))
        .arg(data.month(), 2, 10, QLatin1Char('0'))
        .arg(data.day(), 2, 10, QLatin1Char('0'));
}

// The sign is taken before the division, which works on the absolute value: -10800 gives 180
// minutes, "-03:00".
QString DeslocamentoNfe(int segundos)
{
    const QChar sinal = segundos < 0 ? QLatin1Char('-') : QLatin1Char('+');
    const int minutos = std::abs(segundos) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(sinal)
        .arg(minutos / 60, 2, 10, QLatin1Char('0'))
        .arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

QString DataHoraNfe(const QDateTime& momento)
{
    const QTime h = momento.time();
    return DataNfe(momento.date()) + QLatin1Char('T') +
           QStringLiteral("%1:%2:%3")
               .arg(h.hour(), 2, 10, QLatin1Char('0'))
               .arg(h.minute(), 2, 10, QLatin1Char('0'))
               .arg(h.second(), 2, 10, QLatin1Char('0')) +
           DeslocamentoNfe(momento.offsetFromUtc());
}

QDateTime RelogioNfe::agora() const
{
    return QDateTime::currentDateTime();
}

int RelogioNfe::deslocamentoEm(const QDate& data, const QTime& hora) const
{
    return QDateTime(data, hora).offsetFromUtc();
}

} // namespace nfe
