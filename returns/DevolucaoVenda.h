#pragma once
// Sales returns (CABDEVVENDAS, DEVMERCVENDAS, DEVTITULOSVENDAS, numbered by GEN_DEVVENDA for
// returns of one note and of several alike): the save with its postings, the deletion that takes
// all of them back, and the removal of a stored return left without items. Every statement runs
// in the caller's transaction and nothing is committed here: the window commits once
// (GravaBanco) or rolls the whole save back.
//
// Postings: each returned item brings its goods back through the stock service (movement "03",
// which moves SDATEST and the client-returns counter DEVPER of the item's colour, a missing
// balance row changing nothing); each discounted receivable gets the amount added to its
// DESCONTO. A save posts only what differs from the stored return: an item whose quantity
// changed is taken back with its stored quantity and posted again with the new one, a discount
// whose amount changed moves DESCONTO by the difference, and stored items and discounts that the
// save no longer holds (all discounts when the return no longer discounts receivables) are
// taken back and deleted. A save followed by the deletion leaves every counter as it was.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/GravacaoCadastro.h"
#include "finance/Titulos.h"

class RegistroLido;
class Transaction;

struct CabecalhoDevolucaoVenda {
    int numero = 0;              // 0: a new return (the generator gives it)
    QString loja;                // the current store
    // The header's columns as the editor's field table writes them (EditorDocumento's
    // ValoresCabecalho): NF (the returned sale's number for one note, the return's note for several),
    // DTDEVOL (the movements' date), CDCLIE, TIPOCRED ("D": the return discounts receivables), NF1,
    // ICMS, CONTAFRETE, CFOP, TIPO, OBS, CDTRANSPORTADOR. A column left out is not written (an
    // inclusion leaves it null); an alteration keeps the stored NF and CDCLIE whatever it gives.
    ValoresCadastro colunas;
    QString usuario;
    // A return of several notes: its movements carry NF (not NF1) and its items no cost.
    bool variasNotas = false;
    // An alteration: the stored header as the editor read it, checked under its lock before
    // anything is written (changed or deleted at another workstation: RegistroLido's message).
    const RegistroLido* lido = nullptr;

    // The value given for `coluna` (case ignored); null when not given.
    QVariant valor(const QString& coluna) const;
    // Gives `coluna` its value, in place when it is already given.
    void poe(const QString& coluna, const QVariant& valor);
};

struct ItemDevolucaoVenda {
    int item = 0;                // MERCVENDAS.ITEM of the returned row; 0 for a row of no sale item
    QString produto;
    QString cor;                 // as sold; empty text for a product kept without colour
    double quantidade = 0;
    Centavos preco = 0;
    double icms = 0;             // stored to two decimals
    QString cfop;
    // The sale it comes from (DEVMERCVENDAS.NBOLETOVENDA, part of the row's key with ITEM): a return
    // of several notes keeps a row per sale item; a return of one note's rows all name its sale (the
    // save fills them). 0 when not told.
    int venda = 0;
};

struct DescontoDevolucaoVenda {
    qint64 sequencia = 0;        // CONTASARECEBER.SEQUENCIA, the row's key
    int parcela = 0;
    QString obs;
    Centavos valor = 0;
    QString meio;                // CDMPG
    QDate vencimento;
};

// The items' lines (core/ValorDaLinha.h: quantity × price, each rounded once to the cent) summed, in centavos.
Centavos TotalDevolucaoVenda(const QList<ItemDevolucaoVenda>& itens);
// The item's ICMS rate as its column keeps it, to two decimals.
double IcmsDoItemDevolucao(double icms);

// The receivables a return may discount, whatever their situation: a condition on CONTASARECEBER
// (by the table's own name) and its parameters. The client's at the store; for a return of one
// note, only those its sale's own posting wrote, never an agency sale's of the same store, number
// and client. The discount windows offer these and the save holds every new discount to them.
QString CondicaoTitulosDevolucaoVenda(bool variasNotas);
QVariantMap ParametrosTitulosDevolucaoVenda(bool variasNotas, int cliente, const QString& loja, int venda);

// Inserts (numero 0) or updates the header, then posts the items and, when the return discounts
// receivables, the discounts, against what the return stores. A discount of a receivable that
// no longer exists is refused (ErroFinanceiro) and the caller rolls back. A receivable the return
// did not discount before is read under its lock and refused (ErroDeEntrada naming it) when it is
// not one the return may discount (CondicaoTitulosDevolucaoVenda, with the stored client and sale
// of an alteration) or when it was received (kParcelaLiquidadaDevVenda); a discount raised beyond
// what its receivable owes then is refused (kDescontoAcimaDoSaldoDevVenda). Under a lock of the
// client's row, a product or colour whose quantity grows beyond what is left to return
// (QuantidadeADevolver), or that the client never bought, is refused (ErroDeEntrada) before
// anything of the items is written; a return of several notes is held so, row by row, against the
// sale each row names too. A stored row left out of an alteration of a return whose note is in
// force is refused (RecusaExclusaoDaNotaEmVigor). Returns the number.
int GravaDevolucaoVenda(Transaction& transacao, const CabecalhoDevolucaoVenda& cabecalho,
                        const QList<ItemDevolucaoVenda>& itens, const QList<DescontoDevolucaoVenda>& descontos);

// The return's stored rows at its store.
QList<ItemDevolucaoVenda> ItensDaDevolucaoVenda(Transaction& transacao, const QString& loja, int numero);
QList<DescontoDevolucaoVenda> DescontosDaDevolucaoVenda(Transaction& transacao, const QString& loja, int numero);

// A received receivable keeps the discount a return gave it: a deletion, or a save that would move
// that discount, is refused with this text before anything is written (the receivables are read
// under their locks).
inline const QString kParcelaLiquidadaDevVenda = QStringLiteral("Já existe parcela liquidada para esta devolução.");
// A discount raised beyond what its receivable owes, as read under its lock at the save, plus what
// this return had on it: another return may have discounted it since the window read its balance.
inline const QString kDescontoAcimaDoSaldoDevVenda = QStringLiteral("Valor a descontar está maior que o saldo a devolver.");

// The deletion: stock and counters of every item, the discounts of the receivables that still
// exist, then items, discounts and header. False when the store has no such return. Refused
// (ErroDeEntrada, kParcelaLiquidadaDevVenda) when a discounted receivable was received, and when
// its note is in force (RecusaExclusaoDaNotaEmVigor).
bool ExcluiDevolucaoVenda(Transaction& transacao, const QString& loja, int numero);

// A stored return without items: its discounts given back, its discount rows and header deleted.
// Refused as the deletion is.
void RemoveDevolucaoVendaSemItens(Transaction& transacao, const QString& loja, int numero);

// What is left to return of a product and colour (case ignored), with returns other than
// `exceto` counted: what the client bought in all its sales less what all its returns, of either
// kind, took back; for a return of one sale (`venda` a sale of the store to that client), no more
// than that sale's rows less the store's returns of that sale. Returns of several notes keep no
// sale, so they count against the client's purchases only.
struct RestoDevolucaoVenda {
    double comprado = 0;          // by the client, in every sale
    double resto = 0;
};
RestoDevolucaoVenda QuantidadeADevolver(Transaction& transacao, const QString& loja, const QString& venda, int cliente,
                                        const QString& produto, const QString& cor, int exceto);
