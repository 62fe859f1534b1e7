#pragma once
// Consignments: goods of the current store sent on trust to another LOJA row (a consignee or
// another store of the group), CABCONSIG with its products in CONSIG_ITENS, numbered by
// gen_consig. Every stored item posts an exit "70" at the sender and an entry "20" at the
// destination (whose MERLOJ row is made when missing); removing an item or deleting the whole
// consignment takes exactly that back. Consignment items carry no colour: the postings move the
// MERLOJ row of the empty colour and write that colour in the ledger, never the product's other
// colour rows.
//
// Every statement runs in the caller's transaction and nothing is committed here: the window
// commits once through GravaBanco, or rolls back, so a failure leaves nothing of the save.
#include "core/GravacaoCadastro.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QList>
#include <QString>
#include <QVariant>

class RegistroLido;

class Transaction;

// SituacaoConsignacao.
namespace SituacaoConsignacao {
inline constexpr const char Pendente[] = "P";
inline constexpr const char Fechada[] = "F";
} // namespace SituacaoConsignacao

// The movement codes of a consignment.
inline constexpr const char MovConsignacaoSaida[] = "70";
inline constexpr const char MovConsignacaoEntrada[] = "20";

struct ItemConsignacao {
    QString produto;          // CDMRC
    QString descricao;        // DESCRMERC, as the editor shows it
    double quantidade = 0;    // QUANTIDADE sent
    double qtdeDevol = 0;     // QTDE_DEVOL, returned so far
    double custo = 0;         // CUSTO: the unit sale price
    QVariant icms;            // percentage with two decimals; null when none
    QString cfop;
    QString lote;
};

// The postings' view of a consignment: its number, stores, date and note, and who posts.
struct CabecalhoConsignacao {
    int numero = 0;
    QDate data;               // DTDOCUM, also the movements' date
    QString origem;           // LOJAORIG: the current store
    QString destino;          // LOJADEST
    QVariant nf;              // NF, an integer or null
    QString usuario;          // the current user
};

// What the editor saves: the header as its field table gives it (DTDOCUM, LOJADEST, NF, CDCOM,
// ICMS, CFOP, CDTRANSPORTADOR, OBS, SITUACAO, TIPO, CONTAFRETE), the consignment's number (0 for a
// new one), the current store and user, and the stored header as the editor read it.
struct GravacaoConsignacao {
    int numero = 0;
    QString origem;
    QString usuario;
    ValoresCadastro cabecalho;
    // An alteration: the columns the save writes are checked under the row's lock first (changed
    // or deleted elsewhere: RegistroLido's message).
    const RegistroLido* lido = nullptr;
};

// The save: a new consignment's header inserted under the generator's next value (LOJAORIG the
// current store, NFE 0, today's inclusion stamp), or an altered one's header updated with the
// alteration stamp; its stores, date, note and representative stay as stored, as do NFE and the
// inclusion stamp. An empty text is written null. Then GravaProdutos. A new item whose quantity is
// not above zero is refused (ErroDeEntrada) before anything is written. Returns the number.
int GravaConsignacao(Transaction& transacao, const GravacaoConsignacao& consignacao,
                     const QList<ItemConsignacao>& itens);

// The value the header gives a column (either save's, the consignment's or its return's); null
// when it gives none.
QVariant ValorDoCabecalhoConsignacao(const ValoresCadastro& cabecalho, const char* coluna);

// Writes and posts every item the consignment `cabecalho.numero` does not hold yet; stored items
// are skipped, never changed nor posted twice. Refuses (ErroDeEntrada, nothing written) a new
// item whose quantity is not above zero, and (ErroDeEntrada, the caller rolls back) one the sender
// keeps only in colours: the postings move the rows of the empty colour.
void GravaProdutos(Transaction& transacao, const CabecalhoConsignacao& cabecalho, const QList<ItemConsignacao>& itens);

// The text that refuses a product the sender keeps only in colours.
QString MensagemProdutoPorCorConsignacao(const QString& produto);
// The text that refuses the removal of a returned item.
QString MensagemItemConsignacaoDevolvido();
// The text of VerSeTemDevolucao.
QString MensagemConsignacaoComDevolucao();

// One stored item taken back: its two movements and balance changes, then the item, and the
// header's stamp (USUARIOALT, DATAALT: `momento`, now when not given), so that an editor of the
// consignment opened before at another workstation is refused instead of posting the item back.
// With `lido` (the header as the editor read it) the stamp is compared first under the row's lock:
// a consignment changed elsewhere since is refused before anything is written. Refused
// (ErroDeEntrada with MensagemItemConsignacaoDevolvido) when it has a returned quantity, and
// (RecusaExclusaoDaNotaEmVigor) when the consignment's note is in force. False when the
// consignment holds no such item (nothing changes).
bool ExcluiItemConsignacao(Transaction& transacao, int numero, const QString& produto, const RegistroLido* lido = nullptr,
                           const QString& usuario = QString(), const QDateTime& momento = QDateTime());
// The header's columns that deletion writes.
QStringList ColunasDaExclusaoItemConsignacao();

// The consignment stores an item of that product.
bool ConsignacaoTemProduto(Transaction& transacao, int numero, const QString& produto);

// Some item of the consignment has a returned quantity.
bool ConsignacaoTemDevolucao(Transaction& transacao, int numero);

// Deletes the consignment: its audit row first ("Excluiu a consignação de Nota fiscal nº " and its
// NF) by `usuario`, then every item with the reversal of its postings, then the header. Refused
// (ErroDeEntrada, nothing written) when some item has a returned quantity or its note is in force
// (RecusaExclusaoDaNotaEmVigor). False when there is no such consignment.
bool ExcluiConsignacao(Transaction& transacao, int numero, const QString& usuario);
