#pragma once
// Which clients a user may see. A user tied to a representative (USUARIO.CDCOM) sees only that
// representative's clients, everywhere: every query on CLIENTES of the system joins the one
// condition below, the representative always a bound parameter (:cdcom), never pasted into the
// text. A user without a representative (or without a USUARIO row) sees every client. What reads the
// session's user through the data module (DoUsuario(), ParaListar and the window helpers below) is
// the windows' part, core/ClientesDoUsuario.cpp; the rest is a rule.
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

struct BuscaTelaCampo;
class Database;
class Query;
class Transaction;

struct RestricaoClientes {
    bool usuarioEncontrado = false;   // the user has a USUARIO row
    QString cdcom;                    // the user's representative; empty: every client

    // The session's user, read on the main transaction (no user: no restriction).
    static RestricaoClientes DoUsuario();
    static RestricaoClientes DoUsuario(Database& db, Transaction& transacao, const QString& usuario);
    // For a window about to list or look up clients or their documents: the session's user,
    // or nothing (after MensagemIlegivel) when the user's representative cannot be read; the
    // window then lists nothing rather than every client.
    static std::optional<RestricaoClientes> ParaListar();
    static QString MensagemIlegivel();

    bool Ativa() const { return !cdcom.isEmpty(); }
    // "Clientes.CdCom=:cdcom", or empty when the user sees every client.
    QString Condicao() const;
    // The conditions joined with " and " (empty ones left out), with the restriction added.
    QString Junta(const QString& outra) const;
    // Binds :cdcom when the text of the query uses it.
    void Vincula(Query& consulta) const;
};

// A lookup over CLIENTES (its text and its column search's condition name the table) narrowed to
// the user's clients: the condition joined to both, :cdcom bound on its query. False when the
// restriction cannot be read (ParaListar): the lookup must not open.
bool RestringeBuscaClientes(BuscaTelaCampo& busca);
// The lines of a report's query (the first holding its "where", an "order by" line last when
// there is one) narrowed the same way; :cdcom goes into `parametros`.
bool RestringeLinhasClientes(QStringList& linhas, QVariantMap& parametros);

// Whether the user may see the client (soAtivos: and it is active), read in the transaction: the
// check of a document's save, where the client came in by another way than its lookup.
bool ClienteVisivelAoUsuario(Database& db, Transaction& transacao, const QString& usuario, qint64 cliente,
                             bool soAtivos);

// A client code typed into a document: the client's NOME when the client exists, may be seen by
// the current user and (soAtivos) is active; empty otherwise. A text that is not a code is no
// client.
QString NomeClienteVisivel(const QString& codigo, bool soAtivos = true);
