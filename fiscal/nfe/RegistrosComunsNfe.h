#pragma once
// The records every NF-e text writer builds alike, whatever the document: the 4.00 identification,
// the issuer's records, the recipient's address, the item's product record and the transport
// records. Each writer hands them the values in its own terms and adds only what it writes
// differently.
#include "fiscal/nfe/RegistroNfe.h"
#include "products/SituacaoIcms.h"

#include <QDateTime>
#include <QVariantMap>

class Database;

namespace nfe {

class RelogioNfe;

// The column of a row as text (a null as empty) and as a number (a null as 0).
QString TextoNfe(const QVariantMap& linha, const char* coluna);
double NumeroDaLinha(const QVariantMap& linha, const char* coluna);
// The column trimmed of blanks and control characters.
QString AparadoNfe(const QVariantMap& linha, const char* coluna);

// The means of payment (tPag) of an instalment by what the register knows of its means (`cdmpg`,
// `descricao` DESCRMEIO, `cartao` CARTAODC): "03" a credit card, "04" a debit card, "02" one of the
// store's two cheque means (PARAMETROS of `loja`), "15" a bank slip and "01" money by the
// description ("BOLETO"; "DINHEIRO", "ESPECIE"), "99" any other.
QString MeioPagamentoNfe(Database& db, const QString& loja, const QString& cdmpg, const QString& descricao,
                         const QString& cartao);

// NOTAFISCAL (one note) and A: the file's layout version and "NFe", the key left to the issuing
// program.
void InicioNfe(ArquivoNfe& arquivo);

// The exit date and time of a 4.00 note (DTSAIDA, HORASAIDA): only a date with a time of four
// digits makes one, with the workstation's offset from UTC at that moment; otherwise empty. The
// authority refuses an exit before the issue: given the note's issue (`emissao`), an exit earlier
// than it is none either (the field is optional).
QString SaidaNfe(const QVariantMap& cabecalho, const RelogioNfe& relogio, const QDateTime& emissao = QDateTime());

// The store's tax regime as its register keeps it (LOJA.TP1): "2" over the Simples Nacional
// sub-limit, "3" the normal regime, anything else (the register's first choice) the Simples
// Nacional. The note's CRT is its number; a Simples store writes its items under CSOSN, the
// others under CST with the ICMS computed.
using RegimeNfe = RegimeIcms;
RegimeNfe RegimeDaLoja(const QVariantMap& loja);
QString CrtDoRegime(RegimeNfe regime);

// Record B of layouts 4.00 and 3.10 (3.10 has the payment indicator `indPag` after the nature and
// no intermediary indicator); the contingency fields stay empty.
struct IdentificacaoNfe {
    LayoutNfe layout = LayoutNfe::V400;
    QString cUF, natOp, nNF, dhEmi, dhSaiEnt;
    QString tpNF = QStringLiteral("1");
    QString idDest, cMunFG;
    QString finNFe = QStringLiteral("1");
    QString indFinal = QStringLiteral("1");
    QString indPres = QStringLiteral("3");
    QString indPag;
    QString versao = QStringLiteral("4.00");
};
RegistroNfe RegistroB400(const IdentificacaoNfe& b);

// The issuer's records from its LOJA row: C with the regime field `crt` (and its closing "|" when
// `fecha`), C02 with the CNPJ's digits, C05 with the address (trimmed when `aparado`).
RegistroNfe RegistroC(const QVariantMap& loja, const QString& crt, bool fecha);
RegistroNfe RegistroC02(const QVariantMap& loja);
RegistroNfe RegistroC05(Database& db, const QVariantMap& loja, bool aparado);

// A state registration as the NF-e takes it: its digits, or "ISENTO".
QString InscricaoNfe(const QString& texto);
// The recipient's CNPJ (E02: digits and letters, in upper case) and CPF (E03: digits).
RegistroNfe RegistroE02(const QString& cnpj);
RegistroNfe RegistroE03(const QString& cpf);
// The 4.00 indicator of the recipient's state registration (indIEDest): the register's "1", "2" or
// "9" where it fits the recipient; a person (`pessoa`) is no contributor ("9", not "2") unless the
// register calls it one with a registration; without a registration "1" cannot stand and an empty
// indicator is "9"; with one, an empty indicator is "1".
QString IndicadorIeNfe(const QString& gravado, bool pessoa, const QString& inscricao);

// The 4.00 E record with the e-mail: for indicator "1" or "9" the state registration (digits),
// SUFRAMA and municipal registration empty; otherwise the three fields empty.
RegistroNfe RegistroE400(const QString& nome, const QString& indicador, const QString& inscricao, const QString& email);

// The recipient's address record E05, without its closing "|" (a layout may add fields).
struct EnderecoNfe {
    QString rua, numero, complemento;
    QString codbai, codcid;   // district and city codes
    QString uf, cep, fone;
};
RegistroNfe RegistroE05(Database& db, const EnderecoNfe& e);

// The product record I of the layout. In 2.00 one empty field follows the NCM, and `pedido` adds
// the client's order fields and a closing "|"; in 3.10 and 4.00 `pedido` writes the order fields'
// values, which are otherwise empty.
struct ProdutoINfe {
    LayoutNfe layout = LayoutNfe::V200;
    QString codigo, gtin, descricao, ncm;
    QString cfop, unidade, quantidade, valor, total;
    QString frete, seguro, desconto, outras;
    bool pedido = false;
    QString xped, nitemped;
};
RegistroNfe RegistroI(const ProdutoINfe& p);

// The carrier's X03 and X04 when CDTRANSPORTADOR names a supplier (X03 ends with the city and the
// state, or in layout 2.00 with the state and the city); the volumes record X26.
enum class OrdemX03 { CidadeUf, UfCidade };
void RegistrosTransportadorNfe(ArquivoNfe& arquivo, Database& db, const QVariantMap& cabecalho,
                               OrdemX03 ordem = OrdemX03::CidadeUf);
RegistroNfe RegistroX26(const QVariantMap& cabecalho);

// The unit an item goes out in (uCom, uTrib), the one the product is sold in: the unit the clerk gave
// the item, where it gave one other than "UND" (the placeholder an order's item starts with); else the
// product's own unit: its code where the code is letters ("UN", "KG"), the units' register's name for a
// numbered code (UNIDADE.DESCRUND of MERCAD.CDUND: "UN" for the code "000"), or that code where the
// register has no row; a product left with the editor's "000" and
// no such row goes out in the packaging it is sold in (the item's COR). Trimmed, at most the layout's
// 6 characters.
QString UnidadeDoProdutoNfe(Database& db, const QString& cdmrc, const QString& embalagem,
                            const QString& unidadeDoItem = QString());

// The payment of a note without one (means "90", value 0.00, no indPag) in its 4.00 layout: the
// general one's Y and YA, the free issuer's YA and YA01 (its Y is the invoice's, which such a note
// has none of); 3.10 writes none.
void RegistrosSemPagamentoNfe(ArquivoNfe& arquivo);
// The same payment group alone, for a writer that has written the general layout's Y already.
void RegistrosPagamentoNenhumNfe(ArquivoNfe& arquivo);

} // namespace nfe
