#pragma once
// The counters of the configuration row (CONFIG: SEQPROD, SEQREF, SEQVENDAST, SEQAGENDA).
#include <QString>

class Transaction;

// Advances the counter by one and reads it back in one statement, inside the transaction of the
// save that uses the number: two workstations can never be handed the same number, and a save
// that fails gives its number back with the rest of its work. Returns the new number.
// Throws when the column is not one of the counters or the configuration row is missing.
int AvancaContador(Transaction& transacao, const QString& coluna);
