// The receivable titles: insert, amount due, settlement, reversal and the writes of other documents.
#include "finance/RegrasFinanceiras.h"
#include "finance/TitulosPagar.h"

#include "finance/BaixaMultipla.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

namespace {

// Counterpart of LeTituloPagar for the receivables, so that the functions below need not repeat
// the title type.
TituloLido LeTituloReceber(Transaction& transacao, qint64 sequencia)
{
    return LeTitulo(transacao, kTipoReceber, sequencia);
}

// A null NBOLETO gives an empty string rather than "0", so a title that comes from no sale does
// not show a sale number that does not exist.
QString NumeroDaVenda(const TituloLido& t)
{
    return t.nboleto.isNull() ? QString() : QString::number(t.nboleto.toLongLong());
}

// The credit entry of a settlement, pointing back to its title.
qint64 LancaBaixaReceber(Transaction& transacao, const TituloLido& t, int conta, const QDate& data, Centavos valor,
                         const QString& historico, const QString& documento, const AutorFinanceiro& autor)
{
    // The plan account comes from the title, while the account, date and amount come from the
    // settlement. The origin kVeioReceber and the title number are the pair LiquidaTituloReceber
    // asks TemLancamentoDaBaixa about; an entry written without them would not be recognised, and
    // a later settlement could post a second credit.
    LancamentoConta l;
    l.conta = conta;
    l.data = data;
    l.valor = valor;
    l.dc = QStringLiteral("C");
    l.historico = historico;
    l.documento = documento;
    l.plano = t.plano;
    l.dre = QStringLiteral("N");
    l.veio = kVeioReceber;
    l.titulo = t.sequencia;
    return InsereLancamento(transacao, l, autor);
}

} // namespace

qint64 InsereTituloReceber(Transaction& transacao, const TituloReceber& t, const AutorFinanceiro& autor)
{
    // VLRECEBIDO keeps null apart from zero: a null vlRecebido is stored as null, and a given
    // amount goes through CentavosDe before it is stored. A payable, by contrast, starts with
    // VLRPAGO at 0.
    return InsereTitulo(transacao, kTipoReceber, t,
                        {{QStringLiteral("CDCLIE"), ValorNumeroOuNulo(t.cliente)},
                         {QStringLiteral("NBOLETO"), ValorNumeroOuNulo(t.nboleto)},
                         {QStringLiteral("DUPLICATA"), ValorTextoOuNulo(t.duplicata)},
                         {QStringLiteral("VLRECEBIDO"),
                          t.vlRecebido.isNull() ? QVariant() : ValorMonetario(CentavosDe(t.vlRecebido))},
                         {QStringLiteral("CDCOM"), ValorTextoOuNulo(t.representante)},
                         {QStringLiteral("BANCO"), ValorTextoOuNulo(t.banco)},
                         {QStringLiteral("FORMA"), ValorTextoOuNulo(t.forma)},
                         {QStringLiteral("ORIGEM"), ValorTextoOuNulo(t.origem)}},
                        autor);
}

Centavos ValorAReceber(Centavos valor, Centavos desconto, Centavos juros, Centavos taxas, const QString& debCredito)
{
    const Centavos base = valor - desconto + juros;
    // The fee's direction depends on debCredito: with a base of 10000 and fees of 300, "D" gives
    // 9700, and anything else, an empty value included, gives 10300.
    return debCredito.trimmed() == QLatin1String("D") ? base - taxas : base + taxas;
}

Centavos ValorAReceberDoTitulo(Transaction& transacao, qint64 sequencia)
{
    // Uses the same formula and the same columns as the settlement, so the amount shown beforehand
    // is the one LiquidaTituloReceber compares with, as long as the title does not change in
    // between.
    const TituloLido t = LeTituloReceber(transacao, sequencia);
    return ValorAReceber(t.valor, t.desconto, t.juros, t.taxas, t.debCredito);
}

ResultadoBaixa LiquidaTituloReceber(Transaction& transacao, qint64 sequencia, const BaixaReceber& baixa,
                                    const AutorFinanceiro& autor)
{
    const TituloLido t = LeTituloReceber(transacao, sequencia);
    // A first check on the row as read, for the exact message. A title settled by another
    // transaction after this read is caught by the SITUACAO = 'A' of the update instead.
    if (t.situacao == kTituloRecebido)
        throw ErroFinanceiro(QStringLiteral("Este título já foi liquidado."));
    if (!baixa.data.isValid())
        throw ErroFinanceiro(QStringLiteral("Informe a data do recebimento."));
    if (baixa.conta <= 0)
        throw ErroFinanceiro(QStringLiteral("Informe a conta corrente do recebimento."));

    ResultadoBaixa r;
    r.devido = ValorAReceber(t.valor, t.desconto, t.juros, t.taxas, t.debCredito);
    // A title with nothing left due (a return discounted it in full) is settled for 0, with no entry.
    if (baixa.recebido < 0 || (baixa.recebido == 0 && r.devido != 0))
        throw ErroFinanceiro(QStringLiteral("O valor recebido deve ser maior que zero."));
    // Positive when more came in than was due. With 9700 due and 9500 received it is -200, and the
    // subtraction in the else branch raises the discount by 200. For a title of 10000 with 300 of
    // fees on "D", the stored columns then give 10000 - 200 - 300 = 9500, the amount received.
    r.diferenca = baixa.recebido - r.devido;
    Centavos desconto = t.desconto;
    Centavos juros = t.juros;
    // Stays null on an exact receipt, and the coalesce in the update then keeps the VLRECEBIDO the
    // title already had. The payables differ here: their exact settlement writes 0.
    QVariant recebido;
    if (r.diferenca != 0) {
        if (r.diferenca > 0)
            juros += r.diferenca;
        else
            desconto -= r.diferenca;
        recebido = ValorMonetario(baixa.recebido);
    }

    Query q(transacao.database(), transacao);
    // The blank cost centre is filled in the statement itself: trim and nullif turn blanks into
    // null, and coalesce turns null into '001'. A cost centre already filled in keeps its value,
    // without the outer spaces.
    q.setSql(QStringLiteral(
        "update CONTASARECEBER set SITUACAO = 'R', DTREC = :DTREC, CDCUSTO = coalesce(nullif(trim(CDCUSTO), ''), '001'), "
        "DESCONTO = :DESCONTO, JUROS = :JUROS, VLRECEBIDO = coalesce(:VLRECEBIDO, VLRECEBIDO), DIFBAIXA = :DIFBAIXA, "
        "USUARIOALT = :USUARIOALT, DATAALT = :DATAALT "
        "where SEQUENCIA = :SEQUENCIA and SITUACAO = 'A'"));
    q.setParam(QStringLiteral("DTREC"), baixa.data);
    q.setParam(QStringLiteral("DESCONTO"), ValorMonetario(desconto));
    q.setParam(QStringLiteral("JUROS"), ValorMonetario(juros));
    q.setParam(QStringLiteral("VLRECEBIDO"), recebido);
    // Kept so that reopening the title takes the adjustment back.
    q.setParam(QStringLiteral("DIFBAIXA"), r.diferenca != 0 ? ValorMonetario(r.diferenca) : QVariant());
    q.setParam(QStringLiteral("USUARIOALT"), ValorTextoOuNulo(autor.usuario));
    q.setParam(QStringLiteral("DATAALT"), autor.momento);
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.execSql();
    // No row means that the title left the open state, or disappeared, after it was read. Throwing
    // here keeps the credit entry below from being posted for a settlement that did not happen.
    if (q.rowsAffected() != 1)
        throw ErroFinanceiro(QStringLiteral("Este título não está em aberto."));

    // A receipt of 0, accepted only when nothing is due, moves no money and gets no entry. An
    // existing entry for this title is left as it is, and r.lancamento then keeps its initial
    // value.
    if (baixa.recebido > 0 && !TemLancamentoDaBaixa(transacao, sequencia, kVeioReceber)) {
        // An entry without a typed document takes the sale number, so that the account statement
        // still leads back to the sale.
        const QString documento = baixa.documento.trimmed().isEmpty() ? NumeroDaVenda(t) : baixa.documento;
        r.lancamento = LancaBaixaReceber(transacao, t, baixa.conta, baixa.data, baixa.recebido, baixa.historico,
                                         documento, autor);
    }
    return r;
}

QList<qint64> LiquidaTitulosReceber(Transaction& transacao, const QList<qint64>& sequencias, const QDate& data,
                                    const QString& meio, const QString& documento, const AutorFinanceiro& autor,
                                    int contaDialogo)
{
    // Each for what it owes, as the single settlement takes it: a return's discount, the interest
    // and the means' fee applied, so that the account gets what came in.
    const RegraBaixaMultipla regra{kTipoReceber, true,
                                   [](Transaction& tr, qint64 sequencia) {
                                       const TituloLido t = LeTituloReceber(tr, sequencia);
                                       TituloEmBaixa b;
                                       b.situacao = t.situacao;
                                       b.plano = t.plano;
                                       b.meio = t.meio;
                                       b.conta = t.conta;
                                       // The fee counts here, unlike in the payables list: value
                                       // 10000 with fees of 300 on "D" is settled for 9700. Using
                                       // the function of the single settlement keeps both ways of
                                       // settling in agreement.
                                       b.valor = ValorAReceber(t.valor, t.desconto, t.juros, t.taxas, t.debCredito);
                                       b.historico = t.historico;
                                       // The invoice number comes first and the sale number serves
                                       // only when there is none: NTITULO 55 gives "NF Nº 55",
                                       // while an empty one with NBOLETO 1234 gives "Venda Nº
                                       // 1234".
                                       b.documento = t.ntitulo.isEmpty() ? QStringLiteral("Venda Nº ") + NumeroDaVenda(t)
                                                                         : QStringLiteral("NF Nº ") + t.ntitulo;
                                       return b;
                                   }};
    return LiquidaTitulosAbertos(transacao, regra, sequencias, data, meio, documento, autor, contaDialogo);
}

int EstornaTituloReceber(Transaction& transacao, qint64 sequencia, bool somenteOrigemReceber,
                         const AutorFinanceiro& autor)
{
    // Nothing else needs undoing here, since LiquidaTituloReceber writes only the title and its
    // entry; the payables' reversal has a cheque to remove as well.
    return EstornaTitulo(transacao, kTipoReceber, sequencia, somenteOrigemReceber, autor);
}

void ExcluiTituloReceber(Transaction& transacao, qint64 sequencia)
{
    ExcluiTitulo(transacao, kTipoReceber, sequencia);
}

int CarimbaNotaNosTitulos(Transaction& transacao, const QString& loja, int nboleto, const QString& origem,
                          const QString& semMarca, const QString& ntitulo, const QString& somenteDaNota)
{
    Query q(transacao.database(), transacao);
    // There is no filter on SITUACAO, so received titles of the sale are stamped as well as open
    // ones. A filled somenteDaNota narrows the update to titles now carrying that note, which
    // leaves alone those already moved to another. The alias must be r, as the shared condition
    // names it.
    q.setSql(QStringLiteral("update CONTASARECEBER r set NTITULO = :NTITULO where ") + CondicaoTitulosDaVenda(semMarca)
             + (somenteDaNota.isEmpty() ? QString() : QStringLiteral(" and r.NTITULO = :DANOTA")));
    q.setParam(QStringLiteral("NTITULO"), ValorTextoOuNulo(ntitulo));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("NBOLETO"), nboleto);
    q.setParam(QStringLiteral("ORIGEM"), origem);
    // Bound under the same test that put :DANOTA into the statement, so that text and parameters
    // stay in step.
    if (!somenteDaNota.isEmpty())
        q.setParam(QStringLiteral("DANOTA"), somenteDaNota);
    q.execSql();
    return q.rowsAffected();
}

void AumentaDescontoTitulo(Transaction& transacao, qint64 sequencia, Centavos valor)
{
    AumentaDescontoDoTitulo(transacao, kTipoReceber, sequencia, valor);
}

// Picks the titles of one sale by store, number and origin. Rows with a null ORIGEM count too,
// subject to semMarca; when that is empty, each unmarked row of the store and number matches.
// semMarca is SQL on the alias r, joined by a bare "and", so an "or" inside it needs its own
// parentheses. It can bring no parameter of its own, as the callers bind only CDLOJA, NBOLETO and
// ORIGEM. The outer parentheses allow further conditions after it.
QString CondicaoTitulosDaVenda(const QString& semMarca)
{
    return QStringLiteral("(r.CDLOJA = :CDLOJA and r.NBOLETO = :NBOLETO and (r.ORIGEM = :ORIGEM or (r.ORIGEM is null")
        + (semMarca.isEmpty() ? QString() : QStringLiteral(" and ") + semMarca) + QStringLiteral(")))");
}

namespace {

// Starts at "from" and ends inside the where clause, so a caller can put a select or a delete in
// front and add "and" conditions behind. Used with titulosReceberVinculaDocumento, which fills the
// parameters it leaves open.
QString titulosReceberDoDocumento(const QString& semMarca)
{
    return QStringLiteral("from CONTASARECEBER r where ") + CondicaoTitulosDaVenda(semMarca);
}

void titulosReceberVinculaDocumento(Query& q, const QString& loja, int nboleto, const QString& origem)
{
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("NBOLETO"), nboleto);
    q.setParam(QStringLiteral("ORIGEM"), origem);
}

} // namespace

int TitulosRecebidosDaVenda(Transaction& transacao, const QString& loja, int nboleto, const QString& origem,
                            const QString& semMarca, bool trava)
{
    Query q(transacao.database(), transacao);
    // With trava the rows stay locked until the caller's transaction ends, so the count still
    // holds when the caller acts on it. Without it the count is only a reading, and a settlement
    // may follow at once.
    q.setSql(QStringLiteral("select r.SITUACAO ") + titulosReceberDoDocumento(semMarca)
             + (trava ? QStringLiteral(" with lock") : QString()));
    titulosReceberVinculaDocumento(q, loja, nboleto, origem);
    int recebidos = 0;
    // Every row is fetched: each is locked as it comes.
    for (q.open(); !q.eof(); q.next())
        if (q.field(0).asString().trimmed() == kTituloRecebido)
            ++recebidos;
    q.close();
    return recebidos;
}

// The argument must be a "from ... where ..." text that uses the alias r, because the link to
// DEVTITULOSVENDAS is appended with "and". The result is the lowest number among the returns that
// discount one of those titles, or 0 when there is none.
QString DevolucaoQueDescontaTitulosSql(const QString& titulos)
{
    return QStringLiteral("select coalesce(min(d.NBOLETO), 0) from DEVTITULOSVENDAS d where exists (select 1 ") + titulos
        + QStringLiteral(" and r.SEQUENCIA = d.SEQCONTASRECEBER)");
}

int DevolucaoQueDescontaTitulosDaVenda(Transaction& transacao, const QString& loja, int nboleto, const QString& origem,
                                       const QString& semMarca)
{
    Query q(transacao.database(), transacao);
    q.setSql(DevolucaoQueDescontaTitulosSql(titulosReceberDoDocumento(semMarca)));
    titulosReceberVinculaDocumento(q, loja, nboleto, origem);
    q.open();
    // Read without testing eof: an aggregate with no grouping gives one row even when nothing
    // matches, and the coalesce makes its value 0.
    const int devolucao = q.field(0).asInteger();
    q.close();
    return devolucao;
}

int ExcluiTitulosDaVenda(Transaction& transacao, const QString& loja, int nboleto, const QString& origem,
                         const QString& semMarca)
{
    // Locked first: a settlement at another workstation cannot slip in between the check and the delete.
    if (TitulosRecebidosDaVenda(transacao, loja, nboleto, origem, semMarca, true) > 0)
        throw ErroFinanceiro(QStringLiteral("Título quitado não pode ser excluído."));
    Query q(transacao.database(), transacao);
    // The delete has no condition on SITUACAO, so the check above is what keeps received titles
    // from going. One received instalment refuses the whole sale: with three titles and one
    // received, none is deleted. The arguments must be the same in both calls, or the rows locked
    // would not be the rows deleted.
    q.setSql(QStringLiteral("delete ") + titulosReceberDoDocumento(semMarca));
    titulosReceberVinculaDocumento(q, loja, nboleto, origem);
    q.execSql();
    return q.rowsAffected();
}

namespace {

// The period clean-up of either title table: its store and due-date columns, its situation. A
// title a return discounts stays (the return's credit lives in its discount) and is named in
// `mantidos`.
int titulosReceberExcluiPorPeriodo(Transaction& transacao, const TipoTitulo& tipo, const QString& lojaInicial,
                                   const QString& lojaFinal, const QDate& vencimentoInicial, const QDate& vencimentoFinal,
                                   const QString& situacao, QList<TituloDescontado>* mantidos)
{
    // Both ends are required before anything is read or deleted, since the due date is what bounds
    // this deletion within the stores chosen.
    if (!vencimentoInicial.isValid() || !vencimentoFinal.isValid())
        throw ErroFinanceiro(QStringLiteral("Informe o período de vencimento dos títulos."));
    // Table and column names cannot be bound as parameters, so they come from the TipoTitulo and
    // are joined into the text; the stores, dates and situation are bound as values.
    const QString tabela = QString::fromLatin1(tipo.tabela);
    const QString descontos = QString::fromLatin1(tipo.descontos);
    // An empty situacao leaves the filter out, so the period's settled titles are deleted along
    // with the open ones.
    const QString doPeriodo = QStringLiteral(" where t.CDLOJA between :LOJAINICIAL and :LOJAFINAL and t.")
        + QString::fromLatin1(tipo.colunaVencimento) + QStringLiteral(" between :VENCINICIAL and :VENCFINAL")
        + (situacao.isEmpty() ? QString() : QStringLiteral(" and t.SITUACAO = :SITUACAO"));
    // Used as it stands to list the titles kept and negated to delete the others, so a title of
    // the period falls on one side or the other.
    const QString descontado = QStringLiteral("exists (select 1 from ") + descontos + QStringLiteral(" d where d.")
        + QString::fromLatin1(tipo.colunaDesconto) + QStringLiteral(" = t.SEQUENCIA)");
    auto vincula = [&](Query& q) {
        q.setParam(QStringLiteral("LOJAINICIAL"), lojaInicial);
        q.setParam(QStringLiteral("LOJAFINAL"), lojaFinal);
        q.setParam(QStringLiteral("VENCINICIAL"), vencimentoInicial);
        q.setParam(QStringLiteral("VENCFINAL"), vencimentoFinal);
        if (!situacao.isEmpty())
            q.setParam(QStringLiteral("SITUACAO"), situacao);
    };
    Query q(transacao.database(), transacao);
    // Listing is optional, keeping is not: with a null mantidos the discounted titles still stay,
    // only unnamed. Found titles are appended to whatever the list already holds. A title
    // discounted by several returns appears once, with the lowest return number.
    if (mantidos) {
        q.setSql(QStringLiteral("select t.SEQUENCIA, (select min(d.NBOLETO) from ") + descontos + QStringLiteral(" d where d.")
                 + QString::fromLatin1(tipo.colunaDesconto) + QStringLiteral(" = t.SEQUENCIA) from ") + tabela
                 + QStringLiteral(" t") + doPeriodo + QStringLiteral(" and ") + descontado
                 + QStringLiteral(" order by t.SEQUENCIA"));
        vincula(q);
        for (q.open(); !q.eof(); q.next())
            *mantidos << TituloDescontado{q.field(0).asInt64(), q.field(1).asInteger()};
        q.close();
    }
    // Of ten titles in the period, two of them discounted by returns, eight are deleted and 8 is
    // returned; the two stay and are the ones listed above.
    q.setSql(QStringLiteral("delete from ") + tabela + QStringLiteral(" t") + doPeriodo + QStringLiteral(" and not ")
             + descontado);
    vincula(q);
    q.execSql();
    return q.rowsAffected();
}

} // namespace

int ExcluiTitulosPorPeriodo(Transaction& transacao, const QString& lojaInicial, const QString& lojaFinal,
                            const QDate& vencimentoInicial, const QDate& vencimentoFinal, const QString& situacao,
                            QList<TituloDescontado>* mantidos)
{
    // Only the TipoTitulo separates this from the payables' version below, so a change to the
    // shared function affects both tables.
    return titulosReceberExcluiPorPeriodo(transacao, kTipoReceber, lojaInicial, lojaFinal, vencimentoInicial,
                                          vencimentoFinal, situacao, mantidos);
}

// Declared with the payables; kept here so that both clean-ups share one statement.
int ExcluiTitulosPagarPorPeriodo(Transaction& transacao, const QString& lojaInicial, const QString& lojaFinal,
                                 const QDate& vencimentoInicial, const QDate& vencimentoFinal, const QString& situacao,
                                 QList<TituloDescontado>* mantidos)
{
    // kTipoPagar supplies the payables' table, due-date column and discount table; the rest of the
    // statement is the one used for receivables.
    return titulosReceberExcluiPorPeriodo(transacao, kTipoPagar, lojaInicial, lojaFinal, vencimentoInicial,
                                          vencimentoFinal, situacao, mantidos);
}
