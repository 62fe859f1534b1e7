/*
 * Hands out sequential numbers kept in database rows and guards the ones a user edits by hand. The
 * functions that advance a counter run an update with a returning clause in the caller's
 * transaction, through ExecutaContadorComEspera, so the row stays locked until that transaction
 * ends. ProximoNumeroNotaFiscal only reads, and GravaContadorEditado writes only over the value
 * the user saw.
 */
#include "core/Contadores.h"

#include "core/ErroAplicacao.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/UpdateSql.h"

#include <QThread>

#include <stdexcept>

namespace {

// Another workstation taking a number holds the row only until its save commits: a few short
// retries spare the user a refused save.
void ExecutaContadorComEspera(Query& q)
{
    for (int tentativa = 1;; ++tentativa) {
        try {
            q.execSql();
            return;
        } catch (const DbError& e) {
            // Only lock conflicts are tried again; other errors leave at once, and the fifth
            // conflict is rethrown unchanged. That makes at most four pauses of 40 ms, 160 ms in
            // all, during which the calling thread is blocked.
            if (!e.isLockConflict() || tentativa == 5)
                throw;
            QThread::msleep(40);
        }
    }
}

} // namespace

int AvancaContador(Transaction& transacao, const QString& coluna)
{
    // The column name is joined into the SQL text, since an identifier cannot be a bound
    // parameter. This list is what limits it to known columns, so a new counter must be added
    // here.
    static const QStringList contadores{QStringLiteral("SEQPROD"), QStringLiteral("SEQREF"), QStringLiteral("SEQVENDAST"),
                                        QStringLiteral("SEQAGENDA")};
    const QString nome = coluna.toUpper();
    if (!contadores.contains(nome))
        throw std::invalid_argument("contador desconhecido: " + coluna.toStdString());
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("update CONFIG set ") + nome + QStringLiteral(" = coalesce(") + nome + QStringLiteral(", 0) + 1 returning ") + nome);
    ExecutaContadorComEspera(q);
    const Field& f = q.fieldByName(nome);
    // The coalesce makes the new value non-null (null becomes 1, 41 becomes 42), so a null can
    // only mean that no row was updated.
    if (f.isNull())
        throw std::runtime_error("A tabela de configuração (CONFIG) não tem registro.");
    return f.asInteger();
}

int AvancaNumeroNotaFiscal(Transaction& transacao, const QString& loja)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("update PARAMETROS set NUMERONOTAFISCAL = coalesce(NUMERONOTAFISCAL, 0) + 1 "
                            "where CDLOJA = :CDLOJA returning NUMERONOTAFISCAL"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    ExecutaContadorComEspera(q);
    const Field& f = q.fieldByName(QStringLiteral("NUMERONOTAFISCAL"));
    if (q.rowsAffected() == 0 || f.isNull())
        throw ErroDeEntrada(QStringLiteral("Os parâmetros da empresa %1 não foram cadastrados: a nota não tem número.").arg(loja));
    return f.asInteger();
}

// Nothing is locked or reserved: with the counter at 41 this shows 42, but another save may take
// 42 first. Zero means the store has no parameters row.
int ProximoNumeroNotaFiscal(Transaction& transacao, const QString& loja)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select coalesce(NUMERONOTAFISCAL, 0) + 1 from PARAMETROS where CDLOJA = :CDLOJA"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.open();
    const int n = q.eof() ? 0 : q.field(0).asInteger();
    q.close();
    return n;
}

int AvancaProximaNfe(Transaction& transacao, const QString& loja)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("update LOJA set PROXNFE = coalesce(PROXNFE, 0) + 1 where CDLOJA = :CDLOJA returning PROXNFE"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    ExecutaContadorComEspera(q);
    const Field& f = q.fieldByName(QStringLiteral("PROXNFE"));
    if (q.rowsAffected() == 0 || f.isNull())
        throw ErroDeEntrada(QStringLiteral("A loja emissora %1 não está cadastrada: a Nf-e não foi gerada.").arg(loja));
    return f.asInteger();
}

namespace {

// Makes a null and a blank text equal, so that values of different types can be compared as the
// user sees them.
QString TextoDoContador(const QVariant& v)
{
    return v.isNull() ? QString() : dbvalue::toString(v).trimmed();
}

} // namespace

// The old value is part of the update's condition. If 41 was read, 50 is typed and another
// workstation has meanwhile moved the row to 42, no row matches, nothing is written and the error
// tells 42. An unchanged value returns before any SQL runs, so it cannot undo that advance either.
void GravaContadorEditado(Transaction& transacao, const QString& tabela, const QString& coluna, const QString& chave,
                          const QVariant& valorChave, const QVariant& lido, const QVariant& novo)
{
    if (TextoDoContador(lido) == TextoDoContador(novo))
        return;
    // An empty number as read is a null column.
    const QVariant lidoNaColuna = TextoDoContador(lido).isEmpty() ? QVariant() : lido;
    Query q(transacao.database(), transacao);
    q.setSql(updateStatement(tabela, {coluna}, {chave}, {coluna}));
    q.setParam(coluna, novo);
    q.setParam(QStringLiteral("OLD_") + chave, valorChave);
    q.setParam(QStringLiteral("OLD_") + coluna, lidoNaColuna);
    q.execSql();
    if (q.rowsAffected() > 0)
        return;
    // Read again only to word the error. A null column and a row that no longer exists both appear
    // as "vazio".
    Query atual(transacao.database(), transacao);
    atual.setSql(QStringLiteral("select ") + coluna + QStringLiteral(" from ") + tabela + QStringLiteral(" where ") + chave
                 + QStringLiteral(" = :CHAVE"));
    atual.setParam(QStringLiteral("CHAVE"), valorChave);
    atual.open();
    const QString agora = atual.eof() ? QString() : TextoDoContador(atual.field(0).value());
    atual.close();
    throw ErroDeEntrada(QStringLiteral("O número %1 foi alterado em outra estação depois que esta tela foi aberta (agora é %2).\r"
                                       "Nada foi gravado: feche a tela e confira o número.")
                            .arg(TextoDoContador(lido), agora.isEmpty() ? QStringLiteral("vazio") : agora));
}
