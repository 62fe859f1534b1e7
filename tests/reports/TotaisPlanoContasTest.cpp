// The yearly paid payables per supplier and chart code on a real database, opened from its menu
// entry and driven by keys and clicks: the twelve month columns of the text file, what counts in a
// year and what does not, the order of the lines, the year's check and the window's own keys.
#include "tests/reports/AmbienteRelatorios.h"

#include "core/Calend.h"
#include "core/ProgramasExternos.h"
#include "reports/Unt_TotalPlano.h"

#include <QDir>

namespace {

// Each test gets a new object of this class, so the rows below are inserted again for every test,
// and a test only drives the window and reads back the file it wrote.
class TotaisPlanoContasTest : public AmbienteRelatorios {
protected:
    TotaisPlanoContasTest()
    {
        // Supplier 9 has type C and not F, yet a line is expected for it: the type does not
        // filter. Code 0701 is shorter than the ten-digit one and is expected as 07.01.., the mask
        // keeping its dots.
        tdb.exec("insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (7, 'ACO FORTE LTDA', 'ACO FORTE', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (8, 'BETA PECAS LTDA', 'BETA PECAS', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (9, 'CASA DA LUZ SA', 'CASA LUZ', 'C');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN, CABECALHO) values ('0202020002', 'ALUGUEL', '3');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN, CABECALHO) values ('0701', 'ENERGIA', '1')");
        // What counts is the value plus interest less discount: the first title gives 100 + 5 - 10
        // = 95, its 3 of TAXAS staying out. The second falls due in February but is paid in March,
        // so March holds 95 + 1,50 = 96,50.
        const struct {
            int fornecedor;
            const char* loja;
            const char* plano;
            const char* situacao;
            QDate vencimento, pagamento;
            double valor, juros, desconto, taxas;
        } titulos[] = {
            {7, "001", "0202020002", "P", {2024, 3, 10}, {2024, 3, 15}, 100, 5, 10, 3},
            {7, "001", "0202020002", "P", {2024, 2, 28}, {2024, 3, 20}, 1.5, 0, 0, 0},
            {7, "001", "0202020002", "P", {2024, 12, 20}, {2025, 1, 5}, 40, 0, 0, 0},   // paid in the next year
            {7, "001", "0202020002", "A", {2024, 3, 10}, {2024, 3, 10}, 1000, 0, 0, 0},  // still open
            {7, "002", "0202020002", "P", {2024, 3, 10}, {2024, 3, 11}, 500, 0, 0, 0},   // another store
            {8, "001", "0202020002", "P", {2024, 7, 1}, {2024, 7, 2}, 20, 0, 0, 0},
            {9, "001", "0701", "P", {2024, 2, 1}, {2024, 2, 3}, 12.34, 0, 0, 0},
            {9, "001", "0701", "P", {2024, 12, 1}, {2024, 12, 31}, 7, 1, 0.5, 0},
        };
        int sequencia = 0;
        for (const auto& t : titulos)
            pagar(++sequencia, t.loja, t.vencimento, t.valor,
                  {{"CDFRN", t.fornecedor}, {"CDPLAN", QString::fromLatin1(t.plano)}, {"SITUACAO", QString::fromLatin1(t.situacao)},
                   {"DTPAG", t.pagamento}, {"JUROS", t.juros}, {"DESCONTO", t.desconto}, {"TAXAS", t.taxas}});
    }

    // Hides the base template of the same name, hence the qualified call. The close button is
    // clicked after drive returns, even when an ASSERT inside it returned early, so the tests do
    // not close the window themselves.
    void naJanela(std::function<void(TFrm_Totalplano&)> drive)
    {
        AmbienteRelatorios::naJanela<TFrm_Totalplano>("RelTotaisPlanoContas", [&](TFrm_Totalplano& j) {
            drive(j);
            j.TFrame11->TBFECHAR->click();
        });
    }
    static void ano(TFrm_Totalplano& j, const QString& texto)
    {
        // The old year is deleted first, so an empty texto leaves the field empty. The text then
        // goes in as typing, which is what gives the field the chance to refuse characters.
        j.Edt_Ano->setFocus();
        j.Edt_Ano->selectAll();
        QTest::keyClick(j.Edt_Ano, Qt::Key_Backspace);
        digita(j.Edt_Ano, texto);
    }
    // The year typed and Visualizar clicked, the file named in the save dialog: its lines.
    QStringList exporta(TFrm_Totalplano& j, const QString& texto, const char* nome)
    {
        ano(j, texto);
        const QString caminho = raiz.filePath(QString::fromLatin1(nome));
        // The answer has to be queued before the click, because the save dialog opens while the
        // click is being handled.
        script.chooseFile(caminho);
        j.TFrame11->TBLISTAR->click();
        return linhasDoArquivo(caminho);
    }
};

const char* const kTitulo = "Codigo Fornecedor Plano de contas Descricao Janeiro Feveiro Marco Abril Maio Junho Julho Agosto"
                            " Setembro Outubro Novembro Dezembro";

TEST_F(TotaisPlanoContasTest, EachSupplierAndChartCodeSumsItsPaidTitlesIntoTheMonthOfPayment)
{
    naJanela([&](TFrm_Totalplano& j) {
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Relatório de totais por plano de contas da empresa: 001   -  LOJA EXEMPLO"));
        EXPECT_EQ(j.TFrame11->Label1->text(), QStringLiteral("Totais por plano de contas "));
        EXPECT_FALSE(j.windowFlags() & Qt::WindowCloseButtonHint);
        // It starts on the current year, where the clerk types.
        EXPECT_EQ(j.Edt_Ano->text(), QString::number(QDate::currentDate().year()));
        EXPECT_EQ(QApplication::focusWidget(), j.Edt_Ano);
        // Letters are refused as they are typed; five digits do not fit.
        ano(j, QStringLiteral("2a0245"));
        // From 2a0245 the a is dropped, 2, 0, 2 and 4 fill the field and the last 5 finds no room.
        EXPECT_EQ(j.Edt_Ano->text(), QStringLiteral("2024"));

        // December of supplier 9 is 7 + 1 - 0,50 = 7,50. Neither the open title of 1000 nor store
        // 002's 500 may show up. Names and codes sort alike here, so the order alone does not tell
        // which of them is the key.
        const QStringList esperadas{
            QString::fromLatin1(kTitulo),
            "7 ACO FORTE 02.02.02.0002 ALUGUEL 0,00 0,00 96,50 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00",
            "8 BETA PECAS 02.02.02.0002 ALUGUEL 0,00 0,00 0,00 0,00 0,00 0,00 20,00 0,00 0,00 0,00 0,00 0,00",
            "9 CASA LUZ 07.01.. ENERGIA 0,00 12,34 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 7,50",
        };
        // A second run starts from an empty table.
        EXPECT_EQ(exporta(j, QStringLiteral("2024"), "ano.txt"), esperadas);
        // Another file name, so that the lines compared are the ones this second run wrote.
        EXPECT_EQ(exporta(j, QStringLiteral("2024"), "outra.txt"), esperadas);
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(" / ").toStdString();
        EXPECT_FALSE(j.LblAviso->isVisible());

        // The title due in 2024 and paid in 2025 counts in 2025 alone.
        EXPECT_EQ(exporta(j, QStringLiteral("2025"), "seguinte.txt"),
                  (QStringList{QString::fromLatin1(kTitulo),
                               "7 ACO FORTE 02.02.02.0002 ALUGUEL 40,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00"}));
    });
}

TEST_F(TotaisPlanoContasTest, AYearThatIsNotFourDigitsOrHasNoPaidTitleWritesNoFile)
{
    // 203 is stopped by the year check, while 2030 passes it and finds no paid title. Only 2024
    // has lines to save and so gets as far as the dialog. A null mensagem means that no message is
    // expected.
    const struct {
        const char* ano;
        const char* mensagem;
        bool dialogo;   // the save dialog was reached
    } casos[] = {
        {"", "Informe o ano.", false},
        {"203", "Informe o ano.", false},
        {"2030", "Não foram encontrados registros.", false},
        {"2024", nullptr, true},   // the dialog cancelled: nothing written, nothing said
    };
    naJanela([&](TFrm_Totalplano& j) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.ano);
            script.clearMessages();
            // Counted before the click, since requests of earlier cases may still be in the list;
            // only the difference matters.
            const size_t pedidos = script.fileRequests().size();
            ano(j, QString::fromLatin1(c.ano));
            if (c.dialogo)
                script.chooseFile(QString());
            j.TFrame11->TBLISTAR->click();
            EXPECT_EQ(script.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
            EXPECT_EQ(script.fileRequests().size(), pedidos + (c.dialogo ? 1 : 0));
            if (c.mensagem && QString::fromLatin1(c.mensagem) == QStringLiteral("Informe o ano.")) {
                EXPECT_EQ(QApplication::focusWidget(), j.Edt_Ano);
            }
            EXPECT_FALSE(j.LblAviso->isVisible());
        }
        EXPECT_TRUE(QDir(raiz.path()).entryList({QStringLiteral("*.txt")}, QDir::Files).isEmpty());
    });
}

TEST_F(TotaisPlanoContasTest, F11StartsTheCalculatorCommandAndF10ShowsTheCalendar)
{
    // A copy of the global launcher, put back at the end. The replacement holds a reference to the
    // local iniciados and must not outlive this test.
    const LancadorExterno antigo = lancadorExterno();
    QStringList iniciados;
    // Records the command and reports success, so no program really starts.
    lancadorExterno().inicia = [&](const QString& programa, const QStringList& argumentos) {
        iniciados << (QStringList{programa} + argumentos).join(QLatin1Char('|'));
        return true;
    };
    naJanela([&](TFrm_Totalplano& j) {
        QTest::keyClick(j.Edt_Ano, Qt::Key_F11);
        EXPECT_EQ(iniciados, QStringList{ComandoExterno(QStringLiteral("calculadora")).join(QLatin1Char('|'))});
        bool calendario = false;
        // Registered before F10 is pressed so that it is there when the calendar opens. Rejecting
        // it closes the calendar again.
        script.onForm<TFrm_Calend>([&](TFrm_Calend& c) {
            calendario = true;
            c.reject();
        });
        QTest::keyClick(j.Edt_Ano, Qt::Key_F10);
        EXPECT_TRUE(calendario);
        EXPECT_EQ(script.pendingForms(), 0);
        // Neither key typed anything into the year.
        EXPECT_EQ(j.Edt_Ano->text(), QString::number(QDate::currentDate().year()));
    });
    lancadorExterno() = antigo;
}

} // namespace
