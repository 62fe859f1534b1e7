/*
 * Sets a named savepoint on construction and goes back to it on destruction unless release() has
 * run; ativo_ tells which.
 */
#include "db/Savepoint.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

Savepoint::Savepoint(Transaction& transacao, const QString& nome) : transacao_(transacao), nome_(nome)
{
    // The name goes unquoted into the SQL text, so it is checked before anything is sent.
    if (!isSqlIdentifier(nome))
        throw DbError(QStringLiteral("Nome de savepoint inválido: ") + nome);
    transacao_.ensureStarted();
    comando_ = std::make_unique<Query>(transacao_.database(), transacao_);
    comando_->setParamCheck(false);
    run(QStringLiteral("SAVEPOINT ") + nome_);
    ativo_ = true;
}

Savepoint::~Savepoint()
{
    if (!ativo_)
        return;
    try {
        run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + nome_);
    } catch (...) {
    }
}

void Savepoint::release()
{
    if (!ativo_)
        return;
    run(QStringLiteral("RELEASE SAVEPOINT ") + nome_);
    // Cleared only after RELEASE succeeds: if that throws, the destructor still rolls back.
    ativo_ = false;
}

void Savepoint::run(const QString& sql)
{
    comando_->setSql(sql);
    comando_->execSql();
}
