/*
 * Gives the stock reports their shared arithmetic: derived tables for the stock at a date, exact
 * money sums, and the text of each figure. A double enters through ExatoRel at six places, goes
 * through ProdutoRel, MaisRel or MenosRel, and is added up by SomaRel in whole cents. The decimal
 * steps return an empty optional when a result does not fit, and the functions here turn that into
 * ErroDeEntrada, so a report stops with a message and prints no wrong figure. Nothing is kept
 * between calls.
 */
#include "reports/RegrasRelatoriosEstoque.h"

#include "core/ErroAplicacao.h"
#include "core/Sessao.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "sales/RegrasVendas.h"
#include "stock/LancamentoEstoque.h"

#include <cmath>

double SinalMovimentoRel(const QString& entradaSaida)
{
    return SentidoDaMarca(entradaSaida) == SentidoMovimento::Entrada ? 1.0 : -1.0;
}

QString SqlEstoqueNaData(EstoqueNaData forma)
{
    // The single arg() replaces every %1 in the text, so the form that tests the sign twice gets
    // it in both places.
    const QString sinal = SqlSinalDaMarca(QStringLiteral("M.E_S"));
    switch (forma) {
    case EstoqueNaData::PorLinha:
        return QStringLiteral(
            "(select L.LOJAORG, L.CDMRC, L.COR,"
            " sum(L.QUANTIDADE * %1) as ESTOQUE"
            " from LANCAMOVIM L join MOVIM M on M.CDMOVIM = L.CDMOVIM"
            " where L.LOJAORG = :LOJA and L.DTMVMRC <= :DATA"
            " group by L.LOJAORG, L.CDMRC, L.COR)").arg(sinal);
    case EstoqueNaData::PorProdutoAtivo:
        // The join to MERLOJ includes the colour. On store and product alone, a product with three
        // active colours would count each movement three times.
        return QStringLiteral(
            "(select L.CDMRC,"
            " sum(L.QUANTIDADE * %1) as ESTOQUE"
            " from LANCAMOVIM L join MOVIM M on M.CDMOVIM = L.CDMOVIM"
            " join MERLOJ ML on ML.LOJA = L.LOJAORG and ML.CDMRC = L.CDMRC and ML.COR = L.COR and ML.STATUS = 'A'"
            " where L.LOJAORG = :LOJA and L.DTMVMRC <= :DATA"
            " group by L.CDMRC)").arg(sinal);
    case EstoqueNaData::EntradasESaidas:
        // A code missing from MOVIM is neither.
        return QStringLiteral(
            "(select L.CDMRC,"
            " sum(case when M.CDMOVIM is not null and %1 > 0 then L.QUANTIDADE else 0 end) as ENTRADAS,"
            " sum(case when M.CDMOVIM is not null and %1 < 0 then L.QUANTIDADE else 0 end) as SAIDAS"
            " from LANCAMOVIM L left join MOVIM M on M.CDMOVIM = L.CDMOVIM"
            " where L.LOJAORG = :LOJA and L.DTMVMRC <= :DATA"
            " group by L.CDMRC)").arg(sinal);
    }
    // Reached only by a value outside the enum; the caller then gets an empty string.
    return {};
}

double ArredondaQuantidadeRel(double quantidade)
{
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    return std::nearbyint(quantidade);
}

QString ValorRel(double valor)
{
    // A sum that cancels out may come out as minus zero; it prints as zero.
    return br::number(valor == 0 ? 0.0 : valor, 2);
}

Decimal ExatoRel(const Field& campo)
{
    return campo.type() == FieldType::Decimal ? campo.asDecimal() : ExatoRel(campo.asFloat());
}

Decimal ExatoRel(double valor)
{
    // Six places are fixed here, so the later products start from a decimal and not from the
    // binary value.
    if (auto d = Decimal::fromDouble(valor, 6))
        return *d;
    throw ErroDeEntrada(QStringLiteral("O valor %1 é grande demais para o relatório.").arg(br::number(valor, 2)));
}

Decimal ProdutoRel(const Decimal& a, const Decimal& b)
{
    if (auto p = a.times(b, 2))
        return *p;
    throw ErroDeEntrada(QStringLiteral("O valor %1 x %2 é grande demais para o relatório.")
                            .arg(a.toString(QLatin1Char(',')), b.toString(QLatin1Char(','))));
}

void SomaRel(Decimal& soma, const Decimal& mais)
{
    // Rounding comes before the sum: three lines of 0,333 add 0,33 each and give 0,99, the total
    // of what is printed, not 1,00.
    const auto centavos = mais.rescaled(2);
    // A failed rounding and a failed sum end in the same error, and `soma` changes only after both
    // succeed.
    const auto total = centavos ? soma.plus(*centavos) : std::nullopt;
    if (!total)
        throw ErroDeEntrada(QStringLiteral("O total passa do que o relatório imprime."));
    soma = *total;
}

void AcumulaRel(Field& campo, const Decimal& mais)
{
    // A null column counts as zero cents, so the first line of a group needs no setup.
    Decimal total = campo.isNull() ? ZeroRel() : ExatoRel(campo);
    SomaRel(total, mais);
    campo.setValue(QVariant::fromValue(total));
}

Decimal MaisRel(const Decimal& a, const Decimal& b)
{
    if (auto s = a.plus(b))
        return *s;
    throw ErroDeEntrada(QStringLiteral("O total passa do que o relatório imprime."));
}

Decimal MenosRel(const Decimal& a, const Decimal& b)
{
    return MaisRel(a, Decimal(-b.units(), b.scale()));
}

QString SqlProdutoRel(const QString& quantidade, const QString& preco)
{
    // The brackets around the price keep an expression such as price less discount whole under the
    // multiplication.
    return QStringLiteral("cast(cast(%1 as numeric(18,4)) * (%2) as numeric(18,2))").arg(quantidade, preco);
}

QString ValorRel(const Decimal& valor)
{
    return FormataValorVenda(valor);
}

QString DecimalRel(const Decimal& valor, int casas)
{
    const auto v = valor.rescaled(casas);
    if (!v)
        throw ErroDeEntrada(QStringLiteral("O valor %1 é grande demais para o relatório.").arg(valor.toString(QLatin1Char(','))));
    // The sign is taken off first because -50 / 100 is 0 and would lose it. With two places,
    // -123450 units split into 1234 and 50 and print as -1.234,50.
    const qint64 absoluto = v->units() < 0 ? -v->units() : v->units();
    qint64 f = 1;
    for (int i = 0; i < casas; ++i)
        f *= 10;
    QString texto = br::locale().toString(absoluto / f);
    // The remainder is padded with zeros to `casas` digits: 5 cents print as 05.
    if (casas > 0)
        texto += QLatin1Char(',') + QStringLiteral("%1").arg(absoluto % f, casas, 10, QLatin1Char('0'));
    return (v->units() < 0 ? QStringLiteral("-") : QString()) + texto;
}

QString QuantidadeRel(double quantidade)
{
    // The same guard against minus zero as in ValorRel.
    const double q = quantidade == 0 ? 0.0 : quantidade;
    return sessao::AplicaDecimal(q);
}

QString InteiroRel(double quantidade)
{
    return br::number(ArredondaQuantidadeRel(quantidade), 0);
}

QString TipoProdutoRel(int item)
{
    switch (item) {
    case 0:
        return QStringLiteral("P");
    case 1:
        return QStringLiteral("M");
    case 2:
        return QStringLiteral("O");
    case 3:
        return QStringLiteral("B");
    default:
        return {};
    }
}
