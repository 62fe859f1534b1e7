#pragma once
// The guard of a stored sale and its deletion, without windows. A sale whose instalment was
// received, whose paper note was issued, or whose receivable a sales return discounts (the
// return's credit would go with the receivable), is neither changed nor deleted. The deletion undoes
// what the sale's posting did, item by item, and removes the sale's own finance rows, all in the
// caller's transaction and inside a savepoint: when any step fails nothing of it remains, and
// the caller commits once (with the audit row written in the same transaction).
//
// What the posting moved is read back from the ledger: the stock goes back through the stock
// service by what the sale's "51" rows hold, whichever product they moved (an item whose stock the
// posting did not move has none and changes nothing); an order item the posting served (an item
// with an order number whose CFOP is not one of future delivery) is pending again by the item's
// quantity; the client reservation comes back with the stock of every line of a sale made from
// orders (its stored orders label), as the posting lowered it, and of none of another sale.
// Every balance and served quantity changes relative to its stored value.
#include <QString>

class Transaction;

enum class BloqueioVenda {
    Nenhum,
    ParcelaRecebida,   // a receivable of this sale with SITUACAO "R"
    NotaFiscal,        // CABVENDAS.NF filled and a CABNOTAFISCAL row of the sale with its NF filled
    // A sales return discounts one of its receivables: the change or deletion would delete that
    // receivable and the client's credit with it.
    DescontoDevolucao,
};
// The guard of change and deletion of the sale `boleto` of store `loja`; `devolucao`, when given,
// receives the return of DescontoDevolucao.
BloqueioVenda BloqueioDaVenda(Transaction& transacao, const QString& loja, int boleto, int* devolucao = nullptr);
// The stored sale locked until the commit and its guard read again under the lock (its receivables
// locked too): a sale deleted elsewhere, or received or noted since it was shown, throws
// ErroDeEntrada with the guard's message. The change and the deletion both start with it.
void TravaVendaGravada(Transaction& transacao, const QString& loja, int boleto);
// The message of a refusal (naming the return of DescontoDevolucao); empty for none.
QString MensagemBloqueioVenda(BloqueioVenda bloqueio, int devolucao = 0);

// A return of the sale stands: the sale may not go. One of one note names the sale's number and its
// client; one of several notes names no sale, and counts as this sale's when the client's returns
// of a product and colour of the sale took back more than the client bought in its other sales.
bool VendaTemDevolucao(Transaction& transacao, const QString& loja, int boleto);
inline const QString kVendaComDevolucao = QStringLiteral("Esta venda já tem uma devolução e não poderá ser deletada.");

// Deletes the sale with every reversal of its posting and writes its audit row for `usuario`.
// No commit. A sale that does not exist (deleted elsewhere), or one with a return (read under its
// client's lock, as a return saves), or one whose note is in force (RecusaExclusaoDaNotaEmVigor),
// throws ErroDeEntrada and changes nothing.
void ExcluiVendaGravada(Transaction& transacao, const QString& loja, int boleto, const QString& usuario);
