#pragma once
// The quantities of purchase orders, kept alike by every writer (the order forms, the purchase
// posting, the purchase delete): an item's pending quantity and situation, the header's situation
// from its items, and the store's on-order balance MERLOJ.PEDFORN. Every statement runs in the
// caller's transaction; the balance is changed by one update that adds a signed difference, so
// that two workstations serving orders of the same product never overwrite each other.
#include <QDate>
#include <QString>

#include <optional>

class Transaction;

// What is still to come of an item: ordered minus served.
double SaldoPedidoFornecedor(double pedida, double atendida);
// "A" (served) when the served quantity equals the ordered one, otherwise "P" (an over-delivered
// item stays pending).
QString SituacaoItemPedidoFornecedor(double pedida, double atendida);

// MERLOJ.PEDFORN of the store, product and colour plus `diferenca` (an empty balance counts 0);
// with `previsao`, DTPREV becomes that date in the same statement. No row: nothing changes.
void SomaPedidoFornecedorLoja(Transaction& transacao, const QString& loja, const QString& produto, const QString& cor,
                              double diferenca, const std::optional<QDate>& previsao = std::nullopt);

// A purchase delivering `quantidade` of an order's item (product, colour and store; negative gives
// a delivery back, as a deleted purchase does): the item's served quantity grows by it, its
// situation follows and its last-served date becomes `data`. The store's on-order balance moves
// with the stock entry that delivers it (the "01" posting's counter), not here. False when the
// order has no such item (nothing is written).
bool AtendeItemPedidoFornecedor(Transaction& transacao, int pedido, const QString& loja, const QString& produto,
                                const QString& cor, double quantidade, const QDate& data);
// An order line as a message names it: the product, with its colour when it has one.
QString NomeItemPedidoFornecedor(const QString& produto, const QString& cor);
// The refusal of a purchase whose item names an order that no longer has that line.
QString MensagemPedidoFornecedorSemItem(int pedido, const QString& produto, const QString& cor);

// The header's situation from its items: "P" when any item's served quantity differs from its
// ordered one, "A" otherwise; written and returned (empty when there is no such order).
QString AtualizaSituacaoPedidoFornecedor(Transaction& transacao, int pedido);
