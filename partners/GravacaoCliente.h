#pragma once
// The client's save: its CLIENTES row and its complement row in COMPLCLI (the delivery group), both
// written in the one saving transaction, so that a refusal of either leaves the database as it was
// once the caller rolls back. The client row is written only over the row as the editor read it
// (core/GravacaoCadastro.h), and it carries the stamps of who registered or last altered it.
#include "core/GravacaoCadastro.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class RegistroLido;
class Transaction;

struct ClienteGravado {
    QVariant codigo;                  // CDCLIE: given by the editor on an inclusion too
    bool inclusao = true;
    ValoresCadastro valores;          // the client row's columns, without the key and the stamps
    ValoresCadastro complemento;      // the COMPLCLI row's columns, without the key
    const RegistroLido* lido = nullptr;   // the altered client as the editor read it
    QString usuario;                  // who saves
    QDateTime agora;
};

// Writes the client row, then its complement row (updated where it exists, else inserted with its
// marks empty). False, and nothing written, when the client row changed no row (a wrong code); a row
// deleted or changed at another workstation throws ErroDeEntrada (core/ErroAplicacao.h).
bool GravaCliente(Transaction& transacao, const ClienteGravado& cliente);

// A partner's second row in `tabela`, keyed by `chave` = `codigo`: updated where it exists,
// inserted (with `soNaInclusao` too) where not.
void GravaComplementoCadastro(Transaction& transacao, const QString& tabela, const QString& chave, const QVariant& codigo,
                              const ValoresCadastro& valores, const ValoresCadastro& soNaInclusao = {});
