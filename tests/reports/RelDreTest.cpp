// The results statement window driven as a clerk does: months typed, options clicked, Visualizar
// pressed; its messages, its working days, its captions and the printed statement.
#include "tests/reports/AmbienteDgr.h"

#include "platform/Dialogs.h"
#include "registers/FuncBase.h"
#include "reports/Unt_RelDre.h"

#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Runs the results statement from its window and checks the outcome in three places: the messages,
// the printed bands and the rows committed to the database. Each test seeds its titles or bank
// entries first, then types the months and starts the run inside the callback given to `naJanela`.
// That callback must close the window itself, since `naJanela` then expects the global pointer to
// be null. Printed amounts use a decimal comma, while those read from the database use a point.
class RelDreTest : public AmbienteDgr {
protected:
    // The statement opened from its menu entry.
    void naJanela(std::function<void(TFrm_RelDre&)> drive)
    {
        // The base must be named here: this method hides the base template of the same name, so an
        // unqualified call would not find it.
        AmbienteDgr::naJanela<TFrm_RelDre>("RelDgr", std::move(drive));
        EXPECT_EQ(Frm_RelDre, nullptr);
    }
    // Selects and deletes the present text first, because the field opens with 22 and typing would
    // add to it. An empty `texto` types nothing and so leaves the field blank.
    static void dias(TFrm_RelDre& j, const char* texto)
    {
        j.Edt_Dias->setFocus();
        j.Edt_Dias->selectAll();
        QTest::keyClick(j.Edt_Dias, Qt::Key_Backspace);
        QTest::keyClicks(j.Edt_Dias, QString::fromLatin1(texto));
    }
};

// The settlement entries are marked before the months are checked, so even a refused run changes
// and commits them. Each case therefore checks the message, the focus and the marks together.
TEST_F(RelDreTest, MesesRecusadosDepoisDeMarcarAsBaixas)
{
    // Three entries alike but for their origin: settlement of a receivable, settlement of a
    // payable, and none. Only the first two may lose their DRE mark.
    banco("001", "0102", "40.00", "2026-03-02", "C", "S", "R");
    banco("001", "0102", "41.00", "2026-03-02", "C", "S", "P");
    banco("001", "0102", "42.00", "2026-03-02", "C", "S");
    naJanela([&](TFrm_RelDre& j) {
        // The menu sets the bar's label; the window keeps its own caption.
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Demonstrativo gerencial de resultados (DGR)"));
        EXPECT_EQ(j.TFrame11->Label1->text(), QStringLiteral("Relatório DGR "));
        const QString hoje = QDate::currentDate().toString(QStringLiteral("MM/yyyy"));
        EXPECT_EQ(j.MskMesAno1->text(), hoje);
        EXPECT_EQ(j.MskMesAno2->text(), hoje);
        EXPECT_TRUE(j.MskMesAno1->hasFocus());
        EXPECT_EQ(j.Edt_Dias->text(), QStringLiteral("22"));
        // A letter typed into the month field must leave the text as it was.
        QTest::keyClicks(j.MskMesAno1, QStringLiteral("x"));
        EXPECT_EQ(j.MskMesAno1->text(), hoje);
        struct Caso {
            const char* inicial;
            const char* final;
            const char* mensagem;
            QLineEdit* foco;
        };
        // Built inside the callback because it holds pointers to the open window's fields. The
        // refused months are blank, 13, 00 and one a digit short. The last case has valid months
        // with nothing to report, so it gets past the checks and names no field to focus.
        const Caso casos[] = {
            {"", "032026", "Informe o mês/ano inicial.", j.MskMesAno1},
            {"132024", "032026", "Informe o mês/ano inicial.", j.MskMesAno1},
            {"00202", "032026", "Informe o mês/ano inicial.", j.MskMesAno1},
            {"032026", "", "Informe o mês/ano final.", j.MskMesAno2},
            {"032026", "002026", "Informe o mês/ano final.", j.MskMesAno2},
            {"042026", "042026", "Não foram encontrados registros.", nullptr},
        };
        for (const Caso& k : casos) {
            SCOPED_TRACE(std::string(k.inicial) + "-" + k.final);
            mesAno(j.MskMesAno1, k.inicial);
            mesAno(j.MskMesAno2, k.final);
            // Restores the marks that the previous click removed; without this, the later cases
            // would pass on the first one's result.
            tdb.exec("update MOVCCORRENTE set DRE = 'S'");
            script.clearMessages();
            j.TFrame11->TBLISTAR->click();
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(k.mensagem)});
            if (k.foco) {
                EXPECT_TRUE(k.foco->hasFocus());
            }
            // The settlements' entries are out of the statement, committed; the others untouched.
            EXPECT_EQ(gravado("select VALOR, DRE from MOVCCORRENTE order by VALOR"),
                      (QStringList{"40.00|N", "41.00|N", "42.00|S"}));
        }
        j.close();
    });
}

TEST_F(RelDreTest, DiasUteisVaziosOuZerados)
{
    receber("001", "0101", "1000.00", "2026-03-05");
    pagar("001", "0701", "400.00", "2026-03-06");
    naJanela([&](TFrm_RelDre& j) {
        mesAno(j.MskMesAno1, "032026");
        mesAno(j.MskMesAno2, "032026");
        struct Caso {
            const char* digitado;
            const char* mostrado;
            const char* linha18;   // 400 / (1000 / dias)
        };
        // With 1000 received and 400 paid, the divisor is 1000 over the days: 400 / 1000 = 0.40
        // for 1 day, 400 / 45.45 = 8.80 for 22 and 400 / 200 = 2.00 for 5. A blank becomes 1, but
        // a zero becomes 22. As the zero follows the blank, 22 cannot be just the value shown
        // before.
        for (const Caso& k : {Caso{"", "1", "0.40"}, Caso{"0", "22", "8.80"}, Caso{"5", "5", "2.00"}}) {
            SCOPED_TRACE(k.digitado);
            dias(j, k.digitado);
            visualiza(j.TFrame11);
            EXPECT_EQ(j.Edt_Dias->text(), QString::fromLatin1(k.mostrado));
            EXPECT_EQ(gravados().value("18"), k.linha18);
        }
        j.close();
    });
}

TEST_F(RelDreTest, LegendasDoPeriodoEDaBase)
{
    // One title with two dates far apart serves both cases. The March 2006 run finds it by the
    // first date and the early 2024 run by the second, so a run using the wrong date would miss
    // it.
    receber("001", "0101", "10.00", "2006-03-10", "2024-02-10");
    struct Caso {
        const char* inicial;
        const char* final;
        int base;
        const char* periodo;
        const char* tipo;
    };
    const Caso casos[] = {
        {"032006", "032006", 0, "MARÇO de 2006", "Acumulativo por competência"},
        {"012024", "032024", 1, "JANEIRO de 2024 a MARÇO de 2024", "Acumulativo por caixa"},
    };
    naJanela([&](TFrm_RelDre& j) {
        for (const Caso& k : casos) {
            SCOPED_TRACE(k.periodo);
            mesAno(j.MskMesAno1, k.inicial);
            mesAno(j.MskMesAno2, k.final);
            escolhe(j.RgRel, k.base);
            visualiza(j.TFrame11);
            const QStringList cab = faixas(j.QckDre.document(), QStringLiteral("CabecalhoColunas"));
            // Stops the callback here when the band was not printed, since `first()` needs a list
            // that is not empty.
            ASSERT_FALSE(cab.isEmpty());
            // The bars on both sides make each caption match a whole column, so a single month
            // cannot pass as the end of a longer period.
            EXPECT_TRUE(cab.first().contains(QStringLiteral("|%1|%2|").arg(QString::fromUtf8(k.periodo), QString::fromUtf8(k.tipo))))
                << cab.first().toStdString();
            EXPECT_EQ(faixas(j.QckDre.document(), QStringLiteral("GrupoCabecalho")).value(0),
                      QStringLiteral("01 - RECEITAS|10,00|100,00"));
        }
        j.close();
    });
}

TEST_F(RelDreTest, DemonstrativoImpresso)
{
    receber("001", "0101", "600.00", "2026-03-05");
    receber("001", "010101", "-50.00", "2026-03-06");
    receber("001", "0102", "400.00", "2026-03-07");
    pagar("001", "1301", "190.00", "2026-03-08");
    naJanela([&](TFrm_RelDre& j) {
        mesAno(j.MskMesAno1, "032026");
        mesAno(j.MskMesAno2, "032026");
        visualiza(j.TFrame11);
        const report::Document& doc = j.QckDre.document();
        EXPECT_EQ(faixas(doc, QStringLiteral("GrupoCabecalho")),
                  (QStringList{"01 - RECEITAS|950,00|100,00", "04 - RECEITA LIQUIDA|950,00|100,00",
                               "06 - LUCRO BRUTO|950,00|100,00", "08 - RESULTADO OPERACIONAL|950,00|100,00",
                               "11 - RESULTADO|950,00|100,00", "13 - FOLHA|190,00|20,00", "14 - MARGEM|100",
                               "15 - FOLHA SOBRE RESULTADO|500", "16 - INDICE FOLHA|5,00|0,53"}));
        // A sub-head's share counts its "N" lines only; the negative account line is left out.
        EXPECT_EQ(faixas(doc, QStringLiteral("GrupoSubCabecalho")),
                  (QStringList{"01.01 - VENDAS|550,00|52,63", "01.02 - SERVICOS|400,00|0,00", "13.01 - SALARIOS|190,00|20,00"}));
        EXPECT_TRUE(faixas(doc, QStringLiteral("GrupoConta")).isEmpty());
        j.close();
    });
}

// With no revenue there is nothing to divide by, so the shares print as 0,00 instead of failing.
// The result lines, which would be empty, are not printed at all.
TEST_F(RelDreTest, SemBaseTodoPercentualEZero)
{
    pagar("001", "1301", "190.00", "2026-03-08");
    naJanela([&](TFrm_RelDre& j) {
        mesAno(j.MskMesAno1, "032026");
        mesAno(j.MskMesAno2, "032026");
        visualiza(j.TFrame11);
        const report::Document& doc = j.QckDre.document();
        EXPECT_EQ(faixas(doc, QStringLiteral("GrupoCabecalho")), QStringList{"13 - FOLHA|190,00|0,00"});
        EXPECT_EQ(faixas(doc, QStringLiteral("GrupoSubCabecalho")), QStringList{"13.01 - SALARIOS|190,00|0,00"});
        j.close();
    });
}

TEST_F(RelDreTest, ContasEsubcontasPositivasImpressas)
{
    // The sub-account's 25 is added to its parent account: 100 + 25 = 125, all of the revenue. Its
    // own share is 25 / 125 = 20,00 per cent.
    receber("001", "010101", "100.00", "2026-03-06");
    receber("001", "0101010001", "25.00", "2026-03-06");
    naJanela([&](TFrm_RelDre& j) {
        mesAno(j.MskMesAno1, "032026");
        mesAno(j.MskMesAno2, "032026");
        // Must be registered before the key press, because the preview opens while that key is
        // being handled. The check for pending forms then proves that the preview did appear and
        // was closed.
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        QTest::keyClick(j.MskMesAno2, Qt::Key_Return);   // Enter in the end month runs the report
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(faixas(j.QckDre.document(), QStringLiteral("GrupoConta")), QStringList{"01.01.01 - VENDAS A VISTA|125,00|100,00"});
        EXPECT_EQ(faixas(j.QckDre.document(), QStringLiteral("GrupoSubConta")),
                  QStringList{"01.01.01 - 0001 - VENDAS BALCAO|25,00|20,00"});
        j.close();
    });
}

TEST_F(RelDreTest, PlanoSemContasDoDemonstrativo)
{
    // Takes every account out of the statement. The title seeded next shows that the message comes
    // from the chart of accounts and not from a lack of movement.
    tdb.exec("update PLANODECONTAS set RELATORIO = '1'");
    receber("001", "0101", "600.00", "2026-03-05");
    naJanela([&](TFrm_RelDre& j) {
        mesAno(j.MskMesAno1, "032026");
        mesAno(j.MskMesAno2, "032026");
        j.TFrame11->TBLISTAR->click();
        // The messages are not cleared beforehand, so this also shows that opening the window and
        // typing the months raised none.
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("A tabela de plano de contas está vazia.")});
        j.close();
    });
    // Read after the window has closed: the refused run must leave no work rows behind.
    EXPECT_TRUE(gravado("select CDPLAN from DRETEMPORARIA").isEmpty());
}

} // namespace
