// The sales orders with real widgets on a real database, from the menu entry: an order made,
// altered, printed, cancelled and deleted with the reservation checked after each step; the item
// dialog's quantities and served quantity; the typed client under the user's client condition.
#include "tests/registers/AmbienteCadastros.h"
#include "tests/support/ReleTeste.h"

#include "core/PesqGeral.h"
#include "core/RegistroLido.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/MemTable.h"
#include "orders/FICHAVND.h"
#include "orders/ImpressaoPedidoVenda.h"
#include "orders/JanelasPedidos.h"
#include "orders/Unt_CabPedVendas.h"
#include "orders/Unt_ConsPedVendas.h"
#include "orders/Unt_DetalhesPedVendas.h"
#include "platform/ReportPreview.h"
#include "products/unt_PesquisaProduto.h"
#include "db/BrLocale.h"
#include "registers/DetalhesFun.h"
#include "registers/FuncBase.h"
#include "orders/Unt_EscolhePrecoVenda.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>

namespace {

// Fixture for the whole life of an order seen through its windows. `noEditor` and `noItem` open
// the two levels of dialogs and hand them to the test's own steps, while `reserva`, `pedido` and
// `itens` read what reached the database. Most tests compare both sides, since an order and the
// quantity it reserves in MERLOJ have to change together.
class PedidosVendaTest : public AmbienteCadastros {
protected:
    // Client 3 carries representative R1, which the editor is expected to bring in with the
    // client. P1 in CX has 50 in stock, nothing reserved and a base price of 12.5, and the totals
    // checked below come from that price. The shelf fields of the product and the client's tax
    // number are there for the printed order.
    PedidosVendaTest()
    {
        RegistraJanelasPedidos();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        principal->RazaoEmpresa = QStringLiteral("LOJA UM COMERCIO LTDA");
        tdb.exec("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('R1', '001', 'ROBERTO', 'A');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('R2', '001', 'RITA', 'A');"
                 "insert into CLIENTES (CDCLIE, NOME, STATUS, CDCOM, TIPO, CGC) values (3, 'MARIA DA SILVA', 'A', 'R1', 'J', "
                 "'11222333000181');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, PALET, PRAT) values ('P1', 'PARAFUSO SEXTAVADO', 'A', 'A1', 'B2');"
                 "insert into IMPOSTOMERC (CDMRC, NCM) values ('P1', '73181500');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDCLIE, PRBASE) values ('P1', 'CX', '001', 'A', 50, 0, 12.5)");
        script.clearMessages();
    }

    // Reads the reserved quantity of the one stock row. When no row is found the text is empty and
    // converts to 0, so a zero here does not by itself prove that the row exists.
    double reserva()
    {
        return gravado("select PEDCLIE from MERLOJ where CDMRC = 'P1' and COR = 'CX' and LOJA = '001'").value(0).toDouble();
    }
    // Puts the columns of an order between bars and the orders between semicolons. A test that
    // expects one order therefore fails visibly if a second one was stored.
    QString pedido(const QString& colunas)
    {
        return gravado("select " + colunas + " from CABPEDVENDAS").join(QLatin1Char(';'));
    }
    QString itens() { return gravado("select QTPEDIDA, QTATEND, SITUACAO from MERCPEDVENDAS").join(';'); }

    // In the list: opens the editor (include or alter) and hands it to `drive`.
    void noEditor(TFrm_ConsPedVendas& lista, bool inclusao, std::function<void(TFrm_CabPedVendas&)> drive)
    {
        // The handler goes into the script first, because the click opens the editor and the steps
        // have to be waiting for it. Which button is used decides between a new order and the one
        // the list stands on.
        script.onForm<TFrm_CabPedVendas>(std::move(drive));
        if (inclusao)
            lista.TFrameBase1->TbIncluir->click();
        else
            lista.TFrameBase1->TbAlterar->click();
    }
    // In the editor: opens the item dialog and hands it to `drive`.
    void noItem(TFrm_CabPedVendas& editor, bool inclusao, std::function<void(TFrm_DetalhesPedVendas&)> drive)
    {
        // Same order as in `noEditor`. For an alteration the dialog works on the current row of
        // the editor's table.
        script.onForm<TFrm_DetalhesPedVendas>(std::move(drive));
        if (inclusao)
            editor.TFrameBotoesDeBaixo1->Btn_Incluir->click();
        else
            editor.TFrameBotoesDeBaixo1->Btn_Alterar->click();
    }
};

// A workstation whose wire loses the answer of the order's commit (the tests' server through the
// tests' relay): told that it may have been done; the same Salvar after the return finds the order
// by its own stamp, and its reservation is never made twice.
using ServidorPedidosVenda = PeloRele<PedidosVendaTest>;

// Saves an order of 2.5 whose answer gets lost, and then saves the same screen again. The second
// save must recognise the first and not add another order, so the database has to show one order,
// one item and a single reservation.
TEST_F(ServidorPedidosVenda, ADoubtfulInclusionSavedAgainIsPostedOnce)
{
    // These live outside the handlers because the comparison is made after the editor and the list
    // are gone.
    QStringList naQueda, depois;
    bool fechou = false;
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        noEditor(lista, true, [&](TFrm_CabPedVendas& e) {
            e.Edt_Cliente->setText("3");
            e.Edt_ClienteExit();
            noItem(e, true, [&](TFrm_DetalhesPedVendas& d) {
                d.Edt_Merc->setText("P1");
                d.Edt_Cor->setText("CX");
                d.Edt_MercExit();
                d.Edt_Qtde->setText("2,5");
                d.TFrame21->Btn_Salvar->click();
                d.close();
            });
            // The helper makes the connection fail around the click it is given and returns the
            // messages seen meanwhile. The editor must survive this, since its contents are what
            // the second save sends.
            naQueda = SalvaPerdendoAResposta(*dm, rele_, script, [&] { e.TFrameBotoesDeBaixo1->Btn_Salvar->click(); });
            ASSERT_TRUE(e.isVisible()) << "the editor keeps what was typed";
            // Answers are used in the order they are queued: first the notice that the earlier
            // save was done, then the question about printing, which shows that the second save
            // ended like a normal one.
            script.answer(ui::Button::Ok);   // the earlier save was done
            script.answer(ui::Button::No);   // "Deseja imprimir o pedido agora ?"
            e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            depois = script.texts();
            fechou = !e.isVisible();
            // An editor that failed to close by itself is closed here, so the list can be closed
            // as well and the failure is reported by the check below instead of blocking the run.
            if (!fechou)
                e.close();
        });
        lista.close();
    });
    ConfereGravacaoRefeita(naQueda, depois, fechou);
    EXPECT_EQ(gravado("select count(*) from CABPEDVENDAS"), QStringList{"1"});
    EXPECT_EQ(itens(), "2.5|0|P");
    // The quantity was sent twice but counts once: 2.5, where a repeated posting would have left
    // 5.
    EXPECT_DOUBLE_EQ(reserva(), 2.5);
}

// Another workstation deletes or cancels order 70 after it was opened here. Both saves are
// refused, each with its own message, and the database must stay as the other workstation left it,
// with no row brought back and no situation reversed.
TEST_F(PedidosVendaTest, AnOrderDeletedOrChangedAtAnotherWorkstationIsNotSavedOver)
{
    const struct {
        const char* outraEstacao;
        const char* mensagem;
        const char* depois;
    } casos[] = {
        {"delete from MERCPEDVENDAS where NPEDIDO = 70; delete from CABPEDVENDAS where NPEDIDO = 70",
         "Este registro foi excluído em outra estação e não pôde ser gravado.", ""},
        // Cancelled elsewhere: the stale save must not bring it back to pending.
        {"update MERCPEDVENDAS set SITUACAO = 'C' where NPEDIDO = 70; update CABPEDVENDAS set SITUACAO = 'C' where NPEDIDO = 70",
         "Este registro foi alterado em outra estação depois que esta tela foi aberta.\r"
         "Nada foi gravado: feche a tela e altere-o de novo.", "C|2|C"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraEstacao);
        // Order 70 is rebuilt on each pass, because the first case deletes it and the second
        // leaves it cancelled.
        tdb.exec("delete from MERCPEDVENDAS; delete from CABPEDVENDAS;"
                 "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, CDCOM, SITUACAO, DTPEDIDO) values (70, '001', 3, 'R1', 'P', current_date);"
                 "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, SITUACAO, QTPEDIDA, QTATEND, PRUNIT, DESCONTO, PRECOVENDA, "
                 "DIFPRECO) values (70, 'P1', 'CX', 'P', 2, 0, 12.5, 0, 12.5, 0)");
        script.clearMessages();
        naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
            ASSERT_TRUE(lista.Qr_Lista->locate("NPEDIDO", 70));
            noEditor(lista, false, [&](TFrm_CabPedVendas& e) {
                // This runs when the editor has already read the order, so what the screen holds
                // is older than the database from here on.
                tdb.exec(c.outraEstacao);
                e.MarcaAlteracao();
                // The rows have to be marked before the save; without marks it would stop at the
                // missing selection and the check under test would not be reached.
                e.BitBtn3->click();
                e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
                EXPECT_TRUE(e.isVisible()) << script.texts().join(" / ").toStdString();
                // Answers the question about leaving without saving, which is expected because the
                // screen still holds a change that was refused.
                script.answer(ui::Button::Yes);
                e.TFrameBotoesDeBaixo1->Btn_Sair->click();
            });
            lista.close();
        });
        EXPECT_TRUE(script.texts().contains(QString::fromUtf8(c.mensagem))) << script.texts().join(" / ").toStdString();
        const QString depois = QString::fromUtf8(c.depois);
        // Header and items are read in a join, so a deleted order gives no row at all, while the
        // cancelled one gives "C|2|C" with its quantity untouched.
        EXPECT_EQ(gravado("select P.SITUACAO, I.QTPEDIDA, I.SITUACAO from CABPEDVENDAS P join MERCPEDVENDAS I on I.NPEDIDO = P.NPEDIDO"),
                  depois.isEmpty() ? QStringList{} : QStringList{depois});
    }
}

// While the clerk answers the cancellation's question, a sale at another workstation serves the
// order: the cancellation from the stale screen is refused, and the order, its items and their
// reservation stay as the sale left them.
TEST_F(PedidosVendaTest, ACancellationOverAnOrderChangedElsewhereIsRefused)
{
    // The reservation is set by hand to 4, matching the 4 ordered and not yet served, because
    // plain inserts do not reserve anything.
    tdb.exec("insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, CDCOM, SITUACAO, DTPEDIDO) values (70, '001', 3, 'R1', 'P', current_date);"
             "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, SITUACAO, QTPEDIDA, QTATEND, PRUNIT, DESCONTO, PRECOVENDA, "
             "DIFPRECO) values (70, 'P1', 'CX', 'P', 4, 0, 12.5, 0, 12.5, 0);"
             "update MERLOJ set PEDCLIE = 4 where CDMRC = 'P1'");
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        // Puts the grid on its first row, the one order there is, so that the alteration opens
        // order 70.
        QTest::keyClick(lista.Dbg_Grid, Qt::Key_Home, Qt::ControlModifier);
        noEditor(lista, false, [&](TFrm_CabPedVendas& e) {
            // The third option is the cancelled one. It is clicked with the mouse, so the change
            // goes the way a user's would, and the index is asserted before the save depends on
            // it.
            QTest::mouseClick(e.RgSituacao->findChildren<QRadioButton*>().at(2), Qt::LeftButton);
            ASSERT_EQ(e.RgSituacao->ItemIndex(), 2);
            script.clearMessages();
            // The function given with the answer runs when the question comes up. The sale
            // therefore falls after the order was read and before the cancellation is written.
            script.answer(ui::Button::Yes, [&] {   // "Deseja cancelar o pedido de venda número: 70 ?"
                tdb.exec("update MERCPEDVENDAS set QTATEND = 4, SITUACAO = 'A' where NPEDIDO = 70;"
                         "update CABPEDVENDAS set SITUACAO = 'A', USUARIOALTI = 'BETO', DATAALTI = current_timestamp "
                         "where NPEDIDO = 70; update MERLOJ set PEDCLIE = 0 where CDMRC = 'P1'");
            });
            e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            EXPECT_TRUE(e.isVisible());
            // The text is compared with the program's own constant, so a change in its wording
            // does not break this test.
            EXPECT_EQ(script.lastText(), RegistroLido::MensagemAlterado());
            script.answer(ui::Button::Yes);
            e.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        lista.close();
    });
    EXPECT_EQ(gravado("select P.SITUACAO, I.SITUACAO, I.QTATEND from CABPEDVENDAS P join MERCPEDVENDAS I on I.NPEDIDO = P.NPEDIDO"),
              QStringList{"A|A|4"});
    // The sale already brought the reservation from 4 to 0. Giving the 4 back once more from the
    // old screen would leave -4.
    EXPECT_DOUBLE_EQ(reserva(), 0);
    // A refused cancellation must leave no entry in the log of what users did.
    EXPECT_EQ(gravado("select count(*) from USUARIOFEZ"), QStringList{"0"});
}

// While the order is open here, another workstation raises an item from 4 to 6 (and its
// reservation with it): saving the screen as it was is refused, and that quantity and reservation stay.
TEST_F(PedidosVendaTest, AnItemChangedAtAnotherWorkstationIsNotWrittenBackFromAStaleScreen)
{
    // Starts with the order and the stock row in agreement: 4 ordered, none served, 4 reserved.
    tdb.exec("insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, CDCOM, SITUACAO, DTPEDIDO) values (70, '001', 3, 'R1', 'P', current_date);"
             "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, SITUACAO, QTPEDIDA, QTATEND, PRUNIT, DESCONTO, PRECOVENDA, "
             "DIFPRECO) values (70, 'P1', 'CX', 'P', 4, 0, 12.5, 0, 12.5, 0);"
             "update MERLOJ set PEDCLIE = 4 where CDMRC = 'P1'");
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        ASSERT_TRUE(lista.Qr_Lista->locate("NPEDIDO", 70));
        noEditor(lista, false, [&](TFrm_CabPedVendas& e) {
            {
                // The second connection lives in its own block, so its work is committed and the
                // connection is gone before this screen tries to save.
                auto outra = tdb.connectAgain();
                Transaction& t = outra->defaultTransaction();
                ItemPedido i;
                i.produto = QStringLiteral("P1");
                i.cor = QStringLiteral("CX");
                i.qtPedida = 6;
                i.prUnit = 12.5;
                i.precoVenda = 12.5;
                // Uses the program's own routine for the items, so the other workstation's change
                // moves the quantity and the reservation together, from 4 to 6. The header is not
                // written directly here, so the refusal has to notice a change in the items.
                TPedidosVenda(t).GravaProdutos(70, {i}, QVariant());
                t.commit();
            }
            e.MarcaAlteracao();
            e.BitBtn3->click();
            script.clearMessages();
            e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            EXPECT_TRUE(e.isVisible());
            // The whole list is compared and not just the last message: the refusal must be the
            // single thing said, with no question about printing after it.
            EXPECT_EQ(script.texts(), QStringList{RegistroLido::MensagemAlterado()});
            script.answer(ui::Button::Yes);
            e.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        lista.close();
    });
    // The 6 of the other workstation remains. A save of this screen would have put back 4 and
    // lowered the reservation with it.
    EXPECT_EQ(itens(), "6|0|P");
    EXPECT_DOUBLE_EQ(reserva(), 6);
}

// A sale at another workstation serves 3 of order 70 while the clerk answers a deletion's question,
// of the item in the order editor or of the whole order in the list: both are refused with the
// served-order messages, and the order keeps its item, its served quantity and what it still reserves.
TEST_F(PedidosVendaTest, AnOrderServedElsewhereDuringTheQuestionKeepsItsItemAndItsReservation)
{
    // Plays the sale on a connection of its own. Serving 3 and releasing 3 of the reservation are
    // committed together, so this side sees both or neither: the served quantity goes from 0 to 3
    // and the reservation from 4 to 1.
    auto vendeNaOutraEstacao = [&] {
        auto outra = tdb.connectAgain();
        Transaction& t = outra->defaultTransaction();
        Query q(*outra, t);
        q.setSql("update MERCPEDVENDAS set QTATEND = coalesce(QTATEND, 0) + 3 where NPEDIDO = 70 and CDMRC = 'P1' and COR = 'CX'");
        q.execSql();
        q.setSql("update MERLOJ set PEDCLIE = PEDCLIE - 3 where CDMRC = 'P1' and COR = 'CX' and LOJA = '001'");
        q.execSql();
        t.commit();
    };
    for (const bool doEditor : {true, false}) {
        SCOPED_TRACE(doEditor ? "item no editor" : "pedido na lista");
        // Puts order 70 and the reservation of 4 back for the second pass, since the sale of the
        // first one changed both.
        tdb.exec("delete from MERCPEDVENDAS; delete from CABPEDVENDAS;"
                 "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, CDCOM, SITUACAO, DTPEDIDO) values (70, '001', 3, 'R1', 'P', current_date);"
                 "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, SITUACAO, QTPEDIDA, QTATEND, PRUNIT, DESCONTO, PRECOVENDA, "
                 "DIFPRECO) values (70, 'P1', 'CX', 'P', 4, 0, 12.5, 0, 12.5, 0);"
                 "update MERLOJ set PEDCLIE = 4 where CDMRC = 'P1'");
        naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
            ASSERT_TRUE(lista.Qr_Lista->locate("NPEDIDO", 70));
            script.clearMessages();
            // One answer serves both passes, as each path asks one question. The sale happens
            // inside that answer, after the program has decided to ask and before it deletes.
            script.answer(ui::Button::Yes, vendeNaOutraEstacao);
            if (doEditor) {
                noEditor(lista, false, [&](TFrm_CabPedVendas& e) {
                    e.ClientDataSet->first();
                    e.TFrameBotoesDeBaixo1->Btn_Excluir->click();
                    // The question followed by the refusal shows that the served quantity is
                    // looked at again after the answer. Before the question nothing had been
                    // served, so an earlier look alone would have let the deletion through.
                    EXPECT_EQ(script.texts(),
                              (QStringList{"Deseja excluir PARAFUSO SEXTAVADO ?, este registro será definitivamente excluído. Confirma ?",
                                           "Este produto já tem quantidades atendidas. A exclusão não será executada."}));
                    EXPECT_EQ(e.ClientDataSet->recordCount(), 1);
                    e.TFrameBotoesDeBaixo1->Btn_Sair->click();
                });
            } else {
                lista.TFrameBase1->TbExcluir->click();
                EXPECT_EQ(script.texts(), (QStringList{"Deseja excluir o pedido de venda número: 70 ?",
                                                       "Este pedido tem produtos com quantidades atendidas. A exclusão não será efetuada."}));
            }
            // No answer may be left over. A remaining one would mean that the question did not
            // appear and the sale did not take place, and the other checks would prove nothing.
            EXPECT_EQ(script.pendingAnswers(), 0);
            lista.close();
        });
        EXPECT_EQ(gravado("select NPEDIDO, SITUACAO from CABPEDVENDAS"), QStringList{"70|P"});
        EXPECT_EQ(itens(), "4|3|P");
        // Of the 4 ordered, 3 were served, and the remaining 1 is still reserved.
        EXPECT_DOUBLE_EQ(reserva(), 1);
        EXPECT_EQ(gravado("select count(*) from USUARIOFEZ"), QStringList{"0"});
    }
}

// The order requires a representative: a new shop registers its first one from the order's own
// lookup, and a code of none is told with the window that registers them.
TEST_F(PedidosVendaTest, TheRepresentativeLookupRegistersOneAndAMissingOneNamesItsWindow)
{
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        noEditor(lista, true, [&](TFrm_CabPedVendas& e) {
            // The registration window opens from the lookup, so its handler is queued inside the
            // lookup's handler, right before the button that needs it.
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                ASSERT_TRUE(t.spdIncluir->isVisible());
                script.onForm<TFrm_DetalhesFun>([&](TFrm_DetalhesFun& d) {
                    EXPECT_EQ(d.windowTitle(), "Inclusão de representantes");
                    // Code and name are typed in small letters and expected back as R5 and ROSA.
                    // Real key presses are used because setting the text directly would skip what
                    // the fields do with typed input.
                    d.Edt_CdFunc->setFocus();
                    QTest::keyClicks(d.Edt_CdFunc, "r5");
                    d.Edt_Nome->setFocus();
                    QTest::keyClicks(d.Edt_Nome, "rosa");
                    QTest::mouseClick(d.Btn_Salvar, Qt::LeftButton);
                });
                QTest::mouseClick(t.spdIncluir, Qt::LeftButton);
            });
            QTest::mouseClick(e.BtnComis, Qt::LeftButton);
            // Both handlers must have been used; one left waiting would mean that a window did not
            // open.
            EXPECT_EQ(script.pendingForms(), 0);
            EXPECT_EQ(e.Edt_CdCom->text(), "R5");
            EXPECT_EQ(e.LblComis->text(), "ROSA");

            script.clearMessages();
            // The editor has just had two windows over it. It is made active again and the pending
            // events are handled before the focus is set, since the keys that follow rely on the
            // field having it.
            e.activateWindow();
            QCoreApplication::processEvents();
            e.Edt_CdCom->setFocus();
            e.Edt_CdCom->selectAll();
            QTest::keyClicks(e.Edt_CdCom, "r9");
            // Enter leaves the field, which is when an unknown code is looked up and reported.
            QTest::keyClick(e.Edt_CdCom, Qt::Key_Return);
            QCoreApplication::processEvents();
            ASSERT_FALSE(script.texts().isEmpty());
            // Just the last line of the message is compared, the part that tells the user where to
            // register the missing code.
            EXPECT_TRUE(script.texts().first().endsWith("\rCadastre-o em Cadastros > Representantes."))
                << script.texts().first().toStdString();
            script.answer(ui::Button::Yes);
            e.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        lista.close();
    });
    // The representative stays registered although the order was abandoned, so the two are stored
    // independently.
    EXPECT_EQ(gravado("select CDCOM, NOMECOMIS from COMIS where CDCOM = 'R5'"), QStringList{"R5|ROSA"});
}

// Follows one order from its making to its deletion, each step starting from what the one before
// stored. The reservation goes 0, 2.5, 4, 1 and stays at 1, which makes a step that reserves or
// releases too much easy to place.
TEST_F(PedidosVendaTest, AnOrderIsMadeAlteredPrintedCancelledAndDeletedWithItsReservation)
{
    // Filled by the preview's handler in the middle of the test and examined at the end, when the
    // windows are closed.
    QStringList impresso;
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        EXPECT_EQ(lista.windowTitle(), "Pedidos de venda de cliente da empresa: 001   -  LOJA UM");

        // Made: one item of 2,5 with 1 typed as served; the client brings its representative.
        noEditor(lista, true, [&](TFrm_CabPedVendas& e) {
            e.Edt_Cliente->setText("3");
            e.Edt_ClienteExit();
            EXPECT_EQ(e.LblCliente->text(), "MARIA DA SILVA");
            EXPECT_EQ(e.Edt_CdCom->text(), "R1");
            noItem(e, true, [&](TFrm_DetalhesPedVendas& d) {
                d.Edt_Merc->setText("P1");
                d.Edt_Cor->setText("CX");
                d.Edt_MercExit();
                // The price comes from the store's base price, 12.5, and is shown with the two
                // decimals of money.
                EXPECT_EQ(d.Edt_Preco->text(), "12,50");
                d.Edt_Qtde->setText("2,5");
                d.Edt_QtdeAtend->setText("1");
                d.TFrame21->Btn_Salvar->click();
                // The same product and packaging again is refused.
                d.Edt_Merc->setText("P1");
                // The dialog is still open after the first item was stored, so the repeated
                // product can be typed straight away. It is filled in again before the save is
                // tried.
                d.Edt_Cor->setText("CX");
                d.Edt_Qtde->setText("1");
                script.clearMessages();
                d.TFrame21->Btn_Salvar->click();
                EXPECT_EQ(script.lastText(), "Este produto e Embalagem já estão neste pedido.");
                d.close();
            });
            EXPECT_EQ(e.ClientDataSet->recordCount(), 1);
            // The total counts the whole quantity, served or not: 2.5 x 12.50 = 31.25.
            EXPECT_EQ(e.LblTotal->text(), "31,25");
            // The notes are written into the shared notes window and not into the editor. The save
            // has to fetch them from there, which the stored OBSS2 confirms.
            Frm_fichaVnd->DefineTexto("Entregar pela manhã");
            script.answer(ui::Button::No);   // "Deseja imprimir o pedido agora ?"
            e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        });
        // The four columns are joined without separators: situation P, client 3, representative R1
        // and user ANA.
        EXPECT_EQ(pedido("SITUACAO || CDCLIE || CDCOM || USUARIOCADI"), "P3R1ANA");
        EXPECT_EQ(pedido("OBSS2"), "Entregar pela manhã");
        EXPECT_EQ(itens(), "2.5|1|P");
        // The new order reserves the whole 2.5, although 1 was typed as served.
        EXPECT_DOUBLE_EQ(reserva(), 2.5);
        EXPECT_EQ(lista.Qr_Lista->recordCount(), 1);

        // Altered: the loaded item shows its decimals; its rows must be marked before the save.
        noEditor(lista, false, [&](TFrm_CabPedVendas& e) {
            EXPECT_EQ(Frm_fichaVnd->Texto(), "Entregar pela manhã");
            noItem(e, false, [&](TFrm_DetalhesPedVendas& d) {
                EXPECT_EQ(d.Edt_Qtde->text(), "2,5");
                EXPECT_EQ(d.Edt_QtdeAtend->text(), "1");
                d.Edt_Qtde->setText("4");
                d.TFrame21->Btn_Salvar->click();
            });
            script.clearMessages();
            // Rows read from the database come without a mark, so a save straight after the change
            // is refused until the button that marks them is used.
            e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "Nenhum produto do orçamento foi selecionado.");
            e.BitBtn3->click();
            script.answer(ui::Button::No);
            e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        });
        EXPECT_EQ(itens(), "4|1|P");
        // The reservation follows the new quantity of 4 and replaces the former 2.5 instead of
        // adding to it.
        EXPECT_DOUBLE_EQ(reserva(), 4);

        // Printed: the open quantity (4 − 1) and its value.
        script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
            // The texts of every page are put into one list in the order they appear, so that a
            // value can be found later by the label before it.
            for (const auto& pagina : p.document().pages)
                impresso << pagina.texts();
            p.close();
        });
        lista.TFrameBase1->Tblistar->click();

        // Cancelled: the unserved 3 go back.
        noEditor(lista, false, [&](TFrm_CabPedVendas& e) {
            // The situation is set from code here, and so the change is announced by hand with the
            // call that follows.
            e.RgSituacao->setItemIndex(2);
            e.MarcaAlteracao();
            script.answer(ui::Button::Yes);   // "Deseja cancelar o pedido de venda número: ..."
            e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        });
        EXPECT_EQ(pedido("SITUACAO"), "C");
        EXPECT_EQ(itens(), "4|1|C");
        // The cancelled order had 4 reserved and 1 served, so 4 - 1 = 3 are released and 1
        // remains.
        EXPECT_DOUBLE_EQ(reserva(), 1);

        // Deleted from the cancelled ones: nothing is given back a second time. (Its served 1
        // keeps it, so the served quantity is cleared first, as a deleted sale would.)
        tdb.exec("update MERCPEDVENDAS set QTATEND = 0");
        // The list shows one situation at a time, so the cancelled orders have to be chosen before
        // this one can be found and deleted.
        lista.RgSituacao->setItemIndex(2);
        lista.RgSituacaoClick();
        ASSERT_EQ(lista.Qr_Lista->recordCount(), 1);
        script.answer(ui::Button::Yes);
        lista.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(pedido("count(*)"), "0");
        // The same 1 as before the deletion: the cancellation had already released what was open,
        // and a second release would show here.
        EXPECT_DOUBLE_EQ(reserva(), 1);
        lista.close();
    });
    EXPECT_TRUE(impresso.contains("LOJA UM COMERCIO LTDA"));
    EXPECT_TRUE(impresso.contains("Razão Social :"));
    EXPECT_TRUE(impresso.contains("3 - MARIA DA SILVA"));
    EXPECT_TRUE(impresso.contains("11.222.333/0001-81"));
    EXPECT_TRUE(impresso.contains("PARAFUSO SEXTAVADO"));
    // A label is followed by its value in the list. Finding the label is asserted first, because a
    // missing one gives -1 and the value would then be read from position 0.
    const int unidades = impresso.indexOf("Total de Unidades:");
    ASSERT_GE(unidades, 0);
    EXPECT_EQ(impresso.value(unidades + 1), "3");
    const int total = impresso.indexOf("TOTAL PEDIDO (R$)");
    ASSERT_GE(total, 0);
    // The open quantity of 3 at 12.50 gives 37.50. The full order of 4 would have printed 50,00.
    EXPECT_EQ(impresso.value(total + 1), "37,50");
    EXPECT_TRUE(impresso.contains("Sem frete"));
    EXPECT_EQ(gravado("select OBS from USUARIOFEZ order by DATA").size(), 2);
}

// Ties the user to representative R2 and tries to use client 3, who belongs to R1. The limit must
// hold in three places: the list of the lookup, the typed code and the save itself, which checks
// the client again.
TEST_F(PedidosVendaTest, AClientOfAnotherRepresentativeTypedByAUserTiedToOneIsNoClient)
{
    // Client 4 is the one that satisfies both conditions. Client 5 has the right representative
    // but is inactive, and client 3 is active but belongs to another.
    tdb.exec("insert into USUARIO (USUARIO, DTCADASTRO, CDCOM) values ('ANA', '2026-01-01', 'R2');"
             "insert into CLIENTES (CDCLIE, NOME, STATUS, CDCOM) values (4, 'JOSE', 'A', 'R2');"
             "insert into CLIENTES (CDCLIE, NOME, STATUS, CDCOM) values (5, 'PAULO', 'I', 'R2')");
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        noEditor(lista, true, [&](TFrm_CabPedVendas& e) {
            // The lookup lists the representative's active clients only.
            QStringList vistos;
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_TRUE(t.spdIncluir->isVisibleTo(&t));
                for (t.IBQuery1->first(); !t.IBQuery1->eof(); t.IBQuery1->next())
                    vistos << t.IBQuery1->fieldByName("NOME").asString();
                t.close();
            });
            e.BtnCliente->click();
            EXPECT_EQ(vistos, QStringList{"JOSE"});
            // Code 3 exists in the table, so the answer that it was not found comes from the
            // user's limit and not from a missing record.
            e.Edt_Cliente->setText("3");
            script.clearMessages();
            e.Edt_ClienteExit();
            EXPECT_EQ(script.lastText(), "O código do cliente não foi encontrado.");
            EXPECT_TRUE(e.LblCliente->text().isEmpty());
            EXPECT_TRUE(e.Edt_CdCom->text().isEmpty());   // nothing of the client came in
            e.ClientDataSet->append();
            // The row and the representative are filled in so that the save has nothing else to
            // complain about and the client is what stops it.
            e.ClientDataSet->fieldByName("CDMRC") = "P1";
            e.ClientDataSet->fieldByName("Cor") = "CX";
            e.ClientDataSet->fieldByName("NCM") = "73181500";
            e.ClientDataSet->fieldByName("QtPedida") = 1;
            e.ClientDataSet->fieldByName("Selecionado") = "X";
            e.ClientDataSet->post();
            e.Edt_CdCom->setText("R2");
            // The refused client did not bring the save button up, so it is shown by hand. This
            // lets the test reach the check made by the save itself.
            e.TFrameBotoesDeBaixo1->Btn_Salvar->show();
            script.clearMessages();
            e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            EXPECT_EQ(script.lastText(), "O código do cliente não foi encontrado.");
            script.answer(ui::Button::Yes);   // "Deseja sair sem gravar ?"
            e.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        lista.close();
    });
    EXPECT_EQ(pedido("count(*)"), "0");
    EXPECT_DOUBLE_EQ(reserva(), 0);
}

// A row of the editor's table as the item dialog leaves it.
void LinhaNoEditor(TFrm_CabPedVendas& e, const QString& cor, double pedida, const QString& marca = "X")
{
    e.ClientDataSet->append();
    // The row is given the fields the save examines and no price. The mark can be left empty, for
    // the case in which a row was not selected.
    e.ClientDataSet->fieldByName("CDMRC") = "P1";
    e.ClientDataSet->fieldByName("Cor") = cor;
    e.ClientDataSet->fieldByName("NCM") = "73181500";
    e.ClientDataSet->fieldByName("QtPedida") = pedida;
    e.ClientDataSet->fieldByName("QtAtend") = 0;
    e.ClientDataSet->fieldByName("Situacao") = "P";
    e.ClientDataSet->fieldByName("Selecionado") = marca;
    e.ClientDataSet->post();
}

// Each case builds a table that breaks one rule of the save and names the message expected; the
// last one sits exactly on the limit and is stored. A second part checks the limit before a new
// item and the ordering of the grid.
TEST_F(PedidosVendaTest, TheEditorsSaveChecksTheSerialNumbersTheItemLimitAndTheEmptyRows)
{
    // Two items per invoice is the smallest limit that lets a case with two rows pass this rule
    // and one with three fail it.
    tdb.exec("insert into PARAMETROS (CDLOJA, REGISTROSNOTAFISCAL) values ('001', 2)");
    struct Caso {
        const char* nome;
        std::function<void(TFrm_CabPedVendas&)> prepara;
        QString mensagem;
        int pedidos;   // orders stored afterwards
    };
    // The case that stores an order has to stay last: the count of orders is read after every case
    // and the earlier ones expect 0. The serial numbers are tried on both sides of their limit,
    // 121 refused and 120 accepted. When two rows have no quantity both are dropped, and the order
    // is then refused as empty.
    const Caso casos[] = {
        {"121 séries", [](TFrm_CabPedVendas& e) { e.RgSerie->setItemIndex(0); LinhaNoEditor(e, "CX", 121); },
         "Este pedido já tem o número limite de números de série para a nota fiscal de venda.", 0},
        {"três itens", [](TFrm_CabPedVendas& e) { LinhaNoEditor(e, "CX", 1); LinhaNoEditor(e, "UN", 1); LinhaNoEditor(e, "PC", 1); },
         "Um pedido de venda só pode ter um número de itens que possam ser impressos numa ÚNICA nota fiscal. Este número "
         "foi configurado por você com 2 itens. Portanto, exclua alguns itens para colocá-los no próximo pedido.", 0},
        {"dois sem quantidade", [](TFrm_CabPedVendas& e) { LinhaNoEditor(e, "CX", 0); LinhaNoEditor(e, "UN", 0); },
         "Este pedido está sem produtos.", 0},
        {"um desmarcado", [](TFrm_CabPedVendas& e) { LinhaNoEditor(e, "CX", 1); LinhaNoEditor(e, "UN", 1, ""); },
         "Ainda existem produtos não selecionados. Clique no botão SELECIONA", 0},
        {"120 séries e um sem quantidade", [](TFrm_CabPedVendas& e) {
             // Index 0 turns on the serial numbers, so each unit counts towards the limit. The
             // second row has quantity 0 and is dropped, and the order is saved with the 120 of
             // the first.
             e.RgSerie->setItemIndex(0);
             LinhaNoEditor(e, "CX", 120);
             LinhaNoEditor(e, "UN", 0);
         }, "Deseja imprimir o pedido agora ?", 1},
    };
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            noEditor(lista, true, [&](TFrm_CabPedVendas& e) {
                e.Edt_Cliente->setText("3");
                e.Edt_CdCom->setText("R1");
                c.prepara(e);
                // The client is set without leaving its field, so the save button is shown by hand
                // here.
                e.TFrameBotoesDeBaixo1->Btn_Salvar->show();
                script.clearMessages();
                if (c.pedidos) {
                    script.answer(ui::Button::Ok);   // the row without quantity dropped
                    script.answer(ui::Button::No);   // no print now
                }
                e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
                EXPECT_EQ(script.lastText(), c.mensagem);
                if (c.pedidos) {
                    EXPECT_TRUE(script.texts().contains(
                        "Foi encontrado um produto sem quantidade informada. O mesmo foi excluido."));
                } else {
                    // Dropping several rows has its own message with their number, given before
                    // the one about the empty order. It is therefore searched for among all the
                    // messages and not taken as the last.
                    if (QString(c.nome) == "dois sem quantidade") {
                        EXPECT_TRUE(script.texts().contains("Foram encontrados  2 produtos sem quantidade informada, os "
                                                            "mesmos foram excluidos deste pedido."));
                    }
                    script.answer(ui::Button::Yes);   // leave without saving
                    e.TFrameBotoesDeBaixo1->Btn_Sair->click();
                }
            });
            // Read after each case, so an order stored by a refused save is blamed on the right
            // one.
            EXPECT_EQ(pedido("count(*)").toInt(), c.pedidos);
        }
        // The item limit also stops a new item; the grid orders by a clicked column, not by a total.
        noEditor(lista, true, [&](TFrm_CabPedVendas& e) {
            e.Edt_Cliente->setText("3");
            // The rows are added as UN and then CX, the reverse of alphabetical order, so that CX
            // in front after the title click proves the ordering.
            LinhaNoEditor(e, "UN", 1);
            LinhaNoEditor(e, "CX", 1);
            e.Dbg_GridTitleClick(3);   // "Embalagem"
            EXPECT_EQ(e.ClientDataSet->fieldByName("Cor").asString(), "CX");
            script.clearMessages();
            e.Dbg_GridTitleClick(15);  // "Total"
            EXPECT_EQ(script.lastText(), "Esta coluna não pode ser ordenada.");
            script.clearMessages();
            // With 2 rows and a limit of 2 the table is full. No handler was queued for the item
            // dialog, since the refusal has to come before it opens.
            e.TFrameBotoesDeBaixo1->Btn_Incluir->click();   // no dialog opens
            EXPECT_EQ(script.lastText(), "Este pedido já tem o número limite de itens para a nota fiscal de venda.");
            script.answer(ui::Button::Yes);
            e.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        lista.close();
    });
    // The reservation equals the 120 units of the one order stored; the refused cases added
    // nothing.
    EXPECT_DOUBLE_EQ(reserva(), 120);
}

// Tries the limits of the warning on both sides: a date 7 days ahead warns, one 8 days ahead does
// not, and yesterday's counts as expired. The digit at the end of the column decides which address
// the message names.
TEST_F(PedidosVendaTest, TheClientsRegistrationDatesWarnWhenOutOfDateOrWithinSevenDays)
{
    const QDate hoje = QDate::currentDate();
    const struct {
        const char* coluna;
        QDate data;
        QStringList avisos;
    } casos[] = {
        {"DATAM2", hoje.addDays(7),
         {"Data do Registro do Exército vencerá dentro de 7 dias\rEndereço 2:\rExército:  " + br::date(hoje.addDays(7))}},
        {"DATAP1", hoje.addDays(-1),
         {"Data do Registro de Polícia fora de validade\rEndereço 1:\rPolícia:  " + br::date(hoje.addDays(-1))}},
        {"DATAP2", hoje.addDays(8), {}},
    };
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.coluna);
            // The four dates are emptied first, so that the date of the case before cannot add its
            // own warning to this one.
            tdb.exec(QStringLiteral("update CLIENTES set DATAP1 = null, DATAP2 = null, DATAM1 = null, DATAM2 = null"));
            tdb.exec(QStringLiteral("update CLIENTES set %1 = '%2'").arg(c.coluna, c.data.toString("yyyy-MM-dd")));
            noEditor(lista, true, [&](TFrm_CabPedVendas& e) {
                e.Edt_Cliente->setText("3");
                script.clearMessages();
                e.Edt_ClienteExit();
                // The full list is compared, so a second warning would fail the test, as would any
                // warning in the case that expects none.
                EXPECT_EQ(script.texts(), c.avisos);
                // Tomorrow is the first date that has to be refused for an order.
                e.Dtp_Data->setDate(QDate::currentDate().addDays(1));
                script.clearMessages();
                e.Dtp_DataExit();
                EXPECT_TRUE(script.texts().contains("A data do pedido não pode ser maior do que a data do sistema."));
                script.answer(ui::Button::Yes);
                e.TFrameBotoesDeBaixo1->Btn_Sair->click();
            });
        }
        lista.close();
    });
}

// Goes through the dialog's checks in the order a user meets them: product, quantity, price and,
// after the save, the situation. Stock and price give warnings that let the item through, while a
// product the store does not keep empties the field.
TEST_F(PedidosVendaTest, TheItemDialogWarnsOnStockAndPriceAndSetsTheSituationFromTheQuantities)
{
    // What can be sold is the stock less the reservation: 3 - (-1) = 4. The cost of 10 lies below
    // the base price of 12.5, so a price between the two gives no cost warning. P9 is registered
    // but has no stock row in the store.
    tdb.exec("update MERLOJ set SDATEST = 3, PEDCLIE = -1;"   // available 4
             "update MERCAD set CUSTO = 10;"
             "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P9', 'SEM ESTOQUE AQUI', 'A');"
             "insert into IMPOSTOMERC (CDMRC, NCM) values ('P9', '73181500')");
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        noEditor(lista, true, [&](TFrm_CabPedVendas& e) {
            e.Edt_Cliente->setText("3");
            noItem(e, true, [&](TFrm_DetalhesPedVendas& d) {
                d.Edt_Merc->setText("P9");
                script.clearMessages();
                d.Edt_MercExit();
                EXPECT_EQ(script.lastText(), "Este produto não foi cadastrado na empresa atual.");
                EXPECT_TRUE(d.Edt_Merc->text().isEmpty());

                d.Edt_Merc->setText("P1");
                d.Edt_Cor->setText("CX");
                d.Edt_MercExit();
                EXPECT_EQ(d.edt_Dif->text(), "0,00");   // the base price itself
                // The limit itself is allowed: 4 of the 4 available pass without a warning, and 5
                // is the first quantity that gets one.
                const struct { const char* qtde; bool aviso; } estoques[] = {{"3", false}, {"4", false}, {"5", true}};
                for (const auto& q : estoques) {
                    d.Edt_Qtde->setText(q.qtde);
                    script.clearMessages();
                    d.Edt_QtdeExit();
                    EXPECT_EQ(script.texts().contains("A quantidade pedida passou o estoque mínimo do produto."), q.aviso)
                        << q.qtde;
                }
                d.Edt_Preco->setText("9,00");
                script.clearMessages();
                d.Edt_PrecoExit();
                EXPECT_EQ(script.lastText(), "O preço digitado, está inferior ao preço de custo.");
                // The difference is measured from the base price: (9 - 12.5) / 12.5 = -28 per
                // cent. The 9 is also below the cost of 10, hence the warning before it.
                EXPECT_EQ(d.edt_Dif->text(), "-28,00");
                d.Edt_Qtde->setText("10");
                d.Edt_QtdeAtend->setText("4");
                d.TFrame21->Btn_Salvar->click();
                d.close();
            });
            EXPECT_EQ(e.ClientDataSet->fieldByName("Situacao").asString(), "P");
            // Serving the 10 ordered makes the item A, and going back to 4 makes it P again, so
            // the situation follows the quantities in both directions.
            const struct { const char* atendida; const char* situacao; } mudancas[] = {{"10", "A"}, {"4", "P"}};
            for (const auto& m : mudancas)
                noItem(e, false, [&](TFrm_DetalhesPedVendas& d) {
                    d.Edt_QtdeAtend->setText(m.atendida);
                    d.TFrame21->Btn_Salvar->click();
                    // Read from the editor's table right after the dialog's save, with the changed
                    // row still the current one.
                    EXPECT_EQ(e.ClientDataSet->fieldByName("Situacao").asString(), m.situacao);
                });
            script.answer(ui::Button::Yes);
            e.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        lista.close();
    });
}

// A product the store does not keep, typed after a product was looked up and saved at once, is
// refused and not stored with the packaging and price of the product before it.
TEST_F(PedidosVendaTest, TheItemDialogStoresNoProductItHasJustRefused)
{
    // P9 can be found as a product but has no row in MERLOJ, so the refusal comes from the store
    // and not from an unknown code.
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P9', 'SEM ESTOQUE AQUI', 'A');"
             "insert into IMPOSTOMERC (CDMRC, NCM) values ('P9', '73181500')");
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        noEditor(lista, true, [&](TFrm_CabPedVendas& e) {
            e.Edt_Cliente->setText("3");
            noItem(e, true, [&](TFrm_DetalhesPedVendas& d) {
                d.Edt_Merc->setFocus();
                QTest::keyClicks(d.Edt_Merc, "P1");
                d.Edt_Cor->setText("CX");
                d.Edt_MercExit();
                // From here the dialog holds the packaging and the price of P1. These are the
                // values that must not end up in an item under P9.
                EXPECT_EQ(d.Edt_Preco->text(), "12,50");
                d.Edt_Merc->setFocus();
                d.Edt_Merc->selectAll();
                QTest::keyClicks(d.Edt_Merc, "P9");
                d.Edt_Qtde->setText("2");
                script.clearMessages();
                // Page Down is pressed with the focus still in the product field, so the new code
                // has not been looked up when the save is asked for. One key has to bring both the
                // lookup and the refusal.
                QTest::keyClick(d.Edt_Merc, Qt::Key_PageDown);
                // A single message is expected: the save must stop at the refused product and not
                // go on to report further problems.
                EXPECT_EQ(script.texts(), QStringList{"Este produto não foi cadastrado na empresa atual."});
                EXPECT_TRUE(d.Edt_Merc->text().isEmpty());
                d.close();
            });
            EXPECT_EQ(e.ClientDataSet->recordCount(), 0);
            script.answer(ui::Button::Yes);
            e.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        lista.close();
    });
}

// A quantity and a price typed with the keyboard and saved at once, by a click on "Salvar", Page Down
// or Enter through to the dialog's end, are what the item holds; the point of the numeric keypad is
// the decimal comma there ("1.5" typed is 1,5) unless the comma follows ("1.234,56" typed is what it says),
// a pasted "1.5" is refused, not read as 15, and a quantity of nothing stores nothing.
TEST_F(PedidosVendaTest, TheQuantityAndPriceTypedAreWhatTheItemHolds)
{
    // The three ways of saving from the keyboard or the mouse. They differ in where the focus is
    // when the save begins, and so in whether the last field typed has already been left.
    enum class SalvaItem { Clique, PageDown, Enter };
    struct Caso {
        const char* produto;
        const char* qtde;
        const char* preco;
        SalvaItem modo;
        bool colado;   // the quantity pasted (Ctrl+V) instead of typed
        const char* item;   // CDMRC|QtPedida|PrUnit; nullptr: refused with `recusa`
        const char* recusa;
    };
    // Reading the cases: "1.5" typed ends as 1.5 because the point acts as the comma, while in
    // "1.234,56" the comma that follows makes the point a thousands separator and the value is
    // 1234.56. The pasted "1.5" does not go through the keys and is refused. Each product is used
    // once, since a repeated product and packaging would be refused for another reason.
    const Caso casos[] = {
        {"P1", "12,5", "1234,56", SalvaItem::Clique, false, "P1|12.5|1234.56", nullptr},
        {"P2", "3", "9,9", SalvaItem::PageDown, false, "P2|3|9.9", nullptr},
        {"P3", "1.5", "0.35", SalvaItem::Enter, false, "P3|1.5|0.35", nullptr},
        {"P5", "2", "1.234,56", SalvaItem::Clique, false, "P5|2|1234.56", nullptr},
        {"P6", "1.5", "2,00", SalvaItem::PageDown, true, nullptr, "O valor \"1.5\" não é um número válido."},
        {"P4", "0", "2,00", SalvaItem::Clique, false, nullptr, "A quantidade não foi informada."},
    };
    // P1 exists already, so the other five are added here. Their stock of 5000 keeps the
    // quantities typed far from the stock warning.
    for (const char* p : {"P2", "P3", "P4", "P5", "P6"})
        tdb.exec(QString("insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('%1', 'PRODUTO %1', 'A');"
                         "insert into IMPOSTOMERC (CDMRC, NCM) values ('%1', '73181500');"
                         "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDCLIE, PRBASE) values ('%1', 'CX', '001', 'A', 5000, 0, 1)")
                     .arg(p));
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        noEditor(lista, true, [&](TFrm_CabPedVendas& e) {
            e.Edt_Cliente->setText("3");
            noItem(e, true, [&](TFrm_DetalhesPedVendas& d) {
                // Key presses and focus checks need an active window, so the test waits for it and
                // stops here if it does not come.
                d.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                for (const Caso& c : casos) {
                    SCOPED_TRACE(c.qtde);
                    script.clearMessages();
                    // The dialog stays open over all the cases and the table keeps growing, so
                    // each case is measured by the change in the number of rows.
                    const int antes = e.ClientDataSet->recordCount();
                    d.Edt_Merc->setFocus();
                    d.Edt_Merc->selectAll();
                    QTest::keyClicks(d.Edt_Merc, c.produto);
                    d.Edt_Cor->setText("CX");   // the packaging the lookup gives
                    // Both fields are visited in the order a user would, and the old content is
                    // selected so that typing replaces what the former case left.
                    for (QLineEdit* campo : {d.Edt_Qtde, d.Edt_Preco}) {
                        campo->setFocus(Qt::TabFocusReason);
                        campo->selectAll();
                        if (c.colado && campo == d.Edt_Qtde) {
                            // The paste takes the real clipboard and Ctrl+V, because the text must
                            // arrive whole and not as single keys, which is the difference under
                            // test.
                            QApplication::clipboard()->setText(QString::fromLatin1(c.qtde));
                            QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
                        } else {
                            QTest::keyClicks(campo, campo == d.Edt_Qtde ? c.qtde : c.preco);
                        }
                    }
                    // The click goes to the widget that covers the button and gets the mouse. With
                    // Enter the number of fields on the way is not fixed here: it is pressed until
                    // a row appears and at most 12 times, so a save that does not come ends in a
                    // failed check and not in an endless loop.
                    if (c.modo == SalvaItem::Clique)
                        QTest::mouseClick(d.TFrame21->Btn_Salvar->Cobertura, Qt::LeftButton);
                    else if (c.modo == SalvaItem::PageDown)
                        QTest::keyClick(d.Edt_Preco, Qt::Key_PageDown);
                    else
                        for (int i = 0; i < 12 && e.ClientDataSet->recordCount() == antes; ++i)
                            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    if (c.item) {
                        ASSERT_EQ(e.ClientDataSet->recordCount(), antes + 1) << script.texts().join(" | ").toStdString();
                        // A new item is added at the end, so the last row is the one to compare.
                        e.ClientDataSet->last();
                        // The values are read as stored, with a point for the decimals, unlike the
                        // comma shown in the fields.
                        EXPECT_EQ(e.ClientDataSet->fieldByName("CDMRC").asString() + "|" +
                                      e.ClientDataSet->fieldByName("QtPedida").asString() + "|" +
                                      e.ClientDataSet->fieldByName("PrUnit").asString(),
                                  c.item);
                    } else {
                        EXPECT_EQ(e.ClientDataSet->recordCount(), antes);
                        EXPECT_TRUE(script.lastText().startsWith(QString::fromUtf8(c.recusa))) << script.lastText().toStdString();
                        // After both refusals the focus has to be back in the quantity, the field
                        // the user must correct.
                        EXPECT_TRUE(d.Edt_Qtde->hasFocus());
                    }
                }
                d.close();
            });
            script.answer(ui::Button::Yes);
            e.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        lista.close();
    });
}

// The "$" beside the price opens the sale-price picker for the typed product: the chosen line's amount
// becomes the price and the item's total follows it.
TEST_F(PedidosVendaTest, ThePricePickerPutsTheChosenSalePriceIntoTheItem)
{
    // Three different prices make the choice visible: whichever one arrives in the item shows
    // which line was taken.
    tdb.exec("update MERCAD set PRVENDA1 = 11.1, PRVENDA2 = 22.2, PRVENDA3 = 1234.5 where CDMRC = 'P1'");
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        noEditor(lista, true, [&](TFrm_CabPedVendas& e) {
            e.Edt_Cliente->setText("3");
            noItem(e, true, [&](TFrm_DetalhesPedVendas& d) {
                d.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                ASSERT_TRUE(d.BtnTabPrecos->isEnabled());
                d.Edt_Merc->setFocus();
                QTest::keyClicks(d.Edt_Merc, "P1");
                d.Edt_Cor->setText("CX");
                // Moving the focus here leaves the product field, so the typed P1 is looked up
                // before the price picker is opened for it.
                d.Edt_Qtde->setFocus(Qt::TabFocusReason);
                d.Edt_Qtde->selectAll();
                QTest::keyClicks(d.Edt_Qtde, "2");
                // Index 2 is the third line, PRVENDA3, worth 1234.5. The handler is queued before
                // the click on the button that opens the picker.
                script.onForm<TFrm_EscolhePrecoVenda>([](TFrm_EscolhePrecoVenda& p) {
                    p.ComboBox->setCurrentIndex(2);
                    QTest::mouseClick(p._SairGrp, Qt::LeftButton);
                });
                QTest::mouseClick(d.BtnTabPrecos, Qt::LeftButton);
                EXPECT_EQ(d.Edt_Preco->text(), "1.234,50");
                // 2 x 1234.50 = 2469.00. The total has to follow without the price field being
                // visited.
                EXPECT_EQ(d.LblTotal->text(), "2.469,00");
                d.close();
            });
            script.answer(ui::Button::Yes);
            e.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        lista.close();
    });
}

// Covers what the list shows for each situation and age, the notice about assembly, the search by
// column and two deletions, one that leaves the quote attended and one that sets it back to
// pending.
TEST_F(PedidosVendaTest, TheListShowsRecentOrdersByTheirSituationAndDeletesWithTheQuoteOnRequest)
{
    const QDate hoje = QDate::currentDate();
    auto data = [&](int dias) { return hoje.addDays(-dias).toString("yyyy-MM-dd"); };
    // The ages are chosen around the limits of the list. Order 1, pending for 119 days, is shown
    // and order 2, at 121, is not; order 3 is served and 91 days old; order 4 is recent but of
    // another store. Orders 1 and 3 both come from quote 40, so its status can be followed over
    // the two deletions.
    tdb.exec("insert into CABORCVENDAS (NORCAMENTO, CDLOJA, STATUS) values (40, '001', 'ATENDIDO');"
             "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, SITUACAO, DTPEDIDO, NORCAMENTO) values (1, '001', 3, 'P', '" + data(119) + "', 40);"
             "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, SITUACAO, DTPEDIDO) values (2, '001', 3, 'P', '" + data(121) + "');"
             "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, SITUACAO, DTPEDIDO, NORCAMENTO) values (3, '001', 3, 'A', '" + data(91) + "', 40);"
             "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, SITUACAO, DTPEDIDO) values (4, '002', 3, 'P', '" + data(1) + "');"
             "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND) values (1, 'P1', 'CX', 5, 0);"
             "update MERLOJ set PEDCLIE = 5;"
             "update CABPEDVENDAS set MONTAPRODUTO = 'S', FABRICACAO = ' ' where NPEDIDO = 1;"
             "insert into PARAMETROS (CDLOJA, MONTAPRODUTOS) values ('001', 'S')");
    // The parameters were inserted after the main form was built, so they are read again before
    // the list opens; the assembly notice depends on them.
    principal->AbreParametros();
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        auto numeros = [&] {
            QStringList n;
            for (lista.Qr_Lista->first(); !lista.Qr_Lista->eof(); lista.Qr_Lista->next())
                n << lista.Qr_Lista->fieldByName("NPEDIDO").asString();
            return n.join(',');
        };
        // The expected numbers are joined by commas, so an empty text means that no order is
        // shown, as for the last two choices.
        const struct { int escolha; const char* pedidos; } filtros[] = {{0, "1"}, {1, "3"}, {2, ""}, {3, ""}};
        for (const auto& f : filtros) {
            lista.RgSituacao->setItemIndex(f.escolha);
            lista.RgSituacaoClick();
            EXPECT_EQ(numeros(), f.pedidos) << f.escolha;
        }
        // Deleted with the quote's question answered No, then again Yes on another order.
        lista.RgSituacao->setItemIndex(0);
        lista.RgSituacaoClick();
        // An order to be assembled without an assembly order: the notice blinks beside its button.
        for (bool aparece : {true, false}) {
            // The timer's handler is called directly, so the test waits for no real time. Each
            // call turns the notice on or off, while the button beside it stays visible.
            lista.Timer1Timer();
            EXPECT_EQ(lista.LblAtencao->isVisibleTo(&lista), aparece);
            EXPECT_TRUE(lista.BtnTransfere->isVisibleTo(&lista));
        }
        // A title click orders by its column and opens the column search.
        script.onForm<TFrm_PesqGeral>([](TFrm_PesqGeral& p) { p.close(); });
        // The messages are cleared so that the check after the title click finds one about a
        // column that cannot be ordered, should it appear.
        script.clearMessages();
        lista.Dbg_GridTitleClick(1);
        EXPECT_TRUE(script.messages().empty()) << script.lastText().toStdString();
        EXPECT_EQ(numeros(), "1,2");   // the column search has no date limit
        // Goes back to the limited list, where order 1 is alone again; the deletion that follows
        // acts on the current row and could otherwise meet order 2.
        lista.RgSituacaoClick();
        // The first answer confirms the deletion and the second refuses to reopen the quote.
        script.answer(ui::Button::Yes);
        script.answer(ui::Button::No);
        lista.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(gravado("select STATUS from CABORCVENDAS"), QStringList{"ATENDIDO"});
        // Order 1 had 5 open, and deleting it releases them.
        EXPECT_DOUBLE_EQ(reserva(), 0);
        lista.RgSituacao->setItemIndex(1);
        lista.RgSituacaoClick();
        // Order 3 comes from the same quote. This time the second answer agrees, and the quote
        // goes back to pending.
        script.answer(ui::Button::Yes);
        script.answer(ui::Button::Yes);
        lista.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(gravado("select STATUS from CABORCVENDAS"), QStringList{"PENDENTE"});
        // What remains is the order too old for the list and the one of the other store; neither
        // was ever the current row of a deletion.
        EXPECT_EQ(gravado("select NPEDIDO from CABPEDVENDAS order by NPEDIDO"), (QStringList{"2", "4"}));
        lista.close();
    });
}

TEST_F(PedidosVendaTest, TheProductSearchShowsAnOrderForViewingOnly)
{
    tdb.exec("insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, SITUACAO, DTPEDIDO) values (9, '001', 3, 'P', current_date)");
    // The product search reaches the order window through this static hook. It is asserted first
    // because the test calls it further down, and an unset hook could not be called.
    ASSERT_TRUE(TFrm_PesquisaProduto::AbrePedido);
    script.onForm<TFrm_CabPedVendas>([&](TFrm_CabPedVendas& e) {
        EXPECT_EQ(e.windowTitle(), "Alteração de pedido de venda da empresa: 001   -  LOJA UM");
        EXPECT_EQ(e.LblPedido->text().trimmed(), "9");
        EXPECT_EQ(e.Edt_Cliente->text().trimmed(), "3");
        // The title is the one of an alteration, but the save button stays hidden, so the order
        // can be read and not stored from here.
        EXPECT_TRUE(e.TFrameBotoesDeBaixo1->Btn_Salvar->isHidden());
        e.close();
    });
    TFrm_PesquisaProduto::AbrePedido(9);
    // The checks above live in the handler and would be skipped if no window had opened, so its
    // use is confirmed here.
    EXPECT_EQ(script.pendingForms(), 0);
}

TEST_F(PedidosVendaTest, ThePrintShowsTheOpenQuantityAndValueLessTheOrderDiscount)
{
    // Of the 10 ordered 4 are served, so 6 remain. At 12 less 2 per unit they are worth 60, and
    // the order's own discount of 10 brings the total to 50. The three figures differ, so each can
    // be checked separately.
    tdb.exec("insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, SITUACAO, DTPEDIDO, DESCONTO, CIFFOB) values "
             "(7, '001', 3, 'P', current_date, 10, 'F');"
             "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND, PRUNIT, DESCONTO) values (7, 'P1', 'CX', 10, 4, 12, 2)");
    QStringList impresso;
    script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
        for (const auto& pagina : p.document().pages)
            impresso << pagina.texts();
        p.close();
    });
    ImprimePedidoVenda(7);
    const int unidades = impresso.indexOf("Total de Unidades:");
    ASSERT_GE(unidades, 0);
    // Just the 6 units still to be delivered are counted, not the 10 ordered.
    EXPECT_EQ(impresso.value(unidades + 1), "6");
    EXPECT_TRUE(impresso.contains("60,00"));
    const int total = impresso.indexOf("TOTAL PEDIDO (R$)");
    ASSERT_GE(total, 0);
    EXPECT_EQ(impresso.value(total + 1), "50,00");
    EXPECT_TRUE(impresso.contains("FOB"));
    // Palet and shelf come from the product's registration. Brand and code were not filled in, and
    // their labels are printed with nothing after them.
    EXPECT_TRUE(impresso.contains("Palet: A1   Prat.: B2   Marca:    Cód.: "));

    // An order without items prints nothing.
    tdb.exec("delete from MERCPEDVENDAS");
    // Cleared so that the message about the empty report must come from the second print, which
    // opens no preview.
    script.clearMessages();
    ImprimePedidoVenda(7);
    EXPECT_EQ(script.lastText(), "Arquivo vazio.");
    // Checks the date limit without a database: for choice 3 the list starts 90 days back, and 15
    // December less 90 days is 16 September.
    EXPECT_EQ(FiltroDaSituacaoPedidos(3, QDate(2026, 12, 15)).desde, QDate(2026, 9, 16));
}

} // namespace
