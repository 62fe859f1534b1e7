// The bank account statement, the financial position window and the fiscal printers' withdrawals
// on a real database: the carried balance of the earlier entries of the store and chart code that
// the lines list, the chart totals, the seven position figures and the withdrawals' total.
#include "tests/reports/AmbienteRelatoriosEstoque.h"

#include "reports/JanelasRelatorios.h"
#include "reports/Unt_MapaResumo.h"
#include "reports/Unt_RelContaCorrente.h"
#include "reports/Unt_Sangria.h"

#include <QLineEdit>

#include <algorithm>

namespace {

// Puts rows in the tables, works each report window through its own fields and buttons, and
// compares printed lines, labels and messages with figures worked out by hand. The fixture
// constructor lays down accounts and chart codes, and lancamento adds entries that refer to them.
// naJanela hands an open window to a lambda; the wrappers around it type the dates where there are
// any and close the window last. Rows must be inserted before a window reads them.
const QDate kExtratoInicio(2024, 3, 1);
const QDate kExtratoFim(2024, 3, 31);

class ContasCorrentesTest : public AmbienteRelatoriosEstoque {
protected:
    ContasCorrentesTest()
    {
        RegistraRelatoriosVendasFinancas();
        tdb.exec("insert into CONTA (CODCONTA, DESCRCONTA, CDLOJA, TIPO) values (3, 'BANCO TRES', '001', 'Banco');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, CDLOJA, TIPO) values (4, 'CAIXA DA LOJA', '001', 'Caixa');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, CDLOJA, TIPO) values (8, 'BANCO DA FILIAL', '002', 'Banco');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN) values ('0101010001', 'VENDAS');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN) values ('0202020002', 'ALUGUEL')");
        // Drops anything the setup reported, because tests compare script.texts() with a complete
        // list and one leftover message would fail them.
        script.clearMessages();
    }

    // The values go into the SQL text unchanged, so data must be an ISO date, valor a number with
    // a decimal point, and the texts must hold no apostrophe. The expected balances add a C entry
    // and take away a D one.
    void lancamento(int conta, const char* loja, const char* data, const char* dc, const char* valor, const char* plano = "0101010001",
                    const char* historico = "LANCAMENTO", const char* documento = "")
    {
        tdb.exec(QStringLiteral("insert into MOVCCORRENTE (CDCC, LOJA, DATA, DC, VALOR, CDPLAN, HISTORICO, NDOCUM)"
                                " values (%1, '%2', '%3', '%4', %5, '%6', '%7', '%8')")
                     .arg(QString::number(conta), QString::fromLatin1(loja), QString::fromLatin1(data), QString::fromLatin1(dc),
                          QString::fromLatin1(valor), QString::fromLatin1(plano), QString::fromLatin1(historico),
                          QString::fromLatin1(documento)));
    }
    // Rows that must stay out would show in the figures: with the other store's 50 the carried
    // balance would be 30,00, not -20,00. The February debit is under the rent's chart code, which
    // gives the filtered run a carried balance too.
    void extratoDeMarco()
    {
        lancamento(3, "002", "2024-02-10", "C", "50", "0202020002");   // another store, earlier: not carried
        lancamento(3, "001", "2024-02-20", "D", "20", "0202020002");   // the store's, earlier: carried
        lancamento(3, "001", "2024-03-05", "C", "100", "0101010001", "VENDA A VISTA", "D1");
        lancamento(3, "001", "2024-03-06", "D", "30", "0101010001", "DEVOLUCAO", "D2");
        lancamento(3, "001", "2024-03-07", "D", "15", "0202020002", "ALUGUEL MARCO", "D3");
        lancamento(3, "002", "2024-03-08", "C", "500", "0101010001", "FILIAL");   // another store: not listed
        lancamento(4, "001", "2024-03-09", "C", "80", "0101010001", "OUTRA CONTA");
    }
    // Both dates are typed before drive runs and the window closes after it, so pages must be read
    // inside drive.
    void extrato(std::function<void(TFrm_RelContaCorrente&)> drive, const QDate& inicio = kExtratoInicio, const QDate& fim = kExtratoFim)
    {
        naJanela<TFrm_RelContaCorrente>("RelContasCorrentes", [&](TFrm_RelContaCorrente& f) {
            digitaData(f.Dtp_Data1, inicio);
            digitaData(f.Dtp_Data2, fim);
            drive(f);
            f.close();
        });
    }
    static QStringList paginas(TFrm_RelContaCorrente& f) { return linhas(f.QuickRep1.document()); }
};

TEST_F(ContasCorrentesTest, TheStatementCarriesTheEarlierEntriesOfWhatItLists)
{
    extratoDeMarco();
    extrato([&](TFrm_RelContaCorrente& f) {
        EXPECT_EQ(f.windowTitle(), "Relatórios de contas correntes da empresa: 001   -  LOJA UM");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Relatório de contas correntes ");
        codigo(f.Edt_conta1, "3");
        EXPECT_EQ(f.LblConta->text(), "BANCO TRES");
        // Pins the print time, so that anything printed from the clock is the same in the two
        // layouts compared below.
        f.QuickRep1.setPrintTime(QDateTime(QDate(2024, 4, 1), QTime(8, 30)));
        visualiza(f.TFrame11);
        const QStringList p = paginas(f);
        // The balance starts at the carried -20: -20 + 100 = 80, 80 - 30 = 50, 50 - 15 = 35. The
        // first TOTAIS line has credits 100, debits 30 + 15 = 45 and that closing balance. The
        // chart totals leave the carried amount out: sales 100 - 30 = 70, rent -15, together 55
        // from 3 entries.
        const QStringList esperadas{"29/02 Saldo Anterior -20,00",
                                    "05/03 VENDA A VISTA 100,00 80,00 VENDAS D1",
                                    "06/03 DEVOLUCAO 30,00 50,00 VENDAS D2",
                                    "07/03 ALUGUEL MARCO 15,00 35,00 ALUGUEL D3",
                                    "TOTAIS 100,00 45,00 35,00",
                                    "Total por plano de contas",
                                    "01.01.01.0001 VENDAS 70,00 2",
                                    "02.02.02.0002 ALUGUEL -15,00 1",
                                    "TOTAIS 55,00 3"};
        for (const QString& l : esperadas)
            EXPECT_TRUE(p.contains(l)) << l.toStdString() << "\n" << p.join("\n").toStdString();
        EXPECT_TRUE(p.contains("Período: 01/03/2024 a 31/03/2024 Conta: BANCO TRES")) << p.join("\n").toStdString();
        EXPECT_FALSE(p.join("\n").contains("FILIAL"));
        EXPECT_FALSE(p.join("\n").contains("OUTRA CONTA"));

        // Laid out again, as a print from the preview does: the same figures, the table not filled twice.
        f.QuickRep1.prepare();
        EXPECT_EQ(paginas(f), p);

        // Only the final chart code: that code's entries alone, after that code's carried balance.
        codigo(f.Edt_PlanoDeContasFim, "0202020002");
        EXPECT_EQ(f.LblPlanoFim->text(), "ALUGUEL");
        escolhe(f.RgImprime, 1);
        visualiza(f.TFrame11);
        const QStringList filtrado = paginas(f);
        // The February debit of 20 is under this code, so the balance is -20 - 15 = -35; with the
        // sales rows filtered out the credits total 0,00.
        EXPECT_TRUE(filtrado.contains("07/03 ALUGUEL MARCO 15,00 -35,00 ALUGUEL D3")) << filtrado.join("\n").toStdString();
        EXPECT_TRUE(filtrado.contains("TOTAIS 0,00 15,00 -35,00"));
        EXPECT_FALSE(filtrado.join("\n").contains("VENDA A VISTA"));
        EXPECT_FALSE(filtrado.contains("Total por plano de contas"));
    });
}

TEST_F(ContasCorrentesTest, TheCarriedBalanceLineIsTheDayBeforeTheStart)
{
    // Each start date below needs an entry in its period, because an empty one ends in a message
    // and prints no page.
    lancamento(3, "001", "2025-03-03", "C", "10");
    lancamento(3, "001", "2024-03-03", "C", "10");
    // 2024 is a leap year and 2025 is not, so the day before 1 March differs; a start on 2 March
    // stays within the month.
    for (const auto& [inicio, dia] : {std::pair{QDate(2024, 3, 1), "29/02"}, std::pair{QDate(2025, 3, 1), "28/02"},
                                      std::pair{QDate(2024, 3, 2), "01/03"}}) {
        SCOPED_TRACE(dia);
        extrato([&](TFrm_RelContaCorrente& f) {
            codigo(f.Edt_conta1, "3");
            visualiza(f.TFrame11);
            const QStringList p = paginas(f);
            // The amount is left out because it varies: 2025 carries 10,00, while the 2024 starts
            // have no earlier entry and must print the line all the same.
            EXPECT_TRUE(std::any_of(p.cbegin(), p.cend(), [&](const QString& l) { return l.startsWith(QString::fromLatin1(dia) + " Saldo Anterior"); }))
                << p.join("\n").toStdString();
        }, inicio, inicio.addDays(10));
    }
}

TEST_F(ContasCorrentesTest, TheStatementRefusesWhatItCannotPrint)
{
    lancamento(3, "001", "2024-02-20", "C", "20");   // a balance, but no entry in March
    extrato([&](TFrm_RelContaCorrente& f) {
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Por favor informe a conta corrente."});
        EXPECT_TRUE(f.Edt_conta1->hasFocus());

        script.clearMessages();
        codigo(f.Edt_conta1, "99");
        EXPECT_EQ(script.texts(), QStringList{"Conta não Cadastrada"});
        EXPECT_TRUE(f.Edt_conta1->hasFocus());

        script.clearMessages();
        codigo(f.Edt_conta1, "8");   // another store's account names itself
        EXPECT_EQ(f.LblConta->text(), "BANCO DA FILIAL");
        // Account 3 does have the February credit, so the message shows that a carried balance
        // alone does not make a statement.
        codigo(f.Edt_conta1, "3");
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
    });
}

TEST_F(ContasCorrentesTest, ThePositionSumsTheStoresOpenTitlesAndBalances)
{
    const QDate hoje = QDate::currentDate();
    const auto data = [](const QDate& d) { return d.toString(Qt::ISODate); };
    // Opens a new window for each check, so the figures are read again after rows are added. With
    // the list button hidden, the labels must be filled by the time verifica runs.
    const auto mapa = [&](std::function<void(TFrm_MapaResumo&)> verifica) {
        naJanela<TFrm_MapaResumo>("MapaResumo", [&](TFrm_MapaResumo& f) {
            EXPECT_EQ(f.windowTitle(), "Mapa Resumo");
            EXPECT_TRUE(f.TFrame11->TBLISTAR->isHidden());
            verifica(f);
            f.close();
        });
    };
    const auto cor = [](QLabel* l) { return l->palette().color(QPalette::WindowText); };
    mapa([&](TFrm_MapaResumo& f) {
        for (QLabel* l : {f.LblReceber, f.LblPagar, f.LblBancos, f.LblCaixa, f.LblResultado, f.LblReceberHoje, f.LblPagarHoje})
            EXPECT_EQ(l->text(), "0,00") << l->objectName().toStdString();
        // Zero takes the colour of a positive result; red is kept for negative ones.
        EXPECT_EQ(cor(f.LblResultado), QColor(Qt::darkCyan));
        EXPECT_EQ(f.LblTotaisEm->text(), "Totais em " + hoje.toString("dd/MM/yyyy"));
    });

    // TAXAS counts in opposite directions: the first receivable is 100 + 10 - 5 - 2 = 103, the
    // first payable 50 + 3 = 53. Rows that leave the extra columns out count at VLTIT. Store 002
    // and situations R and P must not enter the sums, so the receivables are 103 + 40 = 143 and
    // the payables 53 + 7 = 60.
    tdb.exec(QStringLiteral("insert into CONTASARECEBER (CDLOJA, SITUACAO, DTVNC, VLTIT, JUROS, DESCONTO, TAXAS) values ('001', 'A', '%1', 100, 10, 5, 2);"
                            "insert into CONTASARECEBER (CDLOJA, SITUACAO, DTVNC, VLTIT) values ('001', 'A', '%2', 40);"
                            "insert into CONTASARECEBER (CDLOJA, SITUACAO, DTVNC, VLTIT) values ('002', 'A', '%1', 700);"
                            "insert into CONTASARECEBER (CDLOJA, SITUACAO, DTVNC, VLTIT) values ('001', 'R', '%1', 900);"
                            "insert into CONTASAPAGAR (CDLOJA, SITUACAO, DTVENC, VLTIT, TAXAS) values ('001', 'A', '%2', 50, 3);"
                            "insert into CONTASAPAGAR (CDLOJA, SITUACAO, DTVENC, VLTIT) values ('001', 'A', '%1', 7);"
                            "insert into CONTASAPAGAR (CDLOJA, SITUACAO, DTVENC, VLTIT) values ('001', 'P', '%1', 600)")
                 .arg(data(hoje), data(hoje.addDays(1))));
    lancamento(3, "001", "2024-01-02", "C", "500");
    lancamento(3, "001", "2024-01-03", "D", "200");
    lancamento(4, "001", "2024-01-04", "C", "80");
    lancamento(4, "001", "2024-01-05", "X", "999");   // neither credit nor debit
    lancamento(8, "002", "2024-01-05", "C", "333");   // another store's entry
    mapa([&](TFrm_MapaResumo& f) {
        EXPECT_EQ(f.LblReceber->text(), "143,00");
        EXPECT_EQ(f.LblReceberHoje->text(), "103,00");
        EXPECT_EQ(f.LblPagar->text(), "60,00");
        EXPECT_EQ(f.LblPagarHoje->text(), "7,00");
        EXPECT_EQ(f.LblBancos->text(), "300,00");
        EXPECT_EQ(f.LblCaixa->text(), "80,00");
        // Receivables less payables plus both kinds of account: 143 - 60 + 300 + 80 = 463.
        EXPECT_EQ(f.LblResultado->text(), "463,00");
        EXPECT_EQ(cor(f.LblResultado), QColor(Qt::darkCyan));
    });

    // No due date is given, yet the open title must count: 463 - 1000 = -537.
    tdb.exec("insert into CONTASAPAGAR (CDLOJA, SITUACAO, VLTIT) values ('001', 'A', 1000)");
    mapa([&](TFrm_MapaResumo& f) {
        EXPECT_EQ(f.LblResultado->text(), "-537,00");
        EXPECT_EQ(cor(f.LblResultado), QColor(Qt::red));
    });
}

TEST_F(ContasCorrentesTest, TheWithdrawalsListEveryDocumentOfThePeriod)
{
    // The third row falls one day after the period's end. The other two differ in TIPO and are
    // both listed, so the type does not filter.
    tdb.exec("insert into ECF_DEMAIS_DOC (DTEMISSAO, OBS, VALOR, TIPO) values ('2024-03-02', 'SANGRIA PARA BANCO', 50, 'SA');"
             "insert into ECF_DEMAIS_DOC (DTEMISSAO, OBS, VALOR, TIPO) values ('2024-03-03', 'SUPRIMENTO DE TROCO', 20.5, 'SU');"
             "insert into ECF_DEMAIS_DOC (DTEMISSAO, OBS, VALOR, TIPO) values ('2024-04-01', 'ABRIL', 99, 'SA')");
    const auto sangria = [&](const QDate& inicio, const QDate& fim, std::function<void(TFrm_Sangria&)> drive) {
        naJanela<TFrm_Sangria>("RelSangria", [&](TFrm_Sangria& f) {
            EXPECT_EQ(f.windowTitle(), "Relatórios de sangria de impressora fiscal");
            EXPECT_EQ(f.TFrame11->Label1->text(), "Relatório de sangria ");
            digitaData(f.data1, inicio);
            digitaData(f.data2, fim);
            drive(f);
            f.close();
        });
    };
    sangria(kExtratoInicio, kExtratoFim, [&](TFrm_Sangria& f) {
        // Listed twice in one window: the second run must repeat the same rows, and a total
        // carried over from the first would read 141,00, not 70,50.
        for (int vez = 0; vez < 2; ++vez) {
            visualiza(f.TFrame11);
            EXPECT_EQ(faixas(f.QckRelPosicao.document(), "Detalhe"),
                      (QStringList{"02/03/2024|SANGRIA PARA BANCO|50,00", "03/03/2024|SUPRIMENTO DE TROCO|20,50"}));
            const QStringList p = linhas(f.QckRelPosicao.document());
            EXPECT_TRUE(p.contains("Total 70,50")) << p.join("\n").toStdString();
            EXPECT_TRUE(p.contains("Sangria entre 01/03/2024 e 31/03/2024"));
        }
    });
    sangria(QDate(2024, 5, 1), QDate(2024, 5, 31), [&](TFrm_Sangria& f) {
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
    });
}

} // namespace
