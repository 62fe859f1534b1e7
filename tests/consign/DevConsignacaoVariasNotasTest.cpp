// The several-note consignment return on a real database, driven as a clerk does from its list:
// the destination and representative checks, items picked from the consignments the destination
// sent to the current store (each on its own consignment), the refusals of the item dialog, the
// list's refusals of one-note returns, and the print with the products' notes.
#include "tests/consign/DevolucaoTeste.h"
#include "tests/consign/AmbienteDevConsig.h"

#include "consign/Unt_CabDevConsignacao1.h"
#include "consign/Unt_ConsultaDevConsignacao1.h"
#include "consign/Unt_DetalhesMercdevConsig1.h"
#include "platform/ReportPreview.h"

namespace {

// Each test drives the screens from the outside: a handler is handed to the script, then the
// button that opens the form is clicked, and the handler works the form while it is open. The
// helpers nest in the clerk's order, list, editor, item dialog, product lookup, so a test supplies
// only the innermost steps. What the screens show is then compared with the tables. The fixture's
// own consignment 12 is present in every test, next to the two added in the constructor.
class DevConsignacaoVariasNotasTest : public AmbienteDevConsig {
protected:
    DevConsignacaoVariasNotasTest()
    {
        // The values of an item are product, quantity sent, quantity already returned, price and
        // lot. Here 2 sent less 0 returned leaves 2 outstanding at 3,00, under nota 346, which the
        // dialog is later expected to show for consignment 15.
        consignacao(15, "001", "C01", "P", {{"P1", 2, 0, 3, "LX"}}, 346);
        // Consigned by 001 to another location: never returned by C01.
        consignacao(17, "001", "002", "P", {{"P3", 5, 0, 1, "LW"}}, 347);
        // The messages are emptied last, so that the tests start with none left from the setup.
        script.clearMessages();
    }
    // Opens the several-note list by its option name and hands it to `drive`. The list is closed
    // here, so a test must not count on it staying open once `drive` returns.
    void naListaVarias(std::function<void(TFrm_ConsultaDevConsignacao1&)> drive)
    {
        naLista<TFrm_ConsultaDevConsignacao1>(QStringLiteral("DevolucaoConsignacaoVariasNotas"),
                                              [&](TFrm_ConsultaDevConsignacao1& l) {
                                                  drive(l);
                                                  // Closed only if still visible, because `drive` is
                                                  // free to have closed the list itself.
                                                  if (l.isVisible())
                                                      l.TFrameBase1->TbFechar->click();
                                              });
    }
    // Opens the editor from the list by "Incluir". `drive` is moved into the script, so it serves
    // for one opening; a test that needs several editors calls this again for each.
    void novaVarias(std::function<void(TFrm_CabDevConsignacao1&)> drive)
    {
        naListaVarias([&](TFrm_ConsultaDevConsignacao1& l) {
            // The handler has to be registered before the click, since the editor is worked while
            // the click is still being handled.
            script.onForm<TFrm_CabDevConsignacao1>(std::move(drive));
            l.TFrameBase1->TbIncluir->click();
            // Zero pending forms shows that the editor really opened and `drive` ran. Without this
            // check a refused opening would skip the expectations inside `drive` and the test
            // would pass.
            EXPECT_EQ(script.pendingForms(), 0);
        });
    }
    // "Incluir" of the editor; `drive` works the dialog.
    void incluiVarias(TFrm_CabDevConsignacao1& f, std::function<void(TFrm_DetalhesMercDevConsig1&)> drive)
    {
        script.onForm<TFrm_DetalhesMercDevConsig1>(std::move(drive));
        f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
        EXPECT_EQ(script.pendingForms(), 0);
    }
    // The product lookup: the consignments it offers ("consignment/product"), then Enter on the
    // row of `consignacao`; 0 closes it without a choice.
    QStringList escolhe(TFrm_DetalhesMercDevConsig1& d, int consignacao)
    {
        // Filled by reference from inside the handler; the lambda runs before the click below
        // returns, so the list is complete when it is handed back.
        QStringList oferecidos;
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.windowTitle(), "Produtos");
            Query& q = *t.IBQuery1;
            // The walk leaves the query past its last row, which is why the chosen consignment has
            // to be located again afterwards.
            for (q.first(); !q.eof(); q.next())
                oferecidos << q.fieldByName("NDOCUM").asString() + QLatin1Char('/') + q.fieldByName("CDMRC").asString();
            if (consignacao == 0) {
                t.close();
                return;
            }
            // The search is by consignment number alone, which is enough while each consignment
            // offers a single product. One with two products outstanding would need the product in
            // the key too.
            EXPECT_TRUE(q.locate(QStringLiteral("NDOCUM"), consignacao));
            // The query's record number is used as the grid row without any shift, so the two must
            // count from the same base and follow the same order.
            t.DBGrid->setCurrentIndex(t.DBGrid->model()->index(q.recNo(), 0));
            QTest::keyClick(t.DBGrid, Qt::Key_Return);
        });
        d.BtnMerc->click();
        EXPECT_EQ(script.pendingForms(), 0);
        // The dialog is the active window again when the lookup closes, as for the clerk.
        d.activateWindow();
        // Lets the activation take effect before the caller sends the next keys to the dialog.
        QCoreApplication::processEvents();
        return oferecidos;
    }
};

// Follows one return through its whole life: two items from different consignments entered in one
// editor, the save, the rows it leaves, and the deletion from the list that gives both quantities
// back.
TEST_F(DevConsignacaoVariasNotasTest, ItemsOfTwoConsignmentsArePostedEachOnItsOwnAndTheDeletionReopensBoth)
{
    novaVarias([&](TFrm_CabDevConsignacao1& f) {
        EXPECT_EQ(f.windowTitle(), "Inclusão de devolução de consignação de estoque ");
        EXPECT_EQ(f.Edt_LojaDest->text(), "C01");
        EXPECT_FALSE(f.Edt_LojaDest->isEnabled());
        EXPECT_EQ(f.LblDsFantasia1->text(), "CONSIGNATARIO UM");
        // The box for a single consignment is hidden here, because in this mode the consignment
        // belongs to each item.
        EXPECT_FALSE(f.Edt_Consig->isVisible());
        EXPECT_FALSE(f.BtnExcluirProdutos->isVisible());
        digitaESai(f.Edt_Loja, QStringLiteral("001"));
        EXPECT_EQ(f.LblDsFantasia->text(), "LOJA UM");
        digitaESai(f.Edt_CdCom, QStringLiteral("005"));
        EXPECT_EQ(f.LblComis->text(), "MARIA REPRESENTANTE");
        // The editor stays open between the two passes and the dialog is opened anew for each
        // consignment, so the second item joins the first in the same return.
        for (int consignacao : {12, 15}) {
            SCOPED_TRACE(consignacao);
            incluiVarias(f, [&](TFrm_DetalhesMercDevConsig1& d) {
                EXPECT_EQ(d.windowTitle(), "Inclusão da produtos da devolução");
                // The same two rows are expected on both passes: 12/P1 is still offered on the
                // second although the editor already lists it, as nothing has been saved yet.
                EXPECT_EQ(escolhe(d, consignacao), QStringList({"12/P1", "15/P1"}));
                enter(d.Edt_codigo);
                EXPECT_EQ(d.Edt_Origem->text(), QString::number(consignacao));
                EXPECT_EQ(d.Edt_Nf->text(), consignacao == 12 ? "345" : "346");
                // Consignment 12 had 3 of its 10 returned beforehand, which leaves 7; consignment
                // 15 had none of its 2 returned.
                EXPECT_EQ(d.Edt_Restante->text(), consignacao == 12 ? "7,00" : "2,00");
                EXPECT_EQ(d.Edt_Qtde->text(), d.Edt_Restante->text()) << "the whole outstanding quantity proposed";
                EXPECT_EQ(d.Edt_PrUnit->text(), consignacao == 12 ? "2,50" : "3,00");
                d.TFrame21->Btn_Salvar->click();
                EXPECT_FALSE(d.isVisible()) << "the save closes the dialog";
            });
        }
        // 7 x 2,50 = 17,50 and 2 x 3,00 = 6,00, together 23,50.
        EXPECT_EQ(f.LblTotalNota->text(), "23,50");
        // The same product stays on two rows because the consignments differ. The consignment is
        // the sixth value, 12 then 15; the 12 near the end is the same in both rows and is not a
        // consignment number.
        EXPECT_EQ(linhas(f), QStringList({"P1|PARAFUSO|7|345|2,50|12||12|5918", "P1|PARAFUSO|2|346|3,00|15||12|5918"}));
        salvaDevConsig(f);
        EXPECT_FALSE(f.isVisible());
    });
    const int n = ultimaDevConsig();
    // The header's NDOCUM1 is 0 for a several-note return; the consignment numbers are found only
    // in the item rows, checked next.
    EXPECT_EQ(gravado(QStringLiteral("select NDOCUM1, LOJAORIG, LOJADEST, CDCOM from CABDEVCONSIG where NDOCUM = %1").arg(n)),
              QStringList{"0|C01|001|005"});
    EXPECT_EQ(gravado("select NDOCUM1, NF, QTDE_DEVOL from DEVCONSIG_ITENS order by NDOCUM1"), QStringList({"12|345|7", "15|346|2"}));
    // The 3 returned earlier plus 7 make 10 on consignment 12, and 0 plus 2 make 2 on 15, so each
    // item raised only its own consignment.
    EXPECT_EQ(devolvido(12, "P1"), "10");
    EXPECT_EQ(devolvido(15, "P1"), "2");
    EXPECT_EQ(situacao(12), "F") << "nothing is left outstanding on either";
    EXPECT_EQ(situacao(15), "F");

    // Closes consignment 17 as well, which the return never touched. After the deletion it must
    // still be "F" while 12 and 15 go back to "P", which shows that only the return's own
    // consignments are reopened.
    tdb.exec("update CABCONSIG set SITUACAO = 'F'");
    naListaVarias([&](TFrm_ConsultaDevConsignacao1& l) {
        EXPECT_EQ(l.windowTitle(), "Devolução de consignação várias notas");
        // The answer is queued before the click, as the question comes up while the click is being
        // handled.
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.lastText(), QStringLiteral("Deseja excluir a devolução de consignação do documento %1 ?").arg(n));
    });
    // 10 less 7 gives back the 3 from before the return, and 2 less 2 gives 0.
    EXPECT_EQ(devolvido(12, "P1"), "3");
    EXPECT_EQ(devolvido(15, "P1"), "0");
    EXPECT_EQ(gravado("select NDOCUM, SITUACAO from CABCONSIG order by NDOCUM"), QStringList({"12|P", "15|P", "17|F"}));
}

// The items are the destination's consignments: the destination is fixed while the list holds any.
TEST_F(DevConsignacaoVariasNotasTest, TheDestinationIsFixedWhileItemsAreListed)
{
    novaVarias([&](TFrm_CabDevConsignacao1& f) {
        digitaESai(f.Edt_Loja, QStringLiteral("001"));
        EXPECT_TRUE(f.Edt_Loja->isEnabled());
        incluiVarias(f, [&](TFrm_DetalhesMercDevConsig1& d) {
            escolhe(d, 15);
            enter(d.Edt_codigo);
            d.TFrame21->Btn_Salvar->click();
        });
        // An assertion, not an expectation: the steps below delete the listed item and mean
        // nothing without it. It leaves only this lambda, not the whole test.
        ASSERT_EQ(f.ClientDataSet->recordCount(), 1);
        EXPECT_FALSE(f.Edt_Loja->isEnabled());
        EXPECT_FALSE(f.BtnLocal1->isEnabled());
        script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
        EXPECT_TRUE(f.ClientDataSet->isEmpty());
        // Removing the last item frees the destination again, so the lock follows the content of
        // the list and not the fact that an item was once added.
        EXPECT_TRUE(f.Edt_Loja->isEnabled());
        EXPECT_TRUE(f.BtnLocal1->isEnabled());
        saiDevConsig(f);
    });
    EXPECT_EQ(gravado("select count(*) from CABDEVCONSIG"), QStringList{"0"});
}

// A table of cases, each run in a fresh editor, with the exact messages expected in order. No case
// may leave a header behind.
TEST_F(DevConsignacaoVariasNotasTest, TheHeaderBoxesRefuseWithTheirMessages)
{
    // `passo` does the clerk's wrong step and `mensagens` is the full list it must produce, so a
    // message too many fails the case as much as a missing one.
    struct Caso {
        const char* nome;
        std::function<void(TFrm_CabDevConsignacao1&)> passo;
        QStringList mensagens;
    };
    // The first case expects its message twice: once when the destination box is left and once
    // more when the save is tried with the same value.
    const Caso casos[] = {
        {"the destination equal to the origin",
         [](TFrm_CabDevConsignacao1& f) {
             digitaESai(f.Edt_Loja, QStringLiteral("C01"));
             f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
         },
         {"A empresa de destino está igual a empresa de origem.", "A empresa de destino está igual a empresa de origem."}},
        {"an unknown destination", [](TFrm_CabDevConsignacao1& f) { digitaESai(f.Edt_Loja, QStringLiteral("XYZ")); },
         {"A empresa não foi cadastrada."}},
        {"an unknown representative", [](TFrm_CabDevConsignacao1& f) { digitaESai(f.Edt_CdCom, QStringLiteral("099")); },
         {"O código do representante não foi encontrado ou então pode estar como inativo."}},
        {"an item without a destination", [](TFrm_CabDevConsignacao1& f) { f.TFrameBotoesDeBaixo1->Btn_Incluir->click(); },
         {"Informe a empresa de destino."}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        novaVarias([&](TFrm_CabDevConsignacao1& f) {
            // Cleared once the editor is open, so that only what the step itself causes is
            // compared.
            script.clearMessages();
            c.passo(f);
            EXPECT_EQ(script.texts(), c.mensagens);
            // Both boxes are emptied before the editor is left, so the refused code is no longer
            // in them by then.
            f.Edt_Loja->clear();
            f.Edt_CdCom->clear();
            saiDevConsig(f);
        });
    }
    EXPECT_EQ(gravado("select count(*) from CABDEVCONSIG"), QStringList{"0"});
}

TEST_F(DevConsignacaoVariasNotasTest, TheDialogTakesOnlyOutstandingItemsOfConsignmentsToThisStore)
{
    // 5 sent less 2,5 already returned leaves 2,5, a fraction that must survive into the dialog's
    // boxes and into the limit check.
    consignacao(18, "001", "C01", "P", {{"P2", 5, 2.5, 2, "LV"}});
    novaVarias([&](TFrm_CabDevConsignacao1& f) {
        // Store 002 only received a consignment and sent none to C01, so there is nothing to offer
        // for it.
        digitaESai(f.Edt_Loja, QStringLiteral("002"));
        incluiVarias(f, [&](TFrm_DetalhesMercDevConsig1& d) {
            script.clearMessages();
            // Clicked directly and not through `escolhe`, which waits for a lookup to open; here a
            // message takes its place.
            d.BtnMerc->click();
            EXPECT_EQ(script.texts(), QStringList{"Não existem produtos cadastrados no local de destino."});
            d.TFrame21->_SairGrp->click();
        });
        // The destination can still be changed because the first dialog was left without adding an
        // item.
        digitaESai(f.Edt_Loja, QStringLiteral("001"));
        incluiVarias(f, [&](TFrm_DetalhesMercDevConsig1& d) {
            EXPECT_EQ(escolhe(d, 0), QStringList({"12/P1", "15/P1", "18/P2"})) << "not consignment 17, sent elsewhere";
            // A code typed without a pick, then the consignment of another location typed.
            digitaESai(d.Edt_codigo, QStringLiteral("P3"));
            digitaESai(d.Edt_Qtde, QStringLiteral("1"));
            script.clearMessages();
            d.TFrame21->Btn_Salvar->click();
            // Consignment 17 does hold P3 with 5 outstanding, but it was sent to 002. It gets the
            // same message as no consignment at all.
            digitaESai(d.Edt_Origem, QStringLiteral("17"));
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.texts(), QStringList({"Consignação inexistente ou já atendida.", "Consignação inexistente ou já atendida."}));
            EXPECT_TRUE(d.isVisible());
            // Fractions kept: 5 sent, 2,5 returned.
            escolhe(d, 18);
            enter(d.Edt_codigo);
            EXPECT_EQ(d.Edt_Restante->text(), "2,50");
            EXPECT_EQ(d.Edt_Qtde->text(), "2,50");
            // Just above the 2,50 outstanding, so a limit check that rounded to whole units would
            // let it through.
            digitaESai(d.Edt_Qtde, QStringLiteral("2,6"));
            script.clearMessages();
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.texts(), QStringList{kRestanteExcedidoDevConsig});
            d.TFrame21->_SairGrp->click();
        });
        // The refused saves and the way out of the dialog must add no row to the editor.
        EXPECT_EQ(f.Modelo->rowCount(), 0);
        saiDevConsig(f);
    });
}

// Puts one return of each kind in the list, tries to alter and delete the one-note return, then
// prints from the several-note one with and without the products' notes.
TEST_F(DevConsignacaoVariasNotasTest, TheListRefusesOneNoteReturnsAndPrintsTheNotesWhenAsked)
{
    devolve(12, {item("P1", 1, 2.5)});
    DevolucaoTeste d;
    d.data = QDate(2026, 3, 3);
    d.origem = QStringLiteral("C01");
    d.destino = QStringLiteral("001");
    // `consignacao` is left unset in the header data and each item names its own, 12 or 15, which
    // makes this a several-note return.
    const int n = GravaDevolucaoConsignacao(transacao(), d, {item("P1", 3, 2.5, 12), item("P1", 2, 3, 15)}, QStringLiteral("ANA"),
                                            QDateTime::currentDateTime());
    // The posting leaves the commit to its caller; it is done before the list is opened.
    transacao().commitRetaining();
    // Prints once with the given answer and returns the summary line first and, last, "notas" if a
    // product's note was printed, else an empty text. The document is read from the report after
    // the preview is closed.
    auto imprime = [&](TFrm_ConsultaDevConsignacao1& l, ui::Button ficha) {
        script.answer(ficha);
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        l.TFrameBase1->Tblistar->click();
        EXPECT_EQ(script.pendingForms(), 0);
        const report::Document& doc = l.QuickRep1.document();
        return QStringList{faixas(doc, QStringLiteral("Sumario")).join('#'),
                           QString::number(faixas(doc, QStringLiteral("FichaTecnica")).size()),
                           doc.texts().contains(QStringLiteral("ACO INOX")) ? QStringLiteral("notas") : QString()};
    };
    naListaVarias([&](TFrm_ConsultaDevConsignacao1& l) {
        // The one-note return first in the list.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Home, Qt::ControlModifier);
        // Emptied here so that the two refusals are compared alone. An exact match also shows that
        // no deletion question was asked first.
        script.clearMessages();
        l.TFrameBase1->TbAlterar->click();
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.texts(), QStringList({"Esta devolução não pode ser alterada por está rotina.",
                                               "Esta devolução não pode ser excluída por está rotina."}));
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Down);
        // Makes sure the cursor is on the several-note return before printing; the sums below hold
        // only for that one.
        ASSERT_EQ(l.Qr_Lista->fieldByName("NDOCUM").asInteger(), n);
        const QStringList sem = imprime(l, ui::Button::No);
        EXPECT_EQ(script.lastText(), "Imprimir ficha técnica ?");
        // Two items, 3 + 2 = 5 units, and 3 x 2,50 + 2 x 3,00 = 13,50.
        EXPECT_TRUE(sem[0].startsWith(QStringLiteral("Quantidade de Registros :|2|5,00|13,50"))) << sem[0].toStdString();
        EXPECT_EQ(sem[2], "");
        // Printed a second time from the same open list, so totals not reset between prints would
        // show up as doubled sums.
        const QStringList com = imprime(l, ui::Button::Yes);
        EXPECT_EQ(com[0], sem[0]) << "the same sums every time";
        EXPECT_EQ(com[2], "notas");
    });
}

} // namespace
