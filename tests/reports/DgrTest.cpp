// The results statement's computation on a real database: the lines laid out from the chart, the
// postings of each source, the percentage lines, the roll-up, the stock lines, the computed lines
// and their guards, the store scope and the users' rows kept apart.
#include "tests/reports/AmbienteDgr.h"

#include <gtest/gtest.h>

namespace {

// Posts titles, bank entries, stock movements and sales to a test database, runs the results
// computation and compares the resulting lines with amounts worked out by hand. Postings come
// first in a test, since a run sees only what is already stored; valores then gives a map from
// account code to amount as text, here for March 2026. Its arguments select the date basis, one
// store or all of them, and the user. The first and last tests drive TCalculoDgr directly, to look
// at the layout alone and to set another period.
class DgrTest : public AmbienteDgr {};

TEST_F(DgrTest, LinhasSaemDoPlanoComBrancosENulosPorNivel)
{
    // The code starts with 01, so the query below would return this line if level 4 were laid out.
    plano("0102010001", "NIVEL ESTRANHO", "4");
    TCalculoDgr c(dm->DbQuiroval, QStringLiteral("ANA"), QStringLiteral("001"));
    c.CarregaTemporario();
    // Only the layout has run at this point, without the computation, which is why VALOR is still
    // null in the expected rows.
    principal->GravaBanco();
    // The expected rows tell a blank from a null: CONTA is a blank on levels 0 and 1, while
    // SUBCONTA is null there and a blank only on level 2. Blanks sort ahead of digits, so a
    // heading precedes its own accounts.
    const QStringList linhas = gravado(QStringLiteral(
        "select CDPLAN, CDLOJA, CABECALHO, DESCCAB, SUBCABECALHO, DESCSUB, CONTA, DESCCONTA, SUBCONTA, DESCSUBCONTA,"
        " TIPO, SOMATORIO, VALOR from DRETEMPORARIA where USUARIO = 'ANA' and CDPLAN starting with '01'"
        " order by CABECALHO, SUBCABECALHO, CONTA, SUBCONTA"));
    // "0199" serves the cash flow only, and a level other than 0 to 3 gets no line.
    EXPECT_EQ(linhas, (QStringList{
                          "01|001|01|RECEITAS| |<null>| |<null>|<null>|<null>|0|N|<null>",
                          "0101|001|01|RECEITAS|01|VENDAS| |<null>|<null>|<null>|1|N|<null>",
                          "010101|001|01|RECEITAS|01|VENDAS|01|VENDAS A VISTA| |<null>|2|N|<null>",
                          "0101010001|001|01|RECEITAS|01|VENDAS|01|VENDAS A VISTA|0001|VENDAS BALCAO|3|N|<null>",
                          "0102|001|01|RECEITAS|02|SERVICOS| |<null>|<null>|<null>|1|S|<null>",
                      }));
    // The three lookups take a full sub-account code and describe its ancestors: 01, 0101 and
    // 010101 for 0101010001.
    EXPECT_EQ(c.BuscaCabecalho(QStringLiteral("0101010001")), QStringLiteral("RECEITAS"));
    EXPECT_EQ(c.BuscaSubCabecalho(QStringLiteral("0101010001")), QStringLiteral("VENDAS"));
    EXPECT_EQ(c.BuscaConta(QStringLiteral("0101010001")), QStringLiteral("VENDAS A VISTA"));
}

TEST_F(DgrTest, BaseEscolheADataDosTitulosEContasSoDoFluxoFicamDeFora)
{
    // Receivable: title in March, never received. Payable of head 13: title in February, paid in March.
    receber("001", "0101", "100.00", "2026-03-05", "", "4.00", "1.50", "0.25");
    receber("001", "0199", "70.00", "2026-03-06", "2026-03-06");
    pagar("001", "1301", "300.00", "2026-02-10", "2026-03-10", "2.00", "1.00", "0.50");
    pagar("001", "0199", "90.00", "2026-03-10", "2026-03-10");
    struct Caso {
        int base;
        const char* receita;
        const char* folha;
    };
    // Base 0 goes by the title's date and base 1 by the date of payment or receipt. March
    // therefore holds only the receivable under base 0 and only the payable under base 1; the
    // other line must be present with 0.00.
    for (const Caso& k : {Caso{0, "102.25", "0.00"}, Caso{1, "0.00", "301.50"}}) {
        SCOPED_TRACE(k.base);
        const auto v = valores(k.base);
        EXPECT_EQ(v.value("0101"), k.receita);
        EXPECT_EQ(v.value("01"), k.receita);
        EXPECT_EQ(v.value("1301"), k.folha);
        EXPECT_EQ(v.value("13"), k.folha);
        EXPECT_FALSE(v.contains("0199"));
    }
}

TEST_F(DgrTest, LancamentosBancariosContamPelaMarcaNaoPeloSentido)
{
    // Only the first two entries count, 40.00 + 15.00 = 55.00: the debit is added, not subtracted.
    // The third fails on its N mark, and the last two lie one day outside March on either side.
    banco("001", "0102", "40.00", "2026-03-02", "C", "S");
    banco("001", "0102", "15.00", "2026-03-31", "D", "S");
    banco("001", "0102", "900.00", "2026-03-03", "C", "N");
    banco("001", "0102", "800.00", "2026-04-01", "C", "S");
    banco("001", "0102", "700.00", "2026-02-28", "D", "S");
    EXPECT_EQ(valores().value("0102"), "55.00");
}

TEST_F(DgrTest, LinhasPercentuaisDoCabecalho03)
{
    receber("001", "0101", "1000.00", "2026-03-05");
    // This posting on the percentage line itself also enters the base of the share: 5 % of 1000.00
    // + 30.00 is 51.50, where 1000.00 alone would give 50.00.
    receber("001", "0301", "30.00", "2026-03-05");
    struct Caso {
        const char* percentual;   // empty: none
        const char* pagar;        // a payable of head 03 on the line, empty: none
        const char* esperado;
    };
    const Caso casos[] = {
        {"", "", "30.00"},            // its postings stay
        {"5", "", "51.50"},           // 5 % of the receivables' 1.030,00
        {"0", "", "0.00"},
        {"5", "12.34", "12.34"},      // the payable replaces the share
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.percentual) + "/" + k.pagar);
        // An empty entry becomes a null percentage, which differs from zero: null leaves the 30.00
        // posted on the line, while 0 replaces it with 0.00.
        percentual("0301", *k.percentual ? k.percentual : "null");
        // The cases share one database, so a payable left by an earlier case would override the
        // percentage of the next one.
        tdb.exec("delete from CONTASAPAGAR");
        if (*k.pagar)
            pagar("001", "0301", k.pagar, "2026-03-07");
        const auto v = valores();
        EXPECT_EQ(v.value("0301"), k.esperado);
        EXPECT_EQ(v.value("03"), k.esperado);
    }
}

TEST_F(DgrTest, SomaSobeDaSubcontaAteOCabecalho)
{
    receber("001", "01", "1.00", "2026-03-01");
    receber("001", "0101", "10.00", "2026-03-02");
    receber("001", "010101", "100.00", "2026-03-03");
    receber("001", "0101010001", "1000.00", "2026-03-04");
    receber("001", "0102", "20000.00", "2026-03-05");
    receber("001", "05", "7.00", "2026-03-05");
    receber("001", "0501", "5000.00", "2026-03-05");
    receber("001", "1801", "50.00", "2026-03-05");
    const auto v = valores();
    EXPECT_EQ(v.value("0101010001"), "1000.00");
    EXPECT_EQ(v.value("010101"), "1100.00");
    EXPECT_EQ(v.value("0101"), "110.00");     // the account's own value, not its sub-account's
    EXPECT_EQ(v.value("01"), "21111.00");
    EXPECT_EQ(v.value("05"), "7.00");         // head 05 only what was posted on it
    EXPECT_EQ(v.value("1801"), "50.00");
    EXPECT_EQ(v.value("18"), "50.00");        // the last head, no line 17 to divide
}

TEST_F(DgrTest, EstoqueComprasECustoDasMercadorias)
{
    produto("P1", "2.00");
    // Opening stock counts what moved before the period: 10 in by type 01 less 4 out by type 51
    // leaves 6, at 2.00 each 12.00.
    movimento("P1", "UN", "001", "01", "2026-02-10", "10");
    movimento("P1", "UN", "001", "51", "2026-02-20", "4");
    movimento("P1", "UN", "001", "01", "2026-03-01", "1000");   // in the period: not opening stock
    movimento("P1", "UN", "002", "01", "2026-02-10", "500");    // another store
    compra("001", 7, "N100", "2026-03-15", "100.00");
    compra("001", 7, "N099", "2026-02-15", "333.00");
    venda("001", 1, "V", "2026-03-20", "P1", "3", "5.00");
    venda("001", 2, "C", "2026-03-20", "P1", "8", "9.00");   // another movement
    venda("002", 1, "V", "2026-03-20", "P1", "6", "4.00");   // the same number in another store
    const auto v = valores();
    EXPECT_EQ(v.value("050101"), "12.00");
    EXPECT_EQ(v.value("050102"), "100.00");
    EXPECT_EQ(v.value("0501"), "15.00");
    EXPECT_EQ(v.value("050103"), "97.00");
    EXPECT_EQ(v.value("050104"), "0.00");
    EXPECT_EQ(v.value("06"), "-15.00");
    // With all stores the opening stock is (6 + 500) x 2.00 = 1012.00 and the cost 15.00 + 6 x
    // 4.00 = 39.00. Matching sales to their items by number alone, without the store, would mix
    // the two sales numbered 1.
    const auto todas = valores(0, 1);
    EXPECT_EQ(todas.value("050101"), "1012.00");
    EXPECT_EQ(todas.value("0501"), "39.00");
}

TEST_F(DgrTest, LinhasCalculadasESuasGuardas)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QMap<QString, QString> esperado;
    };
    const Caso casos[] = {
        {"resultado nulo mostra as despesas",
         [&] {
             receber("001", "0101", "1000.00", "2026-03-05");
             pagar("001", "0701", "400.00", "2026-03-06");
             pagar("001", "0901", "600.00", "2026-03-07");
         },
         {{"04", "1000.00"}, {"06", "1000.00"}, {"07", "400.00"}, {"08", "600.00"}, {"09", "600.00"},
          {"11", "0.00"}, {"14", "400.00"}, {"17", "400.00"}, {"18", "8.80"}}},
        {"sem despesas a linha 17 zera e a 18 fica",
         [&] {
             receber("001", "0101", "2000.00", "2026-03-05");
             receber("001", "1801", "50.00", "2026-03-05");
             pagar("001", "1301", "400.00", "2026-03-06");
         },
         {{"11", "2000.00"}, {"14", "100.00"}, {"15", "500.00"}, {"16", "5.00"}, {"17", "0.00"}, {"18", "50.00"}}},
        {"despesas sem lucro bruto",
         [&] { pagar("001", "0701", "400.00", "2026-03-06"); },
         {{"06", "0.00"}, {"07", "400.00"}, {"11", "-400.00"}, {"14", "0.00"}, {"17", "0.00"}}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Clears the only two tables the cases post to, so that each case starts from empty ones.
        tdb.exec("delete from CONTASARECEBER; delete from CONTASAPAGAR");
        k.prepara();
        const auto v = valores();
        // Checks just the lines the case names; the other lines of the statement may hold
        // anything.
        for (auto it = k.esperado.begin(); it != k.esperado.end(); ++it)
            EXPECT_EQ(v.value(it.key()), it.value()) << it.key().toStdString();
    }
}

TEST_F(DgrTest, EmpresaSelecionadaOuTodas)
{
    receber("001", "0101", "10.00", "2026-03-05");
    receber("002", "0101", "20.00", "2026-03-05");
    pagar("002", "0701", "5.00", "2026-03-05");
    banco("002", "0102", "3.00", "2026-03-05", "C", "S");
    EXPECT_EQ(valores(0, 0).value("01"), "10.00");
    const auto todas = valores(0, 1);
    // All stores together give 10.00 + 20.00 + 3.00 = 33.00, the last being the bank entry of
    // store 002.
    EXPECT_EQ(todas.value("01"), "33.00");
    EXPECT_EQ(todas.value("07"), "5.00");
    // The rows are still stored under store 001, even though their amounts now include store 002.
    EXPECT_EQ(gravado("select distinct CDLOJA from DRETEMPORARIA where USUARIO = 'ANA'"), QStringList{"001"});
}

TEST_F(DgrTest, LinhasDeCadaUsuarioFicamSeparadas)
{
    receber("001", "0101", "10.00", "2026-03-05");
    // BETO's run has to come before the second receivable: his rows then hold 10.00 while ANA's
    // hold 35.00, and a run that touched another user's rows would show.
    const auto beto = valores(0, 0, QStringLiteral("BETO"));
    EXPECT_EQ(beto.value("01"), "10.00");
    receber("001", "0101", "25.00", "2026-03-06");
    const auto primeira = valores();
    EXPECT_EQ(primeira.value("01"), "35.00");
    // A second run for the same user must replace the earlier rows; adding to them would double
    // the amounts.
    EXPECT_EQ(valores(), primeira);
    // Reads BETO's stored rows without computing again, so they must still be those of his own
    // run.
    EXPECT_EQ(gravados(QStringLiteral("BETO")), beto);
}

TEST_F(DgrTest, PeriodoVaiDoPrimeiroAoUltimoDiaDosMeses)
{
    receber("001", "0101", "1.00", "2024-01-31");
    receber("001", "0101", "10.00", "2024-02-01");
    // February 2024 has 29 days, so this posting is inside the period: 10.00 + 100.00 = 110.00,
    // with both neighbouring days left out.
    receber("001", "0101", "100.00", "2024-02-29");
    receber("001", "0101", "1000.00", "2024-03-01");
    TCalculoDgr c(dm->DbQuiroval, QStringLiteral("ANA"), QStringLiteral("001"));
    c.filtro = {2, 2024, 2, 2024, 0, 0, 22};
    ASSERT_TRUE(calcula(c));
    EXPECT_EQ(gravados().value("01"), "110.00");
    EXPECT_EQ(c.Periodo, QStringLiteral("FEVEREIRO de 2024"));
    // A period within one month is captioned with that month alone, a longer one with its first
    // and last months.
    EXPECT_EQ(TCalculoDgr::LegendaPeriodo({1, 2024, 3, 2024, 0, 0, 22}), QStringLiteral("JANEIRO de 2024 a MARÇO de 2024"));
    EXPECT_DOUBLE_EQ(c.ValorDaConta(QStringLiteral("VALOR"), QStringLiteral("0101")), 110.0);
    // The first argument names the value column to read. A column this run did not fill and an
    // account that does not exist both give zero.
    EXPECT_DOUBLE_EQ(c.ValorDaConta(QStringLiteral("VALOR2"), QStringLiteral("0101")), 0.0);
    EXPECT_DOUBLE_EQ(c.ValorDaConta(QStringLiteral("VALOR"), QStringLiteral("9999")), 0.0);
}

} // namespace
