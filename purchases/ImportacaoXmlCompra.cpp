/*
 * Turns the bytes of a supplier's invoice XML into a tree of elements and reads from it: where the
 * note and its protocol sit, whether the texts fit their fields, and what number, date or key a
 * text holds. LeXmlNfe comes first, since the lookups and RecusaConteudoXmlNfe work on the tree it
 * returns. The pointers they hand out lead into that tree, so it must outlive them and stay
 * unchanged. The last functions compare a note item's code and unit price with an order's, the
 * code under prefix rules from the settings.
 */
#include "purchases/ImportacaoXmlCompra.h"

#include "core/ErroAplicacao.h"
#include "platform/Caminhos.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QXmlStreamReader>

#include <cmath>

// Looks one level down only. The name compared is the local one, without a namespace prefix,
// because LeXmlNfe stores leitor.name().
const NoXmlNfe* NoXmlNfe::filho(const QString& n) const
{
    for (const NoXmlNfe& f : filhos)
        if (f.nome == n)
            return &f;
    return nullptr;
}

// Takes the first child of each name, so a path through a repeated element reaches only its first
// occurrence. Empty steps are skipped: "a//b" reads as "a/b", and an empty path gives this element
// itself.
const NoXmlNfe* NoXmlNfe::no(const QString& caminho) const
{
    const NoXmlNfe* atual = this;
    for (const QString& passo : caminho.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        atual = atual->filho(passo);
        if (!atual)
            return nullptr;
    }
    return atual;
}

QString NoXmlNfe::atributo(const QString& n) const
{
    for (const auto& [nome, valor] : atributos)
        if (nome == n)
            return valor;
    return QString();
}

// The text comes back untrimmed. An element without text and a missing one look alike here; call
// no() where the difference matters.
QString NoXmlNfe::le(const QString& caminho) const
{
    const NoXmlNfe* n = no(caminho);
    return n ? n->texto : QString();
}

std::vector<const NoXmlNfe*> NoXmlNfe::todos(const QString& n) const
{
    std::vector<const NoXmlNfe*> r;
    for (const NoXmlNfe& f : filhos)
        if (f.nome == n)
            r.push_back(&f);
    return r;
}

NoXmlNfe LeXmlNfe(const QByteArray& conteudo)
{
    // Tested before the parser sees a byte; a file of exactly the bound is still accepted.
    if (conteudo.size() > kTamanhoMaximoXmlNfe)
        throw ErroDeEntrada(QStringLiteral("O arquivo XML é grande demais para uma NF-e."));
    QXmlStreamReader leitor(conteudo);
    NoXmlNfe raiz;
    // The open elements, outermost first; back() is the one that receives the next text or child.
    std::vector<NoXmlNfe*> pilha;
    bool temRaiz = false;
    while (!leitor.atEnd()) {
        switch (leitor.readNext()) {
        case QXmlStreamReader::DTD:
            // A note has no DOCTYPE: one with a DTD or entities could make the reading expand
            // or fetch what the file's author chose.
            throw ErroDeEntrada(QStringLiteral("O arquivo XML declara um DOCTYPE ou entidades e não foi aceito."));
        case QXmlStreamReader::EntityReference:
            throw ErroDeEntrada(QStringLiteral("O arquivo XML declara um DOCTYPE ou entidades e não foi aceito."));
        case QXmlStreamReader::StartElement: {
            // With 64 elements open, a 65th level is refused. The same bound limits the recursion
            // of RecusaNoXmlNfe.
            if (pilha.size() >= size_t(kProfundidadeMaximaXmlNfe))
                throw ErroDeEntrada(QStringLiteral("O arquivo XML aninha seus elementos em mais de %1 níveis: não é uma "
                                                   "NF-e e não foi aceito.")
                                        .arg(kProfundidadeMaximaXmlNfe));
            NoXmlNfe* novo = nullptr;
            if (pilha.empty()) {
                raiz = NoXmlNfe{};
                novo = &raiz;
                temRaiz = true;
            } else {
                // The child is created inside its parent and filled afterwards, so the pointer on
                // the stack is the element of the tree and not a copy.
                pilha.back()->filhos.push_back(NoXmlNfe{});
                novo = &pilha.back()->filhos.back();
            }
            novo->nome = leitor.name().toString();
            for (const QXmlStreamAttribute& a : leitor.attributes())
                novo->atributos.emplace_back(a.name().toString(), a.value().toString());
            pilha.push_back(novo);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!pilha.empty())
                pilha.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // An element's text can arrive in several pieces, hence the append. Pieces made only
            // of blanks are dropped, so the indentation between children does not become text of
            // the parent.
            if (!pilha.empty() && !leitor.isWhitespace())
                pilha.back()->texto += leitor.text();
            break;
        default:
            break;
        }
        // A child appended to a parent may move the parent's earlier children, never the parent:
        // the stack holds only open elements, each the last child of the one below it.
    }
    // Malformed content also ends the loop, so its error is seen here, and a half-built tree is
    // not returned.
    if (leitor.hasError() || !temRaiz)
        throw ErroDeEntrada(QStringLiteral("O arquivo não é um XML válido (linha %1): %2")
                                .arg(leitor.lineNumber())
                                .arg(leitor.hasError() ? leitor.errorString() : QStringLiteral("documento vazio")));
    return raiz;
}

namespace {

// The amounts and quantities the import reads, wherever they stand in the note.
const QStringList& CamposNumericosXmlNfe()
{
    static const QStringList campos{
        QStringLiteral("vBC"),   QStringLiteral("vICMS"),   QStringLiteral("vBCST"),  QStringLiteral("vST"),
        QStringLiteral("vProd"), QStringLiteral("vFrete"),  QStringLiteral("vSeg"),   QStringLiteral("vDesc"),
        QStringLiteral("vIPI"),  QStringLiteral("vPIS"),    QStringLiteral("vCOFINS"), QStringLiteral("vOutro"),
        QStringLiteral("qCom"),  QStringLiteral("vUnCom"),  QStringLiteral("pICMS"),  QStringLiteral("pICMSST"),
        QStringLiteral("vICMSST"), QStringLiteral("pIPI"),  QStringLiteral("vDup")};
    return campos;
}

// tamanho counts the characters of the trimmed text; descricao is the UTF-8 wording shown in the
// refusal.
struct LimiteXmlNfe {
    const char* nome;
    const char* descricao;
    int tamanho;
};

// The numbers and codes and the fields that keep them: cut, they would become other numbers.
constexpr LimiteXmlNfe kLimitesXmlNfe[] = {
    {"nNF", "número da nota", 10},     {"mod", "modelo", 2},        {"serie", "série", 3},
    {"cProd", "código do produto", 20}, {"cEAN", "código de barras", 14}, {"NCM", "NCM", 8},
    {"CFOP", "CFOP", 8},               {"nDup", "número da duplicata", 10}, {"chNFe", "chave de acesso", 44}};

// Visits an element before its children, so the message is about the first offending text in
// document order. Empty texts pass, as ValorDaNota also takes them for "no value" and not for an
// error.
QString RecusaNoXmlNfe(const NoXmlNfe& no)
{
    const QString texto = no.texto.trimmed();
    if (!texto.isEmpty()) {
        // "1234.50" passes; "1.234,50" and "-5" are refused.
        if (CamposNumericosXmlNfe().contains(no.nome) && !NumeroNaFormaDaNota(texto))
            return QStringLiteral("O valor \"%1\" da nota não é um número. Verifique...").arg(texto.left(30));
        for (const LimiteXmlNfe& l : kLimitesXmlNfe)
            if (no.nome == QLatin1String(l.nome) && texto.size() > l.tamanho)
                return QStringLiteral("O %1 \"%2\" da nota tem mais de %3 caracteres e não cabe no cadastro. Verifique...")
                    .arg(QString::fromUtf8(l.descricao), texto.left(60))
                    .arg(l.tamanho);
    }
    // The reader bounds the depth, so this walk stays shallow.
    for (const NoXmlNfe& f : no.filhos) {
        const QString recusa = RecusaNoXmlNfe(f);
        if (!recusa.isEmpty())
            return recusa;
    }
    return QString();
}

} // namespace

QString RecusaConteudoXmlNfe(const NoXmlNfe& documento)
{
    return RecusaNoXmlNfe(documento);
}

// Works on the raw bytes, so it can be asked before, or without, LeXmlNfe.
bool XmlEhConsulta(const QByteArray& conteudo)
{
    // Every line is looked at, the last one (without a line break) included.
    for (const QByteArray& linha : conteudo.split('\n'))
        if (linha.toUpper().contains("RESULTADOCONSULTA"))
            return true;
    return false;
}

namespace {

// A direct child wins; otherwise only the root's first child is entered. For nfeProc/NFe/infNFe
// the root is nfeProc, its first child NFe, and infNFe is found there. Under a later child, or
// deeper, the name is not found and the result is null.
const NoXmlNfe* FilhoOuNetoXmlNfe(const NoXmlNfe& documento, const QString& nome)
{
    if (const NoXmlNfe* n = documento.filho(nome))
        return n;
    if (!documento.filhos.empty())
        return documento.filhos.front().filho(nome);
    return nullptr;
}

} // namespace

const NoXmlNfe* InfNfeDoXml(const NoXmlNfe& documento)
{
    return FilhoOuNetoXmlNfe(documento, QStringLiteral("infNFe"));
}

const NoXmlNfe* ProtocoloDoXml(const NoXmlNfe& documento)
{
    return FilhoOuNetoXmlNfe(documento, QStringLiteral("protNFe"));
}

// The pattern is 6 digits, 14 digits or capitals and 24 digits, 44 in all. The key is upper-cased
// before the test, so small letters are accepted and returned as capitals, while the leading "NFe"
// must be written exactly so.
QString ChaveDoIdNfe(const QString& id)
{
    static const QRegularExpression forma(QStringLiteral("^[0-9]{6}[0-9A-Z]{14}[0-9]{24}$"));
    if (!id.startsWith(QLatin1String("NFe")))
        return QString();
    const QString chave = id.mid(3).trimmed().toUpper();
    return forma.match(chave).hasMatch() ? chave : QString();
}

QString DecimalDaNota(const QString& texto)
{
    QString r = texto;
    r.replace(QLatin1Char('.'), QLatin1Char(','));
    return r;
}

// Surrounding blanks are ignored. "0" and "2.0000" pass; "1,5", "1e3", ".5" and "5." do not.
bool NumeroNaFormaDaNota(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral("^[0-9]{1,13}(\\.[0-9]{1,10})?$"));
    return forma.match(texto.trimmed()).hasMatch();
}

// A nullopt has two meanings, told apart only by ok: true for an empty text, false for a refused
// one. A caller that passes a null ok cannot distinguish them.
std::optional<double> ValorDaNota(const QString& texto, bool* ok)
{
    if (ok)
        *ok = true;
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Signs, exponents and thousands separators are no part of a note: such a text is refused,
    // never read as some other amount.
    bool lido = NumeroNaFormaDaNota(t);
    // The C locale takes the point as decimal separator whatever the workstation's regional
    // settings.
    const double v = lido ? QLocale::c().toDouble(t, &lido) : 0.0;
    if (!lido || !std::isfinite(v)) {
        if (ok)
            *ok = false;
        return std::nullopt;
    }
    return v;
}

// The time and offset are ignored, so the day stays as written, with no time zone conversion. The
// separators are not looked at, and a day such as 2014-02-30 gives an invalid QDate.
QDate DataDaNota(const QString& texto)
{
    if (texto.size() < 10)
        return {};
    bool okDia = false, okMes = false, okAno = false;
    const int dia = texto.mid(8, 2).toInt(&okDia);
    const int mes = texto.mid(5, 2).toInt(&okMes);
    const int ano = texto.mid(0, 4).toInt(&okAno);
    if (!okDia || !okMes || !okAno)
        return {};
    return QDate(ano, mes, dia);
}

QList<PrefixoCodigoFornecedor> LePrefixosCodigoFornecedor(const QString& texto)
{
    QList<PrefixoCodigoFornecedor> r;
    for (const QString& par : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList p = par.split(QLatin1Char(':'));
        bool ok = false;
        const int n = p.value(1).trimmed().toInt(&ok);
        // A pair needs exactly one colon, a prefix that is not blank and a length above 0; any
        // other is dropped without notice. "BR1:13, wt:8" gives BR1 with 13 and WT with 8.
        if (p.size() == 2 && ok && n > 0 && !p[0].trimmed().isEmpty())
            r.append({p[0].trimmed().toUpper(), n});
    }
    return r;
}

// A setting that is present but empty gives no rules. Order counts: BR1QX stands before BR1
// because a code beginning with the first also begins with the second.
QList<PrefixoCodigoFornecedor> PrefixosCodigoFornecedor()
{
    const QSettings s(caminhos::conexaoIni(), QSettings::IniFormat);
    const QVariant valor = s.value(QStringLiteral("compras/PrefixosCodigoFornecedor"));
    return LePrefixosCodigoFornecedor(valor.isValid() ? valor.toString()
                                                      : QStringLiteral("BR1QX:12,WTWA:13,BR1:13,WT:8"));
}

bool CodigoDoPedidoConfere(const QString& codigoNota, const QString& codigoPedido,
                           const QList<PrefixoCodigoFornecedor>& regras)
{
    const QString chave = codigoNota.toUpper();
    for (const PrefixoCodigoFornecedor& r : regras) {
        if (!chave.startsWith(r.prefixo))
            continue;
        QString pedido = codigoPedido.left(13).toUpper();
        pedido.remove(QLatin1Char(' '));
        // The first rule that fits decides alone, even when it says no. Under WT:8, the note's
        // "WT123456-X" is cut to "WT123456" and matches the order's "WT 123456".
        return chave.left(r.comprimento) == pedido;
    }
    return chave == codigoPedido.toUpper();
}

bool PrecoDifereDoPedido(double precoNota, double precoPedido)
{
    // Compared in a hundredth of a cent, so 2 % exactly is not lost to the binary fraction.
    const auto unidades = [](double v) { return std::llround(v * 10000.0); };
    const long long nota = unidades(precoNota) * 100;
    const long long pedido = unidades(precoPedido);
    return nota > pedido * 102 || nota < pedido * 98;
}
