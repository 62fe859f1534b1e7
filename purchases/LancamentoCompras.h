#pragma once
// The whole write of a purchase, without windows (GravaCompra): its header row, its items, the stock entries "01" with the
// balances and costs, the product's cost, sale price, supplier, taxes and storage data, the served
// quantities of the orders it delivers and the payables of its instalments. Everything runs in
// the save's transaction (the stock through the one posting service, the order lines through the
// order rules, the payables through the finance rules), so that the save commits it whole or
// nothing of it.
#include "core/GravacaoCadastro.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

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
// Why the purchase may not be deleted, or empty: a purchase return of its note and supplier, or a
// paid payable of the supplier's, or of the carrier's for one of its instalments (an agency sale's
// payable of the same number is not the purchase's).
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

// ------------------------------------------------------------------ the posting of a purchase

// One item, as the purchase window's item table holds it.
struct ItemCompraLancado {
    int item = 0;               // ITEM of a purchase from orders (the others are numbered in order)
    QString produto;            // CDMRC
    QString cor;                // COR, as stored
    QString loja;               // the row's store; empty: the purchase's
    int pedido = 0;             // the order it delivers, 0 for none
    double quantidade = 0;      // QUANTFAT
    QDate validade;
    double prunit = 0, desconto = 0, frete = 0, ipi = 0, descontoRateio = 0, freteUnit = 0;
    double percIpi = 0, percIcms = 0, prvenda = 0, margem = 0;
    QString muda, mudaVenda, mudaForn;   // "S"/"N": the cost, the sale price, the supplier changed
    QString cdmrcFrn, cfop, ncm, palet, prat, lote;
    // The note's own values (null: worked from the quantity, price, discount and rate).
    QVariant vlItem, baseIcms, valorIcms;
    QVariant baseIcmsSt, pIcmsSt, vIcmsSt;   // null: none
    QVariant vlDesc;                         // the note's discount on the item; null: not given
};

// One instalment, as the purchase window's instalment table holds it.
struct ParcelaCompraLancada {
    int parcela = 0;            // NPARCELA
    QDate vencimento;
    qint64 valor = 0;           // cents
    QString meio;               // CDMPG
    int conta = 0;              // CODCONTA, 0 for none
    QString historico;          // OBS
    QString cheque;             // CHEQUE: the duplicate or cheque number
    int tipoCheque = -1;        // -1: none
    int transportador = 0;      // CDFRNFRETE: the carrier of a freight instalment, 0 for none
};

// What the purchase window hands over: its header, items and instalments.
struct CompraLancada {
    QString loja;
    int fornecedor = 0;
    QString nota;               // NDOCUM
    QDate emissao, entrada;
    int pedidos[3] = {0, 0, 0}; // the three order edits, 0 for none; the first rules the flavour
    bool pagar = false;         // "Contas a pagar" is "Sim": payables and instalments are written
    bool rateio = false;        // the store apportions the header's freight and discount among the items (the posting does)
    QString planoCompra, planoFrete;   // the store's chart accounts of a purchase and of its freight
    QString centroCusto;
    QString usuario;            // up to ten characters
    QDateTime momento;          // invalid: now
    // CABCOMPRAS's columns besides USUARIOCAD and DATACAD, which the posting stamps.
    ValoresCadastro cabecalho;
    QList<ItemCompraLancado> itens;
    QList<ParcelaCompraLancada> parcelas;
    // Told each step as the status line reads it ("STATUS: ..."); may be empty.
    std::function<void(const QString&)> etapa;
};

// The whole purchase in the caller's transaction, all or none (a savepoint), in this order: the
// supplier's row locked and the note refused when the supplier already has it in any store
// (kNotaCompraJaCadastrada, stored meanwhile at another workstation); the header row with its stamps; with
// `rateio`, the header's DESCONTO and FRETE spread over the items handed (RateiaCompra, which may
// refuse); each item: the order line it delivers read under its lock (a line
// gone refuses the purchase with MensagemPedidoFornecedorSemItem), the stock entry "01", the
// store's average and substitution cost, the product's cost, sale price, supplier, NCM and rate
// as its marks say, the item row and the product's storage data; then, when the purchase pays, a
// payable and an instalment row for each instalment; last, the situation of each order it names.
void GravaCompra(Transaction& transacao, const CompraLancada& compra);
inline const QString kNotaCompraJaCadastrada = QStringLiteral("Nota fiscal já cadastrada para este fornecedor.");
