#include "sales/RegrasVendas.h"

#include "db/BrLocale.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"

#include <QDate>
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

Decimal TotalDosProdutosVenda(const QList<LinhaTotalVenda>& linhas)
{
    // Cents times the quantity at six places, summed exactly; one rounding at the end.
    __int128 soma = 0;
    for (const LinhaTotalVenda& l : linhas) {
        const qint64 p = std::max<qint64>(0, CentavosDaVenda(l.preco));
        const qint64 d = std::max<qint64>(0, CentavosDaVenda(l.desconto));
        soma += static_cast<__int128>(p - d) * QuantidadeVenda(l.quantidade);
    }
    return CentavosArredondadosVenda(soma, kQuantidadeVenda);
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
    for (const LinhaSubstituicaoVenda& l : linhas) {
        const qint64 q = QuantidadeVenda(l.linha.quantidade);
        const qint64 valor =
            CentavosDaVenda(CentavosArredondadosVenda(static_cast<__int128>(CentavosDaVenda(l.linha.preco)) * q, kQuantidadeVenda))
            - CentavosDaVenda(CentavosArredondadosVenda(static_cast<__int128>(CentavosDaVenda(l.linha.desconto)) * q,
                                                        kQuantidadeVenda));
        soma += CentavosDaVenda(SubstituicaoDoItemVenda(CentavosVenda(valor), l.icms, l.icmsSubstituicao));
    }
    return CentavosVenda(soma);
}

Decimal PercentualDaVenda(const Decimal& percentual, const Decimal& valor)
{
    // Both in hundredths: the product is at ten thousandths of a cent per percent point.
    return CentavosArredondadosVenda(static_cast<__int128>(CentavosDaVenda(percentual)) * CentavosDaVenda(valor), 10000);
}

Decimal PercentualDaVenda(double percentual, double valor)
{
    const std::optional<Decimal> p = Decimal::fromDouble(percentual, 2), v = Decimal::fromDouble(valor, 2);
    if (!p || !v || p->units() <= 0)
        return CentavosVenda(0);
    return PercentualDaVenda(*p, *v);
}

QString SqlSomaPercentualVenda(const QString& valor, const QString& percentual)
{
    // The sum keeps four places; a hundredth of it cut to four more loses nothing the rounding to
    // the cent reads (its half cent is within the four).
    return QStringLiteral("cast(sum((%1) * (%2)) / 100 as numeric(18,2))").arg(valor, percentual);
}

Decimal TotalDaNotaVenda(const ValoresDaNota& v)
{
    return CentavosVenda(CentavosDaVenda(v.produtos) - CentavosDaVenda(v.desconto) + CentavosDaVenda(v.frete)
                         + CentavosDaVenda(v.seguro) + CentavosDaVenda(v.substituicao)
                         + CentavosDaVenda(v.outrasDespesas) + CentavosDaVenda(v.ipi));
}

// ------------------------------------------------------------------ the credit limit

QString LimiteDeCreditoExcedido(Transaction& t, int cliente, const QDate& data, qint64 totalNota,
                                const VendaSubstituida& substituida)
{
    if (cliente <= 0)
        return QString();
    const bool troca = substituida.numero > 0;
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select c.LIMCRED, (select coalesce(sum(r.VLTIT), 0) from CONTASARECEBER r "
                            "where r.CDCLIE = c.CDCLIE and r.SITUACAO = 'A' and r.DTVNC between :INICIO and :FIM")
             + (troca ? QStringLiteral(" and not ") + CondicaoTitulosDaVenda(substituida.semMarca) : QString())
             + QStringLiteral(") from CLIENTES c where c.CDCLIE = :CDCLIE"));
    q.setParam(QStringLiteral("CDCLIE"), cliente);
    q.setParam(QStringLiteral("INICIO"), QDate(data.year(), data.month(), 1));
    q.setParam(QStringLiteral("FIM"), QDate(data.year(), data.month(), data.daysInMonth()));
    if (troca) {
        // The replaced sale's own rows: the condition binds the names it has.
        const QStringList nomes = q.paramNames();
        const QList<QPair<QString, QVariant>> daVenda{{QStringLiteral("CDLOJA"), substituida.loja},
                                                      {QStringLiteral("NBOLETO"), substituida.numero},
                                                      {QStringLiteral("ORIGEM"), substituida.origem}};
        for (const auto& [nome, valor] : daVenda)
            if (nomes.contains(nome, Qt::CaseInsensitive))
                q.setParam(nome, valor);
    }
    q.open();
    const Centavos limite = q.eof() ? 0 : CentavosDe(q.field(0).value());
    const Centavos aberto = q.eof() ? 0 : CentavosDe(q.field(1).value());
    q.close();
    if (limite <= 0 || aberto + totalNota <= limite)
        return QString();
    return QStringLiteral("O total da venda excedeu o limite de crédito assinalado para o cliente acima. "
                          "O mesmo está cadastrado no valor de R$ ")
        + FormataCentavos(limite) + QLatin1Char('.');
}

void TravaClientesDoLimite(Transaction& t, QList<int> clientes)
{
    std::sort(clientes.begin(), clientes.end());
    clientes.erase(std::unique(clientes.begin(), clientes.end()), clientes.end());
    Query trava(t.database(), t);
    trava.setSql(QStringLiteral("select CDCLIE from CLIENTES where CDCLIE = :CDCLIE with lock"));
    for (const int cliente : clientes) {
        if (cliente <= 0)
            continue;
        trava.setParam(QStringLiteral("CDCLIE"), cliente);
        trava.open();
        trava.close();
    }
}
