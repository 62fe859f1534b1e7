/*
 * Turns database rows and small value structs into the positional records of a note's text file.
 * The functions that return a RegistroNfe leave it to the caller to extend and add, while those
 * that take an ArquivoNfe append to it themselves, so the order of calls is the order of lines. A
 * field without a value is still written empty, since leaving it out would shift the ones after
 * it; the layout decides which fields exist. Nothing is kept between calls, and the Database is
 * used for lookups only.
 */
#include "fiscal/nfe/RegistrosComunsNfe.h"

#include "core/BuscaCampo.h"
#include "core/Documentos.h"
#include "db/Database.h"
#include "db/Field.h"
#include "finance/TitulosPagar.h"
#include "fiscal/nfe/FormasNfe.h"
#include "sales/RegrasVendas.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>

namespace nfe {

// A column the row does not have gives an invalid QVariant, not an error, and the map's keys are
// case-sensitive: a misspelt name goes unnoticed at the lookup.
QString TextoNfe(const QVariantMap& linha, const char* coluna)
{
    return dbvalue::toString(linha.value(QLatin1String(coluna)));
}

double NumeroDaLinha(const QVariantMap& linha, const char* coluna)
{
    return dbvalue::toDouble(linha.value(QLatin1String(coluna)));
}

QString AparadoNfe(const QVariantMap& linha, const char* coluna)
{
    return AparaControles(TextoNfe(linha, coluna));
}

// The first match wins, from the surest sign to the vaguest: the card letter, then the store's
// cheque means, then words in the description. A means flagged "C" and described as "BOLETO" is
// therefore "03", not "15". The card letter is compared trimmed and in upper case, so "c " counts
// as "C".
QString MeioPagamentoNfe(Database& db, const QString& loja, const QString& cdmpg, const QString& descricao,
                         const QString& cartao)
{
    const QString c = cartao.trimmed().toUpper();
    if (c == QLatin1String("C"))
        return QStringLiteral("03");
    if (c == QLatin1String("D"))
        return QStringLiteral("04");
    // Asked only once the card letters have failed, so a card instalment never needs this lookup.
    if (MeioDeCheque(db.defaultTransaction(), loja, cdmpg))
        return QStringLiteral("02");
    // The description without its accents, so that "ESPÉCIE" and "ESPECIE" are one.
    QString d = descricao.normalized(QString::NormalizationForm_D).toUpper();
    // Form D has split "É" into "E" and the combining mark U+0301; removing the marks from U+0300
    // to U+036F leaves the bare letter for the searches below.
    d.remove(QRegularExpression(QStringLiteral("[\\x{0300}-\\x{036f}]")));
    // The words are searched anywhere in the description, and "BOLETO" comes first: a text with
    // both "BOLETO" and "DINHEIRO" gives "15".
    if (d.contains(QLatin1String("BOLETO")))
        return QStringLiteral("15");
    if (d.contains(QLatin1String("DINHEIRO")) || d.contains(QLatin1String("ESPECIE")))
        return QStringLiteral("01");
    return QStringLiteral("99");
}

// To be called before any other record is added, as these two lines open the file.
void InicioNfe(ArquivoNfe& arquivo)
{
    const LayoutNfe layout = arquivo.layout();
    arquivo.adiciona(RegistroNfe(QStringLiteral("NOTAFISCAL")).fixo(QStringLiteral("1")));
    RegistroNfe a(QStringLiteral("A"));
    // V400Simples has no branch of its own and takes "4.00" from the last one, as would any value
    // added to the enum.
    a.fixo(layout == LayoutNfe::V200   ? QStringLiteral("2.00")
           : layout == LayoutNfe::V310 ? QStringLiteral("3.10")
                                       : QStringLiteral("4.00"));
    a.fixo(QStringLiteral("NFe"));
    // Record A has three fields in V310 and V400 but two in V200 and V400Simples.
    if (layout == LayoutNfe::V310 || layout == LayoutNfe::V400)
        a.vazio();   // pk_nItem
    arquivo.adiciona(a);
}

RegimeNfe RegimeDaLoja(const QVariantMap& loja)
{
    return RegimeDoTp1(TextoNfe(loja, "TP1"));
}

// The enum's own number is what goes into the note, so renumbering RegimeIcms would change the CRT
// written.
QString CrtDoRegime(RegimeNfe regime)
{
    return QString::number(static_cast<int>(regime));
}

// Builds date, "T", time and offset from the two columns: a HORASAIDA of "0930" becomes
// "T09:30:00" plus the offset. The time is not trimmed or repaired, so "930" and "09:30" both give
// an empty result.
QString SaidaNfe(const QVariantMap& cabecalho, const RelogioNfe& relogio, const QDateTime& emissao)
{
    const QDate data = dbvalue::toDate(cabecalho.value(QStringLiteral("DTSAIDA")));
    const QString hora = TextoNfe(cabecalho, "HORASAIDA");
    // The digits are checked one by one because toInt also accepts a sign: "+930" has four
    // characters and would otherwise pass as 09:30.
    if (!data.isValid() || hora.size() != 4 ||
        !std::all_of(hora.cbegin(), hora.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return QString();
    const QTime t(hora.left(2).toInt(), hora.mid(2).toInt());
    // Four digits may still be no time of day, as "2460".
    if (!t.isValid())
        return QString();
    // The offset is asked for the exit's own date and time, not for the present moment, as it can
    // differ between the two.
    const int deslocamento = relogio.deslocamentoEm(data, t);
    // Both sides are compared as instants, whatever their offsets, and an exit equal to the issue
    // is kept. The exit has no seconds: "0930" against an issue at 09:30:20 of the same offset
    // counts as earlier and is left out. Without a valid `emissao` the test is skipped.
    if (emissao.isValid() && QDateTime(data, t, Qt::OffsetFromUTC, deslocamento) < emissao)
        return QString();
    return DataNfe(data) + QLatin1Char('T') + hora.left(2) + QLatin1Char(':') + hora.mid(2) + QStringLiteral(":00") +
           DeslocamentoNfe(deslocamento);
}

// Only the exact word, in any case, gives "ISENTO"; any other text is reduced to its digits, so
// one without digits comes out empty.
QString InscricaoNfe(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0 ? QStringLiteral("ISENTO") : SoDigitos(t);
}

RegistroNfe RegistroE02(const QString& cnpj)
{
    return RegistroNfe(QStringLiteral("E02")).texto(CaracteresCnpj(cnpj));
}

RegistroNfe RegistroE03(const QString& cpf)
{
    return RegistroNfe(QStringLiteral("E03")).texto(SoDigitos(cpf));
}

QString IndicadorIeNfe(const QString& gravado, bool pessoa, const QString& inscricao)
{
    // The sale's rule: its window judges the IPI in the ICMS base by the same indicator.
    return IndicadorIeVenda(gravado, pessoa, inscricao);
}

// Both shapes come to 23 fields: 3.10 has indPag as field 4, 4.00 has indIntermed as field 19.
// Between them each field sits one place later in 3.10 ("55" is field 5 there, field 4 in 4.00),
// and from field 20 on they agree again. `versao` is written as given, not derived from `layout`.
RegistroNfe RegistroB400(const IdentificacaoNfe& v)
{
    const bool v310 = v.layout == LayoutNfe::V310;
    RegistroNfe b(QStringLiteral("B"));
    b.texto(v.cUF).vazio().texto(v.natOp);
    if (v310)
        b.fixo(v.indPag);
    b.fixo(QStringLiteral("55")).fixo(QStringLiteral("0")).fixo(v.nNF).fixo(v.dhEmi).fixo(v.dhSaiEnt);
    b.texto(v.tpNF).fixo(v.idDest).texto(v.cMunFG).fixo(QStringLiteral("1")).fixo(QStringLiteral("1")).vazio();
    b.fixo(QStringLiteral("1")).texto(v.finNFe);   // tpAmb, finNFe
    b.fixo(v.indFinal).texto(v.indPres);
    // indIntermed: required for a sale not in person (2, 3, 4, 9), "0" without an intermediary's site.
    if (!v310) {
        // Outside these four values the field is still written, empty, to keep its place.
        const QString p = v.indPres.trimmed();
        if (p == QLatin1String("2") || p == QLatin1String("3") || p == QLatin1String("4") || p == QLatin1String("9"))
            b.fixo(QStringLiteral("0"));
        else
            b.vazio();
    }
    b.fixo(QStringLiteral("0")).fixo(v.versao);
    return b.vazios(2);   // dhCont, xJust: outside contingency
}

// `crt` is field 7, after three empty ones. `fecha` matters for layout 2.00, where ArquivoNfe adds
// no closing "|" of its own.
RegistroNfe RegistroC(const QVariantMap& loja, const QString& crt, bool fecha)
{
    RegistroNfe c(QStringLiteral("C"));
    c.texto(TextoNfe(loja, "RAZAO")).texto(TextoNfe(loja, "FANTASIA")).texto(InscricaoNfe(TextoNfe(loja, "INSCEST")));
    c.vazio().vazio().vazio().texto(crt);
    if (fecha)
        c.fecha();
    return c;
}

RegistroNfe RegistroC02(const QVariantMap& loja)
{
    // The stored CNPJ without its punctuation (its letters, if any, in upper case): the same as the
    // punctuated form's character cuts, and still right for a store kept without punctuation.
    return RegistroNfe(QStringLiteral("C02")).texto(CaracteresCnpj(TextoNfe(loja, "CGC")));
}

// `aparado` reaches only the street, number and complement; the district and city names go in as
// the lookups return them.
RegistroNfe RegistroC05(Database& db, const QVariantMap& loja, bool aparado)
{
    const QString codcid = TextoNfe(loja, "CODCID");
    const auto endereco = [&](const char* coluna) { return aparado ? AparadoNfe(loja, coluna) : TextoNfe(loja, coluna); };
    RegistroNfe c05(QStringLiteral("C05"));
    c05.texto(endereco("ENDERECO")).texto(endereco("NUMERO")).texto(endereco("COMPLEMENTO"));
    c05.texto(BuscaCampoNumerico(QStringLiteral("BAIRRO"), QStringLiteral("CODBAI"), QStringLiteral("BAIRRO"), db,
                                 TextoNfe(loja, "CODBAI")));
    // The same city code is looked up twice, first for the city's CODNFE and then for its name.
    c05.texto(BuscaCampoNumerico(QStringLiteral("CODNFE"), QStringLiteral("CODCID"), QStringLiteral("CIDADE"), db, codcid));
    c05.texto(BuscaCampoNumerico(QStringLiteral("CIDADE"), QStringLiteral("CODCID"), QStringLiteral("CIDADE"), db, codcid));
    c05.texto(TextoNfe(loja, "ESTADO")).texto(SoDigitos(TextoNfe(loja, "CEP")));
    c05.fixo(QStringLiteral("1058")).fixo(QStringLiteral("BRASIL")).texto(SoDigitos(TextoNfe(loja, "TELEFONE"))).fecha();
    return c05;
}

RegistroNfe RegistroE400(const QString& nome, const QString& indicador, const QString& inscricao, const QString& email)
{
    RegistroNfe e(QStringLiteral("E"));
    e.texto(nome).texto(indicador);
    // The 4.00 layout takes a registration (digits) only from a contributor; an exempt one or a
    // non-contributor leaves it empty, "ISENTO" included.
    const QString ie = InscricaoNfe(inscricao);
    // Both branches write three fields here, so the e-mail is field 6 either way.
    if (indicador == QLatin1String("1") && ie != QLatin1String("ISENTO"))
        e.texto(ie).vazio().vazio().texto(email);
    else
        e.vazio().vazio().vazio().texto(email);
    return e;
}

RegistroNfe RegistroE05(Database& db, const EnderecoNfe& v)
{
    RegistroNfe e05(QStringLiteral("E05"));
    e05.texto(v.rua).texto(v.numero).texto(v.complemento);
    e05.texto(BuscaCampoNumerico(QStringLiteral("BAIRRO"), QStringLiteral("CODBAI"), QStringLiteral("BAIRRO"), db, v.codbai));
    e05.texto(BuscaCampoNumerico(QStringLiteral("CODNFE"), QStringLiteral("CODCID"), QStringLiteral("CIDADE"), db, v.codcid));
    e05.texto(BuscaCampoNumerico(QStringLiteral("CIDADE"), QStringLiteral("CODCID"), QStringLiteral("CIDADE"), db, v.codcid));
    // CEP and phone as digits: a CEP kept as 99999-999 would otherwise lose its last digit.
    e05.texto(v.uf).texto(SoDigitos(v.cep).left(8));
    e05.fixo(QStringLiteral("1058")).fixo(QStringLiteral("BRASIL")).texto(SoDigitos(v.fone));
    return e05;
}

RegistroNfe RegistroI(const ProdutoINfe& p)
{
    RegistroNfe i(QStringLiteral("I"));
    // NCM and CFOP are codes of digits: a register that keeps them punctuated ("7318.15.00", "5.102")
    // still writes the code.
    i.texto(AparaControles(p.codigo)).fixo(p.gtin).texto(AparaControles(p.descricao)).texto(SoDigitos(p.ncm));
    // Only the general 4.00 layout has this field, which makes the CFOP field 7 there and field 6
    // in the others, V400Simples included.
    if (p.layout == LayoutNfe::V400)
        i.vazio();   // cBenef
    i.vazio();       // EXTIPI
    i.texto(SoDigitos(p.cfop)).texto(p.unidade).fixo(p.quantidade).fixo(p.valor).fixo(p.total);
    // GTIN, unit, quantity and unit value are repeated from above: the item is taxed in the same
    // unit it is sold in.
    i.fixo(p.gtin).texto(p.unidade).fixo(p.quantidade).fixo(p.valor);
    i.fixo(p.frete).fixo(p.seguro).fixo(p.desconto).fixo(p.outras).fixo(QStringLiteral("1"));
    // Three fields are written with or without an order, the last empty in both cases. In 2.00 the
    // record simply ends earlier when there is no order.
    if (p.layout != LayoutNfe::V200)
        return p.pedido ? i.texto(p.xped).texto(p.nitemped).vazio() : i.vazios(3);   // xPed, nItemPed, nFCI
    if (p.pedido)
        i.texto(p.xped).texto(p.nitemped).fecha();
    return i;
}

void RegistrosTransportadorNfe(ArquivoNfe& arquivo, Database& db, const QVariantMap& cabecalho, OrdemX03 ordem)
{
    bool numerico = false;
    // An empty or non-numeric code leaves `numerico` false, so no query is made and the note gets
    // neither X03 nor X04.
    const qint64 cdfrn = TextoNfe(cabecalho, "CDTRANSPORTADOR").trimmed().toLongLong(&numerico);
    const QVariantMap transportador =
        numerico ? BuscaLinha(db, QStringLiteral("select * from FORNEC where CDFRN = :CDFRN"), {{QStringLiteral("CDFRN"), cdfrn}})
                 : QVariantMap();
    if (transportador.isEmpty())
        return;
    const QString endereco = QStringList{AparadoNfe(transportador, "LOGRADOURO"), AparadoNfe(transportador, "ENDERECO"),
                                         AparadoNfe(transportador, "NUMERO"), AparadoNfe(transportador, "COMPLEMENTO")}
                                 .join(QLatin1Char(' '));
    RegistroNfe x03(QStringLiteral("X03"));
    x03.texto(AparadoNfe(transportador, "RAZAO")).texto(InscricaoNfe(AparadoNfe(transportador, "INSCEST"))).texto(endereco);
    const QString cidade = BuscaCampoNumerico(QStringLiteral("CIDADE"), QStringLiteral("CODCID"), QStringLiteral("CIDADE"),
                                              db, TextoNfe(transportador, "CDCID"));
    const QString uf = AparadoNfe(transportador, "CDUF");
    if (ordem == OrdemX03::UfCidade)
        x03.texto(uf).texto(cidade);
    else
        x03.texto(cidade).texto(uf);
    arquivo.adiciona(x03);
    // The cut comes after the punctuation is removed: a punctuated CNPJ has 18 characters, and
    // cutting it first would lose its last ones.
    arquivo.adiciona(RegistroNfe(QStringLiteral("X04")).texto(CaracteresCnpj(TextoNfe(transportador, "CGC")).left(14)));
}

// The two weights are always written as numbers, a null one as zero, while the quantity and the
// packaging texts go in as stored and may be empty.
RegistroNfe RegistroX26(const QVariantMap& cabecalho)
{
    RegistroNfe x26(QStringLiteral("X26"));
    x26.texto(TextoNfe(cabecalho, "QTDE")).texto(TextoNfe(cabecalho, "ESPECIE")).texto(TextoNfe(cabecalho, "EMBALAGEMMARCA"));
    x26.texto(TextoNfe(cabecalho, "EMBALAGEMNUMERACAO"));
    x26.fixo(PesoNfe(NumeroDaLinha(cabecalho, "PLIQUIDO"))).fixo(PesoNfe(NumeroDaLinha(cabecalho, "PBRUTO")));
    return x26;
}

// Goes from the most specific source to the least and returns at the first usable one. "CX" on the
// item is returned without a query; "und", in any case, goes on to the product.
QString UnidadeDoProdutoNfe(Database& db, const QString& cdmrc, const QString& embalagem, const QString& unidadeDoItem)
{
    const QString doItem = unidadeDoItem.trimmed();
    if (!doItem.isEmpty() && doItem.compare(QLatin1String("UND"), Qt::CaseInsensitive) != 0)
        return doItem.left(6);
    // The left join keeps the product's row when UNIDADE lacks its code, so CDUND can still serve
    // further down with DESCRUND null.
    const QVariantMap linha = BuscaLinha(db, QStringLiteral("select m.CDUND, u.DESCRUND from MERCAD m "
                                                            "left join UNIDADE u on u.CDUND = m.CDUND where m.CDMRC = :CDMRC"),
                                         {{QStringLiteral("CDMRC"), cdmrc.trimmed()}});
    // A code of letters is the unit itself ("UN", "KG"); a numbered code ("000", "001") names it in the
    // register's name.
    const QString codigo = TextoNfe(linha, "CDUND").trimmed();
    // all_of is true for an empty text, which is why the next test also asks that the code not be
    // empty. A mixed code such as "M2" is not numbered and is returned as it is.
    const bool numerado = std::all_of(codigo.begin(), codigo.end(), [](QChar c) { return c.isDigit(); });
    if (!codigo.isEmpty() && !numerado)
        return codigo.left(6);
    const QString nome = TextoNfe(linha, "DESCRUND").trimmed();
    if (!nome.isEmpty())
        return nome.left(6);
    if (!codigo.isEmpty() && codigo != QLatin1String("000"))
        return codigo.left(6);
    // The editor's "000" names no unit: the packaging the item is counted in does.
    const QString porEmbalagem = embalagem.trimmed();
    // Without packaging the "000" itself goes out, and without any code what the item held, "UND"
    // or nothing: the result can be empty.
    return (!porEmbalagem.isEmpty() ? porEmbalagem : !codigo.isEmpty() ? codigo : doItem).left(6);
}

// Layouts 2.00 and 3.10 match neither branch and get no record. The general layout puts the means
// and the value in YA itself, whereas the free issuer's YA holds one empty field and YA01, which
// must follow it, carries them.
void RegistrosPagamentoNenhumNfe(ArquivoNfe& arquivo)
{
    // The change, card and integration fields empty; no indPag: what is not paid is paid neither in
    // cash nor on terms.
    if (arquivo.layout() == LayoutNfe::V400) {
        arquivo.adiciona(RegistroNfe(QStringLiteral("YA")).vazio().fixo(QStringLiteral("90"))
                             .fixo(QStringLiteral("0.00")).vazios(4));
    } else if (arquivo.layout() == LayoutNfe::V400Simples) {
        arquivo.adiciona(RegistroNfe(QStringLiteral("YA")).vazio());
        arquivo.adiciona(RegistroNfe(QStringLiteral("YA01")).vazio().fixo(QStringLiteral("90")).fixo(QStringLiteral("0.00")));
    }
}

// Y has to be added before the call below, since the records keep the order in which they are
// added.
void RegistrosSemPagamentoNfe(ArquivoNfe& arquivo)
{
    if (arquivo.layout() == LayoutNfe::V400)
        arquivo.adiciona(RegistroNfe(QStringLiteral("Y")).vazio());
    RegistrosPagamentoNenhumNfe(arquivo);
}

} // namespace nfe
