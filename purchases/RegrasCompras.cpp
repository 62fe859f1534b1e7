/*
 * Works out a purchase's money in whole cents: the spread of discount and freight over its items,
 * each item's tax values, and the totals of its item rows. Amounts arrive as floating point,
 * become scaled integers at once, and are multiplied and summed as 128-bit integers, so that
 * rounding happens at chosen points and not along the way. The functions that take a MemTable walk
 * its rows, put the cursor back and hand the arithmetic to the plain-value functions or add up the
 * stored cents. The spread alone weighs its lines in floating point and then corrects the cents.
 */
#include "purchases/RegrasCompras.h"

#include "core/ErroAplicacao.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "purchases/LancamentoCompras.h"

#include <cmath>
#include <vector>

namespace {

qint64 CentavosRateioCompra(const Decimal& valor)
{
    const std::optional<Decimal> d = valor.rescaled(2);
    return d ? d->units() : 0;
}

// Each line's share of `centavos` in cents, weighed by `pesos`; what the rounding leaves goes to
// the line of the largest share, so that the shares add up to the amount exactly.
std::vector<qint64> PartesRateioCompra(qint64 centavos, const std::vector<double>& pesos, double base)
{
    std::vector<qint64> partes;
    qint64 soma = 0;
    size_t maior = 0;
    // With 100 cents over three equal weights each line gets 33, the sum is 99, and the missing
    // cent goes to the first line, which ends at 34. The comparison is strict, so among equal
    // shares the first one takes the difference.
    for (size_t i = 0; i < pesos.size(); ++i) {
        partes.push_back(std::llround(double(centavos) * pesos[i] / base));
        soma += partes.back();
        if (std::llabs(partes.back()) > std::llabs(partes[maior]))
            maior = i;
    }
    if (!partes.empty())
        partes[maior] += centavos - soma;
    return partes;
}

} // namespace

void RateiaCompra(QList<ItemCompraLancado>& itens, const Decimal& desconto, const Decimal& frete)
{
    const qint64 centavosDesconto = CentavosRateioCompra(desconto);
    const qint64 centavosFrete = CentavosRateioCompra(frete);
    if (centavosDesconto == 0 && centavosFrete == 0)
        return;
    double base = 0;
    std::vector<double> pesos;
    for (const ItemCompraLancado& item : itens) {
        // The quantity divides the line's share further down, so a zero has to stop the spread
        // here, while no item has been touched yet.
        if (item.quantidade == 0)
            throw ErroDeEntrada(QStringLiteral("O item %1 está sem quantidade: o frete e o desconto não podem ser rateados.")
                                    .arg(item.item));
        pesos.push_back(item.quantidade * item.prunit);
        base += pesos.back();
    }
    // The base divides every weight. It can be zero without every price being zero, when lines of
    // opposite sign cancel out.
    if (base == 0)
        throw ErroDeEntrada(QStringLiteral("Os produtos estão sem preço: o frete e o desconto não podem ser rateados."));
    const std::vector<qint64> descontos = PartesRateioCompra(centavosDesconto, pesos, base);
    const std::vector<qint64> fretes = PartesRateioCompra(centavosFrete, pesos, base);
    // The shares stand in the order of the items, so the same index joins them. A share of 34
    // cents on a quantity of 4 becomes 0.085 per unit.
    for (qsizetype i = 0; i < itens.size(); ++i) {
        ItemCompraLancado& item = itens[i];
        // Per unit, unrounded: times the quantity it gives back the line's share to the cent.
        if (centavosDesconto != 0)
            item.descontoRateio = double(descontos[size_t(i)]) / 100.0 / item.quantidade;
        if (centavosFrete != 0)
            item.frete = double(fretes[size_t(i)]) / 100.0 / item.quantidade;
    }
}

namespace {

// The value at `escala` decimals, rounded half away from zero (0 for what no decimal holds).
__int128 UnidadesFiscaisCompra(double valor, int escala)
{
    const std::optional<Decimal> d = Decimal::fromDouble(valor, escala);
    return d ? __int128(d->units()) : 0;
}

// `unidades` divided by 10^`casas`, rounded half away from zero.
qint64 ArredondaFiscalCompra(__int128 unidades, int casas)
{
    // Integer division truncates toward zero and the remainder keeps the sign of the dividend, so
    // the half is tested on the remainder's absolute value and the step goes away from zero. With
    // one place, -12345 gives -1234 and remainder -5, which rounds to -1235.
    __int128 divisor = 1;
    for (int i = 0; i < casas; ++i)
        divisor *= 10;
    __int128 q = unidades / divisor;
    const __int128 r = unidades % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        q += unidades < 0 ? -1 : 1;
    return qint64(q);
}

} // namespace

ValoresFiscaisItemCompra ValoresFiscaisDoItemCompra(double quantidade, double preco, double descontoUnitario, double aliquota)
{
    const __int128 q = UnidadesFiscaisCompra(quantidade, 4);
    ValoresFiscaisItemCompra v;
    // Four places times four places makes eight, and dropping six leaves cents: 1.5 x 2.35 is
    // 15000 x 23500 = 352500000, that is 352.5, rounded to 353 cents.
    v.valor = ArredondaFiscalCompra(q * UnidadesFiscaisCompra(preco, 4), 6);
    v.desconto = ArredondaFiscalCompra(q * UnidadesFiscaisCompra(descontoUnitario, 4), 6);
    const __int128 taxa = UnidadesFiscaisCompra(aliquota, 2);
    if (taxa != 0) {
        v.baseIcms = v.valor - v.desconto;
        // The rate counts hundredths of a percent, so dividing by 10^4 gives cents again: a base
        // of 10000 cents at 18% is 10000 x 1800 / 10^4 = 1800 cents. The base is made of amounts
        // already rounded to the cent.
        v.icms = ArredondaFiscalCompra(__int128(v.baseIcms) * taxa, 4);
    }
    return v;
}

Decimal IpiDoItemCompra(double quantidade, double preco, double descontoUnitario, double aliquota)
{
    // A rate of 0 skips the ICMS part; just the rounded value and discount are wanted here.
    const ValoresFiscaisItemCompra v = ValoresFiscaisDoItemCompra(quantidade, preco, descontoUnitario, 0);
    const __int128 taxa = UnidadesFiscaisCompra(aliquota, 2);
    return Decimal(ArredondaFiscalCompra(__int128(v.valor - v.desconto) * taxa, 4), 2);
}

Decimal TotalDosItensCompra(const QList<LinhaTotalCompra>& linhas)
{
    // Prices and quantities at six places, summed exactly; one rounding to the cent at the end.
    __int128 soma = 0;
    // The clipping to zero is applied to the four amounts and not to the quantity, so a line of
    // negative quantity lowers the total.
    const auto positivo = [](double v) { return v > 0 ? UnidadesFiscaisCompra(v, 6) : __int128(0); };
    for (const LinhaTotalCompra& l : linhas)
        soma += (positivo(l.preco) - positivo(l.desconto) + positivo(l.frete) + positivo(l.freteUnitario))
                * UnidadesFiscaisCompra(l.quantidade, 6);
    // Six places times six makes twelve, and dropping ten leaves cents. Price 10, discount 1,
    // freight 0.5 and quantity 3 give 9500000 x 3000000 / 10^10 = 2850, or 28.50.
    return Decimal(ArredondaFiscalCompra(soma, 10), 2);
}

Decimal TotalDosItensCompra(MemTable& itens)
{
    // A table that is not active leaves the list empty, and the total is then 0.00.
    QList<LinhaTotalCompra> linhas;
    if (itens.active()) {
        DataSet::ControlsDisabled parado(itens);
        const int atual = itens.recNo();
        const auto valor = [&itens](const char* campo) { return itens.fieldByName(QLatin1String(campo)).asFloat(); };
        for (itens.first(); !itens.eof(); itens.next())
            linhas.append({valor("QUANTFAT"), valor("PRUNIT"), valor("DESCONTO"), valor("FRETE"), valor("FRETEUNIT")});
        itens.moveTo(atual);
    }
    return TotalDosItensCompra(linhas);
}

Decimal IpiDosItensCompra(MemTable& itens)
{
    qint64 soma = 0;
    if (!itens.active())
        return Decimal(0, 2);
    DataSet::ControlsDisabled parado(itens);
    const int atual = itens.recNo();
    // Each row is brought to the cent before it is added, so the result equals the sum of the
    // rounded row values. A value no decimal can hold counts as 0.
    for (itens.first(); !itens.eof(); itens.next())
        soma += Decimal::fromDouble(itens.fieldByName(QStringLiteral("IPI")).asFloat(), 2).value_or(Decimal(0, 2)).units();
    itens.moveTo(atual);
    return Decimal(soma, 2);
}

ValoresFiscaisItemCompra IcmsDosItensCompra(MemTable& itens)
{
    // Only baseIcms and icms are summed; valor and desconto stay 0 in the result.
    ValoresFiscaisItemCompra soma;
    if (!itens.active())
        return soma;
    DataSet::ControlsDisabled parado(itens);
    const int atual = itens.recNo();
    const auto valor = [&itens](const char* campo) { return itens.fieldByName(QLatin1String(campo)).asFloat(); };
    const auto daNota = [&itens](const char* campo) {
        return Decimal::fromDouble(itens.fieldByName(QLatin1String(campo)).asFloat(), 2).value_or(Decimal(0, 2)).units();
    };
    for (itens.first(); !itens.eof(); itens.next()) {
        const ValoresFiscaisItemCompra c =
            ValoresFiscaisDoItemCompra(valor("QUANTFAT"), valor("PRUNIT"), valor("DESCONTO"), valor("PERCICMS"));
        // Base and amount are decided separately, so a row may take one from the note and the
        // other from the calculation. The test is for null: a stored 0 is the note's own value and
        // is kept.
        soma.baseIcms += itens.fieldByName(QStringLiteral("BASEICMS")).isNull() ? c.baseIcms : daNota("BASEICMS");
        soma.icms += itens.fieldByName(QStringLiteral("VALORICMS")).isNull() ? c.icms : daNota("VALORICMS");
    }
    itens.moveTo(atual);
    return soma;
}

QString CfopEntradaCompra(const QString& cfop)
{
    // Trimming and the removal of points come before the form is judged, so a text of another
    // length also comes back without them.
    QString c = cfop.trimmed();
    c.remove(QLatin1Char('.'));
    if (c.size() != 4)
        return c;
    const QChar grupo = c[0];
    if (grupo != u'5' && grupo != u'6' && grupo != u'7')
        return c;
    QString resto = c.mid(1);
    if (resto == QLatin1String("402"))
        resto = QStringLiteral("401");
    else if (resto == QLatin1String("404") || resto == QLatin1String("405"))
        resto = QStringLiteral("403");
    // The groups sit four apart: "5.102" becomes "1102", and "6404" becomes "2403".
    return QChar(grupo.unicode() - 4) + resto;
}
