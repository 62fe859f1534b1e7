// The composition of a product: components included, altered (their quantities keep three
// decimals) and deleted with the totals; the kit combo's wording, lookup and column search; and a
// component gone inactive told when its line is opened.
#include "tests/registers/AmbienteCadastros.h"

#include "core/PesqGeral.h"
#include "products/ComposicaoMRC.h"
#include "products/CONSULTACOMPOSICAOMRC.h"

namespace {

// Drives the composition list and its editor as a user would, and compares the screen, the totals
// and the COMPOSICAOMRC table. A handler given to script.onForm waits until its form opens, so it
// is queued before the click that opens the form; the lookup opened from inside the editor has its
// handler queued inside the editor's. naComposicao opens the list for one product and runs the
// test's body in it, and inclui is the short way to add a component. What an editor saved is read
// back with gravado, while the list's labels show the totals of the lines left.
class ComposicaoMrcTest : public AmbienteCadastros {
protected:
    ComposicaoMrcTest()
    {
        // The rows differ in what the tests turn on: 100 is an ordinary product and 300 a kit, 200
        // counts in the cost and 201 does not, 202 and 302 are inactive. M or P in TIPOPRODUTO
        // decides what the kit's lookup offers.
        tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, KITCOMBO) values ('100', 'BOLO', 'P', 'A', 'N');"
                 "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, CUSTO, PRVENDA1, INCIDECUSTO) "
                 "values ('200', 'FARINHA', 'M', 'A', 4, 6, 'S');"
                 "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, CUSTO, INCIDECUSTO) "
                 "values ('201', 'FERMENTO', 'M', 'A', 10, 'N');"
                 "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, CUSTO) values ('202', 'OVO', 'M', 'I', 1);"
                 "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, KITCOMBO) values ('300', 'CESTA', 'P', 'A', 'S');"
                 "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, CUSTO, PRVENDA1, INCIDECUSTO) "
                 "values ('301', 'CAFE', 'P', 'A', 8, 12, 'S');"
                 "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS) values ('302', 'CHA', 'P', 'I')");
    }
    // Opens the list for one product and hands it to `drive`, which has to be queued first because
    // the form opens inside the call to AbreComposicaoProduto.
    void naComposicao(const char* produto, const char* descricao, std::function<void(TFrm_ConsultacomposicaoMrc&)> drive)
    {
        script.onForm<TFrm_ConsultacomposicaoMrc>(std::move(drive));
        AbreComposicaoProduto(QString::fromLatin1(produto), QString::fromLatin1(descricao));
        // Without this check a list that never opened would pass, since none of the expectations
        // in `drive` would have run.
        EXPECT_EQ(script.pendingForms(), 0);
        // Forms released with deleteLater are destroyed here, before the test goes on; Qt delivers
        // these events on an explicit call when no event loop does it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Includes `componente` with the quantity and price typed; the editor's own checks run.
    void inclui(TFrm_ConsultacomposicaoMrc& l, const char* componente, const char* qtde, const char* preco)
    {
        // The handler holds the arguments by reference, which works because the click below runs
        // it before inclui returns.
        script.onForm<TFrm_ComposicaoMrc>([&](TFrm_ComposicaoMrc& d) {
            d.Edt_Materia->setText(QString::fromLatin1(componente));
            // setText moves no focus, so the field's exit handler is called by hand; it looks the
            // component up.
            d.Edt_MateriaExit();
            d.Edt_qtde->setText(QString::fromUtf8(qtde));
            d.Edt_PrVenda->setText(QString::fromUtf8(preco));
            d.Btn1_SalvarGrp->click();
            // A refused save leaves the editor open, so a closed one means that the line was
            // accepted.
            EXPECT_FALSE(d.isVisible()) << componente;
        });
        l.TFrameBase1->TbIncluir->click();
    }
    // Gives a cell's text as the grid shows it, decimal comma included, and not the value stored
    // in the table.
    static QString celula(TFrm_ConsultacomposicaoMrc& l, int linha, int coluna)
    {
        return l.Modelo->data(l.Modelo->index(linha, coluna)).toString();
    }
    static QString u(const char* t) { return QString::fromUtf8(t); }
};

TEST_F(ComposicaoMrcTest, ComponentsAreIncludedAlteredWithThreeDecimalsAndDeleted)
{
    naComposicao("100", "BOLO", [&](TFrm_ConsultacomposicaoMrc& l) {
        EXPECT_EQ(l.windowTitle(), "PRODUTO: BOLO");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Composicao do produto ");
        EXPECT_FALSE(l.TFrameBase1->Tblistar->isVisible());
        EXPECT_EQ(l.LblTotal->text(), "0,00");

        // Nothing in this block runs yet: it waits for the click on TbIncluir after it.
        script.onForm<TFrm_ComposicaoMrc>([&](TFrm_ComposicaoMrc& d) {
            EXPECT_EQ(d.windowTitle(), u("Inclusão da Matéria Prima"));
            EXPECT_EQ(d.LblMateria->text(), "Mat. Prima");
            d.Edt_Materia->setText("200");
            // Leaving the code field brings the description, the cost and the usual price from the
            // product's row.
            d.Edt_MateriaExit();
            EXPECT_EQ(d.LblDsFantasia1->text(), "FARINHA");
            EXPECT_EQ(d.edt_Custo1->text(), "4");
            EXPECT_EQ(d.edt_PrVenda1->text(), "6");
            // A quantity keeps three decimals when the field is left; an empty one is zero.
            const struct {
                // The dot is read as a thousands separator and is not written back, so 1.250,5
                // stays as 1250,500.
                const char* digitado;
                const char* fica;
            } quantidades[] = {{"0,125", "0,125"}, {"0,2333", "0,233"}, {"1.250,5", "1250,500"}, {"", "0,000"}};
            for (const auto& q : quantidades) {
                d.Edt_qtde->setText(q.digitado);
                d.Edt_QtdeExit();
                EXPECT_EQ(d.Edt_qtde->text(), q.fica) << q.digitado;
            }
            const struct {
                const char* componente;
                const char* qtde;
                QString mensagem;
            } recusas[] = {
                {"100", "1", u("O código da matéria prima está igual ao código do produto.")},
                {"200", "0", u("A quantidade tem que ser maior do que zero.")},
                {"999", "1", u("Código inexistente na tabela de produtos.")},
            };
            // The three cases share one open editor, since a refusal does not close it. Messages
            // are cleared before each save, so comparing with a list of one also shows that no
            // second message follows the first.
            for (const auto& r : recusas) {
                script.clearMessages();
                d.Edt_Materia->setText(r.componente);
                d.Edt_qtde->setText(r.qtde);
                d.Btn1_SalvarGrp->click();
                EXPECT_EQ(script.texts(), QStringList{r.mensagem}) << r.componente;
                EXPECT_TRUE(d.isVisible());
            }
            // The refusals left 999 and 1 in the fields; valid values go back in before the save
            // that must succeed.
            d.Edt_Materia->setText("200");
            d.Edt_qtde->setText("0,125");
            d.Edt_PrVenda->setText("7");
            d.Edt_PrVendaExit();
            EXPECT_EQ(d.Edt_PrVenda->text(), "7,00");
            // 0,125 x 7 = 0,875, shown as 0,88. The next value uses the usual price from the
            // product's row instead of the typed one: 0,125 x 6 = 0,75.
            EXPECT_EQ(d.edt_ValorCombo->text(), "0,88");
            EXPECT_EQ(d.edt_ValorHabitual->text(), "0,75");
            d.Btn1_SalvarGrp->click();
        });
        l.TFrameBase1->TbIncluir->click();
        // The filter compares the stored numbers themselves, so a quantity rounded to 0.13 would
        // find no row.
        EXPECT_TRUE(gravado("select CDMRC1 from COMPOSICAOMRC where QTDE = 0.125 and PRVENDA = 7").contains("200"));

        script.clearMessages();
        script.onForm<TFrm_ComposicaoMrc>([&](TFrm_ComposicaoMrc& d) {
            d.Edt_Materia->setText("200");
            d.Edt_qtde->setText("1");
            d.Btn1_SalvarGrp->click();
            EXPECT_EQ(script.texts(), QStringList{u("Matéria prima já associada ao código do produto.")});
            // Btn_SalvarGrp is not Btn1_SalvarGrp, the button that saves: pressed after the
            // refusal it adds no row, as the two rows read below show.
            d.Btn_SalvarGrp->click();
        });
        l.TFrameBase1->TbIncluir->click();
        inclui(l, "201", "2", "1,5");
        // gravado joins the columns of a row with a bar. PRVENDA comes back with three decimals
        // and QTDE without trailing zeros.
        EXPECT_EQ(gravado("select CDMRC1, QTDE, PRVENDA from COMPOSICAOMRC order by 1"),
                  (QStringList{"200|0.125|7.000", "201|2|1.500"}));
        // The cost of FERMENTO does not count; its sale value does.
        EXPECT_EQ(l.LblTotal->text(), "0,50");
        // 0,125 x 7 + 2 x 1,5 = 3,875, shown as 3,88. The cost above is 0,125 x 4 = 0,50; FERMENTO
        // would have added 20.
        EXPECT_EQ(l.LblTotalVenda->text(), "3,88");
        EXPECT_EQ(celula(l, 0, 2), "0,125");

        // TbAlterar and TbExcluir work on the list's current row, so the row is located before
        // each click.
        ASSERT_TRUE(l.Qr_Lista->locate("CDMRC1", "200"));
        script.onForm<TFrm_ComposicaoMrc>([&](TFrm_ComposicaoMrc& d) {
            EXPECT_EQ(d.windowTitle(), u("Alteração da Matéria Prima"));
            // The code is locked while a line is altered; only its quantity and price can change.
            EXPECT_FALSE(d.Edt_Materia->isEnabled());
            EXPECT_FALSE(d.BtnMateria->isEnabled());
            EXPECT_EQ(d.Edt_qtde->text(), "0,125");
            EXPECT_EQ(d.Edt_PrVenda->text(), "7,00");
            EXPECT_EQ(d.LblDsFantasia1->text(), "FARINHA");
            d.Edt_qtde->setText("0,375");
            d.Btn1_SalvarGrp->click();
            EXPECT_FALSE(d.isVisible());
        });
        l.TFrameBase1->TbAlterar->click();
        // Three decimals kept, not 0,38.
        EXPECT_EQ(gravado("select QTDE from COMPOSICAOMRC where CDMRC1 = '200'"), QStringList{"0.375"});
        // 0,375 x 4 = 1,50: the total follows the saved quantity without the list being opened
        // again.
        EXPECT_EQ(l.LblTotal->text(), "1,50");

        ASSERT_TRUE(l.Qr_Lista->locate("CDMRC1", "201"));
        script.clearMessages();
        script.answer(ui::Button::No);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(gravado("select count(*) from COMPOSICAOMRC"), QStringList{"2"});
        script.answer(ui::Button::Yes);
        // Located again so that the second attempt does not depend on where the refused one left
        // the list.
        ASSERT_TRUE(l.Qr_Lista->locate("CDMRC1", "201"));
        l.TFrameBase1->TbExcluir->click();
        // The messages were cleared once, before the refused attempt, so both questions are in the
        // list.
        EXPECT_EQ(script.texts(), (QStringList{"Deseja Excluir FERMENTO ?", "Deseja Excluir FERMENTO ?"}));
        EXPECT_EQ(gravado("select CDMRC1 from COMPOSICAOMRC"), QStringList{"200"});
        // FARINHA alone is left: 0,375 x 7 = 2,625, shown as 2,63.
        EXPECT_EQ(l.LblTotalVenda->text(), "2,63");
        l.close();
    });
}

TEST_F(ComposicaoMrcTest, AKitComboTakesSaleProductsWithItsOwnWordingAndSearch)
{
    naComposicao("300", "CESTA", [&](TFrm_ConsultacomposicaoMrc& l) {
        EXPECT_TRUE(l.KitCombo());
        script.onForm<TFrm_ComposicaoMrc>([&](TFrm_ComposicaoMrc& d) {
            EXPECT_EQ(d.windowTitle(), u("Inclusão da Kit Combo"));
            EXPECT_EQ(d.LblMateria->text(), "Produto do Kit Combo");
            // The lookup offers the active sale products only.
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                QStringList codigos;
                for (t.IBQuery1->first(); !t.IBQuery1->eof(); t.IBQuery1->next())
                    codigos << t.IBQuery1->fieldByName("CDMRC").asString();
                // Sorted so that the check does not depend on the lookup's own order. The kit
                // itself, 300, is among the codes offered; it is the save that refuses it.
                codigos.sort();
                EXPECT_EQ(codigos, (QStringList{"100", "300", "301"}));
                EXPECT_FALSE(t.spdIncluir->isVisible());
                ASSERT_TRUE(t.IBQuery1->locate("CDMRC", "301"));
                // Takes the current row, 301, back to the editor, where its code and description
                // appear.
                t.Escolha();
            });
            d.BtnMateria->click();
            EXPECT_EQ(d.windowTitle(), u("Inclusão de Kit Combo"));
            EXPECT_EQ(d.Edt_Materia->text(), "301");
            EXPECT_EQ(d.LblDsFantasia1->text(), "CAFE");
            script.clearMessages();
            d.Edt_Materia->setText("300");
            d.Edt_qtde->setText("2");
            d.Btn1_SalvarGrp->click();
            EXPECT_EQ(script.texts(), QStringList{u("O código do produto está igual ao código do Kit Combo.")});
            // The quantity 2 typed for the refused attempt is still in its field, so this line is
            // saved as 2 at 10.
            d.Edt_Materia->setText("301");
            d.Edt_PrVenda->setText("10");
            d.Btn1_SalvarGrp->click();
            EXPECT_FALSE(d.isVisible());
        });
        l.TFrameBase1->TbIncluir->click();
        script.clearMessages();
        script.onForm<TFrm_ComposicaoMrc>([&](TFrm_ComposicaoMrc& d) {
            // A component typed in is taken whatever its kind; a second time it is refused.
            d.Edt_Materia->setText("301");
            d.Edt_qtde->setText("1");
            d.Btn1_SalvarGrp->click();
            EXPECT_EQ(script.texts(), QStringList{u("Produto já associado ao Kit Combo")});
            // Only the code changes after the refusal; the quantity 1 stays. 200 is of kind M,
            // which the lookup would not offer.
            d.Edt_Materia->setText("200");
            d.Btn1_SalvarGrp->click();
            EXPECT_FALSE(d.isVisible());
        });
        l.TFrameBase1->TbIncluir->click();
        EXPECT_EQ(gravado("select CDMRC1 from COMPOSICAOMRC where CDMRC = '300' order by 1"), (QStringList{"200", "301"}));
        // 2 x 10 from CAFE; FARINHA went in with no price typed and adds nothing.
        EXPECT_EQ(l.LblTotalVenda->text(), "20,00");

        // The column search keeps the kit's sale products and their prices.
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
            EXPECT_EQ(p.Ed_pesquisa->maxLength(), 50);
            // CA is found in CAFE and not in FARINHA, so one of the kit's two lines is left.
            digita(p.Ed_pesquisa, "CA");
            p.BtnProcura->click();
            EXPECT_EQ(l.Qr_Lista->recordCount(), 1);
            EXPECT_EQ(l.Qr_Lista->fieldByName("CDMRC1").asString(), "301");
            p.BtnSair->click();
        });
        // The search form opens inside this call, with the handler above already waiting for it.
        l.Dbg_GridTitleClick(1);
        EXPECT_EQ(l.LblTotalVenda->text(), "20,00");

        script.clearMessages();
        l.Dbg_GridTitleClick(4);
        EXPECT_EQ(script.texts(), QStringList{u("A coluna de <TOTAL> não pode ser ordenada por ser um campo apenas de exibição, "
                                                "ele não existe na tabela.")});
        l.close();
    });
}

TEST_F(ComposicaoMrcTest, AComponentGoneInactiveIsToldWhenItsLineIsOpened)
{
    // Written straight to the table, so the line exists without passing the editor's checks on the
    // component.
    tdb.exec("insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE, PRVENDA) values ('100', '202', 3, 0.5)");
    naComposicao("100", "BOLO", [&](TFrm_ConsultacomposicaoMrc& l) {
        EXPECT_EQ(l.LblTotal->text(), "0,00");
        // 3 x 0,5 = 1,50: the sale total takes the price of the composition line, and the inactive
        // component does not keep it out.
        EXPECT_EQ(l.LblTotalVenda->text(), "1,50");
        script.onForm<TFrm_ComposicaoMrc>([&](TFrm_ComposicaoMrc& d) {
            // The message comes while the editor is opening, before this handler touches anything.
            // That is why the messages are cleared before the click and not in here.
            EXPECT_EQ(script.texts(), QStringList{u("O código do produto não foi encontrado.")});
            EXPECT_TRUE(d.edt_Custo1->text().isEmpty());
            // Its quantity may still be changed: the component exists.
            d.Edt_qtde->setText("2,5");
            d.Btn1_SalvarGrp->click();
            EXPECT_FALSE(d.isVisible());
        });
        script.clearMessages();
        l.TFrameBase1->TbAlterar->click();
        EXPECT_EQ(gravado("select QTDE from COMPOSICAOMRC"), QStringList{"2.5"});
        l.close();
    });
}

TEST_F(ComposicaoMrcTest, AComponentCodeTypedInLowerCaseFindsItsItem)
{
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, CUSTO) values ('SL1', 'SAL', 'M', 'A', 2)");
    naComposicao("100", "BOLO", [&](TFrm_ConsultacomposicaoMrc& l) {
        script.onForm<TFrm_ComposicaoMrc>([&](TFrm_ComposicaoMrc& d) {
            // Typed key by key, since the change to capitals is what the next line checks; the
            // other tests put codes in with setText.
            QTest::keyClicks(d.Edt_Materia, "sl1");
            EXPECT_EQ(d.Edt_Materia->text(), "SL1");
            d.Edt_MateriaExit();
            EXPECT_EQ(d.LblDsFantasia1->text(), "SAL");
            // Cleared first, because typed keys are added to what the field already holds.
            d.Edt_qtde->clear();
            QTest::keyClicks(d.Edt_qtde, "2");
            d.Btn1_SalvarGrp->click();
            EXPECT_FALSE(d.isVisible());
        });
        l.TFrameBase1->TbIncluir->click();
        l.close();
    });
    // Read once the list has closed: the line is stored under the code in capitals, as in MERCAD.
    EXPECT_EQ(gravado("select CDMRC1, QTDE from COMPOSICAOMRC where CDMRC = '100'"), QStringList{"SL1|2"});
}

} // namespace
