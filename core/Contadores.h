#pragma once
// The counters of the configuration row (CONFIG: SEQPROD, SEQREF, SEQVENDAST, SEQAGENDA).
#include <QString>
#include <QVariant>

class Transaction;

// Advances the counter by one and reads it back in one statement, inside the transaction of the
// save that uses the number: two workstations can never be handed the same number, and a save
// that fails gives its number back with the rest of its work. Returns the new number.
// Throws when the column is not one of the counters or the configuration row is missing.
int AvancaContador(Transaction& transacao, const QString& coluna);
// The same for the last NF-e number of a store (LOJA.PROXNFE, null as 0). Throws ErroDeEntrada
// when the store has no row.
int AvancaProximaNfe(Transaction& transacao, const QString& loja);

// The store's paper fiscal-note counter (PARAMETROS.NUMERONOTAFISCAL of `loja`), on the same
// terms: advanced and read back in one statement of the saving transaction. Sale notes and other
// outgoing notes share it. Throws ErroDeEntrada when the store has no parameters row.
int AvancaNumeroNotaFiscal(Transaction& transacao, const QString& loja);
// The number the store's next note would get (counter + 1), without taking it: a preview.
int ProximoNumeroNotaFiscal(Transaction& transacao, const QString& loja);

// A counter that a form shows and lets the user correct (the store's last NF-e, the parameters'
// last fiscal note). A save writes it only when the user changed it (`novo` differs from `lido`,
// the value read when the form opened), and then only while the row still holds `lido`: a
// number given out meanwhile at another workstation is never set back. Otherwise throws
// ErroDeEntrada telling the value the row holds now. `tabela`, `coluna` and `chave` are plain
// identifiers; the row is the one whose `chave` is `valorChave`.
void GravaContadorEditado(Transaction& transacao, const QString& tabela, const QString& coluna, const QString& chave,
                          const QVariant& valorChave, const QVariant& lido, const QVariant& novo);
