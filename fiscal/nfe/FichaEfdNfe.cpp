/*
 * Keeps, for each exported document, a header, its figures grouped by CST, CFOP and rate, and its
 * items. The items come from what a writer put in its file or from an authorised XML, and in the
 * XML path they enter through `adiciona`, which also feeds the groups. GravaFichaEfdNfe replaces
 * the document's rows inside the caller's transaction; FichasEfdDoPeriodo reads headers and groups
 * back, and ItensEmitidosNfe the items, preferring the authorised XML to the kept rows. Writing
 * and reading build their SQL from the same two column tables, so names, parameters and field
 * positions stay in step.
 */
#include "fiscal/nfe/FichaEfdNfe.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "core/ErroAplicacao.h"
#include "fiscal/nfe/ExportacaoNfe.h"
#include "fiscal/nfe/FormasNfe.h"
#include "purchases/ImportacaoXmlCompra.h"

#include <algorithm>

namespace nfe {

namespace {

// The columns of an analytic row, in the order of the statements, and the field of the figures
// each keeps.
struct ColunaFichaNfe {
    // Goes into the SQL text as it stands and, after a colon, names the parameter too, so it must
    // be a plain identifier.
    const char* coluna;
    // A pointer to member lets one loop bind or read every figure without naming it.
    Decimal ValoresItemNfe::*campo;
};
// One entry here extends both the insert and the select, so the database table must have the
// column. Totals without a column here (vTotTrib, vFCP, vFCPSTRet and the three of the destination
// state) are not kept per group and come back as zero; the items keep them.
const ColunaFichaNfe kColunasFichaNfe[] = {
    {"VLPROD", &ValoresItemNfe::vProd},   {"VLDESC", &ValoresItemNfe::vDesc},     {"VLFRETE", &ValoresItemNfe::vFrete},
    {"VLSEG", &ValoresItemNfe::vSeg},     {"VLOUTRO", &ValoresItemNfe::vOutro},   {"VLBC", &ValoresItemNfe::vBC},
    {"VLICMS", &ValoresItemNfe::vICMS},   {"VLDESON", &ValoresItemNfe::vICMSDeson}, {"VLBCST", &ValoresItemNfe::vBCST},
    {"VLST", &ValoresItemNfe::vST},       {"VLFCPST", &ValoresItemNfe::vFCPST},   {"VLII", &ValoresItemNfe::vII},
    {"VLIPI", &ValoresItemNfe::vIPI},     {"VLIPIDEVOL", &ValoresItemNfe::vIPIDevol}, {"VLPIS", &ValoresItemNfe::vPIS},
    {"VLCOFINS", &ValoresItemNfe::vCOFINS},
};
// An item keeps every field of its figures.
const ColunaFichaNfe kColunasItemNfe[] = {
    {"VLPROD", &ValoresItemNfe::vProd},       {"VLDESC", &ValoresItemNfe::vDesc},
    {"VLFRETE", &ValoresItemNfe::vFrete},     {"VLSEG", &ValoresItemNfe::vSeg},
    {"VLOUTRO", &ValoresItemNfe::vOutro},     {"VLTOTTRIB", &ValoresItemNfe::vTotTrib},
    {"VLBC", &ValoresItemNfe::vBC},           {"VLICMS", &ValoresItemNfe::vICMS},
    {"VLDESON", &ValoresItemNfe::vICMSDeson}, {"VLFCP", &ValoresItemNfe::vFCP},
    {"VLBCST", &ValoresItemNfe::vBCST},       {"VLST", &ValoresItemNfe::vST},
    {"VLFCPST", &ValoresItemNfe::vFCPST},     {"VLFCPSTRET", &ValoresItemNfe::vFCPSTRet},
    {"VLII", &ValoresItemNfe::vII},           {"VLIPI", &ValoresItemNfe::vIPI},
    {"VLIPIDEVOL", &ValoresItemNfe::vIPIDevol}, {"VLPIS", &ValoresItemNfe::vPIS},
    {"VLCOFINS", &ValoresItemNfe::vCOFINS},   {"VLFCPUFDEST", &ValoresItemNfe::vFCPUFDest},
    {"VLICMSUFDEST", &ValoresItemNfe::vICMSUFDest}, {"VLICMSUFREMET", &ValoresItemNfe::vICMSUFRemet},
};

// With the prefix ":" the same walk gives the parameter list, in the same order as the column
// list, which is what pairs each value with its column in the insert.
QStringList NomesDasColunas(const ColunaFichaNfe* inicio, const ColunaFichaNfe* fim, const QString& prefixo = QString())
{
    QStringList nomes;
    for (const ColunaFichaNfe* c = inicio; c != fim; ++c)
        nomes << prefixo + QString::fromLatin1(c->coluna);
    return nomes;
}

// A value that cannot be brought to `casas` places becomes zero at that scale instead of stopping
// the run.
Decimal Casas(const Decimal& valor, int casas)
{
    return valor.rescaled(casas).value_or(Decimal::fromDouble(0, casas).value_or(CentavosNfe(0)));
}

// Part of the key of all three tables, so deleting, inserting and reading must all take it from
// here. A document without a TBOLETO gets "-" and a longer one is cut to its first character, so
// the key is never blank.
QString TboletoDaFicha(const DocumentoNfe& d)
{
    return d.tboleto.trimmed().isEmpty() ? QStringLiteral("-") : d.tboleto.trimmed().left(1);
}

// Deletes by the full document key in the caller's transaction: a rollback brings the earlier rows
// back. Deleting where nothing was kept is no error.
void ApagaFicha(Transaction& t, const QString& tabela, const DocumentoNfe& d)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("delete from %1 where CDLOJA = :CDLOJA and TABELA = :TABELA and TBOLETO = :TBOLETO and NDOC = :NDOC")
                 .arg(tabela));
    q.setParam(QStringLiteral("CDLOJA"), d.loja);
    q.setParam(QStringLiteral("TABELA"), d.tabela);
    q.setParam(QStringLiteral("TBOLETO"), TboletoDaFicha(d));
    q.setParam(QStringLiteral("NDOC"), d.nboleto);
    q.execSql();
}

} // namespace

// Adds an item's figures to the group of its CST, CFOP and rate, opening the group at its first
// item. Two items of CST 000 and CFOP 5102 at 18.00 share one group; a third with the same codes
// but no ICMS opens another at rate 0.
void FichaEfdNfe::soma(const QString& origem, const QString& codigoIcms, const QString& cfop, const Decimal& aliquota,
                       const ValoresItemNfe& valores)
{
    // The origin digit goes before the code: "0" and "00" give "000", "0" and "102" give "0102",
    // hence up to four characters.
    const QString cst = origem.trimmed().left(1) + codigoIcms.trimmed();
    // "5.102" and "5102" must fall in the same group, so the dot goes before the comparison.
    const QString c = QString(cfop).remove(QLatin1Char('.')).trimmed();
    // An item that pays no ICMS is in the record of rate 0, whatever the product keeps.
    const Decimal taxa = EmCentavosNfe(valores.vICMS) == 0 ? CentavosNfe(0) : aliquota.rescaled(2).value_or(CentavosNfe(0));
    // The search goes in insertion order, so groups keep the order in which the items first needed
    // them; SEQ later records that order.
    auto it = std::find_if(analiticos.begin(), analiticos.end(),
                           [&](const AnaliticoFichaNfe& a) { return a.cst == cst && a.cfop == c && a.aliquota == taxa; });
    if (it == analiticos.end()) {
        // The group starts from the sum of no items, so its first item is added by the same line
        // as the later ones.
        analiticos.push_back({cst, c, taxa, SomaDosItensNfe({})});
        // The iterator is taken again because push_back may have invalidated it.
        it = analiticos.end() - 1;
    }
    it->soma = SomaDosItensNfe({it->soma, valores});
}

// Turns an item as a writer wrote it, with its figures, into the kept form. `item` and `cor` are
// not set here: whoever knows the document's row fills them before `adiciona`.
ItemEmitidoNfe ItemEmitidoEscritoNfe(const ItemEscritoNfe& w, const ValoresItemNfe& v)
{
    // A rate is kept only where its figure is not zero in cents; otherwise the rate is 0.00,
    // whatever the product's register says.
    const auto taxa = [](double aliquota, const Decimal& figura) {
        return Decimal::fromDouble(EmCentavosNfe(figura) != 0 ? aliquota : 0, 2).value_or(CentavosNfe(0));
    };
    ItemEmitidoNfe e;
    e.numero = w.numero;
    e.codigo = w.codigo.trimmed();
    e.unidade = w.unidade.trimmed();
    e.cfop = QString(w.cfop).remove(QLatin1Char('.')).trimmed();
    e.origem = w.origem.trimmed();
    e.codigoIcms = w.codigoIcms.trimmed();
    // Quantity and price pass through their four-place text and back, so what is kept is the
    // number the file shows and not the double behind it.
    e.quantidade = Casas(DecimalEscritoNfe(QuatroCasasNfe(w.quantidade)), 4);
    e.preco = Casas(DecimalEscritoNfe(QuatroCasasNfe(w.preco)), 4);
    // The ICMS rate also stands when the tax is zero but there is a base: 18 with a base of 100.00
    // and no tax stays 18.00 on the item, while `soma` still puts the item in the group of rate 0.
    // With neither tax nor base it is 0.00.
    e.aliquota = taxa(w.aliquota, EmCentavosNfe(v.vICMS) != 0 ? v.vICMS : v.vBC);
    e.aliquotaFcp = taxa(w.aliquotaFcp, v.vFCP);
    e.aliquotaSt = taxa(w.aliquotaSt, v.vST);
    e.valores = v;
    return e;
}

// Keeps the item list and the groups in agreement: an item added to only one of them would make
// the totals differ from the items.
void FichaEfdNfe::adiciona(const ItemEmitidoNfe& item)
{
    itens.push_back(item);
    soma(item.origem, item.codigoIcms, item.cfop, item.aliquota, item.valores);
}

// Sums the groups and not the items, so it also works on sheets read by FichasEfdDoPeriodo, which
// fills no items.
ValoresItemNfe FichaEfdNfe::total() const
{
    std::vector<ValoresItemNfe> partes;
    for (const AnaliticoFichaNfe& a : analiticos)
        partes.push_back(a.soma);
    return SomaDosItensNfe(partes);
}

// Rebuilds the sheet from a note's XML. Gives nothing when the text is not readable as a note,
// when it has no infNFe or no valid issue date, or when it has no items.
std::optional<FichaEfdNfe> FichaDoXmlNfe(const QByteArray& xml)
{
    NoXmlNfe documento;
    try {
        documento = LeXmlNfe(xml);
    } catch (const ErroDeEntrada&) {
        // Only a refusal of the content counts as "no sheet"; other exceptions go on to the
        // caller.
        return std::nullopt;
    }
    const NoXmlNfe* inf = InfNfeDoXml(documento);
    if (!inf)
        return std::nullopt;
    // The 2.00 layout wrote the days alone (dEmi, dSaiEnt), the later ones with the hour.
    const auto dia = [&](const char* comHora, const char* semHora) {
        // The tag with the hour is tried first, and the day-only one just when that is empty.
        const QString d = inf->le(QString::fromLatin1(comHora));
        return DataDaNota(d.isEmpty() ? inf->le(QString::fromLatin1(semHora)) : d);
    };
    FichaEfdNfe f;
    f.emissao = dia("ide/dhEmi", "ide/dEmi");
    if (!f.emissao.isValid())
        return std::nullopt;
    // The exit date is optional in a note; without a valid one the issue date stands in, as it
    // does when the sheet is saved or read.
    f.saida = dia("ide/dhSaiEnt", "ide/dSaiEnt");
    if (!f.saida.isValid())
        f.saida = f.emissao;
    // "0" is an entry; any other text, an absent tag included, counts as an exit.
    f.operacao = inf->le(QStringLiteral("ide/tpNF")).trimmed() == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
    // The indicator of the 3.10 ide, or of the 4.00 payment; "without payment" where its means is.
    QString indicador = inf->le(QStringLiteral("ide/indPag")).trimmed();
    if (indicador.isEmpty())
        indicador = inf->le(QStringLiteral("pag/detPag/indPag")).trimmed();
    // Only 0 and 1 are kept as they come. Another value, such as the 2 of the 3.10 layout, ends as
    // "9" when the payment means is 90 and as empty otherwise.
    f.pagamento = indicador == QLatin1String("0") || indicador == QLatin1String("1") ? indicador
                  : inf->le(QStringLiteral("pag/detPag/tPag")).trimmed() == QLatin1String("90") ? QStringLiteral("9")
                                                                                                 : QString();
    const QString frete = inf->le(QStringLiteral("transp/modFrete")).trimmed();
    // An absent freight mode is taken as 9, no transport.
    f.frete = frete.isEmpty() ? QStringLiteral("9") : frete;

    // A missing group is read like a missing tag, as an empty text, so the lines below need no
    // test of their own for each tax the item lacks.
    const auto valor = [](const NoXmlNfe* no, const char* caminho) {
        return DecimalEscritoNfe(no ? no->le(QString::fromLatin1(caminho)).trimmed() : QString());
    };
    // The group of a tax is its one child (ICMS00, ICMSSN102, PISAliq...), whatever its name.
    const auto grupo = [](const NoXmlNfe* imposto, const char* nome) -> const NoXmlNfe* {
        // Null when the tax is absent or has no child, which `valor` accepts.
        const NoXmlNfe* t = imposto ? imposto->filho(QString::fromLatin1(nome)) : nullptr;
        return t && !t->filhos.empty() ? &t->filhos.front() : nullptr;
    };
    const std::vector<const NoXmlNfe*> itens = inf->todos(QStringLiteral("det"));
    int lugar = 0;
    for (const NoXmlNfe* det : itens) {
        ++lugar;
        const NoXmlNfe* prod = det->filho(QStringLiteral("prod"));
        const NoXmlNfe* imposto = det->filho(QStringLiteral("imposto"));
        const NoXmlNfe* icms = grupo(imposto, "ICMS");
        ValoresItemNfe v = SomaDosItensNfe({});
        v.vProd = valor(prod, "vProd");
        v.vDesc = valor(prod, "vDesc");
        v.vFrete = valor(prod, "vFrete");
        v.vSeg = valor(prod, "vSeg");
        v.vOutro = valor(prod, "vOutro");
        v.vBC = valor(icms, "vBC");
        v.vICMS = valor(icms, "vICMS");
        v.vICMSDeson = valor(icms, "vICMSDeson");
        v.vFCP = valor(icms, "vFCP");
        v.vBCST = valor(icms, "vBCST");
        // The tag of the ST tax is vICMSST, unlike the field's name.
        v.vST = valor(icms, "vICMSST");
        v.vFCPST = valor(icms, "vFCPST");
        v.vII = valor(imposto ? imposto->filho(QStringLiteral("II")) : nullptr, "vII");
        // IPI is read by its full path and not through `grupo`, because its first child may be
        // another tag, such as cEnq, and not the group with the value.
        v.vIPI = valor(imposto, "IPI/IPITrib/vIPI");
        // The returned IPI sits beside `imposto` in the item and not inside it, so it is read from
        // `det`.
        v.vIPIDevol = valor(det, "impostoDevol/IPI/vIPIDevol");
        v.vFCPSTRet = valor(icms, "vFCPSTRet");
        v.vPIS = valor(grupo(imposto, "PIS"), "vPIS");
        v.vCOFINS = valor(grupo(imposto, "COFINS"), "vCOFINS");
        v.vTotTrib = valor(imposto, "vTotTrib");
        const NoXmlNfe* destino = imposto ? imposto->filho(QStringLiteral("ICMSUFDest")) : nullptr;
        v.vFCPUFDest = valor(destino, "vFCPUFDest");
        v.vICMSUFDest = valor(destino, "vICMSUFDest");
        v.vICMSUFRemet = valor(destino, "vICMSUFRemet");
        ItemEmitidoNfe i;
        const int n = det->atributo(QStringLiteral("nItem")).trimmed().toInt();
        // An nItem that is missing or not a number gives 0, and the item's place in the file,
        // counted from 1, is used instead.
        i.numero = n > 0 ? n : lugar;
        const auto texto = [&](const char* caminho) { return prod ? prod->le(QString::fromLatin1(caminho)).trimmed() : QString(); };
        i.codigo = texto("cProd");
        // The sale's writer names the packaging at the end of the description.
        const QString descricao = texto("xProd");
        // The last occurrence is taken, so the same words earlier in the description do not count.
        // The mark has 12 characters, which is the offset below: "TINTA Embalagem : AZUL" gives
        // "AZUL".
        const qsizetype embalagem = descricao.lastIndexOf(QLatin1String(" Embalagem :"));
        if (embalagem >= 0)
            i.cor = descricao.mid(embalagem + 12).trimmed();
        i.unidade = texto("uCom");
        i.cfop = texto("CFOP").remove(QLatin1Char('.'));
        i.origem = icms ? icms->le(QStringLiteral("orig")).trimmed() : QString();
        i.codigoIcms = icms ? icms->le(QStringLiteral("CST")).trimmed() : QString();
        // An item carries CST or, under the Simples Nacional, CSOSN; both end in the same field.
        if (i.codigoIcms.isEmpty() && icms)
            i.codigoIcms = icms->le(QStringLiteral("CSOSN")).trimmed();
        i.quantidade = Casas(DecimalEscritoNfe(texto("qCom")), 4);
        i.preco = Casas(DecimalEscritoNfe(texto("vUnCom")), 4);
        // The rates stay as the file states them, even beside a zero tax; `soma` makes its own
        // choice of rate for the group.
        i.aliquota = Casas(valor(icms, "pICMS"), 2);
        i.aliquotaFcp = Casas(valor(icms, "pFCP"), 2);
        i.aliquotaSt = Casas(valor(icms, "pICMSST"), 2);
        i.valores = v;
        f.adiciona(i);
    }
    // Every item opens or joins a group, so no groups means the note had no items.
    if (f.analiticos.empty())
        return std::nullopt;
    return f;
}

// Replaces whatever was kept of the document, so exporting it again leaves one sheet and not two.
// It does not commit: the rows stand or fall with the caller's transaction. The dependent rows are
// deleted before the header and inserted after it.
void GravaFichaEfdNfe(Transaction& t, const DocumentoNfe& d, const FichaEfdNfe& ficha)
{
    ApagaFicha(t, QStringLiteral("NFEEFDITEM"), d);
    ApagaFicha(t, QStringLiteral("NFEEFDANALITICO"), d);
    ApagaFicha(t, QStringLiteral("NFEEFD"), d);
    Query q(t.database(), t);
    q.setSql(QStringLiteral("insert into NFEEFD (CDLOJA, TABELA, TBOLETO, NDOC, DTEMISSAO, DTSAIDA, INDOPER, INDPGTO, INDFRT) "
                            "values (:CDLOJA, :TABELA, :TBOLETO, :NDOC, :DTEMISSAO, :DTSAIDA, :INDOPER, :INDPGTO, :INDFRT)"));
    q.setParam(QStringLiteral("CDLOJA"), d.loja);
    q.setParam(QStringLiteral("TABELA"), d.tabela);
    q.setParam(QStringLiteral("TBOLETO"), TboletoDaFicha(d));
    q.setParam(QStringLiteral("NDOC"), d.nboleto);
    q.setParam(QStringLiteral("DTEMISSAO"), ficha.emissao);
    // An invalid exit date is stored as the issue date, so the column is filled whenever the issue
    // date is valid.
    q.setParam(QStringLiteral("DTSAIDA"), ficha.saida.isValid() ? ficha.saida : ficha.emissao);
    q.setParam(QStringLiteral("INDOPER"), ficha.operacao.left(1));
    q.setParam(QStringLiteral("INDPGTO"), ficha.pagamento.left(1));
    q.setParam(QStringLiteral("INDFRT"), ficha.frete.left(1));
    q.execSql();

    // Names and parameters are gathered in one loop so that the two lists cannot get out of order.
    QStringList colunas, valores;
    for (const ColunaFichaNfe& c : kColunasFichaNfe) {
        colunas << QString::fromLatin1(c.coluna);
        valores << QLatin1Char(':') + QString::fromLatin1(c.coluna);
    }
    Query a(t.database(), t);
    // Both lists go in through one `arg` call, which replaces %1 and %2 in a single pass.
    a.setSql(QStringLiteral("insert into NFEEFDANALITICO (CDLOJA, TABELA, TBOLETO, NDOC, SEQ, CST, CFOP, ALIQUOTA, VLOPER, %1) "
                            "values (:CDLOJA, :TABELA, :TBOLETO, :NDOC, :SEQ, :CST, :CFOP, :ALIQUOTA, :VLOPER, %2)")
                 .arg(colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))));
    // Numbered from 1 within the document; reading back sorts by it.
    int seq = 0;
    for (const AnaliticoFichaNfe& r : ficha.analiticos) {
        a.setParam(QStringLiteral("CDLOJA"), d.loja);
        a.setParam(QStringLiteral("TABELA"), d.tabela);
        a.setParam(QStringLiteral("TBOLETO"), TboletoDaFicha(d));
        a.setParam(QStringLiteral("NDOC"), d.nboleto);
        a.setParam(QStringLiteral("SEQ"), ++seq);
        // Four characters hold the origin digit and a three-digit CSOSN.
        a.setParam(QStringLiteral("CST"), r.cst.left(4));
        a.setParam(QStringLiteral("CFOP"), r.cfop.left(4));
        a.setParam(QStringLiteral("ALIQUOTA"), QVariant::fromValue(r.aliquota));
        // The operation's value is worked out from the full sum in memory, including the figures
        // that have no column in this table.
        a.setParam(QStringLiteral("VLOPER"), QVariant::fromValue(TotalDaNotaNfe(r.soma)));
        for (const ColunaFichaNfe& c : kColunasFichaNfe)
            a.setParam(QString::fromLatin1(c.coluna), QVariant::fromValue(r.soma.*(c.campo)));
        a.execSql();
    }

    // The same array gives both lists, so each item column meets its own parameter.
    const QStringList colunasItem = NomesDasColunas(std::begin(kColunasItemNfe), std::end(kColunasItemNfe));
    const QStringList valoresItem = NomesDasColunas(std::begin(kColunasItemNfe), std::end(kColunasItemNfe), QStringLiteral(":"));
    Query i(t.database(), t);
    i.setSql(QStringLiteral("insert into NFEEFDITEM (CDLOJA, TABELA, TBOLETO, NDOC, NITEM, ITEM, CDMRC, COR, UNIDADE, CFOP, "
                            "ORIGEM, CODIGOICMS, QUANTIDADE, PRECO, ALIQUOTA, ALIQUOTAFCP, ALIQUOTAST, %1) values (:CDLOJA, "
                            ":TABELA, :TBOLETO, :NDOC, :NITEM, :ITEM, :CDMRC, :COR, :UNIDADE, :CFOP, :ORIGEM, :CODIGOICMS, "
                            ":QUANTIDADE, :PRECO, :ALIQUOTA, :ALIQUOTAFCP, :ALIQUOTAST, %2)")
                 .arg(colunasItem.join(QStringLiteral(", ")), valoresItem.join(QStringLiteral(", "))));
    for (const ItemEmitidoNfe& item : ficha.itens) {
        i.setParam(QStringLiteral("CDLOJA"), d.loja);
        i.setParam(QStringLiteral("TABELA"), d.tabela);
        i.setParam(QStringLiteral("TBOLETO"), TboletoDaFicha(d));
        i.setParam(QStringLiteral("NDOC"), d.nboleto);
        // NITEM is the item's number in the note, while ITEM below is the document's row it came
        // from; the two need not match.
        i.setParam(QStringLiteral("NITEM"), item.numero);
        i.setParam(QStringLiteral("ITEM"), item.item);
        // Codes and texts are trimmed and cut before binding, so an overlong one is stored
        // shortened. A later comparison with the full text would not match it.
        i.setParam(QStringLiteral("CDMRC"), item.codigo.trimmed().left(60));
        i.setParam(QStringLiteral("COR"), item.cor.trimmed().left(20));
        i.setParam(QStringLiteral("UNIDADE"), item.unidade.trimmed().left(6));
        // The dot is removed again because an item may reach the list by a path that did not clean
        // it; "5.102" cut to four would otherwise be stored as "5.10".
        i.setParam(QStringLiteral("CFOP"), QString(item.cfop).remove(QLatin1Char('.')).trimmed().left(4));
        i.setParam(QStringLiteral("ORIGEM"), item.origem.trimmed().left(1));
        i.setParam(QStringLiteral("CODIGOICMS"), item.codigoIcms.trimmed().left(3));
        i.setParam(QStringLiteral("QUANTIDADE"), QVariant::fromValue(Casas(item.quantidade, 4)));
        i.setParam(QStringLiteral("PRECO"), QVariant::fromValue(Casas(item.preco, 4)));
        i.setParam(QStringLiteral("ALIQUOTA"), QVariant::fromValue(Casas(item.aliquota, 2)));
        i.setParam(QStringLiteral("ALIQUOTAFCP"), QVariant::fromValue(Casas(item.aliquotaFcp, 2)));
        i.setParam(QStringLiteral("ALIQUOTAST"), QVariant::fromValue(Casas(item.aliquotaSt, 2)));
        for (const ColunaFichaNfe& c : kColunasItemNfe)
            i.setParam(QString::fromLatin1(c.coluna), QVariant::fromValue(Casas(item.valores.*(c.campo), 2)));
        i.execSql();
    }
}

// Gives the sheets issued by `loja` between the two days, both included, with their groups but
// without items. A sheet with no stored groups is still returned.
std::vector<FichaGuardadaNfe> FichasEfdDoPeriodo(Database& db, const QString& loja, const QDate& data1, const QDate& data2)
{
    std::vector<FichaGuardadaNfe> fichas;
    Query q(db);
    // The store asked for is the issuing one: a sale's CDLOJA3 when filled, otherwise the store of
    // the document. A sale of store 01 with CDLOJA3 02 is listed for 02 and not for 01. Other
    // tables have no such column, so the subquery finds nothing and their own store counts.
    q.setSql(QStringLiteral("select e.TABELA, e.TBOLETO, e.NDOC, e.DTEMISSAO, e.DTSAIDA, e.INDOPER, e.INDPGTO, e.INDFRT, e.CDLOJA "
                            "from NFEEFD e where e.DTEMISSAO between :DATA1 and :DATA2 and coalesce((select nullif(trim(c.CDLOJA3), '') "
                            "from CABVENDAS c where e.TABELA = 'CABVENDAS' and c.CDLOJA = e.CDLOJA and c.NBOLETO = e.NDOC "
                            "and c.TBOLETO = e.TBOLETO), e.CDLOJA) = :CDLOJA "
                            "order by e.DTEMISSAO, e.TABELA, e.TBOLETO, e.NDOC, e.CDLOJA"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("DATA1"), data1);
    q.setParam(QStringLiteral("DATA2"), data2);
    for (q.open(); !q.eof(); q.next()) {
        FichaGuardadaNfe f;
        f.tabela = q.field(0).asString().trimmed();
        f.tboleto = q.field(1).asString().trimmed();
        f.documento = q.field(2).asInteger();
        f.ficha.emissao = q.field(3).asDate();
        f.ficha.saida = q.field(4).isNull() ? f.ficha.emissao : q.field(4).asDate();
        f.ficha.operacao = q.field(5).asString().trimmed();
        f.ficha.pagamento = q.field(6).asString().trimmed();
        f.ficha.frete = q.field(7).asString().trimmed();
        // The document's own store is kept because the group rows are stored under it, and it may
        // differ from the `loja` asked for.
        f.loja = q.field(8).asString().trimmed();
        fichas.push_back(f);
    }
    QStringList colunas;
    for (const ColunaFichaNfe& c : kColunasFichaNfe)
        colunas << QString::fromLatin1(c.coluna);
    Query a(db);
    a.setSql(QStringLiteral("select CST, CFOP, ALIQUOTA, %1 from NFEEFDANALITICO where CDLOJA = :CDLOJA and TABELA = :TABELA "
                            "and TBOLETO = :TBOLETO and NDOC = :NDOC order by SEQ")
                 .arg(colunas.join(QStringLiteral(", "))));
    for (FichaGuardadaNfe& f : fichas) {
        // One statement serves all the sheets, so it is closed before the next document's
        // parameters go in.
        a.close();
        // `f.loja` and not `loja`: with the issuing store, the groups of a sale issued by another
        // store would not be found.
        a.setParam(QStringLiteral("CDLOJA"), f.loja);
        a.setParam(QStringLiteral("TABELA"), f.tabela);
        a.setParam(QStringLiteral("TBOLETO"), f.tboleto);
        a.setParam(QStringLiteral("NDOC"), f.documento);
        for (a.open(); !a.eof(); a.next()) {
            AnaliticoFichaNfe r;
            r.cst = a.field(0).asString().trimmed();
            r.cfop = a.field(1).asString().trimmed();
            r.aliquota = a.field(2).isNull() ? CentavosNfe(0) : a.field(2).asDecimal();
            r.soma = SomaDosItensNfe({});
            // The three fixed columns take positions 0 to 2 and the figures follow in the table's
            // order. A fixed column added to the select must move this start.
            int k = 3;
            for (const ColunaFichaNfe& c : kColunasFichaNfe) {
                const Field& campo = a.field(k++);
                r.soma.*(c.campo) = campo.isNull() ? CentavosNfe(0) : campo.asDecimal();
            }
            f.ficha.analiticos.push_back(r);
        }
    }
    return fichas;
}

namespace {

// The items kept at export, in the note's order; an empty list when the document has none.
std::vector<ItemEmitidoNfe> ItensGuardados(Database& db, const DocumentoNfe& d)
{
    std::vector<ItemEmitidoNfe> itens;
    Query q(db);
    q.setSql(QStringLiteral("select NITEM, ITEM, CDMRC, COR, UNIDADE, CFOP, ORIGEM, CODIGOICMS, QUANTIDADE, PRECO, ALIQUOTA, "
                            "ALIQUOTAFCP, ALIQUOTAST, %1 from NFEEFDITEM where CDLOJA = :CDLOJA and TABELA = :TABELA and "
                            "TBOLETO = :TBOLETO and NDOC = :NDOC order by NITEM")
                 .arg(NomesDasColunas(std::begin(kColunasItemNfe), std::end(kColunasItemNfe)).join(QStringLiteral(", "))));
    q.setParam(QStringLiteral("CDLOJA"), d.loja);
    q.setParam(QStringLiteral("TABELA"), d.tabela);
    q.setParam(QStringLiteral("TBOLETO"), TboletoDaFicha(d));
    q.setParam(QStringLiteral("NDOC"), d.nboleto);
    // A null column reads as zero at the scale asked for, so callers get a number in every field.
    const auto decimal = [&](int k, int casas) {
        return q.field(k).isNull() ? Casas(CentavosNfe(0), casas) : Casas(q.field(k).asDecimal(), casas);
    };
    for (q.open(); !q.eof(); q.next()) {
        ItemEmitidoNfe i;
        i.numero = q.field(0).asInteger();
        i.item = q.field(1).isNull() ? 0 : q.field(1).asInteger();
        i.codigo = q.field(2).asString().trimmed();
        i.cor = q.field(3).asString().trimmed();
        i.unidade = q.field(4).asString().trimmed();
        i.cfop = q.field(5).asString().trimmed();
        i.origem = q.field(6).asString().trimmed();
        i.codigoIcms = q.field(7).asString().trimmed();
        i.quantidade = decimal(8, 4);
        i.preco = decimal(9, 4);
        i.aliquota = decimal(10, 2);
        i.aliquotaFcp = decimal(11, 2);
        i.aliquotaSt = decimal(12, 2);
        // Thirteen fixed columns, 0 to 12, come before the figures.
        int k = 13;
        for (const ColunaFichaNfe& c : kColunasItemNfe)
            i.valores.*(c.campo) = decimal(k++, 2);
        itens.push_back(i);
    }
    return itens;
}

// The authorised file recorded under the document's key; empty when none is.
QByteArray XmlAutorizadoDoDocumento(Database& db, const DocumentoNfe& d)
{
    Query h(db);
    h.setSql(SelecaoDocumentoNfe(d, QStringLiteral("CHV_NFE")));
    ParametrosDocumentoNfe(h, d);
    h.open();
    const QString chave = h.eof() ? QString() : h.field(0).asString().trimmed();
    h.close();
    // Without a key there is nothing to look up, and the second query is not run.
    if (chave.isEmpty())
        return QByteArray();
    Query x(db);
    // A key recorded without its file gives the same result as no record at all.
    x.setSql(QStringLiteral("select XML from NFEAUTORIZADA where CHV_NFE = :CHAVE and XML is not null"));
    x.setParam(QStringLiteral("CHAVE"), chave);
    x.open();
    return x.eof() ? QByteArray() : x.field(0).asBytes();
}

// Stored texts may differ in padding or case from those typed or read from a file, so neither
// counts.
bool Igual(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

// The items of the note as issued: those of the authorised file when there is one and it can be
// read, otherwise the ones kept at export. May be empty.
std::vector<ItemEmitidoNfe> ItensEmitidosNfe(Database& db, const DocumentoNfe& documento)
{
    std::vector<ItemEmitidoNfe> guardados = ItensGuardados(db, documento);
    const QByteArray xml = XmlAutorizadoDoDocumento(db, documento);
    const std::optional<FichaEfdNfe> autorizada = xml.isEmpty() ? std::nullopt : FichaDoXmlNfe(xml);
    if (!autorizada)
        return guardados;
    std::vector<ItemEmitidoNfe> itens = autorizada->itens;
    // The file knows the note, the kept items the document's rows each came from.
    for (ItemEmitidoNfe& i : itens) {
        // Number and code must both agree: a number alone could tie the item to a document row of
        // another product.
        const auto g = std::find_if(guardados.begin(), guardados.end(), [&](const ItemEmitidoNfe& k) {
            return k.numero == i.numero && Igual(k.codigo, i.codigo);
        });
        // An item with no kept match stays in the list with the packaging read from its
        // description, but without the document's row.
        if (g != guardados.end()) {
            i.item = g->item;
            i.cor = g->cor;
        }
    }
    return itens;
}

// Finds the note's item for a row of the document. Gives nothing when neither the row nor the code
// and colour lead to one.
std::optional<ItemEmitidoNfe> ItemEmitidoDoDocumentoNfe(Database& db, const DocumentoNfe& documento, int item,
                                                        const QString& codigo, const QString& cor)
{
    const std::vector<ItemEmitidoNfe> itens = ItensEmitidosNfe(db, documento);
    // The row number is the exact link, but the code must agree too, since the row may hold
    // another product by now. With 0 or no match the search goes on below.
    if (item > 0)
        for (const ItemEmitidoNfe& i : itens)
            if (i.item == item && Igual(i.codigo, codigo))
                return i;
    // By code and colour the first item in the note's order wins, so two equal lines both lead to
    // the first one.
    for (const ItemEmitidoNfe& i : itens)
        if (Igual(i.codigo, codigo) && Igual(i.cor, cor))
            return i;
    return std::nullopt;
}

} // namespace nfe
