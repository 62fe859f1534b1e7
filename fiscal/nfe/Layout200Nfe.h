#pragma once
// The records of layout 2.00 as the writers of returns and consignments emit them: the
// identification B, one item's records (H, I, M, N, the ICMS subgroup, the PIS and COFINS groups)
// with the sums the totals line takes from them, the refusal of an ICMS code this layout has no
// record for, and the closing notices. Each writer hands in its own values; the shapes live here.
#include "fiscal/nfe/RegistroNfe.h"

#include <QString>
#include <QVariantMap>

class Database;

namespace nfe {

// B|cUF||natOp|indPag|55|0|nNF|dEmi|dSaiEnt||tpNF|cMunFG|1|1||1|1|3|2.2.14, no closing "|".
struct IdentificacaoNfe200 {
    QString cUF, natOp, indPag, nNF, dEmi, dSaiEnt;
    QString tpNF = QStringLiteral("1");
    QString cMunFG;
};
RegistroNfe RegistroB200(const IdentificacaoNfe200& b);

// B and the issuer's C, C02 and C05 from the current store's LOJA row: `b` takes the state's IBGE
// code, the city's and the nature of `cfop` (35 characters, trimmed) here.
void EmitenteNfe200(ArquivoNfe& arquivo, Database& db, const QVariantMap& loja, const QString& cfop, IdentificacaoNfe200 b);

// tpNF of a note whose goods come in: "0" (an entry) when the CFOP begins with 1, 2 or 3, "1"
// otherwise; an entry CFOP on an outgoing note is refused by the issuing program.
QString TipoNotaDoCfop(const QString& cfop);

// Refuses (ErroDeEntrada) an issuing store without its district or city row: the address records
// would go out empty and the note be refused.
void ConfereEnderecoLojaNfe200(Database& db, const QString& loja, const QVariantMap& lojaRow);

// One item of a 2.00 note, its values read by the writer.
struct ItemNfe200 {
    QString codigo, descricao, ncm, cfop, unidade;
    double quantidade = 0;
    double preco = 0;              // the unit price the I record carries
    double descontoUnitario = 0;   // written in vDesc (× quantity) when above 0; PIS and COFINS on the net
    double aliquota = 0;           // the ICMS rate, in per cent with its decimals
    QString situacao, origem;      // IMPOSTOMERC.ESPECIETRIB, ORIGMERC
    double custo = 0, icmsStUnitario = 0, baseStUnitaria = 0;   // MERCAD.CUSTO, VLRICMSST, CUSTOSUBST
    double aliquotaSt = 0;         // IMPOSTOMERC.ICMSSUBSTITUICAO, the substitution rate ("202" items)
    double percentualCredito = 0;  // the issuing store's LOJA.PERCENTUAL
    QString pis, cofins;           // TIPOPIS, ESPECIECOFINS
};

// The product's part of an item from its row (CDMRC, DESCRMERC, NCM, CDUND, ESPECIETRIB, ORIGMERC,
// CUSTO, VLRICMSST, CUSTOSUBST, TIPOPIS, ESPECIECOFINS) and the store's credit rate; the writer sets
// the quantity, the price, the rate and the CFOP.
ItemNfe200 ProdutoDaLinhaNfe200(const QVariantMap& linha, const QVariantMap& loja);

// What the items' records carry, for W02: never a figure the records do not show.
struct SomasItens200 {
    double baseIcms = 0, valorIcms = 0, baseSt = 0, valorSt = 0, pis = 0, cofins = 0;
    double descontos = 0;
};

// Where a writer carries the Simples Nacional "202" group with its IPI fields (the purchase
// return); the others have no record for it.
enum class Grupo202 { Sem, ComIpi };

// Refuses (ErroDeEntrada, naming the product and its code) an item whose ICMS code has no record
// in this layout: an empty line would reach the issuing program.
void ConfereIcmsNfe200(const QString& situacao, const QString& produto, const QString& descricao, Grupo202 grupo202);

// H|n, the I record, M, N, the ICMS line, the PIS lines and the COFINS lines; the figures they
// carry added to `somas`. The I record is returned (the writers keep their item rows).
RegistroNfe EscreveItemNfe200(ArquivoNfe& arquivo, int n, const ItemNfe200& item, SomasItens200& somas,
                              Grupo202 grupo202 = Grupo202::Sem);

// Z||the consumer-protection notice and the assembly's, joined by one blank; no closing "|".
RegistroNfe RegistroZ200();

} // namespace nfe
