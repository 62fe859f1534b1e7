#pragma once
// The reading of a supplier's NF-e file into the purchase entry (TFrm_DetalhesCabCompras::
// ExtraiDadosXML20): a small tree over Qt's stream reader, addressed by element paths, and the
// rules the import applies to what it reads. The file is outside input: a DOCTYPE or an entity
// declaration refuses it, its size is bounded, and what it holds only ever reaches the database
// as bound parameters cut to their columns.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// One element of the file: its name, its own text, its attributes and its child elements in
// document order.
struct NoXmlNfe {
    QString nome;
    QString texto;
    std::vector<std::pair<QString, QString>> atributos;
    std::vector<NoXmlNfe> filhos;

    // The attribute's value; "" when the element has none of that name.
    QString atributo(const QString& nome) const;

    // The first child of that name; null when there is none.
    const NoXmlNfe* filho(const QString& nome) const;
    // The element at "a/b/c" below this one; null when any step is missing.
    const NoXmlNfe* no(const QString& caminho) const;
    // The text at the path; a missing element (or one below a missing one) reads as "".
    QString le(const QString& caminho) const;
    // Every child of that name, in document order.
    std::vector<const NoXmlNfe*> todos(const QString& nome) const;
};

// Files above this size are refused before they are parsed.
constexpr qint64 kTamanhoMaximoXmlNfe = 10 * 1024 * 1024;
// No note nests its elements this deep; a file that does is refused before its tree grows.
constexpr int kProfundidadeMaximaXmlNfe = 64;

// The document element of the content; throws ErroDeEntrada (in Portuguese) when the content is
// not well-formed, declares a DOCTYPE or entities, nests deeper than the bound or is larger than
// the bound.
NoXmlNfe LeXmlNfe(const QByteArray& conteudo);

// Why the note cannot be taken as it stands, or empty: an amount or quantity that is not written
// as the schema writes numbers, or a number or code (nNF, mod, serie, cProd, cEAN, NCM, CFOP,
// nDup, chNFe) longer than the field it goes to. Looked at before anything of the note is taken.
QString RecusaConteudoXmlNfe(const NoXmlNfe& documento);

// A query result saved as a file: some line holds "RESULTADOCONSULTA" in any letter case.
bool XmlEhConsulta(const QByteArray& conteudo);

// The note (`infNFe`) of a bare note (NFe/infNFe) or of a processed one (nfeProc/NFe/infNFe);
// null when neither. The protocol (`protNFe`) is found the same way.
const NoXmlNfe* InfNfeDoXml(const NoXmlNfe& documento);
const NoXmlNfe* ProtocoloDoXml(const NoXmlNfe& documento);

// The access key of a note's Id ("NFe" and the 44 places of the key: digits, and the capital
// letters an alphanumeric CNPJ puts in places 7 to 20); "" for an Id of another form.
QString ChaveDoIdNfe(const QString& id);

// A number of the file ("1234.50") as the program writes it ("1234,50"): each "." becomes ",".
QString DecimalDaNota(const QString& texto);
// A number as the schema writes it: unsigned, at most 13 integer digits, a point as the only
// separator and at most 10 decimals ("1234.50", "2.0000", "0").
bool NumeroNaFormaDaNota(const QString& texto);
// Its value; nullopt for an empty text, and a failure (ok false) for a text not in that form.
std::optional<double> ValorDaNota(const QString& texto, bool* ok);
// A date of the file ("2014-03-05T10:20:30-03:00", "2011-12-31"): the day from characters 9-10,
// the month from 6-7, the year from 1-4; invalid when they make no date.
QDate DataDaNota(const QString& texto);

// How many leading characters of a note item's code are compared with an order item's supplier
// code when the note's code begins with the prefix.
struct PrefixoCodigoFornecedor {
    QString prefixo;
    int comprimento = 0;
};
// The rules of the installation, in order of trial: the setting compras/PrefixosCodigoFornecedor of
// conexao.ini ("PREFIXO:N,PREFIXO:N"), or the delivered four when it is absent.
QList<PrefixoCodigoFornecedor> PrefixosCodigoFornecedor();
QList<PrefixoCodigoFornecedor> LePrefixosCodigoFornecedor(const QString& texto);
// The note's code (upper case) matches the order item's supplier code under the first rule whose
// prefix begins it: the note's first N characters against the order code's first 13 without blanks;
// without a rule, whole codes in any letter case.
bool CodigoDoPedidoConfere(const QString& codigoNota, const QString& codigoPedido,
                           const QList<PrefixoCodigoFornecedor>& regras);
// The note's unit price lies outside 2 % of the order's, bounds included in the 2 %.
bool PrecoDifereDoPedido(double precoNota, double precoPedido);
