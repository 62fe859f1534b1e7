#pragma once
// What a purchase return writes: its header (CABDEVCOMPRAS), its lines (DEVMERC) with the stock
// exits "53" through the one posting service, and its payable discounts (DEVTITULOS) through the
// payables rules; and the deletion that takes all of it back. Everything runs in the caller's
// transaction and nothing is committed here, so that the editor's save and the list's deletion
// commit whole or leave the database as it was.
//
// A save posts the difference between the editor's lists and the rows stored when the editor
// opened: a line whose quantity changed takes its posting back with the stored quantity and makes
// it again with the new one, so that SDATEST, DEVFOR and the ledger row always agree and a deletion
// nets every counter to zero; a line or entry no longer in the lists is deleted with its posting
// taken back. The stored entries are matched by the payable's sequence (the row's key).
#include "core/GravacaoCadastro.h"
#include "finance/Titulos.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class RegistroLido;
class Transaction;

// The movement code of a purchase return (an exit); its stock document is its store and number.
inline constexpr const char MovDevolucaoCompra[] = "53";

struct LinhaDevCompra {
    QString produto;      // CDMRC
    QString cor;          // COR: empty text for a product kept without colour
    QString descricao;    // MERCAD.DESCRMERC
    double quantidade = 0;
    double prunit = 0;    // four decimals
    double ipi = 0;       // per unit
};

struct TituloDevCompra {
    int parcela = 0;              // NPARCELA
    qint64 sequencia = 0;         // SEQCONTASPAGAR: the payable's SEQUENCIA
    QString obs;
    Centavos valor = 0;           // VALORADESCONTAR
    QString meio;                 // CDMPG
    QString descricaoMeio;        // MEIOPGTO.DESCRMEIO
    QDate vencimento;
};

struct DevolucaoCompra {
    int numero = 0;               // NBOLETO; 0 before the first save
    QString loja;
    // The header's columns as the editor's field table writes them (EditorDocumento's
    // ValoresCabecalho): NF (the purchase's NDOCUM), NF1, DTDEVOL, CDFRN, CFOP, MOTIVO1, MOTIVO2,
    // ICMS (null when the box was left empty), TIPOCRED ("D": the return discounts payables).
    ValoresCadastro colunas;
    // An alteration: the stored header as the editor read it, checked under its lock before
    // anything is written (changed or deleted at another workstation: RegistroLido's message).
    const RegistroLido* lido = nullptr;

    // The value given for `coluna` (case ignored); null when not given.
    QVariant valor(const QString& coluna) const;
    // Gives `coluna` its value, in place when it is already given.
    void poe(const QString& coluna, const QVariant& valor);
};

// The purchase's items as return lines: the IPI per unit is the item's IPI over its billed
// quantity (0 without IPI), the quantity the whole billed one.
QList<LinhaDevCompra> ItensDaCompraDevolvida(Transaction& transacao, const QString& loja, int fornecedor,
                                             const QString& nota);
// The ICMS rate the purchase's first item was credited at (MERCCOMPRAS.PERCICMS, decimals kept);
// none when the purchase has no item with a rate.
std::optional<double> AliquotaDaCompraDevolvida(Transaction& transacao, const QString& loja, int fornecedor,
                                                const QString& nota);
// What is left to return of a product and colour of the purchase: its billed quantity less what the
// purchase's returns other than `exceto` took back (a return whose note was cancelled took nothing); none
// when the purchase has no such item.
std::optional<double> QuantidadeADevolverCompra(Transaction& transacao, const QString& loja, int fornecedor,
                                                const QString& nota, const QString& produto, const QString& cor, int exceto);
// The stored lines and entries of a return of the store (entries of payables of that store).
QList<LinhaDevCompra> LinhasGravadasDevCompra(Transaction& transacao, const QString& loja, int numero);
QList<TituloDevCompra> TitulosGravadosDevCompra(Transaction& transacao, const QString& loja, int numero);

// The sum of the lines' (unit price + unit IPI) x quantity, in centavos.
Centavos TotalDevCompra(const QList<LinhaDevCompra>& linhas);

// The save: the header (TOTBOLETO the lines' total) inserted under the generator's next number
// (NFE 0, the author stamped) or, after the header as read was held against the stored one under
// its lock, updated (DATAALT, USUARIOALT); then, under a lock of the purchase's header, a line whose
// quantity grows beyond what is left to return of it (QuantidadeADevolverCompra) or that the
// purchase does not hold is refused (ErroDeEntrada); then the lines (a stored line left out of a
// return whose note is in force refused, RecusaExclusaoDaNotaEmVigor) and, when the box is ticked,
// the entries against the stored ones (a new entry must be a payable of the purchase itself,
// kTituloForaDaCompraDevCompra); an unticked box takes every stored entry back. Returns the number.
int GravaDevolucaoCompra(Transaction& transacao, const DevolucaoCompra& devolucao, const QList<LinhaDevCompra>& linhas,
                         const QList<TituloDevCompra>& titulos, const QList<LinhaDevCompra>& linhasGravadas,
                         const QList<TituloDevCompra>& titulosGravados, const QString& usuario, const QDateTime& agora);
void GravaProdutosDevCompra(Transaction& transacao, const DevolucaoCompra& devolucao, const QList<LinhaDevCompra>& linhas,
                            const QList<LinhaDevCompra>& gravadas, const QString& usuario, const QDateTime& agora);
// Every payable whose discount the save moves (a new entry, a changed amount, an entry taken back)
// is locked and read first: a paid one refuses the save (ErroDeEntrada, kParcelaLiquidadaDevCompra),
// and so does a discount raised beyond what the payable owes there plus what this return had on it
// (kDescontoAcimaDoSaldoDevCompra); one that no longer exists stops it with the payables rules'
// message (an entry taken back from it gives nothing back).
void GravaTitulosDevCompra(Transaction& transacao, const DevolucaoCompra& devolucao, const QList<TituloDevCompra>& titulos,
                           const QList<TituloDevCompra>& gravados);

// True when the purchase (store, supplier, note) has a paid payable.
bool CompraDevolvidaTemParcelaPaga(Transaction& transacao, const QString& loja, int fornecedor, const QString& nota);
inline const QString kParcelaLiquidadaDevCompra = QStringLiteral("Já existe parcela liquidada para esta compra.");
// A new entry whose payable is not one of the purchase's own (another document's of the same number).
inline const QString kTituloForaDaCompraDevCompra = QStringLiteral("A parcela %1 não é um título desta compra.");
// A discount raised beyond what its payable owes, as read under its lock at the save, plus what
// this return had on it: another return may have discounted it since the window read it.
inline const QString kDescontoAcimaDoSaldoDevCompra = QStringLiteral("O valor a descontar está maior que o valor a pagar.");

// Deletes the return of the store with the reversal of its stock exits and its discounts (a
// payable that no longer exists gets nothing back). A return with discount entries whose purchase
// has a paid payable is refused (ErroDeEntrada, kParcelaLiquidadaDevCompra) before any write, and
// so is one whose note is in force (RecusaExclusaoDaNotaEmVigor).
void ExcluiDevolucaoCompra(Transaction& transacao, const QString& loja, int numero);
