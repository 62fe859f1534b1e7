#include "sales/RegrasVendas.h"

#include "db/BrLocale.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// The cents of an amount of any scale, half up; the amounts of a sale fit easily.
qint64 CentavosDaVenda(const Decimal& valor)
{
    const std::optional<Decimal> d = valor.rescaled(2);
    return d ? d->units() : 0;
}

// Half up (away from zero) division of cents by a count.
qint64 DivideCentavosVenda(qint64 centavos, qint64 partes)
{
    const qint64 q = centavos / partes;
    const qint64 r = centavos % partes;
    if (2 * (r < 0 ? -r : r) >= partes)
        return q + (centavos < 0 ? -1 : 1);
    return q;
}

} // namespace

std::optional<Decimal> ValorDoTextoVenda(const QString& texto)
{
    if (!br::leNumero(texto))
        return std::nullopt;
    QString limpo = texto.trimmed();
    limpo.remove(QLatin1Char('.'));
    if (limpo.isEmpty())
        return CentavosVenda(0);
    const std::optional<Decimal> d = Decimal::parse(limpo);
    if (!d)
        return std::nullopt;
    return d->rescaled(2);
}

Decimal ValorDoCampoVenda(const std::optional<Decimal>& lido)
{
    return lido ? *lido : CentavosVenda(0);
}

QString FormataValorVenda(const Decimal& valor)
{
    const qint64 c = CentavosDaVenda(valor);
    const qint64 absoluto = c < 0 ? -c : c;
    return (c < 0 ? QStringLiteral("-") : QString()) + br::locale().toString(absoluto / 100) + QLatin1Char(',')
         + QStringLiteral("%1").arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}

ParcelasDosPrazos ParcelasDaVenda(const QStringList& prazos, const Decimal& total)
{
    ParcelasDosPrazos r;
    QList<ParcelaDoPrazo> termos;
    for (int i = 0; i < prazos.size() && i < 12; ++i) {
        const QString t = prazos.at(i).trimmed();
        if (t.isEmpty())
            continue;
        bool ok = false;
        const int dias = t.toInt(&ok);
        if (!ok || dias < 0) {
            r.mensagem = QStringLiteral("O prazo de pagamento %1 (\"%2\") não é um número de dias.").arg(i + 1).arg(t);
            return r;
        }
        termos.append({i + 1, dias, {}});
    }
    if (termos.isEmpty()) {
        r.semPrazo = true;
        termos.append({1, 0, {}});
    }
    const qint64 centavos = CentavosDaVenda(total);
    const qint64 n = termos.size();
    const qint64 parte = DivideCentavosVenda(centavos, n);
    const qint64 primeira = parte + (centavos - parte * n);
    for (int i = 0; i < termos.size(); ++i) {
        termos[i].valor = CentavosVenda(i == 0 ? primeira : parte);
        r.parcelas.append(termos[i]);
    }
    return r;
}

namespace {

// An exact sum at `escala` units per cent, back to cents, half away from zero.
Decimal CentavosArredondadosVenda(__int128 soma, qint64 escala)
{
    __int128 c = soma / escala;
    const __int128 resto = soma % escala;
    if (2 * (resto < 0 ? -resto : resto) >= escala)
        c += soma < 0 ? -1 : 1;
    return CentavosVenda(static_cast<qint64>(c));
}

constexpr qint64 kQuantidadeVenda = 1000000;   // quantities at six places

qint64 QuantidadeVenda(double quantidade)
{
    const std::optional<Decimal> q = Decimal::fromDouble(quantidade, 6);
    return q ? q->units() : 0;
}

} // namespace

namespace {

// An item's value as its note writes it: price x quantity less discount x quantity, each rounded to
// the cent once; a negative price or discount counts 0.
qint64 ValorDoItemVenda(const LinhaTotalVenda& l)
{
    const qint64 q = QuantidadeVenda(l.quantidade);
    const auto vezes = [q](const Decimal& unitario) {
        const qint64 c = std::max<qint64>(0, CentavosDaVenda(unitario));
        return CentavosDaVenda(CentavosArredondadosVenda(static_cast<__int128>(c) * q, kQuantidadeVenda));
    };
    return vezes(l.preco) - vezes(l.desconto);
}

} // namespace

Decimal TotalDosProdutosVenda(const QList<LinhaTotalVenda>& linhas)
{
    qint64 soma = 0;
    for (const LinhaTotalVenda& l : linhas)
        soma += ValorDoItemVenda(l);
    return CentavosVenda(soma);
}

Decimal SubstituicaoDoItemVenda(const Decimal& base, double icms, double icmsSubstituicao)
{
    const qint64 b = CentavosDaVenda(base);
    const auto imposto = [b](double taxa) {   // the rate in hundredths
        return CentavosDaVenda(CentavosArredondadosVenda(static_cast<__int128>(b) * std::llround(taxa * 100), 10000));
    };
    const qint64 st = imposto(icmsSubstituicao) - imposto(icms);
    return CentavosVenda(st > 0 ? st : 0);
}

Decimal SubstituicaoDaVenda(const QList<LinhaSubstituicaoVenda>& linhas)
{
    qint64 soma = 0;
    for (const LinhaSubstituicaoVenda& l : linhas)
        soma += CentavosDaVenda(SubstituicaoDoItemVenda(CentavosVenda(ValorDoItemVenda(l.linha)), l.icms, l.icmsSubstituicao));
    return CentavosVenda(soma);
}

Decimal PercentualDaVenda(const Decimal& percentual, const Decimal& valor)
{
    // Both in hundredths: the product is at ten thousandths of a cent per percent point.
    return CentavosArredondadosVenda(static_cast<__int128>(CentavosDaVenda(percentual)) * CentavosDaVenda(valor), 10000);
}

Decimal TotalDaNotaVenda(const ValoresDaNota& v)
{
    return CentavosVenda(CentavosDaVenda(v.produtos) - CentavosDaVenda(v.desconto) + CentavosDaVenda(v.frete)
                         + CentavosDaVenda(v.seguro) + CentavosDaVenda(v.substituicao)
                         + CentavosDaVenda(v.outrasDespesas) + CentavosDaVenda(v.ipi));
}
