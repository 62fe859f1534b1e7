#pragma once
// The NF-e import text file, in the layout of the store's notes, of a consignment (CABCONSIG, items
// CONSIG_ITENS) and of a consignment return (CABDEVCONSIG, items DEVCONSIG_ITENS) of the current
// store to the other store of the group (LOJADEST): the consignment an ordinary exit note (finNFe 1),
// its return a return (finNFe 4), an entry or an exit as its CFOP says, that references the note of
// each consignment it returns (CABCONSIG.CHV_NFE; refused without one); every item under
// the document's CFOP and its own ICMS rate, the products and note total the sums of the items as
// written. A consignment carries its freight and carrier and its PIS and COFINS by the products'
// kinds; a return carries each group only where its operation switches it on. `confere` refuses,
// before anything is numbered, a document that would give a wrong note.
#include "fiscal/nfe/NotaDocumentoNfe.h"
#include "fiscal/nfe/RegistroNfe.h"

#include <QVariantMap>

#include <vector>

class Database;
class Query;

namespace nfe {

struct FichaEfdNfe;

class RelogioNfe;

enum class DocumentoConsignacaoNfe { Consignacao, Devolucao };

class NotaConsignacaoNfe {
public:
    // `relogio` gives the issue date (the workstation's clock when null).
    NotaConsignacaoNfe(Database& db, DocumentoConsignacaoNfe tipo, QString loja, int ndocum,
                       const RelogioNfe* relogio = nullptr);

    // Reads the document, both stores and the items; refuses (ErroDeEntrada) a document not found,
    // an issuing store without its district or city row and an item whose ICMS code the store's
    // regime has no record for. Writes nothing.
    void confere();
    // What the fiscal books declare of the note comes back in `ficha` when given.
    ArquivoNfe monta(const QString& numero, FichaEfdNfe* ficha = nullptr);

private:
    void le();
    NotaDocumentoNfe nota(const QString& numero) const;

    Database& db_;
    DocumentoConsignacaoNfe tipo_;
    QString loja_;
    int ndocum_;
    const RelogioNfe* relogio_;
    bool lido_ = false;
    QVariantMap cabecalho_, lojaRow_, destino_;
    bool usaPis_ = true, usaCofins_ = true;
    std::vector<QVariantMap> linhas_;
    QStringList chaves_;   // a return's: the keys of the consignments it returns
};

// The export of the consignment on the list's row (NDOCUM): the number re-read under a row lock,
// the stamp of CABCONSIG.NFE, the file "<number>.TXT" in the folder of the store's notes
// (PastaNfeDocumentos), one commit, the closing message and the list read again on the consignment.
void GeraNfeConsignacao(Query& lista, const QString& loja);

// The same for the consignment return on the list's row (either list), stamped on CABDEVCONSIG.NFE.
void GeraNfeDevolucaoConsignacao(Query& lista, const QString& loja);

} // namespace nfe
