// The cash flow driven through its window: days typed, Visualizar pressed; the titles of each day
// per chart account, the cheques moved by their clearing days, the opening balances, the totals
// and the running balance read from the printed pages, and the user's work rows gone afterwards.
#include "tests/reports/AmbienteDgr.h"

#include "platform/Dialogs.h"
#include "registers/FuncBase.h"
#include "reports/Unt_RelFluxoCaixa.h"

#include <QRadioButton>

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
                 const char* taxas = "0")
    {
        titulo("CONTASAPAGAR", "DTVENC", plano, dia, valor, juros, desconto, taxas);
    }
    void lancamento(int conta, const char* dc, const char* valor, const char* dia = "2026-02-20")
    {
        tdb.exec(QStringLiteral("insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, CDPLAN, VALOR, DATA, DC, DRE)"
                                " values (%1, %2, '001', '0102', %3, '%4', '%5', 'S')")
                     .arg(++titulos_)
                     .arg(conta)
                     .arg(QString::fromLatin1(valor), QString::fromLatin1(dia), QString::fromLatin1(dc)));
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
    receberEm("0101", "2026-03-10", "100.00", "0", "0", "0", "DIN", 0, "R");   // already received
    receberEm("0101", "2026-03-10", "50.00", "2.00", "1.00", "0.50");
    receberEm("0102", "2026-03-10", "70.00", "0", "0", "0", "CHP", 1);         // clears two days later
    receberEm("0199", "2026-03-12", "5.00");                                   // a cash-flow-only account
    receberEm("0102", "2026-03-16", "900.00");                                 // after the period
    pagarEm("0101", "2026-03-10", "30.00", "1.00", "2.00", "0.25");
    const Impresso r = fluxo(QDate(2026, 3, 10), QDate(2026, 3, 15));
    EXPECT_EQ(r.dias, (QStringList{"10/03/2026", "12/03/2026"}));
    EXPECT_EQ(r.secoes, (QStringList{"RECEITAS", "DESPESAS", "RECEITAS"}));
    EXPECT_EQ(r.linhas, (QStringList{"VENDAS|150,50", "VENDAS|28,75", "SERVICOS|70,00", "SO FLUXO|5,00"}));
    EXPECT_EQ(r.totais, (QStringList{"TOTAL|150,50", "TOTAL|28,75", "TOTAL|75,00"}));
    EXPECT_EQ(r.saldos, (QStringList{"Saldo acumulado|121,75", "Saldo acumulado|196,75"}));
    ASSERT_FALSE(r.cabecalho.isEmpty());
    EXPECT_TRUE(r.cabecalho.first().contains(QStringLiteral("10/03/2026 até 15/03/2026"))) << r.cabecalho.first().toStdString();
    EXPECT_EQ(gravado("select USUARIO, CDPLAN, VALOR from DRETEMPORARIA"), QStringList{"BETO|0101|9.99"});
}

TEST_F(RelFluxoCaixaTest, SaldoInicialDasContasEDoDia)
{
    lancamento(1, "C", "800.00");
    lancamento(1, "D", "100.00");
    lancamento(2, "D", "50.00");
    lancamento(3, "C", "350.00");                    // not a bank or cash account: in the total only
    lancamento(4, "C", "200.00");
    lancamento(4, "D", "200.00");                    // cancels out: no row
    lancamento(1, "C", "999.00", "2026-03-10");      // inside the period: not opening
    receberEm("0101", "2026-03-10", "300.00");
    pagarEm("0701", "2026-03-10", "120.00");
    const Impresso r = fluxo(QDate(2026, 3, 10), QDate(2026, 3, 10), Qt::Key_Return);
    EXPECT_EQ(r.dias, QStringList{"10/03/2026"});
    EXPECT_EQ(r.linhas, (QStringList{"CAIXA LOJA|700,00", "BANCO X|-50,00", "SALDO INICIAL|1.000,00", "VENDAS|300,00",
                                     "ALUGUEL|120,00"}));
    EXPECT_EQ(r.totais, (QStringList{"TOTAL|300,00", "TOTAL|120,00"}));
    EXPECT_EQ(r.saldos, QStringList{"Saldo acumulado|1.180,00"});
    EXPECT_TRUE(gravado("select CDPLAN from DRETEMPORARIA").isEmpty());
}

TEST_F(RelFluxoCaixaTest, InicioDepoisDoFimDaSoAAbertura)
{
    lancamento(2, "C", "40.00", "2026-03-01");
    receberEm("0101", "2026-03-05", "300.00");
    const Impresso r = fluxo(QDate(2026, 3, 10), QDate(2026, 3, 5), Qt::Key_PageDown);
    EXPECT_TRUE(r.dias.isEmpty());
    EXPECT_EQ(r.linhas, (QStringList{"BANCO X|40,00", "SALDO INICIAL|40,00"}));
    EXPECT_TRUE(r.saldos.isEmpty());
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
