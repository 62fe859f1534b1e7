/*
 * Posts, settles, reverses and deletes the payables of CONTASAPAGAR, along with the debit entry
 * and the cheque a settlement may write. Work common to both kinds of title goes to shared
 * functions told apart by kTipoPagar, and the code here adds what payables need. A settlement
 * reads the title, works out what is owed, marks the row paid while it is still open, and then
 * writes the entry and the cheque. The reversal goes back from the account and cheque number on
 * the title to that cheque. Some refusals are thrown after rows were written, so the caller must
 * roll back when a call throws.
 */
#include "finance/TitulosPagar.h"

#include "core/ErroAplicacao.h"
#include "core/ParametrosLoja.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/BaixaMultipla.h"

namespace {

// Fixes kTipoPagar in one place: a SEQUENCIA alone does not tell a payable from a receivable.
TituloLido LeTituloPagar(Transaction& transacao, qint64 sequencia)
{
    return LeTitulo(transacao, kTipoPagar, sequencia);
}

} // namespace

qint64 InsereTituloPagar(Transaction& transacao, const TituloPagar& t, const AutorFinanceiro& autor)
{
    // InsereTitulo gets these columns beside the data in t. VLRPAGO starts at 0 rather than null,
    // the same value an exact settlement writes later.
    return InsereTitulo(transacao, kTipoPagar, t,
                        {{QStringLiteral("CDFRN"), ValorNumeroOuNulo(t.fornecedor)},
                         {QStringLiteral("VLRPAGO"), ValorMonetario(0)},
                         {QStringLiteral("ORIGEM"), ValorTextoOuNulo(t.origem)}},
                        autor);
}

// Built on "is distinct from" so that it comes out true or false, not unknown: a plain <> would
// drop the rows whose ORIGEM is null. ORIGEM 'T' fails, and a null ORIGEM fails only with that one
// history; a null ORIGEM with another history, or none, passes. The outer parentheses let callers
// join it with "and".
QString CondicaoPagarForaDaVendaAgencia(const QString& c)
{
    // The mark and the history are the agency sale's (OrigemFinanceira::VendaAgencia); written out,
    // since static conditions of other units are built from this one at start.
    return QStringLiteral("(%1.ORIGEM is distinct from 'T' and not (%1.ORIGEM is null "
                          "and %1.HISTORICO is not distinct from 'VENDA DE PRODUTO DE TERCEIROS'))")
        .arg(c);
}

Centavos ValorAPagar(Centavos valor, Centavos desconto, Centavos juros, Centavos taxas)
{
    // Value 10000, discount 500, interest 200 and fees 300 give 10000. Fees are added whatever the
    // case, where ValorAReceber takes them off for a debCredito of "D".
    return valor - desconto + juros + taxas;
}

Centavos ValorAPagarDoTitulo(Transaction& transacao, qint64 sequencia)
{
    const TituloLido t = LeTituloPagar(transacao, sequencia);
    return ValorAPagar(t.valor, t.desconto, t.juros, t.taxas);
}

bool MeioDeCheque(Transaction& transacao, const QString& loja, const QString& meio)
{
    const QString m = meio.trimmed();
    // Without this, a blank means would match a store whose cheque parameter is blank too, and
    // pass for a cheque.
    if (m.isEmpty())
        return false;
    const ParametrosLoja p = LeParametrosLoja(transacao, loja);
    return p.chequeVista.trimmed() == m || p.chequePre.trimmed() == m;
}

ResultadoBaixa LiquidaTituloPagar(Transaction& transacao, qint64 sequencia, const BaixaPagar& baixa,
                                  const AutorFinanceiro& autor)
{
    const TituloLido t = LeTituloPagar(transacao, sequencia);
    // This gives the clear message early. The update below still has the last word through its own
    // SITUACAO = 'A', since another transaction may settle the title after this read.
    if (t.situacao == kTituloPago)
        throw ErroFinanceiro(QStringLiteral("Este título já foi liquidado."));
    if (!baixa.data.isValid())
        throw ErroFinanceiro(QStringLiteral("Informe a data do pagamento."));
    if (baixa.conta <= 0)
        throw ErroFinanceiro(QStringLiteral("Para liquidar este título, a conta corrente deverá ser informada."));

    ResultadoBaixa r;
    r.devido = ValorAPagar(t.valor, t.desconto, t.juros, t.taxas);
    // A title with nothing left to pay is settled for 0, with no entry and no cheque.
    if (baixa.pago < 0 || (baixa.pago == 0 && r.devido != 0))
        throw ErroFinanceiro(QStringLiteral("O valor pago deve ser maior que zero."));
    // Owed 10500 and paid 10000 gives -500, so the discount grows by 500; paid 10800 gives 300,
    // which goes to the interest. Either way ValorAPagar over the stored columns then equals the
    // amount paid.
    r.diferenca = baixa.pago - r.devido;
    const Centavos desconto = t.desconto + (r.diferenca < 0 ? -r.diferenca : 0);
    const Centavos juros = t.juros + (r.diferenca > 0 ? r.diferenca : 0);
    Query q(transacao.database(), transacao);
    // Runs before the entry and the cheque are written, so a title that is no longer open stops
    // the settlement with neither of them inserted.
    q.setSql(QStringLiteral(
        "update CONTASAPAGAR set SITUACAO = 'P', DTPAG = :DTPAG, CDCUSTO = coalesce(nullif(trim(CDCUSTO), ''), '001'), "
        "DESCONTO = :DESCONTO, JUROS = :JUROS, VLRPAGO = :VLRPAGO, USUARIOALT = :USUARIOALT, DATAALT = :DATAALT, "
        "NDUPLIC = coalesce(:NDUPLIC, NDUPLIC), CODCONTA = coalesce(:CODCONTA, CODCONTA), CHEQUE = :CHEQUE, "
        "DIFBAIXA = :DIFBAIXA where SEQUENCIA = :SEQUENCIA and SITUACAO = 'A'"));
    // The title keeps the account and number of the cheque this settlement writes, by which its
    // reopening finds that cheque again, and only that one.
    q.setParam(QStringLiteral("NDUPLIC"), baixa.cheque ? QVariant(baixa.documento) : QVariant());
    q.setParam(QStringLiteral("CODCONTA"), baixa.cheque ? QVariant(baixa.conta) : QVariant());
    // Has no coalesce in the statement, unlike NDUPLIC and CODCONTA: a settlement without a cheque
    // clears any number left here, while those two keep what the title had.
    q.setParam(QStringLiteral("CHEQUE"), baixa.cheque ? QVariant(baixa.documento) : QVariant());
    q.setParam(QStringLiteral("DIFBAIXA"), r.diferenca != 0 ? ValorMonetario(r.diferenca) : QVariant());
    q.setParam(QStringLiteral("DTPAG"), baixa.data);
    q.setParam(QStringLiteral("DESCONTO"), ValorMonetario(desconto));
    q.setParam(QStringLiteral("JUROS"), ValorMonetario(juros));
    // Holds the amount paid only when it differs from the amount owed; an exact payment leaves 0,
    // so a 0 here does not mean that the title is unpaid.
    q.setParam(QStringLiteral("VLRPAGO"), ValorMonetario(r.diferenca != 0 ? baixa.pago : 0));
    q.setParam(QStringLiteral("USUARIOALT"), ValorTextoOuNulo(autor.usuario));
    q.setParam(QStringLiteral("DATAALT"), autor.momento);
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.execSql();
    if (q.rowsAffected() != 1)
        throw ErroFinanceiro(QStringLiteral("Este título não está em aberto."));

    // An entry already pointing to this title is kept and not doubled, and r.lancamento then stays
    // at its initial value. The kVeioPagar and sequencia set on the entry below are the pair this
    // check asks for.
    if (baixa.pago > 0 && !TemLancamentoDaBaixa(transacao, sequencia, kVeioPagar)) {
        LancamentoConta l;
        l.conta = baixa.conta;
        l.data = baixa.data;
        l.valor = baixa.pago;
        l.dc = QStringLiteral("D");
        l.historico = baixa.historico;
        l.documento = baixa.documento;
        l.plano = t.plano;
        l.dre = QStringLiteral("N");
        l.veio = kVeioPagar;
        l.titulo = sequencia;
        r.lancamento = InsereLancamento(transacao, l, autor);
    }
    if (baixa.cheque && baixa.pago > 0) {
        Query c(transacao.database(), transacao);
        // Status 'P' is the value of kChequeDoPagar, by which EstornaTituloPagar limits its
        // delete; the two must change together.
        c.setSql(QStringLiteral("insert into CHEQUE (CDCC, CHEQUE, HISTORICO, DATA, VALOR, STATUS, USUARIOCAD, DATACAD) "
                                "values (:CDCC, :CHEQUE, :HISTORICO, :DATA, :VALOR, 'P', :USUARIOCAD, :DATACAD)"));
        c.setParam(QStringLiteral("CDCC"), baixa.conta);
        c.setParam(QStringLiteral("CHEQUE"), baixa.documento);
        c.setParam(QStringLiteral("HISTORICO"), ValorTextoOuNulo(baixa.historico));
        c.setParam(QStringLiteral("DATA"), baixa.data);
        // The cheque pays the amount to pay, whatever was typed as paid.
        c.setParam(QStringLiteral("VALOR"), ValorMonetario(r.devido));
        c.setParam(QStringLiteral("USUARIOCAD"), ValorTextoOuNulo(autor.usuario));
        c.setParam(QStringLiteral("DATACAD"), autor.momento);
        try {
            c.execSql();
        } catch (const DbError& e) {
            // By now the title is marked paid and its entry may be written, so the caller has to
            // roll back for the refusal to leave no trace. Other database errors pass through
            // unchanged.
            if (e.isKeyViolation())
                throw ErroFinanceiro(QStringLiteral("Cheque já cadastrado nesta conta corrente."));
            throw;
        }
    }
    return r;
}

int EstornaTituloPagar(Transaction& transacao, qint64 sequencia, bool somenteOrigemPagar, const AutorFinanceiro& autor)
{
    // Read before EstornaTitulo runs, so that the account, cheque number and means used below are
    // those the title had while settled.
    const TituloLido t = LeTituloPagar(transacao, sequencia);
    const int removidos = EstornaTitulo(transacao, kTipoPagar, sequencia, somenteOrigemPagar, autor);
    // The cheque of the settlement goes with it, as its entry does: the one the settlement recorded
    // on the title, or, for a title settled before it was recorded there, the number of the means'
    // document when the means is a cheque. A boleto's document is no cheque of the register.
    QString cheque = t.cheque;
    if (cheque.isEmpty() && MeioDeCheque(transacao, t.loja, t.meio))
        cheque = t.nduplic;
    // Account and number go together, as the same cheque number can exist in another account. The
    // count returned covers what EstornaTitulo removed, not the cheque.
    if (t.conta > 0 && !cheque.isEmpty()) {
        Query c(transacao.database(), transacao);
        c.setSql(QStringLiteral("delete from CHEQUE where CDCC = :CDCC and CHEQUE = :CHEQUE and STATUS = :STATUS"));
        c.setParam(QStringLiteral("STATUS"), kChequeDoPagar);
        c.setParam(QStringLiteral("CDCC"), t.conta);
        c.setParam(QStringLiteral("CHEQUE"), cheque);
        c.execSql();
    }
    return removidos;
}

void EstornaTitulosPagar(Transaction& transacao, const QList<qint64>& sequencias, const AutorFinanceiro& autor)
{
    // All titles share one transaction, so a throw on one stops the rest and the caller's rollback
    // undoes those already reopened.
    for (const qint64 sequencia : sequencias)
        EstornaTituloPagar(transacao, sequencia, false, autor);
}

QList<qint64> LiquidaTitulosPagar(Transaction& transacao, const QList<qint64>& sequencias, const QDate& data,
                                  const QString& meio, const QString& documento, const AutorFinanceiro& autor,
                                  int contaDialogo)
{
    // The fees are not posted by the list; a title without a means is settled.
    const RegraBaixaMultipla regra{kTipoPagar, false,
                                   [](Transaction& tr, qint64 sequencia) {
                                       const TituloLido t = LeTituloPagar(tr, sequencia);
                                       TituloEmBaixa b;
                                       b.situacao = t.situacao;
                                       b.plano = t.plano;
                                       b.meio = t.meio;
                                       b.conta = t.conta;
                                       // Leaves out t.taxas on purpose: value 10000, discount
                                       // 1000, interest 200 and fees 300 settle for 9200 here,
                                       // where LiquidaTituloPagar would count 9500 as owed.
                                       b.valor = t.valor - t.desconto + t.juros;
                                       b.historico = t.historico;
                                       b.documento = t.ntitulo;
                                       return b;
                                   }};
    return LiquidaTitulosAbertos(transacao, regra, sequencias, data, meio, documento, autor, contaDialogo);
}

void ExcluiTituloPagar(Transaction& transacao, qint64 sequencia)
{
    ExcluiTitulo(transacao, kTipoPagar, sequencia);
}

int ExcluiTitulosDaCompra(Transaction& transacao, int fornecedor, const QString& ntitulo, int parcela,
                          const QString& loja)
{
    // The lock and the delete are built from this same text, so the rows checked for payment are
    // chosen by the same rule as the rows deleted. The alias c must match the one given to the
    // condition.
    const QString daParcela = QStringLiteral(" from CONTASAPAGAR c where c.CDFRN = :CDFRN and c.NTITULO = :NTITULO "
                                             "and c.PARCELA = :PARCELA and c.CDLOJA = :CDLOJA and ")
        + CondicaoPagarForaDaVendaAgencia(QStringLiteral("c"));
    auto parametros = [&](Query& q) {
        q.setParam(QStringLiteral("CDFRN"), fornecedor);
        q.setParam(QStringLiteral("NTITULO"), ntitulo);
        q.setParam(QStringLiteral("PARCELA"), parcela);
        q.setParam(QStringLiteral("CDLOJA"), loja);
    };
    // Locked until the commit: a payment made at another workstation is either seen here or
    // waits for this deletion; a paid title keeps its payment behind it.
    Query trava(transacao.database(), transacao);
    trava.setSql(QStringLiteral("select SITUACAO") + daParcela + QStringLiteral(" with lock"));
    parametros(trava);
    for (trava.open(); !trava.eof(); trava.next())
        if (trava.field(0).asString().trimmed() == kTituloPago) {
            trava.close();
            throw ErroDeEntrada(kParcelaLiquidadaCompra);
        }
    trava.close();
    Query q(transacao.database(), transacao);
    // "is distinct from" also takes a row whose SITUACAO is null, which "<> 'P'" would leave
    // behind.
    q.setSql(QStringLiteral("delete") + daParcela + QStringLiteral(" and c.SITUACAO is distinct from 'P'"));
    parametros(q);
    q.execSql();
    return q.rowsAffected();
}

void AumentaDescontoTituloPagar(Transaction& transacao, qint64 sequencia, Centavos valor)
{
    AumentaDescontoDoTitulo(transacao, kTipoPagar, sequencia, valor);
}
