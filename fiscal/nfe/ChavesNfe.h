#pragma once
// The key, protocol and authorisation of the notes the store issued, recorded on their documents'
// headers (CHV_NFE, PROT_NFE, DTAUT_NFE) so that a return references its document's note and the
// EFD declares them; the authorised XML kept in NFEAUTORIZADA beside the key.
//
// A key is the note the list exported for that document, or nothing is recorded: its check digit,
// the issuing store's CNPJ, model 55, series 0 and the document's NF-e number, the purchase's rule
// (RecusaChaveNfe) naming the part that disagrees. A document keeps one key and a key belongs to one
// document: the header is read under its row lock and the key is the primary key of NFEAUTORIZADA,
// so two workstations recording at once cannot give one document two keys or one key two documents.
// A purchase's key is checked against its own header (supplier, model, series, number).
#include "core/NotasEmitidas.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class Transaction;

namespace nfe {

struct AutorizacaoNfe {
    QString chave;
    QString protocolo;
    QDateTime autorizacao;
    QByteArray xml;           // the authorised file; empty for a key typed
};

// Records the authorisation on the document, in the transaction; throws ErroDeEntrada (nothing
// written) for a document not found or not exported, a key that is not its note, a document that
// already holds another key, a key recorded on another document, or a row another workstation holds.
// The same key recorded again adds what it lacked (the XML, the protocol) and changes nothing else.
void RegistraChaveNfe(Transaction& transacao, const DocumentoEmitido& documento, const AutorizacaoNfe& autorizacao);

// The authorised XML files (*.xml) of the local folder, each recorded on its document by the
// issuer's CNPJ (one of the stores), its series and number, each in `transacao`: a recorded file is
// committed there by itself (retaining), a refused one takes back its own writes only. An event of cancellation (procEventoNFe, 110111, registered) marks
// the document of its key as cancelled and keeps its key.
struct LeituraXmlNfe {
    QStringList registrados;       // "35...: a venda 12 (protocolo ...)"
    QStringList naoRegistrados;    // "arquivo.xml: why"
};
LeituraXmlNfe LeXmlsAutorizadosNfe(Transaction& transacao, const QString& pasta);
// The report of a reading, in Portuguese.
QString RelatorioXmlsNfe(const LeituraXmlNfe& leitura);

// Registers both rules at the lists' door.
void RegistraChavesNfe();

} // namespace nfe
