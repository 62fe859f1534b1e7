#pragma once
// The NF-e import text file, layout 2.00, of a sales return (CABDEVVENDAS, items DEVMERCVENDAS),
// of one note or of several alike: the current store issues it, the client is the recipient, each
// item under its own CFOP and ICMS rate, the totals worked out over what the items carry, the
// carrier when the return names one. `confere` refuses, before anything is numbered, a return that
// would give a wrong note.
#include "fiscal/nfe/Layout200Nfe.h"
#include "fiscal/nfe/RegistroNfe.h"

#include <QVariantMap>

#include <vector>

class Database;
class Query;

namespace nfe {

class RelogioNfe;

// One item row of the run, cut as the note cuts it (description 100, I record 1000 characters).
struct ItemDevolucaoVendaNfe {
    int id = 0;
    QString nome, qtd, valor, valorTotal, und, linha;
};

class NotaDevolucaoVendaNfe {
public:
    // `relogio` gives the issue date (the workstation's clock when null).
    NotaDevolucaoVendaNfe(Database& db, QString loja, int nboleto, const RelogioNfe* relogio = nullptr);

    // Reads the return, the store, the client and the items; refuses (ErroDeEntrada) a return not
    // found, a store without its district or city row and an item whose ICMS code has no record of
    // this layout. Writes nothing.
    void confere();
    ArquivoNfe monta(const QString& numero);
    const std::vector<ItemDevolucaoVendaNfe>& itens() const { return produtos_; }

private:
    void le();

    Database& db_;
    QString loja_;
    int nboleto_;
    const RelogioNfe* relogio_;
    bool lido_ = false;
    QVariantMap cabecalho_, lojaRow_, cliente_;
    std::vector<QVariantMap> linhas_;
    std::vector<ItemDevolucaoVendaNfe> produtos_;
    SomasItens200 somas_;
};

// The export of the sales return on the list's row (both sales-return lists): the number re-read
// under a row lock, the stamp of CABDEVVENDAS.NFE, the file "NF_E\<number>.TXT" in the program's
// folder, one commit, the closing message and the list read again on the return.
void GeraNfeDevolucaoVenda(Query& lista, const QString& loja);

} // namespace nfe
