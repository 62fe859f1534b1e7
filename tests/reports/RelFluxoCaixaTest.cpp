// The cash flow driven through its window: days typed, Visualizar pressed; the titles of each day
// per chart account, the cheques moved by their clearing days, the opening balances, the totals
// and the running balance read from the printed pages, and the user's work rows gone afterwards.
#include "tests/reports/AmbienteDgr.h"

#include "platform/Dialogs.h"
#include "registers/FuncBase.h"
#include "reports/Unt_RelFluxoCaixa.h"

#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class RelFluxoCaixaTest : public AmbienteDgr {
protected:
    RelFluxoCaixaTest()
    {
        tdb.exec("insert into PARAMETROS (CDLOJA, CHEQUEVISTA, CHEQUEPRE, DIASCHEQUESUPERIOR, DIASCHEQUEINFERIOR)"
                 " values ('001', 'CHV', 'CHP', 5, 2);"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (1, 'CAIXA LOJA', 'Caixa', '001');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (2, 'BANCO X', 'Banco', '001');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (3, 'APLICACAO', 'Aplicacao', '001');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (4, 'CAIXA DOIS', 'Caixa', '001')");
    }
    // A title of the table due on the day (yyyy-mm-dd): value, interest, discount, fees, means, cheque kind.
    void titulo(const char* tabela, const char* vencimento, const char* plano, const char* dia, const char* valor,
                const char* juros = "0", const char* desconto = "0", const char* taxas = "0", const char* meio = "DIN",
                int cheque = 0, const char* situacao = "A")
    {
        tdb.exec(QStringLiteral("insert into %1 (SEQUENCIA, CDLOJA, CDPLAN, %2, DTITULO, VLTIT, JUROS, DESCONTO, TAXAS, CDMPG,"
                                " TIPOCHEQUE, SITUACAO) values (%3, '001', '%4', '%5', '%5', %6, %7, %8, %9, '%10', %11, '%12')")
                     .arg(QString::fromLatin1(tabela), QString::fromLatin1(vencimento))
                     .arg(++titulos_)
                     .arg(QString::fromLatin1(plano), QString::fromLatin1(dia), QString::fromLatin1(valor), QString::fromLatin1(juros),
                          QString::fromLatin1(desconto), QString::fromLatin1(taxas), QString::fromLatin1(meio))
                     .arg(cheque)
                     .arg(QString::fromLatin1(situacao)));
    }
    void receberEm(const char* plano, const char* dia, const char* valor, const char* juros = "0", const char* desconto = "0",
                   const char* taxas = "0", const char* meio = "DIN", int cheque = 0, const char* situacao = "A")
    {
        titulo("CONTASARECEBER", "DTVNC", plano, dia, valor, juros, desconto, taxas, meio, cheque, situacao);
    }
    void pagarEm(const char* plano, const char* dia, const char* valor, const char* juros = "0", const char* desconto = "0",
                 const char* taxas = "0", const char* situacao = "A")
    {
        titulo("CONTASAPAGAR", "DTVENC", plano, dia, valor, juros, desconto, taxas, "DIN", 0, situacao);
    }
    // An entry of the account; `veio` "R" or "P" when a title's settlement made it.
    void lancamento(int conta, const char* dc, const char* valor, const char* dia = "2026-02-20", const char* plano = "0102",
                    const char* veio = "", const char* loja = "001")
    {
        tdb.exec(QStringLiteral("insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, CDPLAN, VALOR, DATA, DC, DRE, VEIO)"
                                " values (%1, %2, '%6', '%7', %3, '%4', '%5', 'S', %8)")
                     .arg(++titulos_)
                     .arg(conta)
                     .arg(QString::fromLatin1(valor), QString::fromLatin1(dia), QString::fromLatin1(dc), QString::fromLatin1(loja),
                          QString::fromLatin1(plano), *veio ? QStringLiteral("'%1'").arg(QString::fromLatin1(veio)) : QStringLiteral("null")));
    }
    // The window opened from its menu entry, over the days typed, Visualizar run from the bar or
    // by a key in the end day: the printed bands of each kind.
    struct Impresso {
        QStringList dias, secoes, linhas, totais, saldos, cabecalho;
    };
    Impresso fluxo(const QDate& de, const QDate& ate, Qt::Key tecla = Qt::Key_unknown)
    {
        Impresso r;
        naJanela<TFrm_RelFluxoCaixa>("RelFluxoCaixa", [&](TFrm_RelFluxoCaixa& j) {
            EXPECT_EQ(j.windowTitle(), QStringLiteral("Relatório de fluxo de caixa da empresa: 001   -  LOJA UM"));
            EXPECT_EQ(j.TFrame11->Label1->text(), QStringLiteral("Fluxo de caixa "));
            EXPECT_EQ(j.MskMesAno1->date(), QDate::currentDate());
            EXPECT_EQ(j.MskMesAno2->date(), QDate::currentDate());
            EXPECT_EQ(j.RgConsolida->ItemIndex(), 1);
            digitaData(j.MskMesAno1, de);
            digitaData(j.MskMesAno2, ate);
            if (tecla != Qt::Key_unknown) {
                script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
                QTest::keyClick(j.MskMesAno2, tecla);
                EXPECT_EQ(script.pendingForms(), 0);
            } else {
                visualiza(j.TFrame11);
            }
            const report::Document& doc = j.QckFluxo.document();
            r = {faixas(doc, QStringLiteral("GrupoDia")),     faixas(doc, QStringLiteral("GrupoSecao")),
                 faixas(doc, QStringLiteral("Detalhe")),      faixas(doc, QStringLiteral("RodapeSecao")),
                 faixas(doc, QStringLiteral("RodapeDia")),    faixas(doc, QStringLiteral("Cabecalho"))};
            j.close();
        });
        EXPECT_EQ(Frm_RelFluxoCaixa, nullptr);
        return r;
    }

private:
    int titulos_ = 0;
};

TEST_F(RelFluxoCaixaTest, TitulosPorContaEDiaComChequesCompensados)
{
    tdb.exec("insert into DRETEMPORARIA (USUARIO, CDPLAN, VALOR, SEQUENCIA, TABELA) values ('BETO', '0101', 9.99, 1, 'E')");
    receberEm("0101", "2026-03-10", "100.00", "0", "0", "0", "DIN", 0, "R");   // received, with no settlement entry
    receberEm("0101", "2026-03-10", "50.00", "2.00", "1.00", "0.50");
    receberEm("0102", "2026-03-10", "70.00", "0", "0", "0", "CHP", 1);         // clears two days later
    receberEm("0199", "2026-03-12", "5.00");                                   // a cash-flow-only account
    receberEm("0102", "2026-03-16", "900.00");                                 // after the period
    pagarEm("0101", "2026-03-10", "30.00", "1.00", "2.00", "0.25");
    const Impresso r = fluxo(QDate(2026, 3, 10), QDate(2026, 3, 15));
    EXPECT_EQ(r.dias, (QStringList{"10/03/2026", "12/03/2026"}));
    EXPECT_EQ(r.secoes, (QStringList{"RECEITAS", "DESPESAS", "RECEITAS"}));
    // A payable's fees are paid on top of it: 30,00 + 1,00 - 2,00 + 0,25.
    EXPECT_EQ(r.linhas, (QStringList{"VENDAS|50,50", "VENDAS|29,25", "SERVICOS|70,00", "SO FLUXO|5,00"}));
    EXPECT_EQ(r.totais, (QStringList{"TOTAL|50,50", "TOTAL|29,25", "TOTAL|75,00"}));
    EXPECT_EQ(r.saldos, (QStringList{"Saldo acumulado|21,25", "Saldo acumulado|96,25"}));
    ASSERT_FALSE(r.cabecalho.isEmpty());
    EXPECT_TRUE(r.cabecalho.first().contains(QStringLiteral("10/03/2026 até 15/03/2026"))) << r.cabecalho.first().toStdString();
    EXPECT_EQ(gravado("select USUARIO, CDPLAN, VALOR from DRETEMPORARIA"), QStringList{"BETO|0101|9.99"});
}

TEST_F(RelFluxoCaixaTest, SaldoInicialDasContasEDoDia)
{
    lancamento(1, "C", "800.00");
    lancamento(1, "D", "100.00");
    lancamento(2, "D", "50.00");
    lancamento(3, "C", "350.00");                    // not a bank or cash account: left out
    lancamento(4, "C", "200.00");
    lancamento(4, "D", "200.00");                    // cancels out: no row
    lancamento(1, "C", "999.00", "2026-03-10");      // inside the period: not opening
    receberEm("0101", "2026-03-10", "300.00");
    pagarEm("0701", "2026-03-10", "120.00");
    const Impresso r = fluxo(QDate(2026, 3, 10), QDate(2026, 3, 10), Qt::Key_Return);
    EXPECT_EQ(r.dias, QStringList{"10/03/2026"});
    EXPECT_EQ(r.linhas, (QStringList{"CAIXA LOJA|700,00", "BANCO X|-50,00", "SALDO INICIAL|650,00", "VENDAS|300,00",
                                     "ALUGUEL|120,00"}));
    EXPECT_EQ(r.totais, (QStringList{"TOTAL|300,00", "TOTAL|120,00"}));
    EXPECT_EQ(r.saldos, QStringList{"Saldo acumulado|830,00"});
    EXPECT_TRUE(gravado("select CDPLAN from DRETEMPORARIA").isEmpty());
}

TEST_F(RelFluxoCaixaTest, CadaTituloContaUmaVezEOSemPlanoNaLinhaVazia)
{
    lancamento(2, "C", "200.00", "2026-03-01");                                  // the bank's opening
    // Received before the period through its settlement entry, due inside it: in the opening only.
    receberEm("0101", "2026-03-12", "60.00", "0", "0", "0", "DIN", 0, "R");
    lancamento(2, "C", "60.00", "2026-03-02", "0101", "R");
    // Received inside the period, due after it: on the day of its entry.
    receberEm("0102", "2026-03-20", "25.00", "0", "0", "0", "DIN", 0, "R");
    lancamento(2, "C", "25.00", "2026-03-13", "0102", "R");
    // Paid inside the period, due on its first day: on the day it was paid.
    pagarEm("0701", "2026-03-10", "30.00", "0", "0", "0", "P");
    lancamento(1, "D", "30.00", "2026-03-14", "0701", "P");
    lancamento(1, "D", "99.00", "2026-03-14", "0701", "P", "002");             // another store's payment
    // No chart code, and a code since removed: the empty chart line.
    receberEm("", "2026-03-11", "40.00");
    receberEm("0999", "2026-03-11", "2.00");
    pagarEm("0701", "2026-03-10", "100.00", "0", "0", "1.00");                   // the fees on top
    naJanela<TFrm_RelFluxoCaixa>("RelFluxoCaixa", [&](TFrm_RelFluxoCaixa& j) {
        digitaData(j.MskMesAno1, QDate(2026, 3, 10));
        digitaData(j.MskMesAno2, QDate(2026, 3, 15));
        const struct {
            int consolida;
            QStringList linhas, saldos;
        } casos[] = {
            {0, {"BANCO X|260,00", "SALDO INICIAL|260,00", "ALUGUEL|101,00", "|42,00", "SERVICOS|25,00", "ALUGUEL|30,00"},
             {"Saldo acumulado|159,00", "Saldo acumulado|201,00", "Saldo acumulado|226,00", "Saldo acumulado|196,00"}},
            {1, {"BANCO X|260,00", "SALDO INICIAL|260,00", "ALUGUEL|101,00", "|42,00", "SERVICOS|25,00", "ALUGUEL|129,00"},
             {"Saldo acumulado|159,00", "Saldo acumulado|201,00", "Saldo acumulado|226,00", "Saldo acumulado|97,00"}},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.consolida);
            escolhe(j.RgConsolida, c.consolida);
            visualiza(j.TFrame11);
            const report::Document& doc = j.QckFluxo.document();
            EXPECT_EQ(faixas(doc, QStringLiteral("GrupoDia")), (QStringList{"10/03/2026", "11/03/2026", "13/03/2026", "14/03/2026"}));
            EXPECT_EQ(faixas(doc, QStringLiteral("Detalhe")), c.linhas);
            EXPECT_EQ(faixas(doc, QStringLiteral("RodapeDia")), c.saldos);
        }
        j.close();
    });
}

TEST_F(RelFluxoCaixaTest, UmPeriodoInvertidoOuVazioNaoMostraPagina)
{
    lancamento(2, "C", "40.00", "2026-03-01");
    receberEm("0101", "2026-03-05", "300.00");
    naJanela<TFrm_RelFluxoCaixa>("RelFluxoCaixa", [&](TFrm_RelFluxoCaixa& j) {
        digitaData(j.MskMesAno1, QDate(2026, 3, 10));
        digitaData(j.MskMesAno2, QDate(2026, 3, 5));
        script.clearMessages();
        QTest::keyClick(j.MskMesAno2, Qt::Key_PageDown);
        EXPECT_EQ(script.texts(), QStringList{"A data final é anterior à data inicial."});
        // Before any movement and any title: nothing to print.
        digitaData(j.MskMesAno1, QDate(2026, 1, 1));
        digitaData(j.MskMesAno2, QDate(2026, 1, 31));
        script.clearMessages();
        QTest::keyClick(j.MskMesAno2, Qt::Key_Return);
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
        EXPECT_TRUE(gravado("select CDPLAN from DRETEMPORARIA").isEmpty());
        j.close();
    });
}

TEST_F(RelFluxoCaixaTest, PlanoSemContasDoFluxo)
{
    tdb.exec("update PLANODECONTAS set RELATORIO = '0'");
    naJanela<TFrm_RelFluxoCaixa>("RelFluxoCaixa", [&](TFrm_RelFluxoCaixa& j) {
        j.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("A tabela de plano de contas está vazia.")});
        j.close();
    });
}

} // namespace
