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


// The purchase `nota` of supplier `fornecedor` in store `loja`, as the purchase list deletes it;
// `transportador` is the carrier its freight's payables are under (0: none).
struct CompraExcluida {
    int fornecedor = 0;
    QString nota;
    QString loja;
    int transportador = 0;
};
// Why the purchase may not be deleted, or empty: a purchase return of its note (of any
// supplier), or a paid payable of the supplier's, or of the carrier's for one of its instalments.
// With `trava`, the purchase's header and payables are locked until the commit first, so that a
// return or a payment at another workstation either is seen here or waits for the deletion; a
// purchase gone meanwhile gives the stale-row message.
QString RecusaExclusaoCompra(Transaction& transacao, const CompraExcluida& compra, bool trava);
// Deletes the purchase with everything its posting wrote (the order lines it served, the stock
// entries with every counter they moved, its payables, instalments and items) and writes the
// audit row, in the caller's transaction, no commit. The guard is read again under the locks
// first: a refusal throws ErroDeEntrada with its message before anything is written.
void ExcluiCompra(Transaction& transacao, const CompraExcluida& compra, const QString& razao, double total,
                  const QString& usuario);
