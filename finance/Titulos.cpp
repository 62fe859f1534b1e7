/*
 * Creates, reads, reopens, deletes and discounts financial titles held in two parallel tables. A
 * TipoTitulo argument supplies the table and column names spliced into each SQL statement, so one
 * body serves receivables and payables, while values travel as parameters. The functions that
 * touch the database work inside the transaction they are given and leave the commit to the
 * caller. Reopening relies on a status condition in its update; deletion and changes to a return's
 * discount lock the row first and then decide. Refusals are thrown as exceptions, except in
 * RecusaAbaixoDasDevolucoes, which hands back the text.
 */
#include "finance/Titulos.h"

#include "core/ErroAplicacao.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "finance/RegrasFinanceiras.h"

// Initialised by position, so the values must follow the field order of TipoTitulo: two
// neighbouring strings swapped would still compile and send SQL to the wrong column.
const TipoTitulo kTipoReceber{"CONTASARECEBER", "DTVNC", "DTREC", "HISTCR", "VLRECEBIDO", "R", "R", "C",
                              "contas a receber", true, "DEVTITULOSVENDAS", "SEQCONTASRECEBER"};
const TipoTitulo kTipoPagar{"CONTASAPAGAR", "DTVENC", "DTPAG", "HISTORICO", "VLRPAGO", "P", "P", "D",
                            "contas a pagar", false, "DEVTITULOS", "SEQCONTASPAGAR"};

namespace {

// For table and column names, which are plain ASCII. They become part of the SQL text itself, so
// pass only constants from TipoTitulo, not user input.
QString TitulosNome(const char* nome)
{
    return QString::fromLatin1(nome);
}

// Builds the exception and leaves the throw to the caller, so the end of the path is visible
// there. The kind's name is text shown to the user and is decoded as UTF-8, unlike the column
// names.
ErroFinanceiro TitulosNaoEncontrado(const TipoTitulo& tipo, qint64 sequencia)
{
    return ErroFinanceiro(QStringLiteral("Título %1 não encontrado no %2.").arg(sequencia).arg(QString::fromUtf8(tipo.nome)));
}

} // namespace

// A single list of column and value pairs yields both the statement's names and its parameters, so
// the two cannot drift apart. A column in `proprias` must not repeat a shared one, or the insert
// would name it twice. The number is drawn first because it is itself a column and the return
// value.
qint64 InsereTitulo(Transaction& transacao, const TipoTitulo& tipo, const DadosTitulo& d,
                    const QList<QPair<QString, QVariant>>& proprias, const AutorFinanceiro& autor)
{
    const qint64 sequencia = ProximoNumeroFinanceiro(transacao);
    // SITUACAO is fixed at "A": a title starts open whatever the caller passes. Only the due date
    // and history columns change name with the kind.
    QList<QPair<QString, QVariant>> colunas{
        {QStringLiteral("SEQUENCIA"), sequencia},
        {QStringLiteral("CDLOJA"), ValorTextoOuNulo(autor.loja)},
        {QStringLiteral("NTITULO"), ValorTextoOuNulo(d.ntitulo)},
        {QStringLiteral("NDUPLIC"), ValorTextoOuNulo(d.nduplic)},
        {QStringLiteral("PARCELA"), d.parcela},
        {QStringLiteral("DTITULO"), ValorDataOuNulo(d.dtitulo)},
        {TitulosNome(tipo.colunaVencimento), ValorDataOuNulo(d.vencimento)},
        {QStringLiteral("VLTIT"), ValorMonetario(d.valor)},
        {QStringLiteral("DESCONTO"), ValorMonetario(d.desconto)},
        {QStringLiteral("JUROS"), ValorMonetario(d.juros)},
        {QStringLiteral("TAXAS"), ValorMonetario(d.taxas)},
        {QStringLiteral("CDMPG"), ValorTextoOuNulo(d.meio)},
        {QStringLiteral("CODCONTA"), ValorNumeroOuNulo(d.conta)},
        {QStringLiteral("CDPLAN"), ValorTextoOuNulo(d.plano)},
        {QStringLiteral("CDCUSTO"), ValorTextoOuNulo(d.centroCusto)},
        {QStringLiteral("TIPOCHEQUE"), d.tipoCheque},
        {QStringLiteral("SITUACAO"), QStringLiteral("A")},
        {QStringLiteral("DUVIDOSO"), ValorTextoOuNulo(d.duvidoso)},
        {TitulosNome(tipo.colunaHistorico), ValorTextoOuNulo(d.historico)},
        {QStringLiteral("NEGOCIACAO"), ValorTextoOuNulo(d.negociacao)},
        {QStringLiteral("USUARIOCAD"), ValorTextoOuNulo(autor.usuario)},
        {QStringLiteral("DATACAD"), autor.momento},
    };
    colunas << proprias;
    QStringList nomes;
    for (const auto& c : colunas)
        nomes << c.first;
    Query q(transacao.database(), transacao);
    q.setSql(insertStatement(TitulosNome(tipo.tabela), nomes));
    for (const auto& c : colunas)
        q.setParam(c.first, c.second);
    q.execSql();
    return sequencia;
}

// Reads without a lock, so the row may change before the caller acts on it; EstornaTitulo repeats
// its condition in the update for that reason. The left join keeps a title that has no means, or
// whose means is not registered.
TituloLido LeTitulo(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select t.*, m.DEBCREDITO as DEBCREDITOMEIO from ") + TitulosNome(tipo.tabela)
             + QStringLiteral(" t left join MEIOPGTO m on m.CDMPG = t.CDMPG where t.SEQUENCIA = :SEQUENCIA"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.open();
    if (q.eof())
        throw TitulosNaoEncontrado(tipo, sequencia);
    // Trimmed because fixed-width columns come back padded with blanks, which would spoil
    // comparisons of codes. The history is read without this helper and keeps its blanks.
    auto texto = [&](const QString& c) { return q.fieldByName(c).asString().trimmed(); };
    auto centavos = [&](const QString& c) { return CentavosDe(q.fieldByName(c).value()); };
    TituloLido t;
    t.sequencia = sequencia;
    t.loja = texto(QStringLiteral("CDLOJA"));
    t.situacao = texto(QStringLiteral("SITUACAO"));
    t.valor = centavos(QStringLiteral("VLTIT"));
    t.desconto = centavos(QStringLiteral("DESCONTO"));
    t.juros = centavos(QStringLiteral("JUROS"));
    t.taxas = centavos(QStringLiteral("TAXAS"));
    t.meio = texto(QStringLiteral("CDMPG"));
    t.plano = texto(QStringLiteral("CDPLAN"));
    t.ntitulo = texto(QStringLiteral("NTITULO"));
    t.nduplic = texto(QStringLiteral("NDUPLIC"));
    t.historico = q.fieldByName(TitulosNome(tipo.colunaHistorico)).asString();
    t.conta = q.fieldByName(QStringLiteral("CODCONTA")).asInteger();
    // The sale's number belongs to receivables and the settlement's cheque to payables; the field
    // of the other kind keeps its default. The number stays a QVariant, so null remains distinct
    // from zero.
    if (tipo.receber)
        t.nboleto = q.fieldByName(QStringLiteral("NBOLETO")).value();
    else
        t.cheque = texto(QStringLiteral("CHEQUE"));
    t.debCredito = texto(QStringLiteral("DEBCREDITOMEIO"));
    t.diferencaBaixa = centavos(QStringLiteral("DIFBAIXA"));
    q.close();
    return t;
}

// Undoes a settlement in two steps: the title's row first, then its entries. The amounts are
// worked out from the row as read, and the update's own condition on SITUACAO decides whether the
// title was still settled.
int EstornaTitulo(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia, bool somenteOrigem,
                  const AutorFinanceiro& autor)
{
    const TituloLido t = LeTitulo(transacao, tipo, sequencia);
    // The discount given for a shortfall, or the interest taken for an excess, was the settlement's
    // own: without it the title would owe less (or more) than before, with no money moved.
    const Centavos desconto = t.desconto - (t.diferencaBaixa < 0 ? -t.diferencaBaixa : 0);
    // The sign of diferencaBaixa picks which amount changes. With a discount of 1500 centavos and
    // a difference of -500, the discount returns to 1000 and the interest stays. With interest of
    // 300 and a difference of +200, the interest returns to 100 and the discount stays.
    const Centavos juros = t.juros - (t.diferencaBaixa > 0 ? t.diferencaBaixa : 0);
    const QString tabela = TitulosNome(tipo.tabela);
    const QString pago = TitulosNome(tipo.colunaPago);
    Query q(transacao.database(), transacao);
    // DIFBAIXA is cleared in the same update that takes the difference back, so a later reversal
    // cannot subtract it a second time.
    q.setSql(QStringLiteral("update ") + tabela + QStringLiteral(" set SITUACAO = 'A', ") + TitulosNome(tipo.colunaData)
             + QStringLiteral(" = null, DESCONTO = :DESCONTO, JUROS = :JUROS, DIFBAIXA = null")
             // A payable reopened has paid nothing; a receivable keeps what it received unless that
             // was the difference now taken back.
             + (!tipo.receber ? QStringLiteral(", CHEQUE = null, ") + pago + QStringLiteral(" = 0")
                : t.diferencaBaixa != 0 ? QStringLiteral(", ") + pago + QStringLiteral(" = null") : QString())
             + QStringLiteral(", USUARIOALT = :USUARIOALT, DATAALT = :DATAALT where SEQUENCIA = :SEQUENCIA and SITUACAO = :BAIXADA"));
    q.setParam(QStringLiteral("DESCONTO"), ValorMonetario(desconto));
    q.setParam(QStringLiteral("JUROS"), ValorMonetario(juros));
    q.setParam(QStringLiteral("USUARIOALT"), ValorTextoOuNulo(autor.usuario));
    q.setParam(QStringLiteral("DATAALT"), autor.momento);
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.setParam(QStringLiteral("BAIXADA"), QString::fromLatin1(tipo.situacaoBaixada));
    q.execSql();
    // No row matches when the title is open, or when it was reopened or deleted after the read
    // above. Throwing here comes before any entry is removed.
    if (q.rowsAffected() != 1)
        throw ErroFinanceiro(QStringLiteral("Este título não está liquidado."));
    return RemoveLancamentosTitulo(transacao, sequencia, somenteOrigem ? QString::fromLatin1(tipo.veio) : QString());
}

// The order matters: lock the row, check its status, look for a return, then delete. Both checks
// hold until the delete because they are made under the lock.
void ExcluiTitulo(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia)
{
    // Locked until the commit: a settlement at another workstation is either seen here or waits
    // for this deletion (one under way fails on the lock), so a settled title keeps its entries.
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select SITUACAO from ") + TitulosNome(tipo.tabela)
             + QStringLiteral(" where SEQUENCIA = :SEQUENCIA with lock"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.open();
    if (q.eof())
        throw TitulosNaoEncontrado(tipo, sequencia);
    const bool baixado = q.field(0).asString().trimmed() == QLatin1String(tipo.situacaoBaixada);
    // Closed before the checks, since the same query object is given the delete statement below.
    q.close();
    if (baixado)
        throw ErroFinanceiro(QStringLiteral("Título quitado não pode ser excluído."));
    // A return saved at another workstation locked the title too: under this lock its row is seen.
    if (const int devolucao = DevolucaoQueDescontaTitulo(transacao, tipo, sequencia))
        throw ErroFinanceiro(MensagemTituloDaDevolucao(devolucao));
    // "is distinct from" treats null as a value: a title with a null SITUACAO is deleted, whereas
    // "<>" would give unknown and silently leave it in place.
    q.setSql(QStringLiteral("delete from ") + TitulosNome(tipo.tabela)
             + QStringLiteral(" where SEQUENCIA = :SEQUENCIA and SITUACAO is distinct from :BAIXADA"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.setParam(QStringLiteral("BAIXADA"), QString::fromLatin1(tipo.situacaoBaixada));
    q.execSql();
}

namespace {

// The title locked until the commit and read under the lock; none when it no longer exists.
struct TituloDoDesconto {
    // The defaults describe a missing title: not settled and with zero amounts. Test `existe`
    // before relying on the amounts.
    bool existe = false;
    bool baixado = false;
    Centavos valor = 0;
    Centavos desconto = 0;
};

// A missing title is reported through `existe` and not thrown, because the callers treat it
// differently: TravaTituloDoDesconto returns false, MudaDescontoDaDevolucao ends in an exception.
TituloDoDesconto TravaELeTituloDoDesconto(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia)
{
    Query q(transacao.database(), transacao);
    // The fields are read by position below, so the select order must stay status, value,
    // discount.
    q.setSql(QStringLiteral("select SITUACAO, VLTIT, DESCONTO from ") + TitulosNome(tipo.tabela)
             + QStringLiteral(" where SEQUENCIA = :SEQUENCIA with lock"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.open();
    TituloDoDesconto t;
    t.existe = !q.eof();
    if (t.existe) {
        t.baixado = q.field(0).asString().trimmed() == QLatin1String(tipo.situacaoBaixada);
        t.valor = CentavosDe(q.field(1).value());
        t.desconto = CentavosDe(q.field(2).value());
    }
    q.close();
    return t;
}

} // namespace

// The amounts read are dropped; the call serves for the lock and the status check. The lock
// outlives the closed query and lasts as long as the transaction.
bool TravaTituloDoDesconto(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia, const QString& recusa)
{
    const TituloDoDesconto t = TravaELeTituloDoDesconto(transacao, tipo, sequencia);
    if (t.baixado)
        throw ErroDeEntrada(recusa);
    return t.existe;
}

// The limit gives back what this return already holds. For a title of 10000 centavos discounted by
// 3000, of which `anterior` is 1000, the limit is 10000 - 3000 + 1000 = 8000: `novo` of 8000
// passes and brings the discount to 10000, 8001 is refused. Lowering the amount skips the limit.
void MudaDescontoDaDevolucao(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia, Centavos anterior,
                             Centavos novo, const QString& recusa, const QString& excesso)
{
    const TituloDoDesconto t = TravaELeTituloDoDesconto(transacao, tipo, sequencia);
    if (t.baixado)
        throw ErroDeEntrada(recusa);
    // The windows held the amount against the balance they read before the question; another
    // return saved since is seen only here.
    if (t.existe && novo > anterior && novo > t.valor - t.desconto + anterior)
        throw ErroDeEntrada(excesso);
    // The difference is negative when the return's discount shrinks. A missing title passes both
    // checks above and is rejected here, when the update finds no row.
    AumentaDescontoDoTitulo(transacao, tipo, sequencia, novo - anterior);
}

// An aggregate without grouping yields exactly one row, so no eof test is needed; coalesce turns
// the null of an empty set into 0, which callers use as false.
int DevolucaoQueDescontaTitulo(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select coalesce(min(NBOLETO), 0) from ") + TitulosNome(tipo.descontos) + QStringLiteral(" where ")
             + TitulosNome(tipo.colunaDesconto) + QStringLiteral(" = :SEQUENCIA"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.open();
    const int devolucao = q.field(0).asInteger();
    q.close();
    return devolucao;
}

// The sum covers every return on the title, and is 0 when there are none.
Centavos DescontoDasDevolucoes(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select coalesce(sum(VALORADESCONTAR), 0) from ") + TitulosNome(tipo.descontos)
             + QStringLiteral(" where ") + TitulosNome(tipo.colunaDesconto) + QStringLiteral(" = :SEQUENCIA"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.open();
    const Centavos soma = CentavosDe(q.field(0).value());
    q.close();
    return soma;
}

// The value is tested before the discount, and equality is accepted. With returns totalling 5000
// centavos, a value of 4000 gets the first message; a value of 9000 with a discount of 3000 gets
// the second; a discount of 5000 passes. The message shows the total of the returns beside the
// lowest return's number.
QString RecusaAbaixoDasDevolucoes(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia, Centavos valor,
                                  Centavos desconto)
{
    const Centavos dasDevolucoes = DescontoDasDevolucoes(transacao, tipo, sequencia);
    if (dasDevolucoes <= 0)
        return QString();
    const int devolucao = DevolucaoQueDescontaTitulo(transacao, tipo, sequencia);
    if (valor < dasDevolucoes)
        return QStringLiteral("O valor do título não pode ser menor que R$ %1: a devolução nº %2 o descontou nesse valor.")
            .arg(FormataCentavos(dasDevolucoes))
            .arg(devolucao);
    if (desconto < dasDevolucoes)
        return QStringLiteral("O desconto do título não pode ser menor que R$ %1: a devolução nº %2 o descontou nesse valor.")
            .arg(FormataCentavos(dasDevolucoes))
            .arg(devolucao);
    return QString();
}

// Each title adds a line introduced by a carriage return. An empty list still gives the heading,
// so test the list before showing the text.
QString MensagemTitulosMantidos(const QList<TituloDescontado>& mantidos)
{
    QString texto = QStringLiteral("Os títulos abaixo não foram excluídos:");
    for (const TituloDescontado& m : mantidos)
        texto += QStringLiteral("\rA devolução nº %1 desconta o título %2.").arg(m.devolucao).arg(m.sequencia);
    return texto;
}

QString MensagemTituloDaDevolucao(int devolucao)
{
    return QStringLiteral("A devolução nº %1 desconta este título. Exclusão não permitida. "
                          "Para excluir este título, tire antes o desconto dessa devolução ou exclua a devolução. ")
        .arg(devolucao);
}

// The addition happens inside the update, so no previously read discount is written back, and
// coalesce lets a null discount count as zero. A negative `valor` lowers it. Neither the status
// nor the limit is checked here; MudaDescontoDaDevolucao does both under its lock before calling.
void AumentaDescontoDoTitulo(Transaction& transacao, const TipoTitulo& tipo, qint64 sequencia, Centavos valor)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("update ") + TitulosNome(tipo.tabela)
             + QStringLiteral(" set DESCONTO = coalesce(DESCONTO, 0) + :VALOR where SEQUENCIA = :SEQUENCIA"));
    q.setParam(QStringLiteral("VALOR"), ValorMonetario(valor));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.execSql();
    if (q.rowsAffected() != 1)
        throw TitulosNaoEncontrado(tipo, sequencia);
}
