// The inventory of a store on a real database: the list and the count of one row, the count date
// and the clearing of the whole store, the bar-code reader, the adjustment with its "10"/"60"
// movements, and the counting sheet and difference report laid out on real rows.
#include "tests/registers/AmbienteCadastros.h"

#include "core/PesqGeral.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UntFrameRelatorios.h"
#include "partners/TelaForn.h"
#include "partners/Unt_CredorFornecedor.h"
#include "registers/FuncBase.h"
#include "stock/DetalhesCont.h"
#include "stock/Inventario.h"
#include "stock/JanelasEstoque.h"
#include "stock/LancamentoEstoque.h"
#include "stock/Unt_RelContagem.h"
#include "stock/Unt_RelDifInventario.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace {

// Drives the inventory list and the windows it opens through their buttons and keys, then checks
// the result with SQL on the stock, ledger and supplier tables. A window opened by a click runs
// inside that click, so its handler is queued with script.onForm, and the reply to a question with
// script.answer, before the click; pendingForms at 0 afterwards shows that the window really came
// up. Counts are mostly written straight to the rows by contagem, while the windows under test do
// the rest. This date is the count date the cases are built around: the seeded movements fall
// before, on and after it.
const QDate kDiaContagem(2026, 12, 10);

// Each test starts from the same seeded store 001, with store 002 as the neighbour that must stay
// untouched and store 003 as one without rows. The helpers either open a window with its handler
// or read the tables back as text.
class InventarioTest : public AmbienteCadastros {
protected:
    InventarioTest()
    {
        RegistraJanelasEstoque();
        // A ledger row counts as an entry only when its code is in MOVIM as one, and the script
        // below adds just '14'. The standard types, '01' among them, have to be there first, and
        // the commit makes them visible to other connections.
        SemeiaTiposDeMovimentacao(dm->IBTransactionQuiroval);
        dm->IBTransactionQuiroval.commitRetaining();
        // The whole text of the chosen item shows up in the window titles, and its leading number
        // is the store the rows are read for.
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  CENTRO"));
        principal->ComboEmpresa->addItem(QStringLiteral("003   -  VAZIA"));
        principal->ComboEmpresa->setCurrentIndex(0);
        // The stored balances partly disagree with the ledger on purpose. P2/CX stands at 11 while
        // its movements give 10, and P2/UN stands at 5 with no movement in store 001, so a test
        // can tell which of the two a calculation used. P2 costs 0 and P3 has no cost at all. M1
        // is of another product type, Q9 has no stock row, X1 is inactive, and P3/UN is an
        // inactive row of an active product that already holds a count of 3.
        tdb.exec(
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (1, 'FORJA LTDA', 'FORJA', 'F');"
            "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'FERRAGENS');"
            "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, VENDASN, CDFRN, CDMRCFRN, CDGRUPO, CUSTO)"
            " values ('P1', 'PARAFUSO', 'P', 'A', 'S', 1, 'REF-P1', 'G1', 2.5);"
            "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, VENDASN, CUSTO)"
            " values ('P2', 'ARRUELA', 'P', 'A', 'S', 0);"
            "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, VENDASN) values ('P3', 'BROCA', 'P', 'A', 'S');"
            "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, VENDASN) values ('M1', 'MASSA', 'M', 'A', 'S');"
            "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, VENDASN) values ('Q9', 'SEM LOJA', 'P', 'A', 'S');"
            "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, VENDASN) values ('X1', 'INATIVO', 'P', 'I', 'S');"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, ESTFISICO) values ('P1', 'CX', '001', 'A', 10, 0);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, ESTFISICO) values ('P1', 'UN', '001', 'A', 10, 0);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, ESTFISICO) values ('P1', 'PC', '001', 'A', 4, 0);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, ESTFISICO) values ('P2', 'CX', '001', 'A', 11, 0);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, ESTFISICO) values ('P2', 'UN', '001', 'A', 5, 0);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, ESTFISICO) values ('P3', 'CX', '001', 'A', 6, 0);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, ESTFISICO) values ('P3', 'UN', '001', 'I', 2, 3);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, ESTFISICO) values ('M1', 'KG', '001', 'A', 1, 0);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, ESTFISICO, DTBALANCO)"
            " values ('P1', 'CX', '002', 'A', 9, 1, '2026-12-10');"
            "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('14', 'BRINDE', 'E');"
            "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('P1', 'CX', '001', '01', 10, '2026-12-01');"
            "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('P1', 'UN', '001', '01', 10, '2026-12-01');"
            "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('P1', 'PC', '001', '01', 5, '2026-12-01');"
            // A code missing from MOVIM counts as an exit.
            "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('P1', 'PC', '001', '77', 1, '2026-12-02');"
            "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('P2', 'CX', '001', '01', 8, '2026-12-01');"
            "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('P2', 'CX', '001', '14', 2, '2026-12-10');"
            "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('P3', 'CX', '001', '01', 10, '2026-12-01');"
            // Sold after the count date, perhaps at another workstation: it stays in the balance.
            "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('P3', 'CX', '001', '51', 4, '2026-12-12');"
            // The same product and variant in another store: not this store's ledger.
            "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('P2', 'UN', '002', '01', 30, '2026-12-01')");
        // Messages left by the setup would otherwise be mixed with those a test expects.
        script.clearMessages();
    }

    // Gives one text per stock row, such as "P1/CX|10|0|-": product and variant, balance, count
    // and count date, with "-" for no date. The condition goes into the SQL as it stands, so "1 =
    // 1" reads every store.
    QStringList estoque(const QString& onde = "LOJA = '001'")
    {
        return gravado("select CDMRC || '/' || COR, SDATEST, ESTFISICO, coalesce(cast(DTBALANCO as varchar(10)), '-') "
                       "from MERLOJ where " + onde + " order by CDMRC, COR, LOJA");
    }
    // Stores a count without going through the count window. Only store 001 is written, and
    // without comData the date becomes null, even if the row had one. A product or variant that is
    // not there changes nothing and raises no error here. The commit lets other connections, and
    // windows already open, see the count.
    void contagem(const char* produto, const char* cor, double quantidade, bool comData = true)
    {
        Query q(dm->DbQuiroval, dm->IBTransactionQuiroval);
        q.setSql("update MERLOJ set ESTFISICO = :Q, DTBALANCO = :D where CDMRC = :P and COR = :C and LOJA = '001'");
        q.setParam("Q", quantidade);
        q.setParam("D", comData ? QVariant(kDiaContagem) : QVariant());
        q.setParam("P", QString(produto));
        q.setParam("C", QString(cor));
        q.execSql();
        dm->IBTransactionQuiroval.commitRetaining();
    }
    // Opens the inventory list for the store chosen in the main window and hands it to the test's
    // code, which closes the list itself as its last step.
    void noInventario(std::function<void(TFrm_DetalhesCont&)> drive)
    {
        naLista<TFrm_DetalhesCont>("Inventario", std::move(drive));
    }
    // Runs the adjustment from its button, answering its question.
    void ajusta(TFrm_DetalhesCont& l, ui::Button resposta)
    {
        // The handler captures by reference, which holds because it runs inside the button click
        // below, while ajusta has not returned.
        script.onForm<TFrm_Ajuste>([&](TFrm_Ajuste& a) {
            EXPECT_EQ(a.windowTitle(), "Ajuste de Estoque");
            EXPECT_FALSE(a.PnlStatus->isVisibleTo(&a));
            // The answer must be waiting before Save is clicked, since the question is asked
            // within that click.
            script.answer(resposta);
            a.TFrame21->Btn_Salvar->click();
            // The window may have closed itself or may still be open, depending on the outcome;
            // left open it would keep the button click from returning.
            if (a.isVisible())
                a.close();
        });
        l.Btn_Ajuste->click();
        EXPECT_EQ(script.pendingForms(), 0);
    }
    // Reads the rows through the list's own query, so the list's cursor moves and ends on the
    // first row. A test that needs a certain row must locate it after this call.
    static QStringList linhasLista(TListaCadastro& l)
    {
        QStringList r;
        Query& q = *l.Qr_Lista;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName("CDMRC").asString() + "/" + q.fieldByName("COR").asString();
        q.first();
        return r;
    }
};

// Goes through the adjustment three times: with nothing to adjust, refused at the question, and
// confirmed. The difference is the count less the ledger's sum up to the count date, not less the
// stored balance.
TEST_F(InventarioTest, TheAdjustmentBooksTheDifferencesUpToTheCountDateAndClearsTheStore)
{
    noInventario([&](TFrm_DetalhesCont& l) {
        // Nothing in the inventory yet.
        script.onForm<TFrm_Ajuste>([&](TFrm_Ajuste& a) {
            // P3/UN already holds a count of 3, but without a date and on an inactive row, so it
            // does not make the store ready for adjustment.
            a.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.texts(), QStringList{"Não existem produtos com estoque diferente da quantidade contada."});
            a.close();
        });
        l.Btn_Ajuste->click();

        // The new balance is the count plus the later movements: P3/CX counted 8 with 4 sold on
        // the 12th ends at 4. P2/CX shows that a row without difference is not rewritten: the
        // ledger gives 10, the count is 10, and the stored 11 remains. P2/UN has no ledger here,
        // and its count of 0 against a balance of 5 gives a movement of 0 and a balance of 0.
        contagem("P1", "CX", 7);     // booked 10: "60" of 3
        contagem("P1", "UN", 12);    // booked 10: "10" of 2
        contagem("P1", "PC", 4);     // booked 5 in, 1 out under an unknown code: nothing
        contagem("P2", "CX", 10);    // booked 8 + 2 on the count date: nothing, its balance of 11 stays
        contagem("P2", "UN", 0);     // no movement in this store: "10" of 0
        contagem("P3", "CX", 8);     // booked 10 up to the date: "60" of 2; the later sale of 4 stays
        contagem("M1", "KG", 3, false);   // counted without a date: not adjusted, but cleared
        const QStringList antes = estoque();
        const QStringList movimentosAntes = gravado("select count(*) from LANCAMOVIM");

        script.clearMessages();
        ajusta(l, ui::Button::No);
        // The only message is the question itself; after No there is neither a success nor a
        // failure text.
        EXPECT_EQ(script.texts().size(), 1);
        EXPECT_EQ(estoque(), antes);
        EXPECT_EQ(gravado("select count(*) from LANCAMOVIM"), movimentosAntes);

        script.clearMessages();
        ajusta(l, ui::Button::Yes);
        // Text 0 is the question, so the outcome is at index 1; value gives an empty string
        // instead of failing if it never came.
        EXPECT_EQ(script.texts().value(1), "Ajuste realizado com sucesso.");
        // The quantity is positive in both directions, and the code alone says whether it entered
        // ("10") or left ("60"). The movements are dated the day before the count date, the 9th
        // for a count on the 10th. P1/PC and P2/CX are absent because their difference is zero,
        // M1/KG because its count has no date.
        EXPECT_EQ(gravado("select CDMRC || '/' || COR, CDMOVIM, QUANTIDADE, DTMVMRC, LOJAORG, coalesce(NDCASS, ''), USUARIO "
                          "from LANCAMOVIM where CDMOVIM in ('10', '60') order by CDMRC, COR"),
                  (QStringList{"P1/CX|60|3|2026-12-09|001||ANA", "P1/UN|10|2|2026-12-09|001||ANA",
                               "P2/UN|10|0|2026-12-09|001||ANA", "P3/CX|60|2|2026-12-09|001||ANA"}));
        // Balances: the count (plus what moved after the count date); every row of the store,
        // the inactive one too, is out of the inventory; the other store is untouched.
        EXPECT_EQ(estoque(), (QStringList{"M1/KG|1|0|-", "P1/CX|7|0|-", "P1/PC|4|0|-", "P1/UN|12|0|-", "P2/CX|11|0|-",
                                          "P2/UN|0|0|-", "P3/CX|4|0|-", "P3/UN|2|0|-"}));
        EXPECT_EQ(estoque("LOJA = '002'"), QStringList{"P1/CX|9|1|2026-12-10"});
        l.close();
    });
}

// Makes one of two rows impossible to update, to show that the adjustment is a single unit: a
// failure on the second row must also undo the movement and balance of the first.
TEST_F(InventarioTest, AFailedAdjustmentLeavesNoMovementBalanceOrClearingBehind)
{
    contagem("P1", "CX", 7);
    contagem("P3", "CX", 8);
    const QStringList antes = estoque();
    // The conflict needs a second connection with its own transaction; an update from the data
    // module's own transaction would not block itself.
    auto outra = tdb.connectAgain();
    outra->open();
    outra->execute("update MERLOJ set ESTMIN = 1 where CDMRC = 'P3' and COR = 'CX'");   // held, not committed
    noInventario([&](TFrm_DetalhesCont& l) {
        script.clearMessages();
        ajusta(l, ui::Button::Yes);
        // The question, then the error handler's report of the conflict.
        EXPECT_EQ(script.texts().size(), 2) << script.texts().join("; ").toStdString();
        EXPECT_FALSE(script.texts().contains("Ajuste realizado com sucesso."));
        l.close();
    });
    // Gives the held row back before the tables are compared, and drops the ESTMIN change, which
    // was only there to hold the row.
    outra->defaultTransaction().rollback();
    // P1/CX was adjusted before the held row failed: it went back with the rest.
    EXPECT_EQ(estoque(), antes);
    // The stock rows alone would not show a movement that stayed behind, so the ledger is checked
    // as well.
    EXPECT_EQ(gravado("select count(*) from LANCAMOVIM where CDMOVIM in ('10', '60')"), QStringList{"0"});
}

// Follows one row through the count window (refused texts, a typed quantity, reopening, leaving
// without saving), then the column titles, then a store without rows.
TEST_F(InventarioTest, TheListCountsOneRowAndRefusesAnUnreadableQuantity)
{
    noInventario([&](TFrm_DetalhesCont& l) {
        EXPECT_EQ(l.windowTitle(), QString("Inventário de estoque da empresa: 001   -  CENTRO"));
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Inventário  ");
        EXPECT_EQ(l.TFrameBase1->cor(), CorMarca);
        // The stock row's columns in their order, each under a clerk's word.
        EXPECT_EQ(titulosGrade(l).mid(0, 6), (QStringList{"Empresa", "Saldo inicial", "Data saldo inicial", "Estoque atual",
                                                          "Contagem", "Data contagem"}));
        EXPECT_EQ(titulosGrade(l).last(), "Data atualização");
        // The store's active sale products only.
        QStringList ordenadas = linhasLista(l);
        // Sorted because this check is about which rows are listed, not in what order. P3/UN is
        // missing as an inactive row, M1 for its product type, Q9 for want of a row in the store
        // and X1 as an inactive product.
        ordenadas.sort();
        EXPECT_EQ(ordenadas, (QStringList{"P1/CX", "P1/PC", "P1/UN", "P2/CX", "P2/UN", "P3/CX"}));

        // linhasLista left the cursor on the first row, and the count window works on the current
        // one.
        ASSERT_TRUE(l.Qr_Lista->locate("CDMRC;COR", {"P2", "UN"}));
        script.onForm<TFrm_Cnt1>([&](TFrm_Cnt1& c) {
            EXPECT_TRUE(c.windowTitle().startsWith("Mercadoria : P2"));
            // The row has no count date yet, so the window offers today's.
            EXPECT_EQ(c.Edt_Data->date(), QDate::currentDate());
            EXPECT_EQ(c.Edt_EstFisico->text(), "0,000");
            const struct { const char* texto; bool aceita; } quantidades[] = {{"1.5", false}, {"", false}, {"abc", false}};
            for (const auto& q : quantidades) {
                SCOPED_TRACE(q.texto);
                script.clearMessages();
                // setText bypasses the key filter, so "1.5" keeps its point and reaches the check
                // on saving, which refuses it. The window stays open after each refusal, which
                // lets the loop go on.
                c.Edt_EstFisico->setText(q.texto);
                c.TFrame21Btn_SalvarClick();
                EXPECT_EQ(script.texts(), QStringList{"Quantidade inválida"});
                EXPECT_TRUE(c.isVisible());
            }
            // Enter and letters never reach the quantity; a typed point is the decimal comma.
            c.Edt_EstFisico->clear();
            c.Edt_EstFisico->setFocus();
            QTest::keyClicks(c.Edt_EstFisico, "1234x.5");
            QTest::keyClick(c.Edt_EstFisico, Qt::Key_Return);
            EXPECT_EQ(c.Edt_EstFisico->text(), "1234,5");
            c.Edt_Data->setDate(kDiaContagem);
            // Page Down saves, as the stored 1234.5 below shows.
            QTest::keyClick(c.Edt_EstFisico, Qt::Key_PageDown);
        });
        emit l.Dbg_Grid->doubleClicked(l.Dbg_Grid->currentIndex());
        EXPECT_EQ(script.pendingForms(), 0);
        // Counting changes the count and its date only; the balance of 5 waits for the adjustment.
        EXPECT_EQ(estoque("CDMRC = 'P2' and COR = 'UN' and LOJA = '001'"), QStringList{"P2/UN|5|1234.5|2026-12-10"});
        EXPECT_EQ(l.Qr_Lista->fieldByName("COR").asString(), "UN");

        // The count of a row with a date opens on it; Escape leaves without saving.
        script.onForm<TFrm_Cnt1>([&](TFrm_Cnt1& c) {
            EXPECT_EQ(c.Edt_Data->date(), kDiaContagem);
            EXPECT_EQ(c.Edt_EstFisico->text(), "1.234,500");
            // The 9 must be lost with Escape, so the row still reads 1234.5 afterwards.
            c.Edt_EstFisico->setText("9");
            QTest::keyClick(c.Edt_EstFisico, Qt::Key_Escape);
        });
        // Enter on the grid opens the same count window as the double click did.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        EXPECT_EQ(estoque("CDMRC = 'P2' and COR = 'UN' and LOJA = '001'"), QStringList{"P2/UN|5|1234.5|2026-12-10"});

        // Calculated columns cannot be ordered; the others open the column search.
        script.clearMessages();
        // The column is found by its title, so the test does not depend on where it stands in the
        // grid.
        l.Dbg_GridTitleClick(static_cast<int>(titulosGrade(l).indexOf("Ajuste")));
        EXPECT_EQ(script.texts(), QStringList{"A coluna de <Ajuste> não pode ser ordenada por ser um campo apenas de exibição, "
                                              "ele não existe na tabela."});
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
            EXPECT_EQ(p.Lbl1_Pesquisa->text(), "MERCAD.DESCRMERC");
            // The typed start of a description narrows the list: "ARR" leaves only the two ARRUELA
            // variants.
            p.Ed_pesquisa->setText("ARR");
            QTest::keyClick(p.Ed_pesquisa, Qt::Key_Return);
        });
        l.Dbg_GridTitleClick(static_cast<int>(titulosGrade(l).indexOf("Descrição")));
        EXPECT_EQ(script.pendingForms(), 0);
        ordenadas = linhasLista(l);
        ordenadas.sort();
        EXPECT_EQ(ordenadas, (QStringList{"P2/CX", "P2/UN"}));
        l.close();
    });

    // An empty list: today's date and 0,000, and saving changes no row.
    principal->ComboEmpresa->setCurrentIndex(1);
    // Taken over all stores, since a save without a current row could otherwise touch a row
    // elsewhere unnoticed.
    const QStringList antes = estoque("1 = 1");
    noInventario([&](TFrm_DetalhesCont& l) {
        EXPECT_TRUE(l.Qr_Lista->isEmpty());
        script.onForm<TFrm_Cnt1>([&](TFrm_Cnt1& c) {
            EXPECT_EQ(c.Edt_Data->date(), QDate::currentDate());
            EXPECT_EQ(c.Edt_EstFisico->text(), "0,000");
            c.TFrame21->Btn_Salvar->click();
        });
        l.TFrameBase1TbAlterarClick();
        EXPECT_EQ(script.pendingForms(), 0);
        l.close();
    });
    EXPECT_EQ(estoque("1 = 1"), antes);
}

// Enter counts the row as it is stored now: a count another workstation saved since the list opened
// is the one the dialog shows.
TEST_F(InventarioTest, EnterCountsTheRowAsAnotherWorkstationLeftIt)
{
    noInventario([&](TFrm_DetalhesCont& l) {
        // The list is already open and on this row when the other connection saves, so what it
        // read at opening is a count of 0 without a date.
        ASSERT_TRUE(l.Qr_Lista->locate("CDMRC;COR", {"P2", "CX"}));
        auto outra = tdb.connectAgain();
        outra->execute("update MERLOJ set ESTFISICO = 6, DTBALANCO = '2026-12-10' where CDMRC = 'P2' and COR = 'CX' and LOJA = '001'");
        outra->defaultTransaction().commit();
        // The values are carried out of the handler and compared after the click, once
        // pendingForms has shown that the window opened.
        QString lida;
        QDate data;
        script.onForm<TFrm_Cnt1>([&](TFrm_Cnt1& c) {
            lida = c.Edt_EstFisico->text();
            data = c.Edt_Data->date();
            QTest::keyClick(c.Edt_EstFisico, Qt::Key_Escape);
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(lida, "6,000");
        EXPECT_EQ(data, kDiaContagem);
        l.close();
    });
}

// Runs the two buttons that act on the whole store: one writes a date into the active rows, the
// other empties count and date in all of them.
TEST_F(InventarioTest, TheCountDateJoinsEveryActiveRowAndTheClearingEndsTheCycle)
{
    // A count without a date, to show that dating the store keeps the 7.
    contagem("P1", "CX", 7, false);
    noInventario([&](TFrm_DetalhesCont& l) {
        const struct { ui::Button resposta; bool datado; } casos[] = {{ui::Button::No, false}, {ui::Button::Yes, true}};
        for (const auto& c : casos) {
            script.onForm<TFrm_AtualizaData>([&](TFrm_AtualizaData& d) {
                EXPECT_EQ(d.windowTitle(), "Atualizar data da contagem do produto");
                EXPECT_EQ(d.Edt_Data->date(), QDate::currentDate());
                // The window proposes today, so the fixed date makes the stored rows predictable.
                d.Edt_Data->setDate(kDiaContagem);
                script.answer(c.resposta);
                d.BtnSalvar->click();
                // The window closes whichever way the question is answered.
                EXPECT_FALSE(d.isVisible());
            });
            l.SpeedButton2->click();
            EXPECT_EQ(script.pendingForms(), 0);
        }
        // Every active row of the store, sale product or not, with its count kept; not the
        // inactive row, not the other store.
        EXPECT_EQ(estoque(), (QStringList{"M1/KG|1|0|2026-12-10", "P1/CX|10|7|2026-12-10", "P1/PC|4|0|2026-12-10",
                                          "P1/UN|10|0|2026-12-10", "P2/CX|11|0|2026-12-10", "P2/UN|5|0|2026-12-10",
                                          "P3/CX|6|0|2026-12-10", "P3/UN|2|3|-"}));
        // The open list was read again: its current row shows the date without the window being
        // reopened.
        EXPECT_EQ(l.Qr_Lista->fieldByName("DTBALANCO").asDate(), kDiaContagem);

        script.clearMessages();
        script.answer(ui::Button::Yes);
        l.SpeedButton1->click();
        EXPECT_EQ(script.texts(), QStringList{"Deseja zerar as colunas contagem e data da contagem ? "});
        // Clearing reaches further than dating: the inactive P3/UN, which kept its 3 and got no
        // date above, must be emptied too, or this count would be 1.
        EXPECT_EQ(gravado("select count(*) from MERLOJ where LOJA = '001' and (DTBALANCO is not null or ESTFISICO <> 0)"),
                  QStringList{"0"});
        EXPECT_EQ(estoque("LOJA = '002'"), QStringList{"P1/CX|9|1|2026-12-10"});
        l.close();
    });
}

// Each read of a code adds one to the count of every active variant the product has in the store,
// because the code names the product and not the variant.
TEST_F(InventarioTest, TheBarCodeReaderCountsOnePiecePerReadIntoEveryActiveVariant)
{
    // The counts are stored without a date, so that a date set by the reader would show at the
    // end.
    contagem("P1", "CX", 2, false);
    contagem("P1", "UN", 2, false);
    contagem("P1", "PC", 2, false);
    contagem("P2", "CX", 2.5, false);
    // The second update names no variant, so both rows of P3 get 3.5, the active CX and the
    // inactive UN.
    tdb.exec("update MERLOJ set STATUS = 'I' where CDMRC = 'P2' and COR = 'UN';"
             "update MERLOJ set ESTFISICO = 3.5 where CDMRC = 'P3'");
    auto contagens = [&](const char* produto) {
        return gravado(QString("select COR, ESTFISICO from MERLOJ where CDMRC = '%1' and LOJA = '001' order by COR").arg(produto));
    };
    noInventario([&](TFrm_DetalhesCont& l) {
        // Parks the list on a row that will be counted, to check later that refreshing keeps the
        // place.
        ASSERT_TRUE(l.Qr_Lista->locate("CDMRC;COR", {"P2", "CX"}));
        script.onForm<TFrm_Telacoletor>([&](TFrm_Telacoletor& c) {
            EXPECT_EQ(c.windowTitle(), QString("Inventário com leitor de dados"));
            // Acts as the reader does, with a code followed by Enter.
            auto le = [&](const char* codigo) {
                c.Edt_MercIni->setText(codigo);
                QTest::keyClick(c.Edt_MercIni, Qt::Key_Return);
            };
            for (int i = 0; i < 5; ++i)
                le("P1");
            // All three variants started at 2, and five reads bring each to 7.
            EXPECT_EQ(contagens("P1"), (QStringList{"CX|7", "PC|7", "UN|7"}));
            EXPECT_EQ(c.LblDsProduto->text(), "P1  PARAFUSO");
            EXPECT_TRUE(c.Edt_MercIni->text().isEmpty());
            // A half goes to the even neighbour before the piece is added; inactive rows keep theirs.
            le("P2");
            EXPECT_EQ(contagens("P2"), (QStringList{"CX|3", "UN|0"}));
            // For the active variant 3.5 is rounded to 4 and one is added, giving 5, where P2/CX
            // went from 2.5 to 2 and then 3. Rounding halves always upwards would have given 4 for
            // P2/CX.
            le("P3");
            EXPECT_EQ(contagens("P3"), (QStringList{"CX|5", "UN|3.5"}));
            // The list follows, on the row it was on.
            EXPECT_EQ(l.Qr_Lista->fieldByName("CDMRC").asString() + "/" + l.Qr_Lista->fieldByName("ESTFISICO").asString(),
                      "P2/3");

            script.clearMessages();
            const struct { const char* codigo; QStringList mensagens; } recusas[] = {
                {"ZZ", {"O produto não foi cadastrado"}},   // unknown
                {"X1", {"O produto não foi cadastrado"}},   // inactive product
                {"Q9", {}},                                 // no row in the store: silently nothing
            };
            for (const auto& r : recusas) {
                SCOPED_TRACE(r.codigo);
                script.clearMessages();
                le(r.codigo);
                EXPECT_EQ(script.texts(), r.mensagens);
                // After a refused read the code stays in the field, while a successful one empties
                // it. For Q9 this is the only sign, as no message appears.
                EXPECT_EQ(c.Edt_MercIni->text(), r.codigo);
            }
            le("");
            // The reader sets no count date.
            EXPECT_EQ(gravado("select count(*) from MERLOJ where DTBALANCO is not null and LOJA = '001'"), QStringList{"0"});
            c.BtnSair->click();
        });
        l.SpeedButton3->click();
        EXPECT_EQ(script.pendingForms(), 0);
        l.close();
    });
}

// Prints the sheet under several filters from one open window and compares the laid-out bands,
// then tries filters that must give no sheet.
TEST_F(InventarioTest, TheCountingSheetListsTheStoresVariantsByTheFiltersAndOrder)
{
    noInventario([&](TFrm_DetalhesCont& l) {
        script.onForm<TFrm_RelContagem>([&](TFrm_RelContagem& r) {
            EXPECT_EQ(r.windowTitle(), QString("Contagem de estoque da empresa: 001   -  CENTRO"));
            EXPECT_EQ(r.TFrame11->Label1->text(), QString("Relatório contagem de estoque  "));
            // Each run: the filters typed, the order chosen, the lines and the parameter line.
            const struct {
                const char* fornecedor;
                const char* produto;
                const char* grupo;
                // Choice 1 sorts by description: ARRUELA, BROCA, PARAFUSO. The runs with 0 list a
                // single product, so they do not show its order.
                int ordem;
                // Without filters there are seven lines, the variants of P1, P2 and P3 in store
                // 001. The P1 row of store 002 would make an eighth, and M1 is left out for its
                // product type.
                QStringList linhas;
                // The supplier is typed by code but named in this line: 1 appears as FORJA, while
                // group and product appear as typed.
                const char* parametros;
            } casos[] = {
                // Every variant, the inactive one too, prints its product's line.
                {"", "", "", 1, {"P2|ARRUELA||", "P2|ARRUELA||", "P3|BROCA||", "P3|BROCA||", "P1|PARAFUSO|REF-P1|FORJA",
                                 "P1|PARAFUSO|REF-P1|FORJA", "P1|PARAFUSO|REF-P1|FORJA"}, "Filtro: "},
                {"1", "", "G1", 0, {"P1|PARAFUSO|REF-P1|FORJA", "P1|PARAFUSO|REF-P1|FORJA", "P1|PARAFUSO|REF-P1|FORJA"},
                 "Filtro: . Fornecedor =FORJA. Grupo= G1"},
                {"", "P3", "", 0, {"P3|BROCA||", "P3|BROCA||"}, "Filtro: . Produto=P3"},
            };
            for (const auto& c : casos) {
                SCOPED_TRACE(c.parametros);
                r.Edt_FornecIni->setText(c.fornecedor);
                r.Edt_MercIni->setText(c.produto);
                r.Edt_Grupo->setText(c.grupo);
                r.RgOrdem->setItemIndex(c.ordem);
                // The preview opens inside the click on the list button, so its closing is queued
                // first. The document can still be read after the preview is gone.
                script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
                r.TFrame11->TBLISTAR->click();
                ASSERT_EQ(script.pendingForms(), 0);
                const report::Document& doc = r.QuickRep1.document();
                QStringList linhas;
                // The last field of each line is the blank box for the handwritten count. It is
                // cut off here so that the cases list product data only, and is checked on its own
                // below.
                for (const QString& d : faixas(doc, "Detalhe"))
                    linhas << d.left(d.lastIndexOf('|'));
                EXPECT_EQ(linhas, c.linhas);
                EXPECT_TRUE(faixas(doc, "Detalhe").value(0).endsWith("[                  ]"));
                const QStringList cabecalho = faixas(doc, "QRBand1");
                ASSERT_FALSE(cabecalho.isEmpty());
                EXPECT_TRUE(cabecalho[0].startsWith("LOJA EXEMPLO|Contagem de Estoque|")) << cabecalho[0].toStdString();
                EXPECT_TRUE(cabecalho[0].contains(QString("|") + c.parametros + "|")) << cabecalho[0].toStdString();
                // The total counts printed lines, so a product with three variants adds 3.
                EXPECT_EQ(faixas(doc, "Sumario"),
                          QStringList{"Quantidade de Registros :|" + QString::number(c.linhas.size())});
            }
            // An unregistered supplier does not leave its field; nothing found says so.
            const struct { const char* fornecedor; const char* produto; const char* mensagem; } recusas[] = {
                {"99", "", "O fornecedor não foi cadastrado."},
                {"", "ZZ", "O produto não foi cadastrado."},
                {"", "M1", "Não foram encontrados registros."},
            };
            for (const auto& c : recusas) {
                SCOPED_TRACE(c.mensagem);
                script.clearMessages();
                // The fields are set again for each case, so no filter remains from the one
                // before. M1 is registered and passes the product check, but its type keeps it off
                // the sheet, hence the different message.
                r.Edt_FornecIni->setText(c.fornecedor);
                r.Edt_MercIni->setText(c.produto);
                r.Edt_Grupo->clear();
                r.TFrame11->TBLISTAR->click();
                // Exactly one message is expected, and no preview is queued, because nothing may
                // be printed here.
                EXPECT_EQ(script.texts(), QStringList{QString(c.mensagem)});
            }
            r.close();
        });
        l.Btn_RelContagem->click();
        EXPECT_EQ(script.pendingForms(), 0);
        l.close();
    });
}

// Here the difference is the count less the stored balance, not less the ledger as in the
// adjustment, and only dated rows with a difference appear.
TEST_F(InventarioTest, TheDifferenceReportValuesTheCountedDifferencesAtCost)
{
    noInventario([&](TFrm_DetalhesCont& l) {
        script.onForm<TFrm_RelDifInventario>([&](TFrm_RelDifInventario& r) {
            EXPECT_EQ(r.windowTitle(), QString("Diferenças no inventário"));
            script.clearMessages();
            // Before any dated count the report has no lines; the undated 3 on P3/UN is not
            // enough.
            r.TFrame11->TBLISTAR->click();
            EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});

            // The counts are stored while the report window is already open, so the second listing
            // has to read the tables again. P2/CX shows which figure is used: the balance of 11
            // gives -1, while the ledger's 10 would give no difference.
            contagem("P1", "CX", 14);     // 4 more than booked, at 2,50
            contagem("P1", "UN", 7);      // 3 fewer
            contagem("P2", "CX", 10);     // 1 fewer, no cost
            contagem("P2", "UN", 5);      // equal: left out
            contagem("P3", "CX", 1, false);   // no date: left out
            // Has to be set before the listing; the expected quantities have two decimals, while
            // the unit cost is printed with four.
            principal->FormatoDecimais = "0.00";
            script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
            r.RgOrdem->setItemIndex(1);
            r.TFrame11->TBLISTAR->click();
            ASSERT_EQ(script.pendingForms(), 0);
            const report::Document& doc = r.QuickRep1.document();
            const QStringList linhas = faixas(doc, "Detalhe");
            // Stops here if the count is wrong, as the lines are read by index below.
            ASSERT_EQ(linhas.size(), 3);
            // A negative difference prints negative and lowers both totals; no cost is worth 0,00.
            EXPECT_EQ(linhas[0], "P2|ARRUELA|11,00|10,00|-1,00|0,0000|0,00");
            // Both P1 lines share a description, so their order between themselves is not fixed
            // and each is looked for in the list.
            EXPECT_EQ(QStringList({linhas[1], linhas[2]}).filter("P1|PARAFUSO|").size(), 2);
            EXPECT_TRUE(linhas.contains("P1|PARAFUSO|10,00|14,00|4,00|2,5000|10,00"));
            EXPECT_TRUE(linhas.contains("P1|PARAFUSO|10,00|7,00|-3,00|2,5000|-7,50"));
            // The differences cancel out, 4 - 3 - 1 = 0, while the values do not: 10,00 - 7,50 +
            // 0,00 = 2,50.
            EXPECT_EQ(faixas(doc, "Sumario"),
                      QStringList{"Quantidade de Registros :|3|Diferença de itens :|0|Custo total R$ :|2,50"});
            r.close();
        });
        l.Btn_RelDiferenca->click();
        EXPECT_EQ(script.pendingForms(), 0);
        l.close();
    });
}

// Four windows open inside one another: the sheet, the supplier lookup, the question for the kind
// and the supplier editor. Saving in the last must carry the new code back to the sheet's filter
// field.
TEST_F(InventarioTest, TheCountingSheetsSupplierLookupRegistersAMissingSupplier)
{
    // The suppliers of the fixture were numbered by hand: the counter starts past them.
    tdb.exec("set generator GEN_FORNECEDOR to 50");
    noInventario([&](TFrm_DetalhesCont& l) {
        script.onForm<TFrm_RelContagem>([&](TFrm_RelContagem& r) {
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_TRUE(t.spdIncluir->isVisibleTo(&t));
                EXPECT_EQ(t.TituloPesquisa, QString("Pesquisa em fornecedores"));
                // Queued ahead of the window for the kind, although that one opens first; both
                // must be waiting before the include button is clicked.
                script.onForm<TFrm_DetalhesFornec>([&](TFrm_DetalhesFornec& f) {
                    EXPECT_EQ(f.windowTitle(), QString("Inclusão de Fornecedores"));
                    // None left pending means that the window for the kind has already been
                    // handled when the editor opens.
                    EXPECT_EQ(script.pendingForms(), 0) << "the kind was asked first";
                    QTest::keyClicks(f.Edt_Razao, "FUNDICAO NOVA LTDA");
                    QTest::keyClicks(f.Edt_fantasia, "FUNDICAO");
                    f.Btn_salvar->click();
                });
                // Outside the registers the editor first asks the kind: a supplier of products.
                script.onForm<TFrm_CredorFornecedor>([](TFrm_CredorFornecedor& c) {
                    // The first choice is the one stored as TIPO 'F', which the query below
                    // confirms.
                    c.RgCredor->setItemIndex(0);
                    c.Btn_Sair->click();
                });
                t.spdIncluir->click();
            });
            r.BtnfornecIni->click();
            EXPECT_EQ(script.pendingForms(), 0);
            // The counter stood at 50, so the new supplier gets 51, and its code arrives in the
            // filter without being typed.
            EXPECT_EQ(r.Edt_FornecIni->text(), QString("51"));
            EXPECT_EQ(gravado("select FANTASIAFORNEC, TIPO from FORNEC where CDFRN = 51"), QStringList{"FUNDICAO|F"});
            // The label beside the code shows the trade name FANTASIAFORNEC, not the company name
            // typed in Edt_Razao.
            EXPECT_EQ(r.LblDsFornecedor->text(), QString("FUNDICAO"));
            r.close();
        });
        l.Btn_RelContagem->click();
        EXPECT_EQ(script.pendingForms(), 0);
        l.close();
    });
}

} // namespace
