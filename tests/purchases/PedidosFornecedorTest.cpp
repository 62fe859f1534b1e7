// Purchase orders on a real database, opened from their menu entry and typed into as a clerk does:
// the new order with its balances, the alteration that moves only the differences, the save that
// fails as a whole, the item dialog's checks and IPI, the deletes of an item and of an order, the
// read-only served order and the purchase-order sheet.
#include "tests/purchases/AmbienteCompras.h"

#include "core/CurencyEdit.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "platform/Report.h"
#include "platform/ReportPreview.h"
#include "purchases/RegrasPedidosFornecedor.h"
#include "purchases/Unt_CabPedForn.h"
#include "purchases/Unt_ConsPedForn.h"
#include "purchases/Unt_DetalhesPedForn.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QPlainTextEdit>

namespace {

// Drives the windows through nested callbacks: naListaDePedidos opens the list, noPedido opens one
// order from it, and a script.onForm driver handles the line dialog. Each driver is queued before
// the click or key that opens its window, because the test body only goes on once that window is
// done. Expectations are then read back from the database as rows joined with "|", so they test
// what was stored as well as what was on screen.
class PedidosFornecedorTest : public AmbienteCompras {
protected:
    // Googletest builds a new fixture for each test, so this data is laid afresh every time, on
    // top of what AmbienteCompras has already put in.
    PedidosFornecedorTest()
    {
        RegistraJanelasPedidosFornecedor();
        // Order 300 goes straight into the tables without raising PEDFORN in MERLOJ, which is why
        // deleting its lines later takes the balances below zero (P2: 4 - 10 = -6). Its TOTPEDIDO
        // of 1 is not the sum of its lines, so a test can tell when the total was really
        // rewritten. Its IPI of 0 on P1 differs from the 10 % of the product, so a recalculation
        // shows as well.
        tdb.exec("update MERCAD set IPICOMPRA = 10, VALORIPI = 3, CDMRCFRN = 'FAB-P1', MARCA = 'MARCA UM' where CDMRC = 'P1';"
                 "update MERLOJ set PRUNIT = 4.75, ESTMIN = 2, PEDCLIE = 1 where CDMRC = 'P1' and COR = 'AZUL' and LOJA = '001';"
                 "insert into CIDADE (CODCID, CIDADE) values (5, 'NITEROI');"
                 "update LOJA set CODCID = 5, ENDERECO = 'RUA DO PORTO', NUMERO = 12, ESTADO = 'RJ', CEP = '24000000',"
                 " CGC = '11222333000181', INSCEST = '778899' where CDLOJA = '001';"
                 "update FORNEC set CONTATO = 'MARIA', TELEFONE = '2133334444' where CDFRN = 20;"
                 "set generator GEN_PEDFORN to 400;"
                 // Order 300: three pending lines of supplier 10 with carrier 20 and terms 30 and 60.
                 "insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO, DTPEDIDO, TOTPEDIDO, PRAZO1, PRAZO2, CDFRNFRETE, OBS)"
                 " values (300, 10, '001', 'P', '2026-02-01', 1, 30, 60, 20, 'ENTREGAR PELA MANHA');"
                 "insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND, PRUNIT, DESCONTO, IPI,"
                 " SITUACAO, DTPREVENTR) values (300, 10, '001', 'P1', 'AZUL', 10, 0, 5, 0.5, 0, 'P', '2026-03-01');"
                 "insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND, PRUNIT, DESCONTO, IPI,"
                 " SITUACAO, DTPREVENTR) values (300, 10, '001', 'P2', '', 10, 0, 1.25, 0, 0, 'P', '2026-03-02');"
                 "insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND, PRUNIT, DESCONTO, IPI,"
                 " SITUACAO, DTPREVENTR) values (300, 10, '001', 'P1', 'VERDE', 4, 0, 5, 0, 0, 'P', '2026-03-03');"
                 // Order 301: a line served back below zero by a purchase that names the order second.
                 "insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO) values (301, 11, '001', 'P');"
                 "insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND, PRUNIT, SITUACAO)"
                 " values (301, 11, '001', 'P2', '', 6, -1, 2, 'P');"
                 "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, NPEDIDO2) values (11, '777', '001', 301)");
        // Tests compare script.texts() with whole lists, so nothing raised during the setup may
        // remain in it.
        script.clearMessages();
    }
    // The balance on order and the expected date of each product and colour in store 001. With the
    // data of the fixture the balances start at 9 for P1 AZUL, 2 for P1 VERDE and 4 for P2.
    QStringList balancos() { return gravado("select CDMRC, COR, PEDFORN, DTPREV from MERLOJ where LOJA = '001' order by CDMRC, COR"); }
    // Ordered by SEQUENCIA, so the rows come in the order the lines were inserted: for order 300,
    // P1 AZUL, P2, P1 VERDE. One test relies on this and takes P2 by its index 1.
    QStringList itensGravados(int pedido)
    {
        return gravado(QStringLiteral("select CDMRC, COR, QUANTPED, PRUNIT, IPI, SITUACAO, DTPREVENTR from MERCPEDFORNEC "
                                      "where NPEDIDO = %1 order by SEQUENCIA")
                           .arg(pedido));
    }
    void naListaDePedidos(std::function<void(TFrm_ConsPedForn&)> drive)
    {
        naLista<TFrm_ConsPedForn>(QStringLiteral("PedidosFornecedores"), std::move(drive));
    }
    // The order `pedido` of the list opened in the header, driven by `drive`, which closes it.
    void noPedido(TFrm_ConsPedForn& l, int pedido, std::function<void(TFrm_CabPedForn&)> drive)
    {
        // A `pedido` of 0 means a new order: the list is left as it is and the include button is
        // clicked instead of the alter button.
        if (pedido) {
            // The list as it first opens leaves out a served order such as 102; this choice brings
            // it in, so that locate can find an order of either situation.
            l.RgSituacao->Item(2)->click();
            ASSERT_TRUE(l.Qr_Lista->locate(QStringLiteral("NPEDIDO"), pedido));
        }
        // Queued before the click, since the header window runs inside it. If locate failed above,
        // the ASSERT has already left this helper and no driver stays behind.
        script.onForm<TFrm_CabPedForn>(std::move(drive));
        (pedido ? l.TFrameBase1->TbAlterar : l.TFrameBase1->TbIncluir)->click();
        // Zero shows that the header window did open and used up its driver; without this check a
        // click that opened nothing would skip every expectation inside `drive` unnoticed.
        EXPECT_EQ(script.pendingForms(), 0);
    }
    // Leaves the dataset's cursor on the line found, which is what the alter and delete buttons
    // and the grid's keys then act on. If there is no such line the failure is recorded but the
    // test goes on, with the cursor past the last row.
    static void naLinha(TFrm_CabPedForn& f, const char* produto, const char* cor)
    {
        MemTable& t = *f.ClientDataSet;
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName("CDMRC").asString() == QLatin1String(produto) && t.fieldByName("cor").asString() == QLatin1String(cor))
                return;
        ADD_FAILURE() << "no line " << produto << " " << cor;
    }
    // The clerk alters line P1 AZUL to the price 6 and saves the order, its messages cleared first.
    void salvaComPrecoDoAzul(TFrm_CabPedForn& f)
    {
        // The tests that use this have another workstation touch P1 VERDE, so the clerk's own
        // change is on a different line. The price of P1 AZUL in the database then tells whether
        // any part of the save went through: 5.0000 if it was refused, 6.0000 if it was written.
        naLinha(f, "P1", "AZUL");
        script.onForm<TFrm_DetalhesPedForn>([&](TFrm_DetalhesPedForn& d) {
            digitaESai(d.Edt_Preco, QStringLiteral("6"));
            d.TFrame21->Btn_Salvar->click();
        });
        f.TFrameBotoesDeBaixo1->Btn_Alterar->click();
        // Cleared after the dialog and before the save, so that script.texts() afterwards holds
        // the messages of the save alone.
        script.clearMessages();
        f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
    }
    // The lines on screen: "product|colour|ordered|price|IPI|total|situation".
    static QStringList linhas(TFrm_CabPedForn& f)
    {
        // Walks the dataset to its end, so the cursor is no longer on a line afterwards; a caller
        // that wants to alter one must call naLinha again.
        QStringList r;
        MemTable& t = *f.ClientDataSet;
        for (t.first(); !t.eof(); t.next()) {
            QStringList c;
            for (const char* campo : {"CDMRC", "cor", "QuantPed", "PrUnit", "IPI", "TOTAL", "Situacao"})
                c << t.fieldByName(QLatin1String(campo)).asString();
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    void sai(TFrm_DetalhesPedForn& d)
    {
        // The answer is queued first because the question comes up inside the click on the exit
        // button.
        script.answer(ui::Button::Yes);
        d.TFrame21->_SairGrp->click();
    }
};

// Follows one order from the typed lines to the three tables it writes: the header numbered from
// the generator, the lines, and the store's balance of each colour.
TEST_F(PedidosFornecedorTest, ANewOrderTypedLineByLineIsNumberedAndRaisesEachColoursBalance)
{
    naListaDePedidos([&](TFrm_ConsPedForn& l) {
        noPedido(l, 0, [&](TFrm_CabPedForn& f) {
            EXPECT_TRUE(f.windowTitle().startsWith("Inclusão de pedido de compra da empresa: 001"));
            // The store is that of the session and cannot be chosen here, so the order can only be
            // for 001.
            EXPECT_EQ(f.Comboempresa->text(), "001");
            EXPECT_FALSE(f.Comboempresa->isEnabled());
            digitaESai(f.Edt_Fornec, QStringLiteral("10"));
            EXPECT_EQ(f.LblFornecedor1->text(), "ACME");
            digitaESai(f.Edt_prazo[0], QStringLiteral("30"));
            script.onForm<TFrm_DetalhesPedForn>([&](TFrm_DetalhesPedForn& d) {
                EXPECT_EQ(d.windowTitle(), "Inclusão de produtos");
                // A product without a row in the store is refused and emptied.
                digitaESai(d.Edt_Merc, QStringLiteral("X9"));
                EXPECT_EQ(script.lastText(), "Este produto não foi cadastrado na empresa acima.");
                EXPECT_TRUE(d.Edt_Merc->text().isEmpty());
                // Typed with a decimal comma, as on screen; the dataset and the database give the
                // same numbers back with a point (2,7 becomes 2.7).
                const struct {
                    const char* produto;
                    const char* cor;
                    const char* quantidade;
                    const char* preco;
                } linhasTipadas[] = {{"P1", "AZUL", "2,7", "5"}, {"P1", "VERDE", "3", "4"}, {"P2", "", "7", "1,25"}};
                // The product is typed first because leaving its code fills in the first colour
                // and the price of the store. The later fields then replace these: for the second
                // line AZUL and 4,75 give way to VERDE and 4.
                for (const auto& c : linhasTipadas) {
                    digitaESai(d.Edt_Merc, QString::fromLatin1(c.produto));
                    digitaESai(d.Edt_Cor, QString::fromLatin1(c.cor));
                    digitaESai(d.Edt_Qtde, QString::fromLatin1(c.quantidade));
                    digitaESai(d.Edt_Preco, QString::fromLatin1(c.preco));
                    d.TFrame21->Btn_Salvar->click();
                    EXPECT_TRUE(d.isVisible()) << "the dialog waits for the next product";
                    EXPECT_TRUE(d.Edt_Merc->text().isEmpty());
                }
                // A second line of one product and colour, and a zero price, are refused.
                struct Recusa {
                    const char* cor;
                    const char* preco;
                    const char* mensagem;
                } recusas[] = {{"AZUL", "9", "Este produto com esta embalagem já está no pedido."},
                               {"VERDE", "0", "O preço não foi informado."}};
                // The second case also repeats a line, since P1 VERDE is already in the order, yet
                // the message expected is the one about the price. The price is therefore checked
                // before the repeated product, and swapping the two checks would break this test.
                for (const Recusa& r : recusas) {
                    digitaESai(d.Edt_Merc, QStringLiteral("P1"));
                    digitaESai(d.Edt_Cor, QString::fromLatin1(r.cor));
                    digitaESai(d.Edt_Qtde, QStringLiteral("1"));
                    digitaESai(d.Edt_Preco, QString::fromLatin1(r.preco));
                    script.clearMessages();
                    d.TFrame21->Btn_Salvar->click();
                    EXPECT_EQ(script.lastText(), QString::fromUtf8(r.mensagem));
                }
                // The refused line is still typed in the dialog, so leaving it has to be
                // confirmed.
                sai(d);
            });
            f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
            // The total of a line is quantity times price plus the IPI at the product's rate. For
            // P1 AZUL, 2,7 x 5 = 13,50 and 10 % of it is 1,35, giving 14,85; the VALORIPI of 3 on
            // the product plays no part. P2 has no IPI, so 7 x 1,25 stays 8,75. Together they make
            // the 36,80 of the label.
            EXPECT_EQ(linhas(f), QStringList({"P1|AZUL|2.7|5|1.35|14.85|P", "P1|VERDE|3|4|1.2|13.20|P", "P2||7|1.25|0|8.75|P"}));
            EXPECT_EQ(f.LblTotal->text(), "36,80");
            EXPECT_TRUE(f.TFrameBotoesDeBaixo1->Btn_Salvar->isVisible());
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        });
    });
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    // The fixture sets the generator to 400, so the first new order is 401 and the filter leaves
    // out those already there. Only the first term was typed, and the second is stored as null
    // rather than as zero.
    EXPECT_EQ(gravado("select NPEDIDO, CDFRN, CDLOJA, SITUACAO, FRETE, TOTPEDIDO, PRAZO1, PRAZO2, USUARIOCADI from CABPEDFORN "
                      "where NPEDIDO > 400"),
              QStringList{"401|10|001|P|0.00|36.80|30|<null>|ANA"});
    EXPECT_EQ(gravado("select CDMRC, COR, QUANTPED, SITUACAO, DTULTATEND from MERCPEDFORNEC where NPEDIDO = 401 order by SEQUENCIA"),
              QStringList({"P1|AZUL|2.7|P|" + hoje, "P1|VERDE|3|P|" + hoje, "P2||7|P|" + hoje}));
    // Each balance rises by what was ordered: 9 + 2,7 = 11,7 for AZUL, 2 + 3 = 5 for VERDE and 4 +
    // 7 = 11 for P2. The delivery date was not touched in the dialog, so today's date goes to the
    // store as the expected one.
    EXPECT_EQ(gravado("select CDMRC, COR, PEDFORN, DTPREV from MERLOJ where LOJA = '001' order by CDMRC, COR"),
              QStringList({"P1|AZUL|11.7|" + hoje, "P1|VERDE|5|" + hoje, "P2||11|" + hoje}));
}

// One editor is saved twice: first with a line the database refuses, then corrected. The second
// save must still carry the changes made before the failure, so the editor may not take them as
// saved when the transaction is undone.
TEST_F(PedidosFornecedorTest, AnAlterationMovesOnlyTheDifferenceAndAFailureLeavesEverythingAsItWas)
{
    const QStringList antes = balancos();
    // A quantity of 100 or more the database refuses: the third line fails after two were written.
    tdb.exec("alter table MERCPEDFORNEC add constraint CK_PEDFORN_TESTE check (QUANTPED < 100)");
    naListaDePedidos([&](TFrm_ConsPedForn& l) {
        noPedido(l, 300, [&](TFrm_CabPedForn& f) {
            EXPECT_TRUE(f.windowTitle().startsWith("Alteração de pedido de compra da empresa: "));
            EXPECT_FALSE(f.TFrameBotoesDeBaixo1->Btn_Salvar->isVisible());
            // The IPI of the line from the purchase IPI rate: 10 × (5,00 − 0,50) at 10 %.
            naLinha(f, "P1", "AZUL");
            // Nothing is typed here: saving the dialog is enough to recalculate the IPI, which is
            // stored as 0 for this line.
            script.onForm<TFrm_DetalhesPedForn>([&](TFrm_DetalhesPedForn& d) {
                // An existing line keeps its product; only its other values can be altered.
                EXPECT_FALSE(d.Edt_Merc->isEnabled());
                EXPECT_EQ(d.Edt_PercIpi->text(), "10,00");
                d.TFrame21->Btn_Salvar->click();
            });
            f.TFrameBotoesDeBaixo1->Btn_Alterar->click();
            naLinha(f, "P1", "AZUL");
            // The dialog changes the dataset on screen only. 10 x 4,50 = 45,00 plus 4,50 of IPI
            // makes 49,50, while the database still has an IPI of 0 until the order is saved.
            EXPECT_EQ(f.ClientDataSet->fieldByName("IPI").asFloat(), 4.5);
            EXPECT_EQ(f.ClientDataSet->fieldByName("TOTAL").asFloat(), 49.5);
            // 10 → 12 on P2; then 100 on P1 VERDE fails the save.
            naLinha(f, "P2", "");
            script.onForm<TFrm_DetalhesPedForn>([&](TFrm_DetalhesPedForn& d) {
                digitaESai(d.Edt_Qtde, QStringLiteral("12"));
                d.TFrame21->Btn_Salvar->click();
            });
            // Return on the grid opens the same dialog as the alter button, for the line under the
            // cursor.
            QTest::keyClick(f.Dbg_Grid, Qt::Key_Return);
            naLinha(f, "P1", "VERDE");
            script.onForm<TFrm_DetalhesPedForn>([&](TFrm_DetalhesPedForn& d) {
                digitaESai(d.Edt_Qtde, QStringLiteral("100"));
                d.TFrame21->Btn_Salvar->click();
            });
            QTest::keyClick(f.Dbg_Grid, Qt::Key_Return);
            // Read just before the save, as the state it must go back to. The total and the user
            // of the alteration are included because a header written before the third line failed
            // would show here.
            const QStringList cabecalho = gravado("select TOTPEDIDO, USUARIOALTI from CABPEDFORN where NPEDIDO = 300");
            const QStringList itens = itensGravados(300);
            script.clearMessages();
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
            EXPECT_TRUE(f.isVisible()) << "the failed save keeps the order on screen";
            EXPECT_FALSE(script.texts().isEmpty());
            EXPECT_EQ(gravado("select TOTPEDIDO, USUARIOALTI from CABPEDFORN where NPEDIDO = 300"), cabecalho);
            EXPECT_EQ(itensGravados(300), itens);
            // P2 had gone from 10 to 12 before the failure, so a balance raised line by line
            // outside the transaction would now read 6 instead of 4.
            EXPECT_EQ(balancos(), antes);
            // Now as a clerk corrects it: 4 again, a new price and a new delivery date.
            naLinha(f, "P1", "VERDE");
            script.onForm<TFrm_DetalhesPedForn>([&](TFrm_DetalhesPedForn& d) {
                // The line on screen still holds the refused 100, as the failed save did not put
                // the old values back.
                digitaESai(d.Edt_Qtde, QStringLiteral("4"));
                digitaESai(d.Edt_Preco, QStringLiteral("6"));
                d.Dtp_Data->setFocus();
                // The digits fill day, month and year in turn, so typing has to start in the day
                // section: 20042026 becomes 2026-04-20.
                d.Dtp_Data->setSelectedSection(QDateTimeEdit::DaySection);
                digita(d.Dtp_Data, QStringLiteral("20042026"));
                d.TFrame21->Btn_Salvar->click();
            });
            f.TFrameBotoesDeBaixo1->Btn_Alterar->click();
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        });
    });
    // P2's 12 and P1 AZUL's IPI of 4.50 were entered before the failed save and are written by
    // this second one. For P1 VERDE, 4 x 6 = 24 at 10 % gives the 2.40.
    EXPECT_EQ(itensGravados(300), QStringList({"P1|AZUL|10|5.0000|4.50|P|2026-03-01", "P2||12|1.2500|0.00|P|2026-03-02",
                                               "P1|VERDE|4|6.0000|2.40|P|2026-04-20"}));
    // 49,50 for P1 AZUL, 12 x 1,25 = 15,00 for P2 and 24,00 + 2,40 = 26,40 for P1 VERDE add up to
    // 90,90.
    EXPECT_EQ(gravado("select TOTPEDIDO, USUARIOALTI from CABPEDFORN where NPEDIDO = 300"), QStringList{"90.90|ANA"});
    // Only P2 moves, by 12 - 10: from 4 to 6. P1 VERDE went to 100 and back to 4, which against
    // the stored quantity is no difference, so its balance stays at 2 and just the date follows
    // the line.
    EXPECT_EQ(balancos(), QStringList({"P1|AZUL|9|2026-03-01", "P1|VERDE|2|2026-04-20", "P2||6|2026-03-02"}));
}

// Purchases posted at another workstation while the order is open stay served: the save moves a
// served quantity only by what the clerk changed in it, and the situation follows what is stored.
TEST_F(PedidosFornecedorTest, SavingAnOpenOrderKeepsWhatPurchasesServedMeanwhile)
{
    // Set before the order is opened, so 4 is the served quantity the editor reads and later
    // measures the clerk's change against.
    tdb.exec("update MERCPEDFORNEC set QUANTATEND = 4 where NPEDIDO = 300 and CDMRC = 'P2'");
    naListaDePedidos([&](TFrm_ConsPedForn& l) {
        noPedido(l, 300, [&](TFrm_CabPedForn& f) {
            // Meanwhile: 3 more of P2 and the whole of P1 AZUL received elsewhere.
            tdb.exec("update MERCPEDFORNEC set QUANTATEND = 7 where NPEDIDO = 300 and CDMRC = 'P2';"
                     "update MERCPEDFORNEC set QUANTATEND = 10, SITUACAO = 'A' where NPEDIDO = 300 and COR = 'AZUL'");
            // The clerk raises P2's served quantity by one and changes P1 AZUL's price.
            naLinha(f, "P2", "");
            script.onForm<TFrm_DetalhesPedForn>([&](TFrm_DetalhesPedForn& d) {
                // From the 4 the editor read to 5 is a change of +1. The save adds it to the 7
                // stored meanwhile, giving 8; writing the 5 itself would lose the purchase of 3
                // units.
                digitaESai(d.Edt_QtdeAtend, QStringLiteral("5"));
                d.TFrame21->Btn_Salvar->click();
            });
            f.TFrameBotoesDeBaixo1->Btn_Alterar->click();
            naLinha(f, "P1", "AZUL");
            script.onForm<TFrm_DetalhesPedForn>([&](TFrm_DetalhesPedForn& d) {
                // The editor still holds this line as pending with nothing served. Saving its new
                // price must not bring those old values back over the 10 served and the situation
                // A.
                digitaESai(d.Edt_Preco, QStringLiteral("6"));
                d.TFrame21->Btn_Salvar->click();
            });
            f.TFrameBotoesDeBaixo1->Btn_Alterar->click();
            f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        });
    });
    // P2 stays pending because 8 of 10 are served, and P1 AZUL stays served at 10 of 10, although
    // the editor never read either of these quantities.
    EXPECT_EQ(gravado("select CDMRC, COR, QUANTATEND, SITUACAO, PRUNIT from MERCPEDFORNEC where NPEDIDO = 300 order by SEQUENCIA"),
              QStringList({"P1|AZUL|10|A|6.0000", "P2||8|P|1.2500", "P1|VERDE|0|P|5.0000"}));
}

// Order 300 is open here when another workstation deletes its line P1 VERDE: the save of the stale
// editor would insert that line again with its 4 units on order. It is refused, the line stays
// deleted and every balance is where the deletion left it.
TEST_F(PedidosFornecedorTest, ALineDeletedElsewhereWhileTheOrderIsOpenIsNotWrittenBack)
{
    // Declared out here because it is filled inside the editor's driver and compared once all the
    // windows are closed.
    QStringList depoisDaExclusao;
    naListaDePedidos([&](TFrm_ConsPedForn& l) {
        noPedido(l, 300, [&](TFrm_CabPedForn& f) {
            {
                // A connection of its own stands for the other workstation. Its change is
                // committed and the block ended before the save, so the editor meets finished work
                // and not an open transaction.
                auto outra = tdb.connectAgain();
                Transaction& t = outra->defaultTransaction();
                const int linha = gravado("select SEQUENCIA from MERCPEDFORNEC where NPEDIDO = 300 and COR = 'VERDE'").value(0).toInt();
                ExcluiItemPedidoFornecedor(t, 300, linha, QDate());
                t.commit();
            }
            // Taken after the deletion and before the save, so the comparison at the end isolates
            // what the refused save may have done to the balances.
            depoisDaExclusao = balancos();
            salvaComPrecoDoAzul(f);
            // The comparison with the function ties the message to this product and colour, but it
            // would pass with any wording; the check of the opening words that follows fixes the
            // text itself.
            EXPECT_EQ(script.texts(), QStringList{MensagemItemExcluidoPedidoFornecedor(QStringLiteral("P1"), QStringLiteral("VERDE"))});
            EXPECT_TRUE(script.lastText().startsWith("O produto P1 (cor VERDE) foi excluído deste pedido em outra estação"))
                << script.lastText().toStdString();
            EXPECT_TRUE(f.isVisible());
            // The refused save leaves the new price of P1 AZUL unsaved in the editor, so leaving
            // asks for confirmation.
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        l.close();
    });
    // Besides the missing P1 VERDE, the price of P1 AZUL is still 5.0000: the clerk's valid change
    // on the other line was not written either, since the save is refused as a whole.
    EXPECT_EQ(gravado("select CDMRC, COR, QUANTPED, QUANTATEND, PRUNIT from MERCPEDFORNEC where NPEDIDO = 300 order by SEQUENCIA"),
              QStringList({"P1|AZUL|10|0|5.0000", "P2||10|0|1.2500"}));
    EXPECT_EQ(balancos(), depoisDaExclusao);
}

// Order 300 is open here when another workstation changes its line P1 VERDE: the stale editor's save
// would write that line back as it read it. A change of what the editor writes refuses the save
// and keeps the other workstation's values; a served quantity a purchase posted does not, and
// stays served.
TEST_F(PedidosFornecedorTest, ALineChangedElsewhereWhileTheOrderIsOpenIsNotWrittenOver)
{
    // The first three change a column the editor writes, and each is enough to refuse the save.
    // The last changes the served quantity, which the save moves only by the clerk's own
    // difference: here 0, so the stored 1 remains.
    const struct {
        const char* nome;
        const char* mudanca;     // of line P1 VERDE, at the other workstation
        bool recusa;
        const char* verde;       // P1 VERDE at the end: QUANTPED|QUANTATEND|PRUNIT|DTPREVENTR
    } casos[] = {
        {"quantidade", "QUANTPED = 6", true, "6|0|5.0000|2026-03-03"},
        {"preço", "PRUNIT = 5.5", true, "4|0|5.5000|2026-03-03"},
        {"previsão", "DTPREVENTR = '2026-04-10'", true, "4|0|5.0000|2026-04-10"},
        {"atendida", "QUANTATEND = 1", false, "4|1|5.0000|2026-03-03"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // All the cases run on one database, so both lines are put back before each: P1 VERDE
        // after the other workstation's change, P1 AZUL in case an earlier save went through. The
        // store's balances are not reset, and this test does not compare them.
        tdb.exec("update MERCPEDFORNEC set QUANTPED = 4, QUANTATEND = 0, PRUNIT = 5, DTPREVENTR = '2026-03-03', SITUACAO = 'P'"
                 " where NPEDIDO = 300 and COR = 'VERDE';"
                 "update MERCPEDFORNEC set PRUNIT = 5 where NPEDIDO = 300 and COR = 'AZUL'");
        naListaDePedidos([&](TFrm_ConsPedForn& l) {
            noPedido(l, 300, [&](TFrm_CabPedForn& f) {
                {
                    auto outra = tdb.connectAgain();
                    Transaction& t = outra->defaultTransaction();
                    Query q(*outra, t);
                    // The column and its new value come from the table of cases as a piece of SQL,
                    // which is why they are put into the text and not passed as a parameter.
                    q.setSql(QStringLiteral("update MERCPEDFORNEC set %1 where NPEDIDO = 300 and COR = 'VERDE'")
                                 .arg(QLatin1String(c.mudanca)));
                    q.execSql();
                    t.commit();
                }
                salvaComPrecoDoAzul(f);
                if (c.recusa) {
                    EXPECT_EQ(script.texts(),
                              QStringList{MensagemItemAlteradoPedidoFornecedor(QStringLiteral("P1"), QStringLiteral("VERDE"))});
                    EXPECT_TRUE(script.lastText().startsWith("O produto P1 (cor VERDE) foi alterado neste pedido em outra estação"))
                        << script.lastText().toStdString();
                    EXPECT_TRUE(f.isVisible());
                    script.answer(ui::Button::Yes);
                    f.TFrameBotoesDeBaixo1->Btn_Sair->click();
                } else {
                    // An accepted save closes the editor by itself, so this branch has no exit to
                    // click, and no message may have been shown.
                    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
                }
            });
            l.close();
        });
        EXPECT_EQ(gravado("select QUANTPED, QUANTATEND, PRUNIT, DTPREVENTR from MERCPEDFORNEC where NPEDIDO = 300 and COR = 'VERDE'"),
                  QStringList{QLatin1String(c.verde)});
        // P1 AZUL shows whether the clerk's save was written as a whole or not at all, whatever
        // happened to P1 VERDE.
        EXPECT_EQ(gravado("select PRUNIT from MERCPEDFORNEC where NPEDIDO = 300 and COR = 'AZUL'"),
                  QStringList{c.recusa ? QStringLiteral("5.0000") : QStringLiteral("6.0000")});
    }
}

// An editor left without saving still writes TOTPEDIDO, but from the lines in the database, which
// replaces the 1 put there by the fixture.
TEST_F(PedidosFornecedorTest, LeavingWritesTheStoredTotalAndTheLookupWithoutAChoiceChangesNothing)
{
    naListaDePedidos([&](TFrm_ConsPedForn& l) {
        noPedido(l, 300, [&](TFrm_CabPedForn& f) {
            naLinha(f, "P2", "");
            script.onForm<TFrm_DetalhesPedForn>([&](TFrm_DetalhesPedForn& d) {
                digitaESai(d.Edt_Qtde, QStringLiteral("50"));
                d.TFrame21->Btn_Salvar->click();
            });
            f.TFrameBotoesDeBaixo1->Btn_Alterar->click();
            // The label follows the lines on screen: 45,00 + 50 x 1,25 = 62,50 + 20,00 makes
            // 127,50. This is the figure that must not reach the header on leaving.
            EXPECT_EQ(f.LblTotal->text(), "127,50");
            script.onForm<TFrm_DetalhesPedForn>([&](TFrm_DetalhesPedForn& d) {
                script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) {
                    // Moving to the last row before closing makes sure a row is current; a dialog
                    // that took the current row without asking whether one was chosen would then
                    // fill its fields.
                    t.IBQuery1->last();
                    t.close();
                });
                QTest::keyClick(d.Edt_Merc, Qt::Key_F3);
                EXPECT_TRUE(d.Edt_Merc->text().isEmpty());
                EXPECT_TRUE(d.Edt_Cor->text().isEmpty());
                EXPECT_EQ(d.Edt_Preco->text(), "0,0000");
                EXPECT_EQ(d.LblEstAtual->text(), "0");
                // A chosen row fills price, colour and the stock labels.
                script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) {
                    ASSERT_TRUE(t.IBQuery1->locate(QStringLiteral("COR"), QStringLiteral("AZUL")));
                    QTest::keyClick(t.DBGrid, Qt::Key_Return);
                });
                QTest::keyClick(d.Edt_Merc, Qt::Key_F3);
                EXPECT_EQ(d.Edt_Merc->text(), "P1");
                EXPECT_EQ(d.Edt_Cor->text(), "AZUL");
                // The price is the store's own PRUNIT of 4.75 for this colour, shown with four
                // decimals.
                EXPECT_EQ(d.Edt_Preco->text(), "4,7500");
                // In order: the stock, the quantity on order from suppliers (9), the quantity
                // ordered by customers (PEDCLIE, 1) and the minimum stock (ESTMIN, 2).
                EXPECT_EQ(QStringList({d.LblEstAtual->text(), d.LblPedCompra->text(), d.LblPedVenda->text(),
                                       d.LblEstMinimo->text()}),
                          QStringList({"3", "9", "1", "2"}));
                sai(d);
            });
            f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            EXPECT_EQ(script.lastText(), "Deseja sair sem gravar ?");
        });
    });
    // 10 × 4,50 + 10 × 1,25 + 4 × 5: the stored lines, not the 50 left on screen.
    EXPECT_EQ(gravado("select TOTPEDIDO from CABPEDFORN where NPEDIDO = 300"), QStringList{"77.50"});
    // Index 1 is P2, the second line inserted; its 50 stayed on screen.
    EXPECT_EQ(itensGravados(300).value(1), "P2||10|1.2500|0.00|P|2026-03-02");
}

// A code typed and left shows what the lookup's row shows: the store's first colour of it, its
// price and its quantities.
TEST_F(PedidosFornecedorTest, ATypedCodeFillsTheStockAndThePriceAsTheLookupDoes)
{
    naListaDePedidos([&](TFrm_ConsPedForn& l) {
        noPedido(l, 0, [&](TFrm_CabPedForn& f) {
            digitaESai(f.Edt_Fornec, QStringLiteral("10"));
            script.onForm<TFrm_DetalhesPedForn>([&](TFrm_DetalhesPedForn& d) {
                // Leaving the field is what fills the rest. P1 has two colours in the store, and
                // AZUL comes before VERDE.
                digitaESai(d.Edt_Merc, QStringLiteral("P1"));
                EXPECT_EQ(d.Edt_Cor->text(), "AZUL");
                EXPECT_EQ(d.Edt_Preco->text(), "4,7500");
                EXPECT_EQ(QStringList({d.LblEstAtual->text(), d.LblPedCompra->text(), d.LblPedVenda->text(),
                                       d.LblEstMinimo->text()}),
                          QStringList({"3", "9", "1", "2"}));
                EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(" / ").toStdString();
                sai(d);
            });
            f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
    });
}

// Deleting a line from the editor writes to the database at once, unlike altering one, which waits
// for the save. An order can thus lose its last line while its header is still stored, and the
// exit deals with that case.
TEST_F(PedidosFornecedorTest, ItemDeletesFollowTheirRulesAndAnEmptiedOrderGoesOnLeaving)
{
    struct Recusa {
        int pedido;
        const char* produto;
        const char* cor;
        const char* mensagem;
    } recusas[] = {{100, "P1", "AZUL", "Este produto já tem quantidades atendidas, exclusão não permitida."},
                   {301, "P2", "", "Este pedido já está numa compra e não pode ser deletado."}};
    // Two different rules refuse the delete. The line of order 100 has a served quantity. That of
    // order 301 has -1, which does not count as served, but a purchase names the order in
    // NPEDIDO2.
    for (const Recusa& r : recusas) {
        SCOPED_TRACE(r.pedido);
        naListaDePedidos([&](TFrm_ConsPedForn& l) {
            noPedido(l, r.pedido, [&](TFrm_CabPedForn& f) {
                naLinha(f, r.produto, r.cor);
                script.clearMessages();
                QTest::keyClick(f.Dbg_Grid, Qt::Key_Delete);
                // The refusal is the only message, so it comes before any question to confirm, and
                // no answer is queued for one.
                EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(r.mensagem)});
                f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            });
            l.close();
        });
    }
    // The three lines of order 100 and the one of order 301 are all still there.
    EXPECT_EQ(gravado("select count(*) from MERCPEDFORNEC where NPEDIDO in (100, 301)"), QStringList{"4"});

    naListaDePedidos([&](TFrm_ConsPedForn& l) {
        noPedido(l, 300, [&](TFrm_CabPedForn& f) {
            naLinha(f, "P2", "");
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
            // Gone at once, with its balance, before any save.
            EXPECT_EQ(gravado("select count(*) from MERCPEDFORNEC where NPEDIDO = 300 and CDMRC = 'P2'"), QStringList{"0"});
            // The whole quantity of the line leaves the balance: 4 - 10 = -6.
            EXPECT_EQ(gravado("select PEDFORN, DTPREV from MERLOJ where CDMRC = 'P2' and LOJA = '001'"),
                      QStringList{"-6|2026-03-02"});
            // The two lines left are P1 AZUL and P1 VERDE. The cursor is put on the first row each
            // time, so the loop does not depend on where a delete leaves it.
            for (int i = 0; i < 2; ++i) {
                f.ClientDataSet->first();
                script.answer(ui::Button::Yes);
                f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
            }
            EXPECT_TRUE(f.ClientDataSet->isEmpty());
            // No keeps the order on screen; Yes deletes it.
            script.answer(ui::Button::No);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            EXPECT_TRUE(f.isVisible());
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
            // With no lines left the exit asks this question instead of the usual one about
            // leaving without saving, because Yes here deletes the header.
            EXPECT_EQ(script.lastText(), "Você não cadastrou nenhum produto. Se sair agora este pedido será excluído. "
                                         "Confirma a exclusão ?");
        });
        l.close();
    });
    EXPECT_EQ(gravado("select count(*) from CABPEDFORN where NPEDIDO = 300"), QStringList{"0"});
    // The balances fell by 10, 4 and 10 through the single deletes; removing the empty header
    // afterwards takes nothing more off them.
    EXPECT_EQ(balancos(), QStringList({"P1|AZUL|-1|2026-03-01", "P1|VERDE|-2|2026-03-03", "P2||-6|2026-03-02"}));
}

TEST_F(PedidosFornecedorTest, AServedOrderIsReadOnlyAndTheComputedColumnsDoNotSort)
{
    // This is the only line of order 102, so a count of 1 at the end shows that neither the
    // buttons nor the keys added or deleted anything.
    tdb.exec("insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND, PRUNIT, SITUACAO)"
             " values (102, 10, '001', 'P2', '', 2, 2, 1, 'A')");
    naListaDePedidos([&](TFrm_ConsPedForn& l) {
        noPedido(l, 102, [&](TFrm_CabPedForn& f) {
            EXPECT_EQ(f.RgSituacao->ItemIndex(), 1);
            EXPECT_FALSE(f.GroupBox1->isEnabled());
            for (TBotaoPainel* b : {f.TFrameBotoesDeBaixo1->Btn_Incluir, f.TFrameBotoesDeBaixo1->Btn_Alterar,
                                    f.TFrameBotoesDeBaixo1->Btn_Excluir})
                EXPECT_FALSE(b->isEnabled());
            // Disabled buttons do not stop the grid's own keys, so these are tried one by one; the
            // order must still have its single line afterwards.
            for (Qt::Key tecla : {Qt::Key_Insert, Qt::Key_Return, Qt::Key_Delete, Qt::Key_PageDown})
                QTest::keyClick(f.Dbg_Grid, tecla);
            EXPECT_EQ(script.pendingForms(), 0);
            EXPECT_EQ(f.ClientDataSet->recordCount(), 1);
            for (const char* titulo : {"Saldo", "Total"}) {
                // The column is found by its title, so the test does not depend on the order of
                // the columns in the grid.
                int coluna = -1;
                for (int i = 0; i < f.Modelo->columnCount(); ++i)
                    if (f.Modelo->headerData(i, Qt::Horizontal).toString() == QLatin1String(titulo))
                        coluna = i;
                script.clearMessages();
                // The click goes to the header's viewport, which is the widget that receives the
                // mouse in a Qt scroll area, 5 pixels inside the section so that it falls within
                // this column.
                QTest::mouseClick(f.Dbg_Grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                                  QPoint(f.Dbg_Grid->horizontalHeader()->sectionViewportPosition(coluna) + 5, 5));
                EXPECT_EQ(script.texts(), QStringList{"Esta coluna não pode ser ordenada."}) << titulo;
            }
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        l.close();
    });
    EXPECT_EQ(gravado("select count(*) from MERCPEDFORNEC where NPEDIDO = 102"), QStringList{"1"});
}

// The steps share one list window and their order matters: the sheet is printed from order 300
// while it still exists, and the delete comes last.
TEST_F(PedidosFornecedorTest, TheListShowsPendingOrdersDeletesWithTheAuditAndPrintsTheSheet)
{
    naListaDePedidos([&](TFrm_ConsPedForn& l) {
        EXPECT_EQ(l.windowTitle(), "Pedidos a fornecedores ");
        QStringList pedidos;
        for (l.Qr_Lista->first(); !l.Qr_Lista->eof(); l.Qr_Lista->next())
            pedidos << l.Qr_Lista->fieldByName("NPEDIDO").asString();
        // The highest number comes first, and order 102 is missing because it is already served.
        EXPECT_EQ(pedidos, QStringList({"301", "300", "103", "101", "100"}));
        // The items grid follows the current order.
        ASSERT_TRUE(l.Qr_Lista->locate(QStringLiteral("NPEDIDO"), 300));
        EXPECT_EQ(l.qry_Mercad->recordCount(), 3);

        // The sheet, twice alike.
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        // Shift pressed alone on the grid prints the current order, as the list button does
        // further down.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Shift);
        // Kept as a value of its own, so that it can be compared with the second print after the
        // report has run again.
        const report::Document primeiro = l.QuickRep1.document();
        const QString cabecalho = faixas(primeiro, "BandaTitulo").value(0);
        // Each text comes from a different source: the terms from the header of the order, the
        // address from the store with its 24000000 shown as 24000-000, the carrier and telephone
        // from supplier 20. They are looked for one by one, so the layout between them is free to
        // change.
        for (const QString& texto :
             {QStringLiteral("Pedido de compra da ") + principal->NomeEmpresa, QStringLiteral("30 / 60"),
              QStringLiteral("RUA DO PORTO 12    Cep : 24000-000 - NITEROI - RJ "),
              QStringLiteral(" NITEROI, ") + DataPorExtensoPedidoFornecedor(QDate::currentDate()),
              QStringLiteral("RAPIDO TRANSPORTES Tel : 2133334444"), QStringLiteral("I.E.: 778899"), QStringLiteral("300")})
            EXPECT_TRUE(cabecalho.contains(texto)) << texto.toStdString() << " in " << cabecalho.toStdString();
        EXPECT_EQ(faixas(primeiro, "BandaDetalhe").size(), 3);
        EXPECT_TRUE(faixas(primeiro, "BandaDetalhe").value(0).contains("MARCA UM|Cód.:|FAB-P1"));
        // The total is that of the lines, 45,00 + 12,50 + 20,00, and not the 1 that the fixture
        // stored in the header.
        EXPECT_EQ(faixas(primeiro, "BandaSumario"), QStringList{"TOTAL DO PEDIDO (R$)|77,50|ENTREGAR PELA MANHA"});
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        l.TFrameBase1->Tblistar->click();
        EXPECT_EQ(faixas(l.QuickRep1.document(), "BandaSumario"), faixas(primeiro, "BandaSumario"));

        // A served line blocks the delete; order 300 goes with its balances and one audit row.
        ASSERT_TRUE(l.Qr_Lista->locate(QStringLiteral("NPEDIDO"), 100));
        script.clearMessages();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        // The order is refused before the question is asked, so this is the only message.
        EXPECT_EQ(script.texts(), QStringList{"Este pedido tem produtos com quantidades atendidas, exclusão não permitida."});
        ASSERT_TRUE(l.Qr_Lista->locate(QStringLiteral("NPEDIDO"), 300));
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.lastText(), "Deseja excluir o pedido número: 300 ?");
        l.close();
    });
    EXPECT_EQ(gravado("select count(*) from CABPEDFORN where NPEDIDO = 300"), QStringList{"0"});
    EXPECT_EQ(gravado("select count(*) from MERCPEDFORNEC where NPEDIDO in (100, 300)"), QStringList{"3"});
    // The quantities fall as they do when the lines are deleted one by one, but the expected dates
    // are null here, whereas the single deletes leave each line's date in the store.
    EXPECT_EQ(balancos(), QStringList({"P1|AZUL|-1|<null>", "P1|VERDE|-2|<null>", "P2||-6|<null>"}));
    // The single row also shows that the refused delete of order 100 left nothing in the audit.
    EXPECT_EQ(gravado("select USUARIO, TELA, OBS from USUARIOFEZ"),
              QStringList{"ANA|Tela Pedidos de Compra|Excluiu o pedido nº 300, do fornecedor ACME."});
}

// A purchase posted at another workstation serves a line of order 300 while the clerk answers the
// question: the delete is refused with the served-order message and the order, its served line and
// the balances stay as the purchase left them.
TEST_F(PedidosFornecedorTest, AnOrderServedElsewhereDuringTheQuestionIsNotDeleted)
{
    const QStringList balancosAntes = balancos();
    naListaDePedidos([&](TFrm_ConsPedForn& l) {
        ASSERT_TRUE(l.Qr_Lista->locate(QStringLiteral("NPEDIDO"), 300));
        script.clearMessages();
        // The function given with the answer runs while the question is open, after the list's
        // first check has found nothing served and before the delete. This is the moment at which
        // only a second check, made after the Yes, can still stop it.
        script.answer(ui::Button::Yes, [&] {
            auto outra = tdb.connectAgain();
            Transaction& t = outra->defaultTransaction();
            ASSERT_TRUE(AtendeItemPedidoFornecedor(t, 300, QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("AZUL"), 3,
                                                   QDate::currentDate()));
            // With 3 of 10 units served the order stays pending, so its situation alone would not
            // reveal that it has been partly served.
            AtualizaSituacaoPedidoFornecedor(t, 300);
            t.commit();
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        // The question comes first because the order was still unserved when the key was pressed;
        // the refusal after it comes from the check made on the Yes.
        EXPECT_EQ(script.texts(), (QStringList{"Deseja excluir o pedido número: 300 ?",
                                               "Este pedido tem produtos com quantidades atendidas, exclusão não permitida."}));
        l.close();
    });
    EXPECT_EQ(gravado("select SITUACAO from CABPEDFORN where NPEDIDO = 300"), QStringList{"P"});
    EXPECT_EQ(gravado("select CDMRC, COR, QUANTPED, QUANTATEND from MERCPEDFORNEC where NPEDIDO = 300 order by SEQUENCIA"),
              QStringList({"P1|AZUL|10|3", "P2||10|0", "P1|VERDE|4|0"}));
    // Serving the line through this function does not change the store's balances, so any
    // difference here would come from the refused delete.
    EXPECT_EQ(balancos(), balancosAntes);
    EXPECT_EQ(gravado("select count(*) from USUARIOFEZ"), QStringList{"0"});
}

// The same for one line deleted from an open order: served by a purchase elsewhere while the
// question waits, it stays stored, on screen and in the balance.
TEST_F(PedidosFornecedorTest, ALineServedElsewhereDuringTheQuestionIsNotDeletedFromTheEditor)
{
    const QStringList balancosAntes = balancos();
    naListaDePedidos([&](TFrm_ConsPedForn& l) {
        noPedido(l, 300, [&](TFrm_CabPedForn& f) {
            naLinha(f, "P1", "AZUL");
            script.clearMessages();
            script.answer(ui::Button::Yes, [&] {
                auto outra = tdb.connectAgain();
                Transaction& t = outra->defaultTransaction();
                AtendeItemPedidoFornecedor(t, 300, QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("AZUL"), 3,
                                           QDate::currentDate());
                t.commit();
            });
            f.TFrameBotoesDeBaixo1->Btn_Excluir->click();
            // Two messages are expected, the question and then the refusal; the ASSERT stops here
            // if the second is missing, before its text is compared.
            ASSERT_EQ(script.texts().size(), 2);
            EXPECT_EQ(script.texts().value(1), "Este produto já tem quantidades atendidas, exclusão não permitida.");
            // The line must stay in the editor too: a dataset that dropped it before the database
            // refused would show two lines for an order that still has three.
            EXPECT_EQ(f.ClientDataSet->recordCount(), 3);
            script.answer(ui::Button::Yes);
            f.TFrameBotoesDeBaixo1->Btn_Sair->click();
        });
        l.close();
    });
    EXPECT_EQ(gravado("select CDMRC, COR, QUANTPED, QUANTATEND from MERCPEDFORNEC where NPEDIDO = 300 order by SEQUENCIA"),
              QStringList({"P1|AZUL|10|3", "P2||10|0", "P1|VERDE|4|0"}));
    EXPECT_EQ(balancos(), balancosAntes);
}

// The stored total of an order whose lines end in half a cent (346,5 x 98.765,43 = 34.222.221,495
// each): the sum of its lines as the grid and the print show them, 2 x 34.222.221,50, not the
// unrounded sum (68.444.442,99).
TEST_F(PedidosFornecedorTest, TheStoredTotalIsTheSumOfTheLinesAsShown)
{
    // Discount and IPI are set to zero so that each line is just quantity times price and ends in
    // exactly half a cent. P2, whose colour is empty, is also covered by the condition, which
    // gives two equal lines.
    tdb.exec("update MERCPEDFORNEC set QUANTPED = 346.5, PRUNIT = 98765.43, DESCONTO = 0, IPI = 0 where NPEDIDO = 300 and COR <> 'VERDE'");
    tdb.exec("delete from MERCPEDFORNEC where NPEDIDO = 300 and COR = 'VERDE'");
    auto outra = tdb.connectAgain();
    Transaction& t = outra->defaultTransaction();
    // Called directly, without a window, within the caller's transaction; the total can be read by
    // the query below once that is committed.
    GravaTotalGravadoPedidoFornecedor(t, 300);
    t.commit();
    EXPECT_EQ(gravado("select count(*) from MERCPEDFORNEC where NPEDIDO = 300"), QStringList{"2"});
    // Each line is rounded before adding: 34.222.221,495 becomes 34.222.221,50, and twice that is
    // 68.444.443,00. Adding first and rounding afterwards would give one cent less.
    EXPECT_EQ(gravado("select TOTPEDIDO from CABPEDFORN where NPEDIDO = 300"), QStringList{"68444443.00"});
}

} // namespace
