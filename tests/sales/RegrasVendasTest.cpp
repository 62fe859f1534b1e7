// The sale header's money rules on their own: the instalments the payment terms give (the rounding
// difference on the first instalment generated, whichever term it is), exact amounts read from
// texts, and the products and note totals.
#include "sales/RegrasVendas.h"

#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

struct CasoParcelas {
    const char* nome;
    QStringList prazos;             // the twelve term edits, blanks left out at the end
    qint64 total;                   // cents
    bool semPrazo;
    QList<int> numeros;
    QList<int> dias;
    QList<qint64> valores;          // cents
};

class ParcelasDaVendaTest : public ::testing::TestWithParam<CasoParcelas> {};

TEST_P(ParcelasDaVendaTest, TheTermsSplitTheTotalAndTheInstalmentsAddUpToIt)
{
    const CasoParcelas& c = GetParam();
    const ParcelasDosPrazos r = ParcelasDaVenda(c.prazos, CentavosVenda(c.total));
    EXPECT_TRUE(r.mensagem.isEmpty());
    EXPECT_EQ(r.semPrazo, c.semPrazo);
    QList<int> numeros, dias;
    QList<qint64> valores;
    qint64 soma = 0;
    for (const ParcelaDoPrazo& p : r.parcelas) {
        numeros << p.numero;
        dias << p.dias;
        valores << p.valor.rescaled(2)->units();
        soma += p.valor.rescaled(2)->units();
    }
    EXPECT_EQ(numeros, c.numeros);
    EXPECT_EQ(dias, c.dias);
    EXPECT_EQ(valores, c.valores);
    EXPECT_EQ(soma, c.total);
}

INSTANTIATE_TEST_SUITE_P(
    Prazos, ParcelasDaVendaTest,
    ::testing::Values(
        CasoParcelas{"NoTermIsOneInstalmentDueThatDay", {}, 10000, true, {1}, {0}, {10000}},
        CasoParcelas{"BlankTermsAreNoTerms", {" ", "", "  "}, 5000, true, {1}, {0}, {5000}},
        CasoParcelas{"ThreeTermsTheFirstCarriesTheCent", {"0", "30", "60"}, 10000, false, {1, 2, 3}, {0, 30, 60},
                     {3334, 3333, 3333}},
        CasoParcelas{"TermsTwoAndFiveKeepTheirNumbers", {"", "30", "", "", "60"}, 10000, false, {2, 5}, {30, 60},
                     {5000, 5000}},
        // With term 1 blank the difference used to be lost: 33,33 three times made 99,99.
        CasoParcelas{"WithTermOneBlankTheFirstGeneratedCarriesIt", {"", "10", "20", "", "40"}, 10000, false, {2, 3, 5},
                     {10, 20, 40}, {3334, 3333, 3333}},
        // Half a cent rounds up, so the first one gives the cent back.
        CasoParcelas{"AHalfCentRoundsUpAndTheFirstGivesItBack", {"", "30", "", "", "60"}, 10001, false, {2, 5},
                     {30, 60}, {5000, 5001}},
        CasoParcelas{"TwelveTerms", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}, 100000, false,
                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                     {8337, 8333, 8333, 8333, 8333, 8333, 8333, 8333, 8333, 8333, 8333, 8333}},
        CasoParcelas{"ACentForThreeTerms", {"0", "30", "60"}, 1, false, {1, 2, 3}, {0, 30, 60}, {1, 0, 0}}),
    [](const ::testing::TestParamInfo<CasoParcelas>& i) { return std::string(i.param.nome); });

TEST(ParcelasDaVenda, ATermThatIsNoNumberOfDaysGeneratesNothing)
{
    for (const QString& prazo : {QStringLiteral("3x"), QStringLiteral("-5"), QStringLiteral("1,5")}) {
        const ParcelasDosPrazos r = ParcelasDaVenda({QStringLiteral("30"), prazo}, CentavosVenda(10000));
        EXPECT_TRUE(r.parcelas.isEmpty()) << prazo.toStdString();
        EXPECT_EQ(r.mensagem, QStringLiteral("O prazo de pagamento 2 (\"%1\") não é um número de dias.").arg(prazo));
    }
}

TEST(ValoresDaVenda, TextsAreReadExactlyToTheCentHalfUp)
{
    const struct {
        const char* texto;
        bool valido;
        qint64 centavos;
    } casos[] = {{"1.234,56", true, 123456}, {"", true, 0},        {"0,005", true, 1},   {"0,0049", true, 0},
                 {"-2,5", true, -250},       {"1234", true, 123400}, {"1.5", false, 0},  {"abc", false, 0},
                 {"9.999.999,99", true, 999999999}};
    for (const auto& c : casos) {
        const std::optional<Decimal> v = ValorDoTextoVenda(QString::fromUtf8(c.texto));
        ASSERT_EQ(v.has_value(), c.valido) << c.texto;
        if (v)
            EXPECT_EQ(v->rescaled(2)->units(), c.centavos) << c.texto;
    }
    EXPECT_EQ(FormataValorVenda(CentavosVenda(123456789)), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(FormataValorVenda(CentavosVenda(-5)), QStringLiteral("-0,05"));
}

TEST(TotaisDaVenda, ProductsAndNoteTotalsAreExact)
{
    // 2 x (10,00 - 1,00) + 1 x 5,00; a negative price or discount counts 0.
    const QList<LinhaTotalVenda> linhas = {{2, CentavosVenda(1000), CentavosVenda(100)},
                                           {1, CentavosVenda(500), CentavosVenda(0)},
                                           {3, CentavosVenda(-700), CentavosVenda(0)},
                                           {1, CentavosVenda(200), CentavosVenda(-50)}};
    const Decimal produtos = TotalDosProdutosVenda(linhas);
    EXPECT_EQ(FormataValorVenda(produtos), QStringLiteral("25,00"));
    // Quantities with decimals: 0,1 x 0,10 three times is 0,03, not a binary fraction below it.
    EXPECT_EQ(FormataValorVenda(TotalDosProdutosVenda({{0.1, CentavosVenda(10), {}}, {0.1, CentavosVenda(10), {}},
                                                       {0.1, CentavosVenda(10), {}}})),
              QStringLiteral("0,03"));
    EXPECT_EQ(FormataValorVenda(TotalDosProdutosVenda({{1.5, CentavosVenda(333), {}}})), QStringLiteral("5,00"));
    // Each item as its note writes it: 2,5 x 10,00 less 2,5 x 0,01 is 25,00 - 0,03, twice 49,94 (not 49,95).
    EXPECT_EQ(FormataValorVenda(TotalDosProdutosVenda({{2.5, CentavosVenda(1000), CentavosVenda(1)},
                                                       {2.5, CentavosVenda(1000), CentavosVenda(1)}})),
              QStringLiteral("49,94"));

    ValoresDaNota v;
    v.produtos = CentavosVenda(2300);
    v.desconto = CentavosVenda(300);
    v.frete = CentavosVenda(1000);
    v.seguro = CentavosVenda(100);
    v.substituicao = CentavosVenda(200);
    v.outrasDespesas = CentavosVenda(50);
    v.ipi = CentavosVenda(400);
    EXPECT_EQ(FormataValorVenda(TotalDaNotaVenda(v)), QStringLiteral("37,50"));
}

TEST(TotaisDaVenda, SubstitutionIsTheSubstitutionRateLessTheOwnIcmsItemByItem)
{
    // 2 x 10,00, own 12 %, substitution 17,5 %: 3,50 - 2,40 = 1,10 (not the own 2,40 on top of the sale).
    EXPECT_EQ(FormataValorVenda(SubstituicaoDaVenda({{{2, CentavosVenda(1000), {}}, 12, 17.5}})), QStringLiteral("1,10"));
    // (100,00 - 10,00) x 2 = 180,00: 32,40 at 18 % less 21,60 at 12 %.
    EXPECT_EQ(FormataValorVenda(SubstituicaoDaVenda({{{2, CentavosVenda(10000), CentavosVenda(1000)}, 12, 18}})),
              QStringLiteral("10,80"));
    // Each item as its note writes it: 0,5 x 0,10 = 0,05 at 7 % is 0,0035, nothing on each item.
    EXPECT_EQ(FormataValorVenda(SubstituicaoDaVenda({{{0.5, CentavosVenda(10), {}}, 0, 7}, {{0.5, CentavosVenda(10), {}}, 0, 7}})),
              QStringLiteral("0,00"));
    // 2,5 x 10,00 less 2,5 x 0,01: 25,00 - 0,03 = 24,97 (not 24,975 rounded), at 20 % less 10 %: 4,99 - 2,50.
    EXPECT_EQ(FormataValorVenda(SubstituicaoDaVenda({{{2.5, CentavosVenda(1000), CentavosVenda(1)}, 10, 20}})),
              QStringLiteral("2,49"));
    // An own rate above the substitution rate retains nothing.
    EXPECT_EQ(FormataValorVenda(SubstituicaoDaVenda({{{3, CentavosVenda(999), {}}, 18, 12}})), QStringLiteral("0,00"));
    EXPECT_EQ(FormataValorVenda(SubstituicaoDoItemVenda(CentavosVenda(2000), 12, 17.5)), QStringLiteral("1,10"));
}

// The IPI is in the substitution's base whoever buys; in the own base only for a buyer who bears it.
TEST(TotaisDaVenda, TheSubstitutionBaseTakesTheIpiWhoeverBuys)
{
    const struct {
        bool ipiNaBase;
        const char* base;
        const char* baseSt;
        const char* st;
    } casos[] = {
        // 1 x 100,00, own 12 %, substitution 18 %, 10,00 of IPI to a reseller: 19,80 - 12,00.
        {false, "100.00", "110.00", "7,80"},
        // To a buyer who bears it in both bases: 19,80 - 13,20.
        {true, "110.00", "110.00", "6,60"},
    };
    for (const auto& c : casos) {
        CabecalhoPartilhaVenda cabecalho;
        cabecalho.ipi = CentavosVenda(1000);
        cabecalho.ipiNaBase = c.ipiNaBase;
        const std::vector<PartesDoItemVenda> partes = PartesDoCabecalhoVenda({{CentavosVenda(10000), {}, {}, {}}}, cabecalho);
        ASSERT_EQ(partes.size(), 1u);
        EXPECT_EQ(partes[0].base.toString(), QLatin1String(c.base));
        EXPECT_EQ(partes[0].baseSt.toString(), QLatin1String(c.baseSt));
        EXPECT_EQ(FormataValorVenda(SubstituicaoDaVenda({{{1, CentavosVenda(10000), {}}, 12, 18}}, cabecalho)),
                  QLatin1String(c.st))
            << "IPI in the own base: " << c.ipiNaBase;
    }
}

// The item's rate: the client's where it has one, else the product's sale rate, else none.
TEST(AliquotaDoItemVenda, TheClientsRateThenTheProductsSaleRate)
{
    TestDatabase banco;
    banco.exec(QStringLiteral("insert into IMPOSTOMERC (CDMRC, ICMS, ICMSVENDA) values ('P1', 12, 17.5);"
                              "insert into IMPOSTOMERC (CDMRC, ICMS) values ('P2', 12)"));
    const struct {
        double doCabecalho;
        const char* produto;
        double esperada;
    } casos[] = {{7, "P1", 7}, {0, "P1", 17.5}, {-1, "P1", 17.5}, {0, "P2", 0}, {0, "P9", 0}, {7, "P9", 7}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(AliquotaIcmsDoItemVenda(banco.db(), c.doCabecalho, QLatin1String(c.produto)), c.esperada)
            << c.doCabecalho << ' ' << c.produto;
}

TEST(TotaisDaVenda, PercentageRoundsOnceHalfUp)
{
    const struct {
        qint64 percentual, valor;
        const char* esperado;
    } casos[] = {{1000, 123450, "123,45"}, {1250, 1001, "1,25"}, {1250, 999, "1,25"}, {33, 150, "0,00"}, {0, 99999, "0,00"}};
    for (const auto& c : casos)
        EXPECT_EQ(FormataValorVenda(PercentualDaVenda(CentavosVenda(c.percentual), CentavosVenda(c.valor))),
                  QLatin1String(c.esperado))
            << c.percentual << " % of " << c.valor;
}

// A sale's commission and its items': one rate gives the sale's commission on its base, shared by
// the items' values so that they add up to it; several rates, each item's share of the base at its
// own, and the sale's their sum.
TEST(ComissaoDaVenda, TheSaleAndItsItemsAddUpToEachOther)
{
    struct Caso {
        const char* nome;
        std::vector<std::pair<qint64, qint64>> itens;   // value and rate, in cents
        qint64 base;
        qint64 comissao;
        std::vector<qint64> bases, comissoes;
    };
    const Caso casos[] = {
        // 104,50 of goods less 1,00 and a return of 31,80: 71,70 at 5 % is 3,585.
        {"one item", {{10450, 500}}, 7170, 359, {7170}, {359}},
        // 71,70 shared by 60,00 and 44,50: 41,17 and the rest 30,53; 5 % of it, 3,59: 2,06 and 1,53.
        {"one rate", {{6000, 500}, {4450, 500}}, 7170, 359, {4117, 3053}, {206, 153}},
        // 41,17 at 5 % is 2,06; 30,53 at 10 % is 3,05.
        {"two rates", {{6000, 500}, {4450, 1000}}, 7170, 511, {4117, 3053}, {206, 305}},
        {"no base", {{6000, 500}}, -500, 0, {0}, {0}},
        {"no items", {}, 1000, 0, {}, {}},
    };
    for (const Caso& c : casos) {
        std::vector<ItemComissaoVenda> itens;
        for (const auto& [valor, taxa] : c.itens)
            itens.push_back({CentavosVenda(valor), CentavosVenda(taxa)});
        const ComissaoVenda r = ComissaoDaVenda(itens, CentavosVenda(c.base));
        EXPECT_EQ(r.base, CentavosVenda(std::max<qint64>(c.base, 0))) << c.nome;
        EXPECT_EQ(r.comissao, CentavosVenda(c.comissao)) << c.nome;
        std::vector<qint64> bases, comissoes;
        for (const Decimal& d : r.bases)
            bases.push_back(d.rescaled(2)->units());
        for (const Decimal& d : r.comissoes)
            comissoes.push_back(d.rescaled(2)->units());
        EXPECT_EQ(bases, c.bases) << c.nome;
        EXPECT_EQ(comissoes, c.comissoes) << c.nome;
    }
}

} // namespace

