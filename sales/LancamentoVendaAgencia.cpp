/*
 * Writes, changes and deletes an agency sale: its header in CABVENDAST, items in MERCVENDAST,
 * instalments in PARCVENDAST, and the receivables, payables and account entries they post. A save
 * enters through GravaVendaAgencia, which for a new sale checks the clients and the credit limit,
 * takes a number and inserts the header, and for a stored one undoes the old posting before
 * updating the header; both then post through LancaVendaAgencia. The undo, shared with the
 * deletion, finds the finance rows through the stored header's key and the stored instalments, so
 * the instalments must still be there while the finance is removed. Saving, posting, undoing and
 * deleting each run in their own savepoint inside the caller's transaction, and a refusal is an
 * exception that leaves it.
 */
#include "sales/LancamentoVendaAgencia.h"

#include "core/ClientesRepresentante.h"
#include "core/Contadores.h"
#include "core/ErroAplicacao.h"
#include "core/OrigemTitulos.h"
#include "core/RegistroLido.h"
#include "core/UsuarioFez.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/Savepoint.h"
#include "db/UpdateSql.h"
#include "finance/RegrasFinanceiras.h"
#include "finance/TitulosPagar.h"
#include "sales/RegrasVendas.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

// `r` is the alias the receivables table has in the statement that embeds the condition. Both
// kTitulosDaAgencia and VendaAgenciaSubstituida pass "r", so a row without the mark is judged
// alike when it is deleted and when the credit limit leaves it out.
QString TituloSemMarcaDaVendaAgencia(const QString& r)
{
    return CondicaoTituloSemMarcaDaVendaAgencia(r);
}

namespace {

// The values of one statement, each bound by name (db/Query.h's ExecutaSql writes with them).
using ParametrosAgencia = QVariantMap;

// Gives back the same query it was handed, so a caller can chain open() to it. A name that occurs
// several times in the text is bound once.
Query& PreparaAgencia(Query& q, const QString& sql, const ParametrosAgencia& parametros)
{
    q.setSql(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.setParam(it.key(), it.value());
    return q;
}

// Reads the first column of the first row as a number. It serves counts and also the "select first
// 1" guards, whose value is the number of a return; the callers take 0 as nothing found.
int ContaAgencia(Transaction& t, const QString& sql, const ParametrosAgencia& parametros)
{
    Query q(t.database(), t);
    PreparaAgencia(q, sql, parametros).open();
    const int n = q.field(0).asInteger();
    q.close();
    return n;
}

// Takes an amount already in cents, with a fraction left over from a percentage, and rounds halves
// away from zero: 333.5 gives 334.
Centavos ArredondaAgencia(double centavos)
{
    return static_cast<Centavos>(std::llround(centavos));
}

// The receivables the sale's save posted: its mark, or (rows written before the mark) what that
// posting wrote into them; only while the sale has stored instalments.
const QString kTitulosDaAgencia = QStringLiteral(
    "from CONTASARECEBER r where r.CDLOJA = :CDLOJA and r.NBOLETO = :NBOLETO "
    "and exists (select 1 from PARCVENDAST p where p.CDLOJA = :CDLOJA and p.NBOLETO = :NBOLETO) "
    "and (r.ORIGEM = 'T' or (r.ORIGEM is null and ") + TituloSemMarcaDaVendaAgencia(QStringLiteral("r")) + QStringLiteral("))");
// The representative's payables of the sale: its mark or, written before the mark, its history; a
// purchase's of the same note number for the same firm never.
const QString kPagarDaAgencia = QStringLiteral(
    "from CONTASAPAGAR where CDFRN = :CDFRN and NTITULO = :NTITULO and CDLOJA = :CDLOJA and HISTORICO = :HIST "
    "and (ORIGEM = 'T' or ORIGEM is null)");

// The values for every use of kTitulosDaAgencia, whose names the text repeats inside its subquery
// on the instalments.
ParametrosAgencia ParametrosTitulosAgencia(const ChaveVendaAgencia& c)
{
    return {{QStringLiteral("CDLOJA"), c.loja}, {QStringLiteral("NBOLETO"), c.numero}};
}

// The payable carries the sale number as text in NTITULO, so sale 120 is looked up as "120", the
// form PostaFinanceiroAgencia writes. If the two forms parted, the undo would no longer find the
// payables. The creditor is the one in the key, which is the stored one when the key comes from
// LeChaveVendaAgencia.
ParametrosAgencia ParametrosPagarAgencia(const ChaveVendaAgencia& c)
{
    return {{QStringLiteral("CDFRN"), c.credor},
            {QStringLiteral("NTITULO"), QString::number(c.numero)},
            {QStringLiteral("CDLOJA"), c.loja},
            {QStringLiteral("HIST"), kHistoricoVendaTerceiros}};
}

// Works on a copy, so the caller's list keeps its order; instalments with the same number stay in
// the order they were given.
QList<ParcelaVendaAgencia> ParcelasEmOrdemAgencia(const VendaAgenciaLancada& v)
{
    QList<ParcelaVendaAgencia> p = v.parcelas;
    std::stable_sort(p.begin(), p.end(), [](const auto& a, const auto& b) { return a.parcela < b.parcela; });
    return p;
}

// Writes one item under the sale's store and number, with both type columns fixed at 'T';
// LeItensVendaAgencia filters on TIPOOPER = 'T' and would not show the row otherwise.
void InsereItemAgencia(Transaction& t, const VendaAgenciaLancada& v, const ItemVendaAgencia& i)
{
    // The cost is copied from the product at the moment of the insert, so a later change of CUSTO
    // leaves the sale as it was. A product without a cost gives 0 instead of null.
    ExecutaSql(t,
                   QStringLiteral("insert into MERCVENDAST (CDLOJA, ITEM, NBOLETO, LOTE, CDMRC, NPEDIDO, QUANTIDADE, "
                                  "PRUNIT, DESCONTO, COMISSAOPRODVENDA, PRCUSTO, TBOLETO, TIPOOPER) "
                                  "values (:CDLOJA, :ITEM, :NBOLETO, :LOTE, :CDMRC, :NPEDIDO, :QUANTIDADE, :PRUNIT, "
                                  ":DESCONTO, :COMISSAO, coalesce((select CUSTO from MERCAD where CDMRC = :CDMRC), 0), "
                                  "'T', 'T')"),
                   {{QStringLiteral("CDLOJA"), v.loja},
                    {QStringLiteral("ITEM"), i.item},
                    {QStringLiteral("NBOLETO"), v.numero},
                    {QStringLiteral("LOTE"), ValorTextoOuNulo(i.lote)},
                    {QStringLiteral("CDMRC"), i.produto},
                    {QStringLiteral("NPEDIDO"), i.pedido},
                    {QStringLiteral("QUANTIDADE"), i.quantidade},
                    {QStringLiteral("PRUNIT"), i.preco},
                    {QStringLiteral("DESCONTO"), i.desconto},
                    {QStringLiteral("COMISSAO"), i.comissao}});
}

// Posts one instalment in up to two steps: the full `valor` through the payment means' rule, which
// yields a receivable or an entry, then the representative's `valorc` as a payable. With valor
// 10000 and valorc 4000 cents, a means that makes a receivable gives 10000 to receive from
// clienteReceber and 4000 to pay to credor; where no receivable comes back, the second step is
// skipped.
void PostaFinanceiroAgencia(Transaction& t, const VendaAgenciaLancada& v, const ParcelaVendaAgencia& p,
                            const AutorFinanceiro& autor)
{
    ParcelaDocumento d;
    d.numero = v.numero;
    d.dataDocumento = v.data;
    d.parcela = p.parcela;
    d.vencimento = p.vencimento;
    d.valor = p.valor;
    d.meio = p.meio;
    d.conta = p.conta;
    d.documentoParcela = p.documento;
    // A missing cheque type goes as -1, because toInt() on a null would give 0 and could be taken
    // for a type numbered 0.
    d.tipoCheque = p.tipoCheque.isNull() ? -1 : p.tipoCheque.toInt();
    d.cliente = v.clienteReceber;
    // The receivable's title number is the invoice number, while the payable below uses the sale
    // number; a search for one by the other's value finds nothing.
    d.ntitulo = v.notaFiscal.trimmed();
    d.representante = v.representante;
    d.historicoTitulo = v.nomeCliente;
    RegraDocumento regra;
    // This history and the mark on the next line are what the undo recognises its account entries
    // by: the mark first, the history for rows that have no mark.
    regra.historico = kHistoricoVendaTerceiros;
    regra.origem = OrigemFinanceira::VendaAgencia;
    // The result tells which way the payment means went: `titulo` is 0 when no receivable was
    // made.
    const PostagemParcela postagem = PostaParcelaDocumento(t, d, regra, autor);
    // The representative's share goes with a receivable only: an entry's money is the firm's.
    if (postagem.titulo == 0 || p.valorc <= 0)
        return;
    // Creditor, sale number and history set here are part of the condition in kPagarDaAgencia. A
    // change to one of them has to be made in ParametrosPagarAgencia too, or the undo leaves the
    // payable behind and the next save adds a second one.
    TituloPagar pagar;
    pagar.fornecedor = v.credor;
    pagar.conta = p.conta;
    pagar.ntitulo = QString::number(v.numero);
    pagar.dtitulo = v.data;
    pagar.parcela = p.parcela;
    pagar.vencimento = p.vencimento;
    pagar.meio = p.meio;
    pagar.valor = p.valorc;
    pagar.historico = kHistoricoVendaTerceiros;
    pagar.origem = OrigemFinanceira::VendaAgencia;
    InsereTituloPagar(t, pagar, autor);
}

// Stores the instalment itself, in money values converted from cents and with blank texts and a
// zero account as null. An instalment with a blank store takes the sale's; otherwise the lookups
// by the sale's store and number would miss it, and so would the undo of its finance, which asks
// for a stored instalment.
void InsereParcelaAgencia(Transaction& t, const VendaAgenciaLancada& v, const ParcelaVendaAgencia& p)
{
    ExecutaSql(t,
                   QStringLiteral("insert into PARCVENDAST (TIPOCHEQUE, NPARCELA, DTVENC, VALOR, VALORC, HISTORICO, "
                                  "CDMPG, CODCONTA, NDOCUM, CDLOJA, NBOLETO, DTITULO) values (:TIPOCHEQUE, :NPARCELA, "
                                  ":DTVENC, :VALOR, :VALORC, :HISTORICO, :CDMPG, :CODCONTA, :NDOCUM, :CDLOJA, :NBOLETO, "
                                  ":DTITULO)"),
                   {{QStringLiteral("TIPOCHEQUE"), p.tipoCheque},
                    {QStringLiteral("NPARCELA"), p.parcela},
                    {QStringLiteral("DTVENC"), p.vencimento},
                    {QStringLiteral("VALOR"), ValorMonetario(p.valor)},
                    {QStringLiteral("VALORC"), ValorMonetario(p.valorc)},
                    {QStringLiteral("HISTORICO"), ValorTextoOuNulo(p.historico)},
                    {QStringLiteral("CDMPG"), ValorTextoOuNulo(p.meio)},
                    {QStringLiteral("CODCONTA"), ValorNumeroOuNulo(p.conta)},
                    {QStringLiteral("NDOCUM"), ValorTextoOuNulo(p.documento)},
                    {QStringLiteral("CDLOJA"), p.loja.trimmed().isEmpty() ? v.loja : p.loja.trimmed()},
                    {QStringLiteral("NBOLETO"), v.numero},
                    {QStringLiteral("DTITULO"), v.data}});
}

} // namespace

// Reads from the stored header what is needed to find and rebuild the sale's finance: creditor,
// both clients, representative and invoice number. When there is no such 'T' header the key comes
// back unfilled, and the callers recognise that by numero being 0.
ChaveVendaAgencia LeChaveVendaAgencia(Transaction& t, const QString& loja, int numero)
{
    Query q(t.database(), t);
    PreparaAgencia(q,
                   QStringLiteral("select CDFRN1, CDCLIE1, CDCOM, NF, CDCLIE from CABVENDAST where CDLOJA = :CDLOJA "
                                  "and NBOLETO = :NBOLETO and TBOLETO = 'T'"),
                   {{QStringLiteral("CDLOJA"), loja}, {QStringLiteral("NBOLETO"), numero}})
        .open();
    ChaveVendaAgencia c;
    if (!q.eof()) {
        c.loja = loja;
        c.numero = numero;
        c.credor = q.field(0).asInteger();
        c.clienteReceber = q.field(1).asInteger();
        c.representante = q.field(2).asString().trimmed();
        c.notaFiscal = q.field(3).isNull() ? QString() : q.field(3).asString().trimmed();
        c.cliente = q.field(4).asInteger();
    }
    q.close();
    return c;
}

// Returns the items in item order for display, with the product's description. The joins are
// inner, so a row appears while both its product and its store are registered.
QList<ItemVendaAgenciaLido> LeItensVendaAgencia(Transaction& t, const QString& loja, int numero)
{
    Query q(t.database(), t);
    PreparaAgencia(q,
                   QStringLiteral("select i.ITEM, i.CDMRC, i.LOTE, i.NPEDIDO, i.QUANTIDADE, i.PRUNIT, i.DESCONTO, "
                                  "i.COMISSAOPRODVENDA, m.DESCRMERC from MERCVENDAST i join MERCAD m on m.CDMRC = i.CDMRC "
                                  "join LOJA l on l.CDLOJA = i.CDLOJA where i.TIPOOPER = 'T' and i.NBOLETO = :NBOLETO "
                                  "and i.CDLOJA = :CDLOJA order by i.ITEM"),
                   {{QStringLiteral("CDLOJA"), loja}, {QStringLiteral("NBOLETO"), numero}});
    QList<ItemVendaAgenciaLido> itens;
    for (q.open(); !q.eof(); q.next()) {
        ItemVendaAgenciaLido i;
        i.item = q.field(0).asInteger();
        i.produto = q.field(1).asString().trimmed();
        i.lote = q.field(2).isNull() ? QString() : q.field(2).asString().trimmed();
        i.pedido = q.field(3).asInteger();
        // The quantity keeps its fractions, unlike the money columns below, which pass through
        // whole cents: 1235 cents come back as 12.35.
        i.quantidade = q.field(4).value().toDouble();
        i.preco = static_cast<double>(CentavosDe(q.field(5).value())) / 100.0;
        i.desconto = static_cast<double>(CentavosDe(q.field(6).value())) / 100.0;
        i.comissao = static_cast<double>(CentavosDe(q.field(7).value())) / 100.0;
        i.descricao = q.field(8).asString().trimmed();
        itens << i;
    }
    q.close();
    return itens;
}

// Reads the instalments back in number order in the shape LancaVendaAgencia takes, so they can be
// shown, edited and posted again. Amounts stay in cents here, not in currency units as the item
// prices do.
QList<ParcelaVendaAgencia> LeParcelasVendaAgencia(Transaction& t, const QString& loja, int numero)
{
    Query q(t.database(), t);
    PreparaAgencia(q,
                   QStringLiteral("select p.NPARCELA, p.CDLOJA, p.DTVENC, p.VALOR, p.VALORC, p.CDMPG, p.CODCONTA, "
                                  "p.HISTORICO, p.NDOCUM, p.TIPOCHEQUE from PARCVENDAST p join LOJA l on l.CDLOJA = p.CDLOJA "
                                  "where p.CDLOJA = :CDLOJA and p.NBOLETO = :NBOLETO order by p.NPARCELA"),
                   {{QStringLiteral("CDLOJA"), loja}, {QStringLiteral("NBOLETO"), numero}});
    QList<ParcelaVendaAgencia> parcelas;
    for (q.open(); !q.eof(); q.next()) {
        ParcelaVendaAgencia p;
        p.parcela = q.field(0).asInteger();
        p.loja = q.field(1).asString().trimmed();
        p.vencimento = q.field(2).value().toDate();
        p.valor = CentavosDe(q.field(3).value());
        p.valorc = CentavosDe(q.field(4).value());
        p.meio = q.field(5).isNull() ? QString() : q.field(5).asString().trimmed();
        p.conta = q.field(6).asInteger();
        p.historico = q.field(7).isNull() ? QString() : q.field(7).asString();
        p.documento = q.field(8).isNull() ? QString() : q.field(8).asString().trimmed();
        // Kept as a QVariant so that a null cheque type stays null through an edit and is not
        // stored again as 0.
        p.tipoCheque = q.field(9).value();
        parcelas << p;
    }
    q.close();
    return parcelas;
}

// Advances the counter in the caller's transaction. GravaVendaAgencia calls it after its client
// and credit checks, so a sale refused by them has not touched the counter.
int ProximoNumeroVendaAgencia(Transaction& t)
{
    return AvancaContador(t, QStringLiteral("SEQVENDAST"));
}

// Builds the instalments from the terms in two percentage steps: `valor` is percComis of the
// instalment's share of the note, and `valorc` is perc of that `valor`, not of the note. A share
// of 10000 cents with percComis 10 and perc 40 gives valor 1000 and valorc 400. Terms that cannot
// be split raise ErroFinanceiro with the message of the split.
QList<ParcelaVendaAgencia> GeraParcelasAgencia(QStringList& prazos, const GeracaoParcelasAgencia& g)
{
    // The shares are the sale's own split of the note total among the terms.
    const ParcelasDosPrazos divisao = ParcelasDaVenda(prazos, CentavosVenda(g.totalNota));
    if (!divisao.mensagem.isEmpty())
        throw ErroFinanceiro(divisao.mensagem);
    // `prazos` is changed for the caller: when no term was given, its first entry becomes "0", so
    // that the form shows the term really used. The list may be empty, hence the padding before
    // index 0 is written.
    if (divisao.semPrazo) {
        while (prazos.isEmpty())
            prazos << QString();
        prazos[0] = QStringLiteral("0");
    }
    QList<ParcelaVendaAgencia> parcelas;
    for (const ParcelaDoPrazo& d : divisao.parcelas) {
        ParcelaVendaAgencia p;
        p.parcela = d.numero;
        p.loja = g.loja;
        // The due date counts calendar days from the sale date; a term of 0 falls on the sale date
        // itself.
        p.vencimento = g.data.addDays(d.dias);
        // Each instalment is rounded on its own, and the second percentage starts from the rounded
        // amount: a share of 3335 at 10 is 333.5, kept as 334, and 50 of that is 167.
        p.valor = ArredondaAgencia(static_cast<double>(d.valor.units()) * g.percComis / 100.0);
        p.valorc = ArredondaAgencia(static_cast<double>(p.valor) * g.perc / 100.0);
        p.meio = g.meio;
        p.conta = g.conta;
        parcelas << p;
    }
    return parcelas;
}

// Describes the stored sale whose receivables the credit check must leave out: its store, its
// number, its mark, and the condition for rows without a mark. Without it, changing a sale would
// count the client's old debt and the new total together.
VendaSubstituida VendaAgenciaSubstituida(const QString& loja, int numero)
{
    return {loja, numero, OrigemFinanceira::VendaAgencia, TituloSemMarcaDaVendaAgencia(QStringLiteral("r"))};
}

const QString kBloqueioRecebidaAgencia =
    QStringLiteral("Esta venda possui parcela(s) recebida(s), não pode ser alterada ou excluída.");

// Returns the first reason why the sale may not be changed or deleted, or an empty text when there
// is none. It asks in turn about received receivables, receivables discounted by a return,
// payables discounted by a purchase return, and paid payables. It only reads and takes no locks;
// DesfazVendaAgencia locks the same rows first, so that there the answer holds until the commit.
QString BloqueioDaVendaAgencia(Transaction& t, const ChaveVendaAgencia& c)
{
    // Either sign is enough: a situation other than 'A' or a receipt date. A row still marked 'A'
    // but carrying a date also blocks the change.
    if (ContaAgencia(t, QStringLiteral("select count(*) ") + kTitulosDaAgencia
                             + QStringLiteral(" and (r.SITUACAO <> 'A' or r.DTREC is not null)"),
                     ParametrosTitulosAgencia(c))
        > 0)
        return kBloqueioRecebidaAgencia;
    // A return's credit in one of its receivables would go with the receivable.
    if (const int devolucao = ContaAgencia(t, DevolucaoQueDescontaTitulosSql(kTitulosDaAgencia), ParametrosTitulosAgencia(c)))
        return QStringLiteral("Esta venda possui parcela descontada pela devolução nº %1, não pode ser alterada ou excluída.")
            .arg(devolucao);
    // A purchase return's discount in one of its payables would go with the payable, and the
    // payable would come back at full value.
    if (const int devolucao = ContaAgencia(t,
                                           QStringLiteral("select first 1 d.NBOLETO from DEVTITULOS d where "
                                                          "d.SEQCONTASPAGAR in (select SEQUENCIA ")
                                               + kPagarDaAgencia + QStringLiteral(")"),
                                           ParametrosPagarAgencia(c)))
        return QStringLiteral("Esta venda possui comissão descontada pela devolução de compra nº %1, não pode ser "
                              "alterada ou excluída.")
            .arg(devolucao);
    // The same double test on the payables, with the payment date in place of the receipt date.
    if (ContaAgencia(t, QStringLiteral("select count(*) ") + kPagarDaAgencia
                             + QStringLiteral(" and (SITUACAO <> 'A' or DTPAG is not null)"),
                     ParametrosPagarAgencia(c))
        > 0)
        return QStringLiteral("Esta venda possui comissão paga ao representante, não pode ser alterada ou excluída.");
    return QString();
}

// Posts a sale whose header row and number already exist: items, then each instalment with its
// finance, then the buyer's last purchase. GravaVendaAgencia uses it for new and changed sales
// alike, so for a changed one the old rows must be gone first.
void LancaVendaAgencia(Transaction& t, const VendaAgenciaLancada& v)
{
    EmSavepoint(t, QStringLiteral("LANCAVENDAT"), [&] {
        const QList<ParcelaVendaAgencia> parcelas = ParcelasEmOrdemAgencia(v);
        // A receivable needs someone who owes it. The loop goes through all the instalments before
        // the first insert and names the first one that has an amount and a payment means that
        // makes a receivable; instalments of 0 and means that make none may go without a client.
        if (v.gerarFinanceiro && v.clienteReceber <= 0) {
            for (const ParcelaVendaAgencia& p : parcelas)
                if (p.valor > 0 && LeMeioPagamento(t, p.meio).geraTitulo())
                    throw ErroFinanceiro(QStringLiteral("Informe o cliente da conta a receber: a parcela %1 é "
                                                        "de um meio de pagamento a receber.")
                                             .arg(p.parcela));
        }
        // Sorted on a copy, so the rows are inserted by item number and the caller's list stays as
        // it was.
        QList<ItemVendaAgencia> itens = v.itens;
        std::stable_sort(itens.begin(), itens.end(), [](const auto& a, const auto& b) { return a.item < b.item; });
        for (const ItemVendaAgencia& i : itens)
            InsereItemAgencia(t, v, i);
        // One author for the whole posting: the time is fixed here once, so the rows of all
        // instalments carry the same moment even when the caller gave none.
        const AutorFinanceiro autor{v.loja, v.usuario, v.momento.isValid() ? v.momento : QDateTime::currentDateTime()};
        for (const ParcelaVendaAgencia& p : parcelas) {
            // The parameter rules the finance alone; the instalment row is written either way,
            // since the sale is shown again from it.
            if (v.gerarFinanceiro)
                PostaFinanceiroAgencia(t, v, p, autor);
            InsereParcelaAgencia(t, v, p);
        }
        // The last purchase belongs to the buyer, not to clienteReceber, who may be another
        // client.
        if (v.cliente > 0)
            ExecutaSql(t, QStringLiteral("update CLIENTES set ULTCMP = :DATA where CDCLIE = :CDCLIE"),
                           {{QStringLiteral("DATA"), v.data}, {QStringLiteral("CDCLIE"), v.cliente}});
    });
}

// Takes back what LancaVendaAgencia wrote, leaving the header to the caller. It locks the finance
// rows, asks the guard, removes the finance, then the items and instalments. The guard runs
// whatever gerarFinanceiro says; with false, the finance rows stay and just the items and
// instalments go. `c` must come from the stored header, because its creditor is part of the search
// for the payables.
void DesfazVendaAgencia(Transaction& t, const ChaveVendaAgencia& c, bool gerarFinanceiro,
                        const std::function<void(const QString&)>& etapa)
{
    EmSavepoint(t, QStringLiteral("DESFAZVENDAT"), [&] {
        // Its receivables and payables locked before the guard reads them: a settlement at another
        // workstation cannot commit between the guard and the delete.
        for (const auto& [sql, parametros] :
             {std::pair{QStringLiteral("select r.SEQUENCIA ") + kTitulosDaAgencia, ParametrosTitulosAgencia(c)},
              std::pair{QStringLiteral("select SEQUENCIA ") + kPagarDaAgencia, ParametrosPagarAgencia(c)}}) {
            Query trava(t.database(), t);
            PreparaAgencia(trava, sql + QStringLiteral(" with lock"), parametros);
            // The empty loop is needed: Firebird takes a "with lock" row lock as each row is
            // fetched, so stopping before the end would leave the remaining rows unlocked.
            for (trava.open(); !trava.eof(); trava.next()) {
            }
            trava.close();
        }
        // Asked after the locks, so a settlement committed just before them is seen here and
        // refuses the undo.
        const QString bloqueio = BloqueioDaVendaAgencia(t, c);
        if (!bloqueio.isEmpty())
            throw ErroFinanceiro(bloqueio);
        // These deletes come before that of PARCVENDAST: the receivables and the entries are
        // matched only while an instalment of the sale exists. With the instalments gone first,
        // both deletes would match nothing and the rows would stay behind.
        if (gerarFinanceiro) {
            if (etapa)
                etapa(QStringLiteral("STATUS: Verificando contas a Receber."));
            ExecutaSql(t, QStringLiteral("delete ") + kTitulosDaAgencia, ParametrosTitulosAgencia(c));
            ExecutaSql(t, QStringLiteral("delete ") + kPagarDaAgencia, ParametrosPagarAgencia(c));
            // Entries of the sale's posting: its mark, or before the mark its history; a settlement's never.
            ExecutaSql(t,
                           QStringLiteral("delete from MOVCCORRENTE where NDOCUM = :NDOCUM and LOJA = :LOJA "
                                          "and exists (select 1 from PARCVENDAST p where p.CDLOJA = :LOJA "
                                          "and p.NBOLETO = :NBOLETO) and (ORIGEM = 'T' or (ORIGEM is null "
                                          "and HISTORICO = :HIST and VEIO is null and CCDELETA is null))"),
                           {{QStringLiteral("NDOCUM"), QString::number(c.numero)},
                            {QStringLiteral("LOJA"), c.loja},
                            {QStringLiteral("NBOLETO"), c.numero},
                            {QStringLiteral("HIST"), kHistoricoVendaTerceiros}});
        }
        const ParametrosAgencia chave{{QStringLiteral("CDLOJA"), c.loja}, {QStringLiteral("NBOLETO"), c.numero}};
        ExecutaSql(t, QStringLiteral("delete from MERCVENDAST where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO"), chave);
        // Last on purpose, as the finance conditions above depend on these rows.
        ExecutaSql(t, QStringLiteral("delete from PARCVENDAST where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO"), chave);
    });
}

namespace {

// The header the editor gives, with a code 0 as none; without what the rule itself writes (the
// key, the orders text, who and when).
ValoresCadastro CabecalhoGravadoAgencia(const ValoresCadastro& cabecalho)
{
    // Dropped even if the editor sends them. GravaVendaAgencia appends its own values for these
    // columns, and a column present twice would appear twice in the insert.
    static const QStringList daRegra = {QStringLiteral("CDLOJA"),     QStringLiteral("NBOLETO"), QStringLiteral("TBOLETO"),
                                        QStringLiteral("PEDIDOS"),    QStringLiteral("USUARIOCAD"),
                                        QStringLiteral("DATACAD"),    QStringLiteral("USUARIOALT"),
                                        QStringLiteral("DATAALT")};
    // Only in these four columns does 0 mean no one. Elsewhere, as in a percentage, 0 is a real
    // value and is kept.
    static const QStringList codigos = {QStringLiteral("CDCLIE"), QStringLiteral("CDCLIE1"), QStringLiteral("CDFRN"),
                                        QStringLiteral("CDFRN1")};
    ValoresCadastro colunas;
    for (const auto& [coluna, valor] : cabecalho) {
        // Names are stored in upper case because the later lookups compare them exactly with
        // upper-case literals.
        const QString nome = coluna.toUpper();
        if (daRegra.contains(nome))
            continue;
        // A CDFRN of 0 is written as null, a CDFRN of 15 stays 15, and a value that is already
        // null is left as it is.
        const bool nenhum = codigos.contains(nome) && !valor.isNull() && dbvalue::toDouble(valor) == 0;
        colunas.append({nome, nenhum ? QVariant() : valor});
    }
    return colunas;
}

// Gives the first value under that exact name, or an invalid QVariant when the column is absent.
// Absent and null look the same in the result, so a caller that must tell them apart checks the
// list of names first.
QVariant ValorDoCabecalhoAgencia(const ValoresCadastro& cabecalho, const char* coluna)
{
    for (const auto& [nome, valor] : cabecalho)
        if (nome == QLatin1String(coluna))
            return valor;
    return {};
}

// Keeps the order of the list, and with it that of the columns in the insert.
QStringList ColunasAgencia(const ValoresCadastro& colunas)
{
    QStringList nomes;
    for (const auto& c : colunas)
        nomes << c.first;
    return nomes;
}

// Binds each value under its column's name, so the statement has to name its parameters after the
// columns. `chave` holds further values for a where clause; the insert passes none, its key being
// among the columns.
void ExecutaCabecalhoAgencia(Transaction& t, const QString& sql, const ValoresCadastro& colunas, const QVariantMap& chave)
{
    Query q(t.database(), t);
    q.setSql(sql);
    for (const auto& [coluna, valor] : colunas)
        q.setParam(coluna, valor);
    for (auto it = chave.cbegin(); it != chave.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execSql();
    if (q.rowsAffected() == 0)
        throw ErroFinanceiro(QStringLiteral("Esta venda foi excluída em outra estação."));
}

// A stored agency sale's header as its update writes it over the row as read.
LinhaCadastro LinhaDaVendaAgencia(const QString& loja, int numero, const ValoresCadastro& colunas, const RegistroLido* lido)
{
    // Key names and key values go together by position. TBOLETO = 'T' is part of the key, so a
    // header of another type under the same number is not touched. `lido` is passed on as a
    // pointer and remains the caller's.
    return {QStringLiteral("CABVENDAST"),
            {QStringLiteral("CDLOJA"), QStringLiteral("NBOLETO"), QStringLiteral("TBOLETO")},
            {loja, numero, QStringLiteral("T")},
            false,
            colunas,
            lido};
}

// An update that changed no row: the sale went meanwhile.
void ExecutaAlteracaoAgencia(Query& q)
{
    // Expects a query already prepared and bound; this split lets GravaVendaAgencia undo the old
    // posting between preparing the update and running it.
    q.execSql();
    if (q.rowsAffected() == 0)
        throw ErroFinanceiro(QStringLiteral("Esta venda foi excluída em outra estação."));
}

} // namespace

// Saves the whole sale and returns its number. `v` is changed on the way: fields present in the
// header replace those of `v`, a new sale receives its number, and a changed one gets back its
// stored clients and representative. Refusals come as ErroFinanceiro.
int GravaVendaAgencia(Transaction& t, VendaAgenciaLancada& v, const ValoresCadastro& cabecalho)
{
    return EmSavepoint(t, QStringLiteral("GRAVAVENDAT"), [&] {
        // Fixed before v.numero is assigned further down; testing the number again after that
        // would take a new sale for a stored one.
        const bool nova = v.numero <= 0;
        ValoresCadastro colunas = CabecalhoGravadoAgencia(cabecalho);
        // What the posting needs of the header, as the header gives it.
        auto valor = [&colunas](const char* coluna) { return ValorDoCabecalhoAgencia(colunas, coluna); };
        // A column missing from the header leaves the field of `v` as the caller set it, while one
        // that is present overrides it, even with null. CDCLIE1 given as 0 therefore clears
        // clienteReceber, and without the column the caller's value stands.
        const QStringList nomesDados = ColunasAgencia(colunas);
        if (nomesDados.contains(QLatin1String("DTVND")))
            v.data = dbvalue::toDate(valor("DTVND"));
        if (nomesDados.contains(QLatin1String("CDCLIE")))
            v.cliente = static_cast<int>(dbvalue::toInt64(valor("CDCLIE")));
        if (nomesDados.contains(QLatin1String("CDCLIE1")))
            v.clienteReceber = static_cast<int>(dbvalue::toInt64(valor("CDCLIE1")));
        if (nomesDados.contains(QLatin1String("CDCOM")))
            v.representante = dbvalue::toString(valor("CDCOM")).trimmed();
        if (nomesDados.contains(QLatin1String("CDFRN1")))
            v.credor = static_cast<int>(dbvalue::toInt64(valor("CDFRN1")));
        if (nomesDados.contains(QLatin1String("NF")))
            v.notaFiscal = valor("NF").isNull() ? QString() : dbvalue::toString(valor("NF")).trimmed();
        // The total in whole cents, as the credit check takes it: 1234.50 becomes 123450.
        const Centavos total = dbvalue::toDecimal(valor("TOTBOLETO"), 2).units();
        const QDateTime agora = v.momento.isValid() ? v.momento : QDateTime::currentDateTime();
        // An agency sale takes no sales orders: its orders text is empty.
        colunas.append({QStringLiteral("PEDIDOS"), QStringLiteral("")});
        // Both outlive the block that fills them: the key is used by the undo, and the prepared
        // update runs after it. A new sale leaves the query null and does not use it.
        ChaveVendaAgencia chave;
        std::unique_ptr<Query> alteracao;
        if (!nova) {
            chave = LeChaveVendaAgencia(t, v.loja, v.numero);
            if (chave.numero == 0)
                throw ErroFinanceiro(QStringLiteral("Esta venda foi excluída em outra estação."));
            // Another workstation's change since the window read it would be undone in silence:
            // the header's update is prepared over the row as read, the columns it writes
            // compared under its lock until the commit. Who bought, who owes and who represents
            // stay as stored.
            ValoresCadastro alteradas;
            for (const auto& c : colunas)
                if (c.first != QLatin1String("CDCLIE") && c.first != QLatin1String("CDCLIE1") && c.first != QLatin1String("CDCOM"))
                    alteradas.append(c);
            // A change adds its own stamps; the filter has already removed the creation ones, so
            // those keep their stored values.
            alteradas.append({QStringLiteral("USUARIOALT"), v.usuario});
            alteradas.append({QStringLiteral("DATAALT"), agora});
            alteracao = std::make_unique<Query>(t.database(), t);
            PreparaLinhaCadastro(*alteracao, LinhaDaVendaAgencia(v.loja, v.numero, alteradas, v.lido));
            // A change keeps who bought, who owes and who represents as stored.
            v.cliente = chave.cliente;
            v.clienteReceber = chave.clienteReceber;
            v.representante = chave.representante;
        }
        if (nova) {
            // Both typed clients under the user's client condition: active and, for a user tied
            // to a representative, that representative's.
            QList<int> clientes{v.cliente};
            // The client who owes is optional here; LancaVendaAgencia insists on one later if an
            // instalment needs it.
            if (v.clienteReceber > 0)
                clientes << v.clienteReceber;
            for (const int cliente : clientes)
                if (!ClienteVisivelAoUsuario(t.database(), t, v.usuario, cliente, true))
                    throw ErroFinanceiro(QStringLiteral("Cliente %1 não encontrado.").arg(cliente));
        }
        // A change is judged without the receivables it replaces.
        const VendaSubstituida substituida = nova ? VendaSubstituida{} : VendaAgenciaSubstituida(v.loja, v.numero);
        // What either client owes is read under its lock: an ordinary sale to the same client at
        // another workstation cannot commit between this read and this save's commit.
        TravaClientesDoLimite(t, {v.cliente, v.clienteReceber});
        // Buyer and debtor are each held against the full total, and the first limit exceeded
        // refuses the sale. For a changed sale these are the stored clients, put back into `v`
        // above.
        for (const int cliente : {v.cliente, v.clienteReceber}) {
            const QString limite = LimiteDeCreditoExcedido(t, cliente, v.data, total, substituida);
            if (!limite.isEmpty())
                throw ErroFinanceiro(limite);
        }
        // From here on the rows are written; the checks before this point have all passed. The key
        // columns are appended now because the number did not exist earlier.
        if (nova) {
            v.numero = ProximoNumeroVendaAgencia(t);
            colunas.append({QStringLiteral("CDLOJA"), v.loja});
            colunas.append({QStringLiteral("NBOLETO"), v.numero});
            colunas.append({QStringLiteral("TBOLETO"), QStringLiteral("T")});
            colunas.append({QStringLiteral("USUARIOCAD"), v.usuario});
            colunas.append({QStringLiteral("DATACAD"), agora});
            ExecutaCabecalhoAgencia(t, insertStatement(QStringLiteral("CABVENDAST"), ColunasAgencia(colunas)), colunas, {});
        } else {
            // An empty std::function throws when called, so the test is needed for callers that
            // show no status.
            if (v.etapa)
                v.etapa(QStringLiteral("STATUS: Verificando dados do Pedido."));
            // Undone with the stored key, not with `v`: if the creditor was changed in the form,
            // the old payables are found under chave.credor and the new ones are posted to
            // v.credor.
            DesfazVendaAgencia(t, chave, v.gerarFinanceiro, v.etapa);
            // If the header has gone, this throws, and the enclosing savepoint takes the undo back
            // with it.
            ExecutaAlteracaoAgencia(*alteracao);
        }
        LancaVendaAgencia(t, v);
        return v.numero;
    });
}

// Changes only the invoice number, representative and percentages of a stored header. Items,
// instalments and posted finance stay as they are, and no change stamps are added. Unlike
// GravaVendaAgencia, it does write CDCOM. It opens no savepoint, since it runs a single update.
void GravaComissaoVendaAgencia(Transaction& t, const QString& loja, int numero, const ValoresCadastro& cabecalho,
                               const RegistroLido* lido)
{
    ValoresCadastro colunas;
    for (const auto& c : CabecalhoGravadoAgencia(cabecalho))
        if (QStringList{QStringLiteral("NF"), QStringLiteral("CDCOM"), QStringLiteral("PERCCOMIS"), QStringLiteral("PERC")}
                .contains(c.first))
            colunas.append(c);
    // With none of the four columns given there is nothing to set, so it returns before any
    // statement is prepared.
    const QStringList nomes = ColunasAgencia(colunas);
    if (nomes.isEmpty())
        return;
    Query q(t.database(), t);
    PreparaLinhaCadastro(q, LinhaDaVendaAgencia(loja, numero, colunas, lido));
    ExecutaAlteracaoAgencia(q);
}

// Deletes the sale in an order that matters: key and audit data are read while the header exists,
// the audit record is written, the posting is undone, and the header goes last. A received or paid
// instalment refuses it through the guard in DesfazVendaAgencia, and the savepoint then takes back
// the audit record too.
void ExcluiVendaAgencia(Transaction& t, const QString& loja, int numero, const QString& usuario)
{
    EmSavepoint(t, QStringLiteral("EXCLUIVENDAT"), [&] {
        const ChaveVendaAgencia chave = LeChaveVendaAgencia(t, loja, numero);
        if (chave.numero == 0)
            throw ErroDeEntrada(QStringLiteral("Esta venda foi excluída em outra estação."));
        // The left join keeps the sale's total available for the audit record even when its client
        // is no longer registered.
        Query q(t.database(), t);
        PreparaAgencia(q,
                       QStringLiteral("select c.FANTASIA, v.TOTBOLETO from CABVENDAST v left join CLIENTES c "
                                      "on c.CDCLIE = v.CDCLIE where v.CDLOJA = :CDLOJA and v.NBOLETO = :NBOLETO "
                                      "and v.TBOLETO = 'T'"),
                       {{QStringLiteral("CDLOJA"), loja}, {QStringLiteral("NBOLETO"), numero}})
            .open();
        const QString fantasia = q.field(0).asString().trimmed();
        const double total = q.field(1).asFloat();
        q.close();
        GravaUsuarioFez(t, AuditoriaExclusaoVendaTerceiros(QString::number(numero), fantasia, total), usuario);
        // What the save posted goes whatever the parameter says today: rows left behind would
        // name a sale that no longer exists.
        DesfazVendaAgencia(t, chave, true);
        // Reached only when the guard let the undo through, since a refusal leaves by exception
        // before this line.
        ExecutaSql(t, QStringLiteral("delete from CABVENDAST where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO"),
                       {{QStringLiteral("CDLOJA"), loja}, {QStringLiteral("NBOLETO"), numero}});
    });
}
