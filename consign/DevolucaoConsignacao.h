#pragma once
// What a consignment return writes: its header (CABDEVCONSIG, numbered by gen_devconsig), its
// items (DEVCONSIG_ITENS, read and deleted by the return's number as text), the stock moving back
// from the consignee ("72", an exit) to the consigning store ("22", an entry, whose missing balance
// row is created) through the one posting service on the empty-colour rows, and the returned
// quantity of each consignment item (CONSIG_ITENS.QTDE_DEVOL). A one-note return names its
// consignment in the header (NDOCUM1); a several-note return has NDOCUM1 0 and every item names
// its own consignment. Either kind closes every consignment it took items from when nothing is
// left outstanding on it. The deletion takes everything back and reopens the consignments.
//
// Everything runs in the caller's transaction and nothing is committed here. The returned quantity
// only rises by one guarded statement: an item never takes more than is outstanding on its
// consignment item, whatever the editor's list held or another workstation returned meanwhile.
#include "core/GravacaoCadastro.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class RegistroLido;
class Transaction;

// The movement codes of a consignment return.
inline constexpr const char MovDevConsignacaoEntrada[] = "22";   // at the consigning store
inline constexpr const char MovDevConsignacaoSaida[] = "72";     // at the consignee

// Two quantities closer than this count as equal (returns of 0,1 and 0,2 of 0,3 sent).
inline constexpr double kToleranciaDevConsig = 0.000001;

inline const QString kRestanteExcedidoDevConsig =
    QStringLiteral("A quantidade devolvida não pode ser maior do que a quantidade restante.");

struct ItemDevConsignacao {
    QString produto;       // CDMRC
    QString descricao;     // MERCAD.DESCRMERC (not stored)
    double quantidade = 0; // QTDE_DEVOL
    double prunit = 0;     // PRUNIT: the consignment item's CUSTO
    QString lote;          // LOTE
    QString cfop;
    QVariant icms;         // two decimals; null when none
    // The item's own consignment (several-note returns); 0: the header's.
    int consignacao = 0;
    QVariant nf;           // the item's consignment note (several-note returns)
};

// The postings' view of a return: its number, consignment, stores, date and note.
struct DevolucaoConsignacao {
    int numero = 0;        // NDOCUM; 0 before the first save
    int consignacao = 0;   // NDOCUM1: the consignment of a one-note return; 0 for a several-note one
    QDate data;
    QString origem;        // LOJAORIG: the consignee giving the goods back
    QString destino;       // LOJADEST: the consigning store taking them back
    QVariant nf;           // NF: null when the box is empty
    bool UmaNota() const { return consignacao != 0; }
};

// What the editor saves: the return's number (0 for a new one) and its header as the editor's
// field table gives it (DTDOCUM, NDOCUM1, NF, LOJAORIG, LOJADEST, CDCOM, ICMS, CFOP, VENDE, OBS).
struct GravacaoDevConsignacao {
    int numero = 0;
    ValoresCadastro cabecalho;
};

// The outstanding quantity (QUANTIDADE − QTDE_DEVOL, fractions kept) of the consignment item;
// none when the consignment has no such product.
std::optional<double> RestanteItemConsignacao(Transaction& transacao, int consignacao, const QString& produto);

// The CFOP a return of a consignment from `remetente` to `consignataria` is issued under by the
// store `emissora`: the consignee giving back what it received, 5918 (6918 to a store of another
// state); the sender taking it back with its own entry note, 1918 (2918 from another state). Never
// the consignment's own shipment (5917).
QString CfopDevolucaoConsignacao(Transaction& transacao, const QString& emissora, const QString& remetente,
                                 const QString& consignataria);

// The consignment items still outstanding, as return items proposing the whole outstanding
// quantity (the consignment's batch, price, CFOP and ICMS), in product order.
QList<ItemDevConsignacao> ItensPendentesConsignacao(Transaction& transacao, int consignacao);

// The stored items of a return, with their descriptions.
QList<ItemDevConsignacao> ItensGravadosDevConsignacao(Transaction& transacao, int numero);

// The save. A new return (numero 0) takes the generator's next number, inserts the header (NDOCUM1
// 0 for a several-note one, the inclusion stamp) and posts every item (GravaProdutosDevConsignacao);
// a stored one, after the stale-row check of its row as read (when one is given) under its lock,
// gets its header updated with the alteration stamp: its consignment, date, stores and
// representative stay as stored, and a several-note return keeps its CFOP. Its stored items stay
// as they are and `itens` holds only those added while it was altered, posted on its stored
// header. Either save leaves SITUACAO empty. The closing then runs on the header's consignment and
// on every item's. Returns the number.
int GravaDevolucaoConsignacao(Transaction& transacao, const GravacaoDevConsignacao& devolucao,
                              const QList<ItemDevConsignacao>& itens, const QString& usuario, const QDateTime& agora,
                              const RegistroLido* lido = nullptr);

// Posts every item on its consignment: an item whose consignment was not sent by the return's
// destination to its origin is refused (ErroDeEntrada; the caller rolls back, keeping nothing);
// then the guarded raise of QTDE_DEVOL (ErroDeEntrada with kRestanteExcedidoDevConsig and the
// product's code when more than is outstanding), the item row, the two movements and both
// balances.
void GravaProdutosDevConsignacao(Transaction& transacao, const DevolucaoConsignacao& devolucao,
                                 const QList<ItemDevConsignacao>& itens, const QString& usuario, const QDateTime& agora);

// Closes the consignment ("F") when every item's returned quantity equals the quantity sent
// (within kToleranciaDevConsig). True when it closed.
bool FechaConsignacaoAtendida(Transaction& transacao, int consignacao);

// Deletes the return with its items and postings, lowers the returned quantities again and sets
// every consignment it took items from back to "P". A return that no longer exists, or whose note
// is in force (RecusaExclusaoDaNotaEmVigor), is refused (ErroDeEntrada) before any write.
void ExcluiDevConsignacao(Transaction& transacao, int numero);
