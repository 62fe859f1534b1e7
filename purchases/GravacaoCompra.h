#pragma once
// The posting of a purchase typed in its window, after its header row, in the save's transaction:
// what purchases/LancamentoCompras does, read from the window's fields.
class TFrm_DetalhesCabCompras;
class Transaction;

// The posting of the form's items and instalments after its header row (both flavours, chosen by
// the first order field).
void AlteraOutrasTabelas(TFrm_DetalhesCabCompras& compra, Transaction& transacao);
// The situations of the orders the purchase names.
void GravaCabecalhoPedido(TFrm_DetalhesCabCompras& compra, Transaction& transacao);
