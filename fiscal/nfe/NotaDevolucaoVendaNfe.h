#pragma once
// The NF-e import text file, in the layout of the store's notes, of a sales return (CABDEVVENDAS,
// items DEVMERCVENDAS), of one note or of several alike: an entry note of the current store whose
// purpose is a return (finNFe 4), referencing the access key of every sale it returns; the client
// is the recipient, each item under its own CFOP, the carrier when the return names one. An item
// takes back what its sale's note declared of it as issued (the recorded authorised file, else the
// items its export kept; a sale exported before they were kept, as today's writer builds it), in
// proportion to the quantity returned: every figure of the item (its discount and shares of the
// header's, the freight, insurance and other expenses, the base, the ICMS and its FCP, the
// substitution, the IPI returned, PIS, COFINS, the approximate taxes), under the ICMS code, origin
// and rates the sale declared, at its unit price; an item its sale does not carry is written as its
// row says (its price, discount and rate). `confere` refuses, before anything is numbered, a return that would give a wrong note.
#include "fiscal/nfe/NotaDocumentoNfe.h"
#include "fiscal/nfe/RegistroNfe.h"

#include <QVariantMap>

#include <map>
#include <vector>

class Database;
class Query;

namespace nfe {

struct FichaEfdNfe;

class RelogioNfe;

// One item row of the run, cut as the list's item table cuts it (description 100, I record 1000
// characters).
struct ItemDevolucaoVendaNfe {
    int id = 0;
    QString nome, qtd, valor, valorTotal, und, linha;
};

class NotaDevolucaoVendaNfe {
public:
    // `relogio` gives the issue date (the workstation's clock when null).
    NotaDevolucaoVendaNfe(Database& db, QString loja, int nboleto, const RelogioNfe* relogio = nullptr);

    // Reads the return, the store, the client, the items and the keys of the sales returned; refuses
    // (ErroDeEntrada) a return not found, a sale returned without its access key, a store without its
    // district or city row and an item whose ICMS code the store's regime has no record for. Writes
    // nothing.
    void confere();
    // What the fiscal books declare of the note comes back in `ficha` when given.
    ArquivoNfe monta(const QString& numero, FichaEfdNfe* ficha = nullptr);
    const std::vector<ItemDevolucaoVendaNfe>& itens() const { return produtos_; }
    // The sales returned whose note was exported before the store kept its items as issued: their
    // items are taken as today's writer would write them (after `confere`).
    const std::vector<qint64>& vendasRefeitas() const { return refeitas_; }

private:
    void le();
    NotaDocumentoNfe nota(const QString& numero) const;

    Database& db_;
    QString loja_;
    int nboleto_;
    const RelogioNfe* relogio_;
    bool lido_ = false;
    QVariantMap cabecalho_, lojaRow_, cliente_;
    std::vector<QVariantMap> linhas_;
    QStringList chaves_;
    // Each sale's item as its note declared it as issued (see vendasRefeitas), by sale, product and
    // colour (upper case, trimmed): the quantity sold, the unit price, its codes and rates and the
    // figures, several rows of one product summed.
    struct ItemVendido {
        double quantidade = 0, preco = 0, aliquota = 0, aliquotaFcp = 0, aliquotaSt = 0;
        QString situacao, origem, pis, cofins;   // its ICMS code and origin, its PIS and COFINS codes
        ValoresItemNfe valores;
        // What the store's earlier returns of the client took back of it: units and figures.
        double devolvido = 0;
        ValoresItemNfe tomado;
    };
    std::map<QString, ItemVendido> vendidos_;
    std::vector<qint64> refeitas_;
    std::vector<ItemDevolucaoVendaNfe> produtos_;
};

// The export of the sales return on the list's row (both sales-return lists): the number re-read
// under a row lock, the stamp of CABDEVVENDAS.NFE, the file "NF_E\<number>.TXT" in the program's
// folder, one commit, the closing message and the list read again on the return.
// When the return took a sale's items as today's writer builds them, it says so after the export.
void GeraNfeDevolucaoVenda(Query& lista, const QString& loja);
QString MensagemVendasRefeitasNfe(const std::vector<qint64>& vendas);
// Whether the sale of the store was exported (its number or key) and its items were not kept as
// issued: its return takes them as today's writer builds them.
bool VendaSemItensEmitidosNfe(Database& db, const QString& loja, qint64 venda);

} // namespace nfe
