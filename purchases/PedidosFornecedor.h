#pragma once
// The purchase order as its forms write it: the header with its total, the items with the store's
// on-order balance (RegrasPedidosFornecedor.h), the delete of one stored item and of a whole order.
// Every statement runs in the caller's transaction and nothing here commits: a save is header,
// total, items and balances in one commit, so a failure anywhere leaves the order as it was.
#include "core/RegistroLido.h"
#include "db/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class Transaction;

struct LinhaPedidoFornecedor {
    int sequencia = 0;            // MERCPEDFORNEC.SEQUENCIA; 0 for a line not yet stored
    QString produto;
    QString cor;
    QString referencia;           // the supplier's reference (CDMRCFRN)
    QString descricao;
    QString situacao = QStringLiteral("P");
    double quantidade = 0;
    double atendida = 0;
    // The served quantity as the editor read it: the save adds only what the clerk changed to
    // the stored one, which purchases posted meanwhile may have moved.
    double atendidaLida = 0;
    double preco = 0;
    double desconto = 0;
    double ipi = 0;               // the IPI amount of the whole line
    QVariant ipiPercentual;       // the rate typed while the form is open; null for a stored line
    QDate previsao;
    QDate ultimoAtendimento;
    // The stored line as the editor read it (CarregaItensPedidoFornecedor); none for a new line.
    RegistroLido lido;
    // The line's value (core/ValorDaLinha.h, the price and discount at their four places) plus the
    // line's IPI at the cent.
    Decimal total() const;
};

struct CabecalhoPedidoFornecedor {
    int fornecedor = 0;
    QString loja;
    QDate data;
    QString situacao = QStringLiteral("P");
    QStringList prazos;           // twelve texts; an empty one is stored as null
    QString obs;
    QDate entrega;                // invalid: null
    QVariant transportador;       // null: none
    QString logradouro, endereco, numero, complemento, estado, cep, centro;
    QVariant bairro, cidade;      // null: none
    RegistroLido lido;            // the stored header as read (alteration)
};

// The IPI of a line: its base, quantity × (price − discount) to the cent, at the rate, rounded once
// (the purchase item's rule, IpiDoItemCompra).
double IpiLinhaPedidoFornecedor(double quantidade, double preco, double desconto, double percentual);
// A line's value: (price - discount) x quantity as core/ValorDaLinha.h gives it, plus its IPI amount.
Decimal ValorLinhaPedidoFornecedor(double quantidade, double preco, double desconto, double ipi);
// The order's total over its lines, as TOTPEDIDO stores it: their values added.
double TotalPedidoFornecedor(const QList<LinhaPedidoFornecedor>& linhas);

// Saves the order: a new one (`numero` 0) numbered from GEN_PEDFORN, or the stored `numero` updated
// (its freight and creation columns kept) after the stale-row check; TOTPEDIDO the lines' total;
// each line inserted (its ordered quantity added to PEDFORN) or updated (the difference added; its
// served quantity moved by the clerk's change only, under the row's lock, and its situation
// following from what is then stored);
// every line's expected delivery into MERLOJ.DTPREV and today into DTULTATEND. A stored line that
// is no longer there (deleted at another workstation since the editor read it) refuses the whole
// save (ErroDeEntrada, MensagemItemExcluidoPedidoFornecedor), and so does one whose product,
// quantity, price, discount, IPI, reference or expected delivery is no longer as the editor read
// it (`lido`, compared under the line's lock: MensagemItemAlteradoPedidoFornecedor); its served
// quantity is the purchases' and is not compared. Returns the number.
QString MensagemItemExcluidoPedidoFornecedor(const QString& produto, const QString& cor);
QString MensagemItemAlteradoPedidoFornecedor(const QString& produto, const QString& cor);
int GravaPedidoFornecedor(Transaction& transacao, int numero, const CabecalhoPedidoFornecedor& cabecalho,
                          const QList<LinhaPedidoFornecedor>& linhas, const QString& usuario,
                          const QDate& hoje = QDate::currentDate());

// The stored items of an order with their descriptions, in SEQUENCIA order.
QList<LinhaPedidoFornecedor> CarregaItensPedidoFornecedor(Transaction& transacao, int numero);

// Why a line may not be deleted, or empty: a served quantity when a purchase names the order
// (under any of its three order numbers), or one above zero.
QString RecusaExclusaoItemPedidoFornecedor(Transaction& transacao, int numero, double atendida);
// Deletes the stored item: its stored ordered quantity leaves PEDFORN of its store, product and
// colour, whose DTPREV becomes `previsao`. Nothing when the item is not stored. The stored line
// is read under its lock and its refusal given again (ErroDeEntrada), so that a line served
// since the editor read it stays.
void ExcluiItemPedidoFornecedor(Transaction& transacao, int numero, int sequencia, const QDate& previsao);

// TOTPEDIDO of the order from its stored items.
void GravaTotalGravadoPedidoFornecedor(Transaction& transacao, int numero);

// True when an item of the order has a served quantity above zero (the whole order may not go).
bool PedidoFornecedorTemAtendidos(Transaction& transacao, int numero);
inline const QString kPedidoFornecedorComAtendidos =
    QStringLiteral("Este pedido tem produtos com quantidades atendidas, exclusão não permitida.");
// Deletes the order: each stored item's ordered quantity leaves its colour's PEDFORN, then the
// items and the header go; with a supplier name, the audit row of the order list is written.
// The items are locked and read again first: one served meanwhile refuses the whole deletion
// (ErroDeEntrada, kPedidoFornecedorComAtendidos) before anything is written.
void ExcluiPedidoFornecedor(Transaction& transacao, int numero, const QString& usuario = QString(),
                            const std::optional<QString>& fantasiaAuditada = std::nullopt);
