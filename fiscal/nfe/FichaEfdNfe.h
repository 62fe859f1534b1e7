#pragma once
// What the fiscal books need of a note the store issued, kept by the export that wrote it, in the
// export's transaction: the day of issue, its direction, the payment and freight indicators and,
// by ICMS situation, CFOP and rate, the figures its items' records wrote (the operation's value,
// the ICMS base and value, the substitution's base and value, the IPI). The books declare the note
// as it was issued: a product, a rate or the store's regime changed later changes nothing of it.
// Each export of the document writes its figures again.
#include "db/Decimal.h"
#include "fiscal/nfe/TotaisNfe.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class Database;
class Transaction;

namespace nfe {

struct DocumentoNfe;

struct AnaliticoFichaNfe {
    QString cst;        // the origin's digit and the ICMS code, as the note wrote them
    QString cfop;       // without "."
    Decimal aliquota;   // the ICMS rate, two decimals (0 where the item pays no ICMS)
    ValoresItemNfe soma;   // the items' figures, field by field
};

struct FichaEfdNfe {
    QDate emissao;      // the day of dhEmi
    QDate saida;        // the day of dhSaiEnt; the where the note gives none
    QString operacao = QStringLiteral("1");   // tpNF: "0" an entry, "1" an exit
    QString pagamento = QStringLiteral("9");  // "0" in cash, "1" on terms, "9" without payment
    QString frete = QStringLiteral("9");      // modFrete
    std::vector<AnaliticoFichaNfe> analiticos;

    // An item into the record of its situation, CFOP and rate.
    void soma(const QString& origem, const QString& codigoIcms, const QString& cfop, const Decimal& aliquota,
              const ValoresItemNfe& valores);
    // The figures of all the records, field by field.
    ValoresItemNfe total() const;
};

// The same figures read from a note's XML (the authorised file, bare or processed): the issue and
// departure days of its ide, its direction, its payment indicator (empty where the file gives none),
// its transport mode, and its items by situation, CFOP and rate. nullopt for a file that is no
// note, has no issue day or no items.
std::optional<FichaEfdNfe> FichaDoXmlNfe(const QByteArray& xml);

// Replaces the document's kept figures with these, in `transacao`.
void GravaFichaEfdNfe(Transaction& transacao, const DocumentoNfe& documento, const FichaEfdNfe& ficha);

// The kept figures of one document; `nullopt`-like empty analytics when none were kept.
struct FichaGuardadaNfe {
    QString loja;       // the store the document's own rows are kept under
    QString tabela, tboleto;
    int documento = 0;
    FichaEfdNfe ficha;
};
// Every document whose note the store issued between the two days, by issue and document: a sale
// or an other movement kept under another store that names this one as its issuer (CDLOJA3) is
// this store's note; one of this store's that names another is that one's.
std::vector<FichaGuardadaNfe> FichasEfdDoPeriodo(Database& db, const QString& loja, const QDate& data1, const QDate& data2);

} // namespace nfe
