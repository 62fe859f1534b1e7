// The NF-e text of a purchase return on a real database, with the file read back against the 4.00
// layout of the store's notes: the number taken once and stamped on the return and on its own "53"
// exits in one commit with the file, an exit note whose purpose is a return referencing the
// purchase's key, the supplier as recipient, the return's CFOP on every item at the rate its
// purchase credited, the item discount, the IPI returned, the records of the store's regime, the
// totals as the sums of the items and no carrier.
#include "tests/fiscal/AmbienteNfe.h"

#include "core/VXSystem.h"
#include "fiscal/nfe/AvisosNfe.h"
#include "fiscal/nfe/NotaDevolucaoCompraNfe.h"
#include "platform/Caminhos.h"
#include "tests/support/UiScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kChave900 = QStringLiteral("35240511222333000181550010000009001000009005");
const QString kChave901 = QStringLiteral("35240511222333000181550010000009011000009011");

class DevolucaoCompraNfeTest : public AmbienteNfe {
protected:
    DevolucaoCompraNfeTest()
    {
        caminhos::defineRaiz(raiz.path());
        PastaExe = QStringLiteral("C:\\tolvar\\Sistema\\");
        QDir(raiz.path()).mkpath(QStringLiteral("C/TOLVARNFE/TODASEMPRESAS/NF_E"));
        banco.exec(QStringLiteral(
            "insert into OPFISCAL (CFOP, DESCROP) values ('5.202', 'DEVOLUCAO DE COMPRA PARA COMERCIALIZACAO');"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, INSCEST, CGC, CPF, LOGRADOURO, ENDERECO, NUMERO,"
            " COMPLEMENTO, CDBAI, CDCID, CDUF, CEP, TELEFONE, EMAIL) values (20, 'QUIMICA FORNECEDORA SA', 'QF', 'F', '99887766',"
            " '11222333000181', '', ' AV ', 'PAULISTA', '500', 'GALPAO 3', 2, 2, 'SP', '013101009', '1133334444',"
            " 'compras@qf.com.br');"
            "update LOJA set TP1 = '3' where CDLOJA = '001';"
            "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, CHV_NFE) values (20, '900', '001', '%1');"
            "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, CHV_NFE) values (20, '901', '001', '%2');"
            "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, PERCICMS, QUANTFAT) values"
            " (20, '900', 1, '001', 'B1', '', 12, 10);"
            "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, PERCICMS, QUANTFAT) values"
            " (20, '900', 2, '001', 'C1', 'AZ', 7, 3);"
            "insert into CABDEVCOMPRAS (CDLOJA, NBOLETO, CDFRN, NF, NF1, DTDEVOL, CFOP, ICMS, TOTBOLETO, NFE) values"
            " ('001', 7, 20, '900', '77', '2024-05-10', '5.202', 18, 135, 0);"
            "update CABDEVCOMPRAS set MOTIVO1 = 'AVARIA NO TRANSPORTE', MOTIVO2 = 'LOTE 4' where NBOLETO = 7;"
            "insert into CABDEVCOMPRAS (CDLOJA, NBOLETO, CDFRN, NF, DTDEVOL, CFOP, TOTBOLETO, NFE) values"
            " ('001', 8, 20, '901', '2024-05-11', '5.202', 55.5, 0);"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('B1', 'BASE', 'UN');"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('C1', 'CLORO', 'KG');"
            "insert into IMPOSTOMERC (CDMRC, NCM, CST, ESPECIETRIB, ORIGMERC, TIPOPIS, ESPECIECOFINS) values"
            " ('B1', '11111111', '00', '101', '0', '01', '01');"
            "insert into IMPOSTOMERC (CDMRC, NCM, CST, ESPECIETRIB, ORIGMERC, TIPOPIS, ESPECIECOFINS, ICMSSUBSTITUICAO) values"
            " ('C1', '22222222', '00', '202', '0', '', '', 18);"
            "insert into DEVMERC (NBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, DESCONTO, IPI, CDLOJA) values (7, 'B1', '', 5, 20, 1, 1, '001');"
            "insert into DEVMERC (NBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, CDLOJA) values (7, 'C1', 'AZ', 3, 10, '001');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('B1', '53', '001', '7', '77');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('C1', '53', '001', '7', '77');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('B1', '03', '001', '7', 'v3');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('B1', '54', '001', '7', 'v4');"
            "insert into LANCAMOVIM (CDMRC, CDMOVIM, LOJAORG, NDCASS, NF) values ('B1', '53', '002', '7', 'v5')")
                       .arg(kChave900, kChave901));
    }
    ~DevolucaoCompraNfeTest() override { caminhos::defineRaiz(QString()); }

    QString arquivo(int numero) const
    {
        return raiz.path() + QStringLiteral("/C/TOLVARNFE/TODASEMPRESAS/NF_E/%1.TXT").arg(numero);
    }
    QStringList linhas(int numero) const
    {
        QFile f(arquivo(numero));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString texto = QString::fromLatin1(f.readAll());
        EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n")));
        return texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // The export as the list's button runs it, on the list's row of the return.
    void exporta(int nboleto = 7)
    {
        Query lista(banco.db());
        lista.setSql(QStringLiteral("select * from CABDEVCOMPRAS where CDLOJA = '001' order by NBOLETO"));
        lista.open();
        ASSERT_TRUE(lista.locate(QStringLiteral("NBOLETO"), nboleto));
        protegido([&] { nfe::GeraNfeDevolucaoCompra(lista, QStringLiteral("001")); });
        EXPECT_EQ(lista.fieldByName(QStringLiteral("NBOLETO")).asInteger(), nboleto) << "the list stays on the return";
    }
    QStringList estado()
    {
        return gravado(QStringLiteral("select 'LOJA ' || CDLOJA || ' ' || coalesce(PROXNFE, -1) from LOJA"
                                      " union all select 'DEV ' || NBOLETO || ' ' || coalesce(NFE, -1) || ' ' ||"
                                      " coalesce(NF1, '-') from CABDEVCOMPRAS"
                                      " union all select 'MOV ' || CDMRC || ' ' || CDMOVIM || ' ' || LOJAORG || ' ' || NF"
                                      " from LANCAMOVIM"));
    }
    void sql(const QString& comandos)
    {
        banco.exec(comandos);
        banco.db().defaultTransaction().commitRetaining();
    }
    // The lines of the first item after its N, up to the next H or the W.
    static QStringList aposN(const QStringList& l)
    {
        const int n = l.indexOf(QStringLiteral("N|"));
        QStringList r;
        for (int i = n + 1; n >= 0 && i < l.size() && !l[i].startsWith(QStringLiteral("H|")) && l[i] != QLatin1String("W|"); ++i)
            r << l[i];
        return r;
    }
    static QStringList comTag(const QStringList& linhas, const QString& tag)
    {
        QStringList r;
        for (const QString& l : linhas)
            if (l.section(QLatin1Char('|'), 0, 0) == tag)
                r << l;
        return r;
    }

    QTemporaryDir raiz;
    UiScript script;
};

TEST_F(DevolucaoCompraNfeTest, TheFirstExportNumbersAndStampsTheReturnAndItsOwnExitsAndAReexportReusesTheNumber)
{
    exporta();
    EXPECT_EQ(script.lastText(),
              QStringLiteral("Arquivo :    < 42.TXT  >    gerado na pasta C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\"));
    // The return's own note number the clerk typed (77) is the NF-e's from now on, as its exits'.
    const QStringList numerado = {"LOJA 001 42",       "DEV 7 42 42",        "DEV 8 0 -",        "MOV B1 53 001 42",
                                  "MOV C1 53 001 42",  "MOV B1 03 001 v3",   "MOV B1 54 001 v4", "MOV B1 53 002 v5"};
    EXPECT_EQ(estado(), numerado);
    EXPECT_EQ(linhas(42).value(0), "NOTAFISCAL|1|");
    QFile::remove(arquivo(42));
    banco.exec(QStringLiteral("update LANCAMOVIM set NF = 'x' where CDMOVIM = '53' and LOJAORG = '001'"));
    exporta();
    EXPECT_EQ(estado(), numerado) << "the same number, the exits stamped again";
    EXPECT_TRUE(QFile::exists(arquivo(42)));

    // A folder that cannot be made (a file holds its name): nothing numbered, no file.
    const QString nfe = raiz.path() + QStringLiteral("/C/TOLVARNFE/TODASEMPRESAS/NF_E");
    QDir(nfe).removeRecursively();
    {
        QFile ocupa(nfe);
        ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
    }
    const QStringList antes = estado();
    exporta(8);
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(script.lastText(),
              "A pasta C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\ não existe e não pôde ser criada: a Nf-e não foi gerada.");
    // A missing folder is made by the export.
    QFile::remove(nfe);
    exporta(8);
    EXPECT_TRUE(QFile::exists(arquivo(43)));
}

TEST_F(DevolucaoCompraNfeTest, AnExitReturnNoteToTheSupplierReferencingThePurchaseEachItemAtItsCreditedRate)
{
    exporta();
    const QStringList l = linhas(42);
    EXPECT_TRUE(Nenhum(ProblemasDeLayoutNfe(l, nfe::LayoutNfe::V400Simples)));
    EXPECT_TRUE(Nenhum(ProblemasDeTotaisNfe(l, nfe::LayoutNfe::V400Simples)));
    EXPECT_EQ(l.value(1), "A|4.00|NFe|");
    ASSERT_EQ(comTag(l, "B").size(), 1);
    // An exit (tpNF 1) to another state (idDest 2) whose purpose is a return (finNFe 4).
    EXPECT_EQ(comTag(l, "B")[0].section(u'|', 9, 11), "1|2|3304557");
    EXPECT_EQ(comTag(l, "B")[0].section(u'|', 16, 17), "4|0");
    EXPECT_EQ(comTag(l, "BA02"), QStringList{"BA02|" + kChave900 + "|"});
    EXPECT_EQ(comTag(l, "E"), QStringList{"E|QUIMICA FORNECEDORA SA|1|99887766|||compras@qf.com.br|"});
    EXPECT_EQ(comTag(l, "E02"), QStringList{"E02|11222333000181|"});
    EXPECT_EQ(comTag(l, "E05"), QStringList{"E05|AV PAULISTA|500|GALPAO 3|BELA VISTA|3550308|SAO PAULO|SP|01310100|1058|BRASIL|1133334444|"});
    // The goods at their value, the discount on the item, the return's CFOP on every item.
    EXPECT_EQ(comTag(l, "I"), QStringList({"I|B1|SEM GTIN|BASE|11111111||5202|UN|5.0000|20.0000|100.00|SEM GTIN|UN|5.0000|20.0000|||5.00||1||||",
                                           "I|C1|SEM GTIN|CLORO|22222222||5202|KG|3.0000|10.0000|30.00|SEM GTIN|KG|3.0000|10.0000|||||1||||"}));
    const int h = l.indexOf(QStringLiteral("H|1||"));
    ASSERT_GE(h, 0);
    // B1 at the 12 % its purchase credited, C1 at 7 %; the IPI of B1 goes back in the returned-tax group:
    // half the purchase's 10 units come back.
    EXPECT_EQ(l.mid(h + 3, 8), QStringList({"N|", "N02|0|00|3|95.00|12.00|11.40|||", "Q|", "Q02|01|95.00|0.65|0.62|", "S|",
                                            "S02|01|95.00|3.00|2.85|", "UA|50.00|", "UA03|5.00|"}));
    EXPECT_EQ(aposN(l.mid(l.indexOf(QStringLiteral("H|2||")))), QStringList{"N02|0|00|3|30.00|7.00|2.10|||"});
    EXPECT_EQ(comTag(l, "W02"),
              QStringList{"W02|125.00|13.50|0.00|0.00|0.00|0.00|0.00|0.00|130.00|0.00|0.00|5.00|0.00|0.00|5.00|0.62|2.85|0.00|130.00|0.00|"});
    EXPECT_EQ(comTag(l, "X"), QStringList{"X|0|"});
    EXPECT_TRUE(comTag(l, "X03").isEmpty());
    EXPECT_EQ(comTag(l, "YA01"), QStringList{"YA01||90|0.00|"});
    EXPECT_TRUE(l.last().startsWith(QStringLiteral("Z||AVARIA NO TRANSPORTE LOTE 4 PROCON-RJ")));
}

// The unit the goods go back in is the product's as the units' register names it, never its code.
TEST_F(DevolucaoCompraNfeTest, EachItemGoesBackInItsProductsUnitByItsName)
{
    banco.exec(QStringLiteral("insert into UNIDADE (CDUND, DESCRUND) values ('000', 'UN');"
                              "update MERCAD set CDUND = '000' where CDMRC = 'B1'"));
    banco.db().defaultTransaction().commitRetaining();
    exporta();
    const QStringList i = comTag(linhas(42), "I");
    ASSERT_EQ(i.size(), 2);
    // uCom and uTrib: "UN" by the register, "KG" where the register has no row of the code.
    EXPECT_EQ((QStringList{i[0].section(u'|', 7, 7), i[0].section(u'|', 12, 12)}), (QStringList{"UN", "UN"})) << i[0].toStdString();
    EXPECT_EQ(i[1].section(u'|', 7, 7), "KG");
}

TEST_F(DevolucaoCompraNfeTest, TheReturnedIpiIsDeclaredAsReturnedIpiAndAddsToTheNotesTotal)
{
    struct Caso {
        const char* nome;
        const char* regime;
        nfe::LayoutNfe layout;
        QStringList ua;
        QString w02;
    };
    // 2 × 50,00 with 10,00 of IPI, the whole purchase item returned: vProd the goods, vIPIDevol the IPI, vNF both.
    const Caso casos[] = {
        {"layout do emissor gratuito", "3", nfe::LayoutNfe::V400Simples, {"UA|100.00|", "UA03|10.00|"},
         "W02|100.00|12.00|0.00|0.00|0.00|0.00|0.00|0.00|100.00|0.00|0.00|0.00|0.00|0.00|10.00|0.00|0.00|0.00|110.00|0.00|"},
        // Over the sub-limit the store's sales go out through "Nf-e Simples Nacional Lumb.": its returns
        // in the same layout, for the one issuing program.
        {"sublimite no layout das suas vendas", "2", nfe::LayoutNfe::V400Simples, {"UA|100.00|", "UA03|10.00|"},
         "W02|100.00|12.00|0.00|0.00|0.00|0.00|0.00|0.00|100.00|0.00|0.00|0.00|0.00|0.00|10.00|0.00|0.00|0.00|110.00|0.00|"},
    };
    sql(QStringLiteral("delete from DEVMERC where NBOLETO = 7 and CDMRC = 'C1';"
                       "update DEVMERC set QUANTIDADE = 2, PRUNIT = 50, DESCONTO = null, IPI = 5 where NBOLETO = 7;"
                       "update MERCCOMPRAS set QUANTFAT = 2 where CDMRC = 'B1';"
                       "update IMPOSTOMERC set TIPOPIS = null, ESPECIECOFINS = null"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("update LOJA set TP1 = '%1'").arg(QLatin1String(c.regime)));
        nfe::NotaDevolucaoCompraNfe nota(banco.db(), QStringLiteral("001"), 7, &relogio);
        const nfe::ArquivoNfe a = conferido(nota.monta(QStringLiteral("42")));
        ASSERT_EQ(a.layout(), c.layout);
        const QStringList l = a.linhas();
        EXPECT_TRUE(Nenhum(ProblemasDeTotaisNfe(l, c.layout)));
        const int vProd = c.layout == nfe::LayoutNfe::V400 ? 11 : 10;   // after cBenef in the general layout
        EXPECT_EQ(comTag(l, "I").value(0).section(u'|', vProd, vProd), "100.00") << "the goods, without the IPI";
        QStringList ua = comTag(l, "UA") + comTag(l, "UA03");
        EXPECT_EQ(ua, c.ua);
        EXPECT_EQ(comTag(l, "W02"), QStringList{c.w02});
    }
}

// A return takes back what the purchase's note credited: its item discount and ICMS base in the
// share of the quantity billed that goes back, the ICMS at the rate credited. Purchase 900 gets B2
// 1 x 200,00 with 20,00 off and 18 % on 180,00, and B3 4 x 100,00 with 40,00 off on a base of
// 360,00; B1 (2 x 50,00 at 12 %) keeps its IPI of 10,00 a unit, B2 5,00.
TEST_F(DevolucaoCompraNfeTest, AReturnTakesBackTheDiscountAndTheBaseThePurchaseCredited)
{
    sql(QStringLiteral("insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('B2', 'BOMBONA', 'UN');"
                       "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('B3', 'BARRICA', 'UN');"
                       "insert into IMPOSTOMERC (CDMRC, NCM, CST, ESPECIETRIB, ORIGMERC) values ('B2', '33333333', '00', '101', '0');"
                       "insert into IMPOSTOMERC (CDMRC, NCM, CST, ESPECIETRIB, ORIGMERC) values ('B3', '44444444', '00', '101', '0');"
                       "update IMPOSTOMERC set TIPOPIS = null, ESPECIECOFINS = null;"
                       "update MERCCOMPRAS set QUANTFAT = 2, BASEICMS = 100 where CDMRC = 'B1';"
                       "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, PERCICMS, QUANTFAT, VLDESC, BASEICMS)"
                       " values (20, '900', 3, '001', 'B2', '', 18, 1, 20, 180);"
                       "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, PERCICMS, QUANTFAT, VLDESC, BASEICMS)"
                       " values (20, '900', 4, '001', 'B3', '', 18, 4, 40, 360)"));
    struct Caso {
        const char* nome;
        const char* itens;       // the return's rows
        QStringList esperado;    // each item's ICMS record, then vBC, vICMS, vProd, vDesc, vIPIDevol and vNF
    };
    const Caso casos[] = {
        {"um B1 e o B2 com desconto, a duas alíquotas de IPI",
         "insert into DEVMERC (NBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, IPI, CDLOJA) values (7, 'B1', '', 1, 50, 10, '001');"
         "insert into DEVMERC (NBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, IPI, CDLOJA) values (7, 'B2', '', 1, 200, 5, '001')",
         {"N02|0|00|3|50.00|12.00|6.00|||", "N02|0|00|3|180.00|18.00|32.40|||", "230.00", "38.40", "250.00", "20.00", "15.00",
          "245.00"}},
        {"um quarto do B3",
         "insert into DEVMERC (NBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, CDLOJA) values (7, 'B3', '', 1, 100, '001')",
         {"N02|0|00|3|90.00|18.00|16.20|||", "90.00", "16.20", "100.00", "10.00", "0.00", "90.00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("delete from DEVMERC where NBOLETO = 7"));
        sql(QString::fromUtf8(c.itens));
        nfe::NotaDevolucaoCompraNfe nota(banco.db(), QStringLiteral("001"), 7, &relogio);
        const nfe::ArquivoNfe a = conferido(nota.monta(QStringLiteral("42")));
        const QStringList l = a.linhas();
        EXPECT_TRUE(Nenhum(ProblemasDeTotaisNfe(l, a.layout())));
        QStringList lido = comTag(l, "N02");
        const QString w02 = comTag(l, "W02").value(0);
        for (int campo : {1, 2, 9, 12, 15, 19})   // vBC, vICMS, vProd, vDesc, vIPIDevol, vNF
            lido << w02.section(u'|', campo, campo);
        EXPECT_EQ(lido, c.esperado);
    }
}

// A Simples store returning goods restates the ICMS its purchase's note declared, so that a supplier of
// another regime takes its debit back: CSOSN 900 at the purchase's base and rate (B1 5 x 20,00 less
// 5,00 at 12 %, C1 3 x 10,00 at 7 %); to a Simples supplier, whose note declared none, none: the
// products' own codes, no credit on a return (B1's 101 as 102), C1's substitution as its sales have it.
// Both notes state the Simples as the store's sales do.
TEST_F(DevolucaoCompraNfeTest, ASimplesStoreRestatesThePurchasesIcmsToASupplierOfAnotherRegimeOnly)
{
    sql(QStringLiteral("update LOJA set TP1 = '1', PERCENTUAL = 2"));
    const QString declaracao = QStringLiteral("DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL.");
    {
        nfe::NotaDevolucaoCompraNfe nota(banco.db(), QStringLiteral("001"), 7, &relogio);
        const QStringList l = conferido(nota.monta(QStringLiteral("42"))).linhas();
        EXPECT_EQ(comTag(l, "C").value(0).section(u'|', 7, 7), "1");
        EXPECT_EQ(comTag(l, "N10h"), (QStringList{"N10h|0|900|3|95.00|0.00|12.00|11.40||||||||||||",
                                                  "N10h|0|900|3|30.00|0.00|7.00|2.10||||||||||||"}));
        for (const char* tag : {"N02", "N03", "N06", "N08", "N10", "N10c", "N10d", "N10e", "N10f", "N10g"})
            EXPECT_TRUE(comTag(l, QLatin1String(tag)).isEmpty()) << tag;
        const QString w02 = comTag(l, "W02").value(0);
        EXPECT_EQ(w02.section(u'|', 1, 2), "125.00|13.50") << "vBC and vICMS the items' as restated";
        EXPECT_EQ(w02.section(u'|', 19, 19), "130.00") << "the goods less the discount and the IPI returned";
        EXPECT_TRUE(Nenhum(ProblemasDeTotaisNfe(l, nfe::LayoutNfe::V400Simples)));
        EXPECT_EQ(l.last(), "Z||AVARIA NO TRANSPORTE LOTE 4 " + declaracao + " " + nfe::AvisosDoEstadoNfe("RJ") + "|");
    }
    sql(QStringLiteral("update MERCCOMPRAS set PERCICMS = 0"));
    nfe::NotaDevolucaoCompraNfe nota(banco.db(), QStringLiteral("001"), 7, &relogio);
    const QStringList l = conferido(nota.monta(QStringLiteral("42"))).linhas();
    EXPECT_EQ(comTag(l, "N10d"), QStringList{"N10d|0|102|"});
    EXPECT_EQ(comTag(l, "N10f"), QStringList{"N10f|0|202|4|0.00||30.00|18.00|5.40||||"});
    for (const char* tag : {"N10c", "N10e", "N10h"})
        EXPECT_TRUE(comTag(l, QLatin1String(tag)).isEmpty()) << tag;
    EXPECT_EQ(comTag(l, "W02").value(0).section(u'|', 1, 2), "0.00|0.00");
    EXPECT_TRUE(Nenhum(ProblemasDeTotaisNfe(l, nfe::LayoutNfe::V400Simples)));
    EXPECT_EQ(l.last(), "Z||AVARIA NO TRANSPORTE LOTE 4 " + declaracao + " " + nfe::AvisosDoEstadoNfe("RJ") + "|");
    // A CSOSN 201 product returned grants no credit: its substitution without it, as a 202.
    sql(QStringLiteral("update IMPOSTOMERC set ESPECIETRIB = '201' where CDMRC = 'C1'"));
    nfe::NotaDevolucaoCompraNfe nota201(banco.db(), QStringLiteral("001"), 7, &relogio);
    const QStringList l201 = conferido(nota201.monta(QStringLiteral("42"))).linhas();
    EXPECT_EQ(comTag(l201, "N10f"), QStringList{"N10f|0|202|4|0.00||30.00|18.00|5.40||||"});
    EXPECT_TRUE(comTag(l201, "N10e").isEmpty());
    EXPECT_EQ(l201.last(), l.last()) << "no credit stated";
}

TEST_F(DevolucaoCompraNfeTest, AStoreOutsideRioDeJaneiroWritesNoneOfThatStatesNotices)
{
    // Rio de Janeiro's consumer-office and assembly notices are that state's law only.
    sql(QStringLiteral("update LOJA set ESTADO = 'SP'"));
    nfe::NotaDevolucaoCompraNfe nota(banco.db(), QStringLiteral("001"), 7, &relogio);
    const QStringList l = nota.monta(QStringLiteral("42")).linhas();
    EXPECT_EQ(l.last(), QStringLiteral("Z||AVARIA NO TRANSPORTE LOTE 4|"));
}

TEST_F(DevolucaoCompraNfeTest, TheRecipientAndTheItemsFollowTheirRowsAndAnEmptyReturnCarriesZeros)
{
    struct Caso {
        const char* nome;
        const char* prepara;
        const char* tag;
        const char* linha;
    };
    const Caso casos[] = {
        {"fornecedor só com CPF", "update FORNEC set CGC = '', CPF = '12345678909'", "E03", "E03|12345678909|"},
        {"fornecedor isento", "update FORNEC set INSCEST = 'ISENTO', INDIEDEST = '2'", "E",
         "E|QUIMICA FORNECEDORA SA|2||||compras@qf.com.br|"},
        {"item que a compra não tem: a alíquota da devolução", "delete from MERCCOMPRAS where CDMRC = 'B1'", "N02",
         "N02|0|00|3|95.00|18.00|17.10|||"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("update FORNEC set CGC = '11222333000181', CPF = '', INSCEST = '99887766', INDIEDEST = null"));
        sql(QString::fromUtf8(c.prepara));
        nfe::NotaDevolucaoCompraNfe nota(banco.db(), QStringLiteral("001"), 7, &relogio);
        const QStringList l = conferido(nota.monta(QStringLiteral("42"))).linhas();
        EXPECT_EQ(comTag(l, QString::fromLatin1(c.tag)).value(0), QString::fromUtf8(c.linha));
    }

    nfe::NotaDevolucaoCompraNfe vazia(banco.db(), QStringLiteral("001"), 8, &relogio);
    const QStringList l = conferido(vazia.monta(QStringLiteral("43"))).linhas();
    EXPECT_TRUE(comTag(l, "H").isEmpty());
    EXPECT_TRUE(comTag(l, "I").isEmpty());
    EXPECT_EQ(comTag(l, "BA02"), QStringList{"BA02|" + kChave901 + "|"});
    EXPECT_EQ(comTag(l, "W02"),
              QStringList{"W02|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"})
        << "the sums of no item";
}

TEST_F(DevolucaoCompraNfeTest, AReturnWhosePurchaseHasNoKeyOrWhoseCodeHasNoRecordIsRefusedBeforeAnyNumber)
{
    struct Caso {
        const char* nome;
        const char* prepara;
        QString mensagem;
    };
    const Caso casos[] = {
        {"compra sem chave", "update CABCOMPRAS set CHV_NFE = null where NDOCUM = '900'",
         "A compra 900 do fornecedor 20 não tem a chave de acesso da NF-e, que a devolução 7 referencia: a Nf-e não foi gerada.\r"
         "Registre a chave de acesso da compra 900 do fornecedor 20 em Compras > Recebimento de notas fiscais (botão \"Chave "
         "NF-e\", ou \"XML autorizados\" com o XML que o programa emissor gravou) e gere de novo."},
        {"compra não encontrada", "update CABDEVCOMPRAS set NF = '999' where NBOLETO = 7",
         "A compra 999 do fornecedor 20, que a devolução 7 referencia, não foi encontrada: a Nf-e da devolução não foi gerada."},
        {"código sem registro", "update IMPOSTOMERC set CST = '77' where CDMRC = 'C1'",
         "O produto C1 (CLORO) tem a situação tributária do ICMS \"77\", para a qual a Nf-e de uma loja do regime normal ou "
         "acima do sublimite não tem registro: escolha o código no campo \"CST\" da aba \"ICMS / IPI\" do cadastro do "
         "produto e gere de novo: a Nf-e não foi gerada."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("update CABCOMPRAS set CHV_NFE = '%1' where NDOCUM = '900';"
                           "update CABDEVCOMPRAS set NF = '900' where NBOLETO = 7;"
                           "update IMPOSTOMERC set CST = '00' where CDMRC = 'C1'").arg(kChave900));
        sql(QString::fromUtf8(c.prepara));
        const QStringList antes = estado();
        script.clearMessages();
        exporta();
        EXPECT_EQ(script.lastText(), c.mensagem);
        EXPECT_EQ(estado(), antes) << "nothing numbered or stamped";
        EXPECT_FALSE(QFile::exists(arquivo(42)));
    }
}

} // namespace
