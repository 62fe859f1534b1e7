// The payment means: the list from its menu entry and its print, the dialog's fee rules and checks,
// the chart account looked up when left, and deletions only of means nothing names.
#include "tests/finance/AmbienteFinancas.h"

#include "core/UnitTelaCampo.h"
#include "finance/MeioPgto.h"
#include "finance/TelaPgto.h"

#include <QLabel>

namespace {

// MEIOPGTO is left for each test to fill. The fixture adds just the two chart accounts, one of six
// digits and one of ten, so both a partly filled and a full mask can be tried.
class MeioPgtoTest : public AmbienteFinancas {
protected:
    MeioPgtoTest()
    {
        tdb.exec("insert into PLANODECONTAS (CDPLAN, DESCRPLAN) values ('010102', 'CHEQUE A VISTA');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN) values ('0101010001', 'DINHEIRO')");
    }
    // The stored means as text, one line for each, with columns parted by a bar and nulls as
    // <null>. Ordering by code keeps an expectation of several lines stable. A column added to the
    // select shifts the expected strings of the tests that call this.
    QString meios()
    {
        return gravado("select CDMPG, DESCRMEIO, FINMEIO, CDPLAN, TAXA, DEBCREDITO, PERCVALOR, CARTAODC, MENSAGEM, "
                       "TEF, PDV, TROCO from MEIOPGTO order by CDMPG")
            .join(QLatin1Char('\n'));
    }
};

TEST_F(MeioPgtoTest, TheListShowsEveryMeansWithItsFeeAndChartAccountAndPrintsThem)
{
    // The fee and the chart code are stored raw, 1234.5 and 010102, so the row read below shows
    // the grid's own formatting: 1.234,50 and 01.01.02.
    tdb.exec("insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, TAXA, CARTAODC, TEF, PDV, TROCO) "
             "values ('CHV', 'CHEQUE A VISTA', 'R', '010102', 1234.5, 'O', 'N', 'S', 'N')");
    naLista<TFrm_MeioPgto>("MeiosPagamento", [&](TFrm_MeioPgto& l) {
        EXPECT_EQ(l.windowTitle(), "Cadastro de meios de pagamento");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Meios de pagamento ");
        EXPECT_EQ(l.Qr_Lista->sqlText(), "Select * from MEIOPGTO");
        EXPECT_EQ(titulosGrade(l), (QStringList{"Código", "Descrição", "Receber / Caixa", "TEF", "PAF-ECF", "Troco", "Taxa",
                                                "Plano de contas", "Cartão <Débito / Crédito / Outros>"}));
        QStringList linha;
        for (int c = 0; c < l.Modelo->columnCount(); ++c)
            linha << l.TextoCelula(0, c);
        EXPECT_EQ(linha.join('|'), "CHV|CHEQUE A VISTA|R|N|S|N|1.234,50|01.01.02|O");

        const QStringList help = ajuda(l);
        // An ASSERT, not an EXPECT, because help[1] is read next and a shorter list would be
        // indexed past its end.
        ASSERT_EQ(help.size(), 2);
        EXPECT_TRUE(help[1].startsWith("Esta tela é para o cadastro dos meios de pagamento que sua empresa usa."));

        const report::Document& doc = imprime(l);
        const QStringList cabecalho = faixas(doc, "QRBand1");
        ASSERT_EQ(cabecalho.size(), 1);
        EXPECT_TRUE(cabecalho[0].contains("Relatório de meios de pagamento"));
        // The print carries the code and description alone, although the grid shows nine columns.
        EXPECT_EQ(faixas(doc, "Detalhe"), QStringList{"CHV|CHEQUE A VISTA"});
        EXPECT_EQ(faixas(doc, "Sumario"), QStringList{"Quantidade de Registros :|1"});
        tecla(l, Qt::Key_Escape);
    });
}

TEST_F(MeioPgtoTest, AnIncludedMeansIsCheckedInOrderAndAZeroFeeStoresNoSign)
{
    // DIN is there to be collided with, and to show at the end that including another means leaves
    // its row as it was.
    tdb.exec("insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN) values ('DIN', 'DINHEIRO', 'C', '0101010001')");
    naLista<TFrm_MeioPgto>("MeiosPagamento", [&](TFrm_MeioPgto& l) {
        // The handler is queued before the Insert key that opens the dialog, since tecla does not
        // return until the dialog has been dealt with.
        script.onForm<TFrm_DetalhesMeio>([&](TFrm_DetalhesMeio& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão na tabela de meios de pagamento");
            EXPECT_TRUE(d.Edt_Codigo->hasFocus());
            EXPECT_EQ(d.Edt_Taxa->text(), "0,00");
            EXPECT_EQ((QStringList{d.Edt_Tef->text(), d.Edt_Pdv->text(), d.Edt_Troco->text()}), (QStringList{"N", "N", "N"}));
            // This choice and the card kind below it are not touched again in this test, so the
            // saved row shows what the defaults store: item 1 here gives R and item 2 there gives
            // O. An index of -1 means that nothing is chosen.
            EXPECT_EQ(d.RgCaixaReceber->ItemIndex(), 1);
            EXPECT_EQ(d.Rg_CartaoDC->ItemIndex(), 2);
            EXPECT_EQ(d.RgDebCRedito->ItemIndex(), -1);
            EXPECT_EQ(d.RgValorPerc->ItemIndex(), -1);

            // The duplicate is told as soon as the field is left, not at the save, and the focus
            // stays on the code so that it can be corrected.
            digita(d.Edt_Codigo, "DIN");
            enter(d.Edt_Codigo);
            EXPECT_EQ(script.texts(), QStringList{"Meio de pagamento já cadastrado"});
            EXPECT_TRUE(d.Edt_Codigo->hasFocus());

            // The chart code is looked up when left.
            d.Edt_Codigo->clear();
            digita(d.Edt_Codigo, "CHV");
            script.clearMessages();
            // The mask has four groups, of 2, 2, 2 and 4 digits. Here just the first is filled,
            // with 09, which is the beginning of neither registered account.
            digitaPlano(d.Edt_PlanoDeContas, "09.  .  .    ");
            enter(d.Edt_PlanoDeContas);
            EXPECT_EQ(script.texts(), QStringList{"o código do plano de contas não foi encontrado."});
            EXPECT_TRUE(d.Edt_PlanoDeContas->hasFocus());
            d.Edt_PlanoDeContas->clear();
            digitaPlano(d.Edt_PlanoDeContas, "01.01.02.    ");
            enter(d.Edt_PlanoDeContas);
            EXPECT_EQ(d.LblPlano->text(), "CHEQUE A VISTA");

            // Each row breaks one rule and fills the other fields validly, so its message can come
            // from that rule alone. The rows with fee 0,00 leave sign and kind at -1, which a zero
            // fee allows; with 2,5 a missing sign or kind is refused.
            const struct {
                const char* taxa;
                int sinal;
                int tipo;
                const char* codigo;
                const char* plano;
                const char* nome;
                const char* mensagem;
            } recusas[] = {
                {"2,5", -1, 0, "CHV", "01.01.02", "X", "Informe se a taxa é débito ou crédito."},
                {"2,5", 0, -1, "CHV", "01.01.02", "X", "Informe se a taxa é valor ou percentual."},
                {"2,5,1", 0, 0, "CHV", "01.01.02", "X", "A taxa digitada não é um número válido."},
                {"0,00", -1, -1, "", "01.01.02", "X", "O campo código não pode ser deixado em branco."},
                {"0,00", -1, -1, "CHV", "  .  .  .", "X", "O plano de contas não pode ser deixado em branco."},
                {"0,00", -1, -1, "CHV", "01.01.02", "", "O campo descrição não pode ser deixado em branco."},
                {"0,00", -1, -1, "CHV", "09.  .  .", "X", "o código do plano de contas não foi encontrado."},
            };
            for (const auto& r : recusas) {
                SCOPED_TRACE(r.mensagem);
                // All six inputs are set again for each row, so nothing from the row before can
                // cause the refusal.
                d.Edt_Taxa->setText(r.taxa);
                d.RgDebCRedito->setItemIndex(r.sinal);
                d.RgValorPerc->setItemIndex(r.tipo);
                d.Edt_Codigo->setText(r.codigo);
                d.Edt_PlanoDeContas->setText(r.plano);
                d.Edt_Nome->setText(r.nome);
                script.clearMessages();
                d.TFrame21->Btn_Salvar->click();
                EXPECT_EQ(script.lastText(), QString::fromUtf8(r.mensagem));
                // Lets events still queued after the refused save run now, not in the middle of
                // the next row's input.
                QCoreApplication::processEvents();
            }

            // A zero fee stores 0 and no sign or kind, whatever the choices show.
            d.Edt_Taxa->setText("0,00");
            // Both are chosen on purpose. With a fee above zero, item 0 would store D and item 1
            // would store P, as the alteration test shows; with 0,00 the row must hold null in
            // both columns.
            d.RgDebCRedito->setItemIndex(0);
            d.RgValorPerc->setItemIndex(1);
            d.Edt_PlanoDeContas->setText("01.01.02");
            d.Edt_Nome->setText("CHEQUE A VISTA");
            d.Edt_Mensagem->setFocus();
            // Typed key by key in lower case, while the row below holds CHEQUE: the message is
            // stored in capitals.
            digita(d.Edt_Mensagem, "cheque");
            script.clearMessages();
            d.TFrame21->Btn_Salvar->click();
            EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
        });
        tecla(l, Qt::Key_Insert);
        // After the save the list stands on the new means, not on DIN.
        EXPECT_EQ(l.Qr_Lista->fieldByName("CDMPG").asString(), "CHV");
        l.close();
    });
    // A fee of zero is stored as 0.00, which differs from the null that DIN keeps because its
    // insert named four columns only.
    EXPECT_EQ(meios(), "CHV|CHEQUE A VISTA|R|010102|0.00|<null>|<null>|O|CHEQUE|N|N|N\n"
                       "DIN|DINHEIRO|C|0101010001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>");
}

TEST_F(MeioPgtoTest, AnAlteredMeansLoadsItsChoicesAndStoresTheFeeWithItsSign)
{
    // A fee of 0 with sign, kind and card kind null: the first pass must load these gaps without
    // inventing a choice.
    tdb.exec("insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, TAXA, DEBCREDITO, PERCVALOR, CARTAODC, MENSAGEM, "
             "TEF, PDV, TROCO) values ('CRT', 'CARTAO', 'C', '0101010001', 0, null, null, null, 'VENDA CARTAO', 'S', 'N', 'S')");
    // The two cases pick opposite items, so both directions of the mapping are seen: sign 0 is D
    // and 1 is C, kind 1 is P and 0 is V, purpose 1 is R and 0 is C. In the fee the point parts
    // thousands and the comma decimals, so 1.234,56 is stored as 1234.56.
    const struct {
        const char* taxa;
        int sinal;
        int tipo;
        int finalidade;
        const char* gravado;
    } casos[] = {
        {"1.234,56", 0, 1, 1, "CRT|CARTAO|R|0101010001|1234.56|D|P|C|VENDA CARTAO|S|N|S"},
        {"3,5", 1, 0, 0, "CRT|CARTAO|C|0101010001|3.50|C|V|C|VENDA CARTAO|S|N|S"},
    };
    naLista<TFrm_MeioPgto>("MeiosPagamento", [&](TFrm_MeioPgto& l) {
        // True for the first pass, which loads the row inserted above. The second pass loads what
        // the first one saved, so the order of casos matters and the values expected in the else
        // branch repeat its first row.
        bool primeira = true;
        for (const auto& c : casos) {
            SCOPED_TRACE(c.taxa);
            script.onForm<TFrm_DetalhesMeio>([&](TFrm_DetalhesMeio& d) {
                EXPECT_EQ(d.windowTitle(), "Alteração na tabela de meios de pagamento");
                // The code identifies the row being altered, so it cannot be edited here.
                EXPECT_FALSE(d.Edt_Codigo->isEnabled());
                EXPECT_EQ(d.LblPlano->text(), "DINHEIRO");
                if (primeira) {
                    // An empty card kind shows "Outros"; no fee, no sign and no kind.
                    EXPECT_EQ(d.Rg_CartaoDC->ItemIndex(), 2);
                    EXPECT_EQ(d.RgCaixaReceber->ItemIndex(), 0);
                    EXPECT_EQ(d.RgDebCRedito->ItemIndex(), -1);
                    EXPECT_EQ(d.Edt_Taxa->text(), "0,00");
                    // Ten stored digits fill the whole mask: 0101010001 is shown as 01.01.01.0001.
                    EXPECT_EQ(d.Edt_PlanoDeContas->displayText(), "01.01.01.0001");
                } else {
                    EXPECT_EQ(d.Edt_Taxa->text(), "1.234,56");
                    EXPECT_EQ(d.RgDebCRedito->ItemIndex(), 0);
                    EXPECT_EQ(d.RgValorPerc->ItemIndex(), 1);
                }
                // Item 1 stores C in place of the null that was loaded as "Outros", so the saved
                // row proves that the new choice was written.
                d.Rg_CartaoDC->setItemIndex(1);
                d.Edt_Taxa->setText(c.taxa);
                d.RgDebCRedito->setItemIndex(c.sinal);
                d.RgValorPerc->setItemIndex(c.tipo);
                d.RgCaixaReceber->setItemIndex(c.finalidade);
                d.TFrame21->Btn_Salvar->click();
                EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
            });
            // Return opens the current means for alteration and comes back after the dialog has
            // closed, so meios() on the next line already reads the saved row.
            tecla(l, Qt::Key_Return);
            EXPECT_EQ(meios(), c.gravado);
            primeira = false;
        }
        l.close();
    });
}

// A card means names its administrator, a registered supplier: an unknown code is told when left
// and at the save; the name shows beside the code; an emptied code stores none.
TEST_F(MeioPgtoTest, ACardMeansNamesItsAdministratorByARegisteredSupplier)
{
    // The two names differ so that the label can be told apart: it shows RAZAO, "REDE ALFA
    // PAGAMENTOS SA", and not the shorter FANTASIAFORNEC.
    tdb.exec("insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (30, 'REDE ALFA PAGAMENTOS SA', 'REDE ALFA', 'C')");
    naLista<TFrm_MeioPgto>("MeiosPagamento", [&](TFrm_MeioPgto& l) {
        script.onForm<TFrm_DetalhesMeio>([&](TFrm_DetalhesMeio& d) {
            digita(d.Edt_Codigo, "CCR");
            enter(d.Edt_Codigo);
            digita(d.Edt_Nome, "CARTAO REDE");
            digitaPlano(d.Edt_PlanoDeContas, "01.01.02.    ");
            enter(d.Edt_PlanoDeContas);
            // Clicked with the mouse instead of set by index, so the choice is made the way a user
            // makes it. Item 1 is the card kind stored as C.
            QTest::mouseClick(d.Rg_CartaoDC->Item(1), Qt::LeftButton);
            script.clearMessages();
            d.Edt_Administradora->setFocus();
            // No supplier has code 77. Leaving the field tells this, keeps the focus there and
            // leaves the name empty.
            digita(d.Edt_Administradora, "77");
            enter(d.Edt_Administradora);
            EXPECT_EQ(script.texts(), QStringList{"O código da administradora do cartão não foi encontrado."});
            EXPECT_TRUE(d.Edt_Administradora->hasFocus());
            EXPECT_TRUE(d.LblAdministradora->text().isEmpty());
            script.clearMessages();
            // The save checks the code again by itself, so an unknown administrator cannot be
            // stored by pressing the button straight away. The dialog stays open and the test goes
            // on in it.
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "O código da administradora do cartão não foi encontrado.");
            QCoreApplication::processEvents();

            d.Edt_Administradora->setFocus();
            // Selected first so that the typed 30 replaces the refused 77 instead of being added
            // to it.
            d.Edt_Administradora->selectAll();
            digita(d.Edt_Administradora, "30");
            script.clearMessages();
            enter(d.Edt_Administradora);
            EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
            EXPECT_EQ(d.LblAdministradora->text(), "REDE ALFA PAGAMENTOS SA");
            d.TFrame21->Btn_Salvar->click();
            EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
        });
        tecla(l, Qt::Key_Insert);
        EXPECT_EQ(gravado("select CDMPG, CARTAODC, CDADMCARTAO from MEIOPGTO"), QStringList{"CCR|C|30"});

        // Altered: the name is shown; the code emptied leaves the means without one.
        script.onForm<TFrm_DetalhesMeio>([&](TFrm_DetalhesMeio& d) {
            EXPECT_EQ(d.Edt_Administradora->text(), "30");
            EXPECT_EQ(d.LblAdministradora->text(), "REDE ALFA PAGAMENTOS SA");
            d.Edt_Administradora->setFocus();
            d.Edt_Administradora->selectAll();
            // With the whole code selected, one Backspace empties the field. An empty code is
            // accepted when left and clears the name beside it.
            QTest::keyClick(d.Edt_Administradora, Qt::Key_Backspace);
            enter(d.Edt_Administradora);
            EXPECT_TRUE(d.LblAdministradora->text().isEmpty());
            d.TFrame21->Btn_Salvar->click();
            EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
        });
        tecla(l, Qt::Key_Return);
        // The emptied code is stored as null, not as zero or an empty text, while the means itself
        // remains.
        EXPECT_EQ(gravado("select CDMPG, CDADMCARTAO from MEIOPGTO"), QStringList{"CCR|<null>"});
        l.close();
    });
}

TEST_F(MeioPgtoTest, AMeansIsDeletedOnlyWhenNothingNamesIt)
{
    // The description is stored with trailing blanks, yet the question below reads "Deseja Excluir
    // BOLETO ?", so it is trimmed for display. The sale instalment is in place from the start and
    // stays throughout.
    tdb.exec("insert into MEIOPGTO (CDMPG, DESCRMEIO, CDPLAN) values ('BOL', 'BOLETO  ', '010102');"
             "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG) values ('001', 1, 1, 'BOL')");
    // Each use is inserted, met by a refusal and removed again, so one at a time is in place and
    // the message must come from that table.
    const struct {
        const char* uso;
        const char* limpa;
        const char* mensagem;
    } usos[] = {
        {"insert into CONTASARECEBER (SEQUENCIA, CDMPG) values (1, 'BOL')", "delete from CONTASARECEBER",
         "Existem contas a receber com este meio de pagamento. A exclusão não será realizada."},
        {"insert into CONTASAPAGAR (SEQUENCIA, CDMPG) values (1, 'BOL')", "delete from CONTASAPAGAR",
         "Existem contas a pagar com este meio de pagamento. A exclusão não será realizada."},
        {"insert into CLIENTES (CDCLIE, NOME, CDMPG) values (1, 'ANA', 'BOL')", "delete from CLIENTES",
         "Existem clientes com este meio de pagamento. A exclusão não será realizada."},
        {"insert into PARCCOMPRAS (CDFRN, NDOCUM, PARCELA, CDLOJA, CDMPG) values (1, '1', 1, '001', 'BOL')",
         "delete from PARCCOMPRAS", "Existem compras com este meio de pagamento. A exclusão não será realizada."},
    };
    naLista<TFrm_MeioPgto>("MeiosPagamento", [&](TFrm_MeioPgto& l) {
        for (const auto& u : usos) {
            SCOPED_TRACE(u.mensagem);
            tdb.exec(u.uso);
            script.clearMessages();
            tecla(l, Qt::Key_Delete);
            // A single message: when the use already exists, the refusal comes before any
            // question, which is why no answer is queued in this loop.
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(u.mensagem)});
            // The delete has no where clause, which is enough because the table holds just the row
            // inserted for this use.
            tdb.exec(u.limpa);
        }
        // A sale instalment does not keep a means from being deleted.
        script.clearMessages();
        // Queued before the key is pressed, since the question is answered while tecla is still
        // running.
        script.answer(ui::Button::Yes);
        tecla(l, Qt::Key_Delete);
        EXPECT_EQ(script.texts(), QStringList{"Deseja Excluir BOLETO ?"});
        l.close();
    });
    // The means is gone although the instalment in PARCVENDAS still names it.
    EXPECT_TRUE(gravado("select CDMPG from MEIOPGTO").isEmpty());
}

} // namespace

namespace {

TEST_F(MeioPgtoTest, TheChartLookupFillsTheMaskedCodeAndItsDescription)
{
    // The means starts on account 0101010001, so the code read at the end can be 010102 only if
    // the lookup's choice was saved.
    tdb.exec("insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN) values ('DIN', 'DINHEIRO', 'C', '0101010001')");
    naLista<TFrm_MeioPgto>("MeiosPagamento", [&](TFrm_MeioPgto& l) {
        script.onForm<TFrm_DetalhesMeio>([&](TFrm_DetalhesMeio& d) {
            // Queued from inside the dialog's handler and before BtnPlano is clicked, because the
            // lookup window opens on top of the dialog and closes before click() returns.
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_EQ(t.windowTitle(), "Plano de contas");
                EXPECT_EQ(t.TituloPesquisa, "Pesquisa no Plano de contas");
                // Accounts can be chosen from this window but not included: its include button is
                // hidden.
                EXPECT_FALSE(t.spdIncluir->isVisible());
                EXPECT_TRUE(t.IBQuery1->sqlText().endsWith("order by CdPlan")) << t.IBQuery1->sqlText().toStdString();
                // The search uses the stored digits without points. An ASSERT keeps Escolha() from
                // taking whatever row is current when the account is not found.
                ASSERT_TRUE(t.IBQuery1->locate("CDPLAN", QStringLiteral("010102")));
                t.Escolha();
            });
            d.BtnPlano->click();
            // The six digits fill three groups of the mask, and the last group shows its four
            // empty places as underscores.
            EXPECT_EQ(d.Edt_PlanoDeContas->displayText(), "01.01.02.____");
            EXPECT_EQ(d.LblPlano->text(), "CHEQUE A VISTA");
            d.TFrame21->Btn_Salvar->click();
            EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
        });
        tecla(l, Qt::Key_Return);
        l.close();
    });
    // The points and empty places belong to the mask alone: 01.01.02.____ is stored as 010102.
    EXPECT_EQ(gravado("select CDPLAN from MEIOPGTO"), QStringList{"010102"});
}

} // namespace
