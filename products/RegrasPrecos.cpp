/*
 * Computes sale prices and writes them one at a time. NovosPrecos runs NovoPreco for each
 * position, which picks a base by type, adds the percentage and rounds through ArredondaPreco; an
 * empty result means the stored price is to be kept. TrocaPreco stores one such price in the
 * caller's transaction. PrecoPelaMargem stands apart: it works from form texts and returns an
 * unrounded double.
 */
#include "products/RegrasPrecos.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/BrLocale.h"

#include <cmath>
#include <stdexcept>

const std::array<QString, 4>& TiposPreco()
{
    static const std::array<QString, 4> tipos{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                              QStringLiteral("4")};
    return tipos;
}

const std::array<QString, 4>& NomesTiposPreco()
{
    static const std::array<QString, 4> nomes{QStringLiteral("Em Cima Do Custo "),
                                              QStringLiteral("Em Cima Do Custo Interno"),
                                              QString::fromUtf8("Com Preço Livre"), QStringLiteral("Preço Cheio")};
    return nomes;
}

std::optional<Decimal> ArredondaPreco(double valor)
{
    // Infinity and NaN have no decimal text to round.
    if (!std::isfinite(valor))
        return std::nullopt;
    // The decimal text the value stands for, not its binary expansion: 1,005 stored as
    // 1,00499999... still rounds up.
    QString texto = QString::number(valor, 'g', 15);
    if (texto.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        // Very small or very large: the fixed form with enough decimals to round from.
        texto = QString::number(valor, 'f', 6);
    }
    const std::optional<Decimal> exato = Decimal::parse(texto);
    if (!exato)
        return std::nullopt;
    return exato->rescaled(2);
}

std::optional<Decimal> NovoPreco(const CustosDoProduto& produto, double percentual, const QString& tipo)
{
    double base = 0;
    if (tipo == QLatin1String("1"))
        base = produto.custo;
    else if (tipo == QLatin1String("2"))
        base = produto.custoInt;
    else if (tipo == QLatin1String("4"))
        base = produto.custoInt + produto.custoInt * produto.percVenda / 100;
    else
        return std::nullopt;   // "3" keeps the stored price; no type is never computed
    const double preco = base + base * percentual / 100;
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(preco > 0))
        return std::nullopt;
    const std::optional<Decimal> arredondado = ArredondaPreco(preco);
    // Tested again after rounding: 0.004 is above 0 but becomes 0.00, which must not replace a
    // price.
    if (!arredondado || arredondado->units() <= 0)
        return std::nullopt;
    return arredondado;
}

std::array<std::optional<Decimal>, kPosicoesPreco> NovosPrecos(const CustosDoProduto& produto,
                                                               const TabelaPercentuais& tabela)
{
    std::array<std::optional<Decimal>, kPosicoesPreco> precos;
    // Types are trimmed because NovoPreco compares them exactly; "1 " would otherwise count as no
    // type.
    for (size_t i = 0; i < precos.size(); ++i)
        precos[i] = NovoPreco(produto, tabela.percentual[i], tabela.tipo[i].trimmed());
    return precos;
}

bool TrocaPreco(Transaction& t, const QString& cdmrc, int posicao, const Decimal& valor)
{
    if (posicao < 1 || posicao > kPosicoesPreco)
        throw std::invalid_argument("price position outside 1..15");
    Query q(t.database(), t);
    // A column name cannot be a bound parameter, so the position goes into the text itself, which
    // is why the range check has to come first.
    q.setSql(QStringLiteral("update MERCAD set PRVENDA%1 = :Valor where CDMRC = :CdMrc").arg(posicao));
    q.setParam(QStringLiteral("Valor"), QVariant::fromValue(valor));
    q.setParam(QStringLiteral("CdMrc"), cdmrc);
    try {
        q.execSql();
    } catch (const DbError& e) {
        if (!e.isLockConflict())
            throw;
        return false;
    }
    return true;
}

std::optional<double> PrecoPelaMargem(const QString& custo, const QString& custoFixo, const QString& margem)
{
    if (custo.trimmed().isEmpty() || margem.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> c = br::leNumero(custo);
    const std::optional<double> f = br::leNumero(custoFixo);
    const std::optional<double> m = br::leNumero(margem);
    if (!c || !f || !m)
        return std::nullopt;
    // Cost 1.000,00, fixed share 200,00 and margin 10 give 1200 + 120 = 1320.
    const double base = *c + *f;
    return base + base * *m / 100;
}
