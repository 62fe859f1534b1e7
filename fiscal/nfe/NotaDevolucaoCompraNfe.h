#pragma once
// The NF-e import text file, layout 2.00, of a purchase return (CABDEVCOMPRAS, items DEVMERC): the
// current store issues it to the supplier, dated by the return, every item under the return's CFOP
// and ICMS rate, with its discount, the Simples Nacional "202" group with the IPI fields, the totals
// worked out over the items and no carrier. `confere` refuses, before anything is numbered, a
// return that would give a wrong note.
#include "fiscal/nfe/Layout200Nfe.h"
#include "fiscal/nfe/RegistroNfe.h"

#include <QVariantMap>

#include <vector>

class Database;
class Query;

namespace nfe {

class NotaDevolucaoCompraNfe {
public:
    NotaDevolucaoCompraNfe(Database& db, QString loja, int nboleto);

    // Reads the return, the store, the supplier and the items; refuses (ErroDeEntrada) a return not
    // found and an item whose ICMS code has no record of this layout. Writes nothing.
    void confere();
    ArquivoNfe monta(const QString& numero);

private:
    void le();
    void item(ArquivoNfe& arquivo, int n, const QVariantMap& linha);

    Database& db_;
    QString loja_;
    int nboleto_;
    bool lido_ = false;
    QVariantMap cabecalho_, lojaRow_, fornecedor_;
    std::vector<QVariantMap> itens_;
    SomasItens200 somas_;
};

// The export of the purchase return on the list's row: number (re-read under a row lock), the stamp
// of CABDEVCOMPRAS.NFE and of the return's "53" stock rows, the file "NF_E\<number>.TXT" in the
// program's folder, one commit, the closing message and the list read again on the return.
void GeraNfeDevolucaoCompra(Query& lista, const QString& loja);

} // namespace nfe
