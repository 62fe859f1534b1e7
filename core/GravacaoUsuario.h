#pragma once
// The users and their menu rights as the users form writes them: the USUARIO row and its ACESSO
// rows, every statement in the caller's transaction, so that both are committed together or not
// at all (the caller rolls back on a throw).
//
// Every write first holds the right to manage users (the entry "&Usuários") of the user logged
// in, read in the writing transaction under the lock of that user's row. Taking a right away is
// itself an alteration of that user, which locks the same row: one of the two saves fails at once
// instead of slipping between the other's check and its write. The refusals of RecusaAlteracaoDeUsuario
// are read again there too, under the altered user's lock. A password is written only as its
// salted hash (db/Senhas.h), never as typed.
#include "core/GravacaoCadastro.h"
#include "core/MenuPrincipal.h"

#include <QList>
#include <QString>

class Query;
class RegistroLido;
class Transaction;

// The right of the users register: the entry "&Usuários" of Cadastros.
inline constexpr PosicaoMenu kDireitoUsuarios{2, 15, -1};

// The user's ACESSO rows, read through the query (its SQL is set here; the name is a parameter).
QList<PosicaoMenu> LeDireitosNegados(Query& q, const QString& usuario);
// True when the rows deny the position: a row of the entry itself, of the item that holds it, or
// of its top-level menu.
bool PosicaoNegada(const QList<PosicaoMenu>& negados, const PosicaoMenu& posicao);

// Who may change a user through the users form: only MASTER changes MASTER, and nobody raises
// their own function level (GERENTE "2" < "4" < "5") or rewrites their own rights. Empty when
// the change is allowed, else the message that refuses it.
QString RecusaAlteracaoDeUsuario(const QString& logado, const QString& alvo, const QString& nivelAtual,
                                 const QString& nivelNovo, bool direitosMudam);
// The same refusal for `alvo` as stored now, read in the transaction: its level and, when
// `direitos` is given (the ACESSO rows a save would write), whether they differ from its rows.
QString RecusaDoUsuarioGravado(Transaction& transacao, const QString& logado, const QString& alvo,
                               const QString& nivelNovo, const QList<PosicaoMenu>* direitos);

// True when a user of that name exists, case aside.
bool UsuarioJaCadastrado(Transaction& transacao, const QString& usuario);

// The refusal of a write by a user without the right to manage users.
QString MensagemSemDireitoUsuarios();
// Throws ErroDeEntrada (MensagemSemDireitoUsuarios) unless `logado` holds that right now; holds
// the lock of `logado`'s row until the transaction ends. MASTER always holds it.
void ConfereDireitoUsuarios(Transaction& transacao, const QString& logado);

struct UsuarioGravado {
    QString usuario;                // the name typed (upper case), or the altered user's
    ValoresCadastro valores;        // the form's columns; USUARIO among them is left out (the key)
    QString senha;                  // as typed, hashed here; empty, an alteration keeps the stored one
    bool gravaDireitos = true;      // the rows below replace the user's (an alteration: only when
                                    // they are that user's own, the tree loaded for that user)
    QList<PosicaoMenu> direitos;    // the ACESSO rows, as LinhasDosDireitos gives them
    QString copia;                  // an inclusion: an existing user whose rows the new one gets instead
    const RegistroLido* lido = nullptr;   // an alteration: the row as the form read it
};

// A new user: its leftover ACESSO rows (of an earlier user of that name) replaced by `direitos`
// (or by `copia`'s rows), its row with the password's hash and today as DTCADASTRO. Throws
// ErroDeEntrada on an empty name or password, a name taken (case aside), or without the right.
void IncluiUsuario(Transaction& transacao, const QString& logado, const UsuarioGravado& usuario);
// The altered user's row (the stale-row guard of `lido`; ULTACESSO is the login's and stays), its
// password only when one was typed, and its rows when `gravaDireitos`. Throws ErroDeEntrada
// without the right, on a refusal of RecusaAlteracaoDeUsuario, or on a row deleted or changed
// elsewhere since it was read.
void AlteraUsuario(Transaction& transacao, const QString& logado, const UsuarioGravado& usuario);
// Deletes the user's row; its ACESSO rows stay until a user of that name is included again.
// Throws ErroDeEntrada without the right, and for MASTER.
void ExcluiUsuario(Transaction& transacao, const QString& logado, const QString& usuario);
