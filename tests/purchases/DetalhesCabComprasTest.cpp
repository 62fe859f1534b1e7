// The purchase entry with real widgets on a real database, opened as the purchase list opens it:
// the six lookups, the code checks and duplicate-note tests, the dates, the note total, the
// loading of pending orders and their items, and the save's checks, header row and rollback.
#include "tests/purchases/AmbienteCompras.h"
#include "tests/support/ReleTeste.h"

#include "core/ErroAplicacao.h"
#include "core/UnitTelaCampo.h"
#include "core/TelaPar.h"
#include "core/Unt_FrameBase.h"
#include "db/Database.h"
#include "db/Query.h"
#include "partners/TelaForn.h"
#include "purchases/LancamentoCompras.h"
#include "tests/purchases/NotaXmlTeste.h"

#include <QMap>
#include <QRadioButton>
#include <QTableView>

namespace {

// Drives the entry form as a clerk does, by keys, clicks and focus, and compares the messages
// told, the widgets and the rows stored. Each test hands abreCompra a lambda that works on the
// open form and must leave it closed, by sai or by a save that went through. Answers to questions
// are queued in script before the click that raises them, and lookup windows get their handler the
// same way. The products window, the instalments window and the posting are reached through the
// form's hooks ListaProdutos, ListaParcelas and Lancamento, which tests replace. A save needs the
// products button first and the instalments button after it.
class DetalhesCabComprasTest : public AmbienteCompras {};

// A workstation whose wire loses the answer of the purchase's commit (the tests' server through the
// tests' relay): told that it may have been done; the same Salvar after the return finds the
// purchase by its own stamp, and its stock and payables are never posted twice.
using ServidorCompras = PeloRele<DetalhesCabComprasTest>;

TEST_F(ServidorCompras, ADoubtfulInclusionSavedAgainIsPostedOnce)
{
    // The texts told while the wire was down and those told after the second Salvar are kept apart
    // and handed to ConfereGravacaoRefeita once the form is gone.
    QStringList naQueda, depois;
    bool fechou = false;
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        digitaESai(f.Edt_nota, QStringLiteral("31"));
        digitaESai(f.Edt_Fornec, QStringLiteral("10"));
        digitaESai(f.Edt_Transportador, QStringLiteral("20"));
        digitaESai(f.Edt_Valor, QStringLiteral("1000"));
        // The first option of RgPagar is the one stored as 'S' in PAGAR. With it chosen, the end
        // of the test expects as many payables as stored instalments.
        QTest::keyClick(f.RgPagar->Item(0), Qt::Key_Space);
        f.PageControl1->setCurrentWidget(f.TabCobranca);
        digitaESai(f.Edt_Prazo[0], QStringLiteral("30"));
        // The hooks take the place of the products and instalments windows: the first adds three
        // units of P2 straight to the form's items, the second does nothing, so neither button
        // waits for a window.
        f.ListaProdutos = [&](TFrm_DetalhesCabCompras& h, const QString&) { item(h, "P2", "", 3, 1, "N"); };
        f.ListaParcelas = [](TFrm_DetalhesCabCompras&, const QString&) {};
        f.Mercadorias->click();
        // The term 30 was typed by hand, so the instalments button asks about it before going on;
        // this answer is for that question.
        script.answer(ui::Button::Yes);
        f.Parcelas->click();
        // The confirmation is answered inside the callback, because the click that asks it runs
        // there, while the relay is set to lose the answer of the commit.
        naQueda = SalvaPerdendoAResposta(*dm, rele_, script, [&] {
            script.answer(ui::Button::Yes);
            f.Salvar->click();
        });
        ASSERT_TRUE(f.isVisible()) << "the entry keeps what was typed";
        script.answer(ui::Button::Ok);   // the earlier save was done
        script.answer(ui::Button::No);
        f.Salvar->click();
        depois = script.texts();
        fechou = !f.isVisible();
        // A save that went through has already closed the entry, so sai is called just for the
        // case where it is still open. Without it a failing run would leave the window behind.
        if (!fechou)
            sai(f);
    });
    ConfereGravacaoRefeita(naQueda, depois, fechou);
    // A second posting would show here as a count of 2, or as a second P2 line in the stock
    // movements.
    EXPECT_EQ(gravado("select count(*) from CABCOMPRAS where NDOCUM = '31'"), QStringList{"1"});
    EXPECT_EQ(gravado("select count(*) from MERCCOMPRAS where NDOCUM = '31'"), QStringList{"1"});
    EXPECT_EQ(gravado("select CDMRC, QUANTIDADE from LANCAMOVIM where NF = '31'"), QStringList{"P2|3"});
    // PARCCOMPRAS is counted without a filter, so the comparison holds as long as this purchase is
    // the one with instalments in the test database.
    EXPECT_EQ(gravado("select count(*) from CONTASAPAGAR where NTITULO = '31'"), gravado("select count(*) from PARCCOMPRAS"));
}

TEST_F(DetalhesCabComprasTest, EachLookupWritesItsCodeAndLabel)
{
    // Pointers to members let one loop drive all six lookups: each row names the button, the field
    // that gets the code and the label that gets the description. Another lookup needs one more
    // row and no more code.
    struct Caso {
        const char* nome;
        QPushButton* TFrm_DetalhesCabCompras::*botao;
        QLineEdit* TFrm_DetalhesCabCompras::*edit;
        QLabel* TFrm_DetalhesCabCompras::*rotulo;   // null: the lookup has none
        const char* chave;                           // the row chosen, by the lookup's key
        const char* titulo;
        bool inclui;
        const char* rotuloEsperado;
    };
    const Caso casos[] = {
        {"pedido", &TFrm_DetalhesCabCompras::BtnPedido, &TFrm_DetalhesCabCompras::Edt_Pedido, nullptr, "103", "Pedido",
         false, ""},
        {"fornecedor", &TFrm_DetalhesCabCompras::BtnFornecini, &TFrm_DetalhesCabCompras::Edt_Fornec,
         &TFrm_DetalhesCabCompras::LblFornecedor1, "11", "Fornecedor", true, "BETA"},
        {"transportador", &TFrm_DetalhesCabCompras::BitBtn5, &TFrm_DetalhesCabCompras::Edt_Transportador,
         &TFrm_DetalhesCabCompras::LblNome, "20", "Transportador", true, "RAPIDO"},
        {"cfop", &TFrm_DetalhesCabCompras::BitBtn6, &TFrm_DetalhesCabCompras::Edt_CfOp,
         &TFrm_DetalhesCabCompras::LblOperacao, "1102", "CFOP", false, "COMPRA PARA COMERCIALIZACAO"},
        {"empresa", &TFrm_DetalhesCabCompras::BtnLocal1, &TFrm_DetalhesCabCompras::ComboEmpresa,
         &TFrm_DetalhesCabCompras::LblLocal1, "002", "Empresa", false, "LOJA DOIS"},
        {"centro", &TFrm_DetalhesCabCompras::BtnCentro, &TFrm_DetalhesCabCompras::Edt_Centro,
         &TFrm_DetalhesCabCompras::LblCentro, "C2", "Centros de custo", false, "VENDAS"},
    };
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // The handler is registered before the click, since the click opens the lookup and the
            // choice has to be made while that window is up.
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_EQ(t.windowTitle(), QString::fromUtf8(c.titulo));
                EXPECT_EQ(t.spdIncluir->isVisibleTo(&t), c.inclui);
                Query& q = *t.IBQuery1;
                // Locating the key moves the query's record, and the grid's current row is then
                // set from recNo, used directly as the model's row. Return on that row makes the
                // choice, as the clerk does.
                ASSERT_TRUE(q.locate(t.CampoChave, QString::fromLatin1(c.chave)));
                t.DBGrid->setCurrentIndex(t.DBGrid->model()->index(q.recNo(), 0));
                QTest::keyClick(t.DBGrid, Qt::Key_Return);
            });
            // The store button is disabled on a purchase; enabled here to reach its lookup.
            (f.*c.botao)->setEnabled(true);
            (f.*c.botao)->click();
            // Proves that the handler was used up. If a button opened no lookup, the expectations
            // inside the handler would be skipped without a failure.
            EXPECT_EQ(script.pendingForms(), 0);
            EXPECT_EQ((f.*c.edit)->text(), QString::fromLatin1(c.chave));
            if (c.rotulo) {
                EXPECT_EQ((f.*c.rotulo)->text(), QString::fromUtf8(c.rotuloEsperado));
            }
        }
        sai(f);
    });
}

TEST_F(DetalhesCabComprasTest, TheOrderLookupOffersOnlyTheStoresPendingOrders)
{
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        // Order 102 is left out because it is not pending. Order 101 belongs to another supplier
        // and is still offered, as no supplier has been typed yet; it is refused later, when it is
        // added to an order of supplier 10.
        const QStringList oferecidos = oferecidosNaPesquisa("NPEDIDO", [&] { f.BtnPedido->click(); });
        EXPECT_EQ(oferecidos, QStringList({"100", "101", "103"}));
        sai(f);
    });
}

TEST_F(DetalhesCabComprasTest, EveryCodeThatIsNotFoundIsToldWithTheFocusOnIt)
{
    // Each row pairs a field with a code that exists, its description and the text told for a code
    // that does not. The carrier is looked up among the suppliers, which is why its message speaks
    // of a supplier.
    struct Caso {
        QLineEdit* TFrm_DetalhesCabCompras::*edit;
        QLabel* TFrm_DetalhesCabCompras::*rotulo;
        const char* bom;
        const char* descricao;
        const char* mensagem;
    };
    const Caso casos[] = {
        {&TFrm_DetalhesCabCompras::Edt_Centro, &TFrm_DetalhesCabCompras::LblCentro, "C1", "ADMINISTRACAO",
         "O código do centro de custo não foi encontrado."},
        {&TFrm_DetalhesCabCompras::Edt_Fornec, &TFrm_DetalhesCabCompras::LblFornecedor1, "10", "ACME",
         "O fornecedor não foi cadastrado."},
        {&TFrm_DetalhesCabCompras::Edt_CfOp, &TFrm_DetalhesCabCompras::LblOperacao, "1102", "COMPRA PARA COMERCIALIZACAO",
         "C.F.O.P não cadastrado."},
        {&TFrm_DetalhesCabCompras::Edt_Transportador, &TFrm_DetalhesCabCompras::LblNome, "20", "RAPIDO",
         "Fornecedor não cadastrado."},
    };
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        EXPECT_EQ(f.LblLocal1->text(), "LOJA UM");
        // The note number keeps the focus until it is typed.
        EXPECT_TRUE(f.Edt_nota->hasFocus());
        // Enter on the empty note does not move the focus, so a test that works on other fields
        // types a note number first; 900 serves for that here.
        enter(f.Edt_nota);
        EXPECT_TRUE(f.Edt_nota->hasFocus());
        digitaESai(f.Edt_nota, QStringLiteral("900"));
        EXPECT_FALSE(f.Edt_nota->hasFocus());
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.mensagem);
            script.clearMessages();
            // A good code comes first so that the label has a text. The later check that 999
            // empties the label then proves something, as it would pass on a label never filled.
            digitaESai(f.*c.edit, QString::fromLatin1(c.bom));
            EXPECT_EQ((f.*c.rotulo)->text(), QString::fromLatin1(c.descricao));
            EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
            digitaESai(f.*c.edit, QStringLiteral("999"));
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE((f.*c.rotulo)->text().isEmpty());
            EXPECT_TRUE((f.*c.edit)->hasFocus());
            // The refused field holds the focus with 999 in it. The good code is put back so that
            // the next row starts without a message from this one.
            digitaESai(f.*c.edit, QString::fromLatin1(c.bom));
        }
        // The store of another installation: the description check of the store field.
        script.clearMessages();
        // The code is set from the program and the check called directly, so neither focus nor the
        // disabled store button matters. Descricoesf2 tells the message and returns false for a
        // store it cannot find.
        f.ComboEmpresa->setText(QStringLiteral("009"));
        EXPECT_FALSE(f.Descricoesf2());
        EXPECT_EQ(script.texts(), QStringList{"A empresa não foi cadastrada."});
        f.ComboEmpresa->setText(QStringLiteral("001"));
        sai(f);
    });
}

TEST_F(DetalhesCabComprasTest, ANoteStoredForTheSupplierIsRefusedFromEitherField)
{
    // Note 555 is already stored for supplier 10. The field typed last is the one refused, emptied
    // and given the focus, and each direction has its own text, so both must be tried.
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        // Note first, then the supplier.
        digitaESai(f.Edt_nota, QStringLiteral("555"));
        // The number alone is no duplicate: without a supplier there is nothing to compare it
        // with, so leaving the note says nothing yet.
        EXPECT_TRUE(script.texts().isEmpty());
        digitaESai(f.Edt_Fornec, QStringLiteral("10"));
        EXPECT_EQ(script.lastText(), "Nota fiscal já cadastrada para este fornecedor.");
        EXPECT_TRUE(f.Edt_Fornec->text().isEmpty());
        EXPECT_TRUE(f.LblFornecedor1->text().isEmpty());
        EXPECT_TRUE(f.Edt_Fornec->hasFocus());
        // Supplier first, then the note.
        script.clearMessages();
        // 556 is free for supplier 10, so the pair is accepted. That leaves the supplier in place
        // for the next step, where changing the note to 555 makes the duplicate.
        digitaESai(f.Edt_nota, QStringLiteral("556"));
        digitaESai(f.Edt_Fornec, QStringLiteral("10"));
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
        digitaESai(f.Edt_nota, QStringLiteral("555"));
        EXPECT_EQ(script.texts(), QStringList{"Este documento já foi cadastrado."});
        EXPECT_TRUE(f.Edt_nota->text().isEmpty());
        EXPECT_TRUE(f.Edt_nota->hasFocus());
        // The same number of another supplier is another note; the number the refusal emptied is
        // asked for on the way.
        script.clearMessages();
        digitaESai(f.Edt_Fornec, QStringLiteral("11"));
        digitaESai(f.Edt_nota, QStringLiteral("555"));
        // Exactly one message is expected, the one for the empty note passed on the way to the
        // supplier. The pair 11 and 555 adds none, which shows that the duplicate test looks at
        // supplier and number together.
        EXPECT_EQ(script.texts(), QStringList{"Informe o número da nota fiscal. Se a nota vem do XML, informe antes o pedido "
                                              "do fornecedor e clique em \"Carregar XML NF-e\": o número vem do XML."});
        EXPECT_EQ(f.Edt_nota->text(), "555");
        sai(f);
    });
}

// Leaving the empty note for another field says what is missing; towards the supplier's order, which the XML
// import asks for first, the cursor goes.
TEST_F(DetalhesCabComprasTest, AnEmptyNoteSaysWhatIsMissingAndLetsTheOrderBeTypedFirst)
{
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        // Qt gives a widget the focus only in the active window, so without this the focus checks
        // below could fail for a reason that has nothing to do with the form.
        f.activateWindow();
        f.Edt_nota->setFocus();
        script.clearMessages();
        // A real mouse click is used because the rule depends on where the focus is going: the
        // supplier field brings the message and pulls the cursor back, while the order field
        // further down is let through.
        QTest::mouseClick(f.Edt_Fornec, Qt::LeftButton);
        EXPECT_EQ(script.texts(), QStringList{"Informe o número da nota fiscal. Se a nota vem do XML, informe antes o pedido "
                                              "do fornecedor e clique em \"Carregar XML NF-e\": o número vem do XML."});
        EXPECT_TRUE(f.Edt_nota->hasFocus());
        script.clearMessages();
        QTest::mouseClick(f.Edt_Pedido, Qt::LeftButton);
        EXPECT_EQ(script.texts(), QStringList());
        EXPECT_TRUE(f.Edt_Pedido->hasFocus());
        // Typing after the click shows that the order field keeps the cursor and takes text, and
        // that the note does not claim the focus back a moment later.
        QTest::keyClicks(f.Edt_Pedido, QStringLiteral("110"));
        EXPECT_EQ(f.Edt_Pedido->text(), "110");
        sai(f);
    });
}

TEST_F(DetalhesCabComprasTest, ADateAfterTodayIsRefusedAndTodayAccepted)
{
    struct Caso {
        QDateEdit* TFrm_DetalhesCabCompras::*data;
        const char* mensagem;
    };
    const Caso casos[] = {
        {&TFrm_DetalhesCabCompras::Dtp_Emissao, "A data de emissão não pode ser maior do que a data do sistema."},
        {&TFrm_DetalhesCabCompras::Dtp_Entrada, "A data de entrada não pode ser maior do que a data do sistema."},
    };
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        // The note number is typed before the dates because an empty note holds the focus, and its
        // message would mix with those of the dates.
        digitaESai(f.Edt_nota, QStringLiteral("900"));
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.mensagem);
            script.clearMessages();
            // Tomorrow is the first date refused and today the last one accepted, so the two steps
            // test the limit from both sides. A refused date keeps the focus; an accepted one lets
            // Enter move on.
            digitaData(f.*c.data, QDate::currentDate().addDays(1));
            enter(f.*c.data);
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE((f.*c.data)->hasFocus());
            script.clearMessages();
            digitaData(f.*c.data, QDate::currentDate());
            enter(f.*c.data);
            EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
            EXPECT_FALSE((f.*c.data)->hasFocus());
        }
        sai(f);
    });
}

TEST_F(DetalhesCabComprasTest, TheNoteTotalCountsTheFreightOnlyWhenItIsInTheNote)
{
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        digitaESai(f.Edt_nota, QStringLiteral("900"));
        const struct {
            TCurencyEdit* edit;
            const char* valor;
        } valores[] = {{f.Edt_ValIcmsSubst, "10"}, {f.Edt_Valor, "1000"}, {f.Edt_Frete, "50"}, {f.Edt_ValSeguro, "5"},
                       {f.Edt_ValOutrasDesp, "5"}, {f.edt_ValIpi, "20"}, {f.Edt_Desconto, "30"}};
        // The total is products less discount plus the charges: 1000 - 30 + 50 freight + 5
        // insurance + 5 other + 20 IPI + 10 substitution = 1060. The order of typing does not
        // matter to the result, which is read after the last field is left.
        for (const auto& v : valores) {
            digitaESai(v.edit, QString::fromLatin1(v.valor));
        }
        EXPECT_EQ(f.Edt_Valor->text(), "1.000,00");
        EXPECT_EQ(f.LblTotalNota->text(), "1.060,00");
        // The first freight option takes the 50 out of the total, 1060 to 1010, and the second
        // puts it back. The second is also the state the entry opens in, since 1060 was shown
        // before any click.
        QTest::mouseClick(f.RgFrete->Item(0), Qt::LeftButton);
        EXPECT_EQ(f.LblTotalNota->text(), "1.010,00");
        QTest::mouseClick(f.RgFrete->Item(1), Qt::LeftButton);
        EXPECT_EQ(f.LblTotalNota->text(), "1.060,00");
        sai(f);
    });
}

TEST_F(DetalhesCabComprasTest, AnOrderFillsTheHeaderAndItsPendingLinesComeInOnceAtTheFirstProductsClick)
{
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        digitaESai(f.Edt_nota, QStringLiteral("777"));
        // Without a number, and with one that is not pending.
        f.BtncarregaPedido->click();
        EXPECT_EQ(script.lastText(), "Obrigatório informar número do pedido");
        // Both a known order that is no longer pending and a number that does not exist get the
        // same text, and the supplier stays empty: a refused order must fill nothing.
        for (const char* pedido : {"102", "999"}) {
            script.clearMessages();
            digitaESai(f.Edt_Pedido, QString::fromLatin1(pedido));
            f.BtncarregaPedido->click();
            EXPECT_EQ(script.texts(), QStringList{"Pedido inexistente ou já atendido."});
            EXPECT_TRUE(f.Edt_Fornec->text().isEmpty());
        }
        script.clearMessages();
        // A value is typed before the order is loaded to show that loading resets it: 40 becomes
        // 0,00, and the total is left with the order's freight of 15 alone.
        digitaESai(f.Edt_Valor, QStringLiteral("40"));
        digitaESai(f.Edt_Pedido, QStringLiteral("100"));
        f.BtncarregaPedido->click();
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
        EXPECT_EQ(f.Edt_Fornec->text(), "10");
        EXPECT_EQ(f.LblFornecedor1->text(), "ACME");
        EXPECT_EQ(f.ComboEmpresa->text(), "001");
        EXPECT_EQ(f.Edt_Centro->text(), "C1");
        EXPECT_EQ(f.LblCentro->text(), "ADMINISTRACAO");
        EXPECT_EQ(f.Edt_Prazo[0]->text(), "30");
        EXPECT_EQ(f.Edt_Prazo[1]->text(), "60");
        EXPECT_EQ(f.Edt_Prazo[2]->text(), "");
        // PrazosAtuais has to follow the terms that came from the order, since it is the form's
        // own copy of them beside the edits.
        EXPECT_EQ(f.PrazosAtuais.mid(0, 3), QStringList({"30", "60", ""}));
        EXPECT_EQ(f.Edt_Frete->text(), "15,00");
        EXPECT_EQ(f.Edt_Valor->text(), "0,00");
        EXPECT_EQ(f.LblTotalNota->text(), "15,00");

        // A second order of another supplier is refused, and nothing of it comes in.
        digitaESai(f.edt_Pedido2, QStringLiteral("101"));
        EXPECT_EQ(script.texts(), QStringList{"Pedido inexistente ou já atendido."});
        script.clearMessages();
        // Counts the openings of the products window over the three clicks that follow, including
        // the one where the second order is refused: the window still opens then, but no item
        // comes in.
        int janelas = 0;
        f.ListaProdutos = [&](TFrm_DetalhesCabCompras&, const QString&) { ++janelas; };
        f.Mercadorias->click();
        EXPECT_EQ(script.texts(), QStringList{"Pedido inexistente ou já atendido."});
        EXPECT_TRUE(itens(f).isEmpty());
        // Order 103 is the supplier's and the store's: both orders' pending lines come in, numbered
        // from the counter; the served and the over-served lines do not.
        script.clearMessages();
        // A counter that does not start at 1 shows that the numbers come from ProximoItem: the two
        // lines take 3 and 4, and the counter is left at 5 for the next item.
        f.ProximoItem = 3;
        digitaESai(f.edt_Pedido2, QStringLiteral("103"));
        // The order lines are loaded at the first products click, and the refused attempt has
        // already used that up. Clearing the flag makes the next click count as the first again.
        f.ProdutosMostrados = false;
        f.Mercadorias->click();
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
        EXPECT_EQ(itens(f), QStringList({"3|100|P1|AZUL|6|12.5|0.5|3|5|PARAFUSO|S", "4|103|P2||2|1.25|0|0|0|PORCA|S"}));
        EXPECT_EQ(f.ProximoItem, 5);
        // Once the lines are in, the supplier and the first order are locked along with their
        // lookup buttons, because changing them would leave items that belong to another purchase.
        EXPECT_FALSE(f.Edt_Fornec->isEnabled());
        EXPECT_FALSE(f.Edt_Pedido->isEnabled());
        EXPECT_FALSE(f.BtnFornecini->isEnabled());
        EXPECT_FALSE(f.BtnPedido->isEnabled());
        // A second click opens the window again but must not load the orders again: the items stay
        // at two instead of becoming four.
        f.Mercadorias->click();
        EXPECT_EQ(itens(f).size(), 2);
        EXPECT_EQ(janelas, 3);

        // The grid shows the items and edits none in place.
        ASSERT_EQ(f.DBGrid1->model()->rowCount(), 2);
        // Column 6 is the quantity. Its flags must not allow editing, and the keys 0 and Return
        // sent to the cell afterwards must leave QUANTFAT at 6.
        const QModelIndex quantidade = f.DBGrid1->model()->index(0, 6);
        EXPECT_FALSE(f.DBGrid1->model()->flags(quantidade) & Qt::ItemIsEditable);
        f.PageControl1->setCurrentWidget(f.TabProdutos);
        f.DBGrid1->setCurrentIndex(quantidade);
        QTest::keyClick(f.DBGrid1, Qt::Key_0);
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        EXPECT_EQ(f.ClientDataSetProdutos->fieldByName("QUANTFAT").asFloat(), 6.0);
        sai(f);
    });
}

TEST_F(DetalhesCabComprasTest, TheProductsButtonWantsSupplierStoreAndNote)
{
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        int janelas = 0;
        // The caption is checked inside the hook, so the check counts only if the hook runs; the
        // expectation of one opening near the end makes sure that it did.
        f.ListaProdutos = [&](TFrm_DetalhesCabCompras&, const QString& caption) {
            ++janelas;
            EXPECT_EQ(caption, "Produtos de compras da nota fiscal nº 31 do fornecedor ACME");
        };
        digitaESai(f.Edt_nota, QStringLiteral("31"));
        f.Mercadorias->click();
        EXPECT_EQ(script.lastText(), "Informe o código do fornecedor.");
        EXPECT_TRUE(f.Edt_Fornec->hasFocus());
        digitaESai(f.Edt_Fornec, QStringLiteral("10"));
        EXPECT_EQ(f.LblFornecedor1->text(), "ACME");
        // The note is emptied with the focus still on it, and click() does not move the focus. The
        // message therefore comes from the button's own check, whose text differs from the one
        // told when an empty note is left.
        f.Edt_nota->setFocus();
        f.Edt_nota->selectAll();
        QTest::keyClick(f.Edt_nota, Qt::Key_Backspace);
        f.Mercadorias->click();
        EXPECT_EQ(script.lastText(), "Informe o número do documento.");
        EXPECT_TRUE(f.Edt_nota->hasFocus());
        digitaESai(f.Edt_nota, QStringLiteral("31"));
        // The flag is set by hand to reach this refusal without loading an order with a different
        // price. The count of 0 that follows covers all three refusals: none of them opened the
        // window.
        f.PrecoDiferente = true;
        f.Mercadorias->click();
        EXPECT_EQ(script.lastText(), "Existem produtos com preços diferentes do Pedido de Compra");
        EXPECT_EQ(janelas, 0);
        f.PrecoDiferente = false;
        // The key P in a header field opens the products as the button does.
        f.Edt_Valor->setFocus();
        // The letter cannot be part of an amount, so the field has no use for it and it can serve
        // as a shortcut there.
        QTest::keyClick(f.Edt_Valor, Qt::Key_P);
        EXPECT_EQ(janelas, 1);
        EXPECT_TRUE(f.ProdutosMostrados);
        // Having shown the products is not enough for Salvar to appear; the instalments must be
        // confirmed too.
        EXPECT_FALSE(f.Salvar->isVisibleTo(&f));
        sai(f);
    });
}

// A purchase ready to save: supplier 10, note 31, one item, one instalment confirmed.
class SalvaCompraTest : public DetalhesCabComprasTest {
protected:
    // Fills the header and sets the hooks, but clicks neither button: the caller clicks
    // Mercadorias and then calls vencimentos before it can save. The item, 10 at 2.50, matches the
    // 25 typed as value. The billing page is brought to the front before its term is typed, since
    // a field on a hidden page cannot take the focus. The products hook adds its item to an empty
    // list only, so a second click does not double it.
    void prepara(TFrm_DetalhesCabCompras& f)
    {
        digitaESai(f.Edt_nota, QStringLiteral("31"));
        digitaESai(f.Edt_Fornec, QStringLiteral("10"));
        digitaESai(f.Edt_Valor, QStringLiteral("25"));
        f.PageControl1->setCurrentWidget(f.TabCobranca);
        digitaESai(f.Edt_Prazo[0], QStringLiteral("30"));
        f.PageControl1->setCurrentWidget(f.TabDados);
        f.ListaProdutos = [](TFrm_DetalhesCabCompras& h, const QString&) {
            if (h.ClientDataSetProdutos->isEmpty())
                incluiItem(h, "P1", "AZUL", 10, 2.5);
        };
        f.ListaParcelas = [](TFrm_DetalhesCabCompras&, const QString&) {};
    }
    // The instalments button, its question on the terms typed answered "Sim".
    void vencimentos(TFrm_DetalhesCabCompras& f)
    {
        // The answer is queued only when the question will be asked. A spare Yes would stay in the
        // queue and answer the next question, such as the confirmation of a save.
        if (f.PrazosAlterados)
            script.answer(ui::Button::Yes);
        f.Parcelas->click();
    }
};

TEST_F(SalvaCompraTest, TheSaveChecksRunInOrderWithTheirTexts)
{
    // Each step puts right what stopped the save before it, so the message told next belongs to a
    // later check. Inserting or moving a check in the form means moving its step here.
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        prepara(f);
        auto salva = [&] {
            script.clearMessages();
            // PageDown saves from a field even while the Salvar button is hidden, which is how the
            // checks for missing products and instalments can be reached. The messages are cleared
            // first, so the list returned belongs to this attempt alone.
            QTest::keyClick(f.Edt_Valor, Qt::Key_PageDown);
            return script.texts();
        };
        f.Edt_Valor->setFocus();
        EXPECT_EQ(salva(), QStringList{"Está compra está sem produtos."});
        f.Mercadorias->click();
        EXPECT_FALSE(f.Salvar->isVisibleTo(&f));
        f.Edt_Valor->setFocus();
        EXPECT_EQ(salva(), QStringList{"Está compra está sem vencimentos."});
        vencimentos(f);
        EXPECT_TRUE(f.Salvar->isVisibleTo(&f)) << "shown after the products window and confirmed instalments";

        // setDate changes the value without the focus leaving the field, so the field's own check
        // does not run and the one made by the save has to catch the date.
        f.Dtp_Emissao->setDate(QDate::currentDate().addDays(2));
        EXPECT_EQ(salva(), QStringList{"A data de emissão não pode ser maior do que a data do sistema."});
        f.Dtp_Emissao->setDate(QDate::currentDate());
        f.Dtp_Entrada->setDate(QDate::currentDate().addDays(2));
        EXPECT_EQ(salva(), QStringList{"A data de entrada não pode ser maior do que a data do sistema."});
        f.Dtp_Entrada->setDate(QDate::currentDate());

        // A term typed after the instalments were confirmed.
        f.PageControl1->setCurrentWidget(f.TabCobranca);
        digitaESai(f.Edt_Prazo[0], QStringLiteral("28"));
        // Changing a term from 30 to 28 makes the confirmed instalments out of date, so Salvar is
        // hidden again until they are recalculated.
        EXPECT_FALSE(f.Salvar->isVisibleTo(&f));
        f.Edt_Valor->setFocus();
        EXPECT_EQ(salva(), QStringList{"Você alterou os prazos de pagamento, clique em vencimentos para recalcular as parcelas."});
        // The flag is lowered by hand to get past the message about changed terms and reach the
        // check for a missing first term. Texts set from code do not raise it again, or the later
        // attempts could not reach the confirmation.
        f.PrazosAlterados = false;
        f.Edt_Prazo[0]->clear();
        EXPECT_EQ(salva(), QStringList{"Informe o primeiro prazo de pagamento."});
        f.Edt_Prazo[0]->setText(QStringLiteral("30"));

        // A product not registered, and a price that differs from the order's.
        incluiItem(f, "X9", "", 1, 1, QString());
        EXPECT_EQ(salva(), QStringList{"Existem 1 produto(s) não cadastrado(s). Entre em PRODUTOS e proceda o cadastramento"});
        f.ClientDataSetProdutos->last();
        f.ClientDataSetProdutos->remove();
        f.ClientDataSetProdutos->first();
        f.ClientDataSetProdutos->edit();
        // Here the difference is marked on the item itself, not by the form's PrecoDiferente flag
        // as in the products button test. The save has to find it among the items.
        f.ClientDataSetProdutos->fieldByName("PrUnitPedDif") = true;
        f.ClientDataSetProdutos->post();
        EXPECT_EQ(salva(), QStringList{"Existem produtos com preços diferentes do Pedido de Compra"});
        f.ClientDataSetProdutos->edit();
        f.ClientDataSetProdutos->fieldByName("PrUnitPedDif") = false;
        f.ClientDataSetProdutos->post();

        // No to the confirmation writes nothing.
        script.answer(ui::Button::No);
        EXPECT_EQ(salva(), QStringList{"Confirma a gravação ?"});
        EXPECT_TRUE(gravado("select NDOCUM from CABCOMPRAS where NDOCUM = '31'").isEmpty());
        sai(f);
    });
}

// The first order is checked again at the save as the second and third are: served at another
// workstation after it was loaded, it stops the save and nothing is written.
TEST_F(SalvaCompraTest, AFirstOrderServedMeanwhileStopsTheSave)
{
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        digitaESai(f.Edt_nota, QStringLiteral("31"));
        digitaESai(f.Edt_Pedido, QStringLiteral("100"));
        f.BtncarregaPedido->click();
        ASSERT_EQ(f.Edt_Fornec->text(), "10");
        // The value is typed after the order is loaded because loading sets it to zero. 75 is the
        // order's pending line, 6 at 12.50.
        digitaESai(f.Edt_Valor, QStringLiteral("75"));
        // Both hooks are empty: the items come from the order itself at the products click, not
        // from the window.
        f.ListaProdutos = [](TFrm_DetalhesCabCompras&, const QString&) {};
        f.ListaParcelas = [](TFrm_DetalhesCabCompras&, const QString&) {};
        f.Mercadorias->click();
        ASSERT_FALSE(f.ClientDataSetProdutos->isEmpty());
        vencimentos(f);
        ASSERT_TRUE(f.Salvar->isVisibleTo(&f));
        // The change is made straight in the database, behind the form's back. The entry still
        // shows the order as loaded, so only a fresh read at the save can notice it.
        tdb.exec("update CABPEDFORN set SITUACAO = 'A' where NPEDIDO = 100");
        script.clearMessages();
        f.Salvar->click();
        // No answer is queued and no confirmation appears in the texts: the order is checked
        // before the clerk is asked.
        EXPECT_EQ(script.texts(), QStringList{"Pedido inexistente ou já atendido."});
        EXPECT_TRUE(f.isVisible());
        sai(f);
    });
    EXPECT_TRUE(gravado("select NDOCUM from CABCOMPRAS where NDOCUM = '31'").isEmpty());
}

TEST_F(SalvaCompraTest, TheHeaderRowIsStoredColumnByColumn)
{
    bool lancado = false;
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        prepara(f);
        digitaESai(f.Edt_Pedido, QStringLiteral("103"));
        digitaESai(f.edt_Pedido2, QStringLiteral("100"));
        digitaESai(f.Edt_Transportador, QStringLiteral("20"));
        digitaESai(f.Edt_CfOp, QStringLiteral("1102"));
        // Typed in lower case on purpose: the row stored must hold C2.
        digitaESai(f.Edt_Centro, QStringLiteral("c2"));
        digitaESai(f.Edt_Modelo, QStringLiteral("1"));
        digitaESai(f.Edt_serie, QStringLiteral("U"));
        const struct {
            TCurencyEdit* edit;
            const char* valor;
        } valores[] = {{f.Edt_BaseIcms, "100"},   {f.Edt_ValIcms, "18"},    {f.Edt_baseIcmsSubst, "90"},
                       {f.Edt_ValIcmsSubst, "9"}, {f.Edt_Valor, "25"},      {f.Edt_Frete, "4"},
                       {f.Edt_ValSeguro, "1"},     {f.Edt_ValOutrasDesp, "2"}, {f.edt_ValIpi, "3"},
                       {f.Edt_Desconto, "1,5"}};
        for (const auto& v : valores)
            digitaESai(v.edit, QString::fromLatin1(v.valor));
        f.RgPagar->Item(0)->setFocus();
        QTest::keyClick(f.RgPagar->Item(0), Qt::Key_Space);
        f.CbxFrete->setCurrentIndex(2);
        f.PageControl1->setCurrentWidget(f.TabCobranca);
        // The second term is left out, so the row must hold 30, null and 90: terms keep their own
        // columns and do not move up to fill the gap.
        digitaESai(f.Edt_Prazo[2], QStringLiteral("90"));
        f.Mercadorias->click();
        vencimentos(f);
        // The replacement does the real posting and then looks at the database before control
        // returns to the save. It is the one point where the header can be seen both from inside
        // the transaction and from outside it.
        f.Lancamento = [&](Transaction& t, const CompraLancada& compra) {
            lancado = true;
            GravaCompra(t, compra);
            EXPECT_TRUE(f.LblStatus->isVisible());
            // The header is there, in the same transaction, not yet committed.
            Query q(t.database(), t);
            q.setSql("select count(*) from CABCOMPRAS where CDFRN = 10 and NDOCUM = '31'");
            q.open();
            EXPECT_EQ(q.field(0).asInteger(), 1);
            // The same row is invisible to gravado, which reads outside the transaction. If the
            // header were committed on its own before the posting, it would already show here.
            EXPECT_TRUE(gravado("select NDOCUM from CABCOMPRAS where NDOCUM = '31'").isEmpty());
        };
        script.clearMessages();
        script.answer(ui::Button::Yes);   // "Confirma a gravação ?"
        // The answers are used in the order queued, Yes for the confirmation and No for the
        // printing, so changing the order of the two questions in the form would break the save
        // here.
        script.answer(ui::Button::No);    // "Deseja imprimir a compra agora ?"
        f.Salvar->click();
        EXPECT_EQ(script.texts(), QStringList({"Confirma a gravação ?", "Deseja imprimir a compra agora ?"}));
    });
    // Without this the expectations inside the replaced posting would count for nothing if the
    // save never called it.
    EXPECT_TRUE(lancado);
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    // The total is 25 - 1.50 + 4 freight + 1 insurance + 2 other + 3 IPI + 9 substitution = 42.50.
    // The carrier goes to CDFRNFRETE, while CD_TRANSPORTADOR stays null. The one argument, today,
    // fills the three places marked %1: issue, entry and registration dates.
    EXPECT_EQ(gravado("select CDFRN, NDOCUM, CDLOJA, NPEDIDO, NPEDIDO2, NPEDIDO3, DTEMISSAO, DTENTR, DTSAIDA, TIPO, PAGAR,"
                      " TIPOFRETE, TPFRETE, FRETE, CDFRNFRETE, CD_TRANSPORTADOR, VALFRETE, SUBTOTALNF, DESCONTO, IPI, ICMS,"
                      " BASEICMS, BASESUBST, VALORSUBST, VALSEGURO, OUTRASDESP, VLPIS, TOTALNOTA, ENCARGOS, TIPOCOMPRA,"
                      " CDCUSTO, PRAZO1, PRAZO2, PRAZO3, PRAZO12, CFOP, MODELO, SERIE, CHV_NFE, USUARIOCAD, USUARIOALT,"
                      " CIFFOB, cast(DATACAD as date) from CABCOMPRAS where NDOCUM = '31'"),
              QStringList{QStringLiteral("10|31|001|103|100|<null>|%1|%1|<null>|1|S|1|2|4.00|20|<null>|<null>|25.00|1.50|"
                                         "3.00|18.00|100.00|90.00|9.00|1.00|2.00|0.00|42.50|<null>|<null>|C2|30|<null>|90|"
                                         "<null>|1102|1|U|<null>|ANA|<null>|<null>|%1")
                              .arg(hoje)});
}

// A purchase is never altered (its list deletes it with its reversal), so its header goes round
// through the entry's field table as it is entered: a stored purchase with a distinct value in every
// column the entry writes is shown in a new entry through the table, the stored one is taken away
// (as its deletion would) and the entry saved unchanged, as the clerk saves it: the row stored again
// holds every column as it was. Each kind of freight has its row, since it changes the note's total.
// The columns the entry never writes are named, so that a new header column is declared in the
// table or named here.
TEST_F(SalvaCompraTest, AStoredHeaderShownThroughTheTableAndEnteredAgainKeepsEveryColumn)
{
    // USUARIOCAD and DATACAD are in this list although a saved purchase holds them, as the column
    // test shows with ANA and today: the field table does not carry them, so they cannot be
    // compared with the row stored earlier.
    const QStringList naoEscritas{"CD_TRANSPORTADOR", "CIFFOB", "DATAALT", "DATACAD", "DTAUT_NFE", "DTSAIDA", "ENCARGOS",
                                  "PROT_NFE", "TIPOCOMPRA", "USUARIOALT", "USUARIOCAD", "VALFRETE"};
    const struct {
        const char* nome;
        int nota;
        int pedido;              // the first of its three pending orders
        const char* tipoFrete;   // TIPOFRETE: "0" billed apart by the carrier, "1" in the note
        const char* tpFrete;     // TPFRETE: the payer's code
        const char* total;       // 1000 - 15 + 40 (in the note only) + 3 + 9 + 4 + 50
    } casos[] = {{"frete na nota", 77, 110, "1", "2", "1091.00"}, {"frete por conhecimento", 78, 120, "0", "3", "1051.00"}};
    const QString emissao = QDate::currentDate().addDays(-3).toString(Qt::ISODate);
    const QString entrada = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nota = QString::number(c.nota);
        // Its three orders, pending for the supplier and the store; the purchase serves them.
        for (int p = c.pedido; p < c.pedido + 3; ++p)
            tdb.exec(QStringLiteral("insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO, PRAZO1) values (%1, 10, '001', 'P', 30)").arg(p));
        // The key is built with the case's note number and with the 4 and the 55 that the row also
        // holds in SERIE and MODELO, so key and header agree.
        const QString chave = ChaveNotaXml("11222333000181", c.nota, "2601", 4, "55");
        // The texts fill %1 to %7 in one call, and the numbers then take the lowest mark left, one
        // at a time: for note 77, %8 to %10 become orders 110, 111 and 112. Values differ from
        // column to column, with terms from 10 to 120, so two columns swapped in the field table
        // would show.
        tdb.exec(QStringLiteral(
                     "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, NPEDIDO, NPEDIDO2, NPEDIDO3, DTEMISSAO, DTENTR, TIPO, PAGAR,"
                     " TIPOFRETE, TPFRETE, FRETE, CDFRNFRETE, SUBTOTALNF, DESCONTO, IPI, ICMS, BASEICMS, BASESUBST, VALORSUBST,"
                     " VALSEGURO, OUTRASDESP, VLPIS, VLCOFINS, VLPISST, VLCOFINSST, TOTALNOTA, CDCUSTO, PRAZO1, PRAZO2, PRAZO3,"
                     " PRAZO4, PRAZO5, PRAZO6, PRAZO7, PRAZO8, PRAZO9, PRAZO10, PRAZO11, PRAZO12, CFOP, MODELO, SERIE, CHV_NFE)"
                     " values (10, '%7', '001', %8, %9, %10, '%1', '%2', '0', 'S', '%3', '%4', 40, 20, 1000, 15, 50, 144,"
                     " 800, 90, 9, 3, 4, 6.5, 30.25, 1.75, 8.05, %5, 'C2', 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120,"
                     " '1102', '55', '4', '%6')")
                     .arg(emissao, entrada, QLatin1String(c.tipoFrete), QLatin1String(c.tpFrete), QLatin1String(c.total), chave, nota)
                     .arg(c.pedido)
                     .arg(c.pedido + 1)
                     .arg(c.pedido + 2));
        // Reads the row over a new connection each time, so it sees what was committed and nothing
        // held by the form. Nulls become a mark of their own, to tell them from empty texts, and a
        // missing row gives an empty map.
        auto colunas = [&] {
            auto outra = tdb.connectAgain();
            Query q(*outra);
            q.setSql("select * from CABCOMPRAS where CDFRN = 10 and NDOCUM = :NDOCUM");
            q.setParam("NDOCUM", nota);
            q.open();
            QMap<QString, QString> r;
            if (!q.eof())
                for (int i = 0; i < q.fieldCount(); ++i)
                    r.insert(q.field(i).name(), q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
            return r;
        };
        const QMap<QString, QString> guardado = colunas();
        ASSERT_FALSE(guardado.isEmpty());

        abreCompra([&](TFrm_DetalhesCabCompras& f) {
            QStringList daTabela;
            for (const CampoTela& campo : f.CamposCabecalho())
                daTabela << QString::fromLatin1(campo.coluna);
            for (auto it = guardado.cbegin(); it != guardado.cend(); ++it) {
                // The two answers must differ: a column belongs either to the field table or to
                // the list of those not written. One in neither, as a newly added column would be,
                // fails here, and so does one in both.
                EXPECT_NE(daTabela.contains(it.key()), naoEscritas.contains(it.key())) << it.key().toStdString();
                // A column left null in the fixture would compare equal after the save even if the
                // table failed to carry it, so each column of the table needs a value here.
                if (daTabela.contains(it.key()))
                    EXPECT_NE(it.value(), "<null>") << "the fixture leaves a column empty: " << it.key().toStdString();
            }
            {
                // The block ends the query's life before the row is deleted. What the form holds
                // from here on is what the field table put in its widgets.
                Query q(dm->DbQuiroval);
                q.setSql("select * from CABCOMPRAS where CDFRN = 10 and NDOCUM = :NDOCUM");
                q.setParam("NDOCUM", nota);
                q.open();
                PreencheCamposTela(f.CamposCabecalho(), q);
                q.close();
            }
            // The row must go before the save: supplier 10 and this note number would otherwise be
            // a duplicate, and a row left behind could be mistaken for the new one in the final
            // comparison.
            tdb.exec(QStringLiteral("delete from CABCOMPRAS where CDFRN = 10 and NDOCUM = '%1'").arg(nota));
            f.ListaProdutos = [](TFrm_DetalhesCabCompras& h, const QString&) {
                if (h.ClientDataSetProdutos->isEmpty())
                    incluiItem(h, "P2", "", 4, 2.5, QStringLiteral("PORCA"));
            };
            f.ListaParcelas = [](TFrm_DetalhesCabCompras&, const QString&) {};
            f.Mercadorias->click();
            // No answer is queued for a question about the terms: they were filled through the
            // table and not typed, so the button is expected not to ask.
            f.Parcelas->click();
            ASSERT_TRUE(f.Salvar->isVisibleTo(&f)) << script.texts().join('|').toStdString();
            script.clearMessages();
            script.answer(ui::Button::Yes);   // "Confirma a gravação ?"
            script.answer(ui::Button::No);    // "Deseja imprimir a compra agora ?"
            f.Salvar->click();
            EXPECT_EQ(script.texts(), QStringList({"Confirma a gravação ?", "Deseja imprimir a compra agora ?"}));
            if (f.isVisible())
                sai(f);
        });
        // If the save stored nothing, this map is empty and value() gives an empty text for each
        // column, so the comparison fails instead of passing unnoticed.
        const QMap<QString, QString> gravadoDeNovo = colunas();
        for (auto it = guardado.cbegin(); it != guardado.cend(); ++it)
            if (!naoEscritas.contains(it.key()))
                EXPECT_EQ(gravadoDeNovo.value(it.key()), it.value()) << it.key().toStdString();
    }
}

TEST_F(SalvaCompraTest, AFailureAfterTheHeaderInsertLeavesNoRowAndTheFormOpen)
{
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        prepara(f);
        f.Mercadorias->click();
        vencimentos(f);
        // The failure after the header insert, inside the posting.
        f.Lancamento = [](Transaction& t, const CompraLancada& compra) {
            GravaCompra(t, compra);
            throw ErroDeEntrada(QStringLiteral("falha forçada"));
        };
        // One answer is enough: the failure comes before the question about printing.
        script.answer(ui::Button::Yes);
        f.Salvar->click();
        EXPECT_TRUE(script.texts().contains("falha forçada")) << script.texts().join('|').toStdString();
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(f.LblStatus->isVisible());
        // The item typed must survive the failure along with the open form, so that the clerk can
        // try again without entering the purchase a second time.
        EXPECT_EQ(itens(f).size(), 1);
        // Read over the program's own connection, which would still show the row if the failed
        // save had left its work there.
        Query q(dm->DbQuiroval);
        q.setSql("select count(*) from CABCOMPRAS where NDOCUM = '31'");
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), 0);
        // Repeated without the failure, it is stored.
        f.Lancamento = GravaCompra;
        script.answer(ui::Button::Yes);
        script.answer(ui::Button::No);
        f.Salvar->click();
    });
    // One row and no more: the first attempt left nothing and the second stored the purchase once.
    EXPECT_EQ(gravado("select CDFRN, NDOCUM from CABCOMPRAS where NDOCUM = '31'"), QStringList{"10|31"});
}

} // namespace
