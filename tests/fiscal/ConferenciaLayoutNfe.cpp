/*
 * Checks the lines of an NF-e import text against record layouts kept as JSON, and compares its
 * totals with its items. Four maps from tag to field names are loaded once and handed out by
 * reference; a line is cut into values in the same order, so the index of a name in its layout is
 * also the index of its value in the line. The layout check walks that pairing and tests each
 * value against a pattern chosen by field name, while the totals check uses it to read numbers by
 * name. Both collect their findings as texts, which the last function turns into a test result.
 */
#include "tests/fiscal/ConferenciaLayoutNfe.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <map>

namespace conferencialayoutnfe {

using Campos = QHash<QString, QStringList>;   // the record's tag as written -> its fields in order

// Takes the tag from the text of each JSON value, not from its key. A value such as "X|a|b|"
// splits into "X", "a", "b" and an empty piece, and becomes X -> [a, b]. Each value must hold at
// least one "|", because a piece is removed from both ends. A file that does not open, or does not
// parse to an object, gives an empty map.
Campos le(const char* arquivo)
{
    // The directory macro must be a string literal, since it is joined to the path at compile
    // time; the result does not depend on the directory the tests run in.
    QFile f(QStringLiteral(TOLVAR_SOURCE_DIR "/tests/fiscal/dados/") + QLatin1String(arquivo));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    Campos c;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        QStringList partes = it.value().toString().split(QLatin1Char('|'));
        const QString tag = partes.takeFirst();
        partes.removeLast();   // after the closing "|"
        c.insert(tag, partes);
    }
    return c;
}

// The first call loads all four maps, whichever layout is asked for; later calls only choose one.
// The references stay valid because the maps are static.
const Campos& layout(nfe::LayoutNfe l)
{
    static const Campos v400 = le("nfe-txt-400.json");
    static const Campos simples = le("nfe-txt-400-sebrae.json");
    static const Campos v310 = le("nfe-txt-310.json");
    // 2.00: the tags of 3.10, whose first fields 2.00 shares; W02 as these writers give it.
    static const Campos v200 = [] {
        Campos c = le("nfe-txt-310.json");
        // Replaces the whole entry, because the order of these names is what finds a value in a
        // line: vNF is the fourteenth field here.
        c[QStringLiteral("W02")] = QStringLiteral("vBC vICMS vBCST vST vProd vFrete vSeg vDesc vII vIPI vPIS vCOFINS vOutro vNF")
                                       .split(QLatin1Char(' '));
        return c;
    }();
    switch (l) {
    case nfe::LayoutNfe::V400: return v400;
    case nfe::LayoutNfe::V400Simples: return simples;
    case nfe::LayoutNfe::V310: return v310;
    // Leaves the switch for the return below it, so the function has a return on every path
    // without a default label.
    case nfe::LayoutNfe::V200: break;
    }
    return v200;
}

// Gives the values without the tag: "X|a|b|" becomes [a, b]. Outside 2.00 the piece after the
// closing "|" is dropped; a line that lacks that "|" therefore loses its last real field and comes
// out one short. In 2.00 every piece after the tag is kept.
QStringList campos(const QString& linha, nfe::LayoutNfe l)
{
    QStringList partes = linha.split(QLatin1Char('|'));
    partes.removeFirst();
    // A line that is only a tag has nothing left here, and removeLast needs a list that is not
    // empty.
    if (l != nfe::LayoutNfe::V200 && !partes.isEmpty())
        partes.removeLast();
    return partes;
}

// What a field of that name must look like when it is not empty; empty when any text goes. The
// forms of the NF-e schema: codes of fixed width, documents of digits, and numbers with "." before
// their decimals, no sign, no blanks, no leading zeros and no more decimals than the type has.
QString FormaDoCampo(const QString& tag, const QString& nome, nfe::LayoutNfe l)
{
    // TDec_1302 (amounts), TDec_0302a04 (rates), TDec_1104v and TDec_1204v (quantities), TDec_1110v
    // (unit values), TDec_1203 (weights).
    static const QString valor = QStringLiteral("0|0\\.[0-9]{2}|[1-9][0-9]{0,12}(\\.[0-9]{2})?");
    // With decimals there must be two to four: "18" and "18.00" pass, "18.5" does not.
    static const QString aliquota = QStringLiteral("0|0\\.[0-9]{2,4}|[1-9][0-9]{0,2}(\\.[0-9]{2,4})?");
    // One to four decimals after at most eleven whole digits, so "1.5" passes here although it
    // would fail as an amount.
    static const QString quantidade = QStringLiteral("0|0\\.[0-9]{1,4}|[1-9][0-9]{0,10}(\\.[0-9]{1,4})?");
    // As the quantity above, with room for one more whole digit.
    static const QString quantidadeBase = QStringLiteral("0|0\\.[0-9]{1,4}|[1-9][0-9]{0,11}(\\.[0-9]{1,4})?");
    static const QString unitario = QStringLiteral("0|0\\.[0-9]{1,10}|[1-9][0-9]{0,10}(\\.[0-9]{1,10})?");
    // Decimals come as exactly three or not at all: "12.500" and "12" pass, "12.5" does not.
    static const QString peso = QStringLiteral("0|0\\.[0-9]{3}|[1-9][0-9]{0,11}(\\.[0-9]{3})?");
    // Keyed by the field name alone, so an entry holds for every record with a field of that name.
    // The patterns carry no anchors; the caller adds them around the whole alternation.
    static const QHash<QString, QString> formas{
        {QStringLiteral("CNPJ"), QStringLiteral("[0-9A-Z]{12}[0-9]{2}")},
        {QStringLiteral("CPF"), QStringLiteral("[0-9]{11}")},
        {QStringLiteral("CEP"), QStringLiteral("[0-9]{8}")},
        {QStringLiteral("fone"), QStringLiteral("[0-9]{6,14}")},
        {QStringLiteral("IE"), QStringLiteral("[0-9]{2,14}|ISENTO")},
        {QStringLiteral("IEST"), QStringLiteral("[0-9]{2,14}")},
        {QStringLiteral("ISUF"), QStringLiteral("[0-9]{8,9}")},
        {QStringLiteral("CFOP"), QStringLiteral("[0-9]{4}")},
        {QStringLiteral("NCM"), QStringLiteral("[0-9]{2}|[0-9]{8}")},
        {QStringLiteral("cMun"), QStringLiteral("[0-9]{7}")},
        {QStringLiteral("cMunFG"), QStringLiteral("[0-9]{7}")},
        {QStringLiteral("cPais"), QStringLiteral("[0-9]{1,4}")},
        {QStringLiteral("UF"), QStringLiteral("[A-Z]{2}")},
        {QStringLiteral("indIEDest"), QStringLiteral("[129]")},
        {QStringLiteral("refNFe"), QStringLiteral("[0-9]{6}[0-9A-Z]{12}[0-9]{26}")},
        // The identification's codes.
        {QStringLiteral("qtd"), QStringLiteral("[1-9][0-9]*")},
        {QStringLiteral("cUF"), QStringLiteral("[0-9]{2}")},
        {QStringLiteral("cNF"), QStringLiteral("[0-9]{8}")},
        {QStringLiteral("mod"), QStringLiteral("55|65")},
        {QStringLiteral("serie"), QStringLiteral("0|[1-9][0-9]{0,2}")},
        {QStringLiteral("nNF"), QStringLiteral("[1-9][0-9]{0,8}")},
        {QStringLiteral("dhEmi"), QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[-+][0-9]{2}:[0-9]{2}")},
        {QStringLiteral("dhSaiEnt"), QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[-+][0-9]{2}:[0-9]{2}")},
        {QStringLiteral("indPag"), QStringLiteral("[0-2]")},
        {QStringLiteral("tpNF"), QStringLiteral("[01]")},
        {QStringLiteral("idDest"), QStringLiteral("[1-3]")},
        {QStringLiteral("tpImp"), QStringLiteral("[0-5]")},
        {QStringLiteral("tpEmis"), QStringLiteral("[1-9]")},
        {QStringLiteral("cDV"), QStringLiteral("[0-9]")},
        {QStringLiteral("tpAmb"), QStringLiteral("[12]")},
        {QStringLiteral("finNFe"), QStringLiteral("[1-4]")},
        {QStringLiteral("indFinal"), QStringLiteral("[01]")},
        {QStringLiteral("indPres"), QStringLiteral("[0-59]")},
        {QStringLiteral("indIntermed"), QStringLiteral("[01]")},
        {QStringLiteral("procEmi"), QStringLiteral("[0-3]")},
        {QStringLiteral("CRT"), QStringLiteral("[1-3]")},
        // The items' codes and numbers.
        {QStringLiteral("item"), QStringLiteral("[1-9][0-9]{0,2}")},
        {QStringLiteral("cEAN"), QStringLiteral("SEM GTIN|[0-9]{8}|[0-9]{12,14}")},
        {QStringLiteral("cEANTrib"), QStringLiteral("SEM GTIN|[0-9]{8}|[0-9]{12,14}")},
        {QStringLiteral("indTot"), QStringLiteral("[01]")},
        {QStringLiteral("nItemPed"), QStringLiteral("[0-9]{1,6}")},
        {QStringLiteral("CEST"), QStringLiteral("[0-9]{7}")},
        {QStringLiteral("qCom"), quantidade},
        {QStringLiteral("qTrib"), quantidade},
        {QStringLiteral("vUnCom"), unitario},
        {QStringLiteral("vUnTrib"), unitario},
        {QStringLiteral("qBCProd"), quantidadeBase},
        {QStringLiteral("vAliqProd"), quantidade},
        {QStringLiteral("qUnid"), quantidadeBase},
        {QStringLiteral("vUnid"), quantidade},
        {QStringLiteral("orig"), QStringLiteral("[0-8]")},
        {QStringLiteral("CST"), QStringLiteral("[0-9]{2}")},
        {QStringLiteral("CSOSN"), QStringLiteral("[0-9]{3}")},
        {QStringLiteral("modBC"), QStringLiteral("[0-3]")},
        {QStringLiteral("modBCST"), QStringLiteral("[0-6]")},
        {QStringLiteral("motDesICMS"), QStringLiteral("[0-9]{1,2}")},
        {QStringLiteral("cEnq"), QStringLiteral("[0-9]{3}")},
        // The carrier, the volumes and the payment.
        {QStringLiteral("modFrete"), QStringLiteral("[0-49]")},
        {QStringLiteral("qVol"), QStringLiteral("[0-9]{1,15}")},
        {QStringLiteral("pesoL"), peso},
        {QStringLiteral("pesoB"), peso},
        {QStringLiteral("dVenc"), QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}")},
        {QStringLiteral("tPag"), QStringLiteral("[0-9]{2}")},
    };
    // 4.00 takes no "ISENTO" as the recipient's registration: the indicator 2 says it.
    if (tag == QLatin1String("E") && nome == QLatin1String("IE") && l != nfe::LayoutNfe::V310)
        return QStringLiteral("[0-9]{2,14}");
    // Looked up before the prefix rule below: vUnCom or vAliqProd would otherwise be held to the
    // two decimals of an amount.
    if (formas.contains(nome))
        return formas.value(nome);
    // The other amounts (v...) and rates (p...), in every record.
    if (nome.size() > 1 && nome[1].isUpper()) {
        if (nome[0] == u'v')
            return valor;
        if (nome[0] == u'p')
            return aliquota;
    }
    // Empty tells the caller to skip the field, even when it is blank.
    return QString();
}

// The totals a note may leave out: the destination state's shares and the approximate taxes.
bool TotalOpcional(const QString& nome)
{
    // Matters only for an empty field of W02; one of these that is filled must still have the form
    // of an amount.
    return nome == QLatin1String("vFCPUFDest") || nome == QLatin1String("vICMSUFDest") ||
           nome == QLatin1String("vICMSUFRemet") || nome == QLatin1String("vTotTrib");
}

} // namespace conferencialayoutnfe

// Runs from the coarse checks to the fine ones on each line: known tag, closing "|", number of
// fields, form of each field, then the rules that tie fields of one record together. An unknown
// tag or a wrong number of fields ends the work on that line only. The note count is compared once
// all lines are read.
QStringList ProblemasDeLayoutNfe(const QStringList& linhas, nfe::LayoutNfe l)
{
    using namespace conferencialayoutnfe;
    const Campos& registros = layout(l);
    QStringList problemas;
    if (registros.isEmpty())
        return {QStringLiteral("layout não encontrado em tests/fiscal/dados")};
    int notas = 0;
    // Stays empty when no NOTAFISCAL line is met, which never equals a number, so the comparison
    // at the end reports it.
    QString declaradas;
    for (int n = 0; n < linhas.size(); ++n) {
        const QString& linha = linhas[n];
        const QString tag = linha.section(QLatin1Char('|'), 0, 0);
        const auto problema = [&](const QString& texto) {
            // The two texts go in by one arg call, so a "%3" inside the line itself is not taken
            // for a place marker. Lines are numbered from 1.
            problemas << QStringLiteral("linha %1 (%2): %3").arg(n + 1).arg(linha, texto);
        };
        if (!registros.contains(tag)) {
            problema(QStringLiteral("registro desconhecido"));
            continue;
        }
        // Each "A" record counts as one note. This and the declared count are taken before the
        // 2.00 exit, so they hold for that layout too.
        if (tag == QLatin1String("A"))
            ++notas;
        if (tag == QLatin1String("NOTAFISCAL"))
            declaradas = linha.section(QLatin1Char('|'), 1, 1);
        if (l == nfe::LayoutNfe::V200)
            continue;
        // Does not end the checks: the field count usually reports the same line again, since the
        // last piece has been dropped as if it followed a closing "|".
        if (!linha.endsWith(QLatin1Char('|')))
            problema(QStringLiteral("sem o \"|\" após o último campo"));
        const int esperados = static_cast<int>(registros.value(tag).size());
        const int escritos = static_cast<int>(campos(linha, l).size());
        if (escritos != esperados) {
            problema(QStringLiteral("%1 campos, o layout tem %2 (%3)")
                         .arg(escritos)
                         .arg(esperados)
                         .arg(registros.value(tag).join(QLatin1Char('|'))));
            // The steps below index the values by the position of the names, which needs both
            // lists to be of equal length.
            continue;
        }
        // Each field in its form: codes and documents without punctuation, totals as numbers.
        const QStringList nomes = registros.value(tag);
        const QStringList valores = campos(linha, l);
        for (int i = 0; i < nomes.size(); ++i) {
            const QString forma = FormaDoCampo(tag, nomes[i], l);
            if (forma.isEmpty())
                continue;
            const QString& v = valores[i];
            if (v.isEmpty()) {
                // An empty value is a problem only among the W02 totals; elsewhere it means the
                // field was not given.
                if (tag == QLatin1String("W02") && !TotalOpcional(nomes[i]))
                    problema(QStringLiteral("%1 vazio").arg(nomes[i]));
                continue;
            }
            // The brackets make the anchors cover every alternative: "^55|65$" would let "551"
            // through, "^(55|65)$" does not.
            if (!QRegularExpression(QStringLiteral("^(") + forma + QStringLiteral(")$")).match(v).hasMatch())
                problema(QStringLiteral("%1 \"%2\" fora da forma %3").arg(nomes[i], v, forma));
        }
        // A sale not in person names its intermediary (0: none).
        const qsizetype presenca = nomes.indexOf(QStringLiteral("indPres"));
        const qsizetype intermediador = nomes.indexOf(QStringLiteral("indIntermed"));
        // indexOf gives -1 for a name the record lacks, so only a record with both fields is
        // checked. A "0" counts as filled.
        if (presenca >= 0 && intermediador >= 0 &&
            QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("9")}.contains(
                valores[presenca]) &&
            valores[intermediador].isEmpty())
            problema(QStringLiteral("indIntermed vazio com indPres %1").arg(valores[presenca]));
        // The substitution retained before: the schema's group is the base, the rate borne and the
        // ICMS, all three or none.
        const qsizetype baseRetida = nomes.indexOf(QStringLiteral("vBCSTRet"));
        const qsizetype taxaRetida = nomes.indexOf(QStringLiteral("pST"));
        const qsizetype icmsRetido = nomes.indexOf(QStringLiteral("vICMSSTRet"));
        if (baseRetida >= 0 && taxaRetida >= 0 && icmsRetido >= 0) {
            // Each comparison adds 1 when its field is filled. A base and an ICMS without the rate
            // make 2, which is reported; 0 and 3 pass.
            const int preenchidos = !valores[baseRetida].isEmpty() + !valores[taxaRetida].isEmpty() + !valores[icmsRetido].isEmpty();
            if (preenchidos != 0 && preenchidos != 3)
                problema(QStringLiteral("vBCSTRet, pST e vICMSSTRet: só %1 dos três").arg(preenchidos));
        }
        // An exempt contributor (2) has no registration written; in 4.00 a non-contributor (9)
        // neither, and a contributor (1) has its own.
        const qsizetype indicador = nomes.indexOf(QStringLiteral("indIEDest"));
        const qsizetype inscricao = nomes.indexOf(QStringLiteral("IE"));
        if (indicador >= 0 && inscricao >= 0) {
            const QString& ind = valores[indicador];
            // With indicator 9, a registration is reported in both 4.00 layouts but accepted in
            // 3.10; with 2 it is reported in all three.
            const bool semInscricao = ind == QLatin1String("2") || (l != nfe::LayoutNfe::V310 && ind == QLatin1String("9"));
            if (semInscricao && !valores[inscricao].isEmpty())
                problema(QStringLiteral("indIEDest %1 com a inscrição %2").arg(ind, valores[inscricao]));
            if (l != nfe::LayoutNfe::V310 && ind == QLatin1String("1") && valores[inscricao].isEmpty())
                problema(QStringLiteral("indIEDest 1 sem a inscrição"));
        }
    }
    // Compared as text, so "01" does not match a single note.
    if (declaradas != QString::number(notas))
        problemas << QStringLiteral("NOTAFISCAL declara \"%1\" notas, o arquivo tem %2").arg(declaradas).arg(notas);
    return problemas;
}

// Adds up the item records line by line, then compares the sums with W02. The sums run over the
// whole list and the last W02 is the one kept, so the lines should be those of a single note.
QStringList ProblemasDeTotaisNfe(const QStringList& linhas, nfe::LayoutNfe l)
{
    using namespace conferencialayoutnfe;
    const Campos& registros = layout(l);
    // The field of a line by its name in the record's layout, as a number (0 when absent or empty).
    const auto valor = [&](const QString& linha, const char* nome) {
        const QString tag = linha.section(QLatin1Char('|'), 0, 0);
        const qsizetype i = registros.value(tag).indexOf(QLatin1String(nome));
        return i < 0 ? 0.0 : campos(linha, l).value(i).trimmed().toDouble();
    };
    // Each W02 total and the fields of the item records it adds up.
    static const struct {
        const char* total;
        QStringList fontes;   // "TAG.field"; "N*" any ICMS record
    } somas[] = {
        {"vProd", {QStringLiteral("I.vProd")}},          {"vDesc", {QStringLiteral("I.vDesc")}},
        {"vFrete", {QStringLiteral("I.vFrete")}},        {"vSeg", {QStringLiteral("I.vSeg")}},
        {"vOutro", {QStringLiteral("I.vOutro")}},        {"vTotTrib", {QStringLiteral("M.vTotTrib")}},
        {"vBC", {QStringLiteral("N*.vBC")}},             {"vICMS", {QStringLiteral("N*.vICMS")}},
        {"vFCP", {QStringLiteral("N*.vFCP")}},           {"vBCST", {QStringLiteral("N*.vBCST")}},
        {"vST", {QStringLiteral("N*.vICMSST")}},         {"vIPI", {QStringLiteral("O07.vIPI")}},
        {"vPIS", {QStringLiteral("Q02.vPIS")}},          {"vCOFINS", {QStringLiteral("S02.vCOFINS")}},
        {"vIPIDevol", {QStringLiteral("UA.vIPIDevol"), QStringLiteral("UA03.vIPIDevol")}},
    };
    std::map<QString, double> soma;
    double nota = 0;
    QString w02;
    for (const QString& linha : linhas) {
        const QString tag = linha.section(QLatin1Char('|'), 0, 0);
        // NA and NOTAFISCAL also begin with N but are not ICMS records, and must stay out of the
        // "N*" sums.
        const bool icms = tag.startsWith(QLatin1Char('N')) && tag != QLatin1String("NA") && tag != QLatin1String("NOTAFISCAL");
        for (const auto& s : somas)
            for (const QString& fonte : s.fontes) {
                const QString t = fonte.section(QLatin1Char('.'), 0, 0);
                if (t == tag || (t == QLatin1String("N*") && icms))
                    soma[QLatin1String(s.total)] += valor(linha, fonte.section(QLatin1Char('.'), 1).toLatin1().constData());
            }
        if (tag == QLatin1String("I")) {
            // An item of 100.00 with a discount of 10.00 and freight of 5.00 adds 95.00 to the
            // note.
            nota += valor(linha, "vProd") - valor(linha, "vDesc") + valor(linha, "vFrete") + valor(linha, "vSeg") +
                    valor(linha, "vOutro");
        } else if (icms) {
            // The ICMS itself is not added, being no term of vNF; only the substitution, its FCP
            // and the relief taken off change the value.
            nota += valor(linha, "vICMSST") + valor(linha, "vFCPST") - valor(linha, "vICMSDeson");
        } else if (tag == QLatin1String("UA") || tag == QLatin1String("UA03")) {
            nota += valor(linha, "vIPIDevol");
        } else if (tag == QLatin1String("O07") || tag == QLatin1String("P")) {
            // A name the record's layout lacks reads as 0, which lets one expression serve both
            // records.
            nota += valor(linha, "vIPI") + valor(linha, "vII");
        } else if (tag == QLatin1String("W02")) {
            w02 = linha;
        }
    }
    if (w02.isEmpty())
        return {QStringLiteral("o arquivo não tem W02")};
    QStringList problemas;
    const auto confere = [&](const char* nome, double total) {
        // Half a cent absorbs the rounding of binary sums, while a difference of one cent is still
        // reported: 10.00 against 10.01 fails.
        if (std::abs(valor(w02, nome) - total) >= 0.005)
            problemas << QStringLiteral("W02 %1 %2, os itens somam %3").arg(QLatin1String(nome)).arg(valor(w02, nome)).arg(total, 0, 'f', 2);
    };
    for (const auto& s : somas)
        confere(s.total, soma[QLatin1String(s.total)]);
    confere("vNF", nota);
    return problemas;
}

::testing::AssertionResult Nenhum(const QStringList& problemas)
{
    if (problemas.isEmpty())
        return ::testing::AssertionSuccess();
    // The texts become the message of the failed assertion, so a test that passes this result to
    // EXPECT_TRUE shows every problem at once.
    return ::testing::AssertionFailure() << problemas.join(QLatin1Char('\n')).toStdString();
}
