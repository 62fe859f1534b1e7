/*
 * Saves and deletes returns of purchases, keeping four things in step: the return's header, its
 * product lines, their stock exits and the discounts it puts on the supplier's payables.
 * GravaDevolucaoCompra drives a save: number, header, quantity check, products, then payables. The
 * product and payable writers compare the wanted list with the stored one and apply only the
 * difference, so the stored lists must be what the database holds. ExcluiDevolucaoCompra reuses
 * the product writer with an empty wanted list. The work runs in the caller's transaction without
 * a commit here, and refusals are thrown, so the caller must roll back on an exception.
 */
#include "returns/LancamentoDevCompras.h"

#include "core/NotasEmitidas.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoCadastro.h"
#include "core/RegistroLido.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"
#include "finance/TitulosPagar.h"
#include "db/BrLocale.h"
#include "purchases/LancamentoCompras.h"
#include "stock/LancamentoEstoque.h"

#include <algorithm>
#include <cmath>

namespace {

// A colour as the tables keep it: never null.
QString CorDevCompra(const QString& cor)
{
    // In SQL an equality with NULL matches no row, so the statements that find a line by COR =
    // :COR depend on the empty string.
    return cor.isNull() ? QStringLiteral("") : cor;
}

// A line of the query's row: product, colour, description, the quantity of `quantidade`, price and IPI.
LinhaDevCompra LinhaLidaDevCompra(const Query& q, const char* quantidade)
{
    // The query must select all six columns. The quantity's name varies because purchase lines
    // keep it in QUANTFAT and return lines in QUANTIDADE.
    LinhaDevCompra l;
    l.produto = q.fieldByName(QStringLiteral("CDMRC")).asString();
    l.cor = CorDevCompra(q.fieldByName(QStringLiteral("COR")).asString());
    l.descricao = q.fieldByName(QStringLiteral("DESCRMERC")).asString();
    l.quantidade = q.fieldByName(QLatin1String(quantidade)).asFloat();
    l.prunit = q.fieldByName(QStringLiteral("PRUNIT")).asFloat();
    l.ipi = q.fieldByName(QStringLiteral("IPI")).asFloat();
    return l;
}

// What the rule reads of the header the editor gives.
QString NotaDevCompra(const DevolucaoCompra& d, const char* coluna = "NF")
{
    // NF is the purchase's note, matched against NDOCUM and NTITULO; NF1 is the one that goes with
    // the stock movement. Both are trimmed, since they are compared as text.
    return dbvalue::toString(d.valor(QLatin1String(coluna))).trimmed();
}

int FornecedorDevCompra(const DevolucaoCompra& d)
{
    // A header without a supplier gives 0.
    const QVariant v = d.valor(QStringLiteral("CDFRN"));
    return v.isNull() ? 0 : static_cast<int>(dbvalue::toInt64(v));
}

DocumentoEstoque DocumentoDevCompra(const QString& loja, int numero)
{
    // The exit and its reversal must name the same document, so both take it from here: type,
    // store and the return's number.
    return {QString::fromLatin1(TipoDocEstoque::DevolucaoCompra), loja, QString::number(numero)};
}

LinhaEstoque EstoqueDevCompra(const DevolucaoCompra& d, const LinhaDevCompra& l, const QString& usuario,
                              const QDateTime& agora)
{
    LinhaEstoque e;
    e.produto = l.produto;
    e.cor = CorDevCompra(l.cor);
    e.loja = d.loja;
    e.data = dbvalue::toDate(d.valor(QStringLiteral("DTDEVOL")));
    e.documento = QString::number(d.numero);
    e.codigo = QString::fromLatin1(MovDevolucaoCompra);
    e.quantidade = l.quantidade;
    // The value is quantity times price, without the IPI, rounded to the cent with halves away
    // from zero: 2.5 units at 1.25 make 3.125, kept as 3.13.
    e.valor = std::round(l.quantidade * l.prunit * 100.0) / 100.0;
    e.notaFiscal = NotaDevCompra(d, "NF1");
    e.usuario = usuario;
    e.quando = agora;
    return e;
}

const LinhaDevCompra* LinhaIgualDevCompra(const QList<LinhaDevCompra>& linhas, const LinhaDevCompra& l)
{
    // A line is known by product and colour, so one product in two colours is two lines. The
    // pointer leads into the list given and is good only while that list lives unchanged; nullptr
    // means no such line.
    for (const LinhaDevCompra& g : linhas)
        if (g.produto == l.produto && CorDevCompra(g.cor) == CorDevCompra(l.cor))
            return &g;
    return nullptr;
}

const TituloDevCompra* TituloIgualDevCompra(const QList<TituloDevCompra>& titulos, qint64 sequencia)
{
    // An entry is known by the payable's sequence alone, not by its parcel number. The pointer
    // leads into the caller's list.
    for (const TituloDevCompra& g : titulos)
        if (g.sequencia == sequencia)
            return &g;
    return nullptr;
}

// The payable locked and read first (a paid one refused): it was paid for what it owed with its
// discount, so the discount neither grows nor shrinks.
bool TravaTituloDevCompra(Transaction& t, qint64 sequencia)
{
    return TravaTituloDoDesconto(t, kTipoPagar, sequencia, kParcelaLiquidadaDevCompra);
}

// The discount taken back from a payable; one that no longer exists gets nothing.
void DevolveDescontoDevCompra(Transaction& t, qint64 sequencia, Centavos valor)
{
    // The lock stands first in the condition, so it is taken, and a paid payable refused, even
    // when the discount is zero. The amount goes in negated: an entry of 5000 cents changes the
    // payable's discount by -5000.
    if (TravaTituloDevCompra(t, sequencia) && valor != 0)
        AumentaDescontoTituloPagar(t, sequencia, -valor);
}

// The discount of a ticked payable taken from `anterior` to `novo`: a paid one is refused, and so is
// a raise beyond what it owes; one that no longer exists stops the save with the payables rules'
// message.
void MoveDescontoDevCompra(Transaction& t, qint64 sequencia, Centavos anterior, Centavos novo)
{
    MudaDescontoDaDevolucao(t, kTipoPagar, sequencia, anterior, novo, kParcelaLiquidadaDevCompra,
                            kDescontoAcimaDoSaldoDevCompra);
}

// A payable enters the return only when it is its purchase's own: the supplier's, of that note and
// store, and no agency sale's that writes its number into the same column.
void ConfereTituloDaCompraDevCompra(Transaction& t, const DevolucaoCompra& d, const TituloDevCompra& e)
{
    Query q(t.database(), t);
    // The condition on agency sales is appended as text after "and", so it has to be a bare
    // condition on the alias c.
    q.setSql(QStringLiteral("select count(*) from CONTASAPAGAR c where c.SEQUENCIA = :SEQUENCIA and c.CDLOJA = :CDLOJA "
                            "and c.CDFRN = :CDFRN and c.NTITULO = :NTITULO and ")
             + CondicaoPagarForaDaVendaAgencia(QStringLiteral("c")));
    q.setParam(QStringLiteral("SEQUENCIA"), e.sequencia);
    q.setParam(QStringLiteral("CDLOJA"), d.loja);
    q.setParam(QStringLiteral("CDFRN"), FornecedorDevCompra(d));
    q.setParam(QStringLiteral("NTITULO"), NotaDevCompra(d));
    q.open();
    // The count is above zero only when the sequence, store, supplier, note and agency condition
    // all hold for the same payable; one mismatch is enough to refuse the entry.
    const bool daCompra = q.field(0).asInteger() > 0;
    q.close();
    if (!daCompra)
        throw ErroDeEntrada(kTituloForaDaCompraDevCompra.arg(e.parcela));
}

QVariantMap ChaveDevCompra(const QString& loja, int numero)
{
    // The names match the parameters of the statements below, and callers add the product or
    // payable columns to their own copy.
    return {{QStringLiteral("CDLOJA"), loja}, {QStringLiteral("NBOLETO"), numero}};
}

// Nothing is returned twice: every line whose quantity grows is held against what is left of its
// purchase line, with the purchase's header locked so that another workstation returning the same
// purchase waits for this save to end, and sees it, before it checks.
void ConfereQuantidadesDevCompra(Transaction& t, const DevolucaoCompra& d, const QList<LinhaDevCompra>& linhas,
                                 const QList<LinhaDevCompra>& gravadas)
{
    Query trava(t.database(), t);
    trava.setSql(QStringLiteral("select NDOCUM from CABCOMPRAS where CDLOJA = :CDLOJA and CDFRN = :CDFRN and NDOCUM = :NDOCUM "
                                "with lock"));
    trava.setParam(QStringLiteral("CDLOJA"), d.loja);
    trava.setParam(QStringLiteral("CDFRN"), FornecedorDevCompra(d));
    trava.setParam(QStringLiteral("NDOCUM"), NotaDevCompra(d));
    trava.open();
    trava.close();
    for (const LinhaDevCompra& l : linhas) {
        const LinhaDevCompra* g = LinhaIgualDevCompra(gravadas, l);
        // A line kept or lowered passes without a query, so a return can still be reduced when
        // nothing is left to return. A new line has no stored match and is checked in every case.
        // The 1e-9 absorbs the noise of floating quantities.
        if (g && l.quantidade <= g->quantidade + 1e-9)
            continue;
        const QString nome = CorDevCompra(l.cor).isEmpty() ? l.produto
                                                           : QStringLiteral("%1 (embalagem %2)").arg(l.produto, l.cor);
        // This return's own number is left out of the sum, so the full new quantity is compared
        // and not just the increase. With 10 bought and 4 in other returns, 6 are left: raising
        // this return from 3 to 6 passes, and 7 is refused.
        const std::optional<double> resto =
            QuantidadeADevolverCompra(t, d.loja, FornecedorDevCompra(d), NotaDevCompra(d), l.produto, l.cor, d.numero);
        // No value means the purchase has no such product and colour, which is a different refusal
        // from having nothing left.
        if (!resto)
            throw ErroDeEntrada(QStringLiteral("O produto %1 não foi cadastrado na compra.").arg(nome));
        // The remainder can be negative when other returns already exceed the purchase; the
        // message then shows zero.
        if (l.quantidade > *resto + 1e-9)
            throw ErroDeEntrada(QStringLiteral("A quantidade devolvida do produto %1 é maior do que a que resta a devolver: %2.")
                                    .arg(nome, br::number(std::max(0.0, *resto), 2)));
    }
}

} // namespace

QList<LinhaDevCompra> ItensDaCompraDevolvida(Transaction& t, const QString& loja, int fornecedor, const QString& nota)
{
    // The inner join leaves out a purchase line whose product is no longer in MERCAD. The lines
    // come in the order of the purchase's items.
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select m.CDMRC, m.COR, m.PRUNIT, m.IPI, m.QUANTFAT, d.DESCRMERC from MERCCOMPRAS m "
                            "join MERCAD d on d.CDMRC = m.CDMRC "
                            "where m.CDLOJA = :CDLOJA and m.CDFRN = :CDFRN and m.NDOCUM = :NDOCUM order by m.ITEM"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("CDFRN"), fornecedor);
    q.setParam(QStringLiteral("NDOCUM"), nota);
    QList<LinhaDevCompra> r;
    for (q.open(); !q.eof(); q.next()) {
        LinhaDevCompra l = LinhaLidaDevCompra(q, "QUANTFAT");
        // The item keeps its IPI for all its units; the line keeps it per unit.
        l.ipi = l.ipi > 0 && l.quantidade != 0 ? l.ipi / l.quantidade : 0;
        r << l;
    }
    return r;
}

std::optional<double> AliquotaDaCompraDevolvida(Transaction& t, const QString& loja, int fornecedor, const QString& nota)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select first 1 PERCICMS from MERCCOMPRAS where CDLOJA = :CDLOJA and CDFRN = :CDFRN "
                            "and NDOCUM = :NDOCUM and PERCICMS is not null order by ITEM"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("CDFRN"), fornecedor);
    q.setParam(QStringLiteral("NDOCUM"), nota);
    q.open();
    // No value means that no item of the purchase has a rate, which the caller can tell from a
    // stored rate of 0. Otherwise the first item with a rate, in item order, answers for the whole
    // purchase.
    if (q.eof())
        return std::nullopt;
    return q.field(0).asFloat();
}

std::optional<double> QuantidadeADevolverCompra(Transaction& t, const QString& loja, int fornecedor, const QString& nota,
                                                const QString& produto, const QString& cor, int exceto)
{
    Query q(t.database(), t);
    // One row comes back with three figures: how many purchase items match, what they bought in
    // total, and what other returns of the same purchase hold. Two items of 6 and 4 of one product
    // count as 10. Cancelled returns are left out, and a null CANCELADO counts as not cancelled.
    // Purchase lines may have a null COR, hence the coalesce on that side.
    q.setSql(QStringLiteral("select count(*), coalesce(sum(QUANTFAT), 0), (select coalesce(sum(m.QUANTIDADE), 0) from DEVMERC m "
                            "join CABDEVCOMPRAS c on c.NBOLETO = m.NBOLETO and c.CDLOJA = m.CDLOJA where c.CDLOJA = :CDLOJA "
                            "and c.CDFRN = :CDFRN and c.NF = :NDOCUM and c.NBOLETO <> :EXCETO "
                            "and coalesce(c.CANCELADO, 'N') <> 'S' and m.CDMRC = :CDMRC "
                            "and m.COR = :COR) from MERCCOMPRAS where CDLOJA = :CDLOJA and CDFRN = :CDFRN "
                            "and NDOCUM = :NDOCUM and CDMRC = :CDMRC and coalesce(COR, '') = :COR"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("CDFRN"), fornecedor);
    q.setParam(QStringLiteral("NDOCUM"), nota);
    q.setParam(QStringLiteral("EXCETO"), exceto);
    q.setParam(QStringLiteral("CDMRC"), produto);
    q.setParam(QStringLiteral("COR"), CorDevCompra(cor));
    q.open();
    // An aggregate without grouping gives a row even when nothing matches, so the count, and not
    // the end of the query, tells whether the product was bought.
    if (q.field(0).asInteger() == 0)
        return std::nullopt;
    // This may be below zero; the caller limits what it shows.
    return q.field(1).asFloat() - q.field(2).asFloat();
}

QList<LinhaDevCompra> LinhasGravadasDevCompra(Transaction& t, const QString& loja, int numero)
{
    // The left join keeps a returned line whose product has left MERCAD, with no description: it
    // still has a stock exit to reverse. The IPI is already per unit here and is not divided
    // again.
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select v.CDMRC, v.COR, v.QUANTIDADE, v.PRUNIT, v.IPI, d.DESCRMERC from DEVMERC v "
                            "left join MERCAD d on d.CDMRC = v.CDMRC "
                            "where v.NBOLETO = :NBOLETO and v.CDLOJA = :CDLOJA order by v.CDMRC, v.COR"));
    q.setParam(QStringLiteral("NBOLETO"), numero);
    q.setParam(QStringLiteral("CDLOJA"), loja);
    QList<LinhaDevCompra> r;
    for (q.open(); !q.eof(); q.next())
        r << LinhaLidaDevCompra(q, "QUANTIDADE");
    return r;
}

QList<TituloDevCompra> TitulosGravadosDevCompra(Transaction& t, const QString& loja, int numero)
{
    // An entry is listed only while its payable exists in the store, because that join is an inner
    // one. A missing payment method only leaves its description empty.
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select d.*, m.DESCRMEIO from DEVTITULOS d "
                            "join CONTASAPAGAR c on c.SEQUENCIA = d.SEQCONTASPAGAR and c.CDLOJA = :CDLOJA "
                            "left join MEIOPGTO m on m.CDMPG = d.CDMPG "
                            "where d.NBOLETO = :NBOLETO and d.CDLOJA = :CDLOJA order by d.NPARCELA, d.SEQCONTASPAGAR"));
    q.setParam(QStringLiteral("NBOLETO"), numero);
    q.setParam(QStringLiteral("CDLOJA"), loja);
    QList<TituloDevCompra> r;
    for (q.open(); !q.eof(); q.next()) {
        TituloDevCompra e;
        e.parcela = q.fieldByName(QStringLiteral("NPARCELA")).asInteger();
        e.sequencia = q.fieldByName(QStringLiteral("SEQCONTASPAGAR")).asInteger();
        e.obs = q.fieldByName(QStringLiteral("OBS")).asString();
        // Held as cents, so that a changed discount can be found later by a plain comparison.
        e.valor = CentavosDe(q.fieldByName(QStringLiteral("VALORADESCONTAR")).value());
        e.meio = q.fieldByName(QStringLiteral("CDMPG")).asString().trimmed();
        e.descricaoMeio = q.fieldByName(QStringLiteral("DESCRMEIO")).asString();
        e.vencimento = q.fieldByName(QStringLiteral("DTVENC")).asDate();
        r << e;
    }
    return r;
}

// The sum of the lines as the return's note declares them: each line's exact (price + IPI) x
// quantity rounded half up to the cent once (the price at its four places, the quantity at six),
// never the rounding of a floating sum.
Centavos TotalDevCompra(const QList<LinhaDevCompra>& linhas)
{
    Centavos total = 0;
    for (const LinhaDevCompra& l : linhas) {
        // Take a price of 0.3350 and an IPI of 0.0100: the unit is 0.3450, and one unit rounds up
        // to 0.35, or 35 cents. Three such lines make 105 cents, while rounding their sum of 1.035
        // once would give 104. An empty list totals 0.
        const std::optional<Decimal> preco = Decimal::fromDouble(l.prunit, 4);
        const std::optional<Decimal> ipi = Decimal::fromDouble(l.ipi, 4);
        const std::optional<Decimal> quantidade = Decimal::fromDouble(l.quantidade, 6);
        const std::optional<Decimal> unitario = preco && ipi ? preco->plus(*ipi) : std::nullopt;
        const std::optional<Decimal> linha = unitario && quantidade ? unitario->times(*quantidade, 2) : std::nullopt;
        // A conversion, sum or product that fails leaves no value, and that carries through the
        // chain to this one test.
        if (!linha)
            throw ErroDeEntrada(QStringLiteral("O valor de uma linha da devolução passa do que o sistema guarda."));
        // At two decimal places the units are cents, so they add up as integers.
        total += linha->units();
    }
    return total;
}

QVariant DevolucaoCompra::valor(const QString& coluna) const
{
    return ValorCadastro(colunas, coluna);
}

void DevolucaoCompra::poe(const QString& coluna, const QVariant& v)
{
    PoeValorCadastro(colunas, coluna, v);
}

int GravaDevolucaoCompra(Transaction& t, const DevolucaoCompra& devolucao, const QList<LinhaDevCompra>& linhas,
                         const QList<TituloDevCompra>& titulos, const QList<LinhaDevCompra>& linhasGravadas,
                         const QList<TituloDevCompra>& titulosGravados, const QString& usuario, const QDateTime& agora)
{
    // A copy, because a new return gets its number here while the caller's object stays as it was;
    // the number goes back as the result.
    DevolucaoCompra d = devolucao;
    const bool inclusao = d.numero == 0;
    if (inclusao) {
        Query q(t.database(), t);
        // Firebird's generators stand outside the transaction: two workstations do not draw the
        // same number, and a save that is rolled back leaves a gap.
        q.setSql(QStringLiteral("select gen_id(GEN_DEVCOMPRA, 1) from RDB$DATABASE"));
        q.open();
        d.numero = q.field(0).asInteger();
    }
    const QStringList chave{QStringLiteral("CDLOJA"), QStringLiteral("NBOLETO")};
    // The header the editor gives, less the key and what the rule writes itself.
    const QStringList daRegra{QStringLiteral("TOTBOLETO"), QStringLiteral("NFE"), QStringLiteral("USUARIOCAD"),
                              QStringLiteral("DATACAD"), QStringLiteral("USUARIOALT"), QStringLiteral("DATAALT")};
    ValoresCadastro colunas;
    // Both lists are in upper case, so the names are compared that way. A total, user or date that
    // comes with the header is dropped here, and the values appended below are the only ones
    // written.
    for (const auto& [coluna, valor] : d.colunas)
        if (!chave.contains(coluna.toUpper()) && !daRegra.contains(coluna.toUpper()))
            colunas.append({coluna.toUpper(), valor});
    colunas.append({QStringLiteral("TOTBOLETO"), ValorMonetario(TotalDevCompra(linhas))});
    // Written only on a new return; an alteration sends no NFE at all, so the stored one stays.
    if (inclusao)
        colunas.append({QStringLiteral("NFE"), 0});
    colunas.append({inclusao ? QStringLiteral("USUARIOCAD") : QStringLiteral("USUARIOALT"), usuario});
    colunas.append({inclusao ? QStringLiteral("DATACAD") : QStringLiteral("DATAALT"), agora});
    // An alteration first holds the header as the editor read it against the stored one, under its
    // lock: another workstation's save since then would be undone in silence.
    GravaLinhaCadastro(t, {QStringLiteral("CABDEVCOMPRAS"), chave, {d.loja, d.numero}, inclusao, colunas, d.lido});
    // The check comes before the lines and stock change, and after the number is known, since it
    // needs that number to leave this return out.
    ConfereQuantidadesDevCompra(t, d, linhas, linhasGravadas);
    GravaProdutosDevCompra(t, d, linhas, linhasGravadas, usuario, agora);
    // An unticked box keeps no discount: every stored entry is taken back.
    const bool descontaTitulos = NotaDevCompra(d, "TIPOCRED") == QLatin1String("D");
    GravaTitulosDevCompra(t, d, descontaTitulos ? titulos : QList<TituloDevCompra>{}, titulosGravados);
    return d.numero;
}

void GravaProdutosDevCompra(Transaction& t, const DevolucaoCompra& d, const QList<LinhaDevCompra>& linhas,
                            const QList<LinhaDevCompra>& gravadas, const QString& usuario, const QDateTime& agora)
{
    // Works by difference in two passes: stored lines missing from the new list are reversed and
    // deleted, then the rest are updated or inserted. An empty new list therefore removes every
    // stored line, which is how a deletion uses it.
    TLancamentoEstoque estoque(t);
    const DocumentoEstoque doc = DocumentoDevCompra(d.loja, d.numero);
    auto chave = [&](const LinhaDevCompra& l) {
        QVariantMap c = ChaveDevCompra(d.loja, d.numero);
        c[QStringLiteral("CDMRC")] = l.produto;
        c[QStringLiteral("COR")] = CorDevCompra(l.cor);
        return c;
    };
    // Lines the user removed go first, with their exits; not from a note in force, whose items
    // are what the authority holds.
    bool notaConferida = false;
    for (const LinhaDevCompra& g : gravadas) {
        if (LinhaIgualDevCompra(linhas, g))
            continue;
        if (!notaConferida) {
            // Asked once, at the first line that really goes; a save that removes nothing does not
            // ask.
            RecusaExclusaoDaNotaEmVigor(t, {NotaEmitida::DevolucaoCompra, d.loja, d.numero});
            notaConferida = true;
        }
        // The reversal is built from the stored line, with the quantity and price that were
        // posted, and not from anything the editor now shows.
        estoque.Estorna(doc, {EstoqueDevCompra(d, g, usuario, agora)});
        ExecutaSql(t,
                   QStringLiteral("delete from DEVMERC where NBOLETO = :NBOLETO and CDLOJA = :CDLOJA and CDMRC = :CDMRC "
                                  "and COR = :COR"),
                   chave(g));
    }
    for (const LinhaDevCompra& l : linhas) {
        QVariantMap c = chave(l);
        c[QStringLiteral("QUANTIDADE")] = l.quantidade;
        if (const LinhaDevCompra* g = LinhaIgualDevCompra(gravadas, l)) {
            // Of a line already stored only the quantity changes; its price and IPI stay as first
            // written. Going from 5 to 3 units stored at 10.00 reverses an exit of 50.00 and posts
            // one of 30.00, whatever price the new line carries.
            ExecutaSql(t,
                       QStringLiteral("update DEVMERC set QUANTIDADE = :QUANTIDADE where NBOLETO = :NBOLETO "
                                      "and CDLOJA = :CDLOJA and CDMRC = :CDMRC and COR = :COR"),
                       c);
            // An unchanged quantity leaves the stock movement alone.
            if (g->quantidade != l.quantidade) {
                // The exit is made again with the new quantity, at the stored price.
                LinhaDevCompra nova = *g;
                nova.quantidade = l.quantidade;
                estoque.Estorna(doc, {EstoqueDevCompra(d, *g, usuario, agora)});
                estoque.Lanca(doc, EstoqueDevCompra(d, nova, usuario, agora));
            }
            continue;
        }
        c[QStringLiteral("PRUNIT")] = l.prunit;
        // The IPI per unit is stored in cents: 0.125 becomes 0.13. The price is passed as it came.
        c[QStringLiteral("IPI")] = std::round(l.ipi * 100.0) / 100.0;
        ExecutaSql(t,
                   QStringLiteral("insert into DEVMERC (NBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, IPI, CDLOJA) values "
                                  "(:NBOLETO, :CDMRC, :COR, :QUANTIDADE, :PRUNIT, :IPI, :CDLOJA)"),
                   c);
        estoque.Lanca(doc, EstoqueDevCompra(d, l, usuario, agora));
    }
}

void GravaTitulosDevCompra(Transaction& t, const DevolucaoCompra& d, const QList<TituloDevCompra>& titulos,
                           const QList<TituloDevCompra>& gravados)
{
    // Entries no longer wanted go first. An empty list, as given when the return does not discount
    // payables, takes back every stored one.
    for (const TituloDevCompra& g : gravados) {
        if (TituloIgualDevCompra(titulos, g.sequencia))
            continue;
        // The stored amount is returned before the entry is deleted. A payable paid since then is
        // refused by the lock, which stops the whole save.
        DevolveDescontoDevCompra(t, g.sequencia, g.valor);
        QVariantMap c = ChaveDevCompra(d.loja, d.numero);
        c[QStringLiteral("SEQ")] = g.sequencia;
        ExecutaSql(t,
                   QStringLiteral("delete from DEVTITULOS where NBOLETO = :NBOLETO and CDLOJA = :CDLOJA "
                                  "and SEQCONTASPAGAR = :SEQ"),
                   c);
    }
    for (const TituloDevCompra& e : titulos) {
        QVariantMap c = ChaveDevCompra(d.loja, d.numero);
        c[QStringLiteral("SEQ")] = e.sequencia;
        c[QStringLiteral("NPARCELA")] = e.parcela;
        // The note is cut to its first 40 characters.
        c[QStringLiteral("OBS")] = e.obs.left(40);
        c[QStringLiteral("VALOR")] = ValorMonetario(e.valor);
        c[QStringLiteral("CDMPG")] = ValorTextoOuNulo(e.meio);
        c[QStringLiteral("DTVENC")] = ValorDataOuNulo(e.vencimento);
        if (const TituloDevCompra* g = TituloIgualDevCompra(gravados, e.sequencia)) {
            ExecutaSql(t,
                       QStringLiteral("update DEVTITULOS set NPARCELA = :NPARCELA, OBS = :OBS, VALORADESCONTAR = :VALOR, "
                                      "CDMPG = :CDMPG, DTVENC = :DTVENC where NBOLETO = :NBOLETO and CDLOJA = :CDLOJA "
                                      "and SEQCONTASPAGAR = :SEQ"),
                       c);
            // The payable is touched only when the amount changes, so the other fields of an entry
            // can be saved without moving its discount. The move gets the stored and the new
            // amounts: from 10000 to 15000 cents is a raise of 5000.
            if (e.valor != g->valor)
                MoveDescontoDevCompra(t, e.sequencia, g->valor, e.valor);
            continue;
        }
        ExecutaSql(t,
                   QStringLiteral("insert into DEVTITULOS (NBOLETO, SEQCONTASPAGAR, CDLOJA, NPARCELA, OBS, VALORADESCONTAR, "
                                  "CDMPG, DTVENC) values (:NBOLETO, :SEQ, :CDLOJA, :NPARCELA, :OBS, :VALOR, :CDMPG, :DTVENC)"),
                   c);
        // Locked and read by the move first: one gone is told by the payables rules.
        MoveDescontoDevCompra(t, e.sequencia, 0, e.valor);
        // A refusal at this point comes after the insert and the discount, so only the caller's
        // rollback undoes them.
        ConfereTituloDaCompraDevCompra(t, d, e);
    }
}

bool CompraDevolvidaTemParcelaPaga(Transaction& t, const QString& loja, int fornecedor, const QString& nota)
{
    Query q(t.database(), t);
    // Looks at the whole purchase, not just at the payables this return discounted: one parcel
    // with situation P is enough for true.
    q.setSql(QStringLiteral("select count(*) from CONTASAPAGAR c where c.CDLOJA = :CDLOJA and c.CDFRN = :CDFRN "
                            "and c.NTITULO = :NTITULO and c.SITUACAO = 'P' and ")
             + CondicaoPagarForaDaVendaAgencia(QStringLiteral("c")));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("CDFRN"), fornecedor);
    q.setParam(QStringLiteral("NTITULO"), nota);
    q.open();
    return q.field(0).asInteger() > 0;
}

void ExcluiDevolucaoCompra(Transaction& t, const QString& loja, int numero)
{
    Query cab(t.database(), t);
    // The return locked until the commit: an alteration at another workstation waits for it.
    cab.setSql(QStringLiteral("select CDFRN, NF, DTDEVOL, NF1 from CABDEVCOMPRAS where NBOLETO = :NBOLETO and CDLOJA = :CDLOJA "
                              "with lock"));
    cab.setParam(QStringLiteral("NBOLETO"), numero);
    cab.setParam(QStringLiteral("CDLOJA"), loja);
    cab.open();
    // No row means the return was deleted meanwhile, and the user is told so.
    if (cab.eof())
        throw ErroDeEntrada(RegistroLido::MensagemExcluido());
    // Asked before anything is changed, and also for a return that has no lines.
    RecusaExclusaoDaNotaEmVigor(t, {NotaEmitida::DevolucaoCompra, loja, numero});
    DevolucaoCompra d;
    d.numero = numero;
    d.loja = loja;
    d.poe(QStringLiteral("CDFRN"), cab.fieldByName(QStringLiteral("CDFRN")).asInteger());
    d.poe(QStringLiteral("NF"), cab.fieldByName(QStringLiteral("NF")).asString().trimmed());
    cab.close();

    Query tit(t.database(), t);
    // Read from DEVTITULOS alone, so an entry whose payable no longer exists is listed too; giving
    // its discount back later does nothing.
    tit.setSql(QStringLiteral("select SEQCONTASPAGAR, VALORADESCONTAR from DEVTITULOS where NBOLETO = :NBOLETO "
                              "and CDLOJA = :CDLOJA"));
    tit.setParam(QStringLiteral("NBOLETO"), numero);
    tit.setParam(QStringLiteral("CDLOJA"), loja);
    QList<TituloDevCompra> titulos;
    for (tit.open(); !tit.eof(); tit.next()) {
        TituloDevCompra e;
        e.sequencia = tit.field(0).asInteger();
        e.valor = CentavosDe(tit.field(1).value());
        titulos << e;
    }
    tit.close();
    // A paid title's discount is never given back. The purchase's payables and the discounted ones
    // are locked before they are read: a payment at another workstation while the question waited
    // is seen here, and one under way fails on the lock.
    if (!titulos.isEmpty()) {
        // Only a return with discounts gets here: without them it can be deleted even if the
        // purchase has paid parcels.
        Query trava(t.database(), t);
        trava.setSql(QStringLiteral("select c.SEQUENCIA from CONTASAPAGAR c where c.CDLOJA = :CDLOJA and c.CDFRN = :CDFRN "
                                    "and c.NTITULO = :NTITULO and ")
                     + CondicaoPagarForaDaVendaAgencia(QStringLiteral("c")) + QStringLiteral(" with lock"));
        trava.setParam(QStringLiteral("CDLOJA"), loja);
        trava.setParam(QStringLiteral("CDFRN"), FornecedorDevCompra(d));
        trava.setParam(QStringLiteral("NTITULO"), NotaDevCompra(d));
        // Firebird locks each row as it is fetched, so the empty loop has to run to the end for
        // every payable of the purchase to be held.
        for (trava.open(); !trava.eof(); trava.next()) {
        }
        trava.close();
        // The discounted payables are locked again by sequence, because one of them may no longer
        // match the purchase's store, supplier and note.
        trava.setSql(QStringLiteral("select SITUACAO from CONTASAPAGAR where SEQUENCIA = :SEQUENCIA with lock"));
        bool paga = false;
        for (const TituloDevCompra& e : titulos) {
            trava.setParam(QStringLiteral("SEQUENCIA"), e.sequencia);
            trava.open();
            // A payable that is gone counts as not paid. The loop goes on after finding a paid
            // one, so the answer is given once, after all the rows are read.
            paga = paga || (!trava.eof() && trava.field(0).asString().trimmed() == QLatin1String("P"));
            trava.close();
        }
        if (paga || CompraDevolvidaTemParcelaPaga(t, loja, FornecedorDevCompra(d), NotaDevCompra(d)))
            throw ErroDeEntrada(kParcelaLiquidadaDevCompra);
    }

    // Every exit goes with the counters it moved.
    GravaProdutosDevCompra(t, d, {}, LinhasGravadasDevCompra(t, loja, numero), QString(), QDateTime());
    // The amounts come from the list read above, and go back while the entries that recorded them
    // still exist.
    for (const TituloDevCompra& e : titulos)
        DevolveDescontoDevCompra(t, e.sequencia, e.valor);
    // The three tables share the same two key columns, so one map serves them all; the header goes
    // last, after the rows that belong to it.
    const QVariantMap c = ChaveDevCompra(loja, numero);
    for (const char* tabela : {"DEVMERC", "DEVTITULOS", "CABDEVCOMPRAS"})
        ExecutaSql(t,
                   QStringLiteral("delete from %1 where NBOLETO = :NBOLETO and CDLOJA = :CDLOJA").arg(QLatin1String(tabela)),
                   c);
}
