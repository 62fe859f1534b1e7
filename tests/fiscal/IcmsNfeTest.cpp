// The ICMS group of the full NF-e writers: the interstate rate, the subgroup of each code, the
// subgroup records byte for byte with the rate written back to the sale's items in the export's
// transaction, the sums, and the codes that stop the note.
#include "tests/fiscal/AmbienteNfe.h"

#include "fiscal/nfe/IcmsNfe.h"
#include "fiscal/nfe/NotaDocumentoNfe.h"
#include "tests/fiscal/CasosRegistroIcms.h"
#include "sales/RegrasVendas.h"

namespace {

using nfe::EscritorNfe;
using nfe::SubgrupoIcms;

// One sale seen by the rate rule: the two states, the product's origin code and the item's CFOP,
// with the whole percentage expected. Zero stands for no interstate rate.
struct CasoAliquota {
    const char* emitente;
    const char* destino;
    const char* origem;
    const char* cfop;
    int aliquota;
};

TEST(AliquotaInterestadualTest, TheSenatesRatesByStatesOriginAndCfop)
{
    // The rows fix which condition wins. Origins 1, 2, 3 and 8 give 4 % even where the destination
    // alone would give 7 % (RJ to AL, origin 2). Otherwise the pair of states decides: RJ to BA,
    // AL or ES is 7 %, while BA to SP, ES to RJ and BA to PE are 12 %. CFOPs 6404 and 5405 give 0
    // before the origin is looked at, and so does a destination that is EX, empty or in lower
    // case.
    const CasoAliquota casos[] = {
        {"RJ", "MG", "0", "6102", 12}, {"RJ", "MG", "1", "6102", 4},  {"RJ", "MG", "2", "6102", 4},
        {"RJ", "MG", "3", "6102", 4},  {"RJ", "MG", "8", "6102", 4},  {"RJ", "MG", "5", "6102", 12},
        {"RJ", "MG", "6", "6102", 12}, {"RJ", "MG", "7", "6102", 12}, {"RJ", "MG", "", "6102", 12},
        {"RJ", "BA", "0", "6102", 7},  {"RJ", "AL", "0", "6102", 7},  {"RJ", "AL", "5", "6102", 7},
        {"RJ", "AL", "2", "6102", 4},  {"RJ", "ES", "0", "6102", 7},  {"SP", "RJ", "0", "6102", 12},
        {"SP", "RJ", "1", "6102", 4},  {"BA", "SP", "0", "6102", 12}, {"ES", "RJ", "0", "6102", 12},
        {"BA", "PE", "0", "6102", 12}, {"RJ", "MG", "0", "6404", 0},  {"RJ", "MG", "1", "5405", 0},
        {"RJ", "EX", "0", "7102", 0},  {"RJ", "", "0", "6102", 0},    {"RJ", "mg", "0", "6102", 0},
    };
    for (const CasoAliquota& c : casos)
        EXPECT_EQ(nfe::AliquotaInterestadual(QLatin1String(c.emitente), QLatin1String(c.destino), QLatin1String(c.origem),
                                             QLatin1String(c.cfop)),
                  c.aliquota)
            << c.emitente << "->" << c.destino << " origin " << c.origem << " CFOP " << c.cfop;
}

// Turns the enumerator into the text that the shared table of cases holds. Nenhum becomes an empty
// text, which is also how the table marks a code without a record, so both sides compare directly.
// The switch has no default, so a compiler that checks enum switches can point out an enumerator
// added later without a name here.
QString NomeDoSubgrupo(SubgrupoIcms s)
{
    switch (s) {
    case SubgrupoIcms::N02: return QStringLiteral("N02");
    case SubgrupoIcms::N03: return QStringLiteral("N03");
    case SubgrupoIcms::N06: return QStringLiteral("N06");
    case SubgrupoIcms::N08: return QStringLiteral("N08");
    case SubgrupoIcms::N10: return QStringLiteral("N10");
    case SubgrupoIcms::N10c: return QStringLiteral("N10c");
    case SubgrupoIcms::N10d: return QStringLiteral("N10d");
    case SubgrupoIcms::N10e: return QStringLiteral("N10e");
    case SubgrupoIcms::N10f: return QStringLiteral("N10f");
    case SubgrupoIcms::N10g: return QStringLiteral("N10g");
    case SubgrupoIcms::N10h: return QStringLiteral("N10h");
    case SubgrupoIcms::Nenhum: break;
    }
    return QString();
}

TEST(SubgrupoIcmsTest, EachCodeItsRecordInEachRegime)
{
    // Crosses each regime with each code of the shared table. The sale writers and the documents'
    // builder are tested below against the same table, so a change to one row moves the
    // expectation of all three tests.
    for (const nfe::RegimeNfe regime : kRegimesNfe)
        for (const CasoRegistroIcms& c : kCasosRegistroIcms)
            EXPECT_EQ(NomeDoSubgrupo(nfe::SubgrupoIcmsDoCodigo(regime, QLatin1String(c.codigo))), c.registro(regime))
                << '"' << c.codigo << "\" regime " << static_cast<int>(regime);
}

TEST(SubgrupoIcmsTest, OnlyTheOwnSubstitutionRecordsRetainIt)
{
    // N10g and N08 report a substitution retained earlier by someone else, and so must not add to
    // what this note retains; the table expects true just for N03, N10e and N10f.
    for (const auto& [subgrupo, retem] :
         {std::pair{SubgrupoIcms::N03, true}, {SubgrupoIcms::N10e, true}, {SubgrupoIcms::N10f, true}, {SubgrupoIcms::N08, false},
          {SubgrupoIcms::N10g, false}, {SubgrupoIcms::N02, false}, {SubgrupoIcms::N10h, false}, {SubgrupoIcms::Nenhum, false}})
        EXPECT_EQ(nfe::RetemSubstituicao(subgrupo), retem) << NomeDoSubgrupo(subgrupo).toStdString();
}

TEST(TributoAproximadoTest, ToTheCent)
{
    // The product is rounded to cents, and a zero or negative percentage yields zero instead of a
    // negative tax. An amount too small for a cent, such as 4 % of 0.10, also comes to zero.
    EXPECT_DOUBLE_EQ(nfe::TributoAproximado(50.1, 4), 2.0);      // 2.004
    EXPECT_DOUBLE_EQ(nfe::TributoAproximado(50.15, 4), 2.01);    // 2.006
    EXPECT_DOUBLE_EQ(nfe::TributoAproximado(0.1, 4), 0);         // 0.004
    EXPECT_DOUBLE_EQ(nfe::TributoAproximado(100, 0), 0);
    EXPECT_DOUBLE_EQ(nfe::TributoAproximado(100, -4), 0);
}

// A case is a set of differences from the fixture: the states, then the columns to change in the
// product's tax row and in the item, then the two results to look for, the line in the file and
// the rate stored on the item.
struct CasoIcms {
    // Used as the suffix of the generated test's name, so it must be unique in the list and hold
    // letters, digits or underscores.
    const char* nome;
    EscritorNfe escritor;
    const char* ufLoja;
    const char* ufCliente;
    QVariantMap imposto;      // IMPOSTOMERC columns of A1 changed from the fixture (CST "00", origin "0")
    QVariantMap item;         // MERCVENDAS columns of the one item (2.5 x 10 of A1, CFOP 5102)
    const char* subgrupo;     // the line after "N"
    // An empty text means that the item had no rate and the export gave it none.
    const char* gravada;      // MERCVENDAS.ICMS after the export's commit
};

class GrupoIcmsNfeTest : public AmbienteNfe, public ::testing::WithParamInterface<CasoIcms> {};

TEST_P(GrupoIcmsNfeTest, TheSubgroupLineAndTheRateCommittedWithTheExport)
{
    const CasoIcms& c = GetParam();
    // The store's 3.5 is the credit percentage that the N10c cases show as 3.50; the CST cases do
    // not print it.
    loja({{QStringLiteral("ESTADO"), QString::fromLatin1(c.ufLoja)}, {QStringLiteral("PERCENTUAL"), 3.5}});
    cliente({{QStringLiteral("ESTRES"), QString::fromLatin1(c.ufCliente)}});
    if (!c.imposto.isEmpty())
        altera(QStringLiteral("IMPOSTOMERC"), QStringLiteral("CDMRC = 'A1'"), c.imposto);
    // A cost that no expected line contains: in the N08 case, 2 units at this cost would give a
    // base of 25.00, while the retained base of 10 a unit gives the expected 20.00.
    banco.exec(QStringLiteral("update MERCAD set CUSTO = 12.5 where CDMRC = 'A1'"));
    item(1, c.item);
    const QStringList linhas = nota(c.escritor).linhas();
    // The next check reads the lines at positions 11 to 13, so a shorter file must stop the test
    // here with a clear failure.
    ASSERT_GE(linhas.size(), 9 + 5);
    EXPECT_EQ(linhas.mid(11, 3), (QStringList{QStringLiteral("M||"), QStringLiteral("N|"), QString::fromLatin1(c.subgrupo)}));
    // The write-back waits for the export's commit, and comes with it.
    const QString antes = gravado(QStringLiteral("select ICMS from MERCVENDAS")).value(0);
    // The rate was read just before this commit and is read again after it. gravado shows
    // committed values, which is what lets the two readings differ.
    banco.db().defaultTransaction().commitRetaining();
    EXPECT_EQ(gravado(QStringLiteral("select ICMS from MERCVENDAS")).value(0), QLatin1String(c.gravada));
    // When the two readings agree, the export left the rate as it was and there is nothing to
    // prove. When they differ, the earlier one must still be the rate the item was created with; a
    // missing rate counts as 0 on both sides of the comparison.
    if (antes != QLatin1String(c.gravada)) {
        EXPECT_EQ(antes.toDouble(), c.item.value(QStringLiteral("ICMS")).toDouble()) << "written back before the export's commit";
    }
}

// Sums behind the less plain rows: RjToRjN02WithFcp has 10 x 90 plus 100 of freight, 1000.00,
// taxed at 18 % in place of the item's 7, with 2 % of FCP, 20.00. N10cByTheClientsIndicator grants
// 3.5 % of 25.00, 0.875, written 0.88. N10g multiplies unit figures by 2.5: 40 gives 100.00 and
// 6.8 gives 17.00. N03 takes 35.5 % of 110.00, 39.05, less 19.80, leaving 19.25. The Fandrovia
// N10c case stores 18.00 on the item although its line carries no ICMS rate.
INSTANTIATE_TEST_SUITE_P(
    Itens, GrupoIcmsNfeTest,
    ::testing::Values(
        CasoIcms{"RjToRjN02WithFcp", EscritorNfe::SubLimite, "RJ", "RJ", {},
                 {{"QUANTIDADE", 10}, {"PRUNIT", 90}, {"FRETE", 100}, {"ICMS", 7}},
                 "N02|0|00|3|1000.00|18.00|180.00|2.00|20.00|", "18.00"},
        CasoIcms{"RjToMgOrigin0", EscritorNfe::SubLimite, "RJ", "MG", {}, {{"CFOP", "6102"}},
                 "N02|0|00|3|25.00|12.00|3.00|||", "12.00"},
        CasoIcms{"RjToMgOrigin1", EscritorNfe::SubLimite, "RJ", "MG", {{"ORIGMERC", "1"}}, {{"CFOP", "6102"}},
                 "N02|1|00|3|25.00|4.00|1.00|||", "4.00"},
        CasoIcms{"RjToMgOrigin2", EscritorNfe::SubLimite, "RJ", "MG", {{"ORIGMERC", "2"}}, {{"CFOP", "6102"}},
                 "N02|2|00|3|25.00|4.00|1.00|||", "4.00"},
        CasoIcms{"RjToBa", EscritorNfe::SubLimite, "RJ", "BA", {}, {{"CFOP", "6102"}}, "N02|0|00|3|25.00|7.00|1.75|||", "7.00"},
        CasoIcms{"RjToAl", EscritorNfe::SubLimite, "RJ", "AL", {}, {{"CFOP", "6102"}}, "N02|0|00|3|25.00|7.00|1.75|||", "7.00"},
        CasoIcms{"SpToRj", EscritorNfe::SubLimite, "SP", "RJ", {}, {{"CFOP", "6102"}}, "N02|0|00|3|25.00|12.00|3.00|||", "12.00"},
        // A CST 00 item at the substitution CFOP's 0 % is refused; a CST 90 one is written at it.
        CasoIcms{"InterstateSubstitutionCfop", EscritorNfe::SubLimite, "RJ", "MG", {{"CST", "90"}}, {{"CFOP", "6404"}, {"ICMS", 18}},
                 "N10|0|90|3|25.00||0.00|0.00|||||||||||||||", "0.00"},
        CasoIcms{"SpToSpKeepsItsRate", EscritorNfe::SubLimite, "SP", "SP", {}, {{"ICMS", 18}},
                 "N02|0|00|3|25.00|18.00|4.50|||", "18.00"},
        CasoIcms{"N06", EscritorNfe::SubLimite, "SP", "SP", {{"CST", "40"}}, {}, "N06|0|40||||", ""},
        // Retained before: the product's retained base of a unit by the quantity (not its cost), and the
        // rate the final consumer bore.
        CasoIcms{"N08", EscritorNfe::SubLimite, "SP", "SP",
                 {{"CST", "60"}, {"VLRICMSST", 1.5}, {"CUSTOSUBST", 10}, {"ICMSSUBSTITUICAO", 18}}, {{"QUANTIDADE", 2}},
                 "N08|0|60|20.00|18.00|3.00|||||||||", ""},
        CasoIcms{"N10RateZero", EscritorNfe::SubLimite, "SP", "SP", {{"CST", "90"}}, {}, "N10|0|90|3|25.00||0.00|0.00|||||||||||||||",
                 ""},
        CasoIcms{"N10c", EscritorNfe::Fandrovia, "RJ", "RJ", {}, {{"QUANTIDADE", 2}, {"PRUNIT", 50}}, "N10c|0|101|3.50|3.50|",
                 "18.00"},
        CasoIcms{"N10cByTheClientsIndicator", EscritorNfe::Nfe400, "SP", "SP", {}, {}, "N10c|0|101|3.50|0.88|", ""},
        CasoIcms{"N10d", EscritorNfe::Fandrovia, "SP", "SP", {{"ESPECIETRIB", "400"}}, {}, "N10d|0|400|", ""},
        CasoIcms{"N10d102", EscritorNfe::Fandrovia, "SP", "SP", {{"ESPECIETRIB", "102"}, {"ORIGMERC", "3"}}, {}, "N10d|3|102|",
                 ""},
        CasoIcms{"N10g", EscritorNfe::Corvanti, "SP", "SP", {{"ESPECIETRIB", "500"}, {"CUSTOSUBST", 40}, {"VLRICMSST", 6.8}, {"ICMSSUBSTITUICAO", 17}},
                 {{"CFOP", "5405"}}, "N10g|0|500|100.00|17.00|17.00||||", ""},
        // The base with the freight; the substitution at 35,5 % less the own 18 %.
        CasoIcms{"N03OwnIcmsAndSubstitution", EscritorNfe::SubLimite, "RJ", "RJ", {{"CST", "10"}, {"ICMSSUBSTITUICAO", 35.5}},
                 {{"QUANTIDADE", 1}, {"PRUNIT", 100}, {"FRETE", 10}}, "N03|0|10|1|110.00|18.00|19.80||||5|||110.00|35.50|19.25||||",
                 "18.00"}),
    [](const ::testing::TestParamInfo<CasoIcms>& i) { return std::string(i.param.nome); });

TEST_F(AmbienteNfe, TwoItemsOfOneProductShareTheRateAndSpToSpWritesNothing)
{
    cliente({{QStringLiteral("ESTRES"), QStringLiteral("MG")}});
    // One item comes with a rate of 18 and the other with none, so the interstate 12.00 must both
    // replace a rate and fill an empty one.
    item(1, {{QStringLiteral("CFOP"), QStringLiteral("6102")}, {QStringLiteral("ICMS"), 18}});
    item(2, {{QStringLiteral("CFOP"), QStringLiteral("6102")}});
    nota(EscritorNfe::Nfe400);
    banco.db().defaultTransaction().commitRetaining();
    EXPECT_EQ(gravado(QStringLiteral("select ICMS from MERCVENDAS order by ITEM")), (QStringList{"12.00", "12.00"}));

    loja({{QStringLiteral("ESTADO"), QStringLiteral("SP")}});
    cliente({{QStringLiteral("ESTRES"), QStringLiteral("SP")}});
    // The same product at two different rates: inside SP each line must follow its own item, 18 %
    // of 25.00 being 4.50 and 7 % being 1.75. The commit below then shows that the export left
    // both rates untouched.
    banco.exec(QStringLiteral("update MERCVENDAS set ICMS = 18 where ITEM = 1; update MERCVENDAS set ICMS = 7 where ITEM = 2"));
    const nfe::ArquivoNfe arquivo = nota(EscritorNfe::SubLimite);
    EXPECT_EQ(registros(arquivo, QStringLiteral("N02")),
              (QStringList{"N02|0|00|3|25.00|18.00|4.50|||", "N02|0|00|3|25.00|7.00|1.75|||"}));
    banco.db().defaultTransaction().commitRetaining();
    EXPECT_EQ(gravado(QStringLiteral("select ICMS from MERCVENDAS order by ITEM")), (QStringList{"18.00", "7.00"}));
}

TEST_F(AmbienteNfe, TheSumsGrowAsTheItemsAreWritten)
{
    // The approximate tax is 4 % of each item's value less its discount and without its freight.
    // Item 1 gives 0.004, no cent, so its M field stays empty; item 2 gives 4 % of 100.00, not of
    // 105.00; item 3 gives 2.00. Together they make the 6.00 checked below.
    loja({{QStringLiteral("PERCSIMPLES"), 4}});
    item(1, {{QStringLiteral("QUANTIDADE"), 1}, {QStringLiteral("PRUNIT"), 0.1}});
    item(2, {{QStringLiteral("QUANTIDADE"), 1}, {QStringLiteral("PRUNIT"), 101}, {QStringLiteral("DESCONTO"), 1},
             {QStringLiteral("FRETE"), 5}});
    item(3, {{QStringLiteral("QUANTIDADE"), 1}, {QStringLiteral("PRUNIT"), 50}});
    regimeDoBotao(EscritorNfe::SubLimite);
    // The writer is built here by hand because its running sums are read from the object after
    // monta() has written the items.
    nfe::NotaVendaNfe nota(EscritorNfe::SubLimite, banco.db(), {QStringLiteral("001"), 100}, &relogio);
    const nfe::ArquivoNfe arquivo = conferidaVenda(nota.monta(QStringLiteral("42")));
    EXPECT_EQ(registros(arquivo, QStringLiteral("M")), (QStringList{"M||", "M|4.00|", "M|2.00|"}));
    EXPECT_EQ(nfe::DecimalNfe(nota.somas().tributosAproximados), QStringLiteral("6.00"));
    // Each base less its discount and with its freight.
    EXPECT_DOUBLE_EQ(nota.somas().baseIcms, 0.1 + 105 + 50);
    // The values as the N02 lines write them: 0.02 + 18.90 + 9.00.
    EXPECT_NEAR(nota.somas().valorIcms, 27.92, 1e-9);
    EXPECT_DOUBLE_EQ(nota.somas().valorSt, 0);

    loja({{QStringLiteral("PERCSIMPLES"), 0}});
    // Every product moves to CST 10, so the same three items now go through N03 and also feed the
    // substitution sum, which was zero in the first run.
    banco.exec(QStringLiteral("update IMPOSTOMERC set CST = '10', ICMSSUBSTITUICAO = 35.5"));
    // A second writer object, so that the sums read below owe nothing to the first run.
    nfe::NotaVendaNfe semSimples(EscritorNfe::SubLimite, banco.db(), {QStringLiteral("001"), 100}, &relogio);
    conferidaVenda(semSimples.monta(QStringLiteral("42")));
    EXPECT_DOUBLE_EQ(semSimples.somas().tributosAproximados, 0);
    EXPECT_NEAR(semSimples.somas().baseIcms, 0.1 + 105 + 50, 1e-9);   // the same bases in N03
    // The substitution retained as written: 35,5 % less the own 18 % of each base (0.04 - 0.02,
    // 37.28 - 18.90, 17.75 - 9.00).
    EXPECT_NEAR(semSimples.somas().valorSt, 0.02 + 18.38 + 8.75, 1e-9);
}

TEST_F(AmbienteNfe, TheCreditPercentageIsTheIssuingStoresNotTheCurrentOnes)
{
    // The sale stays keyed under store 001 while CDLOJA3 points to 002. The two percentages differ
    // so that the line tells which store was read: 2 x 50.00 at 1.25 % is 1.25, where store 001
    // would have given 3.50.
    banco.exec(QStringLiteral("insert into LOJA (CDLOJA, ESTADO, PERCENTUAL) values ('002', 'RJ', 1.25);"
                              "update LOJA set PERCENTUAL = 3.5 where CDLOJA = '001';"
                              "update CABVENDAS set CDLOJA3 = '002'"));
    item(1, {{QStringLiteral("QUANTIDADE"), 2}, {QStringLiteral("PRUNIT"), 50}});
    EXPECT_EQ(registros(nota(EscritorNfe::Nfe400), QStringLiteral("N10c")), QStringList{"N10c|0|101|1.25|1.25|"});
}

// The note's figures for the fiscal books come from the writer's own run and leave the sale as it
// was: the interstate rate the export would keep on the items is not kept.
TEST_F(AmbienteNfe, TheNotesFiguresWriteNothing)
{
    // TP1 3 is what makes the figures come back with the normal regime, and so with a CST as the
    // item's code.
    loja({{QStringLiteral("TP1"), QStringLiteral("3")}});
    cliente({{QStringLiteral("ESTRES"), QStringLiteral("SP")}});
    // The item's rate of 18 differs from the 12 that the run works out, so a write-back left
    // behind would show at the end of the test.
    item(1, {{QStringLiteral("ICMS"), 18}, {QStringLiteral("CFOP"), QStringLiteral("6102")}, {QStringLiteral("DESCONTO"), 1}});
    venda({{QStringLiteral("FRETE"), 5}});
    const nfe::NotaDaVendaNfe nota = nfe::ItensDaNotaVendaNfe(banco.db(), {QStringLiteral("001"), 100});
    EXPECT_EQ(nota.regime, nfe::RegimeNfe::Normal);
    // Stops here if the count is wrong, since the next line takes a reference to the first item.
    ASSERT_EQ(nota.itens.size(), 1u);
    const nfe::ItemDaNotaNfe& i = nota.itens[0];
    EXPECT_EQ(i.situacao, QStringLiteral("00"));
    EXPECT_EQ(i.cfop, QStringLiteral("6102"));
    EXPECT_DOUBLE_EQ(i.aliquotaIcms, 12);   // RJ to SP
    // 2,5 x 10,00 less 2,5 x 1,00, with the header's 5,00 of freight: base 27,50, ICMS 3,30.
    EXPECT_EQ(nfe::TextoDecimalNfe(i.valores.vProd), QStringLiteral("25.00"));
    EXPECT_EQ(nfe::TextoDecimalNfe(i.valores.vDesc), QStringLiteral("2.50"));
    EXPECT_EQ(nfe::TextoDecimalNfe(i.valores.vFrete), QStringLiteral("5.00"));
    EXPECT_EQ(nfe::TextoDecimalNfe(i.valores.vBC), QStringLiteral("27.50"));
    EXPECT_EQ(nfe::TextoDecimalNfe(i.valores.vICMS), QStringLiteral("3.30"));
    EXPECT_EQ(nfe::TextoDecimalNfe(nota.vNF), QStringLiteral("27.50"));
    // This query runs on the connection the figures were computed with, so it would also see a
    // rate changed there and not yet committed. Reading through gravado would miss such a change.
    Query q(banco.db());
    q.setSql(QStringLiteral("select ICMS from MERCVENDAS"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 18) << "the rate the export would keep";
}

TEST_F(AmbienteNfe, AFailedRunTakesItsWriteBacksBack)
{
    // Both items start at 7, unlike the 18 % at which this fixture's items go out in the sums test
    // above, so a write-back that survived would be visible.
    item(1, {{QStringLiteral("ICMS"), 7}});
    item(2, {{QStringLiteral("CDMRC"), QStringLiteral("B2")}, {QStringLiteral("ICMS"), 7}});
    // The second product gets its own product and tax rows; without them the note would be refused
    // for missing taxes before reaching the failure this test provokes.
    banco.exec(QStringLiteral("insert into MERCAD (CDMRC, DESCRMERC) values ('B2', 'BASE');"
                              "insert into IMPOSTOMERC (CDMRC, CST, ESPECIETRIB) values ('B2', '00', '101')"));
    nfe::NotaVendaNfe nota(EscritorNfe::Nfe400, banco.db(), {QStringLiteral("001"), 100}, &relogio);
    // Puts a failure into the writing of item 2, when item 1 has already been handled. Failing on
    // the first item would leave no earlier write-back to undo.
    nota.defineTributosDoItem([](nfe::NotaVendaNfe&, nfe::ItemNfe& i) {
        if (i.numero == 2)
            throw std::runtime_error("a later record failed");
    });
    EXPECT_THROW(conferidaVenda(nota.monta(QStringLiteral("42"))), std::runtime_error);
    // Looks inside the still open transaction first: the rate must be back at 7 before any commit.
    // The commit that follows then shows that nothing was left pending which could reach the table
    // later.
    Query q(banco.db());
    q.setSql(QStringLiteral("select ICMS from MERCVENDAS order by ITEM"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 7) << "the first item's write-back stayed in the transaction";
    banco.db().defaultTransaction().commitRetaining();
    EXPECT_EQ(gravado(QStringLiteral("select ICMS from MERCVENDAS order by ITEM")), (QStringList{"7.00", "7.00"}));
}

// The writer settles which kind of store is being tested, and with it which of the two columns the
// code belongs in.
struct CasoCodigoSemRegistro {
    EscritorNfe escritor;
    const char* coluna;   // of IMPOSTOMERC
    const char* codigo;
};

TEST_F(AmbienteNfe, ACodeWithoutAnIcmsRecordOrAProductWithoutTaxesStopsTheNote)
{
    item(1);
    const CasoCodigoSemRegistro casos[] = {
        {EscritorNfe::SubLimite, "CST", "20"},         {EscritorNfe::SubLimite, "CST", "30"},
        {EscritorNfe::SubLimite, "CST", "51"},         {EscritorNfe::SubLimite, "CST", "70"},
        // A Simples store declares no CST group under CRT 1, in any writer.
        {EscritorNfe::Fandrovia, "ESPECIETRIB", "40"}, {EscritorNfe::Fandrovia, "ESPECIETRIB", "60"},
        {EscritorNfe::Nfe400, "ESPECIETRIB", "00"},    {EscritorNfe::Pardumix, "ESPECIETRIB", ""},
        {EscritorNfe::Nfe310, "ESPECIETRIB", "999"},
        // Without a CST the code field is read: a CSOSN, which a CST store cannot declare.
        {EscritorNfe::SubLimite, "CST", ""},
    };
    for (const CasoCodigoSemRegistro& c : casos) {
        altera(QStringLiteral("IMPOSTOMERC"), QStringLiteral("CDMRC = 'A1'"), {{QLatin1String(c.coluna), QLatin1String(c.codigo)}});
        // In this list SubLimite stands for the store that declares a CST and the other writers
        // for a Simples store. The flag picks the wording of the regime and the field name in the
        // expected message.
        const bool simples = c.escritor != EscritorNfe::SubLimite;
        // The whole message is compared, so a change of wording must be made here too. For
        // SubLimite with an empty CST the message names 101, which is what the fixture's
        // ESPECIETRIB holds and the writer falls back on; for a Simples store an empty code is
        // quoted as empty.
        EXPECT_EQ(recusa(c.escritor),
                  QStringLiteral("O produto A1 (ACIDO) tem a situação tributária do ICMS \"%1\", para a qual a Nf-e de uma "
                                 "loja %2 não tem registro: escolha o código no campo \"%3\" da aba \"ICMS / IPI\" do "
                                 "cadastro do produto e gere de novo: a Nf-e não foi gerada.")
                      .arg(*c.codigo || simples ? QLatin1String(c.codigo) : QLatin1String("101"),
                           simples ? QStringLiteral("do Simples Nacional") : QStringLiteral("do regime normal ou acima do sublimite"),
                           simples ? QStringLiteral("CSOSN") : QStringLiteral("CST")));
        // Puts both columns back, so that each case differs from the fixture in one code and a
        // refusal cannot come from the case before.
        altera(QStringLiteral("IMPOSTOMERC"), QStringLiteral("CDMRC = 'A1'"),
               {{QStringLiteral("CST"), QStringLiteral("00")}, {QStringLiteral("ESPECIETRIB"), QStringLiteral("101")}});
    }
    banco.exec(QStringLiteral("delete from IMPOSTOMERC"));
    // The short 4.00 writer too: its records take the origin and the NCM from that row.
    for (const EscritorNfe escritor : {EscritorNfe::Nfe400, EscritorNfe::Corvanti, EscritorNfe::Fandrovia, EscritorNfe::SubLimite,
                                       EscritorNfe::Pardumix})
        EXPECT_EQ(recusa(escritor), QStringLiteral("O produto A1 (ACIDO) não tem os impostos cadastrados: a Nf-e não foi gerada."));
    // After all these refusals the item still has no rate: a refused sale leaves no write-back in
    // the table.
    EXPECT_EQ(gravado(QStringLiteral("select ICMS from MERCVENDAS")), QStringList{QString()});
}

// The ICMS line of the one item, after its "N".
QString LinhaIcmsDoItem(const QStringList& linhas)
{
    // Finds the first N line, so it suits a note of one item. Without any N line indexOf gives -1
    // and the result is the file's first line, which the callers' prefix checks then reject; a
    // position past the end gives an empty text.
    return linhas.value(static_cast<int>(linhas.indexOf(QStringLiteral("N|"))) + 1);
}

// Every writer of a sale, for a store of each regime, writes each code's record, or refuses the
// sale naming the code: the product's own code in every writer, to this registered buyer under CFOP
// 5102 with the credit of 101 and 201.
TEST_F(AmbienteNfe, EverySaleWriterWritesTheRecordOfEachCodeOfTheStoresRegime)
{
    // The item carries a rate because a store that pays its own ICMS is refused a CST 00 or 10
    // item at 0 %, and that refusal would hide the one about codes tested here.
    item(1, {{QStringLiteral("ICMS"), 18}});
    for (const nfe::RegimeNfe regime : kRegimesNfe) {
        loja({{QStringLiteral("TP1"), nfe::CrtDoRegime(regime)}});
        for (const EscritorNfe escritor : {EscritorNfe::Nfe400, EscritorNfe::Corvanti, EscritorNfe::Fandrovia,
                                           EscritorNfe::SubLimite, EscritorNfe::Pardumix, EscritorNfe::Nfe310Nova,
                                           EscritorNfe::Nfe310}) {
            for (const CasoRegistroIcms& c : kCasosRegistroIcms) {
                SCOPED_TRACE(QStringLiteral("regime %1 writer %2 code \"%3\"")
                                 .arg(static_cast<int>(regime))
                                 .arg(static_cast<int>(escritor))
                                 .arg(QLatin1String(c.codigo))
                                 .toStdString());
                // The CST column holds two characters: a longer code is no CST a store could keep.
                const QString codigo = QLatin1String(c.codigo);
                // A code of up to two characters goes into both columns, so a CST store finds it
                // in the first and a Simples store in the second. A longer one such as 101 leaves
                // the CST null, and both kinds of store then read it from ESPECIETRIB.
                const bool cabeNoCst = codigo.size() <= 2;
                altera(QStringLiteral("IMPOSTOMERC"), QStringLiteral("CDMRC = 'A1'"),
                       {{QStringLiteral("CST"), cabeNoCst ? QVariant(codigo) : QVariant()}, {QStringLiteral("ESPECIETRIB"), codigo}});
                // Without a CST the code field is read.
                const QString& lido = codigo;
                const QString esperado = c.registro(regime);
                nfe::NotaVendaNfe n(escritor, banco.db(), {QStringLiteral("001"), 100}, &relogio);
                // Both outcomes are checked in both directions: a line written for a code without
                // a record fails the check in the try block, and a refusal of a code that has one
                // fails the first check in the handler.
                try {
                    const QString linha = LinhaIcmsDoItem(conferidaVenda(n.monta(QStringLiteral("42"))).linhas());
                    // The tag must be followed by the fixture's origin 0, so a tag that merely
                    // begins with the expected one, such as N10c for N10, does not pass.
                    EXPECT_TRUE(!esperado.isEmpty() && linha.startsWith(esperado + QStringLiteral("|0|"))) << linha.toStdString();
                } catch (const ErroDeEntrada& e) {
                    EXPECT_TRUE(esperado.isEmpty()) << e.mensagem().toStdString();
                    // The message may quote the code as stored or with its outer blanks removed;
                    // either form is accepted.
                    EXPECT_TRUE(e.mensagem().contains(QLatin1Char('"') + lido + QLatin1Char('"')) ||
                                e.mensagem().contains(QLatin1Char('"') + lido.trimmed() + QLatin1Char('"')))
                        << e.mensagem().toStdString();
                }
                // Drops the rate this run may have put on the item, so that the next writer and
                // code start from the same 18.
                banco.db().defaultTransaction().rollbackRetaining();
            }
        }
    }
}

// A store that pays its own ICMS cannot declare a taxed item (CST 00, 10) at 0 %: every writer
// refuses the sale, naming the product and where its sale rate is typed; at the product's rate, or
// under a code that bears no own rate, the note is written.
TEST_F(AmbienteNfe, ATaxedItemAtNoRateStopsTheNoteOfAStoreThatPaysItsIcms)
{
    // Both sides are put in SP because there the item keeps its own rate. Between the fixture's
    // states the writer would set a rate itself, and a 0 on the item would not reach the check.
    loja({{QStringLiteral("ESTADO"), QStringLiteral("SP")}});
    cliente({{QStringLiteral("ESTRES"), QStringLiteral("SP")}});
    item(1, {{QStringLiteral("ICMS"), 0}});
    const QString recusada = QStringLiteral(
        "O produto A1 (ACIDO) é tributado (CST %1), mas está na venda com alíquota de ICMS 0,00 %: digite a alíquota no "
        "campo \"ICMS Venda %\" da aba \"ICMS / IPI\" do cadastro do produto (ou no \"ICMS\" do cadastro do cliente, que "
        "vem antes) e lance o item na venda de novo: a Nf-e não foi gerada.");
    // The refusals need three things together: a store with TP1 2 or 3, CST 00 or 10, and a rate
    // of 0. Each written row breaks one of them: 17.5 changes the rate, 40 and 90 change the code,
    // and TP1 1 changes the store.
    const struct {
        const char* tp1;
        const char* cst;
        double icms;
        const char* recusa;   // the code named; null: written
    } casos[] = {
        {"3", "00", 0, "00"}, {"3", "10", 0, "10"}, {"2", "00", 0, "00"}, {"3", "00", 17.5, nullptr},
        {"3", "40", 0, nullptr}, {"3", "90", 0, nullptr}, {"1", "00", 0, nullptr},
    };
    for (const auto& c : casos) {
        loja({{QStringLiteral("TP1"), QLatin1String(c.tp1)}});
        altera(QStringLiteral("IMPOSTOMERC"), QStringLiteral("CDMRC = 'A1'"), {{QStringLiteral("CST"), QLatin1String(c.cst)}});
        // arg() formats a double with a decimal point whatever the default locale is, so 17.5
        // stays valid SQL.
        banco.exec(QStringLiteral("update MERCVENDAS set ICMS = %1").arg(c.icms));
        for (const EscritorNfe escritor : {EscritorNfe::Nfe400, EscritorNfe::Corvanti, EscritorNfe::Fandrovia,
                                           EscritorNfe::Pardumix, EscritorNfe::Nfe310Nova, EscritorNfe::Nfe310}) {
            nfe::NotaVendaNfe n(escritor, banco.db(), {QStringLiteral("001"), 100}, &relogio);
            QString mensagem;
            try {
                // The check is run on its own, without building the file. An accepted sale throws
                // nothing and leaves the message empty, which is what the rows without a code
                // expect.
                n.confere();
            } catch (const ErroDeEntrada& e) {
                mensagem = e.mensagem();
            }
            // arg() fills in the numbered marker alone; the other percent signs of the message are
            // plain text and stay.
            EXPECT_EQ(mensagem, c.recusa ? recusada.arg(QLatin1String(c.recusa)) : QString())
                << "TP1 " << c.tp1 << " CST " << c.cst << " writer " << static_cast<int>(escritor);
        }
    }
    // At the product's rate the note carries the tax: 17,50 % of 25,00.
    loja({{QStringLiteral("TP1"), QStringLiteral("3")}});
    // The last case left TP1 1 and a rate of 0, so store, code and rate are all set again. 17.5 %
    // of 25.00 is 4.375, which the line shows as 4.38. The N02 also shows that Nfe400 writes a CST
    // record when the store's regime asks for one.
    altera(QStringLiteral("IMPOSTOMERC"), QStringLiteral("CDMRC = 'A1'"), {{QStringLiteral("CST"), QStringLiteral("00")}});
    banco.exec(QStringLiteral("update MERCVENDAS set ICMS = 17.5"));
    nfe::NotaVendaNfe n(EscritorNfe::Nfe400, banco.db(), {QStringLiteral("001"), 100}, &relogio);
    EXPECT_EQ(registros(conferidaVenda(n.monta(QStringLiteral("42"))), QStringLiteral("N02")),
              QStringList{"N02|0|00|3|25.00|17.50|4.38|||"});
}

// The substitution's base takes the IPI whoever buys, as the sale's window computes it: CST 10 of a
// normal-regime store and CSOSN 202 of a Simples one, 1 x 100,00 at an own 12 % and a substitution
// 18 %, 10,00 of IPI on the header, to a registered reseller (the own base without the IPI).
TEST_F(AmbienteNfe, TheSubstitutionBaseTakesTheIpiAndTheNotesTotalTheSubstitution)
{
    loja({{QStringLiteral("ESTADO"), QStringLiteral("SP")}});
    cliente({{QStringLiteral("ESTRES"), QStringLiteral("SP")}});
    item(1, {{QStringLiteral("QUANTIDADE"), 1}, {QStringLiteral("PRUNIT"), 100}, {QStringLiteral("ICMS"), 12}});
    // The IPI is typed on the header and not on the item, so it has to be brought into the item's
    // substitution base before the tax is computed.
    venda({{QStringLiteral("IPI"), 10}});
    const struct {
        const char* tp1;
        const char* coluna;
        const char* codigo;
        EscritorNfe escritor;
        const char* registro;
    } casos[] = {
        {"3", "CST", "10", EscritorNfe::Nfe400, "N03"},   {"3", "CST", "10", EscritorNfe::Pardumix, "N03"},
        {"3", "CST", "10", EscritorNfe::Nfe310, "N03"},   {"1", "ESPECIETRIB", "202", EscritorNfe::Fandrovia, "N10f"},
        {"1", "ESPECIETRIB", "201", EscritorNfe::Nfe310Nova, "N10e"},
    };
    // The figures are the same in every case: the own ICMS is 12 % of 100.00, 12.00; the
    // substitution is 18 % of 110.00, 19.80, less that 12.00, so 7.80; the note totals 100.00 +
    // 10.00 + 7.80 = 117.80. With the IPI left out of the base the substitution would be 6.00.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo + std::string(" writer ") + std::to_string(static_cast<int>(c.escritor)));
        loja({{QStringLiteral("TP1"), QLatin1String(c.tp1)}});
        altera(QStringLiteral("IMPOSTOMERC"), QStringLiteral("CDMRC = 'A1'"),
               {{QLatin1String(c.coluna), QLatin1String(c.codigo)}, {QStringLiteral("ICMSSUBSTITUICAO"), 18}});
        // The figures are taken first and the file is built afterwards from the same sale, so the
        // two ways of reading the note are held to the same base and tax.
        const nfe::NotaDaVendaNfe nota = nfe::ItensDaNotaVendaNfe(banco.db(), {QStringLiteral("001"), 100}, c.escritor);
        ASSERT_EQ(nota.itens.size(), 1u);
        EXPECT_EQ(nfe::TextoDecimalNfe(nota.itens[0].valores.vBCST), QStringLiteral("110.00"));
        EXPECT_EQ(nfe::TextoDecimalNfe(nota.itens[0].valores.vST), QStringLiteral("7.80"));
        EXPECT_EQ(nfe::TextoDecimalNfe(nota.vNF), QStringLiteral("117.80"));
        nfe::NotaVendaNfe n(c.escritor, banco.db(), {QStringLiteral("001"), 100}, &relogio);
        const QStringList linhas = conferidaVenda(n.monta(QStringLiteral("42"))).linhas();
        EXPECT_TRUE(LinhaIcmsDoItem(linhas).startsWith(QLatin1String(c.registro) + QLatin1Char('|')));
        // Base, rate and value stand side by side in N03, N10e and N10f alike, so one fragment
        // serves the three layouts.
        EXPECT_TRUE(LinhaIcmsDoItem(linhas).contains(QStringLiteral("|110.00|18.00|7.80|"))) << LinhaIcmsDoItem(linhas).toStdString();
        banco.db().defaultTransaction().rollbackRetaining();
        // The cases switch between the CST and the ESPECIETRIB column. Both return to the
        // fixture's codes, or the code of one case would still be in the other column during the
        // next.
        altera(QStringLiteral("IMPOSTOMERC"), QStringLiteral("CDMRC = 'A1'"),
               {{QStringLiteral("CST"), QStringLiteral("00")}, {QStringLiteral("ESPECIETRIB"), QStringLiteral("101")}});
    }
}

// The documents' builder (the returns, the consignments) decides by the same rule.
TEST_F(AmbienteNfe, TheDocumentsWriterWritesTheRecordOfEachCodeOfTheStoresRegime)
{
    for (const nfe::RegimeNfe regime : kRegimesNfe) {
        loja({{QStringLiteral("TP1"), nfe::CrtDoRegime(regime)}});
        // Reads the store's row again for each regime, after TP1 has changed, into a map keyed by
        // column name in upper case. The builder receives this map and not the store's code, so a
        // row read before the loop would keep the old regime.
        const QVariantMap lojaLida = [&] {
            Query q(banco.db());
            q.setSql(QStringLiteral("select * from LOJA where CDLOJA = '001'"));
            q.open();
            QVariantMap l;
            for (int i = 0; i < q.fieldCount(); ++i)
                l.insert(q.field(i).name().toUpper(), q.field(i).value());
            return l;
        }();
        for (const CasoRegistroIcms& c : kCasosRegistroIcms) {
            SCOPED_TRACE(QStringLiteral("regime %1 code \"%2\"").arg(static_cast<int>(regime)).arg(QLatin1String(c.codigo)).toStdString());
            nfe::NotaDocumentoNfe nota = nfe::InicioNotaDocumentoNfe(lojaLida, {{QStringLiteral("CFOP"), QStringLiteral("5102")}},
                                                                     QStringLiteral("42"), &relogio);
            nota.destinatario.nome = QStringLiteral("ACME INDUSTRIA LTDA");
            nota.destinatario.indicador = QStringLiteral("1");   // a contributor buying to resell
            nota.destinatario.cnpj = QStringLiteral("98765432000110");
            // The item is filled by hand, as no sale stands behind this document. It carries a
            // rate of 18 for the same reason as in the sale test: a taxed code at 0 % could be
            // refused for its rate.
            nfe::ItemDocumentoNfe i;
            i.codigo = QStringLiteral("A1");
            i.descricao = QStringLiteral("ACIDO");
            i.ncm = QStringLiteral("28070010");
            i.cfop = QStringLiteral("5102");
            i.unidade = QStringLiteral("LT");
            i.quantidade = 2;
            i.preco = 10;
            i.aliquota = 18;
            i.origem = QStringLiteral("0");
            // The code goes into both fields whatever its length. No database column limits it
            // here, so even a three-character code reaches the CST field, where a normal-regime
            // store must still give the result the table expects.
            i.especieTrib = i.cst = QLatin1String(c.codigo);
            nota.itens.push_back(i);
            const QString esperado = c.registro(regime);
            try {
                const QString linha = LinhaIcmsDoItem(nfe::MontaNotaDocumentoNfe(banco.db(), nota).linhas());
                EXPECT_TRUE(!esperado.isEmpty() && linha.startsWith(esperado + QStringLiteral("|0|"))) << linha.toStdString();
            } catch (const ErroDeEntrada& e) {
                // Just the fact of the refusal is checked here, not its text: it must match a code
                // for which the table has no record in this regime.
                EXPECT_TRUE(esperado.isEmpty()) << e.mensagem().toStdString();
            }
        }
    }
}

} // namespace

// ------------------------------------------------------------------ the substitution of the window and of the note

namespace {

// Two CSOSN 202 items (1 x 10,00 and 2 x 10,01, own 12 %, substitution 17,5 %) with a figure typed on
// the header: the substitution the sales window computes (SubstituicaoDaVenda with the header) is the
// note's vST, its items' shares in their bases; the items' own values alone give 1,65.
struct CasoSubstituicaoCabecalho {
    const char* nome;
    // Whole cents, so that the window's calculation and the database row start from the same exact
    // amount.
    qint64 desconto, frete;   // typed on the header, in cents
    const char* vST;
};

class SubstituicaoComCabecalhoNfe : public AmbienteNfe, public ::testing::WithParamInterface<CasoSubstituicaoCabecalho> {};

TEST_P(SubstituicaoComCabecalhoNfe, TheWindowsSubstitutionIsTheNotesOnTheSameShares)
{
    const CasoSubstituicaoCabecalho& c = GetParam();
    loja({{QStringLiteral("ESTADO"), QStringLiteral("SP")}, {QStringLiteral("CODCID"), 2}});
    cliente({{QStringLiteral("ESTRES"), QStringLiteral("SP")}});
    altera(QStringLiteral("IMPOSTOMERC"), QStringLiteral("CDMRC = 'A1'"),
           {{QStringLiteral("ESPECIETRIB"), QStringLiteral("202")}, {QStringLiteral("ICMSSUBSTITUICAO"), 17.5}});
    item(1, {{QStringLiteral("QUANTIDADE"), 1}, {QStringLiteral("PRUNIT"), 10}, {QStringLiteral("ICMS"), 12}});
    item(2, {{QStringLiteral("QUANTIDADE"), 2}, {QStringLiteral("PRUNIT"), 10.01}, {QStringLiteral("ICMS"), 12}});
    // SUBTOTAL is the two items together, 10.00 + 20.02. Dividing by 100.0 and not by 100 keeps
    // the cents if a case uses an amount that is not a whole number of reais.
    venda({{QStringLiteral("SUBTOTAL"), 30.02}, {QStringLiteral("DESCACRES"), c.desconto / 100.0},
           {QStringLiteral("FRETE"), c.frete / 100.0}});

    // The same two items described a second time for the window's function: quantity and unit
    // price in cents, then the own and the substitution rate. They must be changed together with
    // the item() calls above, or the test compares two different sales.
    const QList<LinhaSubstituicaoVenda> linhas{{{1, CentavosVenda(1000), {}}, 12, 17.5},
                                               {{2, CentavosVenda(1001), {}}, 12, 17.5}};
    CabecalhoPartilhaVenda cabecalho;
    cabecalho.desconto = CentavosVenda(c.desconto);
    cabecalho.frete = CentavosVenda(c.frete);
    const Decimal daJanela = SubstituicaoDaVenda(linhas, cabecalho);
    // Pins the window's result to the worked figure first. Otherwise the window and the note could
    // agree on the same wrong amount and the loop below would pass.
    EXPECT_EQ(FormataValorVenda(daJanela), QString::fromLatin1(c.vST));
    for (const EscritorNfe escritor : {EscritorNfe::Fandrovia, EscritorNfe::Nfe310Nova, EscritorNfe::Nfe310}) {
        SCOPED_TRACE(static_cast<int>(escritor));
        const nfe::NotaDaVendaNfe nota = nfe::ItensDaNotaVendaNfe(banco.db(), {QStringLiteral("001"), 100}, escritor);
        // Compares the texts of the two decimals, so the match is exact and no floating-point
        // tolerance is involved.
        EXPECT_EQ(nota.soma.vST.toString(), daJanela.toString());
        ASSERT_EQ(nota.itens.size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SubstituicaoComCabecalhoNfe,
    ::testing::Values(
        // 1,00 off: 0,33 and 0,67, bases 9,67 and 19,35: 0,53 + 1,07.
        CasoSubstituicaoCabecalho{"HeaderDiscount", 100, 0, "1,60"},
        // 2,00 of freight: 0,67 and 1,33, bases 10,67 and 21,35: 0,59 + 1,18.
        CasoSubstituicaoCabecalho{"HeaderFreight", 0, 200, "1,77"},
        // Both: bases 10,34 and 20,68: 0,57 + 1,14.
        CasoSubstituicaoCabecalho{"HeaderDiscountAndFreight", 100, 200, "1,71"}),
    [](const ::testing::TestParamInfo<CasoSubstituicaoCabecalho>& i) { return std::string(i.param.nome); });

} // namespace
