// The tax groups after an NF-e item's I record and the note's totals: the destination share (NA)
// of the full writers, the short writers' ICMS and IPI records, PIS and COFINS, and W02, each byte
// for byte; a checker reads every note back and finds each tax total equal to its items' fields.
#include "tests/fiscal/AmbienteNfe.h"

#include "fiscal/nfe/PisCofinsNfe.h"

#include <map>

namespace {

using nfe::EscritorNfe;

// Fixture for the tests that need a database. Its helpers change rows of the sale, and nothing is
// written until a test builds a note, so several changes can be stacked and the next note sees
// them together.
class TributosNfe : public AmbienteNfe {
protected:
    // A store in RJ selling 2 x 50 of A1 (origin 0) to a final consumer, CFOP 6102, under CSOSN 102
    // (indicator 9), then the changes.
    void consumidorEm(const char* uf, const QVariantMap& item = {})
    {
        // Both CONSUMIDOR and INDIEDEST are set here, because later tests change one of them alone
        // and need the other to hold still.
        cliente({{QStringLiteral("ESTRES"), QString::fromLatin1(uf)}, {QStringLiteral("CONSUMIDOR"), QStringLiteral("S")},
                 {QStringLiteral("INDIEDEST"), QStringLiteral("9")}});
        QVariantMap v{{QStringLiteral("QUANTIDADE"), 2}, {QStringLiteral("PRUNIT"), 50}, {QStringLiteral("CFOP"), QStringLiteral("6102")}};
        // The caller's values go in after the defaults, and inserting an existing key replaces its
        // value. Passing CFOP 6404 therefore changes the CFOP and keeps 2 x 50.
        for (auto it = item.begin(); it != item.end(); ++it)
            v.insert(it.key(), it.value());
        // The parameter item hides the fixture's method of the same name, so the call needs
        // this->.
        this->item(1, v);
    }
    // Touches the tax row of A1 alone; tests with other products insert their own rows.
    void imposto(const QVariantMap& valores) { altera(QStringLiteral("IMPOSTOMERC"), QStringLiteral("CDMRC = 'A1'"), valores); }
    // The sale's own amounts, each distinct.
    void valoresDaVenda()
    {
        // 100 + 7 + 3 + 2 makes the 112 of TOTBOLETO. The 9 of STRIB belongs to no such sum and
        // stands in none of the W02 lines expected below, so a substitution total copied from the
        // sale instead of summed from the items would show.
        venda({{QStringLiteral("SUBTOTAL"), 100}, {QStringLiteral("FRETE"), 7}, {QStringLiteral("VALSEGURO"), 3},
               {QStringLiteral("OUTRASDESP"), 2}, {QStringLiteral("TOTBOLETO"), 112}, {QStringLiteral("STRIB"), 9}});
    }
    // Builds a new note at each call, so it reflects the rows as they are at that moment. Meant
    // for sales of one item: a second NA record fails the check inside, and no record gives a null
    // string, which equals QString().
    QString linhaNa(EscritorNfe escritor = EscritorNfe::Nfe400)
    {
        const QStringList na = registros(nota(escritor), QStringLiteral("NA"));
        EXPECT_LE(na.size(), 1);
        // value(0) returns a default string on an empty list, where an index would be out of
        // range.
        return na.value(0);
    }
};

// ------------------------------------------------------------------ NA

struct CasoNa {
    const char* nome;
    const char* ufLoja;
    const char* ufCliente;
    const char* origem;
    const char* na;
};

class PartilhaNfeTest : public TributosNfe, public ::testing::WithParamInterface<CasoNa> {};

// Each case changes only the two states and the product's origin; amounts, customer flags and CFOP
// stay those of consumidorEm.
TEST_P(PartilhaNfeTest, WholeRecordByteForByte)
{
    const CasoNa& c = GetParam();
    loja({{QStringLiteral("ESTADO"), QString::fromLatin1(c.ufLoja)}});
    imposto({{QStringLiteral("ORIGMERC"), QString::fromLatin1(c.origem)}});
    consumidorEm(c.ufCliente);
    // The note is built by hand, not through nota(), because its somas() are read after monta()
    // has filled them.
    nfe::NotaVendaNfe n(EscritorNfe::Nfe400, banco.db(), {QStringLiteral("001"), 100}, &relogio);
    const QStringList na = registros(conferidaVenda(n.monta(QStringLiteral("42"))), QStringLiteral("NA"));
    EXPECT_EQ(na, QStringList{QString::fromLatin1(c.na)});
    // The lines below index na[0], so an empty list has to end the test here.
    ASSERT_EQ(na.size(), 1);
    EXPECT_EQ(na[0].count(QLatin1Char('|')), 10) << "nine fields and the closing bar";
    // Section 0 is the tag, so section 8 is the eighth field, the destination's ICMS. The running
    // total must equal the rounded value as written in the record.
    EXPECT_DOUBLE_EQ(n.somas().partilhaDestino, na[0].section(QLatin1Char('|'), 8, 8).toDouble());
    EXPECT_DOUBLE_EQ(n.somas().partilhaRemetente, 0);
}

// The destination's ICMS is the gap between the two rates on the base: RJ to MG gives 18 - 12 = 6
// % of 100,00, so 6.00. Origin 1 lowers the interstate rate to 4 and the gap becomes 14, while
// origin 5 keeps 12. The third field is the FCP percentage and the seventh its value; SP and ES
// have 0 there and still get a whole record.
INSTANTIATE_TEST_SUITE_P(
    Estados, PartilhaNfeTest,
    ::testing::Values(CasoNa{"RjToMg", "RJ", "MG", "0", "NA|100.00|100.00|2.00|18.00|12.00|100|2.00|6.00|0.00|"},
                      CasoNa{"RjToSp", "RJ", "SP", "0", "NA|100.00|100.00|0.00|18.00|12.00|100|0.00|6.00|0.00|"},
                      CasoNa{"RjToRo", "RJ", "RO", "0", "NA|100.00|100.00|2.00|17.50|7.00|100|2.00|10.50|0.00|"},
                      CasoNa{"RjToMgImported", "RJ", "MG", "1", "NA|100.00|100.00|2.00|18.00|4.00|100|2.00|14.00|0.00|"},
                      CasoNa{"RjToMgOrigin5", "RJ", "MG", "5", "NA|100.00|100.00|2.00|18.00|12.00|100|2.00|6.00|0.00|"},
                      CasoNa{"RjToEs", "RJ", "ES", "0", "NA|100.00|100.00|0.00|17.00|7.00|100|0.00|10.00|0.00|"},
                      CasoNa{"RjToAl", "RJ", "AL", "0", "NA|100.00|100.00|1.00|18.00|7.00|100|1.00|11.00|0.00|"},
                      CasoNa{"SpToRj", "SP", "RJ", "0", "NA|100.00|100.00|2.00|20.00|12.00|100|2.00|8.00|0.00|"}),
    [](const ::testing::TestParamInfo<CasoNa>& i) { return std::string(i.param.nome); });

// The short 4.00 writer declares the destination share too: the authority refuses an interstate sale
// to a final consumer without it. The same record, and its totals, as the full writers'.
TEST_F(TributosNfe, TheShortWriterWritesTheShareAsTheFullOnesDo)
{
    consumidorEm("MG");
    const QString na = linhaNa(EscritorNfe::Nfe400);
    // The full writer's line is pinned first, so the comparison with the short writer rests on a
    // known record and not on two empty strings.
    EXPECT_EQ(na, QStringLiteral("NA|100.00|100.00|2.00|18.00|12.00|100|2.00|6.00|0.00|"));
    EXPECT_EQ(linhaNa(EscritorNfe::Pardumix), na);
    const nfe::ArquivoNfe curta = nota(EscritorNfe::Pardumix);
    EXPECT_EQ(registros(curta, QStringLiteral("W04c")), registros(nota(EscritorNfe::Nfe400), QStringLiteral("W04c")));
    // The customer moves to the store's own state while the consumer flag and the indicator stay,
    // so the state alone removes the record.
    cliente({{QStringLiteral("ESTRES"), QStringLiteral("RJ")}});
    EXPECT_EQ(linhaNa(EscritorNfe::Pardumix), QString()) << "no share inside the state";
}

// Starts from a sale that has the record and breaks one condition at a time, putting each back
// before the next. A condition left broken would make the later checks pass for the wrong reason.
TEST_F(TributosNfe, NoRecordOutsideAnInterstateConsumerSale)
{
    consumidorEm("MG");
    // The flag is compared exactly: a lower-case s counts as no consumer, just like an empty one.
    for (const char* flag : {"N", "", "s"}) {
        cliente({{QStringLiteral("CONSUMIDOR"), QString::fromLatin1(flag)}});
        EXPECT_EQ(linhaNa(), QString()) << "consumer flag \"" << flag << '"';
    }
    // The flag goes back to S so that the CFOP is what closes the record in the next loop.
    cliente({{QStringLiteral("CONSUMIDOR"), QStringLiteral("S")}});
    for (const char* cfop : {"6404", "5405"}) {
        // There is no where clause; the sale has one item, so this changes that one.
        banco.exec(QStringLiteral("update MERCVENDAS set CFOP = '%1'").arg(QLatin1String(cfop)));
        cliente({{QStringLiteral("INDIEDEST"), QStringLiteral("1")}});   // CSOSN 500 for these CFOPs
        EXPECT_EQ(linhaNa(), QString()) << cfop;
    }
    // CFOP and indicator return to the values that open a record before the states are tried.
    banco.exec(QStringLiteral("update MERCVENDAS set CFOP = '6102'"));
    cliente({{QStringLiteral("INDIEDEST"), QStringLiteral("9")}});
    for (const char* uf : {"RJ", "EX"}) {
        cliente({{QStringLiteral("ESTRES"), QString::fromLatin1(uf)}});
        EXPECT_EQ(linhaNa(), QString()) << uf;
    }
    // The loop left the customer in EX. With SP as destination and MG as issuer the sale is still
    // between states, so only the issuer's state can explain the missing record.
    cliente({{QStringLiteral("ESTRES"), QStringLiteral("SP")}});
    loja({{QStringLiteral("ESTADO"), QStringLiteral("MG")}});
    EXPECT_EQ(linhaNa(), QString()) << "an issuer outside RJ and SP";
    loja({{QStringLiteral("ESTADO"), QStringLiteral("RJ")}});
    // The same customer with the store back in RJ gets its record, which shows that the empty
    // result just before came from the issuer's state and not from something left over.
    EXPECT_FALSE(linhaNa().isEmpty());
}

TEST_F(TributosNfe, TheSituation60TableOnlyWhereTheWriterTakesIt)
{
    // A substitution CFOP: the ICMS group's rate is 0, so only the situation-60 table opens a record.
    consumidorEm("MG", {{QStringLiteral("CFOP"), QStringLiteral("6404")}});
    // Both codes are stored, the CSOSN and the CST, so the regime of the store and the writer
    // decide which of them counts.
    imposto({{QStringLiteral("ESPECIETRIB"), QStringLiteral("500")}, {QStringLiteral("CST"), QStringLiteral("60")}});
    const QString whole = QStringLiteral("NA|100.00|100.00|2.00|18.00|12.00|100|2.00|6.00|0.00|");
    // CST 60 is the code of a store that pays its own ICMS: a Simples store's item is under CSOSN 500.
    loja({{QStringLiteral("TP1"), QStringLiteral("3")}});
    EXPECT_EQ(linhaNa(EscritorNfe::Fandrovia), whole);
    EXPECT_EQ(linhaNa(EscritorNfe::SubLimite), whole);
    cliente({{QStringLiteral("INDIEDEST"), QStringLiteral("1")}});   // CSOSN 500, whatever the stored CST
    EXPECT_EQ(linhaNa(EscritorNfe::Nfe400), QString());
    EXPECT_EQ(linhaNa(EscritorNfe::Corvanti), QString());
    // The Fandrovia notes below need a store that pays its own ICMS, whatever the two notes above
    // worked with.
    loja({{QStringLiteral("TP1"), QStringLiteral("3")}});
    // Every pair the general table opens is whole under this table too.
    for (const char* uf : {"SP", "AL"}) {
        cliente({{QStringLiteral("ESTRES"), QString::fromLatin1(uf)}});
        // Ten bars mean nine fields and the closing bar. Only the shape is checked here; the rates
        // of these pairs are pinned in PartilhaNfeTest.
        EXPECT_EQ(linhaNa(EscritorNfe::Fandrovia).count(QLatin1Char('|')), 10) << uf;
    }
    cliente({{QStringLiteral("ESTRES"), QStringLiteral("EX")}});
    EXPECT_EQ(linhaNa(EscritorNfe::Fandrovia), QString());
}

TEST_F(TributosNfe, TwoItemsTwoRecordsAndTheTotalsAreTheirSums)
{
    consumidorEm("MG");
    // The discount is per unit: 3 x (10,50 - 0,50) = 30,00. The FCP is then 2 % = 0,60 and the
    // destination's ICMS 6 % = 1,80.
    item(2, {{QStringLiteral("QUANTIDADE"), 3}, {QStringLiteral("PRUNIT"), 10.5}, {QStringLiteral("DESCONTO"), 0.5},
             {QStringLiteral("CFOP"), QStringLiteral("6102")}});
    nfe::NotaVendaNfe n(EscritorNfe::Nfe400, banco.db(), {QStringLiteral("001"), 100}, &relogio);
    const nfe::ArquivoNfe arquivo = conferidaVenda(n.monta(QStringLiteral("42")));
    EXPECT_EQ(registros(arquivo, QStringLiteral("NA")),
              (QStringList{"NA|100.00|100.00|2.00|18.00|12.00|100|2.00|6.00|0.00|",
                           "NA|30.00|30.00|2.00|18.00|12.00|100|0.60|1.80|0.00|"}));
    EXPECT_DOUBLE_EQ(n.somas().partilhaDestino, 6 + 1.8);
    // The free issuer's layout keeps the sharing totals in their own records after W02.
    EXPECT_EQ(arquivo.registro(QStringLiteral("W04e")).campo(1), QStringLiteral("7.80"));   // a number, no blanks after it
    // W04g is the issuer's part, still written when it is zero. W04c is the FCP, 2,00 + 0,60.
    EXPECT_EQ(arquivo.registro(QStringLiteral("W04g")).campo(1), QStringLiteral("0.00"));
    EXPECT_EQ(arquivo.registro(QStringLiteral("W04c")).campo(1), QStringLiteral("2.60"));
}

// ------------------------------------------------------------------ short writers' ICMS and IPI

struct CasoCurto {
    // One short-writer case: the changes to the product's tax row and to the item, and the exact
    // ICMS line they must give. An empty map leaves the row as the environment made it.
    const char* nome;
    EscritorNfe escritor;
    QVariantMap imposto;   // IMPOSTOMERC of A1 (CST "00", ESPECIETRIB "101", origin "0")
    QVariantMap item;      // the one item (2.5 x 10, CFOP 5102)
    const char* subgrupo;
};

class CurtoNfeTest : public TributosNfe, public ::testing::WithParamInterface<CasoCurto> {};

// Checks the ICMS subgroup at its fixed place in the file, then that building the note left the
// stored ICMS of the item alone.
TEST_P(CurtoNfeTest, TheSubgroupLineAsTheItemHoldsIt)
{
    const CasoCurto& c = GetParam();
    // The credit percentage of the N10c lines: 1,25 % of 20,00 is 0,25, and of the default 2,5 x
    // 10 it is 0,3125, written 0.31.
    loja({{QStringLiteral("PERCENTUAL"), 1.25}});
    // A cost that no expected line contains. For N08 the retained base is 3 x 6 = 18,00 from
    // CUSTOSUBST; taken from this cost it would be 15,00.
    banco.exec(QStringLiteral("update MERCAD set CUSTO = 5 where CDMRC = 'A1'"));
    if (!c.imposto.isEmpty())
        imposto(c.imposto);
    // A CST is the code of a store of the normal regime; a Simples store's item declares its CSOSN.
    if (c.imposto.contains(QStringLiteral("CST")))
        loja({{QStringLiteral("TP1"), QStringLiteral("3")}});
    // An empty map means the default item, so those cases work on 25,00 and CFOP 5102.
    item(1, c.item);
    const QStringList linhas = nota(c.escritor).linhas();
    ASSERT_GE(linhas.size(), 14);
    // M, the N opener and the subgroup must follow one another directly. A record slipped in
    // anywhere earlier shifts the slice and fails every case.
    EXPECT_EQ(linhas.mid(11, 3), (QStringList{QStringLiteral("M||"), QStringLiteral("N|"), QString::fromLatin1(c.subgrupo)}));
    // No write-back in the short writers.
    banco.db().defaultTransaction().commitRetaining();
    // A case without ICMS gives an invalid QVariant, which converts to 0, so the same comparison
    // serves for items that never had a rate.
    EXPECT_EQ(gravado(QStringLiteral("select ICMS from MERCVENDAS")).value(0).toDouble(),
              c.item.value(QStringLiteral("ICMS")).toDouble());
}

// The substitution is worked on the base with the freight and then reduced by the own ICMS. For
// N03, 35,5 % of 110,00 is 39,05, less 19,80 leaves 19,25; for N10f, 20 % of 20,00 is 4,00, less
// 3,60 leaves 0,40. The retained values of N08 and N10g go by the quantity instead: 3 x 0,9 =
// 2,70.
INSTANTIATE_TEST_SUITE_P(
    Itens, CurtoNfeTest,
    ::testing::Values(
        // The substitution's 20 % of 20,00 less the own 18 %.
        CasoCurto{"N10f", EscritorNfe::Nfe310, {{"ESPECIETRIB", "202"}, {"ICMSSUBSTITUICAO", 20}},
                  {{"QUANTIDADE", 2}, {"PRUNIT", 10}, {"ICMS", 18}},
                  "N10f|0|202|4|0.00||20.00|20.00|0.40|"},
        CasoCurto{"N10c", EscritorNfe::Nfe310Nova, {}, {{"QUANTIDADE", 2}, {"PRUNIT", 10}}, "N10c|0|101|1.25|0.25|"},
        // The retained base is the product's of a unit (CUSTOSUBST), not its cost.
        CasoCurto{"N08", EscritorNfe::Nfe310, {{"CST", "60"}, {"VLRICMSST", 0.9}, {"CUSTOSUBST", 6}}, {{"QUANTIDADE", 3}},
                  "N08|0|60|18.00|2.70|"},
        // The product keeps the retained base and ICMS of one unit.
        CasoCurto{"N10gByTheQuantity", EscritorNfe::Nfe310Nova,
                  {{"ESPECIETRIB", "500"}, {"VLRICMSST", 0.9}, {"CUSTOSUBST", 4}}, {{"QUANTIDADE", 3}},
                  "N10g|0|500|12.00|2.70|"},
        // The base with the freight; the substitution at 35,5 % less the own 18 %.
        CasoCurto{"N03", EscritorNfe::Nfe310, {{"CST", "10"}, {"ICMSSUBSTITUICAO", 35.5}},
                  {{"QUANTIDADE", 1}, {"PRUNIT", 100}, {"ICMS", 18}, {"FRETE", 10}},
                  "N03|0|10|1|110.00|18.00|19.80|5|||110.00|35.50|19.25|"},
        CasoCurto{"N10", EscritorNfe::Nfe310Nova, {{"CST", "90"}, {"ORIGMERC", "1"}},
                  {{"QUANTIDADE", 4}, {"PRUNIT", 2.5}, {"ICMS", 12}}, "N10|1|90|3|10.00||12.00|1.20|||||||||"},
        CasoCurto{"N02WithTheFreight", EscritorNfe::Nfe310, {{"CST", "00"}},
                  {{"QUANTIDADE", 1}, {"PRUNIT", 100}, {"ICMS", 18}, {"FRETE", 10}}, "N02|0|00|3|110.00|18.00|19.80|"},
        CasoCurto{"N06", EscritorNfe::Nfe310, {{"CST", "40"}}, {}, "N06|0|40|||"},
        CasoCurto{"PardumixN10c", EscritorNfe::Pardumix, {}, {}, "N10c|0|101|1.25|0.31|"},
        CasoCurto{"PardumixN10gWithoutRetainedValues", EscritorNfe::Pardumix, {{"ESPECIETRIB", "500"}}, {{"CFOP", "6404"}},
                  "N10g|0|500|0.00|0.00|0.00||||"}),
    [](const ::testing::TestParamInfo<CasoCurto>& i) { return std::string(i.param.nome); });

// The stored CSOSN is 101 throughout. Indicator 9 turns it into 102, which carries no credit, and
// indicator 1 lets 101 and its credit through.
TEST_F(TributosNfe, PardumixByTheIndicatorAndTheStoreOfTheNote)
{
    cliente({{QStringLiteral("INDIEDEST"), QStringLiteral("9")}});
    item(1);
    EXPECT_EQ(registros(nota(EscritorNfe::Pardumix), QStringLiteral("N10d")), QStringList{"N10d|0|102|"});
    // The credit percentage of the store the sale names as issuer.
    banco.exec(QStringLiteral("insert into LOJA (CDLOJA, ESTADO, PERCENTUAL) values ('002', 'RJ', 3.95);"
                              "update LOJA set PERCENTUAL = 1.25 where CDLOJA = '001';"
                              "update CABVENDAS set CDLOJA3 = '002'"));
    // To a contributor, who takes it.
    cliente({{QStringLiteral("INDIEDEST"), QStringLiteral("1")}});
    // 3,95 % of 25,00 is 0,9875, written 0.99. Had the percentage come from store 001, the line
    // would read 1.25 and 0.31.
    EXPECT_EQ(registros(nota(EscritorNfe::Nfe310), QStringLiteral("N10c")), QStringList{"N10c|0|101|3.95|0.99|"});
}

TEST_F(TributosNfe, TheApproximateTaxesInM)
{
    loja({{QStringLiteral("PERCSIMPLES"), 6}});
    // 3 x (10 - 0,50) = 28,50, and 6 % of it is 1,71.
    item(1, {{QStringLiteral("QUANTIDADE"), 3}, {QStringLiteral("PRUNIT"), 10}, {QStringLiteral("DESCONTO"), 0.5}});
    // The discount takes the whole price, so there is nothing to tax and M stays empty instead of
    // showing 0.00.
    item(2, {{QStringLiteral("QUANTIDADE"), 1}, {QStringLiteral("PRUNIT"), 10}, {QStringLiteral("DESCONTO"), 10}});
    // The four writers agree on these lines although their layouts differ, so a change to one of
    // them alone fails here.
    const std::pair<EscritorNfe, QStringList> casos[] = {
        {EscritorNfe::Nfe310, {"M|1.71|", "M||"}},
        {EscritorNfe::Nfe310Nova, {"M|1.71|", "M||"}},
        {EscritorNfe::Pardumix, {"M|1.71|", "M||"}},
        {EscritorNfe::Nfe400, {"M|1.71|", "M||"}},
    };
    for (const auto& [escritor, m] : casos) {
        regimeDoBotao(escritor);
        nfe::NotaVendaNfe n(escritor, banco.db(), {QStringLiteral("001"), 100}, &relogio);
        const nfe::ArquivoNfe arquivo = conferidaVenda(n.monta(QStringLiteral("42")));
        EXPECT_EQ(registros(arquivo, QStringLiteral("M")), m);
        EXPECT_DOUBLE_EQ(n.somas().tributosAproximados, 1.71);
        // The line ends with a bar, so the last section is empty and the one before it holds the
        // last field. Counting from the end works for the 16 fields of 3.10 and the 20 of 4.00
        // alike.
        EXPECT_EQ(arquivo.registro(QStringLiteral("W02")).linha().section(QLatin1Char('|'), -2, -2), QStringLiteral("1.71"));
    }
}

// Looks at the running totals themselves, first for a CSOSN and then for a CST, since both feed
// baseSt and valorSt but only the first sets marcaSt.
TEST_F(TributosNfe, TheShortWritersSubstitutionSums)
{
    imposto({{QStringLiteral("ESPECIETRIB"), QStringLiteral("202")}});
    item(1, {{QStringLiteral("QUANTIDADE"), 2}, {QStringLiteral("PRUNIT"), 10}, {QStringLiteral("ICMS"), 18}});
    nfe::NotaVendaNfe n(EscritorNfe::Nfe310, banco.db(), {QStringLiteral("001"), 100}, &relogio);
    conferidaVenda(n.monta(QStringLiteral("42")));
    EXPECT_TRUE(n.somas().marcaSt);
    EXPECT_DOUBLE_EQ(n.somas().baseSt, 20);
    // This test has set no substitution rate yet. The value is 0, not the -3,60 that taking the
    // own 18 % off nothing would leave, while the base of 20 is still counted.
    EXPECT_DOUBLE_EQ(n.somas().valorSt, 0);

    // 35,5 % of 100,00 less the own 18 %: CST 10, of a store of the normal regime.
    loja({{QStringLiteral("TP1"), QStringLiteral("3")}});
    // ESPECIETRIB stays 202 in the row; with TP1 at 3 the CST is what counts.
    imposto({{QStringLiteral("CST"), QStringLiteral("10")}, {QStringLiteral("ICMSSUBSTITUICAO"), 35.5}});
    banco.exec(QStringLiteral("update MERCVENDAS set QUANTIDADE = 1, PRUNIT = 100"));
    nfe::NotaVendaNfe st(EscritorNfe::Nfe310Nova, banco.db(), {QStringLiteral("001"), 100}, &relogio);
    conferidaVenda(st.monta(QStringLiteral("42")));
    // marcaSt stays false although there is a substitution value, so it cannot be read as a sign
    // that valorSt is above zero.
    EXPECT_FALSE(st.somas().marcaSt);
    EXPECT_DOUBLE_EQ(st.somas().valorSt, 17.5);
}

TEST_F(TributosNfe, AShortWritersItemWithoutAnIcmsRecordStopsTheNote)
{
    item(1);
    item(2, {{QStringLiteral("CFOP"), QStringLiteral("5949")}});
    // Gives the whole message with the code put in, so the wording and the product it names are
    // pinned as well as the refusal. An empty code leaves the quotes empty.
    const auto mensagem = [](const QString& codigo) {
        return QStringLiteral("O produto A1 (ACIDO) tem a situação tributária do ICMS \"%1\", para a qual a Nf-e de uma loja do "
                              "Simples Nacional não tem registro: escolha o código no campo \"CSOSN\" da aba \"ICMS / IPI\" "
                              "do cadastro do produto e gere de novo: a Nf-e não foi gerada.")
            .arg(codigo);
    };
    for (const char* codigo : {"30", "20", ""}) {
        imposto({{QStringLiteral("ESPECIETRIB"), QString::fromLatin1(codigo)}});
        // The three short writers must refuse with the same text, for unknown codes and for an
        // empty one.
        for (const EscritorNfe escritor : {EscritorNfe::Nfe310, EscritorNfe::Nfe310Nova, EscritorNfe::Pardumix})
            EXPECT_EQ(recusa(escritor), mensagem(QLatin1String(codigo)));
    }
    // A product without a tax row has no code either.
    banco.exec(QStringLiteral("delete from IMPOSTOMERC"));
    // No row and an empty code end in the same refusal, so a missing tax row cannot pass as some
    // default situation.
    EXPECT_EQ(recusa(EscritorNfe::Nfe310), mensagem(QString()));
    // CSOSN 202 with its IPI group in the 3.10 and 4.00 writers alike.
    banco.exec(QStringLiteral("insert into IMPOSTOMERC (CDMRC, CST, ESPECIETRIB) values ('A1', '00', '202')"));
    // An empty refusal means that the note was built.
    EXPECT_EQ(recusa(EscritorNfe::Nfe310), QString());
    // The indicator and the CFOP of both items are brought to an ordinary sale inside the state
    // before the full writer is tried.
    cliente({{QStringLiteral("INDIEDEST"), QStringLiteral("1")}});
    banco.exec(QStringLiteral("update MERCVENDAS set CFOP = '5102'"));
    EXPECT_EQ(recusa(EscritorNfe::Fandrovia), QString());
}

// ------------------------------------------------------------------ PIS and COFINS

struct CasoPisCofins {
    // One code and the three lines expected for each of the two taxes, an unused line being an
    // empty string.
    const char* codigo;
    QStringList pis;
    QStringList cofins;
};

// Needs no database, as the group is worked out from the tax, the code and the value alone. On
// 18,00 the PIS is 0,117, written 0.12, and the COFINS 0,54. Code 99 writes zeros whatever the
// value.
TEST(PisCofinsNfeTest, EachCodeItsLines)
{
    // Q 2, U 10, D 1: the value after the discount is 18.
    const CasoPisCofins casos[] = {
        {"01", {"Q", "Q02|01|18.00|0.65|0.12", ""}, {"S", "S02|01|18.00|3.00|0.54", ""}},
        {"02", {"Q", "Q02|02|18.00|0.65|0.12", ""}, {"S", "S02|02|18.00|3.00|0.54", ""}},
        {"99", {"Q", "Q05|99|0.00", "Q10|0.0000|0.0000"}, {"S", "S05|99|0.00", "S09|0.0000|0.0000"}},
        {"04", {"Q", "Q04|04", ""}, {"S", "S04|04", ""}},
        {"09", {"Q", "Q04|09", ""}, {"S", "S04|09", ""}},
        {"", {"", "", ""}, {"", "", ""}},
        {" 1", {"", "", ""}, {"", "", ""}},
        {"01 ", {"", "", ""}, {"", "", ""}},
    };
    // The code is matched exactly: with a blank before or after it, it is unknown and gives three
    // empty lines, just as an empty code does.
    for (const CasoPisCofins& c : casos) {
        for (const auto tributo : {nfe::PisCofinsNfe::Pis, nfe::PisCofinsNfe::Cofins}) {
            const nfe::PisCofinsNfe g = nfe::GrupoPisCofins(tributo, QLatin1String(c.codigo), 2 * (10.0 - 1));
            QStringList l;
            // These lines have no closing bar, unlike the same records read from a finished note,
            // such as Q02|02|3.90|0.65|0.03| in the next test.
            for (const nfe::RegistroNfe& r : g.linhas)
                l << r.linha();
            EXPECT_EQ(l, tributo == nfe::PisCofinsNfe::Pis ? c.pis : c.cofins) << '"' << c.codigo << '"';
        }
    }
}

// Both items are worth 3,90, with taxes of 0,02535 and 0,117, written 0.03 and 0.12. The totals
// must be 0.06 and 0.24; the rates applied to the 7,80 of the note would give 0.05 and 0.23, and
// W02 would no longer match its items.
TEST_F(TributosNfe, PisAndCofinsCloseEachItemAndTheirTotalsAreTheWrittenValues)
{
    imposto({{QStringLiteral("TIPOPIS"), QStringLiteral("02")}, {QStringLiteral("ESPECIECOFINS"), QStringLiteral("02")}});
    item(1, {{QStringLiteral("QUANTIDADE"), 1}, {QStringLiteral("PRUNIT"), 3.9}});
    item(2, {{QStringLiteral("QUANTIDADE"), 1}, {QStringLiteral("PRUNIT"), 4.9}, {QStringLiteral("DESCONTO"), 1}});
    for (const EscritorNfe escritor : {EscritorNfe::Nfe400, EscritorNfe::Nfe310}) {
        const nfe::ArquivoNfe arquivo = nota(escritor);
        const QStringList linhas = arquivo.linhas();
        const qsizetype s02 = linhas.indexOf(QStringLiteral("S02|02|3.90|3.00|0.12|"));
        // indexOf gives -1 when the line is missing, and the slice below starts three lines
        // earlier; this stops both cases.
        ASSERT_GT(s02, 3);
        EXPECT_EQ(linhas.mid(s02 - 3, 4), (QStringList{"Q|", "Q02|02|3.90|0.65|0.03|", "S|", "S02|02|3.90|3.00|0.12|"}));
        EXPECT_TRUE(linhas.value(s02 + 1).startsWith(QStringLiteral("H|2"))) << "the groups close the item";
        const nfe::RegistroNfe w02 = arquivo.registro(QStringLiteral("W02"));
        // The 4.00 layout has four fields more before COFINS: the three of the FCP and the
        // returned IPI. PIS is the field just before it in both layouts.
        const int cofins = escritor == EscritorNfe::Nfe400 ? 17 : 13;
        EXPECT_EQ(w02.campo(cofins), QStringLiteral("0.24"));
        EXPECT_EQ(w02.campo(cofins - 1), QStringLiteral("0.06"));
    }
}

// ------------------------------------------------------------------ W02

struct CasoW02 {
    // One case of the totals: the writer, the customer that decides between a sale inside the
    // state and one between states, the changes to product and item, and the complete W02 line.
    const char* nome;
    EscritorNfe escritor;
    const char* ufCliente;
    const char* consumidor;
    const char* indicador;
    QVariantMap imposto;
    QVariantMap item;
    const char* w02;
};

class TotaisNfeTest : public TributosNfe, public ::testing::WithParamInterface<CasoW02> {};

TEST_P(TotaisNfeTest, ByteForByte)
{
    const CasoW02& c = GetParam();
    // These amounts are in every case, so the freight, the insurance and the other expenses have
    // to appear both in their own fields and in the note's total.
    valoresDaVenda();
    cliente({{QStringLiteral("ESTRES"), QString::fromLatin1(c.ufCliente)},
             {QStringLiteral("CONSUMIDOR"), QString::fromLatin1(c.consumidor)},
             {QStringLiteral("INDIEDEST"), QString::fromLatin1(c.indicador)}});
    if (!c.imposto.isEmpty())
        imposto(c.imposto);
    // A CST is the code of a store that pays its own ICMS.
    if (c.imposto.contains(QStringLiteral("CST")))
        loja({{QStringLiteral("TP1"), QStringLiteral("3")}});
    item(1, c.item);
    const nfe::ArquivoNfe arquivo = nota(c.escritor);
    const QStringList linhas = arquivo.linhas();
    // The opener of the totals group is searched for because its position depends on the writer
    // and the item; W02 must be the very next line.
    const qsizetype w = linhas.indexOf(QStringLiteral("W|"));
    ASSERT_GT(w, 0);
    EXPECT_EQ(linhas.value(w + 1), QString::fromLatin1(c.w02));
    const nfe::LayoutNfe layout = nfe::LayoutDoEscritor(c.escritor);
    // 4.00 has 20 fields, plus the three sharing totals in the general layout; 3.10 lacks four of
    // the 20. The count also catches a field lost at the end of the line.
    EXPECT_EQ(arquivo.registro(QStringLiteral("W02")).quantidade(),
              layout == nfe::LayoutNfe::V400 ? 23 : layout == nfe::LayoutNfe::V400Simples ? 20 : 16);
}

// These items are worth 100, 100 and 20. With the last, the note's total is 20 + 7 + 3 + 2 = 32
// and not the stored 112, so a total copied from TOTBOLETO would fail.
const QVariantMap kW02Item{{"QUANTIDADE", 2}, {"PRUNIT", 50}, {"CFOP", "6102"}};
const QVariantMap kW02N03{{"QUANTIDADE", 1}, {"PRUNIT", 100}, {"ICMS", 18}};
const QVariantMap kW02Curto{{"QUANTIDADE", 2}, {"PRUNIT", 10}, {"ICMS", 18}};

// The sale's freight, insurance and other expenses enter the ICMS base but not that of PIS and
// COFINS: 100 + 12 = 112,00 taxed at 18 % is 20,16, while PIS stays 0,65 % of 100,00. In the B
// forms, 20 % of 32,00 is 6,40, less the own 5,76 leaves 0,64, and the total becomes 32,64.
INSTANTIATE_TEST_SUITE_P(
    Formas, TotaisNfeTest,
    ::testing::Values(
        // Within the state the destination's shares are absent (empty), never blanks.
        CasoW02{"FullWithinTheState", EscritorNfe::SubLimite, "RJ", "N", "1", {}, kW02Item,
                "W02|112.00|20.16|0.00|2.24|0.00|0.00|0.00|0.00|100.00|7.00|3.00|0.00|0.00|0.00|0.00|0.65|3.00|2.00|112.00|0.00|0.00|||"},
        // Between states to a consumer the destination's shares (the FCP, the destination's and the
        // issuer's ICMS) are numbers in the layout's form, without blanks.
        CasoW02{"SubLimitInterstateConsumer", EscritorNfe::SubLimite, "MG", "S", "9", {}, kW02Item,
                "W02|112.00|13.44|0.00|0.00|0.00|0.00|0.00|0.00|100.00|7.00|3.00|0.00|0.00|0.00|0.00|0.65|3.00|2.00|112.00|0.00|2.24|6.72|0.00|"},
        CasoW02{"FullInterstateConsumer", EscritorNfe::Nfe400, "MG", "S", "9", {}, kW02Item,
                "W02|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|100.00|7.00|3.00|0.00|0.00|0.00|0.00|0.65|3.00|2.00|112.00|0.00|"},
        CasoW02{"FullWithN03", EscritorNfe::Fandrovia, "RJ", "N", "1",
                {{"CST", "10"}, {"ICMSSUBSTITUICAO", 35.5}}, kW02N03,
                "W02|112.00|20.16|0.00|0.00|112.00|19.60|0.00|0.00|100.00|7.00|3.00|0.00|0.00|0.00|0.00|0.65|3.00|2.00|131.60|0.00|"},
        CasoW02{"Nova310FormA", EscritorNfe::Nfe310Nova, "RJ", "N", "1",
                {{"CST", "10"}, {"ICMSSUBSTITUICAO", 35.5}}, kW02N03,
                "W02|112.00|20.16|0.00|112.00|19.60|100.00|7.00|3.00|0.00|0.00|0.00|0.65|3.00|2.00|131.60|0.00|"},
        CasoW02{"Old310FormA", EscritorNfe::Nfe310, "RJ", "N", "1", {{"CST", "10"}, {"ICMSSUBSTITUICAO", 35.5}},
                kW02N03, "W02|112.00|20.16|0.00|112.00|19.60|100.00|7.00|3.00|0.00|0.00|0.00|0.65|3.00|2.00|131.60|0.00|"},
        // The substitution's 20 % of 20,00 less the own 18 %, and the total grown by it.
        CasoW02{"Nova310FormB", EscritorNfe::Nfe310Nova, "RJ", "N", "1", {{"ESPECIETRIB", "202"}, {"ICMSSUBSTITUICAO", 20}},
                kW02Curto, "W02|0.00|0.00|0.00|32.00|0.64|20.00|7.00|3.00|0.00|0.00|0.00|0.13|0.60|2.00|32.64|0.00|"},
        CasoW02{"Old310FormB", EscritorNfe::Nfe310, "RJ", "N", "1", {{"ESPECIETRIB", "202"}, {"ICMSSUBSTITUICAO", 20}},
                kW02Curto, "W02|0.00|0.00|0.00|32.00|0.64|20.00|7.00|3.00|0.00|0.00|0.00|0.13|0.60|2.00|32.64|0.00|"},
        CasoW02{"Nova310FormC", EscritorNfe::Nfe310Nova, "RJ", "N", "1", {}, kW02Curto,
                "W02|0.00|0.00|0.00|0.00|0.00|20.00|7.00|3.00|0.00|0.00|0.00|0.13|0.60|2.00|32.00|0.00|"},
        CasoW02{"Old310FormC", EscritorNfe::Nfe310, "RJ", "N", "1", {}, kW02Curto,
                "W02|0.00|0.00|0.00|0.00|0.00|20.00|7.00|3.00|0.00|0.00|0.00|0.13|0.60|2.00|32.00|0.00|"},
        CasoW02{"Old310FormCWithIcms", EscritorNfe::Nfe310, "RJ", "N", "1", {{"CST", "00"}}, kW02Curto,
                "W02|32.00|5.76|0.00|0.00|0.00|20.00|7.00|3.00|0.00|0.00|0.00|0.13|0.60|2.00|32.00|0.00|"},
        CasoW02{"PardumixFormC", EscritorNfe::Pardumix, "RJ", "N", "1", {}, kW02Curto,
                "W02|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|20.00|7.00|3.00|0.00|0.00|0.00|0.00|0.13|0.60|2.00|32.00|0.00|"}),
    [](const ::testing::TestParamInfo<CasoW02>& i) { return std::string(i.param.nome); });

// Reads a note back: every tax total of W02 against the sum of the fields its items' records carry.
void confereTotais(const nfe::ArquivoNfe& arquivo, EscritorNfe escritor)
{
    // The layout and the version are asked separately, because two layouts share the 4.00 fields
    // and differ only in the sharing totals at the end.
    const nfe::LayoutNfe layout = nfe::LayoutDoEscritor(escritor);
    const bool v400 = !nfe::Layout310(escritor);
    // The names stand in the order of W02, so a name's index plus one is its field number. A name
    // added in the wrong place moves every later total to another field.
    QStringList nomes{"vBC", "vICMS", "vICMSDeson"};
    if (v400)
        nomes << "vFCP";
    nomes << "vBCST" << "vST";
    if (v400)
        nomes << "vFCPST" << "vFCPSTRet";
    nomes << "vProd" << "vFrete" << "vSeg" << "vDesc" << "vII" << "vIPI";
    if (v400)
        nomes << "vIPIDevol";
    nomes << "vPIS" << "vCOFINS" << "vOutro" << "vNF" << "vTotTrib";
    // The general layout keeps the sharing totals last.
    if (layout == nfe::LayoutNfe::V400)
        nomes << "vFCPUFDest" << "vICMSUFDest" << "vICMSUFRemet";
    // Where each total's item values sit: record tag -> (total, field).
    // 4.00's N03 has the FCP fields before the substitution's.
    const int fcp = v400 ? 3 : 0;
    // A multimap, because one record feeds several totals and one total is fed by several records.
    // The substitution base of N03 is field 10 in 3.10 and 13 in 4.00. A new subgroup that carries
    // tax values has to be entered here, or its values are missing from the sums.
    const std::multimap<QString, std::pair<QString, int>> fontes{
        {"N02", {"vBC", 4}},   {"N02", {"vICMS", 6}},   {"N02", {"vFCP", 8}},      {"N03", {"vBC", 4}},
        {"N03", {"vICMS", 6}}, {"N03", {"vBCST", 10 + fcp}}, {"N03", {"vST", 12 + fcp}}, {"N10", {"vBC", 4}},
        {"N10", {"vICMS", 7}}, {"N10f", {"vBCST", 6}},  {"N10f", {"vST", 8}},      {"N10e", {"vBCST", 6}},
        {"N10e", {"vST", 8}},  {"N10h", {"vBC", 4}},    {"N10h", {"vICMS", 7}},      {"NA", {"vFCPUFDest", 7}},
        {"NA", {"vICMSUFDest", 8}}, {"NA", {"vICMSUFRemet", 9}}, {"Q02", {"vPIS", 4}}, {"S02", {"vCOFINS", 4}},
    };
    // A total that no record feeds starts at 0 on first access, so W02 must then show zero.
    // Records whose tag is not in the table add nothing.
    std::map<QString, double> somas;
    for (const nfe::RegistroNfe& r : arquivo.registros())
        for (auto [it, fim] = fontes.equal_range(r.tag()); it != fim; ++it)
            somas[it->second.first] += r.campo(it->second.second).toDouble();
    const nfe::RegistroNfe w02 = arquivo.registro(QStringLiteral("W02"));
    // Keeps the names and the record in step before any field is read by number. A failure here
    // leaves only this function, and the caller goes on to the next writer.
    ASSERT_EQ(w02.quantidade(), nomes.size());
    // The free issuer's sharing totals, in their own records.
    if (layout == nfe::LayoutNfe::V400Simples && nfe::EscritorCompleto(escritor)) {
        // The tolerance is below one cent: it absorbs the error of adding doubles but not a
        // difference in rounding.
        EXPECT_NEAR(arquivo.registro(QStringLiteral("W04c")).campo(1).trimmed().toDouble(), somas["vFCPUFDest"], 0.001);
        EXPECT_NEAR(arquivo.registro(QStringLiteral("W04e")).campo(1).trimmed().toDouble(), somas["vICMSUFDest"], 0.001);
        EXPECT_NEAR(arquivo.registro(QStringLiteral("W04g")).campo(1).trimmed().toDouble(), somas["vICMSUFRemet"], 0.001);
    }
    for (const auto& [tag, fonte] : fontes) {
        const qsizetype campo = nomes.indexOf(fonte.first);
        // Totals that this layout does not have in W02 are skipped, such as the FCP in 3.10 or the
        // shares outside the general layout.
        if (campo < 0)
            continue;
        // Compares the written text of both sides, so a total summed from unrounded values fails
        // as soon as it is a cent away. Products, freight and the note's total have no source in
        // the table and are not checked here.
        EXPECT_NEAR(w02.campo(static_cast<int>(campo) + 1).trimmed().toDouble(), somas[fonte.first], 0.001)
            << fonte.first.toStdString() << " of " << static_cast<int>(escritor);
    }
}

TEST_F(TributosNfe, EveryTaxTotalIsTheSumOfItsItemsFields)
{
    valoresDaVenda();
    loja({{QStringLiteral("PERCENTUAL"), 2}});
    // Three products with different CST, CSOSN and PIS and COFINS codes, so that one note mixes
    // several subgroups. C3 has PIS code 99, which writes no Q02 and so adds nothing to that
    // total.
    banco.exec(QStringLiteral(
        "insert into MERCAD (CDMRC, DESCRMERC) values ('B2', 'BASE');"
        "insert into MERCAD (CDMRC, DESCRMERC) values ('C3', 'CLORO');"
        "insert into IMPOSTOMERC (CDMRC, CST, ESPECIETRIB, ORIGMERC, TIPOPIS, ESPECIECOFINS, ICMSSUBSTITUICAO) values"
        " ('B2', '10', '201', '1', '02', '01', 12.5);"
        "insert into IMPOSTOMERC (CDMRC, CST, ESPECIETRIB, ORIGMERC, TIPOPIS, ESPECIECOFINS) values"
        " ('C3', '90', '202', '0', '99', '02')"));
    item(1, {{QStringLiteral("QUANTIDADE"), 3}, {QStringLiteral("PRUNIT"), 33.33}, {QStringLiteral("DESCONTO"), 0.33},
             {QStringLiteral("ICMS"), 18}, {QStringLiteral("FRETE"), 1.11}});
    // 1,5 x 19,99 is 29,985, which falls between two cents, so rounding by item and rounding at
    // the end can part here.
    item(2, {{QStringLiteral("CDMRC"), QStringLiteral("B2")}, {QStringLiteral("QUANTIDADE"), 1.5},
             {QStringLiteral("PRUNIT"), 19.99}, {QStringLiteral("ICMS"), 12}});
    item(3, {{QStringLiteral("CDMRC"), QStringLiteral("C3")}, {QStringLiteral("QUANTIDADE"), 7},
             {QStringLiteral("PRUNIT"), 1.23}, {QStringLiteral("ICMS"), 7}});
    for (const char* uf : {"RJ", "MG"}) {
        // RJ is inside the state and has no share; MG brings in the NA records and their totals.
        cliente({{QStringLiteral("ESTRES"), QString::fromLatin1(uf)}, {QStringLiteral("CONSUMIDOR"), QStringLiteral("S")}});
        // SubLimite has the layout with the shares inside W02, Nfe400 the one that keeps them in
        // the W04 records, and the other two are 3.10, so each branch of confereTotais is run.
        for (const EscritorNfe escritor : {EscritorNfe::SubLimite, EscritorNfe::Nfe400, EscritorNfe::Nfe310,
                                           EscritorNfe::Nfe310Nova}) {
            confereTotais(nota(escritor), escritor);
        }
    }
}

} // namespace
