/*
 * Converts values as the database holds them into the exact decimals and the field texts of the
 * tax file. A numeric column becomes a Decimal by its type, a floating one through its decimal
 * text, and products are worked out on 128-bit integers, so that binary fractions don't enter the
 * sums. Products and long fractions share one rounding rule, half away from zero. The other
 * functions clean digits, dates and phones or choose a code, some by layout version. The functions
 * keep no state between calls, so their order doesn't matter.
 */
#include "fiscal/efd/FormasEfd.h"

#include "core/ErroAplicacao.h"
#include "core/Documentos.h"
#include "db/Field.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <limits>

namespace efd {

namespace formasefd {

__int128 Potencia10Efd(int expoente)
{
    __int128 p = 1;
    for (int i = 0; i < expoente; ++i)
        p *= 10;
    return p;
}

// The units divided by 10^expoente, rounded half away from zero.
__int128 DivideArredondandoEfd(__int128 unidades, int expoente)
{
    // A zero or negative exponent leaves the units as they are; scaling up is the caller's job, as
    // ProdutoEfd does.
    if (expoente <= 0)
        return unidades;
    const __int128 divisor = Potencia10Efd(expoente);
    __int128 q = unidades / divisor;
    const __int128 r = unidades % divisor;
    // 1250 by 10^2 gives 12 and remainder 50, and 2 x 50 reaches 100, so the result is 13; -1250
    // gives -13. The sign comes from the units because the quotient may be 0, as with -60, which
    // becomes -1.
    if (2 * (r < 0 ? -r : r) >= divisor)
        q += unidades < 0 ? -1 : 1;
    return q;
}

} // namespace formasefd

QString DataEfd(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("ddMMyyyy")) : QString();
}

QString ValorEfd(const Decimal& valor, int casas)
{
    if (valor.scale() >= casas)
        return valor.rescaled(casas)->toString(QLatin1Char(','));
    // More decimals than stored: zeros appended to the text, so no size overflows.
    QString texto = valor.toString(QLatin1Char(','));
    // Without decimals the text has no comma yet: 12 with two places becomes "12,", then "12,00".
    if (valor.scale() == 0)
        texto += QLatin1Char(',');
    return texto + QString(casas - valor.scale(), QLatin1Char('0'));
}

Decimal DecimalDeDouble(double valor)
{
    if (!std::isfinite(valor))
        return Decimal();
    char buffer[400];
    // Without a precision, to_chars gives the shortest text that reads back as the same double, so
    // 0.1 arrives as "0.1" and not as its long binary expansion.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, valor, std::chars_format::fixed);
    QString texto = QString::fromLatin1(buffer, r.ptr - buffer);
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    if (negativo)
        texto.remove(0, 1);
    const qsizetype ponto = texto.indexOf(QLatin1Char('.'));
    QString inteiro = ponto < 0 ? texto : texto.left(ponto);
    QString fracao = ponto < 0 ? QString() : texto.mid(ponto + 1);
    while (inteiro.size() > 1 && inteiro.startsWith(QLatin1Char('0')))
        inteiro.remove(0, 1);
    // 18 digits in all fit the units; the decimals past them are rounded away.
    const int cabem = std::max<int>(0, 18 - static_cast<int>(inteiro == QLatin1String("0") ? 0 : inteiro.size()));
    __int128 unidades = 0;
    for (QChar c : inteiro + fracao)
        unidades = unidades * 10 + c.digitValue();
    int escala = static_cast<int>(fracao.size());
    if (escala > cabem) {
        unidades = formasefd::DivideArredondandoEfd(unidades, escala - cabem);
        escala = cabem;
    }
    if (unidades > std::numeric_limits<qint64>::max())
        return Decimal::fromDouble(valor, 0).value_or(Decimal());
    const qint64 u = static_cast<qint64>(unidades);
    return Decimal(negativo ? -u : u, escala);
}

Decimal DecimalEfd(const Field& campo)
{
    if (campo.isNull())
        return Decimal();
    switch (campo.type()) {
    case FieldType::Decimal:
        return campo.asDecimal();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
        return Decimal(campo.asInt64(), 0);
    default:
        return DecimalDeDouble(campo.asFloat());
    }
}

Decimal ProdutoEfd(const Decimal& a, const Decimal& b, int casas)
{
    // Two 64-bit factors always fit 128 bits, so the product is exact and is rounded only once:
    // 1.5 x 2.25 is 3375 at scale 3, which gives 3.38 with two places.
    const __int128 exato = static_cast<__int128>(a.units()) * b.units();
    const int escala = a.scale() + b.scale();
    const __int128 unidades = escala >= casas ? formasefd::DivideArredondandoEfd(exato, escala - casas)
                                              : exato * formasefd::Potencia10Efd(casas - escala);
    if (unidades > std::numeric_limits<qint64>::max() || unidades < -std::numeric_limits<qint64>::max())
        throw ErroDeEntrada(QStringLiteral("O valor %1 x %2 é grande demais para o arquivo.")
                                .arg(a.toString(QLatin1Char(',')), b.toString(QLatin1Char(','))));
    return Decimal(static_cast<qint64>(unidades), casas);
}

QString CnpjDaLoja(const QString& cgc)
{
    return CaracteresCnpj(cgc);
}

QString CepDaLoja(const QString& cep)
{
    return DigitosEfd(cep, 8);
}

QString DigitosEfd(const QString& texto, int maximo)
{
    const QString d = SoDigitos(texto);
    // A maximum of zero or less means no limit; otherwise the leftmost digits stay.
    return maximo > 0 ? d.left(maximo) : d;
}

QString FoneEfd(const QString& texto)
{
    QString d;
    for (const QChar c : texto) {
        // Stops at the first letter so that an extension doesn't run into the number: "3333-4444
        // ramal 20" gives "33334444".
        if (c.isLetter())
            break;
        if (c >= u'0' && c <= u'9')
            d += c;
    }
    return d.left(11);
}

QString CstIcmsEfd(const QString& origem, const QString& cst, const QString& codigo)
{
    static const QStringList csosn{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"),
                                   QStringLiteral("201"), QStringLiteral("202"), QStringLiteral("203"),
                                   QStringLiteral("300"), QStringLiteral("400"), QStringLiteral("500"),
                                   QStringLiteral("900")};
    const QString o = DigitosEfd(origem, 1);
    const QString comOrigem = o.isEmpty() ? QStringLiteral("0") : o;
    const QString regular = DigitosEfd(cst);
    // The separate CST wins when it has one or two digits: origin "1" with "0" gives "100". Any
    // other length falls through to the code.
    if (!regular.isEmpty() && regular.size() <= 2)
        return comOrigem + regular.rightJustified(2, QLatin1Char('0'));
    const QString c = DigitosEfd(codigo);
    if (!c.isEmpty() && c.size() <= 2)
        return comOrigem + c.rightJustified(2, QLatin1Char('0'));
    // Three digits outside the CSOSN list already carry their origin, so "060" passes unchanged
    // and the origin argument is ignored. A CSOSN such as "102", like an empty or longer code,
    // ends as the origin plus "90".
    if (c.size() == 3 && !csosn.contains(c))
        return c;
    return comOrigem + QStringLiteral("90");
}

QString IndicadorFreteEfd(const QString& codigoCompra, int versao)
{
    const QString c = codigoCompra.trimmed();
    // From layout 5 on the codes shift, 0 to 2, 1 to 0 and 2 to 1; earlier layouts take them
    // unchanged. Anything else, blank included, becomes "9".
    if (c == QLatin1String("0"))
        return versao < 5 ? QStringLiteral("0") : QStringLiteral("2");
    if (c == QLatin1String("1"))
        return versao < 5 ? QStringLiteral("1") : QStringLiteral("0");
    if (c == QLatin1String("2"))
        return versao < 5 ? QStringLiteral("2") : QStringLiteral("1");
    return QStringLiteral("9");
}

QString VersaoLeiauteEfd(const QDate& inicio)
{
    // The first day of each version, as the table of versions by period publishes it.
    struct Vigencia {
        int ano, mes;
        const char* codigo;
    };
    static const Vigencia vigencias[] = {
        {2009, 1, "002"}, {2010, 1, "003"}, {2011, 1, "004"}, {2012, 1, "005"}, {2012, 7, "006"},
        {2013, 1, "007"}, {2014, 1, "008"}, {2015, 1, "009"}, {2016, 1, "010"}, {2017, 1, "011"},
        {2018, 1, "012"}, {2019, 1, "013"}, {2020, 1, "014"}, {2021, 1, "015"}, {2022, 1, "016"},
        {2023, 1, "017"}, {2024, 1, "018"}, {2025, 1, "019"}, {2026, 1, "020"},
    };
    const char* codigo = vigencias[0].codigo;
    // The last row already begun wins, so the rows must stay in ascending order: 30/06/2012 gives
    // "005" and 01/07/2012 gives "006". A date before 2009 keeps the first code, and one past the
    // last row keeps the last.
    for (const Vigencia& v : vigencias)
        if (inicio >= QDate(v.ano, v.mes, 1))
            codigo = v.codigo;
    return QString::fromLatin1(codigo);
}

} // namespace efd
