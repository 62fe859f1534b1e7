#pragma once
// Transfers of stock: between the stores of the group (BOLTRN, BOLTRN_ITENS), where every item
// posts an exit "54" at the giving store and an entry "04" at the receiving one, and between the
// packagings of one store (CABTRANSFEMB, CABTRANSFITENSEMB), where every line posts one movement
// in the direction of the code the user chose. The saves and deletions run in the caller's
// transaction and never commit: the window commits once through GravaBanco, or rolls back.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class Query;
class Transaction;
struct DocumentoEstoque;
struct LinhaEstoque;

// ------------------------------------------------------------------ between stores

struct ItemTransferencia {
    QString produto;         // CDMRC
    QString cor;             // the giving store's packaging (MERLOJ.COR); also kept in LOTE
    double quantidade = 0;
    double custo = 0;        // unit cost
    double prVenda = 0;      // unit sale price
};

struct CabecalhoTransferencia {
    int numero = 0;          // 0: a new document (the generator gives it)
    QDate data;              // DTDOCUM, also the movements' date
    QString origem;          // the current store
    QString destino;
    QString representante;   // CDCOM, optional
    QString obs;
    QVariant nf;             // kept hidden by the form: null
    QString usuario;
};

// Inserts the header of a new document, or updates OBS and NF of an altered one, then writes and
// posts every item the document does not hold yet (stored items are never posted twice). The
// receiving store's MERLOJ row is created when it has none. Returns the document's number.
int GravaTransferencia(Transaction& transacao, const CabecalhoTransferencia& cabecalho,
                       const QList<ItemTransferencia>& itens);

// Deletes a transfer made by `lojaOrigem` with the reversal of both movements of every item: the
// giving store's balance goes back up, the receiving store's down (a missing row is not created).
// False when that store has no such transfer (nothing changes).
bool ExcluiTransferencia(Transaction& transacao, int numero, const QString& lojaOrigem);

// One stored item of a transfer taken back: its two movements and balance changes, then the item.
// False when the document holds no such item.
bool ExcluiItemTransferencia(Transaction& transacao, int numero, const QString& produto);

// The giving store's stock that the item dialog lets transfer: SDATEST of the row rounded to the
// nearest whole number, a half to the even one (2,5 counts as 2, 3,5 as 4); no row counts as 0.
double EstoqueTransferivel(Transaction& transacao, const QString& produto, const QString& cor, const QString& loja);
double ArredondaEstoqueTransferivel(double saldo);

// ------------------------------------------------------------------ what the documents between stores share

// One item's pair of movements, sent from `saida.loja` to `saida.lojaPassiva`: the exit as given,
// then the entry under `codigoEntrada` at the receiving store, its balance row created when it has
// none (the consignments post their items this way too).
QList<LinhaEstoque> MovimentosEntreLojas(const LinhaEstoque& saida, const QString& codigoEntrada);
// The item `produto` is stored under the document `numero`: `existe` selects the items table's row
// by :NDOCUM (the number as text) and :CDMRC, and is left closed.
bool ItemGravadoEntreLojas(Query& existe, int numero, const QString& produto);
// The stored items' postings taken back, each item's entry before its exit (`pares`: the pairs
// MovimentosEntreLojas gave), then the items' rows deleted from `tabelaItens` by NDOCUM and CDMRC.
void EstornaItensEntreLojas(Transaction& transacao, const DocumentoEstoque& documento,
                            const QList<QList<LinhaEstoque>>& pares, const char* tabelaItens);

// ------------------------------------------------------------------ between packagings

struct LinhaTransfEmb {
    QString produto;
    QString cor;             // packaging; empty for a product typed rather than picked
    QString lote;
    QString codigo;          // MOVIM code: its E_S gives the direction
    double quantidade = 0;
    double custo = 0;
};

struct CabecalhoTransfEmb {
    QDate data;              // DTVND
    QString loja;            // the current store
    QString representante;
    QString obs;
    QVariant nf;
    QString usuario;
};

// The message that refuses a second line of the same product and packaging, or empty.
QString LinhaTransfEmbRepetida(const QList<LinhaTransfEmb>& linhas, const QString& produto, const QString& cor);

// Inserts a new document with its lines, each posted at the store by its code's sign in MOVIM
// (a code missing from MOVIM, or a packaging without a row, moves no balance). Two lines of the
// same product and packaging are refused (ErroDeEntrada) before anything is written. Returns the
// document's number.
int GravaTransferenciaEmb(Transaction& transacao, const CabecalhoTransfEmb& cabecalho,
                          const QList<LinhaTransfEmb>& linhas);

// Deletes a packaging transfer of `loja` with the reversal of every line's movement. False when
// the store has no such document.
bool ExcluiTransferenciaEmb(Transaction& transacao, int numero, const QString& loja);
