#pragma once
// A savepoint of a transaction, for a save made of several statements that must stand or fall
// together inside a transaction that may already hold other work: when the work between the
// savepoint and its release fails, what it wrote is taken back and the transaction goes on as it
// was before. Savepoints nest; each one needs its own name.
#include <QString>

#include <memory>
#include <type_traits>

class Query;
class Transaction;

class Savepoint {
public:
    // Sets the savepoint (the transaction is started when needed). The name must be a plain
    // identifier.
    Savepoint(Transaction& transacao, const QString& nome);
    // Not released: rolls back to the savepoint (an error doing so is swallowed: the transaction
    // itself is gone, and the caller's rollback takes everything back).
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    // The work stands: the savepoint is released and the writes stay in the transaction.
    void release();

private:
    void run(const QString& sql);
    Transaction& transacao_;
    QString nome_;
    std::unique_ptr<Query> comando_;
    bool ativo_ = false;
};

// Runs `trabalho` inside a savepoint: all of its writes or none; an error goes on to the caller.
template <class F>
auto EmSavepoint(Transaction& transacao, const QString& nome, F&& trabalho)
{
    Savepoint ponto(transacao, nome);
    if constexpr (std::is_void_v<decltype(trabalho())>) {
        trabalho();
        ponto.release();
    } else {
        auto resultado = trabalho();
        ponto.release();
        return resultado;
    }
}
