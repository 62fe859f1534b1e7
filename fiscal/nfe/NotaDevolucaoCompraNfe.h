#pragma once
// The NF-e import text file, in the layout of the store's notes, of a purchase return (CABDEVCOMPRAS,
// items DEVMERC): an exit note of the current store to the supplier whose purpose is a return
// (finNFe 4), referencing the purchase's access key; every item under the return's CFOP at the rate
// it was credited at in the purchase, with its discount, and the IPI that goes back in the
// returned-tax group; no carrier. `confere` refuses, before anything is numbered, a return that
// would give a wrong note.
#include "fiscal/nfe/NotaDocumentoNfe.h"
#include "fiscal/nfe/RegistroNfe.h"

#include <QVariantMap>

#include <vector>

class Database;
class Query;

namespace nfe {

struct FichaEfdNfe;

class RelogioNfe;

class NotaDevolucaoCompraNfe {
public:
    // `relogio` gives the moment (the workstation's clock when null).
    NotaDevolucaoCompraNfe(Database& db, QString loja, int nboleto, const RelogioNfe* relogio = nullptr);

    // Reads the return, the store, the supplier, the purchase and the items; refuses (ErroDeEntrada)
    // a return not found, a purchase not found or without its access key, a store without its
    // district or city row and an item whose ICMS code the store's regime has no record for. Writes
    // nothing.
    void confere();
    // What the fiscal books declare of the note comes back in `ficha` when given.
    ArquivoNfe monta(const QString& numero, FichaEfdNfe* ficha = nullptr);

private:
    void le();
    NotaDocumentoNfe nota(const QString& numero) const;

    Database& db_;
    QString loja_;
    int nboleto_;
    const RelogioNfe* relogio_;
    bool lido_ = false;
    QVariantMap cabecalho_, lojaRow_, fornecedor_;
    std::vector<QVariantMap> itens_;
    QString chave_;
};

// The export of the purchase return on the list's row: number (re-read under a row lock), the stamp
// of CABDEVCOMPRAS.NFE and of the return's "53" stock rows, the file "NF_E\<number>.TXT" in the
// program's folder, one commit, the closing message and the list read again on the return.
void GeraNfeDevolucaoCompra(Query& lista, const QString& loja);

} // namespace nfe
