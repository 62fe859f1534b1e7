#pragma once
// The row an editor altered, as it read it: the guard of every save against a row deleted or
// changed at another workstation since it was read. The common detail save uses it, and so does
// every window that writes its own statements:
//
//   RegistroLido lido;                       // a member of the editor
//   lido.Guarda("CLIENTES", {{"CDCLIE", 7}}, linha);          // when the row is shown
//   ...
//   lido.Confere(transacao, colunasGravadas);   // in the saving transaction, before any write
//
// Confere reads the row again with a lock (no other workstation may change it until the save
// ends) and compares the columns the save writes with their values as read. A row gone or
// changed throws ErroDeEntrada with the message of the common save, and nothing has been written.
#include <QString>
#include <QStringList>
#include <QVariantMap>

class DataSet;
class Query;
class Transaction;

class RegistroLido {
public:
    // The message of a save refused: the row was deleted, or changed, at another workstation.
    static QString MensagemExcluido();
    static QString MensagemAlterado();

    // The row's table, its key (column -> value) and the columns as read: every data field of
    // the current record of `linha` (calculated fields left out), or the values given. A join's
    // fields that are not the table's are never compared, since no save writes them.
    void Guarda(const QString& tabela, const QVariantMap& chave, const DataSet& linha);
    void Guarda(const QString& tabela, const QVariantMap& chave, const QVariantMap& valores);
    // Reads the row now, in the transaction, and keeps it (every column of the table).
    void Le(Transaction& transacao, const QString& tabela, const QVariantMap& chave);
    void Limpa();
    // The columns `colunas` of the row kept, read now in the transaction: what a window's own
    // write of the row left there (before its commit), to be kept as read with Atualiza.
    QVariantMap LeColunas(Transaction& transacao, const QStringList& colunas) const;
    // Those columns kept as read from now on; the row's other columns stay as first read, so that
    // a change another workstation made to them still refuses the next save.
    void Atualiza(const QVariantMap& valores);
    bool Guardado() const { return !tabela_.isEmpty(); }
    const QVariantMap& Valores() const { return valores_; }
    const QVariantMap& Chave() const { return chave_; }

    // The check, inside the saving transaction: the row must still exist and each column of
    // `colunas` that was read (empty: every column read) must still hold its value as read.
    // Nothing happens when no row was kept (an inclusion). Throws ErroDeEntrada otherwise.
    void Confere(Transaction& transacao, const QStringList& colunas = QStringList()) const;
    // The same, for the columns the save's own statement binds (its parameters named as columns).
    void Confere(Transaction& transacao, Query& gravacao) const;
    // After an update or delete by the key that changed no row: the message saying whether the
    // row was deleted or changed elsewhere (read in the transaction).
    QString MensagemDesatualizado(Transaction& transacao) const;

private:
    QString tabela_;
    QVariantMap chave_;      // upper-case column names
    QVariantMap valores_;    // upper-case column names
};
