// The social charges forecast driven through its window: the month typed, Visualizar run by Enter,
// Page Down or the bar; the base of commissions and salaries, the store's percentages in their two
// groups, the incidence, the FGTS penalty and the grand total read from the printed page.
#include "tests/reports/AmbienteRelatorios.h"

#include "reports/Unt_RelPrevisaoEProvisaoEncargosSociais.h"

#include <gtest/gtest.h>

namespace {

class EncargosSociaisTest : public AmbienteRelatorios {
protected:
    EncargosSociaisTest()
    {
        // Commissions of March 2026 in store 001: 1.000,00 + 500,00 + 500,00 of an other movement.
        venda("001", 1, QDate(2026, 3, 1), {{"TOTBOLETO", 20000.0}, {"PERCCOMIS", 5.0}});
        venda("001", 2, QDate(2026, 3, 15), {{"TOTBOLETO", 10000.0}, {"PERCCOMIS", 5.0}});
        venda("001", 3, QDate(2026, 3, 31), {{"TOTBOLETO", 5000.0}, {"PERCCOMIS", 10.0}}, "C");
        venda("001", 4, QDate(2026, 2, 28), {{"TOTBOLETO", 90000.0}, {"PERCCOMIS", 10.0}});
        venda("001", 5, QDate(2026, 4, 1), {{"TOTBOLETO", 70000.0}, {"PERCCOMIS", 10.0}});
        venda("002", 6, QDate(2026, 3, 10), {{"TOTBOLETO", 60000.0}, {"PERCCOMIS", 10.0}});
        // Salaries of the active staff of store 001: 8.000,00.
        tdb.exec("insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS, SALARIOATUAL) values ('001', 'ANA', '001', 'A', 5000);"
                 "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS, SALARIOATUAL) values ('002', 'BIA', '001', 'A', 3000);"
                 "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS, SALARIOATUAL) values ('003', 'CAIO', '001', 'I', 9999);"
                 "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS, SALARIOATUAL) values ('004', 'DITO', '002', 'A', 7777);"
                 "update LOJA set PERCINSS = 20, PERCFGTS = 8, PERCAVISOPREVIO = 1, PERC13SALARIO = 2, PERCFERIAS = 3,"
                 " PERCFERIADOS = 1.5, PERCAUXDOENCA = 2.5, PERCMULTA = 4 where CDLOJA = '001';"
                 "update LOJA set PERCINSS = 50 where CDLOJA = '002'");
    }

    // The window from its menu entry, the month typed and Visualizar run by `tecla` in the edit (or
    // the bar's button): the printed page's texts from "GRUPO 1" on, or the messages when no
    // preview opens.
    QStringList encargos(const QString& mesAno, Qt::Key tecla = Qt::Key_Return, bool abre = true)
    {
        QStringList r;
        naJanela<TFrm_RelPrevisaoEProvisaoEncargosSociais>("RelEncargosSociais", [&](TFrm_RelPrevisaoEProvisaoEncargosSociais& j) {
            EXPECT_EQ(j.windowTitle(), QStringLiteral("Relatório de previsão e provisão de encargos sociais"));
            EXPECT_EQ(j.TFrame11->Label1->text(), QStringLiteral("Relatório de previsão e provisão de encargos sociais"));
            EXPECT_EQ(j.Edt_MesAno->text(), QDate::currentDate().toString(QStringLiteral("MM/yyyy")));
            j.Edt_MesAno->setFocus();
            j.Edt_MesAno->selectAll();
            QTest::keyClick(j.Edt_MesAno, Qt::Key_Delete);
            QTest::keyClick(j.Edt_MesAno, Qt::Key_Home);
            QTest::keyClicks(j.Edt_MesAno, mesAno);
            if (abre)
                fechaPreview();
            if (tecla == Qt::Key_unknown)
                j.TFrame11->TBLISTAR->click();
            else
                QTest::keyClick(j.Edt_MesAno, tecla);
            EXPECT_EQ(script.pendingForms(), 0);
            if (abre) {
                const report::Document& doc = j.QrEncargos.document();
                EXPECT_EQ(doc.pageCount(), 1);
                const QStringList textos = faixas(doc, QStringLiteral("Cabecalho")).value(0).split(QLatin1Char('|'));
                EXPECT_EQ(textos.value(0), QStringLiteral("LOJA EXEMPLO"));
                EXPECT_TRUE(textos.contains(QStringLiteral("Relatório de Previsão e Provisão de Encargos Sociais")));
                r = textos.mid(textos.indexOf(QStringLiteral("GRUPO 1")));
            } else {
                r = script.texts();
                EXPECT_TRUE(j.Edt_MesAno->hasFocus());
            }
            QTest::keyClick(j.Edt_MesAno, Qt::Key_Escape);
        });
        EXPECT_EQ(Frm_RelPrevisaoEProvisaoEncargosSociais, nullptr);
        return r;
    }
    // The page for a base B under store 001's percentages, with INSS and FGTS as given.
    static QStringList pagina(const char* inss, const char* fgts, const char* total1, const QStringList& grupo2,
                              const char* total2, const char* reincidencia, const char* multa, const char* geral)
    {
        QStringList r{"GRUPO 1", "INSS", inss};
        for (const char* l : {"SENAC / SENAI", "SESC / SESI", "INCRA", "SEBRAE", "Salário Educação", "Seguro Acidente Trabalho"})
            r << QString::fromUtf8(l) << QStringLiteral("0,00");
        r << "FGTS" << fgts << "TOTAL" << total1 << "GRUPO 2";
        const char* const linhas2[] = {"Aviso Prévio Indenizado", "13º Salário Proporcional", "Férias Proporcionais", "Feriados",
                                       "Auxílio Doença"};
        for (int i = 0; i < 5; ++i)
            r << QString::fromUtf8(linhas2[i]) << grupo2.value(i);
        r << "TOTAL" << total2 << QStringLiteral("Reincidência") << "TOTAL" << reincidencia
          << QStringLiteral("Multa Compensatória do FGTS") << multa << "TOTAL GERAL" << geral;
        return r;
    }
};

TEST_F(EncargosSociaisTest, BaseDoMesEGruposDaLoja)
{
    // B = 2.000,00 of commissions + 8.000,00 of salaries; group 1 is 28 %, group 2 10 %.
    EXPECT_EQ(encargos(QStringLiteral("032026")),
              pagina("2.000,00", "800,00", "2.800,00", {"100,00", "200,00", "300,00", "150,00", "250,00"}, "1.000,00", "280,00",
                     "400,00", "4.480,00"));
}

// Each charge rounded half up once and each total the sum of the charges as printed: on a base of
// 2,50 (salaries only) 0,50 % is 0,0125, printed 0,01, and two of them total 0,02 where the exact
// sum 0,025 would print 0,03; group 1's 1,00 % of group 2's 1,00 % of the base is 0,00025, 0,00.
TEST_F(EncargosSociaisTest, CadaEncargoArredondaUmaVezEOsTotaisSomamOsImpressos)
{
    tdb.exec("update COMIS set SALARIOATUAL = 2.5 where CDCOM = '001';"
             "update COMIS set SALARIOATUAL = 0 where CDCOM = '002';"
             "update LOJA set PERCINSS = 0.5, PERCFGTS = 0.5, PERCAVISOPREVIO = 0.5, PERC13SALARIO = 0.5, PERCFERIAS = 0,"
             " PERCFERIADOS = 0, PERCAUXDOENCA = 0, PERCMULTA = 0.3 where CDLOJA = '001'");
    EXPECT_EQ(encargos(QStringLiteral("012026")),
              pagina("0,01", "0,01", "0,02", {"0,01", "0,01", "0,00", "0,00", "0,00"}, "0,02", "0,00", "0,01", "0,05"));
}

TEST_F(EncargosSociaisTest, MesSemVendasELojaSemPercentuais)
{
    // January has no sales: the base is the salaries alone.
    EXPECT_EQ(encargos(QStringLiteral("012026"), Qt::Key_PageDown),
              pagina("1.600,00", "640,00", "2.240,00", {"80,00", "160,00", "240,00", "120,00", "200,00"}, "800,00", "224,00",
                     "320,00", "3.584,00"));
    tdb.exec("delete from LOJA where CDLOJA = '001'");
    const QStringList zeros(5, QStringLiteral("0,00"));
    EXPECT_EQ(encargos(QStringLiteral("032026"), Qt::Key_unknown),
              pagina("0,00", "0,00", "0,00", zeros, "0,00", "0,00", "0,00", "0,00"));
}

TEST_F(EncargosSociaisTest, MesInvalidoOuVazioEPedidoDeNovo)
{
    for (const char* mes : {"", "132024", "002024", "0524"}) {
        SCOPED_TRACE(mes);
        script.clearMessages();
        EXPECT_EQ(encargos(QString::fromLatin1(mes), Qt::Key_Return, false),
                  QStringList{QStringLiteral("Informe o mês e o ano.")});
    }
}

} // namespace
