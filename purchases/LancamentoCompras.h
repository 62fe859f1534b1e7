#pragma once
// What a saved purchase changes besides its header row: its items, the stock entries "01" with the
// balances and costs, the product's cost, sale price, supplier, taxes and storage data, the served
// quantities of the orders it delivers and the payables of its instalments. Everything runs in
// the save's transaction (the stock through the one posting service, the order lines through the
// order rules, the payables through the finance rules), so that the save commits it whole or
// nothing of it.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

class TFrm_DetalhesCabCompras;
class Transaction;

// The stock document of a purchase: the note of a supplier received into a store.
inline constexpr const char TipoDocCompra[] = "COMPRA";
QString NumeroDocCompra(int fornecedor, const QString& nota);

// What one item's unit cost and the store's average take from it.
struct CustoItemCompra {
    double prunit = 0, desconto = 0, frete = 0, ipi = 0, descontoRateio = 0, freteUnit = 0, quantidade = 0;
};
// Unit cost: price − discount + apportioned freight + the line's IPI over its units − apportioned
// discount + unit freight, each term only when above 0.
double AtualizaCusto(const CustoItemCompra& item);
// The average weighed by the quantity purchased in the period; 0 when nothing weighs.
double CalculaPrecoMedio(double precoMedio, double compradoNoPeriodo, double custo, double quantidade);

// The installation's fixed-average list: (product, purchase order) pairs whose average cost is the
// note's unit price. The setting "compras/PrecoMedioFixo" of the installation's settings file
// ("produto:pedido" separated by commas; empty: none); without it, the two pairs delivered.
QList<QPair<QString, int>> PrecoMedioFixoCompras();

// One statement of a purchase's writers, its values bound by name, in the transaction given.
void ExecutaSqlCompra(Transaction& transacao, const QString& sql, const QVariantMap& parametros);

// The posting of the form's items and instalments after its header row (both flavours, chosen by
// the first order field).
void AlteraOutrasTabelas(TFrm_DetalhesCabCompras& compra, Transaction& transacao);
// The situations of the orders the purchase names.
void GravaCabecalhoPedido(TFrm_DetalhesCabCompras& compra, Transaction& transacao);
