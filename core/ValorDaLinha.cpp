/*
 * Works out a line's value in whole cents and formats it for display. Columns are read as exact
 * decimals and brought to the price's scale, each product is rounded to the cent, and from there
 * on everything is integer arithmetic on cents.
 */
#include "core/ValorDaLinha.h"

#include "db/BrLocale.h"
#include "db/DataSet.h"
#include "db/Field.h"

namespace {

qint64 CentavosDaLinha(const Decimal& valor)
{
    const std::optional<Decimal> c = valor.rescaled(2);
    return c ? c->units() : 0;
}

Decimal NasCasas(const Decimal& valor, int casas)
{
    return valor.rescaled(casas).value_or(Decimal(0, casas));
}

} // namespace

Decimal ValorDaLinha(const Decimal& preco, const Decimal& desconto, const Decimal& quantidade)
{
    // Rounds each product on its own, before the subtraction: 10,00 less 1,00 by 3 is 3000 - 300 =
    // 2700 cents. A product that does not fit counts as 0.
    const auto vezes = [&quantidade](const Decimal& unitario) -> qint64 {
        if (unitario.units() <= 0)
            return 0;
        const std::optional<Decimal> v = unitario.times(quantidade, 2);
        return v ? v->units() : 0;
    };
    return Decimal(vezes(preco) - vezes(desconto), 2);
}

Decimal ValorDaLinha(const DataSet& linha, const char* preco, const char* desconto, const char* quantidade,
                     int casasDoPreco)
{
    const Decimal p = NasCasas(ExatoDaLinha(linha.fieldByName(QLatin1String(preco))), casasDoPreco);
    const Decimal d = desconto ? NasCasas(ExatoDaLinha(linha.fieldByName(QLatin1String(desconto))), casasDoPreco)
                               : Decimal(0, casasDoPreco);
    return ValorDaLinha(p, d, ExatoDaLinha(linha.fieldByName(QLatin1String(quantidade))));
}

Decimal ExatoDaLinha(const Field& campo)
{
    if (campo.isNull())
        return Decimal(0, 2);
    if (campo.type() == FieldType::Decimal)
        return campo.asDecimal();
    return Decimal::fromDouble(campo.asFloat(), 6).value_or(Decimal(0, 6));
}

void SomaDaLinha(Decimal& soma, const Decimal& valor)
{
    soma = Decimal(CentavosDaLinha(soma) + CentavosDaLinha(valor), 2);
}

QString FormataValorDaLinha(const Decimal& valor)
{
    const qint64 c = CentavosDaLinha(valor);
    // The sign is set apart because -5 / 100 is 0 and would lose it: -5 cents prints "-0,05".
    const qint64 absoluto = c < 0 ? -c : c;
    return (c < 0 ? QStringLiteral("-") : QString()) + br::locale().toString(absoluto / 100) + QLatin1Char(',')
         + QStringLiteral("%1").arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}
