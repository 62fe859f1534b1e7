#pragma once
// What the fiscal books need of a note the store issued, kept by the export that wrote it, in the
// export's transaction: the day of issue, its direction, the payment and freight indicators and,
// by ICMS situation, CFOP and rate, the figures its items' records wrote (the operation's value,
// the ICMS base and value, the substitution's base and value, the IPI). The books declare the note
// as it was issued: a product, a rate or the store's regime changed later changes nothing of it.
// Each export of the document writes its figures again (a note authorised is not exported again,
// so what is kept of it stays as issued); beside them, each item as its records (I, N.., O, Q, S)
// declared it, so that a return and the books take the note's own figures.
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

// One item of a note as issued: its place in the note, the document's item it came from, and what
// its records declared (the product, unit, quantity and unit price of I, the ICMS code, rates and
// figures of its tax records).
struct ItemEmitidoNfe {
    int numero = 0;       // nItem, from 1
    int item = 0;         // the document's own item number (MERCVENDAS.ITEM); 0 where it has none
    QString codigo;       // cProd
    QString cor;          // the document's packaging (COR), where the item has one
    QString unidade;      // uCom
    QString cfop;         // without "."
    QString origem;       // orig of the ICMS record
    QString codigoIcms;   // its CST (2 digits) or CSOSN (3)
    Decimal quantidade;   // qCom, four places
    Decimal preco;        // vUnCom, four places
    Decimal aliquota;     // pICMS, two places (0 where the record writes none)
    Decimal aliquotaFcp;  // pFCP
    Decimal aliquotaSt;   // pICMSST
    ValoresItemNfe valores;
};

// An item as a writer wrote it, its figures in `valores`: the quantity and price to four places, the
// CFOP without ".", each rate (in per cent) kept only where its record carries the figure it gives
// (the ICMS, the FCP, the substitution).
struct ItemEscritoNfe {
    int numero = 0;
    QString codigo, unidade, cfop, origem, codigoIcms;
    double quantidade = 0, preco = 0, aliquota = 0, aliquotaFcp = 0, aliquotaSt = 0;
};
ItemEmitidoNfe ItemEmitidoEscritoNfe(const ItemEscritoNfe& escrito, const ValoresItemNfe& valores);

struct FichaEfdNfe {
    QDate emissao;      // the day of dhEmi
    QDate saida;        // the day of dhSaiEnt; the where the note gives none
    QString operacao = QStringLiteral("1");   // tpNF: "0" an entry, "1" an exit
    QString pagamento = QStringLiteral("9");  // "0" in cash, "1" on terms, "9" without payment
    QString frete = QStringLiteral("9");      // modFrete
    std::vector<AnaliticoFichaNfe> analiticos;
    std::vector<ItemEmitidoNfe> itens;

    // An item kept as issued, and into the record of its situation, CFOP and rate.
    void adiciona(const ItemEmitidoNfe& item);
    // An item into the record of its situation, CFOP and rate only.
    void soma(const QString& origem, const QString& codigoIcms, const QString& cfop, const Decimal& aliquota,
              const ValoresItemNfe& valores);
    // The figures of all the records, field by field.
    ValoresItemNfe total() const;
};

// The same figures read from a note's XML (the authorised file, bare or processed): the issue and
// departure days of its ide, its direction, its payment indicator (empty where the file gives none),
// its transport mode, its items as written (their packaging read from the description's
// " Embalagem :" where the sale's writer put it; no document item) and by situation, CFOP and rate.
// nullopt for a file that is no note, has no issue day or no items.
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

// What each item of the document's note declared as issued, in the note's order: the authorised
// XML recorded for its key where there is one (the document's item and packaging taken from the
// kept items of the same place and product), else the items its export kept; empty for a note
// exported before the items were kept and never read back, or never exported. Reads in the
// connection's transaction.
std::vector<ItemEmitidoNfe> ItensEmitidosNfe(Database& db, const DocumentoNfe& documento);
// One of them: the document's item `item` where it is above 0 and known, else the first of that
// product and packaging (both compared trimmed and without case); nullopt when the note has none.
std::optional<ItemEmitidoNfe> ItemEmitidoDoDocumentoNfe(Database& db, const DocumentoNfe& documento, int item,
                                                        const QString& codigo, const QString& cor);

} // namespace nfe
