// The monthly chart of receivables or payables on a real database, opened by the main window's
// command and driven by keys and clicks: the period's last day, the head's titles of every store and
// situation merged per month, the bars in order of value, the pie's legend, the title, the refusals
// and the print to a PDF file.
#include "tests/reports/AmbienteRelatorios.h"

#include "db/BrLocale.h"
#include "reports/Unt_GraficoGeral.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// The constructor stores titles whose sums per month are known, and naJanela opens the chart
// window on them. The static helpers act on the window as a clerk would and turn its table, bars
// and legend into text lines that can be compared.
class GraficoMensalTest : public AmbienteRelatorios {
protected:
    GraficoMensalTest()
    {
        // Heads 01 and 02 belong to revenue and 07 to costs. Plan 0101 has CABECALHO '1' and must
        // not be offered in the list of heads, which is why the revenue list is expected to have
        // two items.
        tdb.exec("insert into PLANODECONTAS (CDPLAN, DESCRPLAN, CABECALHO, RECEITA) values ('01', 'RECEITAS', '0', 'S');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN, CABECALHO, RECEITA) values ('02', 'SERVICOS', '0', 'S');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN, CABECALHO, RECEITA) values ('0101', 'VENDAS', '1', 'S');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN, CABECALHO, RECEITA) values ('07', 'CUSTOS FIXOS', '0', 'N')");
        // March 2024 is the worked case: 100 + 10 interest - 5 discount = 105, plus the 50 of the
        // other store, gives 155. The fees of 7 stored with each title do not change the sum.
        // Titles on 29 February, 30 April and 31 December lie on the last day of their month,
        // where a wrong period end would lose them.
        const struct {
            const char* loja;
            const char* plano;
            const char* situacao;
            QDate vencimento;
            double valor, juros, desconto;
        } receber[] = {
            {"001", "01", "A", {2024, 3, 5}, 100, 10, 5},
            {"002", "0101010001", "R", {2024, 3, 20}, 50, 0, 0},   // another store, received
            {"001", "010203", "A", {2024, 2, 29}, 30, 0, 0},
            {"001", "0201", "A", {2024, 2, 10}, 999, 0, 0},         // another head
            {"001", "01", "A", {2024, 12, 31}, 400, 0, 0},
            {"001", "01", "A", {2025, 1, 1}, 800, 0, 0},            // the next year
            {"001", "01", "A", {2023, 2, 28}, 60, 0, 0},
            {"001", "01", "A", {2024, 4, 30}, 20, 0, 0},
            {"001", "0105", "A", {2024, 1, 1}, 1, 0, 0},
        };
        int sequencia = 0;
        // The local array hides the inherited method of the same name, hence the this-> in the
        // call. The counter gives each title its own number.
        for (const auto& r : receber)
            this->receber(++sequencia, r.loja, r.vencimento, r.valor,
                          {{"CDPLAN", QString::fromLatin1(r.plano)}, {"SITUACAO", QString::fromLatin1(r.situacao)},
                           {"JUROS", r.juros}, {"DESCONTO", r.desconto}, {"TAXAS", 7.0}});
        // The costs of head 07 are 70 in May and 10 on the last day of June. The third payable is
        // under revenue plan 01 and must show up in neither chart.
        pagar(1, "001", {2024, 5, 15}, 70, {{"CDPLAN", QStringLiteral("0701")}, {"SITUACAO", QStringLiteral("P")}});
        pagar(2, "002", {2024, 6, 30}, 10, {{"CDPLAN", QStringLiteral("07")}, {"SITUACAO", QStringLiteral("A")}});
        pagar(3, "001", {2024, 6, 1}, 5, {{"CDPLAN", QStringLiteral("01")}, {"SITUACAO", QStringLiteral("A")}});
    }

    void naJanela(std::function<void(TFrm_GraficoGeral&)> drive)
    {
        // The callback has to be queued before the command is called, since the command opens the
        // window that the callback drives. If no window came up, the callback would stay queued
        // and the pendingForms check would fail.
        script.onForm<TFrm_GraficoGeral>([&](TFrm_GraficoGeral& j) {
            // An ASSERT that fails inside drive returns from drive alone, so the window is still
            // closed by the next line.
            drive(j);
            j.close();
        });
        GrficoCustosReceitas1Click(*principal);
        EXPECT_EQ(script.pendingForms(), 0);
        // Carries out deletions put off with deleteLater now, instead of waiting for an event
        // loop, before the global pointer is expected to be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Frm_GraficoGeral, nullptr);
    }
    // Entering the list rebuilds it; Down chooses the item.
    static void escolhePlano(TFrm_GraficoGeral& j, int item)
    {
        // Must come before the keys, as taking the focus is what fills the list.
        j.CbPlano->setFocus();
        // The list starts with nothing selected, so the first Down lands on item 0 and item n
        // takes n + 1 presses.
        for (int i = 0; i <= item; ++i)
            QTest::keyClick(j.CbPlano, Qt::Key_Down);
        QCoreApplication::processEvents();
    }
    static void digitaEm(QComboBox* c, const QString& texto)
    {
        // Typed over the selected text; only an empty text is erased first.
        c->setFocus();
        // With the old text selected, the first key replaces it and the field is not empty in
        // between. An empty field is answered with a message, which would spoil the tests that
        // expect none.
        c->lineEdit()->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(c, Qt::Key_Backspace);
        digita(c, texto);
    }
    static void clica(QWidget* w)
    {
        // Clicks near the left edge, where a radio button has its indicator; the middle of a wide
        // button can lie outside the part that reacts to the mouse.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
        QCoreApplication::processEvents();
    }
    // The table's rows, "MesExtenso Valor", in its order.
    static QStringList linhas(TFrm_GraficoGeral& j)
    {
        QStringList r;
        // This is the window's own table, not a copy, so the loop moves its cursor and leaves it
        // at the end.
        MemTable& t = j.ClientDataSet;
        for (t.first(); !t.eof(); t.next())
            r << t.fieldByName("MesExtenso").asString() + " " + br::number(t.fieldByName("Valor").asFloat(), 2);
        return r;
    }
    // A hidden series and one without a bar set both give an empty list, so an empty result means
    // that no bars are shown, not that the table has no rows.
    static QStringList barras(TFrm_GraficoGeral& j)
    {
        QStringList r;
        if (!j.Colunas->isVisible() || j.Colunas->barSets().isEmpty())
            return r;
        const QBarSet* s = j.Colunas->barSets().first();
        // The month name and the value are matched by position: category i of the axis belongs to
        // value i of the first set.
        for (int i = 0; i < s->count(); ++i)
            r << j.EixoMeses->at(i) + " " + br::number(s->at(i), 2);
        return r;
    }
    static QStringList legenda(TFrm_GraficoGeral& j)
    {
        QStringList r;
        // Hidden markers are skipped, because a series can keep its marker in the legend while
        // showing no entry for it.
        for (QLegendMarker* m : j.Grafico->chart()->legend()->markers())
            if (m->isVisible())
                r << m->label();
        return r;
    }
};

TEST_F(GraficoMensalTest, TheMonthEndsOnItsLastDay)
{
    // The two century years pin the leap rule: 2100 is divisible by 100 but not by 400 and has 28
    // days in February, while 2000 has 29.
    const struct {
        int ano, mes, dia;
    } casos[] = {{2024, 2, 29}, {2023, 2, 28}, {2024, 4, 30}, {2024, 6, 30}, {2024, 9, 30}, {2024, 11, 30},
                 {2024, 1, 31}, {2024, 12, 31}, {2100, 2, 28}, {2000, 2, 29}};
    for (const auto& c : casos)
        EXPECT_EQ(UltimoDiaDoMes(c.ano, c.mes), QDate(c.ano, c.mes, c.dia)) << c.ano << "/" << c.mes;
    // A month outside the calendar gives a result that tests false, not a date rolled over into
    // the next year.
    EXPECT_FALSE(UltimoDiaDoMes(2024, 13));
}

TEST_F(GraficoMensalTest, TheHeadGathersItsTitlesOfEveryStoreAndSituationDrawnOnlyOnceAFormatIsClicked)
{
    naJanela([&](TFrm_GraficoGeral& j) {
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Gráfico mensal"));
        EXPECT_EQ(j.pos(), QPoint(0, 0));
        EXPECT_EQ(j.size(), QSize(1028, 730));   // with its title bar within a 768-pixel screen
        EXPECT_EQ(j.CbAno->currentText(), QString::number(QDate::currentDate().year()));
        EXPECT_EQ(j.CbMes1->currentText(), "1");
        EXPECT_EQ(j.CbMes2->currentText(), "12");
        // Every year of the range, those once left out too.
        EXPECT_EQ(j.CbAno->count(), 81);
        // The 81 items above are what an unbroken range from 1980 to 2060 gives, 2060 - 1980 + 1;
        // these samples include both ends.
        for (const char* ano : {"1980", "1987", "1997", "2000", "2005", "2060"})
            EXPECT_GE(j.CbAno->findText(ano), 0) << ano;
        EXPECT_TRUE(script.texts().isEmpty());

        // A change before a head is chosen.
        j.CbAno->setFocus();
        // The key changes the year at once. As no head is chosen yet, the window asks for one and
        // moves the focus to the list of heads.
        QTest::keyClick(j.CbAno, Qt::Key_Up);
        EXPECT_EQ(script.texts(), QStringList{"Informe o plano."});
        EXPECT_EQ(QApplication::focusWidget(), j.CbPlano);
        script.clearMessages();

        escolhePlano(j, 0);
        EXPECT_EQ(j.CbPlano->currentText(), "01  RECEITAS");
        // Only the revenue heads are offered.
        EXPECT_EQ(j.CbPlano->count(), 2);
        EXPECT_EQ(j.CbPlano->itemText(1), "02  SERVICOS");
        digitaEm(j.CbAno, "2024");
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(" / ").toStdString();
        // The title leaves out the code 01 but begins with the two spaces that separate code and
        // name in the list.
        EXPECT_EQ(j.Grafico->chart()->title(), "  RECEITAS Entre 1/2024 a 12/2024");
        EXPECT_EQ(j.Data1, QDate(2024, 1, 1));
        EXPECT_EQ(j.Data2, QDate(2024, 12, 31));
        // The receivables of the head: interest in, discount and fees out; the other head's, the
        // next year's and the payables stay out.
        EXPECT_EQ(linhas(j), (QStringList{"Abr 20,00", "Dez 400,00", "Fev 30,00", "Jan 1,00", "Mar 155,00"}));
        // The table is already filled at this point; neither series is shown until a format has
        // been clicked.
        EXPECT_FALSE(j.Colunas->isVisible());
        EXPECT_FALSE(j.Pizza->isVisible());

        // Bars from the smallest month to the largest, without a legend entry.
        clica(j.RgGrafico->Item(0));
        // The bars go by value, 1 to 400, while the table checked above goes by month name, so the
        // two orders must not be mixed up.
        EXPECT_EQ(barras(j), (QStringList{"Jan 1,00", "Abr 20,00", "Fev 30,00", "Mar 155,00", "Dez 400,00"}));
        EXPECT_FALSE(j.Pizza->isVisible());
        EXPECT_TRUE(legenda(j).isEmpty());

        clica(j.RgGrafico->Item(1));
        EXPECT_TRUE(barras(j).isEmpty());
        ASSERT_TRUE(j.Pizza->isVisible());
        // An ASSERT, because slice 4 is read next and would not exist in a shorter pie.
        ASSERT_EQ(j.Pizza->count(), 5);
        // The slices follow the table's order, so index 4 is March. A slice carries its value
        // alone; the month appears with it in the legend.
        EXPECT_EQ(j.Pizza->slices().at(4)->label(), "155,00");
        EXPECT_EQ(legenda(j), (QStringList{"Abr 20,00", "Dez 400,00", "Fev 30,00", "Jan 1,00", "Mar 155,00"}));

        // The costs: entering the choice blanks the chart and the list; the cost heads follow.
        clica(j.RgOpcao->Item(1));
        EXPECT_TRUE(linhas(j).isEmpty());
        EXPECT_EQ(j.CbPlano->currentIndex(), -1);
        // The year is still 2024, so choosing the head is enough to fill the table again.
        escolhePlano(j, 0);
        EXPECT_EQ(j.CbPlano->currentText(), "07  CUSTOS FIXOS");
        EXPECT_EQ(j.CbPlano->count(), 1);
        // June comes before May because the rows go by month name, and the payable on 30 June is
        // within the period.
        EXPECT_EQ(linhas(j), (QStringList{"Jun 10,00", "Mai 70,00"}));
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(" / ").toStdString();
    });
}

TEST_F(GraficoMensalTest, ThePeriodRunsFromTheFirstDayOfMonthOneToTheLastOfMonthTwo)
{
    // fim is the last day expected in Data2, and linhas serves both the table and the bars. That
    // works because no case has more than one row, so their different orders cannot show.
    const struct {
        const char* ano;
        const char* mes1;
        const char* mes2;
        QDate fim;
        QStringList linhas;
    } casos[] = {
        {"2024", "2", "2", {2024, 2, 29}, {"Fev 30,00"}},
        {"2023", "2", "2", {2023, 2, 28}, {"Fev 60,00"}},
        {"2024", "4", "4", {2024, 4, 30}, {"Abr 20,00"}},
        {"2024", "6", "6", {2024, 6, 30}, {}},
        {"2024", "9", "11", {2024, 11, 30}, {}},
        {"2024", "5", "3", {2024, 3, 31}, {}},   // month 1 after month 2: nothing
    };
    naJanela([&](TFrm_GraficoGeral& j) {
        escolhePlano(j, 0);
        // The format is chosen once, before the cases; the bars must then follow each change of
        // the period by themselves.
        clica(j.RgGrafico->Item(0));
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.ano) + " " + c.mes1 + "-" + c.mes2);
            // Each field is handled as it changes, so month 1 may pass month 2 for a moment, as
            // when 9 is typed while month 2 is still 6. The last check of the test requires this
            // to stay quiet.
            digitaEm(j.CbAno, c.ano);
            digitaEm(j.CbMes1, c.mes1);
            digitaEm(j.CbMes2, c.mes2);
            EXPECT_EQ(j.Data2, c.fim);
            EXPECT_EQ(linhas(j), c.linhas);
            EXPECT_EQ(barras(j), c.linhas);
        }
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(" / ").toStdString();
    });
}

TEST_F(GraficoMensalTest, AnEmptyOrImpossibleChoiceIsToldAndBlanksTheChart)
{
    naJanela([&](TFrm_GraficoGeral& j) {
        escolhePlano(j, 0);
        clica(j.RgGrafico->Item(0));
        // Declared inside the callback because it holds pointers to the combo boxes of the open
        // window. "20x4" stands for a year that is not a number, 13 and 0 for months just outside
        // 1 to 12.
        const struct {
            QComboBox* lista;
            const char* texto;
            const char* mensagem;
        } casos[] = {
            {j.CbAno, "", "Informe o ano."},       {j.CbAno, "20x4", "Informe o ano."},
            {j.CbMes1, "", "Informe os meses."},   {j.CbMes2, "13", "Informe os meses."},
            {j.CbMes1, "0", "Informe os meses."},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.texto);
            // Each round first puts back a complete valid period, since the previous one left a
            // field empty or impossible.
            digitaEm(j.CbAno, "2024");
            digitaEm(j.CbMes1, "1");
            digitaEm(j.CbMes2, "12");
            // Proves that a chart was drawn, so that the empty bars checked later mean it was
            // blanked and not that it was missing all along.
            ASSERT_EQ(barras(j).size(), 5);
            // Drops what was told while the fields were being put right.
            script.clearMessages();
            digitaEm(c.lista, QString::fromLatin1(c.texto));
            ASSERT_FALSE(script.texts().isEmpty());
            // The last message is the one compared, since the text goes in key by key and more
            // than one may have been told on the way.
            EXPECT_EQ(script.lastText(), QString::fromUtf8(c.mensagem));
            // In an editable combo box the focus may be reported by the box or by its line edit,
            // so either one counts.
            EXPECT_TRUE(c.lista->hasFocus() || c.lista->lineEdit()->hasFocus());
            EXPECT_TRUE(linhas(j).isEmpty());
            EXPECT_TRUE(barras(j).isEmpty());
        }
    });
}

TEST_F(GraficoMensalTest, ImprimirAsksForAHeadThenDrawsTheChartOnThePrinter)
{
    const QString pdf = raiz.filePath("grafico.pdf");
    // The hook is static and shared by all windows of this class, so the old one is kept and put
    // back below. The new one refers to the local pdf and must not stay installed after this test.
    const auto antes = TFrm_GraficoGeral::PreparaImpressora;
    TFrm_GraficoGeral::PreparaImpressora = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    };
    naJanela([&](TFrm_GraficoGeral& j) {
        QTest::mouseClick(j.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(script.texts(), QStringList{"Escolha um plano de contas."});
        EXPECT_EQ(QApplication::focusWidget(), j.CbPlano);
        // Without a head the refusal comes before any printing, so no file may have been created.
        EXPECT_FALSE(QFile::exists(pdf));
        script.clearMessages();

        escolhePlano(j, 0);
        digitaEm(j.CbAno, "2024");
        clica(j.RgGrafico->Item(0));
        QTest::mouseClick(j.BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(" / ").toStdString();
    });
    // Restored before the ASSERT and the skip below, since either of them can end the test early.
    TFrm_GraficoGeral::PreparaImpressora = antes;
    ASSERT_TRUE(QFile::exists(pdf));
    const QString ferramenta = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The rest needs an external program to read the PDF. Without it the test is marked as
    // skipped, though the checks up to here have already run.
    if (ferramenta.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess p;
    // The final "-" makes pdftotext write to its standard output, which is read below, instead of
    // to a file.
    p.start(ferramenta, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* t : {"RECEITAS Entre 1/2024 a 12/2024", "Jan", "Abr", "Fev", "Mar", "Dez"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(t))) << t << "\n" << texto.toStdString();
}

} // namespace
