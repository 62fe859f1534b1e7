// A new sales order filled in the order editor from a quote ("Orçamento nº" and its lookup) or as
// a copy of another order ("Copiar pedido nº"), with real widgets on a real database: what the
// editor takes, what the save writes, and that the source stays as it was.
#include "tests/registers/AmbienteCadastros.h"

#include "core/PesqGeral.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "db/MemTable.h"
#include "orders/FICHAVND.h"
#include "orders/FICHApedido.h"
#include "orders/JanelasPedidos.h"
#include "orders/Unt_CabPedVendas.h"
#include "orders/Unt_ConsPedVendas.h"
#include "db/BrLocale.h"
#include "registers/FuncBase.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>

namespace {

// Fixture shared by the tests of this file. The usual path is to seed rows through `tdb`, queue
// answers and window handlers in `script`, open the order list, drive the editor inside a handler,
// and then read the tables back with `gravado`, whose text has the columns of a row joined by a
// bar. The script works as a queue, so an answer or a handler has to be in place before the click
// that needs it.
class PedidoCopiaOrcamentoTest : public AmbienteCadastros {
protected:
    // Leaves one store chosen and the smallest set of reference rows the tests need. The windows
    // are registered and the store is put in the main form's combo before a test opens the list,
    // because the window titles and the store written in a new order are checked against that
    // choice.
    PedidoCopiaOrcamentoTest()
    {
        RegistraJanelasPedidos();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        // P1 in CX is the one product with a stock row, in store 001 at a base price of 20. A
        // price of 22 therefore gives a difference of (22 - 20) / 20 = 10 per cent. P2 has no
        // stock row on purpose: the copy test uses it to see how a product the store does not keep
        // is shown.
        tdb.exec("insert into LOJA (CDLOJA, RAZAO, FANTASIA) values ('001', 'LOJA UM LTDA', 'LOJA UM');"
                 "insert into LOJA (CDLOJA, RAZAO, FANTASIA) values ('002', 'LOJA DOIS LTDA', 'LOJA DOIS');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('R1', '001', 'ROBERTO', 'A');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('BO', 'BOLETO');"
                 "insert into CLIENTES (CDCLIE, NOME, STATUS, CDMPG) values (3, 'MARIA DA SILVA', 'A', 'BO');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P1', 'PARAFUSO SEXTAVADO', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P2', 'PORCA', 'A');"
                 "insert into IMPOSTOMERC (CDMRC, NCM) values ('P1', '73181500');"
                 "insert into IMPOSTOMERC (CDMRC, NCM) values ('P2', '73181600');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDCLIE, PRBASE) values ('P1', 'CX', '001', 'A', 50, 0, 20)");
        // Empties the script's message log, so that a test which compares messages starts from
        // nothing.
        script.clearMessages();
    }

    // A quote of client 3 in `loja` with one line of 4 x 22 (1 off each) of P1 in CX, or none.
    // Fixed once, so that a run crossing midnight compares with the date stored.
    const QDate dataOrcamento = QDate::currentDate().addDays(-2);

    // Writes the quote straight into the tables, so its state does not depend on the quote editor.
    // With its line the quote is worth 4 x (22 - 1) - 5 = 79. Without the line there is a header
    // and no items, the case the editor has to refuse.
    int orcamento(int numero, const QString& loja, const QString& status, bool comLinha = true)
    {
        // The first `arg` fills both places of %1, the number and the client name; the second
        // fills %2, %3 and %4 with store, status and date in that order, although %4 stands before
        // %3 in the text. The name kept in the quote differs from the registered one, so a test
        // can tell which of the two the editor shows. No payment means is given, so the BO seen
        // later has to come from the client.
        tdb.exec(QStringLiteral("insert into CABORCVENDAS (NORCAMENTO, CDLOJA, CDCLIE, CLIENTE, CDCOM, DTORCAMENTO, "
                                "DESCONTO, PRAZO1, PRAZO2, CONDICAO, CIFFOB, AOSCUIDADOS, OBS1, ACOMPANHAMENTO, STATUS) "
                                "values (%1, '%2', 3, 'MARIA (ORÇ. %1)', 'R1', '%4', 5, '30', '60', '30/60', "
                                "'F', 'JOAO', 'Entrega parcial', 'Ligar sexta', '%3')")
                     .arg(numero).arg(loja, status, dataOrcamento.toString(Qt::ISODate)));
        if (comLinha)
            tdb.exec(QStringLiteral("insert into MERCORC (NORCAMENTO, ITEM, SEQCADASTRO, CDMRC, COR, DESCRICAO, "
                                    "PRUNIT, DESCONTO, QTORCAMENTO) values (%1, 1, 1, 'P1', 'CX', 'Parafuso', 22, 1, 4)").arg(numero));
        return numero;
    }

    // In the list: opens the editor in include mode and hands it to `drive`.
    void naInclusao(TFrm_ConsPedVendas& lista, std::function<void(TFrm_CabPedVendas&)> drive)
    {
        // The handler is queued before the click because that click is what opens the editor. The
        // checks in `drive` run against the open editor, and the caller goes on to read the
        // database once the click has returned.
        script.onForm<TFrm_CabPedVendas>(std::move(drive));
        lista.TFrameBase1->TbIncluir->click();
    }

    // The item table, a row per line: product, packaging, situation, ordered/served, mark, NCM, stock, difference.
    static QStringList linhas(TFrm_CabPedVendas& e)
    {
        // Turns the table into text so that one comparison covers the rows, their order and their
        // number. Quantities go through QString::number, which writes 4 and not 4.00, and the
        // brackets keep an empty mark visible: a line of 4 with nothing served and no mark
        // contains "4/0 []".
        QStringList l;
        MemTable& t = *e.ClientDataSet;
        for (t.first(); !t.eof(); t.next()) {
            auto f = [&](const char* c) { return t.fieldByName(QLatin1String(c)).asString(); };
            l << QStringList{f("CDMRC"), f("Cor"), f("Situacao"),
                             QString::number(t.fieldByName("QtPedida").asFloat()) + "/"
                                 + QString::number(t.fieldByName("QtAtend").asFloat()),
                             "[" + f("Selecionado") + "]", f("NCM"), QString::number(t.fieldByName("ESTOQUE").asFloat()),
                             QString::number(t.fieldByName("Dif").asFloat())}
                     .join(' ');
        }
        // The walk leaves the cursor past the last row. Going back to the first lets the caller
        // read fields of a real row afterwards, as the quote test does with the mark.
        t.first();
        return l;
    }

    // Marks every row, passes through the client (which shows the save) and saves without printing.
    void marcaESalva(TFrm_CabPedVendas& e)
    {
        e.BitBtn3->click();
        // The exit handler is called directly, so no focus change is needed to reach it. It has to
        // come before the next check, since a copied order keeps its save button hidden until
        // then.
        e.Edt_ClienteExit();
        // A failed ASSERT leaves this helper alone and not the test that called it, so the
        // caller's later checks would still run and fail on their own.
        ASSERT_FALSE(e.TFrameBotoesDeBaixo1->Btn_Salvar->isHidden());
        script.answer(ui::Button::No);   // "Deseja imprimir o pedido agora ?"
        e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        EXPECT_EQ(script.lastText(), "Deseja imprimir o pedido agora ?");
    }
};

// Runs three quotes through the whole path: lookup or typed number, load on leaving the field,
// refusal to save without marks, save, and the stored rows. The cases share one list window and
// one database, so the reservation adds up from one to the next and is checked once at the end.
TEST_F(PedidoCopiaOrcamentoTest, AQuoteFillsTheNewOrderAndItsSaveMarksTheQuoteAttended)
{
    orcamento(30, "002", "PENDENTE");   // the lookup lists only this store's quotes
    struct Caso {
        const char* nome;
        int numero;
        const char* loja;
        const char* status;
        bool pelaBusca;
    };
    // The order of the cases matters. The lookup case comes first, while quotes 10 and 30 are the
    // ones stored, so the list it sees must hold just 10. Quote 11 is written when its own turn
    // comes and would otherwise have to be considered in that expectation.
    const Caso casos[] = {
        {"pendente, pela busca", 10, "001", "PENDENTE", true},
        {"já atendido", 11, "001", "ATENDIDO", false},
        {"de outra loja, digitado", 30, "002", "PENDENTE", false},
    };
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // Quote 30 was stored before the loop, to be there while the first case uses the
            // lookup, so it must not be inserted a second time.
            if (c.numero != 30)
                orcamento(c.numero, c.loja, c.status);
            naInclusao(lista, [&](TFrm_CabPedVendas& e) {
                EXPECT_TRUE(e.BtnOrcamento->isEnabled());
                EXPECT_TRUE(e.Edt_Copia->isEnabled());
                if (c.pelaBusca) {
                    QStringList vistos;
                    QString tituloPesquisa;
                    // The handlers are nested as the windows are: the lookup opens on the button's
                    // click, and the column search opens from inside the lookup. The inner one is
                    // therefore queued within the outer one, just before the title click that
                    // needs it.
                    script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                        EXPECT_EQ(t.windowTitle(), "Orçamentos");
                        EXPECT_FALSE(t.spdIncluir->isVisibleTo(&t));
                        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
                            tituloPesquisa = p.windowTitle();
                            QTest::keyClicks(p.Ed_pesquisa, "MARIA");   // every quote's client begins so
                            QTest::keyClick(p.Ed_pesquisa, Qt::Key_Return);
                        });
                        t.DBGridTitleClick(1);   // "Cliente": the column search keeps to the store
                        for (t.IBQuery1->first(); !t.IBQuery1->eof(); t.IBQuery1->next())
                            vistos << t.IBQuery1->fieldByName("NORCAMENTO").asString();
                        // Moves the lookup to the wanted row, since `Escolha` takes the current
                        // one and the loop above left the cursor at the end.
                        ASSERT_TRUE(t.IBQuery1->locate("NORCAMENTO", c.numero));
                        t.Escolha();
                    });
                    e.BtnOrcamento->click();
                    EXPECT_EQ(tituloPesquisa, "Pesquisa em orçamentos");
                    EXPECT_EQ(vistos, QStringList{"10"});
                    EXPECT_EQ(e.Edt_Orcamento->text(), "10");
                    EXPECT_TRUE(e.ClientDataSet->isEmpty());   // the exit of the field loads it
                } else {
                    e.Edt_Orcamento->setText(QString::number(c.numero));
                }
                // Clears what the lookup may have logged, so that the emptiness checked after the
                // exit speaks of the load alone.
                script.clearMessages();
                e.Edt_OrcamentoExit();
                EXPECT_TRUE(script.messages().empty()) << script.lastText().toStdString();
                EXPECT_EQ(e.LblDtorca->text(), br::date(dataOrcamento));
                EXPECT_EQ(e.Edt_Cliente->text(), "3");
                // The name shown is the one in the client's registration and not the one typed in
                // the quote, which was stored as "MARIA (ORÇ. 10)" for number 10.
                EXPECT_EQ(e.LblCliente->text(), "MARIA DA SILVA");
                EXPECT_EQ(e.Edt_CdCom->text(), "R1");
                EXPECT_EQ(e.Edt_CdMpg->text(), "BO");
                EXPECT_EQ(e.LblMpg->text(), "BOLETO");
                EXPECT_EQ(e.Edt_Contato->text(), "JOAO");
                EXPECT_EQ(e.EDT_DESCONTO->text(), "5,00");
                EXPECT_EQ(e.edt_Condicao->text(), "30/60");
                EXPECT_EQ(e.Edt_prazo[1]->text(), "60");
                // The quote's CIFFOB is F and is expected as index 1; the copy test has C and
                // expects index 0. The two together fix the order of the options in this group.
                EXPECT_EQ(e.RGCIFFOB->ItemIndex(), 1);
                // These two windows are globals that hold the long texts for the editor: the
                // quote's OBS1 lands in the first and its ACOMPANHAMENTO in the second.
                EXPECT_EQ(Frm_fichaVnd->Texto(), "Entrega parcial");
                EXPECT_EQ(Frm_fichaPedido->Texto(), "Ligar sexta");
                // 22 against this store's base price of 20, whatever the quote's store.
                EXPECT_EQ(linhas(e), QStringList{"P1 CX P 4/0 [] 73181500 0 10"});
                // The total takes the line's discount per unit and the quote's discount once for
                // the whole: 22 - 1 = 21, times 4 is 84, less 5 is 79.
                EXPECT_EQ(e.LblTotal->text(), "79,00");   // 4 x 21, less 5

                // Leaving the field again keeps the rows as the user left them.
                e.btn1->click();
                // A second load would bring the row back without a mark, so finding the X after
                // this exit shows that an unchanged number does not read the quote again.
                e.Edt_OrcamentoExit();
                EXPECT_EQ(e.ClientDataSet->fieldByName("Selecionado").asString(), "X");
                // Takes the mark off again, because the next check needs a table with a row and no
                // row selected.
                e.btn2->click();

                script.clearMessages();
                e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
                EXPECT_EQ(script.lastText(), "Nenhum produto do orçamento foi selecionado.");
                // Saved from the quote field: the save's focus move leaves the field, and the marks stay.
                QApplication::setActiveWindow(&e);
                // A widget has focus only while its window is the active one, which is why the
                // window is activated first. The check on `hasFocus` then proves that the save
                // really starts from the quote field.
                e.Edt_Orcamento->setFocus();
                EXPECT_TRUE(e.Edt_Orcamento->hasFocus());
                marcaESalva(e);
            });
            // The order just saved is found as the one with the highest number, which holds
            // because each pass of the loop saves one order before this query runs.
            const QString pedido = gravado("select max(NPEDIDO) from CABPEDVENDAS").value(0);
            // The store is 001 in the three cases, even for quote 30 of store 002: the order
            // belongs to the store chosen in the main form. In SQL a null in any joined column
            // would make the whole text null, so this comparison also demands that all six columns
            // are filled.
            EXPECT_EQ(gravado("select NORCAMENTO || '|' || CDCLIE || '|' || CDLOJA || '|' || SITUACAO || '|' || CONTATO "
                              "|| '|' || CIFFOB from CABPEDVENDAS where NPEDIDO = " + pedido),
                      QStringList{QString::number(c.numero) + "|3|001|P|JOAO|F"});
            EXPECT_EQ(gravado("select CDMRC, cast(QTPEDIDA as integer), cast(QTATEND as integer), cast(PRUNIT as integer), "
                              "cast(PRECOVENDA as integer) from MERCPEDVENDAS where NPEDIDO = " + pedido),
                      QStringList{"P1|4|0|22|0"});
            // The status is read after the save, and the result is the same whether the quote was
            // pending or already attended beforehand.
            EXPECT_EQ(gravado(QStringLiteral("select STATUS from CABORCVENDAS where NORCAMENTO = %1").arg(c.numero)),
                      QStringList{"ATENDIDO"});
        }
        // Three orders of 4 units were saved against a reservation that began at 0, hence 12. A
        // load that also reserved, or a save that reserved twice, would change this number.
        EXPECT_EQ(gravado("select cast(PEDCLIE as integer) from MERLOJ where CDMRC = 'P1' and LOJA = '001'"),
                  QStringList{"12"});

        // A saved order opens with its quote and copy fields closed.
        lista.Qr_Lista->first();
        // The handler closes the editor without touching it, so the check on the closed fields
        // leaves the stored order alone.
        script.onForm<TFrm_CabPedVendas>([&](TFrm_CabPedVendas& e) {
            EXPECT_FALSE(e.Edt_Orcamento->isEnabled());
            EXPECT_FALSE(e.BtnOrcamento->isEnabled());
            EXPECT_FALSE(e.Edt_Copia->isEnabled());
            e.close();
        });
        lista.TFrameBase1->TbAlterar->click();
        lista.close();
    });
}

// Feeds wrong or useless sources to both fields while the editor already holds a row, and checks
// that the row, the title and the database survive. One case differs from the rest: order 60
// exists but has no items, so its header is taken although the message is the same as for an order
// that does not exist.
TEST_F(PedidoCopiaOrcamentoTest, ABadNumberOrAMissingSourceIsToldAndTheEditorKeepsWhatItHad)
{
    orcamento(12, "001", "PENDENTE", false);
    tdb.exec("insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, SITUACAO, DTPEDIDO) values (60, '001', 3, 'P', current_date)");
    struct Caso {
        const char* nome;
        bool copia;           // the copy field, else the quote field
        const char* texto;
        const char* mensagem; // "" when nothing is said
        bool fonteAchada;     // a source order without items still gives its header and closes the quote field
    };
    // The number in "6O" ends in the letter O, so it looks like 60, which exists, and has to be
    // refused for its form and not searched. The last case is made of blanks and counts as an
    // empty field: no search and no message.
    const Caso casos[] = {
        {"orçamento com letras", false, "12A", "O número do orçamento deve ter só algarismos.", false},
        {"orçamento inexistente", false, "999", "O código do orçamento não foi encontrado.", false},
        {"orçamento sem linhas", false, "12", "O orçamento escolhido não tem produtos associados.", false},
        {"pedido com letras", true, "6O", "O número do pedido a copiar deve ter só algarismos.", false},
        {"pedido inexistente", true, "777", "O pedido escolhido não tem produtos associados.", false},
        {"pedido sem itens", true, "60", "O pedido escolhido não tem produtos associados.", true},
        {"cópia vazia", true, "  ", "", false},
    };
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            naInclusao(lista, [&](TFrm_CabPedVendas& e) {
                // A row typed by hand, as the item dialog leaves it.
                e.ClientDataSet->append();
                // The hand-made row is P2 because none of the sources contains it. If a failed
                // load had emptied or refilled the table, the product or the count checked below
                // would differ.
                e.ClientDataSet->fieldByName("CDMRC") = "P2";
                e.ClientDataSet->fieldByName("Cor") = "UN";
                e.ClientDataSet->fieldByName("QtPedida") = 1;
                e.ClientDataSet->fieldByName("Selecionado") = "X";
                e.ClientDataSet->post();
                const QString titulo = e.windowTitle();
                QLineEdit* campo = c.copia ? e.Edt_Copia : e.Edt_Orcamento;
                campo->setText(c.texto);
                // Cleared right before the exit, so that the count that follows is exactly one
                // message for a refusal and none for the blank field.
                script.clearMessages();
                if (c.copia)
                    e.Edt_CopiaExit();
                else
                    e.Edt_OrcamentoExit();
                EXPECT_EQ(script.lastText(), c.mensagem);
                EXPECT_EQ(script.messages().size(), QString(c.mensagem).isEmpty() ? 0u : 1u);
                EXPECT_EQ(e.ClientDataSet->recordCount(), 1);
                EXPECT_EQ(e.ClientDataSet->fieldByName("CDMRC").asString(), "P2");
                EXPECT_EQ(e.windowTitle(), titulo);
                // For order 60 the header came in, and with it the quote field closes. In the
                // other six cases nothing was taken, and the field must still accept a number.
                EXPECT_EQ(e.Edt_Orcamento->isEnabled(), !c.fonteAchada);
                EXPECT_TRUE(e.GroupBox1->isEnabled());
                e.close();
            });
        }
        lista.close();
    });
    // The one order left is 60, seeded above; the seven editors that were opened and closed stored
    // nothing.
    EXPECT_EQ(gravado("select count(*) from CABPEDVENDAS"), QStringList{"1"});
    EXPECT_EQ(gravado("select STATUS from CABORCVENDAS"), QStringList{"PENDENTE"});
}

// Copies an order whose state is as far as possible from a new one: dated thirty days back, one
// item partly served and the other wholly. What describes the deal is expected to be carried over,
// while number, date, situation and served quantities start afresh.
TEST_F(PedidoCopiaOrcamentoTest, ACopiedOrderIsDatedTodayPendingAndUnservedAndTheSourceStaysAsItWas)
{
    orcamento(20, "001", "ATENDIDO");
    // Thirty days back keeps the source's date apart from today's, so an order date copied by
    // mistake could not pass for the right one. The same day is used for the delivery, which is
    // expected to be copied.
    const QDate diaAntes = QDate::currentDate().addDays(-30);
    const QString antes = diaAntes.toString("yyyy-MM-dd");
    tdb.exec("insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, CDCOM, SITUACAO, DTPEDIDO, NORCAMENTO, MEIOPGTO, CONDICAO, "
             "PERCDESCONTO, DESCONTO, ENTREGA, PRAZO1, CONTATO, OBSS1, PEDIDOCLIENTE, GRAVADOR, OBSS2, ACOMPANHAMENTO, "
             "CIFFOB, NUMEROSERIE, MONTAPRODUTO, FABRICACAO, ORDEM) values (50, '001', 3, 'R1', 'P', '" + antes + "', 20, "
             "'BO', 'A VISTA', 0, 3, '" + antes + "', '28', 'ANA', 'URGENTE', 'PC-9', 'LASER', 'Portaria 2', 'Cobrar', "
             "'C', 'S', 'S', 'F', 3);"
             "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, SITUACAO, QTPEDIDA, QTATEND, PRUNIT, DESCONTO, PRECOVENDA, "
             "DIFPRECO) values (50, 'P2', 'UN', 'P', 2, 1, 10, 0, 10, 0);"
             "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, SITUACAO, QTPEDIDA, QTATEND, PRUNIT, DESCONTO, PRECOVENDA, "
             "DIFPRECO) values (50, 'P1', 'CX', 'A', 4, 4, 22, 0, 20, 10)");
    // Whole rows are read here and again after the save, so a change to any column of the source
    // is noticed, including those the test does not name.
    const QString fonte = "select * from CABPEDVENDAS where NPEDIDO = 50";
    const QString itensFonte = "select * from MERCPEDVENDAS where NPEDIDO = 50 order by CDMRC";
    const QStringList cabecalhoAntes = gravado(fonte), itensAntes = gravado(itensFonte);
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        ASSERT_EQ(lista.Qr_Lista->recordCount(), 1);
        // The list's query text is kept because the copy runs while the list is open behind the
        // editor. If loading the source went through the list's own query, the text, the rows or
        // the current order would no longer match.
        const QString sqlLista = lista.Qr_Lista->sqlText();
        naInclusao(lista, [&](TFrm_CabPedVendas& e) {
            e.Edt_Copia->setText("50");
            script.clearMessages();
            e.Edt_CopiaExit();
            EXPECT_TRUE(script.messages().empty()) << script.lastText().toStdString();
            EXPECT_EQ(e.windowTitle(), "Inclusão de pedido de venda da empresa: 001   -  LOJA UM");
            // A copy has no number of its own until it is saved; showing 50 here would make it
            // look like the source being altered.
            EXPECT_TRUE(e.LblPedido->text().isEmpty());
            EXPECT_EQ(e.Dtp_Data->date(), QDate::currentDate());
            EXPECT_EQ(e.RgSituacao->ItemIndex(), 0);
            EXPECT_EQ(e.Edt_Orcamento->text(), "20");
            // The copy carries quote 20 from its source, so both the field and its lookup close
            // and no other quote can be put over the copied items.
            EXPECT_FALSE(e.Edt_Orcamento->isEnabled());
            EXPECT_FALSE(e.BtnOrcamento->isEnabled());
            EXPECT_EQ(e.Edt_Cliente->text(), "3");
            EXPECT_EQ(e.Edt_CdCom->text(), "R1");
            EXPECT_EQ(e.LblMpg->text(), "BOLETO");
            EXPECT_EQ(e.EDT_DESCONTO->text(), "3,00");
            EXPECT_EQ(e.Dt_Entrega->text(), diaAntes.toString("dd/MM/yyyy"));
            EXPECT_EQ(e.Edt_prazo[0]->text(), "28");
            EXPECT_EQ(e.Edt_Obss1->text() + e.Edt_PedidoCliente->text() + e.Edt_Gravador->text(), "URGENTEPC-9LASER");
            EXPECT_EQ(Frm_fichaVnd->Texto(), "Portaria 2");
            EXPECT_EQ(Frm_fichaPedido->Texto(), "Cobrar");
            EXPECT_EQ(e.RGCIFFOB->ItemIndex(), 0);
            EXPECT_EQ(e.RgSerie->ItemIndex(), 0);
            EXPECT_EQ(e.RgFabrica->ItemIndex(), 0);
            EXPECT_EQ(e.RgFabricado->ItemIndex(), 0);
            EXPECT_FALSE(e.RgFabrica->isEnabled());   // the source has its assembly order
            EXPECT_TRUE(e.TFrameBotoesDeBaixo1->Btn_Salvar->isHidden());
            // By product; the one without a stock row here: no stock, a difference of 100.
            EXPECT_EQ(linhas(e), (QStringList{"P1 CX P 4/0 [] 73181500 50 10", "P2 UN P 2/0 [] 73181600 0 100"}));
            // The differences in the rows are worked out anew against this store's prices: P2 was
            // stored with a DIFPRECO of 0 and is expected to show 100.
            EXPECT_EQ(e.LblTotal->text(), "105,00");   // 88 + 20, less 3
            // The order list kept its own rows.
            EXPECT_TRUE(lista.Qr_Lista->active());
            EXPECT_EQ(lista.Qr_Lista->sqlText(), sqlLista);
            EXPECT_EQ(lista.Qr_Lista->fieldByName("NPEDIDO").asInteger(), 50);
            marcaESalva(e);
        });
        lista.close();
    });
    EXPECT_EQ(gravado(fonte), cabecalhoAntes);
    EXPECT_EQ(gravado(itensFonte), itensAntes);
    // The date is compared inside the database and turned into a fixed word, so the expected text
    // does not depend on the day the test runs. If the date were wrong, the date itself would
    // appear in the failure.
    EXPECT_EQ(gravado("select iif(DTPEDIDO = current_date, 'hoje', DTPEDIDO), SITUACAO, NORCAMENTO, CDCLIE, CONTATO "
                      "from CABPEDVENDAS where NPEDIDO <> 50"),
              QStringList{"hoje|P|20|3|ANA"});
    EXPECT_EQ(gravado("select CDMRC, cast(QTPEDIDA as integer), cast(QTATEND as integer), SITUACAO from MERCPEDVENDAS "
                      "where NPEDIDO <> 50 order by CDMRC"),
              (QStringList{"P1|4|0|P", "P2|2|0|P"}));
    // Just the copy's 4 of P1 are reserved. The source was written by plain inserts that reserved
    // nothing, and P2 has no stock row on which its 2 could be counted.
    EXPECT_EQ(gravado("select cast(PEDCLIE as integer) from MERLOJ where CDMRC = 'P1' and LOJA = '001'"), QStringList{"4"});
    EXPECT_EQ(gravado("select STATUS from CABORCVENDAS"), QStringList{"ATENDIDO"});
}

// A cancelled source may be looked at through the copy field but must not become a new order. The
// test tries the ways that normally lead to a save, one after another, and then checks that no
// order and no reservation came of them.
TEST_F(PedidoCopiaOrcamentoTest, ACancelledOrderCopiesReadOnlyAndCannotBeSaved)
{
    tdb.exec("insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, CDCOM, SITUACAO, DTPEDIDO) values "
             "(51, '001', 3, 'R1', 'C', current_date - 5);"
             "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, SITUACAO, QTPEDIDA, QTATEND, PRUNIT) values "
             "(51, 'P1', 'CX', 'C', 4, 0, 22)");
    naLista<TFrm_ConsPedVendas>("PedidosClientes", [&](TFrm_ConsPedVendas& lista) {
        naInclusao(lista, [&](TFrm_CabPedVendas& e) {
            e.Edt_Copia->setText("51");
            e.Edt_CopiaExit();
            EXPECT_EQ(linhas(e), QStringList{"P1 CX P 4/0 [] 73181500 50 10"});
            // The group that stays open after a refused source in the test above is closed here,
            // which is how the editor shows that this copy is for reading.
            EXPECT_FALSE(e.GroupBox1->isEnabled());
            for (TBotaoPainel* b : {e.TFrameBotoesDeBaixo1->Btn_Incluir, e.TFrameBotoesDeBaixo1->Btn_Alterar,
                                    e.TFrameBotoesDeBaixo1->Btn_Excluir, e.TFrameBotoesDeBaixo1->Btn_Salvar})
                EXPECT_TRUE(b->isHidden());
            // Neither a change nor the client's exit brings the save back, and Page Down saves nothing.
            e.BitBtn3->click();
            // Marking the order as changed and leaving the client are what bring up the save in a
            // normal inclusion. Both are done here after the rows were marked, so the button stays
            // hidden for the source's situation alone and not for a missing step.
            e.MarcaAlteracao();
            e.Edt_ClienteExit();
            EXPECT_TRUE(e.TFrameBotoesDeBaixo1->Btn_Salvar->isHidden());
            QKeyEvent pagina(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            // The event is built by hand and sent to the form itself, so it arrives whatever
            // widget has the focus, and it has been handled when the call returns.
            QCoreApplication::sendEvent(&e, &pagina);
            e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            script.clearMessages();
            e.TFrameBotoesDeBaixo1->Btn_Sair->click();   // nothing to lose: no question
            EXPECT_TRUE(script.messages().empty());
        });
        lista.close();
    });
    // The one order is 51, the source. The reservation read next is 0 as seeded, though the copied
    // line asked for 4.
    EXPECT_EQ(gravado("select count(*) from CABPEDVENDAS"), QStringList{"1"});
    EXPECT_EQ(gravado("select cast(PEDCLIE as integer) from MERLOJ"), QStringList{"0"});
}

} // namespace
