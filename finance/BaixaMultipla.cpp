/*
 * Settles a list of receivable or payable titles and books their account entries inside the
 * caller's transaction, without committing. For each title the rule's reader gives the present
 * data, an update closes the title on condition that it is still open, and InsereLancamento then
 * writes the entry. Table, date column, closed state and origin come from the rule, so one loop
 * serves both kinds. Titles that could not be taken are collected and returned, while errors leave
 * as exceptions.
 */
#include "finance/BaixaMultipla.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"

bool TemLancamentoDaBaixa(Transaction& transacao, qint64 sequencia, const QString& veio)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select count(*) from MOVCCORRENTE where VEIO = :VEIO and CCDELETA = :CCDELETA"));
    q.setParam(QStringLiteral("VEIO"), veio);
    q.setParam(QStringLiteral("CCDELETA"), sequencia);
    // count(*) gives one row even when nothing matches, so the field can be read without an eof
    // check.
    q.open();
    const bool tem = q.field(0).asInteger() > 0;
    q.close();
    return tem;
}

QList<qint64> LiquidaTitulosAbertos(Transaction& transacao, const RegraBaixaMultipla& regra, const QList<qint64>& sequencias,
                                    const QDate& data, const QString& meio, const QString& documento,
                                    const AutorFinanceiro& autor, int contaDialogo)
{
    const QString tabela = QString::fromLatin1(regra.tipo.tabela);
    const QString colunaData = QString::fromLatin1(regra.tipo.colunaData);
    const QString baixada = QString::fromLatin1(regra.tipo.situacaoBaixada);
    const QString veio = QString::fromLatin1(regra.tipo.veio);
    const bool novoMeio = !meio.trimmed().isEmpty();
    QList<qint64> naoLiquidados;
    for (const qint64 sequencia : sequencias) {
        const TituloEmBaixa t = regra.le(transacao, sequencia);
        // The plan and means checks come before the test for an open title, so a title already
        // settled but without a plan also ends the run.
        if (t.plano.isEmpty())
            throw ErroFinanceiro(QStringLiteral("Titulo sem plano de contas não pode ser liquidado."));
        if (regra.exigeMeio && t.meio.isEmpty())
            throw ErroFinanceiro(QStringLiteral("Titulo sem meio de pagamento não poderá ser liquidado."));
        if (t.situacao != kTituloAberto) {
            naoLiquidados << sequencia;
            continue;
        }
        // A title on account 3 keeps it; one with -1 and a dialog account of 5 is settled on 5.
        // The same number goes to the title's CODCONTA and to the entry.
        const int conta = t.conta < 0 ? contaDialogo : t.conta;
        // An entry needs an account: a title without one, and no account given, cannot post its settlement.
        if (conta <= 0)
            throw ErroFinanceiro(QStringLiteral("Titulo sem conta corrente não pode ser liquidado."));

        Query q(transacao.database(), transacao);
        // The state read above may have changed since, so the condition on SITUACAO lets the
        // update itself decide whether this run takes the title. Table and column names are joined
        // into the text because SQL parameters stand for values only.
        q.setSql(QStringLiteral("update ") + tabela + QStringLiteral(" set SITUACAO = :BAIXADA, ") + colunaData
                 + QStringLiteral(" = :DATA, CODCONTA = :CODCONTA, USUARIOALT = :USUARIOALT, DATAALT = :DATAALT")
                 + (novoMeio ? QStringLiteral(", CDMPG = :CDMPG, NDUPLIC = :NDUPLIC") : QString())
                 + QStringLiteral(" where SEQUENCIA = :SEQUENCIA and SITUACAO = 'A'"));
        // These parameters exist in the text only when a means was given; otherwise the title
        // keeps its own means and NDUPLIC.
        if (novoMeio) {
            q.setParam(QStringLiteral("CDMPG"), meio.trimmed());
            q.setParam(QStringLiteral("NDUPLIC"), ValorTextoOuNulo(documento));
        }
        q.setParam(QStringLiteral("BAIXADA"), baixada);
        q.setParam(QStringLiteral("DATA"), data);
        q.setParam(QStringLiteral("CODCONTA"), conta);
        q.setParam(QStringLiteral("USUARIOALT"), ValorTextoOuNulo(autor.usuario));
        q.setParam(QStringLiteral("DATAALT"), autor.momento);
        q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
        try {
            q.execSql();
        } catch (const DbError& e) {
            // Another workstation holds the title in a settlement not yet committed: it is theirs.
            if (!e.isLockConflict())
                throw;
            naoLiquidados << sequencia;
            continue;
        }
        // Settled meanwhile by another workstation: its settlement stands.
        if (q.rowsAffected() != 1) {
            naoLiquidados << sequencia;
            continue;
        }
        // A title without a positive value is closed with no entry, and one that already has an
        // entry of this origin gets no second one.
        if (t.valor <= 0 || TemLancamentoDaBaixa(transacao, sequencia, veio))
            continue;
        LancamentoConta l;
        l.conta = conta;
        l.data = data;
        l.valor = t.valor;
        l.dc = QString::fromLatin1(regra.tipo.dc);
        l.historico = t.historico;
        l.documento = t.documento;
        l.plano = t.plano;
        l.dre = QStringLiteral("N");
        l.veio = veio;
        l.titulo = sequencia;
        InsereLancamento(transacao, l, autor);
    }
    return naoLiquidados;
}
