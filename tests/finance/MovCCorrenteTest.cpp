// The entries of an account from the entry keeping: the list with its balance, the manual entry's
// checks and writes with its receipt, the audited deletion, and the transfer between accounts.
#include "tests/finance/AmbienteFinancas.h"

#include "core/CurencyEdit.h"
#include "core/PesqGeral.h"
#include "core/Totalizadores.h"
#include "core/UnitUtil.h"
#include "finance/Conta.h"
#include "finance/MovCCorrente.h"
#include "finance/TransfContaCorrente.h"

#include <QDateEdit>

namespace {

// Fixture for the entry list tests, and base of the transfer fixture further down. Windows are
// driven by handlers queued on `script` before the key or click that opens them; the handler fills
// in and closes the window, and checks on what was stored come after. Rows written through the
// screens carry store 001 and user ANA.
class MovCCorrenteTest : public AmbienteFinancas {
protected:
    MovCCorrenteTest()
    {
        // Codes are stored as bare digits, so 0701010001 is what the edit shows as 07.01.01.0001.
        // Account 3 belongs to store 002 and is there for the transfers, which must not reach it
        // from store 001. R01 gives the receipt its name, PEDRO.
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA EXEMPLO');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('R01', '001', 'PEDRO');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN) values ('0101010001', 'VENDAS');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN) values ('0701010001', 'ALUGUEL');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (1, 'CAIXA CENTRAL DA LOJA', 'Caixa', '001');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (2, 'BANCO', 'Banco', '001');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (3, 'CAIXA FILIAL', 'Caixa', '002')");
    }
    // The entry list of account 1, opened from the entry keeping, handed to `drive`.
    void naListaDeLancamentos(std::function<void(TFrm_MovCCorrente&)> drive)
    {
        // Return opens the entries of the current row, so the account is located first and the
        // handler is queued before the key. Each `drive` in this file closes the entry list
        // itself; the `l.close()` here closes only the list of accounts.
        naLista<TFrm_Conta>("LancamentosContaCorrente", [&](TFrm_Conta& l) {
            ASSERT_TRUE(l.Qr_Lista->locate("CODCONTA", 1));
            script.onForm<TFrm_MovCCorrente>(drive);
            tecla(l, Qt::Key_Return);
            // A handler still pending would mean the entry list never opened and none of the
            // checks in `drive` ran, which would otherwise pass unnoticed.
            EXPECT_EQ(script.pendingForms(), 0);
            l.close();
        });
    }
    // Gets the balance as the user sees it: the button opens the totals window, whose handler
    // copies the panel text and closes it again.
    QString saldo(TFrm_MovCCorrente& l)
    {
        QString texto;
        script.onForm<TFrm_Totalizadores>([&](TFrm_Totalizadores& t) {
            texto = t.Panel1->text();
            t.Image3Click();
        });
        // `texto` is captured by reference and filled while this click is being handled, so the
        // handler has to be queued before it.
        l.BtnTotal->click();
        return texto;
    }
    QStringList lancamentos()
    {
        // One text per entry, columns joined by a bar, in the order the entries were created. Null
        // comes out as <null> and an empty text as nothing, so the two can be told apart; the
        // whole list also serves as a before and after picture.
        return gravado("select CDCC, DATA, VALOR, DC, HISTORICO, NDOCUM, CDPLAN, LOJA, DRE, CDCOM, VEIO, CCDELETA, USUARIOCAD "
                       "from MOVCCORRENTE order by CODMOV");
    }
    // Sets the amount directly, without focus or key presses. Tests that need the edit's own
    // handling of keys use `QTest::keyClicks` instead.
    static void digitaValor(TCurencyEdit* e, const char* texto)
    {
        e->setText(QString::fromLatin1(texto));
    }
};

TEST_F(MovCCorrenteTest, TheEntryListShowsTheAccountsEntriesNewestFirstAndItsWholeBalance)
{
    // Entry 11 is the newer of account 1, so it must come first although it was inserted second.
    // Entry 12 is on account 2 and must be left out: with it the balance would be 1.068,50 instead
    // of 100 - 30,50 = 69,50.
    tdb.exec("insert into MOVCCORRENTE (CODMOV, CDCC, DATA, VALOR, DC, LOJA) values (10, 1, '2026-12-01', 100, 'C', '001');"
             "insert into MOVCCORRENTE (CODMOV, CDCC, DATA, VALOR, DC, LOJA) values (11, 1, '2026-12-05', 30.5, 'D', '002');"
             "insert into MOVCCORRENTE (CODMOV, CDCC, DATA, VALOR, DC, LOJA) values (12, 2, '2026-12-06', 999, 'C', '001')");
    naListaDeLancamentos([&](TFrm_MovCCorrente& l) {
        EXPECT_EQ(l.windowTitle(), "Movimentação: CAIXA CENTRAL DA LOJA");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Movimentação ");
        EXPECT_EQ(titulosGrade(l), (QStringList{"Código", "Data", "Descrição", "Valor", "D/C", "Documento", "Plano de contas"}));
        EXPECT_EQ(l.Qr_Lista->recordCount(), 2);
        EXPECT_EQ(l.Qr_Lista->fieldByName("CODMOV").asInteger(), 11);
        // Row 0 is the debit of 30,50 and is red; row 1 is the credit of 100 and is navy.
        EXPECT_EQ(l.CorTextoLinha(0), QColor(Qt::red));
        EXPECT_EQ(l.CorTextoLinha(1), QColor(0, 0, 128));
        // Every store counts in the balance.
        EXPECT_EQ(saldo(l), "Registros: 2  Saldo: 69,50");
        tecla(l, Qt::Key_Escape);
    });
}

TEST_F(MovCCorrenteTest, AManualEntryIsCheckedInOrderSavedAndItsReceiptLaidOut)
{
    naListaDeLancamentos([&](TFrm_MovCCorrente& l) {
        // An account without entries still gives a full text with zeros, not a blank one.
        EXPECT_EQ(saldo(l), "Registros: 0  Saldo: 0,00");
        script.onForm<TFrm_CadMovCCorrente>([&](TFrm_CadMovCCorrente& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de Movimento");
            EXPECT_EQ(d.Dtp_Data->date(), QDate::currentDate());
            // In RgDc index 0 is debit and 1 is credit; in RgDre 0 is stored as S and 1 as N. A
            // new entry starts as a debit with S, and the S cannot be changed here because the
            // group is disabled.
            EXPECT_EQ(d.RgDc->ItemIndex(), 0);
            EXPECT_EQ(d.RgDre->ItemIndex(), 0);
            EXPECT_FALSE(d.RgDre->isEnabled());
            // A date after today is refused when left, with the plain box.
            d.Dtp_Data->setFocus();
            // Tomorrow is worked out from the system date, so the case holds on whatever day the
            // test runs.
            d.Dtp_Data->setDate(QDate::currentDate().addDays(1));
            script.clearMessages();
            enter(d.Dtp_Data);
            EXPECT_EQ(script.texts(), QStringList{"A data do lançamento não pode ser maior do que a data do sistema."});
            EXPECT_TRUE(d.Dtp_Data->hasFocus());
            // Back to a valid date, so that none of the refusals below can come from the date.
            d.Dtp_Data->setDate(QDate::currentDate());
            // Each row breaks a single rule, so the message tells which check stopped the save. An
            // index of -1 means no side chosen, and the history of one space shows that blanks
            // count as empty. The first row is a credit on group 07, the one pairing the side
            // check refuses here.
            const struct {
                int dc;
                const char* valor;
                const char* plano;
                const char* historico;
                const char* mensagem;
            } recusas[] = {
                {1, "10,00", "0701010001", "X", "Conta do grupo 07 (Despesas) só pode ser <DÉBITO>."},
                {-1, "10,00", "0101010001", "X", "Informe se é débito ou crédito."},
                {1, "0,00", "0101010001", "X", "Informe o valor ."},
                {1, "10,00", "", "X", "Informe o código do plano de contas. "},
                {1, "10,00", "0101010001", " ", "Informe o histórico."},
            };
            // The same window serves all the rows, since a refused save leaves it open. Every
            // field in the table is set again each time, so nothing is left over from the row
            // before.
            for (const auto& r : recusas) {
                SCOPED_TRACE(r.mensagem);
                d.RgDc->setItemIndex(r.dc);
                digitaValor(d.Edt_Valor, r.valor);
                d.Edt_PlanoDeContas->setText(FormataPlano(r.plano));
                d.Edt_Historico->setText(r.historico);
                script.clearMessages();
                d.TFrame21->Btn_Salvar->click();
                // The whole list of texts is compared: exactly one box may appear, so the first
                // failed check has to end the save before the receipt question.
                EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(r.mensagem)});
            }
            // A debit on group 07 is taken; the receipt of the representative is printed.
            d.RgDc->setItemIndex(0);
            d.Edt_PlanoDeContas->setText(FormataPlano("0701010001"));
            // Typed with a thousands point and a decimal comma, stored as 1250.75. The spaces
            // around the history below are trimmed, so both the row and the receipt carry VALE
            // PEDRO.
            digitaValor(d.Edt_Valor, "1.250,75");
            d.Edt_Historico->setText("  VALE PEDRO ");
            d.Edt_Documento->setText("D77");
            d.Edt_Vendedor->setText("R01");
            script.clearMessages();
            // The question and the preview both come up during the click on save, so the answer
            // and the preview's handler must be queued before it.
            script.answer(ui::Button::Yes);
            script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.texts(), QStringList{"Deseja imprimir o recibo ?"});
        });
        // This key opens the window and so runs the handler queued above. All the checks on the
        // stored entry come after it.
        tecla(l, Qt::Key_Insert);
        EXPECT_EQ(script.pendingForms(), 0);
        ASSERT_EQ(l.Qr_Lista->recordCount(), 1);
        // The code is given out by the save, so it is read back from the list and then looked for
        // on the receipt.
        const QString codmov = l.Qr_Lista->fieldByName("CODMOV").asString();
        // The list keeps the receipt's document after the preview has closed, which lets the
        // printed bands be read here.
        const report::Document& doc = l.Recibo.document();
        const QStringList titulo = faixas(doc, "Titulo");
        ASSERT_EQ(titulo.size(), 1);
        // Only the start is compared, because the rest of the band follows the town and is not a
        // fixed text.
        EXPECT_TRUE(titulo[0].startsWith("RECIBO DE CAIXA DA EMPRESA|" + principal->NomeEmpresa + "|Recibo nº: |" + codmov + "|Rio de janeiro, "))
            << titulo[0].toStdString();
        // `faixas` gives one text per printed band with its fields joined by a bar. The name PEDRO
        // comes from code R01, the amount is written with point and comma, and ANA is the user who
        // made the entry.
        EXPECT_EQ(faixas(doc, "Recibo"), QStringList{"Funcionário :|PEDRO|Histórico :|VALE PEDRO|Valor R$ :|1.250,75|"
                                                     "Documento :|D77|Cadastrado por :|ANA"});
        EXPECT_EQ(faixas(doc, "Assinatura"), QStringList{"Assinatura |" + QString(50, '_')});
        EXPECT_EQ(saldo(l), "Registros: 1  Saldo: -1.250,75");

        // From the list's button, an entry without a representative prints nothing.
        tdb.exec("update MOVCCORRENTE set CDCOM = ''");
        script.clearMessages();
        script.answer(ui::Button::Yes);
        l.TFrameBase1->Tblistar->click();
        // The question comes first and the missing representative is noticed only after the Yes.
        // No handler is queued for a preview, since none may open.
        EXPECT_EQ(script.texts(), (QStringList{"Deseja imprimir o recibo ?", "O representante não foi informado."}));
        l.close();
    });
    // The empty field after S is the representative blanked by the update above, not something the
    // save left out. The two nulls are VEIO and CCDELETA, which a manual entry leaves unset.
    EXPECT_EQ(lancamentos(), QStringList{"1|" + QDate::currentDate().toString("yyyy-MM-dd")
                                         + "|1250.75|D|VALE PEDRO|D77|0701010001|001|S||<null>|<null>|ANA"});
}

// A manual entry stores an empty document and representative as empty texts, as an altered one
// does; the list shows the whole account while its column search keeps to the current store.
TEST_F(MovCCorrenteTest, AManualEntryStoresEmptyTextsAndTheColumnSearchKeepsToTheStore)
{
    // This entry of store 002 leaves NDOCUM and CDCOM out, so they stay null, in contrast to the
    // empty texts the window writes for the new one.
    tdb.exec("insert into MOVCCORRENTE (CODMOV, CDCC, DATA, VALOR, DC, LOJA, DRE, USUARIOCAD, CDPLAN, HISTORICO) "
             "values (30, 1, '2026-11-05', 70, 'C', '002', 'S', 'JOSE', '0101010001', 'VENDA FILIAL')");
    naListaDeLancamentos([&](TFrm_MovCCorrente& l) {
        script.onForm<TFrm_CadMovCCorrente>([&](TFrm_CadMovCCorrente& d) {
            d.RgDc->setItemIndex(1);
            d.Edt_Valor->setFocus();
            // The edit already holds an amount; selecting it all makes the typed keys replace it
            // rather than add to it.
            d.Edt_Valor->selectAll();
            QTest::keyClicks(d.Edt_Valor, "33,00");
            digitaPlano(d.Edt_PlanoDeContas, "01.01.01.0001");
            d.Edt_Historico->setFocus();
            // Typed in lower case and expected in capitals further down, so this also covers the
            // change to upper case.
            QTest::keyClicks(d.Edt_Historico, "venda balcao");
            // Declines the receipt, so no handler for a preview is needed.
            script.answer(ui::Button::No);
            d.TFrame21->Btn_Salvar->click();
        });
        tecla(l, Qt::Key_Insert);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(l.Qr_Lista->recordCount(), 2);
        script.onForm<TFrm_PesqGeral>([](TFrm_PesqGeral& p) {
            // The test types no search text, so the store alone narrows the result: the two
            // entries become one, and the one from store 002 drops out.
            p.BtnProcura->click();
            p.BtnSair->click();
        });
        // Columns count from 0, so 2 is Descrição, the title that opens the search on the history.
        l.Dbg_GridTitleClick(2);
        EXPECT_EQ(script.pendingForms(), 0);
        ASSERT_EQ(l.Qr_Lista->recordCount(), 1);
        EXPECT_EQ(l.Qr_Lista->fieldByName("HISTORICO").asString(), "VENDA BALCAO");
        l.close();
    });
    EXPECT_EQ(gravado("select HISTORICO, NDOCUM, CDCOM, LOJA from MOVCCORRENTE order by DATA"),
              (QStringList{"VENDA FILIAL|<null>|<null>|002", "VENDA BALCAO|||001"}));
}

// An entry a settlement wrote belongs to its title: the list neither alters nor deletes it (the
// title would stay settled while its money left the account); reopening the title removes it.
TEST_F(MovCCorrenteTest, ASettlementEntryIsNeitherAlteredNorDeletedFromTheList)
{
    // VEIO tells where the entry came from, R for a receivable title and P for a payable one, and
    // CCDELETA holds the title's number, 7 and 9 here. One entry is of another store and one of
    // the current store, so the refusal is shown not to depend on the store.
    tdb.exec("insert into MOVCCORRENTE (CODMOV, CDCC, DATA, VALOR, DC, LOJA, DRE, VEIO, CCDELETA, USUARIOCAD, CDPLAN, HISTORICO) "
             "values (20, 1, '2026-12-01', 80, 'C', '002', 'N', 'R', 7, 'JOSE', '0101010001', 'RECEBIMENTO');"
             "insert into MOVCCORRENTE (CODMOV, CDCC, DATA, VALOR, DC, LOJA, DRE, VEIO, CCDELETA, USUARIOCAD, CDPLAN, HISTORICO) "
             "values (21, 1, '2026-11-01', 40, 'D', '001', 'N', 'P', 9, 'JOSE', '0101010001', 'PAGAMENTO')");
    const QStringList antes = lancamentos();
    naListaDeLancamentos([&](TFrm_MovCCorrente& l) {
        for (const auto& [codmov, origem] : {std::pair{20, "contas a receber"}, {21, "contas a pagar"}}) {
            ASSERT_TRUE(l.Qr_Lista->locate("CODMOV", codmov));
            script.clearMessages();
            // Neither key has a handler or an answer queued: both must stop at their box without
            // opening the edit window or asking for confirmation.
            tecla(l, Qt::Key_Return);
            tecla(l, Qt::Key_Delete);
            const QString titulo = QString::number(codmov == 20 ? 7 : 9);
            // The order matters: the first text answers Return and speaks of altering, the second
            // answers Delete and speaks of deleting. The title's number and the kind of account
            // change with each entry.
            EXPECT_EQ(script.texts(),
                      (QStringList{"Este lançamento é da baixa do título nº " + titulo + " do " + origem
                                       + " e não pode ser alterado. Reabra o título: a reabertura exclui o lançamento.",
                                   "Este lançamento é da baixa do título nº " + titulo + " do " + origem
                                       + " e não pode ser excluído. Reabra o título: a reabertura exclui o lançamento."}));
        }
        l.close();
    });
    EXPECT_EQ(lancamentos(), antes);
    // A deletion that goes through leaves an audit row in this table, so an empty table shows that
    // the refusal came before that write.
    EXPECT_TRUE(gravado("select * from USUARIOFEZ").isEmpty());
}

// An altered entry keeps its results flag whatever its side, keeps its store when altered there and
// takes the current store when altered from another; the deletion and its audit row go in one commit.
TEST_F(MovCCorrenteTest, AnAlteredEntryKeepsItsFlagAndTakesTheCurrentStore)
{
    // Entry 20 is a credit of another store, 21 a debit of the current one, both with N in DRE;
    // entry 22 is there to be deleted. JOSE made all three, so a save that replaced the author by
    // ANA would show.
    tdb.exec("insert into MOVCCORRENTE (CODMOV, CDCC, DATA, VALOR, DC, LOJA, DRE, USUARIOCAD, CDPLAN, HISTORICO, NDOCUM, CDCOM) "
             "values (20, 1, '2026-12-01', 80, 'C', '002', 'N', 'JOSE', '0101010001', 'RECEBIMENTO', '', '');"
             "insert into MOVCCORRENTE (CODMOV, CDCC, DATA, VALOR, DC, LOJA, DRE, USUARIOCAD, CDPLAN, HISTORICO, NDOCUM, CDCOM) "
             "values (21, 1, '2026-11-01', 40, 'D', '001', 'N', 'JOSE', '0101010001', 'PAGAMENTO', '', '');"
             "insert into MOVCCORRENTE (CODMOV, CDCC, DATA, VALOR, DC, LOJA, DRE, USUARIOCAD, CDPLAN, HISTORICO) "
             "values (22, 1, '2026-10-01', 12.5, 'D', '001', 'S', 'JOSE', '0101010001', 'TAXA')");
    naListaDeLancamentos([&](TFrm_MovCCorrente& l) {
        for (const int codmov : {20, 21}) {
            ASSERT_TRUE(l.Qr_Lista->locate("CODMOV", codmov));
            script.onForm<TFrm_CadMovCCorrente>([&](TFrm_CadMovCCorrente& d) {
                EXPECT_EQ(d.windowTitle(), "Alteração de Movimento");
                EXPECT_EQ(d.RgDc->ItemIndex(), codmov == 20 ? 1 : 0);
                EXPECT_EQ(d.RgDre->ItemIndex(), 1);
                EXPECT_EQ(d.Edt_PlanoDeContas->text(), "01.01.01.0001");
                // Only the amount is altered, 80 to 85 and 40 to 45, so any other difference in
                // the stored rows is the save's own doing.
                d.Edt_Valor->selectAll();
                QTest::keyClicks(d.Edt_Valor, codmov == 20 ? "85,00" : "45,00");
                script.answer(ui::Button::No);
                d.TFrame21->Btn_Salvar->click();
            });
            tecla(l, Qt::Key_Return);
            // After the save the list must still stand on the altered entry, not jump back to its
            // first row.
            EXPECT_EQ(l.Qr_Lista->fieldByName("CODMOV").asInteger(), codmov);
        }
        // The grid writes the chart code as the entry's edit does.
        EXPECT_EQ(l.TextoCelula(0, 6), "01.01.01.0001");
        ASSERT_TRUE(l.Qr_Lista->locate("CODMOV", 22));
        script.clearMessages();
        script.answer(ui::Button::Yes);
        tecla(l, Qt::Key_Delete);
        EXPECT_EQ(script.texts(), QStringList{"Deseja excluir o código 22 ?"});
        l.close();
    });
    // Entry 20 moved from store 002 to 001, while 21 was already there. Both keep N and their
    // author JOSE although ANA saved them. Entry 22 is gone.
    EXPECT_EQ(lancamentos(), (QStringList{"1|2026-12-01|85.00|C|RECEBIMENTO||0101010001|001|N||<null>|<null>|JOSE",
                                          "1|2026-11-01|45.00|D|PAGAMENTO||0101010001|001|N||<null>|<null>|JOSE"}));
    // The account's description is cut to 15 characters, so CAIXA CENTRAL DA LOJA ends at the D.
    // The date, the amount and the account are those of the deleted entry, but the user is ANA,
    // who deleted it, not JOSE, who made it.
    EXPECT_EQ(gravado("select TELA, OBS, USUARIO from USUARIOFEZ"),
              QStringList{"Tela conta corrente|Excluiu da conta CAIXA CENTRAL D, Data 01/10/2026, R$ 12,50|ANA"});
}

TEST_F(MovCCorrenteTest, AnEntryDeletedOrChangedAtAnotherWorkstationIsNotSavedOver)
{
    // `depois` is the amount that must be in the table afterwards; an empty text means that no
    // entry may be there at all.
    const struct {
        const char* outraEstacao;
        const char* mensagem;
        const char* depois;
    } casos[] = {
        {"delete from MOVCCORRENTE where CODMOV = 20", "Este registro foi excluído em outra estação e não pôde ser gravado.", ""},
        {"update MOVCCORRENTE set VALOR = 150 where CODMOV = 20",
         "Este registro foi alterado em outra estação depois que esta tela foi aberta.\r"
         "Nada foi gravado: feche a tela e altere-o de novo.", "150.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraEstacao);
        // Both cases use code 20, so the table is emptied and the entry put back at 80 before each
        // one.
        tdb.exec("delete from MOVCCORRENTE;"
                 "insert into MOVCCORRENTE (CODMOV, CDCC, DATA, VALOR, DC, LOJA, DRE, USUARIOCAD, CDPLAN, HISTORICO) "
                 "values (20, 1, '2026-12-01', 80, 'C', '001', 'N', 'JOSE', '0101010001', 'RECEBIMENTO')");
        script.clearMessages();
        naListaDeLancamentos([&](TFrm_MovCCorrente& l) {
            script.onForm<TFrm_CadMovCCorrente>([&](TFrm_CadMovCCorrente& d) {
                // Runs while the window is open, that is after it loaded the entry and before it
                // saves, which is the moment another workstation would get in between.
                tdb.exec(c.outraEstacao);
                d.TFrame21->Btn_Salvar->click();
                // A refused save must leave the window open, so it is then left by `sai`, the way
                // a user would give up.
                EXPECT_TRUE(d.isVisible());
                sai(d);
            });
            tecla(l, Qt::Key_Return);
            l.close();
        });
        // Looks for the message among all the boxes, so one raised while the windows are being
        // left does not fail the case.
        EXPECT_TRUE(script.texts().contains(QString::fromUtf8(c.mensagem))) << script.texts().join(" / ").toStdString();
        const QString depois = QString::fromUtf8(c.depois);
        // In the first case the save must not bring the deleted entry back; in the second the
        // other workstation's 150 must survive, not the 80 this window had loaded.
        EXPECT_EQ(gravado("select VALOR from MOVCCORRENTE"), depois.isEmpty() ? QStringList{} : QStringList{depois});
    }
}

// Takes over the seeded accounts and `lancamentos` from the entry tests; their test cases do not
// run again under this class.
class TransfContaCorrenteTest : public MovCCorrenteTest {
protected:
    // The transfer window from its menu entry, handed to `drive`.
    void naTransferencia(std::function<void(TFrm_TransfContaCorrente&)> drive)
    {
        script.onForm<TFrm_TransfContaCorrente>([&](TFrm_TransfContaCorrente& t) {
            // Lets events still queued from the opening run first, so that the focus checked by
            // `drive` has settled.
            QCoreApplication::processEvents();
            drive(t);
            // Leaving the window asks for confirmation, so the Yes is queued before the click.
            script.answer(ui::Button::Yes);
            t.TFrame21->_SairGrp->click();
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, "TransferenciaContas"));
        EXPECT_EQ(script.pendingForms(), 0);
        // Qt puts off objects released with `deleteLater` until an event loop gets to them; this
        // carries out those deletions now, before the test goes on to read the database.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Fills the fields without entering or leaving them, so their exit checks do not run and the
    // save has to catch a wrong value itself. `plano` is given as bare digits.
    static void preenche(TFrm_TransfContaCorrente& t, const char* origem, const char* destino, const char* valor,
                         const char* plano)
    {
        t.Edt_Conta->setText(origem);
        t.Edt_Conta2->setText(destino);
        t.Edt_Valor->setText(QString::fromLatin1(valor));
        t.Edt_PlanoDeContas->setText(FormataPlano(plano));
    }
    // Reads the balance straight from the database, without the window. The commit writes nothing;
    // it ends the transaction the read ran in, so a later call starts a new one.
    QString saldoDe(int conta)
    {
        Transaction& tr = tdb.db().defaultTransaction();
        const QString texto = TextoSaldo(SaldoConta(tr, conta));
        tr.commit();
        return texto;
    }
};

TEST_F(TransfContaCorrenteTest, ATransferMovesBothBalancesAndTheWindowStaysReady)
{
    naTransferencia([&](TFrm_TransfContaCorrente& t) {
        EXPECT_EQ(t.windowTitle(), "Transferência entre conta corrente");
        EXPECT_TRUE(t.Edt_Conta->hasFocus());
        EXPECT_EQ(t.Edt_Historico->text(), "TRANSFERÊNCIA ENTRE CONTAS");
        EXPECT_EQ(t.Dtp_data->date(), QDate::currentDate());
        preenche(t, "1", "2", "300,00", "0101010001");
        t.Dtp_data->setDate(QDate(2026, 12, 10));
        t.Edt_Documento->setText("TED 5");
        t.Edt_Cheque->setText("000123");
        script.clearMessages();
        t.TFrame21->Btn_Salvar->click();
        // A transfer that goes through shows no box, so on failure the last text is printed to
        // tell what refused it.
        EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
        // The history is filled in again without the accent, unlike the text shown on opening; the
        // stored rows carry the accented one. The accounts, the document and the cheque are
        // emptied, while the chart account stays for the next transfer.
        EXPECT_EQ(t.Edt_Historico->text(), "TRANSFERENCIA ENTRE CONTAS");
        for (QLineEdit* e : {t.Edt_Conta, t.Edt_Conta2, t.Edt_Documento, t.Edt_Cheque})
            EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
        EXPECT_EQ(t.LblPlano->text(), "VENDAS");
    });
    // The credit on the destination is written first and so has the lower code; the debit on the
    // origin follows. Both share date, amount, history, document and chart account, and both carry
    // N in DRE.
    EXPECT_EQ(gravado("select CDCC, DATA, VALOR, DC, HISTORICO, NDOCUM, CDPLAN, LOJA, DRE, VEIO, CCDELETA, USUARIOCAD "
                      "from MOVCCORRENTE order by CODMOV"),
              (QStringList{"2|2026-12-10|300.00|C|TRANSFERÊNCIA ENTRE CONTAS|TED 5|0101010001|001|N|<null>|<null>|ANA",
                           "1|2026-12-10|300.00|D|TRANSFERÊNCIA ENTRE CONTAS|TED 5|0101010001|001|N|<null>|<null>|ANA"}));
    // The two balances mirror each other, -300 and +300, so no money appears or vanishes between
    // the accounts.
    EXPECT_EQ(saldoDe(1), "Registros: 1  Saldo: -300,00");
    EXPECT_EQ(saldoDe(2), "Registros: 1  Saldo: 300,00");
}

// The save checks what was typed, left or not: the accounts of the current store, origin and
// destination apart, the chart account; nothing is written for a refused transfer.
TEST_F(TransfContaCorrenteTest, ATransferTheSaveCannotTrustIsRefused)
{
    naTransferencia([&](TFrm_TransfContaCorrente& t) {
        // One fault per row. Account 9 does not exist; account 3 does, but in store 002, and gets
        // the same answer as a missing one. The pair 1 and 01 must count as equal, so the codes
        // have to be compared as numbers and not as texts.
        const struct {
            const char* origem;
            const char* destino;
            const char* valor;
            const char* plano;
            const char* mensagem;
        } recusas[] = {
            {"", "2", "10,00", "0101010001", "Informe a conta de origem."},
            {"1", "", "10,00", "0101010001", "Informe a conta de destino."},
            {"1", "2", "10,00", "", "Informe o código do plano de contas. "},
            {"1", "2", "0,00", "0101010001", "Informe o valor a ser transferido."},
            {"9", "2", "10,00", "0101010001", "o código da conta de origem não foi encontrada."},
            {"1", "3", "10,00", "0101010001", "O código da conta de destino não foi encontrada."},
            {"1", "1", "10,00", "0101010001", "A conta de destino está igual á conta de origem."},
            {"1", "01", "10,00", "0101010001", "A conta de destino está igual á conta de origem."},
            {"1", "2", "10,00", "0909090009", "O código do plano de contas não foi encontrado."},
        };
        for (const auto& r : recusas) {
            SCOPED_TRACE(r.mensagem);
            preenche(t, r.origem, r.destino, r.valor, r.plano);
            script.clearMessages();
            t.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(r.mensagem)});
        }
        // Leaving the destination equal to the origin clears it.
        preenche(t, "2", "", "10,00", "0101010001");
        t.Edt_Conta2->setFocus();
        // Here the field has the focus and is left with Enter, so its own exit check answers, not
        // the save.
        t.Edt_Conta2->setText("2");
        script.clearMessages();
        enter(t.Edt_Conta2);
        EXPECT_EQ(script.texts(), QStringList{"A conta de destino está igual á conta de origem."});
        EXPECT_TRUE(t.Edt_Conta2->text().isEmpty());
        EXPECT_TRUE(t.Edt_Conta2->hasFocus());
    });
    // Covers all the refusals above at once: not even one half of a transfer may have been
    // written.
    EXPECT_TRUE(lancamentos().isEmpty());
    // The rule refuses the same whatever window calls it.
    Transaction& tr = tdb.db().defaultTransaction();
    // Calls the rule without a window, first with account 2 on both sides, then from account 1 to
    // account 3 of the other store. Both must throw, so a caller that skips the screen checks
    // still cannot write such a transfer.
    TransferenciaContas mesma{2, 2, QDate(2026, 12, 10), 100, "X", "", "0101010001"};
    EXPECT_THROW(TransfereEntreContas(tr, mesma, {"001", "ANA", QDateTime::currentDateTime()}), ErroFinanceiro);
    TransferenciaContas outraLoja{1, 3, QDate(2026, 12, 10), 100, "X", "", "0101010001"};
    EXPECT_THROW(TransfereEntreContas(tr, outraLoja, {"001", "ANA", QDateTime::currentDateTime()}), ErroFinanceiro);
    // Ends the transaction the two refused calls ran in without keeping anything.
    tr.rollback();
}

} // namespace
