// Banks, holidays, payment forms, currency quotes and cost centres: each list opened from its menu
// entry and printed, fed through its dialog, and its rows deleted only when nothing names them.
#include "tests/registers/AmbienteCadastros.h"

#include <QScreen>

#include "registers/Banco.h"
#include "registers/Feriado.h"
#include "registers/FormaPgto.h"
#include "registers/Moedas.h"
#include "registers/TelaBanco.h"
#include "registers/TelaFer.h"
#include "registers/TelaForma.h"
#include "registers/TelaMoedas.h"
#include "registers/UNT_DETALHESCENTROCUSTO.h"
#include "registers/unt_consultacentrocusto.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace {

// Exercises the bank, holiday, payment form, currency and cost centre registers through their
// lists and dialogs, down to the rows stored. A test seeds the tables through tdb, opens a list
// with naLista and queues handlers and answers on script. It then sends a key to the grid, and the
// queued handler works the dialog while that key is being handled. Cases in a loop share one list
// and one table, so later ones depend on what earlier ones saved. The dialogs differ in when they
// test a key, on leaving the field or on saving, and much of the code pins down that difference.
class FinanceirosTest : public AmbienteCadastros {
protected:
    // Insert, Return, Delete and Escape are sent to the grid itself, whatever widget has the
    // focus.
    void tecla(TListaCadastro& l, Qt::Key k) { QTest::keyClick(l.Dbg_Grid, k); }
    // Leaves a dialog that refused to save.
    void sai(TDetalheCadastro& d)
    {
        // Queued ahead of the click that raises the question. The cost centre dialog asks nothing
        // on leaving, so its test does not use this helper.
        script.answer(ui::Button::Yes);
        d.TFrame21->_SairGrp->click();
    }
    // Empties the edit before typing, so that the new text replaces the one loaded from the row
    // and is not added to it.
    static void substitui(QLineEdit* edit, const QString& texto)
    {
        edit->selectAll();
        edit->del();
        digita(edit, texto);
    }
};

// The five lists go through one loop, and then two of them are opened again for what the common
// checks do not cover.
TEST_F(FinanceirosTest, EachMenuEntryOpensItsListAndPrintsIt)
{
    // One row for each register. The dates are written in ISO form here and expected as dd/mm/yyyy
    // on paper.
    tdb.exec("insert into BANCOS (CDBANCO, DESCRICAO_BANCO) values ('001', 'BANCO DO BRASIL');"
             "insert into FERIADO (DATA, DESCRFER) values ('2026-12-25', 'NATAL');"
             "insert into FORMAPGTO (CDFPG, DESCRICAO, PRAZO1) values ('30', 'TRINTA DIAS', 30);"
             "insert into MOEDAS (DATA, DOLAR, EURO) values ('2026-12-01', 5.4321, 6.1);"
             "insert into CENTROCUSTO (CDCUSTO, DESCRCUSTO) values ('ADM', 'ADMINISTRACAO')");
    // Builds "Prazo 1" to "Prazo 12", the grid headings that follow the code and the description
    // of a payment form. Its report prints only those first two columns.
    QStringList prazos;
    for (int i = 1; i <= 12; ++i)
        prazos << QStringLiteral("Prazo %1").arg(i);
    const struct {
        const char* entrada;
        const char* titulo;
        const char* barra;
        const char* sql;
        QStringList grade;
        const char* relatorio;
        QStringList cabecalhos;
        // The line as printed, with the report's own rounding: the seeded rates 5.4321 and 6.1
        // appear as "5,432" and "6,100", three decimals where the table keeps four.
        const char* linha;
    } casos[] = {
        {"Bancos", "Cadastro de bancos", "Bancos ", "Select * from bancos order by cdbanco", {"Banco", "Descrição"},
         "Relatório de bancos", {"Banco", "Descrição"}, "001|BANCO DO BRASIL"},
        {"Feriados", "Cadastro de feriados", "Feriados ", "Select * from FERIADO ", {"Data", "Descrição"},
         "Relatório de Feriados", {"Data", "Feriado"}, "25/12/2026|NATAL"},
        {"FormaPagamento", "Formas de pagamento", "Formas de pagamento ", "Select * from FORMAPGTO",
         QStringList{"Código", "Descrição"} + prazos, "Relatório de meios de pagamento", {"Código", "Descrição"},
         "30|TRINTA DIAS"},
        {"Moedas", "Cadastro de Moedas (Dolar / Euro)", "Moedas ", "Select * from Moedas ",
         {"Data", "Valor do dolar", "Valor do euro"}, "Relatório de moedas (Dolar / Euro)",
         {"Data", "Valor do dolar", "Valor do euro"}, "01/12/2026|5,432|6,100"},
        {"CentroCusto", "Cadastro de centros de custo", "Centros de custo ", "Select * from centrocusto order by cdcusto ",
         {"Código", "Descrição"}, "Relatório de centros de custo", {"Código", "Descrição"}, "ADM|ADMINISTRACAO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        naLista<TListaCadastro>(c.entrada, [&](TListaCadastro& l) {
            // The SQL is compared as written, so the trailing blanks in some of the cases are part
            // of the expected text.
            confereAbertura(l, QString::fromUtf8(c.titulo), QString::fromUtf8(c.barra), c.sql, c.grade);
            const report::Document& doc = imprime(l);
            confereImpressao(doc, QString::fromUtf8(c.relatorio), c.cabecalhos);
            EXPECT_EQ(faixas(doc, "Detalhe"), QStringList{c.linha});
            tecla(l, Qt::Key_Escape);
        });
    }
    // The quotes list counts its rows; the holiday list has its own place.
    naLista<TFrm_Moedas>("Moedas", [&](TFrm_Moedas& l) {
        // The label counts the rows of the list, and one quote was seeded.
        EXPECT_EQ(l.lbl_totitens->text(), QString::fromUtf8("Total de cotações: 1"));
        l.close();
    });
    naLista<TFrm_Feriado>("Feriados", [&](TFrm_Feriado& l) {
        // Its own place, kept inside the screen as every list is.
        const int largura = l.screen()->availableGeometry().width();
        // The left edge is 105 unless the window would then pass the right side of the screen.
        // With 1024 available, a frame of 800 stays at 105, one of 960 moves to 64, and one wider
        // than the screen starts at 0.
        EXPECT_EQ(l.pos(), QPoint(std::min(105, std::max(0, largura - l.frameGeometry().width())), 113));
        l.close();
    });
}

// A new bank is tried with a repeated code, with no code and with blanks around its fields; then
// its name is altered against the names of the others.
TEST_F(FinanceirosTest, ABankIsStoredTrimmedAndNoOtherBankTakesItsName)
{
    // The first bank serves for the repeated code, the second for the repeated name.
    tdb.exec("insert into BANCOS (CDBANCO, DESCRICAO_BANCO) values ('001', 'BANCO DO BRASIL');"
             "insert into BANCOS (CDBANCO, DESCRICAO_BANCO) values ('104', 'CAIXA')");
    naLista<TFrm_bancos>("Bancos", [&](TFrm_bancos& l) {
        script.onForm<TFrm_DetalhesBancos>([&](TFrm_DetalhesBancos& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de bancos");
            EXPECT_TRUE(d.Edt_Codigo->hasFocus());
            digita(d.Edt_Codigo, "001");
            // The code is tested on leaving the field, and a repeated one keeps the focus there.
            enter(d.Edt_Codigo);
            EXPECT_EQ(script.texts(), QStringList{"Banco já Cadastrado"});
            EXPECT_TRUE(d.Edt_Codigo->hasFocus());
            digita(d.Edt_Nome, "itau");
            // Saved while the code keeps the focus: its exit test runs first, as on leaving it.
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "Banco já Cadastrado");
            // With the code emptied the complaint changes from the repeated bank to the blank
            // field, so the two refusals are told apart.
            d.Edt_Codigo->clear();
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "O campo banco não pode ser deixado em branco.");
            // The blanks around both values must not be stored: the list finds the bank as "341".
            digita(d.Edt_Codigo, " 341 ");
            d.Edt_Nome->setText("  ITAU  ");
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Insert);
        EXPECT_EQ(l.Qr_Lista->fieldByName("CDBANCO").asString(), "341");

        // All three are tried on bank 341, in this order. "CAIXA" belongs to 104 and is refused;
        // "ITAU" is the name the row already has, so the test for repeats has to leave the row
        // itself out.
        const struct {
            const char* nome;
            const char* recusa;
        } alteracoes[] = {
            {"CAIXA", "O banco já foi cadastrado."},   // another bank's name
            {"ITAU", nullptr},                         // its own name
            {"ITAU UNIBANCO", nullptr},
        };
        for (const auto& a : alteracoes) {
            SCOPED_TRACE(a.nome);
            // Without this the refusal of the first name would still be in the list when the next
            // ones expect no message.
            script.clearMessages();
            script.onForm<TFrm_DetalhesBancos>([&](TFrm_DetalhesBancos& d) {
                EXPECT_EQ(d.windowTitle(), "Alteração de bancos");
                EXPECT_FALSE(d.Edt_Codigo->isEnabled());
                EXPECT_TRUE(d.Edt_Nome->hasFocus());
                substitui(d.Edt_Nome, a.nome);
                d.TFrame21->Btn_Salvar->click();
                if (a.recusa) {
                    EXPECT_EQ(script.texts(), QStringList{a.recusa});
                    sai(d);
                } else {
                    EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
                }
            });
            tecla(l, Qt::Key_Return);
        }
        l.close();
    });
    // Only 341 has changed. The refused "CAIXA" was not written to it, and the two seeded banks
    // are as they were.
    EXPECT_EQ(gravado("select CDBANCO, DESCRICAO_BANCO from BANCOS order by CDBANCO"),
              (QStringList{"001|BANCO DO BRASIL", "104|CAIXA", "341|ITAU UNIBANCO"}));
}

// Two holidays are added through the same steps. The date is the key, so today's can be saved
// once, while the name may repeat.
TEST_F(FinanceirosTest, AHolidayStartsOnTodayAndADateIsSavedOnce)
{
    naLista<TFrm_Feriado>("Feriados", [&](TFrm_Feriado& l) {
        // The first pass saves today's date; the second opens on that same date and meets it as
        // already stored.
        for (int vez = 0; vez < 2; ++vez) {
            script.clearMessages();
            script.onForm<TFrm_DetalhesFer>([&](TFrm_DetalhesFer& d) {
                EXPECT_EQ(d.windowTitle(), "Inclusão de feriados");
                EXPECT_TRUE(d.Edt_Codigo->hasFocus());
                EXPECT_EQ(d.Edt_Codigo->date(), QDate::currentDate());
                d.TFrame21->Btn_Salvar->click();
                // The date saved before is told by its exit test, which runs first from the date.
                EXPECT_EQ(script.lastText(), vez == 0 ? QStringLiteral("O campo feriado não pode ser deixado em branco.")
                                                      : QStringLiteral("Feriado já cadastrado"));
                digita(d.Edt_Nome, "festa");
                // In the first pass this saves and closes the dialog. In the second the date is
                // still taken, so the name just typed does not help.
                d.TFrame21->Btn_Salvar->click();
                if (vez == 1) {
                    EXPECT_EQ(script.lastText(), QString::fromUtf8("Feriado já cadastrado"));
                    // The focus is back on the date, the field that has to change.
                    EXPECT_TRUE(d.Edt_Codigo->hasFocus());
                    // Another date with the same name passes.
                    d.Edt_Codigo->setDate(QDate::currentDate().addDays(1));
                    d.TFrame21->Btn_Salvar->click();
                }
            });
            tecla(l, Qt::Key_Insert);
        }
        // Two holidays named alike: the list stands on the first.
        EXPECT_EQ(l.Qr_Lista->fieldByName("DATA").asDate(), QDate::currentDate());

        // The list stands on today's row, so that is the one altered: today becomes NATAL and
        // tomorrow stays FESTA.
        script.onForm<TFrm_DetalhesFer>([&](TFrm_DetalhesFer& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Alteração de feriados"));
            EXPECT_FALSE(d.Edt_Codigo->isEnabled());
            EXPECT_TRUE(d.Edt_Nome->hasFocus());
            substitui(d.Edt_Nome, "natal");
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Return);
        l.close();
    });
    // Dates read back from the table come in ISO form, so the expected ones are built the same
    // way.
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    const QString amanha = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    EXPECT_EQ(gravado("select DATA, DESCRFER from FERIADO order by DATA"),
              (QStringList{hoje + "|NATAL", amanha + "|FESTA"}));
}

// Here the code is not tested on leaving the field but by the save, and in an alteration the code
// edit can be typed in without any effect on the row.
TEST_F(FinanceirosTest, APaymentFormKeepsItsTwelveTermsAndNeverChangesItsCode)
{
    tdb.exec("insert into FORMAPGTO (CDFPG, DESCRICAO) values ('AV', 'A VISTA')");
    // All fourteen columns in a fixed order. Sorted by code, "3X" comes before "AV", so the new
    // row is the first one.
    const char* todos = "select CDFPG, DESCRICAO, PRAZO1, PRAZO2, PRAZO3, PRAZO4, PRAZO5, PRAZO6, PRAZO7, PRAZO8, "
                        "PRAZO9, PRAZO10, PRAZO11, PRAZO12 from FORMAPGTO order by CDFPG";
    naLista<TFrm_FormaPgto>("FormaPagamento", [&](TFrm_FormaPgto& l) {
        // The first three cases are refused and the last one saves. "av" becomes "AV" and meets
        // the seeded row.
        const struct {
            const char* codigo;
            const char* prazos;    // separated by '/'
            const char* recusa;
        } casos[] = {
            {"av", "", "A forma de pagamento já foi cadastrada."},
            {"", "", "O campo código não pode ser deixado em branco."},
            {"30", "30/6O", "O prazo \"6O\" não é um número de dias válido."},   // a letter among the days
            {"3x", "30/60/90", nullptr},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.codigo);
            script.clearMessages();
            script.onForm<TFrm_DetalhesForma>([&](TFrm_DetalhesForma& d) {
                EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Inclusão na tabela de formas de pagamento"));
                EXPECT_TRUE(d.Edt_CdFpg->hasFocus());
                digita(d.Edt_CdFpg, c.codigo);
                enter(d.Edt_CdFpg);
                // The focus moves on even when the code is repeated or empty, as in the first two
                // cases.
                EXPECT_TRUE(d.Edt_Descricao->hasFocus());
                digita(d.Edt_Descricao, "parcelado");
                // Dropping empty parts makes "" give no terms at all, instead of one empty term.
                // "30/60/90" gives three, typed into the first three edits.
                const QStringList dias = QString(c.prazos).split('/', Qt::SkipEmptyParts);
                for (int i = 0; i < dias.size(); ++i)
                    digita(d.Edt_prazo[i], dias[i]);
                d.TFrame21->Btn_Salvar->click();
                if (c.recusa) {
                    EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.recusa)});
                    EXPECT_TRUE(d.isVisible());
                    sai(d);
                }
            });
            tecla(l, Qt::Key_Insert);
            // Counted after each case: the seeded row alone while the save is refused, two rows
            // once "3x" is stored.
            EXPECT_EQ(gravado("select count(*) from FORMAPGTO"), QStringList{c.recusa ? "1" : "2"});
        }
        EXPECT_EQ(l.Qr_Lista->fieldByName("CDFPG").asString(), "3X");
        // The nine terms left blank are stored as null, not as zero.
        EXPECT_EQ(gravado(todos)[0], "3X|PARCELADO|30|60|90|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>");

        // Altering fills all fourteen fields; the code edit stays open but is not written.
        script.onForm<TFrm_DetalhesForma>([&](TFrm_DetalhesForma& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Alteração na tabela de forma de pagamento"));
            EXPECT_EQ(d.Edt_CdFpg->text(), "3X");
            EXPECT_TRUE(d.Edt_CdFpg->isEnabled());
            // The edits count from 0, so index 2 is PRAZO3, the 90 of "30/60/90"; index 3 is
            // PRAZO4, a null that has to load as an empty edit.
            EXPECT_EQ(d.Edt_prazo[2]->text(), "90");
            EXPECT_EQ(d.Edt_prazo[3]->text(), "");
            // "ZZ" is typed over the code only to show that the save does not write it: the row is
            // still "3X" afterwards.
            substitui(d.Edt_CdFpg, "ZZ");
            // Gives each term its own value, from 10 for the first to 120 for the twelfth, so that
            // a term written to the wrong column would show in the final row.
            for (int i = 0; i < TFrm_DetalhesForma::kPrazos; ++i)
                d.Edt_prazo[i]->setText(QString::number((i + 1) * 10));
            QTest::keyClick(d.Edt_Descricao, Qt::Key_PageDown);   // no shortcut here
            EXPECT_TRUE(d.isVisible());
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Return);
        EXPECT_EQ(l.Qr_Lista->fieldByName("CDFPG").asString(), "3X");
        l.close();
    });
    EXPECT_EQ(gravado(todos), (QStringList{"3X|PARCELADO|10|20|30|40|50|60|70|80|90|100|110|120",
                                           "AV|A VISTA|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|"
                                           "<null>|<null>|<null>"}));
}

// Rates pass from the typed text to the edit, to the table and back without losing any of their
// four decimals.
TEST_F(FinanceirosTest, ARateIsKeptWithItsFourDecimals)
{
    // Both rates use all four decimals, so a loss in loading or saving would be visible.
    tdb.exec("insert into MOEDAS (DATA, DOLAR, EURO) values ('2026-12-01', 5.4321, 6.0987)");
    naLista<TFrm_Moedas>("Moedas", [&](TFrm_Moedas& l) {
        const QDate dia(2026, 12, 2);
        script.onForm<TFrm_DetalhesMoedas>([&](TFrm_DetalhesMoedas& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Inclusão de moedas (Dolar / Euro) "));
            EXPECT_TRUE(d.Edt_Data->hasFocus());
            d.Edt_Data->setDate(dia);
            enter(d.Edt_Data);
            // Typed with the dot for thousands and the comma for decimals; it is stored as
            // 1005.1234.
            digita(d.Edt_Dolar, "1.005,1234");
            enter(d.Edt_Dolar);
            EXPECT_EQ(d.Edt_Dolar->text(), "1.005,1234");
            EXPECT_TRUE(d.Edt_Euro->hasFocus());
            enter(d.Edt_Euro);
            // An empty rate that is left becomes zero, written with its four decimals.
            EXPECT_EQ(d.Edt_Euro->text(), "0,0000");
            d.Edt_Euro->setFocus();
            // The text is set directly, not typed, so that it is the test made by the save that
            // has to refuse it.
            d.Edt_Euro->setText("abc");
            QTest::keyClick(d.Edt_Euro, Qt::Key_PageDown);
            EXPECT_TRUE(script.lastText().contains(QString::fromUtf8("O VALOR DO EURO DIGITADO NÃO É UM NÚMERO VÁLIDO")))
                << script.lastText().toStdString();
            EXPECT_TRUE(d.isVisible());
            // Saved while still empty, without leaving the field first: the row must hold 0.0000.
            d.Edt_Euro->clear();
            QTest::keyClick(d.Edt_Euro, Qt::Key_PageDown);
        });
        tecla(l, Qt::Key_Insert);
        EXPECT_EQ(l.Qr_Lista->fieldByName("DATA").asDate(), dia);

        // A day that has its quotes already: the key refuses it and nothing is written.
        script.clearMessages();
        script.onForm<TFrm_DetalhesMoedas>([&](TFrm_DetalhesMoedas& d) {
            d.Edt_Data->setDate(dia);
            d.Edt_Dolar->setText("9");
            d.TFrame21->Btn_Salvar->click();
            // Just the number of messages is compared, not the wording.
            EXPECT_EQ(script.texts().size(), 1);
            EXPECT_TRUE(d.isVisible());
            sai(d);
        });
        tecla(l, Qt::Key_Insert);

        // Altering the first day's euro leaves its stored dollar rate as it was.
        l.Qr_Lista->locate("DATA", QDate(2026, 12, 1));
        script.onForm<TFrm_DetalhesMoedas>([&](TFrm_DetalhesMoedas& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Alteração de moedas de empresas"));
            EXPECT_FALSE(d.Edt_Data->isEnabled());
            EXPECT_TRUE(d.Edt_Dolar->hasFocus());
            // The edit must show all four decimals, because the save takes the rate from it. Shown
            // as "5,432", the dollar would go back to the table as 5.4320 although nobody touched
            // it.
            EXPECT_EQ(d.Edt_Dolar->text(), "5,4321");
            QTest::keyClick(d.Edt_Dolar, Qt::Key_Return);
            substitui(d.Edt_Euro, "6,2");
            // Leaving the euro with Up completes "6,2" to "6,2000"; the save then comes from the
            // dollar edit.
            QTest::keyClick(d.Edt_Euro, Qt::Key_Up);
            EXPECT_EQ(d.Edt_Euro->text(), "6,2000");
            QTest::keyClick(d.Edt_Dolar, Qt::Key_PageDown);
        });
        tecla(l, Qt::Key_Return);
        EXPECT_EQ(l.Qr_Lista->fieldByName("DATA").asDate(), QDate(2026, 12, 1));
        l.close();
    });
    // The first day has the new euro and its old dollar. The 9 tried for the second day appears
    // nowhere.
    EXPECT_EQ(gravado("select DATA, DOLAR, EURO from MOEDAS order by DATA"),
              (QStringList{"2026-12-01|5.4321|6.2000", "2026-12-02|1005.1234|0.0000"}));
}

// A repeated code is refused both on leaving the field and by the save, and neither Escape nor
// "Sair" asks before closing.
TEST_F(FinanceirosTest, ACostCentreCodeIsCheckedInAnyCaseAndTheDialogLeavesWithoutAsking)
{
    // Seeded in small letters, while a code typed in the dialog is stored in capitals, as "ven" is
    // further down. The repeat is found only if the comparison ignores case.
    tdb.exec("insert into CENTROCUSTO (CDCUSTO, DESCRCUSTO) values ('adm', 'ADMINISTRACAO')");
    naLista<TFrm_consultacentrocusto>("CentroCusto", [&](TFrm_consultacentrocusto& l) {
        // The list's general query and its named one must be the same object, since the list works
        // through the first.
        EXPECT_EQ(l.Qr_Lista, l.Qr_Centrocusto);
        script.onForm<TFrm_DetalhesCentrocusto>([&](TFrm_DetalhesCentrocusto& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Inclusão de centros de custo "));
            digita(d.Edt_Codigo, "adm");
            enter(d.Edt_Codigo);
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8("O centro de custo já foi cadastrado.")});
            EXPECT_TRUE(d.Edt_Codigo->hasFocus());
            digita(d.Edt_Nome, "outra");
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), QString::fromUtf8("O centro de custo já foi cadastrado."));
            EXPECT_EQ(d.Edt_Nome->maxLength(), 40);
            // Emptied so that the check after Escape sees only what Escape itself might raise.
            script.clearMessages();
            QTest::keyClick(d.Edt_Nome, Qt::Key_Escape);
            EXPECT_TRUE(script.texts().isEmpty());
        });
        tecla(l, Qt::Key_Insert);

        // This time the code is free, so the save goes on to the next test, the blank description.
        script.onForm<TFrm_DetalhesCentrocusto>([&](TFrm_DetalhesCentrocusto& d) {
            digita(d.Edt_Codigo, "ven");
            enter(d.Edt_Codigo);
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), QString::fromUtf8("O campo descrição não pode ser deixado em branco."));
            digita(d.Edt_Nome, "vendas");
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Insert);
        EXPECT_EQ(l.Qr_Lista->fieldByName("CDCUSTO").asString(), "VEN");

        script.onForm<TFrm_DetalhesCentrocusto>([&](TFrm_DetalhesCentrocusto& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Alteração de centros de custo "));
            EXPECT_FALSE(d.Edt_Codigo->isEnabled());
            EXPECT_TRUE(d.Edt_Nome->hasFocus());
            substitui(d.Edt_Nome, "vendas externas");
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Return);

        // "Sair" asks nothing and writes nothing.
        script.clearMessages();
        // The changed name is abandoned without a question, so no answer is queued. The final read
        // shows that "NADA" was not written.
        script.onForm<TFrm_DetalhesCentrocusto>([&](TFrm_DetalhesCentrocusto& d) {
            d.Edt_Nome->setText("NADA");
            d.TFrame21->_SairGrp->click();
            EXPECT_FALSE(d.isVisible());
        });
        tecla(l, Qt::Key_Return);
        EXPECT_TRUE(script.texts().isEmpty());
        l.close();
    });
    // Capitals sort before small letters here, so "VEN" precedes "adm", and the seeded code keeps
    // its small letters.
    EXPECT_EQ(gravado("select CDCUSTO, DESCRCUSTO from CENTROCUSTO order by CDCUSTO"),
              (QStringList{"VEN|VENDAS EXTERNAS", "adm|ADMINISTRACAO"}));
}

// Each case adds to fresh registers the rows that may name one of their entries, then tries the
// deletion. An account of bank 237 does not hold bank 001, a purchase does not hold a cost centre,
// and holidays and quotes are tried with no use at all.
TEST_F(FinanceirosTest, DeletionIsRefusedWhileAnotherRegisterNamesTheRow)
{
    const char* base = "insert into BANCOS (CDBANCO, DESCRICAO_BANCO) values ('001', 'BANCO DO BRASIL');"
                       "insert into FORMAPGTO (CDFPG, DESCRICAO) values ('30', 'TRINTA DIAS');"
                       "insert into CENTROCUSTO (CDCUSTO, DESCRCUSTO) values ('ADM', 'ADMINISTRACAO');"
                       "insert into FERIADO (DATA, DESCRFER) values ('2026-12-25', 'NATAL');"
                       "insert into MOEDAS (DATA, DOLAR, EURO) values ('2026-12-01', 5, 6)";
    // Kept apart from the table because one case uses both inserts together; there only the
    // receivable accounts are reported, so the first use found ends the search.
    const char* receber = "insert into CONTASARECEBER (CDCUSTO) values ('ADM')";
    const char* pagar = "insert into CONTASAPAGAR (CDCUSTO) values ('ADM')";
    const struct {
        const char* entrada;
        // A std::string and not a pointer, because one case joins two inserts at run time and the
        // text has to live as long as the table of cases.
        std::string uso;
        // Besides choosing the expected message, a null here makes the case ask twice, first with
        // No and then with Yes.
        const char* recusa;    // null: deleted after the question
        const char* pergunta;
        const char* restante;
    } casos[] = {
        {"Bancos", "insert into CONTA (TIPO, CDBANCO) values ('BANCO', '001')",
         "Existem contas cadastradas para o banco. A exclusão não será realizada.", nullptr, "select * from BANCOS"},
        {"Bancos", "insert into CONTA (TIPO, CDBANCO) values ('BANCO', '237')", nullptr, "Deseja Excluir BANCO DO BRASIL ?",
         "select * from BANCOS"},
        {"FormaPagamento", "insert into CLIENTES (CDCLIE, NOME, FP) values (1, 'ANA', '30')",
         "Existem clientes com esta forma de pagamento. A exclusão não será realizada.", nullptr,
         "select * from FORMAPGTO"},
        // A three-character code, which no client can name, is compared without failing.
        {"FormaPagamento", "delete from FORMAPGTO; insert into FORMAPGTO (CDFPG, DESCRICAO) values ('30D', 'TRINTA DIAS');"
                           "insert into CLIENTES (CDCLIE, NOME, FP) values (1, 'ANA', '30')",
         nullptr, "Deseja Excluir TRINTA DIAS ?", "select * from FORMAPGTO"},
        {"CentroCusto", receber, "Existem contas a receber com este centro de custo. A exclusão não será realizada.", nullptr,
         "select * from CENTROCUSTO"},
        {"CentroCusto", std::string(receber) + ";" + pagar,
         "Existem contas a receber com este centro de custo. A exclusão não será realizada.", nullptr,
         "select * from CENTROCUSTO"},
        {"CentroCusto", pagar, "Existem contas a pagar com este centro de custo. A exclusão não será realizada.", nullptr,
         "select * from CENTROCUSTO"},
        {"CentroCusto", "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, CDCUSTO) values (1, '10', '001', 'ADM')", nullptr,
         "Deseja Excluir ADMINISTRACAO ?", "select * from CENTROCUSTO"},
        {"Feriados", "", nullptr, "Deseja Excluir NATAL ?", "select * from FERIADO"},
        {"Moedas", "", nullptr, "Deseja Excluir 01/12/2026 ?", "select * from MOEDAS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.uso);
        // Uses are deleted before the registers they name, and all tables are emptied, since a
        // case may leave its row behind or have removed it.
        tdb.exec("delete from CONTA; delete from CLIENTES; delete from CONTASARECEBER; delete from CONTASAPAGAR;"
                 "delete from CABCOMPRAS; delete from BANCOS; delete from FORMAPGTO; delete from CENTROCUSTO;"
                 "delete from FERIADO; delete from MOEDAS");
        tdb.exec(base);
        // Holidays and quotes have nothing to add, so no empty statement is sent to the database.
        if (!c.uso.empty())
            tdb.exec(c.uso.c_str());
        script.clearMessages();
        naLista<TListaCadastro>(c.entrada, [&](TListaCadastro& l) {
            if (c.recusa) {
                tecla(l, Qt::Key_Delete);
            } else {
                // Refused at the question first, then confirmed.
                script.answer(ui::Button::No);
                // After No the row must still be in the list, so that the second Delete acts on
                // the same row.
                tecla(l, Qt::Key_Delete);
                EXPECT_FALSE(l.Qr_Lista->isEmpty());
                script.answer(ui::Button::Yes);
                tecla(l, Qt::Key_Delete);
            }
            const QString esperado = QString::fromUtf8(c.recusa ? c.recusa : c.pergunta);
            // A refusal gives one message and no question. A deletion gives the same question
            // twice, once for each answer.
            EXPECT_EQ(script.texts(), c.recusa ? QStringList{esperado} : (QStringList{esperado, esperado}));
            EXPECT_EQ(l.Qr_Lista->isEmpty(), !c.recusa);
            l.close();
        });
        // The table is read again apart from the list, so the row is known to be gone from the
        // database and not only from the grid.
        EXPECT_EQ(gravado(c.restante).size(), c.recusa ? 1 : 0);
        // No case, whether refused, declined or confirmed, may add an entry to USUARIOFEZ.
        EXPECT_TRUE(gravado("select OBS from USUARIOFEZ").isEmpty());
    }
}

} // namespace
