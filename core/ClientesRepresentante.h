#pragma once
// Which clients a user may see. A user tied to a representative (USUARIO.CDCOM) sees only that
// representative's clients, everywhere: every query on CLIENTES of the system joins the one
// condition below, the representative always a bound parameter (:cdcom), never pasted into the
// text. A user without a representative (or without a USUARIO row) sees every client.
#include <QString>

class Database;
class Query;
class Transaction;

struct RestricaoClientes {
    bool usuarioEncontrado = false;   // the user has a USUARIO row
    QString cdcom;                    // the user's representative; empty: every client

    // The user of the main window, read on the main transaction (no main window: no restriction).
    static RestricaoClientes DoUsuario();
    static RestricaoClientes DoUsuario(Database& db, Transaction& transacao, const QString& usuario);

    bool Ativa() const { return !cdcom.isEmpty(); }
    // "Clientes.CdCom=:cdcom", or empty when the user sees every client.
    QString Condicao() const;
    // The conditions joined with " and " (empty ones left out), with the restriction added.
    QString Junta(const QString& outra) const;
    // Binds :cdcom when the text of the query uses it.
    void Vincula(Query& consulta) const;
};

// A client code typed into a document: the client's NOME when the client exists, may be seen by
// the current user and (soAtivos) is active; empty otherwise. A text that is not a code is no
// client.
QString NomeClienteVisivel(const QString& codigo, bool soAtivos = true);
