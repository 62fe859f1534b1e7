#pragma once
// The 4.00 note of a document that is no sale (a sales or purchase return, a consignment and its
// return): each writer reads its own rows into a `NotaDocumentoNfe` and this one builder writes the
// note through the records the sales use (B, BA02, C, E, H, I, the ICMS, IPI-returned, PIS and
// COFINS groups, W02, X, the payment "without payment" and Z), in the layout the store's sales use.
// Every W02 total is the sum of the same field of the items as written, and vNF the layout's
// formula over them.
#include "fiscal/nfe/RegistroNfe.h"
#include "fiscal/nfe/RegistrosComunsNfe.h"
#include "fiscal/nfe/TotaisNfe.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <vector>

class Database;

namespace nfe {

struct FichaEfdNfe;

// The layout of the store's notes: the one its sales button writes (EscritorDaLojaNfe), so that the
// one issuing program reads its sales, returns and consignments alike.
LayoutNfe LayoutDaLojaNfe(const QVariantMap& loja);

// One item as its document hands it in.
struct ItemDocumentoNfe {
    QString codigo, descricao, ncm, cfop;
    // The unit the item was given, if any, and the packaging it is counted in: the note writes the
    // unit of the one rule (UnidadeDoProdutoNfe).
    QString unidade, embalagem;
    double quantidade = 0;
    double preco = 0;               // the unit price of I
    double descontoUnitario = 0;    // I vDesc is its amount × quantity
    double aliquota = 0;            // the ICMS rate, in per cent with its decimals
    QString especieTrib, cst;       // IMPOSTOMERC.ESPECIETRIB and CST: the code comes from the regime
    // The code the document declares instead of the product's, written as it is (a return taking
    // back its sale's item under the code that note declared; a Simples store's purchase return
    // restating, under CSOSN 900, the ICMS its purchase declared); empty: the product's, by the rule.
    QString codigoDeclarado;
    QString origem;                 // IMPOSTOMERC.ORIGMERC
    double icmsStUnitario = 0, baseStUnitaria = 0;   // IMPOSTOMERC.VLRICMSST, CUSTOSUBST (retained before)
    double aliquotaSt = 0;          // IMPOSTOMERC.ICMSSUBSTITUICAO
    QString pis, cofins;            // TIPOPIS, ESPECIECOFINS; empty writes no group
    double ipiDevolvido = 0;        // the IPI returned with the item (its amount)
    double percentualDevolvido = 100;   // pDevol: the share of the item's note that comes back
    // A return of an item its own note declared: that note's figures in proportion to the quantity
    // returned (ParteDosValoresNfe). They stand for what the price, the discount and the rate would
    // give: vProd, vDesc, vFrete, vSeg, vOutro in I, the base and the ICMS (its FCP) in the ICMS
    // record; the price stays the unit price of I.
    // They stand for the substitution's base and value (N03, N10f), PIS and COFINS and the
    // approximate taxes (M) too.
    std::optional<ValoresItemNfe> declarado;
    double aliquotaFcp = 0;         // the FCP rate of the declared figures
};

// The recipient: a client, a supplier or another store of the group.
struct DestinatarioDocumentoNfe {
    QString nome, indicador, inscricao, email;
    bool pessoa = false;            // E03 with the CPF instead of E02
    QString cnpj, cpf;
    EnderecoNfe endereco;
};

struct NotaDocumentoNfe {
    QVariantMap loja;               // the issuing store's LOJA row
    QString cfop;                   // the document's operation: the nature
    QString numero;
    QDateTime emissao;
    QString tpNF = QStringLiteral("1");
    QString finNFe = QStringLiteral("1");
    QString indFinal = QStringLiteral("0");
    QString indPres = QStringLiteral("9");
    QStringList referencias;        // BA02: the access keys of the notes returned
    DestinatarioDocumentoNfe destinatario;
    std::vector<ItemDocumentoNfe> itens;
    QString modFrete = QStringLiteral("9");
    QVariantMap transporte;         // CDTRANSPORTADOR names the carrier (empty: none)
    QString informacao;             // the document's own text before the notices of Z
};

class RelogioNfe;

// A document's note as every writer starts it: the issuing store, the header's CFOP, the number and
// the moment of issue (the workstation's clock when `relogio` is null).
NotaDocumentoNfe InicioNotaDocumentoNfe(const QVariantMap& loja, const QVariantMap& cabecalho, const QString& numero,
                                        const RelogioNfe* relogio);
// tpNF of a note of that CFOP: "0" (an entry) for an operation of entry (first digit 1, 2 or 3),
// "1" (an exit) otherwise.
QString TipoDaNotaDoCfopNfe(const QString& cfop);
// modFrete of a header's CONTAFRETE: "0" the issuer's, anything else the recipient's ("1").
QString ModalidadeFreteNfe(const QVariantMap& cabecalho);

// Refuses (ErroDeEntrada) what the note cannot carry: an issuing store without its district or city
// row, or an item whose code the store's regime has no record for. Writes nothing.
void ConfereNotaDocumentoNfe(Database& db, const NotaDocumentoNfe& nota);
// The code an item of the note is declared under: its declared one, or the product's by the one rule
// (CodigoIcmsDoItemNfe) for the note's recipient and the item's CFOP.
QString CodigoIcmsDoItemDocumentoNfe(const NotaDocumentoNfe& nota, const ItemDocumentoNfe& item);

// The note's lines, in the layout of the store's notes. The I records come back in `itens` when
// given (the sales return keeps its item table), and what the fiscal books declare of the note in
// `ficha`.
ArquivoNfe MontaNotaDocumentoNfe(Database& db, const NotaDocumentoNfe& nota, std::vector<RegistroNfe>* itens = nullptr,
                                 FichaEfdNfe* ficha = nullptr);

// The client, the supplier and the store as recipients of a 4.00 note.
DestinatarioDocumentoNfe DestinatarioClienteNfe(const QVariantMap& cliente);
DestinatarioDocumentoNfe DestinatarioFornecedorNfe(const QVariantMap& fornecedor);
DestinatarioDocumentoNfe DestinatarioLojaNfe(const QVariantMap& loja);

// The product's part of an item from its row (CDMRC, DESCRMERC, NCM, the item's own UNIDADE and COR
// where the row has them, ESPECIETRIB, CST, ORIGMERC, VLRICMSST, CUSTOSUBST, ICMSSUBSTITUICAO,
// TIPOPIS, ESPECIECOFINS); the writer sets the quantity, the price, the rate and the CFOP.
ItemDocumentoNfe ProdutoDaLinhaNfe(const QVariantMap& linha);

// The access key a return references, its digits and letters; refuses (ErroDeEntrada) a returned
// note without one, or with one of another length: `documento` names it ("A venda 100", "A compra
// 55 do fornecedor 3"), `devolucao` is the return's number, `onde` the menu path of the list where
// the key is recorded (OndeRegistrarChaveNfe), which the refusal names. A note `cancelada` is
// refused too, named: the authority holds no note of it to return.
QString ChaveReferenciadaNfe(const QString& chave, const QString& documento, int devolucao,
                             const QString& onde = QString(), bool cancelada = false);

} // namespace nfe
