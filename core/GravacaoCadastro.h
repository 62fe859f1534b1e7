#pragma once
// The one write of a register's row: the insert of a new row, or the update of the row an editor
// altered, each value the parameter of its column (db/UpdateSql's statements). The update writes
// only over the row as it was read: checked under its lock in the saving transaction before the
// write (core/RegistroLido.h), and an update that still changes no row is refused too, so that a
// row deleted or changed at another workstation is never saved over and a save into nothing never
// looks like a save. The common detail dialog (core/ListaCadastro.h) and the editors that build
// their own values write through it.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class Query;
class RegistroLido;
class Transaction;

// The columns a save writes, each with its value, in order.
using ValoresCadastro = QList<QPair<QString, QVariant>>;
// The value of `coluna` among `valores` (case ignored); null when it is not there. A document's
// rule reads with it what it needs of the header its editor gives.
QVariant ValorCadastro(const ValoresCadastro& valores, const QString& coluna);
// `coluna` takes `valor`: in place when it is there, else appended.
void PoeValorCadastro(ValoresCadastro& valores, const QString& coluna, const QVariant& valor);

struct LinhaCadastro {
    QString tabela;
    QStringList chaves;          // the key's columns
    // An inclusion: the key typed (written with the values); empty, the table's trigger gives it.
    // An alteration: the altered row's key as read (the row the update writes), never rewritten.
    QVariantList chave;
    bool inclusao = true;
    ValoresCadastro valores;     // a key column among them is left out (see `chave`)
    // The altered row as read; none (or another row's) leaves only the changed-no-row refusal.
    const RegistroLido* lido = nullptr;
};

// Sets `q` (in its own transaction) to the statement of `linha` with every value bound, after the
// stale-row check of an alteration; for a caller that binds a value of its own before executing.
void PreparaLinhaCadastro(Query& q, const LinhaCadastro& linha);
// Prepares and executes in `transacao`. Throws ErroDeEntrada (core/ErroAplicacao.h) with the
// message of a row deleted or changed elsewhere, and nothing has been written by it. Returns the
// key of the row written: the one given, or the one the table's trigger gave an inclusion (its
// own, which no other workstation's row of the same values has).
QVariantList GravaLinhaCadastro(Transaction& transacao, const LinhaCadastro& linha);
// After an alteration that changed no row: the message of the row deleted or changed elsewhere.
QString MensagemLinhaNaoGravada(Transaction& transacao, const LinhaCadastro& linha);
// True when the table holds a row that is `linha` as its save wrote it: the altered row's key
// (an inclusion's typed key) with every value written, compared by the database in the columns'
// own types. After a commit whose answer the wire lost, this tells whether it was done.
bool LinhaJaGravada(Transaction& transacao, const LinhaCadastro& linha);
