// The chart of accounts: its list opened from the menu, codes typed through the mask and normalised,
// the level that follows the code, the save's checks, and deletions only of accounts nothing names.
#include "tests/finance/AmbienteFinancas.h"

#include "core/UnitUtil.h"
#include "finance/CamposFinanceiros.h"
#include "finance/DetalhesPlan.h"
#include "finance/PlanoDeContas.h"

namespace {

// Fixture for the list of the chart of accounts and its edit window. It seeds nothing, so each
// test inserts the accounts it needs before it opens the list.
class PlanoDeContasTest : public AmbienteFinancas {
protected:
    void inclui(TListaCadastro& l, std::function<void(TFrm_DetalhesPlan&)> drive)
    {
        // The handler goes to `script` before Insert opens the window. The pending check
        // afterwards makes sure it really ran, since otherwise its expectations would be skipped
        // in silence.
        script.onForm<TFrm_DetalhesPlan>(std::move(drive));
        tecla(l, Qt::Key_Insert);
        EXPECT_EQ(script.pendingForms(), 0);
    }
};

// Works on texts alone, so it needs neither the database nor the fixture.
TEST(CodigoDoPlanoTest, TheGroupsOfTheMaskBecomeTheStoredDigitsAndTheLevel)
{
    // Each typed group is filled with zeros on the left, to two digits or to four in the last one,
    // and blank groups are dropped. The length then gives the level: 2 digits are 0, 4 are 1, 6
    // are 2 and 10 are 3. In the last row 07 and 0012 join to 070012, six digits, so level 2.
    const struct {
        const char* mascara;
        const char* digitos;
        int nivel;
        const char* pontos;
    } casos[] = {
        {"01.__.__.____", "01", 0, "01"},
        {"1_.1_.__.____", "0101", 1, "01.01"},
        {"01.__.3_.____", "0103", 1, "01.03"},       // a blank group is skipped
        {"01.01.02.____", "010102", 2, "01.01.02"},
        {"01.01.02.1___", "0101020001", 3, "01.01.02.0001"},
        {"7_.__.__.12__", "070012", 2, "07.00.12"},    // the last group moves up with its four digits
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mascara);
        // Follows a code all the way: typed mask to stored digits, digits back through the mask to
        // the level, and digits to the dotted text of the list. The last check turns the digits
        // into the mask and back and must lose nothing.
        EXPECT_EQ(ZerosNoPlano(c.mascara), c.digitos);
        EXPECT_EQ(NivelDoPlano(FormataPlano(ZerosNoPlano(c.mascara))), c.nivel);
        EXPECT_EQ(PlanoComPontos(c.digitos), c.pontos);
        EXPECT_EQ(DigitosDoPlano(FormataPlano(c.digitos)), c.digitos);
    }
    // A mask with nothing typed has no level at all, which is kept apart from level 0, a header
    // such as 01.
    EXPECT_EQ(NivelDoPlano("__.__.__.____"), -1);
    // The point separates thousands and the comma decimals. An empty text counts as zero, while a
    // text with two commas is no number and its result tests false.
    EXPECT_EQ(LeNumeroDigitado("1.234,5"), 1234.5);
    EXPECT_EQ(LeNumeroDigitado(""), 0.0);
    EXPECT_FALSE(LeNumeroDigitado("1,2,3"));
}

TEST_F(PlanoDeContasTest, TheListShowsCodesThroughTheMaskColoursLevelsAndPrintsTheReports)
{
    // One account for each level from 0 to 3, and four different values in RELATORIO, the last of
    // which, 9, has no description on the report.
    tdb.exec("insert into PLANODECONTAS (CDPLAN, DESCRPLAN, CABECALHO, RELATORIO, PERCENTUAL) values ('01', 'RECEITAS', '0', '2', 1.5);"
             "insert into PLANODECONTAS (CDPLAN, DESCRPLAN, CABECALHO, RELATORIO) values ('0101', 'VENDAS', '1', '0');"
             "insert into PLANODECONTAS (CDPLAN, DESCRPLAN, CABECALHO, RELATORIO) values ('010101', 'A VISTA', '2', '4');"
             "insert into PLANODECONTAS (CDPLAN, DESCRPLAN, CABECALHO, RELATORIO) values ('0101010001', 'DINHEIRO', '3', '9')");
    naLista<TFrm_PlanoDeContas>("PlanoContas", [&](TFrm_PlanoDeContas& l) {
        EXPECT_EQ(l.windowTitle(), "Cadastro no plano de contas gerencial");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Plano de contas gerencial ");
        EXPECT_EQ(l.Qr_Lista->sqlText(), "Select * from PlanoDeContas order by CdPlan");
        EXPECT_EQ(titulosGrade(l), (QStringList{"Código", "Descrição", "Percentual"}));
        QStringList codigos, cores;
        for (int i = 0; i < 4; ++i) {
            codigos << l.TextoCelula(i, 0);
            // The colour is read from the model, as the grid would get it. A row without a colour
            // of its own also gives #000000 here, because an invalid QColor has that name.
            cores << l.Modelo->data(l.Modelo->index(i, 1), Qt::ForegroundRole).value<QColor>().name();
        }
        EXPECT_EQ(codigos, (QStringList{"01", "01.01", "01.01.01", "01.01.01.0001"}));
        // The main window's grid colours keep the list's own painter, which shows those texts.
        EXPECT_EQ(l.Dbg_Grid->itemDelegate()->parent(), &l);
        EXPECT_EQ(cores, (QStringList{"#ff0000", "#0000ff", "#000000", "#000000"}));
        // Tells the two kinds of black apart: the account of level 3 has no colour set at all.
        EXPECT_FALSE(l.Modelo->data(l.Modelo->index(3, 1), Qt::ForegroundRole).isValid());
        EXPECT_EQ(l.TextoCelula(0, 2), "1,50");

        const QStringList help = ajuda(l);
        ASSERT_EQ(help.size(), 2);
        EXPECT_EQ(help[0], "Tela de ajuda: Cadastro no plano de contas gerencial");
        // Only the opening sentence is compared, so the rest of the help text can change without
        // failing the test.
        EXPECT_TRUE(help[1].startsWith("Esta tela é para o cadastro de planos de contas.")) << help[1].toStdString();

        const report::Document& doc = imprime(l);
        const QStringList cabecalho = faixas(doc, "QRBand1");
        ASSERT_EQ(cabecalho.size(), 1);
        EXPECT_TRUE(cabecalho[0].contains("Relatório de Plano de Contas"));
        // The band also holds other heading texts, so only the report's title and the column heads
        // at its end are checked.
        EXPECT_TRUE(cabecalho[0].endsWith("Código|Nome da Conta|Relatório")) << cabecalho[0].toStdString();
        // The report writes RELATORIO as words: 2, 0 and 4 each have their text, and 9 leaves the
        // field empty without dropping the row.
        EXPECT_EQ(faixas(doc, "Detalhe"), (QStringList{"01|RECEITAS|DGR e fluxo de caixa",
                                                       "01.01|VENDAS|DGR - Demonstrativo gerencial de resultados",
                                                       "01.01.01|A VISTA|Investimentos e fluxo de caixa ",
                                                       "01.01.01.0001|DINHEIRO|"}));
        EXPECT_EQ(faixas(doc, "Sumario"), QStringList{"Quantidade de Registros :|4"});
        tecla(l, Qt::Key_Escape);
    });
}

TEST_F(PlanoDeContasTest, AnIncludedCodeIsNormalisedItsLevelFollowsAndTheSaveChecksInOrder)
{
    tdb.exec("insert into PLANODECONTAS (CDPLAN, DESCRPLAN, CABECALHO, RELATORIO) values ('01', 'RECEITAS', '0', '2')");
    naLista<TFrm_PlanoDeContas>("PlanoContas", [&](TFrm_PlanoDeContas& l) {
        inclui(l, [&](TFrm_DetalhesPlan& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de plano de contas");
            EXPECT_TRUE(d.Edt_Codigo->hasFocus());
            // A new account starts at level 2 and not as a revenue. The groups at -1 have nothing
            // chosen.
            EXPECT_EQ(d.RgCabecalho->ItemIndex(), 2);
            EXPECT_EQ(d.RgReceita->ItemIndex(), 1);
            EXPECT_EQ(d.RgLancamento->ItemIndex(), -1);
            EXPECT_EQ(d.RgSomatorio->ItemIndex(), -1);
            EXPECT_EQ(d.Edt_Percentual->text(), "0,00");

            // An existing code is refused when the edit is left.
            digitaPlano(d.Edt_Codigo, "1 .  .  .    ");
            enter(d.Edt_Codigo);
            EXPECT_EQ(script.texts(), QStringList{"O código já foi cadastrado."});
            EXPECT_TRUE(d.Edt_Codigo->hasFocus());
            EXPECT_EQ(d.Edt_Codigo->displayText(), "01.__.__.____");

            // 1 and 1: the code 0101, a sub-header: the default "Conta" follows the code without a box,
            // so the keys typed next land in the description.
            script.clearMessages();
            d.Edt_Codigo->clear();
            digitaPlano(d.Edt_Codigo, "1 .1 .  .    ");
            enter(d.Edt_Codigo);
            EXPECT_EQ(d.Edt_Codigo->displayText(), "01.01.__.____");
            EXPECT_EQ(d.RgCabecalho->ItemIndex(), 1);
            EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
            ASSERT_TRUE(d.Edt_Nome->hasFocus());
            digita(d.Edt_Nome, "caixa");
            // Gives a late box or change of focus the chance to happen before the text is read;
            // either would have taken keys away from the description.
            QCoreApplication::processEvents();
            EXPECT_EQ(d.Edt_Nome->text().toUpper(), "CAIXA");
            EXPECT_TRUE(script.texts().isEmpty());
            d.Edt_Nome->clear();

            // A level clicked against the code goes back to the code's level.
            script.clearMessages();
            // Level 3 needs ten digits and the code has four, so the click is undone and the box
            // names the level that was kept.
            clica(d.RgCabecalho, 3);
            EXPECT_EQ(d.RgCabecalho->ItemIndex(), 1);
            EXPECT_EQ(script.texts(), QStringList{"Código interpretado como Sub Cabeçalho."});

            // The rows are one blank first group, one missing report type, one code already stored
            // and one empty description, each with the other values valid.
            const struct {
                const char* codigo;      // typed groups, or null to leave the code
                int relatorio;           // -1 none
                const char* nome;
                const char* mensagem;
            } recusas[] = {
                {"  .01.  .    ", 0, "X", "As duas primeiras posições do código não podem ficar em branco."},
                {"1 .1 .  .    ", -1, "X", "Tipo de lançamento não pode ficar em branco."},
                // Saved while still in the code: its exit check runs first, as after Tab, and stops the save.
                {"1 .  .  .    ", 0, "X", "O código já foi cadastrado."},
                {"1 .1 .  .    ", 0, "", "O campo descrição não pode ser deixado em branco."},
            };
            for (const auto& r : recusas) {
                SCOPED_TRACE(r.mensagem);
                d.Edt_Codigo->clear();
                digitaPlano(d.Edt_Codigo, r.codigo);
                d.RgLancamento->setItemIndex(r.relatorio);
                d.Edt_Nome->setText(r.nome);
                script.clearMessages();
                d.TFrame21->Btn_Salvar->click();
                // Only the last box is compared, so others raised earlier by the same click are
                // tolerated.
                EXPECT_EQ(script.lastText(), QString::fromUtf8(r.mensagem));
            }
            // The last refusal was for the empty description, and the focus goes to the field that
            // has to be filled.
            EXPECT_TRUE(d.Edt_Nome->hasFocus());

            // Groups 1 and 3 with group 2 blank: a four-digit code.
            d.Edt_Codigo->clear();
            // Gives 0103: the blank second group is skipped, so 03 takes its place and the account
            // is saved at level 1.
            digitaPlano(d.Edt_Codigo, "1 .  .3 .    ");
            enter(d.Edt_Codigo);
            d.Edt_Nome->setFocus();
            digita(d.Edt_Nome, "despesas");
            clica(d.RgLancamento, 1);
            clica(d.RgSomatorio, 0);
            // With every point turned into a comma the text has two of them, which
            // `LeNumeroDigitado` does not read as a number. The edit still accepts it, and the
            // next line replaces it.
            substituiTexto(d.Edt_Percentual, "1.234.5");    // a typed point is a comma
            EXPECT_EQ(d.Edt_Percentual->text(), "1,234,5");
            substituiTexto(d.Edt_Percentual, "12,5x");       // the letter is dropped
            EXPECT_EQ(d.Edt_Percentual->text(), "12,5");
            script.clearMessages();
            d.TFrame21->Btn_Salvar->click();
            EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
        });
        // After the inclusion the list stands on the new account, not on its first row.
        EXPECT_EQ(l.Qr_Lista->fieldByName("CDPLAN").asString(), "0103");
        l.close();
    });
    // The description is stored in capitals, 12,5 as 12.500, and the two groups as S and N.
    // Account 01, whose code was typed and refused, is unchanged.
    EXPECT_EQ(gravado("select CDPLAN, DESCRPLAN, CABECALHO, RELATORIO, SOMATORIO, RECEITA, PERCENTUAL, CUSTOFIXO "
                      "from PLANODECONTAS order by CDPLAN"),
              (QStringList{"01|RECEITAS|0|2|<null>|<null>|<null>|<null>", "0103|DESPESAS|1|1|S|N|12.500|<null>"}));
}

TEST_F(PlanoDeContasTest, AnAlteredAccountKeepsItsCodeAndARevenueInUseStaysARevenue)
{
    // The receivable title names the account, which is what keeps it a revenue in this test.
    tdb.exec("insert into PLANODECONTAS (CDPLAN, DESCRPLAN, CABECALHO, RELATORIO, SOMATORIO, RECEITA, PERCENTUAL, CUSTOFIXO) "
             "values ('010102', 'CHEQUE A VISTA', '2', '1', 'N', 'S', 2.25, 'S');"
             "insert into CONTASARECEBER (SEQUENCIA, CDPLAN, VLTIT) values (1, '010102', 10)");
    naLista<TFrm_PlanoDeContas>("PlanoContas", [&](TFrm_PlanoDeContas& l) {
        script.onForm<TFrm_DetalhesPlan>([&](TFrm_DetalhesPlan& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração de plano de contas");
            // The code cannot be edited in an existing account, so the focus starts in the
            // description.
            EXPECT_FALSE(d.Edt_Codigo->isEnabled());
            EXPECT_TRUE(d.Edt_Nome->hasFocus());
            EXPECT_EQ(d.Edt_Codigo->displayText(), "01.01.02.____");
            EXPECT_EQ(d.Edt_Percentual->text(), "2,25");
            EXPECT_EQ(d.RgCabecalho->ItemIndex(), 2);
            EXPECT_EQ(d.RgLancamento->ItemIndex(), 1);
            EXPECT_EQ(d.RgSomatorio->ItemIndex(), 1);
            EXPECT_EQ(d.RgReceita->ItemIndex(), 0);

            // Index 0 is a revenue and 1 is not. The change is refused at the click, before any
            // save, and the group goes back to 0.
            clica(d.RgReceita, 1);
            EXPECT_EQ(script.texts(), QStringList{"Este plano de contas está num lançamento no contas a receber e não "
                                                  "pode ser alterado. "});
            EXPECT_EQ(d.RgReceita->ItemIndex(), 0);
            // An emptied percentage must be stored as null and not as zero.
            d.Edt_Percentual->clear();
            substituiTexto(d.Edt_Nome, "cheque");
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Return);
        l.close();
    });
    EXPECT_EQ(gravado("select CDPLAN, DESCRPLAN, CABECALHO, RELATORIO, SOMATORIO, RECEITA, PERCENTUAL, CUSTOFIXO "
                      "from PLANODECONTAS"),
              QStringList{"010102|CHEQUE|2|1|N|S|<null>|<null>"});
}

TEST_F(PlanoDeContasTest, AnAccountIsDeletedOnlyWhenNothingNamesIt)
{
    tdb.exec("insert into PLANODECONTAS (CDPLAN, DESCRPLAN) values ('07', 'CUSTOS FIXOS ')");
    // The rows stand in the order in which the deletion makes its checks; the loop below relies on
    // that, so a new check has to be put in its proper place.
    const struct {
        const char* uso;
        const char* mensagem;
    } usos[] = {
        {"insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, CDPLAN) values (1, 'F', 'F', '07')",
         "Existem fornecedores com este plano de contas. A exclusão não será realizada."},
        {"insert into CONTASAPAGAR (SEQUENCIA, CDPLAN) values (1, '07')",
         "Existem contas a pagar com este plano de contas. A exclusão não será realizada."},
        {"insert into CONTASARECEBER (SEQUENCIA, CDPLAN) values (2, '07')",
         "Existem contas a receber com este plano de contas. A exclusão não será realizada."},
        {"insert into MEIOPGTO (CDMPG, DESCRMEIO, CDPLAN) values ('DIN', 'DINHEIRO', '07')",
         "Existem meios de pagamento com este plano de contas. A exclusão não será realizada."},
        {"insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDPLAN) values ('001', 1, 1, '07')",
         "Existem vendas com este plano de contas. A exclusão não será realizada."},
    };
    const QStringList limpeza = {"delete from FORNEC", "delete from CONTASAPAGAR", "delete from CONTASARECEBER",
                                 "delete from MEIOPGTO", "delete from PARCVENDAS"};
    naLista<TFrm_PlanoDeContas>("PlanoContas", [&](TFrm_PlanoDeContas& l) {
        // Each use, alone and then together with the ones after it, gives its own message first.
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(usos[i].mensagem);
            // Round i records use i and all the later ones. With i = 0 all five tables name the
            // account and the suppliers' message must win; with i = 4 only the sale is left.
            for (int j = i; j < 5; ++j)
                tdb.exec(usos[j].uso);
            script.clearMessages();
            tecla(l, Qt::Key_Delete);
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(usos[i].mensagem)});
            // Every use is removed before the next round, which inserts the same keys again and
            // must not find an earlier use still there.
            for (const QString& sql : limpeza)
                tdb.exec(sql);
        }
        script.clearMessages();
        // With no use left the deletion gets as far as its question. After the No the account must
        // still be there, since the second Delete acts on it.
        script.answer(ui::Button::No);
        tecla(l, Qt::Key_Delete);
        EXPECT_EQ(script.texts(), QStringList{"Deseja Excluir CUSTOS FIXOS ?"});
        script.answer(ui::Button::Yes);
        tecla(l, Qt::Key_Delete);
        l.close();
    });
    // Only the Yes removed the account; the five refusals and the No had left it in place.
    EXPECT_TRUE(gravado("select CDPLAN from PLANODECONTAS").isEmpty());
}

} // namespace
