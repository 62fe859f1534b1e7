/*
 * Works out a sale's money: instalments, products total, ICMS and substitution, commission, note
 * total and the client's credit check. The arithmetic runs on whole cents: a Decimal is brought to
 * cents, added or shared as an integer, and wrapped again. PartilhaPorValorVenda is the centre of
 * it, since the header's figures reach the items through it and the tax bases and commissions are
 * built on those shares. The Sql functions only build expressions, for statements that apply the
 * same rules in the database. The credit limit functions run in the caller's transaction, and a
 * posting has to lock the clients before it reads what they owe.
 */
#include "sales/RegrasVendas.h"

#include "core/ItensDoDocumento.h"
#include "core/ValorDaLinha.h"

#include "core/Documentos.h"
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
    // A value that cannot be brought to two places counts as 0, so callers have no failure to
    // handle.
    const std::optional<Decimal> d = valor.rescaled(2);
    return d ? d->units() : 0;
}

// Half up (away from zero) division of cents by a count.
qint64 DivideCentavosVenda(qint64 centavos, qint64 partes)
{
    // Integer division cuts toward zero and the remainder keeps the sign of `centavos`, hence the
    // absolute value below. `partes` must be above 0. 20000 by 3 is 6666 with 2 left; twice 2
    // reaches 3, so the result is 6667.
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
    // The points go only after leNumero has judged the text as typed; removing them earlier would
    // hide from it where they stood.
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
    return FormataValorDaLinha(valor);
}

ParcelasDosPrazos ParcelasDaVenda(const QStringList& prazos, const Decimal& total)
{
    ParcelasDosPrazos r;
    QList<ParcelaDoPrazo> termos;
    // Terms past the twelfth are ignored.
    for (int i = 0; i < prazos.size() && i < 12; ++i) {
        const QString t = prazos.at(i).trimmed();
        if (t.isEmpty())
            continue;
        bool ok = false;
        const int dias = t.toInt(&ok);
        // One bad term ends the whole calculation. `parcelas` is filled only at the end, so the
        // caller gets the message and no partial list.
        if (!ok || dias < 0) {
            r.mensagem = QStringLiteral("O prazo de pagamento %1 (\"%2\") não é um número de dias.").arg(i + 1).arg(t);
            return r;
        }
        // The instalment keeps the position of its term, not a running count: with only terms 1
        // and 3 filled, the numbers are 1 and 3.
        termos.append({i + 1, dias, {}});
    }
    // This also keeps the count at 1 or more, which the division below relies on.
    if (termos.isEmpty()) {
        r.semPrazo = true;
        termos.append({1, 0, {}});
    }
    const qint64 centavos = CentavosDaVenda(total);
    const qint64 n = termos.size();
    const qint64 parte = DivideCentavosVenda(centavos, n);
    // The first instalment absorbs the rounding in either direction. 100,00 in three is 33,33 each
    // and 33,34 first; 200,00 in three is 66,67 each and 66,66 first.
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
    // The sum is 128 bits wide because a product of two amounts in cents can pass 64 bits.
    // `escala` must be above 0. At 10000, a sum of 25000 is 2 with 5000 left, exactly half, so it
    // becomes 3; -25000 becomes -3.
    __int128 c = soma / escala;
    const __int128 resto = soma % escala;
    if (2 * (resto < 0 ? -resto : resto) >= escala)
        c += soma < 0 ? -1 : 1;
    return CentavosVenda(static_cast<qint64>(c));
}

qint64 QuantidadeVenda(double quantidade)
{
    // The quantity is held in millionths, so that the line's value is computed on an exact decimal
    // and not on a double. One that cannot be converted counts as 0.
    const std::optional<Decimal> q = Decimal::fromDouble(quantidade, 6);
    return q ? q->units() : 0;
}

} // namespace

namespace {

// An item's value as its note writes it: the document line's value of its price and discount at
// the cent, as the sale keeps them.
qint64 ValorDoItemVenda(const LinhaTotalVenda& l)
{
    // Price and discount are cut to the cent before they are multiplied by the quantity;
    // multiplying first would give another figure than the one printed from the stored price.
    const auto centavos = [](const Decimal& v) { return CentavosVenda(CentavosDaVenda(v)); };
    return ValorDaLinha(centavos(l.preco), centavos(l.desconto), Decimal(QuantidadeVenda(l.quantidade), 6)).units();
}

} // namespace

Decimal TotalDosProdutosVenda(const QList<LinhaTotalVenda>& linhas)
{
    qint64 soma = 0;
    for (const LinhaTotalVenda& l : linhas)
        soma += ValorDoItemVenda(l);
    return CentavosVenda(soma);
}

std::optional<double> TaxaSubstituicaoDoItemVenda(RegimeIcms regime, const QVariantMap& imposto, bool contribuinte,
                                                  const QString& cfop)
{
    // No value means the item retains nothing, which differs from a rate of 0 on an item that does
    // retain.
    if (!RetemSubstituicao(RegistroIcmsDoItemVenda(regime, imposto, contribuinte, cfop)))
        return std::nullopt;
    return dbvalue::toDouble(imposto.value(QStringLiteral("ICMSSUBSTITUICAO")));
}

RegistroIcms RegistroIcmsDoItemVenda(RegimeIcms regime, const QVariantMap& imposto, bool contribuinte, const QString& cfop)
{
    // An empty map is a product without its tax row; it is settled here, before a code is worked
    // out from blank columns.
    if (imposto.isEmpty())
        return RegistroIcms::Nenhum;
    const auto texto = [&](const char* coluna) { return imposto.value(QLatin1String(coluna)).toString(); };
    return RegistroIcmsDoCodigo(regime, SituacaoIcmsDoItem(regime, texto("ESPECIETRIB"), texto("CST"), contribuinte, cfop));
}

// Rounding the rate to hundredths first removes the noise of the double. 20,00 at 17,5 is 2000 x
// 1750 = 3500000, which over 10000 gives 350 cents.
Decimal IcmsDaBaseVenda(const Decimal& base, double aliquota)
{
    // The rate in hundredths: the product is at ten thousandths of a cent.
    return CentavosArredondadosVenda(static_cast<__int128>(CentavosDaVenda(base)) * std::llround(aliquota * 100), 10000);
}

Decimal SubstituicaoDoItemVenda(const Decimal& base, double icms, double icmsSubstituicao)
{
    return SubstituicaoDoItemVenda(base, base, icms, icmsSubstituicao);
}

Decimal SubstituicaoDoItemVenda(const Decimal& base, const Decimal& baseSt, double icms, double icmsSubstituicao)
{
    // Each ICMS is rounded to the cent before the subtraction, since the own ICMS must be the same
    // figure the item declares. Where the own rate is the higher one, the difference is negative
    // and becomes 0 below.
    const qint64 st = CentavosDaVenda(IcmsDaBaseVenda(baseSt, icmsSubstituicao)) - CentavosDaVenda(IcmsDaBaseVenda(base, icms));
    return CentavosVenda(st > 0 ? st : 0);
}

// Returns one share per value, in the same order, so callers may index the shares and their items
// together.
std::vector<Decimal> PartilhaPorValorVenda(const Decimal& figura, const std::vector<Decimal>& valores)
{
    std::vector<Decimal> partes;
    if (valores.empty())
        return partes;
    const qint64 total = CentavosDaVenda(figura);
    qint64 soma = 0;
    for (const Decimal& v : valores)
        soma += CentavosDaVenda(v);
    qint64 dado = 0;
    for (size_t i = 0; i + 1 < valores.size(); ++i) {
        // A zero sum would divide by zero, so all but the last then get 0. Shares are rounded one
        // by one: 10,00 over three equal values gives 3,33 and 3,33.
        const qint64 parte =
            soma == 0 ? 0 : CentavosDaVenda(CentavosArredondadosVenda(static_cast<__int128>(total) * CentavosDaVenda(valores[i]), soma));
        partes.push_back(CentavosVenda(parte));
        dado += parte;
    }
    // The last share is what is left and not a proportion, 3,34 in that example; this is what
    // makes the shares add up to the figure.
    partes.push_back(CentavosVenda(total - dado));
    return partes;
}

QString IndicadorIeVenda(const QString& gravado, bool pessoa, const QString& inscricao)
{
    const QString g = gravado.trimmed();
    const QString i = inscricao.trimmed();
    // A registration counts only when it holds at least one digit and is not the word ISENTO in
    // any case.
    const bool temInscricao = i.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) != 0 && !SoDigitos(i).isEmpty();
    if (g == QLatin1String("1"))
        return temInscricao ? g : QStringLiteral("9");
    if (g == QLatin1String("2"))
        return pessoa ? QStringLiteral("9") : g;
    if (g == QLatin1String("9"))
        return g;
    // Reached by a blank indicator and by any value other than 1, 2 and 9; the registration alone
    // then decides.
    return temInscricao ? QStringLiteral("1") : QStringLiteral("9");
}

double AliquotaIcmsDoItemVenda(Database& db, double doCabecalho, const QString& produto)
{
    // The product is looked up only when the header has no rate above 0.
    if (doCabecalho > 0)
        return doCabecalho;
    Query q(db);
    q.setSql(QStringLiteral("select ICMSVENDA from IMPOSTOMERC where CDMRC = :CDMRC"));
    q.setParam(QStringLiteral("CDMRC"), produto.trimmed());
    q.open();
    return q.eof() ? 0 : dbvalue::toDouble(q.field(0).value());
}

// The same answer as IpiNaBaseDaVenda, so a change to that rule also changes who is declared a
// final consumer.
bool ConsumidorFinalDaVenda(const QVariantMap& cliente)
{
    return IpiNaBaseDaVenda(cliente);
}

bool ContribuinteDaVenda(const QVariantMap& cliente)
{
    const auto texto = [&](const char* coluna) { return cliente.value(QLatin1String(coluna)).toString().trimmed(); };
    // The stored indicator is not trusted as it is: it passes through IndicadorIeVenda, so a
    // stored "1" without a registration gives false here.
    return IndicadorIeVenda(texto("INDIEDEST"), texto("TIPO") == QLatin1String("F"), texto("INSCEST")) == QLatin1String("1");
}

bool IpiNaBaseDaVenda(const QVariantMap& cliente)
{
    return !ContribuinteDaVenda(cliente) || cliente.value(QStringLiteral("CONSUMIDOR")).toString().trimmed() == QLatin1String("S");
}

std::vector<PartesDoItemVenda> PartesDoCabecalhoVenda(const std::vector<ItemPartilhaVenda>& itens,
                                                      const CabecalhoPartilhaVenda& cabecalho)
{
    // The values of all the items weigh every share below, so the shares of a figure depend on the
    // whole list and not on one item.
    std::vector<Decimal> valores;
    for (const ItemPartilhaVenda& i : itens)
        valores.push_back(i.valor);
    const auto partilha = [&](qint64 centavos) { return PartilhaPorValorVenda(CentavosVenda(centavos), valores); };
    // The items' own amounts, plus the share of what the header has beyond them.
    const auto proprioEPartilha = [&](Decimal ItemPartilhaVenda::*proprio, const Decimal& doCabecalho) {
        qint64 dosItens = 0;
        for (const ItemPartilhaVenda& i : itens)
            dosItens += CentavosDaVenda(i.*proprio);
        // With 50,00 of freight in the header and 30,00 already on the items, only 20,00 is
        // shared. When the items carry more than the header, nothing is shared and each keeps its
        // own.
        const qint64 alem = CentavosDaVenda(doCabecalho) - dosItens;
        std::vector<Decimal> partes = partilha(alem > 0 ? alem : 0);
        for (size_t k = 0; k < itens.size(); ++k)
            partes[k] = CentavosVenda(CentavosDaVenda(partes[k]) + CentavosDaVenda(itens[k].*proprio));
        return partes;
    };
    const qint64 desconto = CentavosDaVenda(cabecalho.desconto);
    // The sign of the header discount picks one of two lists and the other is all zeros: -5,00
    // shares no discount and 5,00 of additions, which join the other expenses below.
    const std::vector<Decimal> descontos = partilha(desconto > 0 ? desconto : 0);
    const std::vector<Decimal> acrescimos = partilha(desconto < 0 ? -desconto : 0);
    const std::vector<Decimal> fretes = proprioEPartilha(&ItemPartilhaVenda::frete, cabecalho.frete);
    const std::vector<Decimal> seguros = proprioEPartilha(&ItemPartilhaVenda::seguro, cabecalho.seguro);
    const std::vector<Decimal> outras = proprioEPartilha(&ItemPartilhaVenda::outras, cabecalho.outras);
    const std::vector<Decimal> ipis = partilha(CentavosDaVenda(cabecalho.ipi));

    std::vector<PartesDoItemVenda> partes;
    for (size_t k = 0; k < itens.size(); ++k) {
        PartesDoItemVenda p;
        p.desconto = descontos[k];
        p.frete = fretes[k];
        p.seguro = seguros[k];
        p.outras = CentavosVenda(CentavosDaVenda(outras[k]) + CentavosDaVenda(acrescimos[k]));
        p.ipi = ipis[k];
        // An item of 100,00 with 10,00 of discount, 5,00 of freight and 8,00 of IPI has a base of
        // 95,00, or 103,00 where the IPI is in the base.
        const qint64 base = CentavosDaVenda(itens[k].valor) - CentavosDaVenda(p.desconto) + CentavosDaVenda(p.frete)
                            + CentavosDaVenda(p.seguro) + CentavosDaVenda(p.outras)
                            + (cabecalho.ipiNaBase ? CentavosDaVenda(p.ipi) : 0);
        p.base = CentavosVenda(base);
        // The IPI is added only where the own base lacks it, otherwise it would count twice. In
        // the example above the substitution base is 103,00 either way.
        p.baseSt = CentavosVenda(base + (cabecalho.ipiNaBase ? 0 : CentavosDaVenda(p.ipi)));
        partes.push_back(p);
    }
    return partes;
}

namespace {

// The rows as the header is shared over them: their values and their own freight.
std::vector<ItemPartilhaVenda> ItensPartilhaDasLinhasVenda(const QList<LinhaSubstituicaoVenda>& linhas)
{
    std::vector<ItemPartilhaVenda> itens;
    // Rows carry no insurance or other expenses of their own, so those header figures are shared
    // out whole. The order of the rows is kept, which the callers' indexing needs.
    for (const LinhaSubstituicaoVenda& l : linhas)
        itens.push_back({CentavosVenda(ValorDoItemVenda(l.linha)), l.frete, CentavosVenda(0), CentavosVenda(0)});
    return itens;
}

} // namespace

Decimal SubstituicaoDaVenda(const QList<LinhaSubstituicaoVenda>& linhas, const CabecalhoPartilhaVenda& cabecalho)
{
    // The header is shared over all the rows before any is left out; dropping the others first
    // would push their shares onto the substituted ones.
    const std::vector<PartesDoItemVenda> partes = PartesDoCabecalhoVenda(ItensPartilhaDasLinhasVenda(linhas), cabecalho);
    qint64 soma = 0;
    for (qsizetype k = 0; k < linhas.size(); ++k)
        if (linhas[k].substituida)
            soma += CentavosDaVenda(SubstituicaoDoItemVenda(partes[static_cast<size_t>(k)].base,
                                                            partes[static_cast<size_t>(k)].baseSt, linhas[k].icms,
                                                            linhas[k].icmsSubstituicao));
    return CentavosVenda(soma);
}

IcmsProprioVenda IcmsProprioDaVenda(const QList<LinhaSubstituicaoVenda>& linhas, const CabecalhoPartilhaVenda& cabecalho)
{
    const std::vector<PartesDoItemVenda> partes = PartesDoCabecalhoVenda(ItensPartilhaDasLinhasVenda(linhas), cabecalho);
    qint64 base = 0, icms = 0;
    for (qsizetype k = 0; k < linhas.size(); ++k) {
        if (!linhas[k].proprio)
            continue;
        const Decimal& b = partes[static_cast<size_t>(k)].base;
        base += CentavosDaVenda(b);
        // The ICMS is rounded per row and then added, not taken once on the summed base: two bases
        // of 0,04 at 12 % give 0,00, while 0,08 would give 0,01.
        icms += CentavosDaVenda(IcmsDaBaseVenda(b, linhas[k].icms));
    }
    return {CentavosVenda(base), CentavosVenda(icms)};
}

// The percentage is itself taken to two places first. 2,5 % of 49,94 is 250 x 4994 = 1248500, or
// 124,85 cents, which rounds to 1,25.
Decimal PercentualDaVenda(const Decimal& percentual, const Decimal& valor)
{
    // Both in hundredths: the product is at ten thousandths of a cent per percent point.
    return CentavosArredondadosVenda(static_cast<__int128>(CentavosDaVenda(percentual)) * CentavosDaVenda(valor), 10000);
}

Decimal PercentualDaVenda(double percentual, double valor)
{
    const std::optional<Decimal> p = Decimal::fromDouble(percentual, 2), v = Decimal::fromDouble(valor, 2);
    // Unlike the Decimal form, which carries a negative percentage through, this one gives 0 for
    // it, and also when either number cannot be converted.
    if (!p || !v || p->units() <= 0)
        return CentavosVenda(0);
    return PercentualDaVenda(*p, *v);
}

// The parentheses keep each expression whole inside the product. Both are filled in by a single
// arg call, so a %2 within `valor` is not replaced in its turn.
QString SqlSomaPercentualVenda(const QString& valor, const QString& percentual)
{
    // The sum keeps four places; a hundredth of it cut to four more loses nothing the rounding to
    // the cent reads (its half cent is within the four).
    return QStringLiteral("cast(sum((%1) * (%2)) / 100 as numeric(18,2))").arg(valor, percentual);
}

ComissaoVenda ComissaoDaVenda(const std::vector<ItemComissaoVenda>& itens, const Decimal& base)
{
    ComissaoVenda c;
    std::vector<Decimal> valores;
    for (const ItemComissaoVenda& i : itens)
        valores.push_back(CentavosVenda(CentavosDaVenda(i.valor)));
    c.base = CentavosVenda(std::max<qint64>(CentavosDaVenda(base), 0));
    c.bases = PartilhaPorValorVenda(c.base, valores);
    // An empty list must not count as one rate, because the branch below reads the first item.
    bool umaTaxa = !itens.empty();
    for (const ItemComissaoVenda& i : itens)
        umaTaxa = umaTaxa && CentavosDaVenda(i.percentual) == CentavosDaVenda(itens.front().percentual);
    if (umaTaxa) {
        // The commission is taken once on the whole base and then shared. Three equal items on
        // 10,00 at 5 % share 0,50 as 0,17, 0,17 and 0,16; computed item by item they would add up
        // to 0,51.
        c.comissao = PercentualDaVenda(itens.front().percentual, c.base);
        c.comissoes = PartilhaPorValorVenda(c.comissao, valores);
        return c;
    }
    qint64 soma = 0;
    for (size_t n = 0; n < itens.size(); ++n) {
        // With mixed rates the rounding goes the other way: each item's commission is rounded on
        // its own share of the base, and the sale's is their sum.
        c.comissoes.push_back(PercentualDaVenda(itens[n].percentual, c.bases[n]));
        soma += CentavosDaVenda(c.comissoes.back());
    }
    c.comissao = CentavosVenda(soma);
    return c;
}

QString SqlBaseComissaoVenda(const QString& cabecalho)
{
    // Each line to the cent as its note writes it: the quantity at four places times the price, and
    // times the discount per unit.
    const auto linha = [](const QString& i) {
        // A null discount would make the whole line null and sum would skip it, losing the goods'
        // value, hence the coalesce.
        return QStringLiteral("cast(cast(%1.QUANTIDADE as numeric(18,4)) * %1.PRUNIT as numeric(18,2))"
                              " - cast(cast(%1.QUANTIDADE as numeric(18,4)) * coalesce(%1.DESCONTO, 0) as numeric(18,2))")
            .arg(i);
    };
    // A sum over no rows is null, and maxvalue gives null when any argument is, so both sums fall
    // back to 0. A negative or null DESCACRES takes nothing off, so an added amount does not raise
    // the base.
    return QStringLiteral("maxvalue(coalesce((select sum(%1) from MERCVENDAS bci where %2), 0)"
                          " - case when %3.DESCACRES > 0 then %3.DESCACRES else 0 end"
                          " - coalesce((select sum(%4) from DEVMERCVENDAS bcd where bcd.CDLOJA = %3.CDLOJA"
                          " and bcd.NBOLETOVENDA = %3.NBOLETO), 0), 0)")
        .arg(linha(QStringLiteral("bci")),
             JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("bci"), cabecalho), cabecalho,
             linha(QStringLiteral("bcd")));
}

// Rounds before adding, so it can differ from SqlSomaPercentualVenda: two rows of 0,10 at 5 % give
// 0,01 each and 0,02 here, against 0,01 there.
QString SqlSomaPercentualPorLinhaVenda(const QString& valor, const QString& percentual)
{
    // A hundredth of the four places at six is exact; the cast rounds it half away from zero.
    return QStringLiteral("sum(cast((%1) * (%2) / 100.00 as numeric(18,2)))").arg(valor, percentual);
}

// Each figure is taken to the cent before the sum. A negative discount raises the total.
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
    // A sale without a client has no limit to judge.
    if (cliente <= 0)
        return QString();
    const bool troca = substituida.numero > 0;
    Query q(t.database(), t);
    // Only open receivables due within the calendar month of `data` count; one due in an earlier
    // or later month is left out. In a change, the replaced sale's own rows are excluded, or its
    // old total would count beside the new one.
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
        // Which of the three names occur depends on the text of the condition, so only those found
        // in the statement are bound.
        for (const auto& [nome, valor] : daVenda)
            if (nomes.contains(nome, Qt::CaseInsensitive))
                q.setParam(nome, valor);
    }
    q.open();
    // A client that is not found gets a limit of 0, which counts as no limit, so the sale passes.
    const Centavos limite = q.eof() ? 0 : CentavosDe(q.field(0).value());
    const Centavos aberto = q.eof() ? 0 : CentavosDe(q.field(1).value());
    q.close();
    // Reaching the limit is allowed: with 1.000,00 of limit and 800,00 open, a note of 200,00
    // passes and one of 200,01 does not.
    if (limite <= 0 || aberto + totalNota <= limite)
        return QString();
    return QStringLiteral("O total da venda excedeu o limite de crédito assinalado para o cliente acima. "
                          "O mesmo está cadastrado no valor de R$ ")
        + FormataCentavos(limite) + QLatin1Char('.');
}

void TravaClientesDoLimite(Transaction& t, QList<int> clientes)
{
    // Sorting serves two ends: unique drops only neighbouring duplicates, and two postings that
    // share clients take the locks in the same order, so neither holds a row the other needs while
    // waiting for one of its own.
    std::sort(clientes.begin(), clientes.end());
    clientes.erase(std::unique(clientes.begin(), clientes.end()), clientes.end());
    Query trava(t.database(), t);
    trava.setSql(QStringLiteral("select CDCLIE from CLIENTES where CDCLIE = :CDCLIE with lock"));
    // One statement per client, so the rows are locked one at a time in the sorted order.
    for (const int cliente : clientes) {
        if (cliente <= 0)
            continue;
        trava.setParam(QStringLiteral("CDCLIE"), cliente);
        trava.open();
        trava.close();
    }
}
