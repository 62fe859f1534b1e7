// The yearly sales by representative and the daily billing of a month on a real database, opened
// from their menu entries and driven by keys and clicks: the month matrix by representative's
// name over every store, the calendar page of the store's month, their messages, and a user
// tied to a representative.
#include "tests/registers/AmbienteCadastros.h"

#include "core/UntFrameRelatorios.h"
#include "reports/JanelasFaturamento.h"
#include "reports/JanelasRelatoriosComissao.h"
#include "reports/Unt_RelBoletoVendas6.h"
#include "reports/Unt_RelRepresentanteAnual.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>

namespace {

// The sales of three separate years and of one month are stored together, so each test picks its
// own data by the period it types. Windows are opened through naJanela, and listings that end in a
// preview go through previa, which hands back the pages.
class VendasRepresentanteAnoTest : public AmbienteCadastros {
protected:
    VendasRepresentanteAnoTest()
    {
        // The two report groups must be registered before a test opens their menu entries by name.
        RegistraRelatoriosComissao();
        RegistraRelatoriosFaturamento();
        // The daily page reads its store from this selection: its title repeats the text, and only
        // sales of store 001 are expected in it.
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        // 001 and 003 share a name; 005's is blank; "Ana" is another name.
        tdb.exec("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('001', '001', 'ANA');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('002', '001', 'ZECA');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('003', '002', 'ANA ');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('004', '001', 'BETO');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('005', '001', ' ');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('006', '001', 'Ana');");
        // The fields are sale number, store, movement, date, representative and total. January
        // 2020 for ANA is 100 of code 001 plus 50 of code 003. In 2021 the only sales belong to
        // the blank name and to an unknown code, which gives that year sales but no line to print.
        const char* vendas[] = {
            "1, '001', 'V', '2020-01-10', '001', 100",   "2, '001', 'V', '2020-01-20', '003', 50",
            "3, '002', 'V', '2020-02-05', '001', 10.50", // another store
            "4, '001', 'V', '2020-03-01', '002', 200",   "5, '001', 'V', '2020-03-31', '002', 33.33",
            "6, '001', 'V', '2020-12-31', '004', 1000",  "7, '001', 'V', '2020-04-04', '005', 99",
            "8, '001', 'V', '2020-04-05', '099', 98",    // no such representative
            "9, '001', 'C', '2020-01-15', '001', 500",   // another movement
            "10, '001', 'V', '2019-01-15', '001', 400",  "11, '001', 'V', '2020-06-06', '006', 7",
            "12, '001', 'V', '2021-05-05', '005', 20",   "13, '001', 'V', '2021-05-06', '099', 30",
            // The daily page of February 2023.
            "20, '001', 'V', '2023-02-05', '002', 100",  "21, '001', 'V', '2023-02-05', '004', 50.50",
            "22, '001', 'V', '2023-02-01', '004', 1234.56", "23, '001', 'V', '2023-02-28', '004', 10",
            "24, '002', 'V', '2023-02-05', '004', 999",  "25, '001', 'C', '2023-02-05', '004', 77",
        };
        for (const char* v : vendas)
            tdb.exec(QStringLiteral("insert into CABVENDAS (NBOLETO, CDLOJA, TBOLETO, DTVND, CDCOM, TOTBOLETO) values (%1)")
                         .arg(QLatin1String(v)));
        script.clearMessages();
    }

    // Checks where the window opens, runs the test's steps and then closes the window by its own
    // button, so the tests leave it open.
    template <class Janela>
    void naJanela(const char* entrada, std::function<void(Janela&)> drive)
    {
        naLista<Janela>(QString::fromLatin1(entrada), [&](Janela& j) {
            EXPECT_EQ(j.pos(), QPoint(105, 113));
            drive(j);
            j.TFrame11->TBFECHAR->click();
        });
    }
    static void digitaEm(QLineEdit* e, const char* texto)
    {
        // The old text is deleted first, so an empty string just clears the field. The rest is
        // sent key by key, and a refused character is dropped without stopping those after it.
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, QString::fromLatin1(texto));
    }
    // The preview that `lista` opens: its pages, the preview closed.
    report::Document previa(const std::function<void()>& lista)
    {
        report::Document doc;
        // Registered before the listing starts, because the preview opens during it. The pages are
        // copied out before the preview is closed.
        script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
            doc = p.document();
            p.close();
        });
        lista();
        // If the listing shows a message instead of a preview, the callback stays pending. The
        // failure then prints that message, and the document returned is empty.
        EXPECT_EQ(script.pendingForms(), 0) << "no preview: " << script.texts().join(" / ").toStdString();
        return doc;
    }
};

TEST_F(VendasRepresentanteAnoTest, TheYearMatrixAddsEachNameMonthByMonthOverEveryStore)
{
    // One total per name and not per code: ANA joins codes 001 and 003 despite the trailing blank,
    // and February's 10,50 comes from store 002. Months without sales are blank in these lines but
    // 0,00 in the summary.
    const QStringList esperadas{"ANA|150,00|10,50|||||||||||160,50", "Ana||||||7,00|||||||7,00",
                                "BETO||||||||||||1.000,00|1.000,00", "ZECA|||233,33||||||||||233,33"};
    naJanela<TFrm_RelRepresentanteAnual>("RelVendasAnoRepresentante", [&](TFrm_RelRepresentanteAnual& j) {
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Vendas por representante -  anual"));
        EXPECT_TRUE(j.Edt_Ano->text().isEmpty());
        // A comma is refused as it is typed.
        digitaEm(j.Edt_Ano, "20,20");
        EXPECT_EQ(j.Edt_Ano->text(), QStringLiteral("2020"));
        for (int vez = 0; vez < 2; ++vez) {   // a second listing starts from an empty table
            // Page Down in the year field starts the listing, as the button does in the other
            // tests.
            const report::Document d = previa([&] { QTest::keyClick(j.Edt_Ano, Qt::Key_PageDown); });
            EXPECT_EQ(faixas(d, QStringLiteral("BandaDetalhe")), esperadas);
            // The lines add up to 160,50 + 7,00 + 1.000,00 + 233,33 = 1.400,83. The 99 and 98 sold
            // in April without a named representative stay out, so April is 0,00.
            const QStringList sumario{"Total Geral|150,00|10,50|233,33|0,00|0,00|7,00|0,00|0,00|0,00|0,00|0,00|1.000,00|1.400,83"};
            EXPECT_EQ(faixas(d, QStringLiteral("Sumario")), sumario);
            EXPECT_EQ(faixas(j.QuickRep1.prepare(), QStringLiteral("Sumario")), sumario);   // printed from the preview
            for (const char* t : {"Vendas", "2020", "LOJA EXEMPLO", "Representante", "Abril", "Mai", "Dez", "Total"})
                EXPECT_TRUE(d.texts().contains(QString::fromLatin1(t))) << t;
        }
    });
}

TEST_F(VendasRepresentanteAnoTest, TheYearIsToldWhenMissingEmptyOrWithoutNamedRepresentatives)
{
    // 2030 has no sales at all, while 2021 has two, neither with a named representative, and so
    // gets a message of its own.
    const struct {
        const char* ano;
        bool cola;   // pasted rather than typed
        const char* mensagem;
    } casos[] = {
        {"", false, "Informe o ano do relatório"},
        {"20a3", true, "Informe o ano do relatório"},
        {"2030", false, "Não foram encontradas vendas no ano informado."},
        {"2021", false, "Todas as vendas do ano informado estão sem representante associado. "},
    };
    naJanela<TFrm_RelRepresentanteAnual>("RelVendasAnoRepresentante", [&](TFrm_RelRepresentanteAnual& j) {
        for (const auto& k : casos) {
            SCOPED_TRACE(k.ano);
            // Pasting brings in a letter that typing would refuse, which leaves it to the check at
            // listing time to turn the year down.
            if (k.cola) {
                digitaEm(j.Edt_Ano, "");
                QApplication::clipboard()->setText(QString::fromLatin1(k.ano));
                QTest::keyClick(j.Edt_Ano, Qt::Key_V, Qt::ControlModifier);
                // Makes sure the letter really got into the field; otherwise the message below
                // would prove nothing about that check.
                EXPECT_EQ(j.Edt_Ano->text(), QString::fromLatin1(k.ano));
            } else {
                digitaEm(j.Edt_Ano, k.ano);
            }
            script.clearMessages();
            j.TFrame11->TBLISTAR->click();
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(k.mensagem)});
        }
    });
}

TEST_F(VendasRepresentanteAnoTest, AUserTiedToARepresentativeSeesHisOwnLineOnly)
{
    // Set before the window opens. Code 002 is ZECA, whose 200 + 33,33 in March is then the only
    // line of the matrix.
    dm->CdComUsuario = QStringLiteral("002");
    naJanela<TFrm_RelRepresentanteAnual>("RelVendasAnoRepresentante", [&](TFrm_RelRepresentanteAnual& j) {
        digitaEm(j.Edt_Ano, "2020");
        const report::Document d = previa([&] { j.TFrame11->TBLISTAR->click(); });
        EXPECT_EQ(faixas(d, QStringLiteral("BandaDetalhe")), QStringList{"ZECA|||233,33||||||||||233,33"});
    });
}

TEST_F(VendasRepresentanteAnoTest, TheDailyPageOfTheStoresMonthInThreeColumns)
{
    naJanela<TFrm_RelBoletoVendas6>("RelFaturamentoDiario", [&](TFrm_RelBoletoVendas6& j) {
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Faturamento diário da empresa: 001   -  LOJA UM"));
        EXPECT_EQ(j.TFrame11->Label1->font().pointSize(), 12);
        // The window opens on these fixed values, not on today's month.
        EXPECT_EQ(j.Edt_Mes->text(), QStringLiteral("01"));
        EXPECT_EQ(j.Edt_Ano->text(), QStringLiteral("2013"));
        // The x is refused and the 0 and 2 remain, so the field reads 02.
        digitaEm(j.Edt_Mes, "0x2");
        EXPECT_EQ(j.Edt_Mes->text(), QStringLiteral("02"));
        digitaEm(j.Edt_Ano, "2023");
        for (int vez = 0; vez < 2; ++vez) {   // listed again, the same page
            const report::Document d = previa([&] { j.TFrame11->TBLISTAR->click(); });
            QStringList dias;
            // The page has 31 cells even for February, and a day without sales keeps its number
            // beside an empty value. Day 5 is 100 + 50,50 = 150,50; store 002's 999 and the other
            // movement's 77 stay out.
            for (int dia = 1; dia <= 31; ++dia) {
                const char* valor = dia == 1 ? "1.234,56" : dia == 5 ? "150,50" : dia == 28 ? "10,00" : "";
                dias << QStringLiteral("%1").arg(dia, 2, 10, QLatin1Char('0')) << QString::fromLatin1(valor);
            }
            // The whole month sits in one detail band, so the list has a single entry with all the
            // days and values joined.
            EXPECT_EQ(faixas(d, QStringLiteral("BandaDetalhe")), QStringList{dias.join(QLatin1Char('|'))});
            EXPECT_EQ(faixas(d, QStringLiteral("BandaSumario")), QStringList{"TOTAL GERAL|1.395,06"});
            // Printed from the preview, the page is laid out again with the same total.
            EXPECT_EQ(faixas(j.QuickRep1.prepare(), QStringLiteral("BandaSumario")), QStringList{"TOTAL GERAL|1.395,06"});
            EXPECT_TRUE(d.texts().contains(QStringLiteral("Filtro: Mês : 02  Ano :2023")));
            EXPECT_EQ(d.pageCount(), 1);
            // 31 alone in the first column of the eleventh row; 03 in the third column of the first.
            const auto caixa = [&d](const char* texto) {
                // Finds a text by exact match in that band. A text that is not there gives an
                // empty rectangle at 0, 0.
                for (const report::TextBox& t : d.bandsNamed(QStringLiteral("BandaDetalhe")).at(0)->texts)
                    if (t.text == QLatin1String(texto))
                        return t.rect;
                return QRectF();
            };
            // With three days to a row, 31 starts the eleventh row and 28 the tenth, both under
            // 01, while 01, 02 and 03 share the first row.
            EXPECT_DOUBLE_EQ(caixa("31").left(), caixa("01").left());
            EXPECT_GT(caixa("31").top(), caixa("28").top());
            EXPECT_DOUBLE_EQ(caixa("03").top(), caixa("01").top());
            EXPECT_GT(caixa("03").left(), caixa("02").left());
        }
    });
}

TEST_F(VendasRepresentanteAnoTest, TheDailyPageTellsAMissingOrEmptyMonthAndOpensOnItsDefaults)
{
    // Month 13 is not refused as a month: it goes through and simply finds no sales, like March
    // 2023, which is a real month without any. Only an empty month or year gets the other message.
    const struct {
        const char* mes;
        const char* ano;
        const char* mensagem;
    } casos[] = {
        {"13", "2023", "Não foram encontrados registros."},
        {"", "2023", "Informe o mês e o ano do relatório."},
        {"02", "", "Informe o mês e o ano do relatório."},
        {"03", "2023", "Não foram encontrados registros."},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.mensagem);
        // Each case opens the window anew, and the default month and year are checked again every
        // time, so values typed in one case must not be remembered for the next.
        naJanela<TFrm_RelBoletoVendas6>("RelFaturamentoDiario", [&](TFrm_RelBoletoVendas6& j) {
            EXPECT_EQ(j.Edt_Mes->text(), QStringLiteral("01"));
            EXPECT_EQ(j.Edt_Ano->text(), QStringLiteral("2013"));
            digitaEm(j.Edt_Mes, k.mes);
            digitaEm(j.Edt_Ano, k.ano);
            // Cleared after the typing, so that only what the listing itself says is compared.
            script.clearMessages();
            j.TFrame11->TBLISTAR->click();
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(k.mensagem)});
        });
    }
}

} // namespace
