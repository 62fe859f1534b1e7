// The stock windows with real widgets on a real database: the movement-types register from its
// menu entry, the manual movement from both movement lists, the deletion of a movement with its
// audit row (by the button and by the Delete key of the list whose panels are hidden), the total
// of the listed rows and the recalculation of one variant.
#include "tests/registers/AmbienteCadastros.h"

#include "core/Totalizadores.h"
#include "stock/JanelasEstoque.h"
#include "stock/LancamentoEstoque.h"
#include "stock/Movim.h"
#include "stock/TelaMov.h"
#include "stock/TelaMov1.h"
#include "stock/TelaMov2.h"
#include "stock/TelaMovProd.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace {

// Fixture for the stock window tests. A test queues a handler with script.onForm or naLista, and
// the handler works the window when it opens. Handlers nest: the one for a child window is queued
// inside its parent's, just before the click or key that opens the child. What the windows wrote
// is then read back with gravado, and the messages they gave are read from script.
class JanelasEstoqueTest : public AmbienteCadastros {
protected:
    JanelasEstoqueTest()
    {
        RegistraJanelasEstoque();
        SemeiaTiposDeMovimentacao(dm->IBTransactionQuiroval);
        dm->IBTransactionQuiroval.commitRetaining();
        // BRINDE (14, entry) and AMOSTRA (15, exit) join the seeded types. The ledger rows go in
        // by plain SQL, past the posting service, so they move no balance: P1/CX in store 001
        // holds 10 while its rows give 12 - 5 = 7. The two differ so that a test can tell the
        // stored balance from one worked out of the ledger. The row of 40 belongs to store 002 and
        // must stay out of the lists of 001.
        tdb.exec("insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('14', 'BRINDE', 'E');"
                 "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('15', 'AMOSTRA', 'S');"
                 "insert into MERCAD (CDMRC, DESCRMERC, PALET, PRAT) values ('P1', 'PARAFUSO SEXTAVADO', 'A1', 'B1');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', 'CX', '001', 'A', 10);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', 'UN', '001', 'A', 0);"
                 "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS)"
                 " values ('P1', 'CX', '001', '01', 12, '2026-12-01', 'C1');"
                 "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS)"
                 " values ('P1', 'CX', '001', '51', 5, '2026-12-05', 'V1');"
                 "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS)"
                 " values ('P1', 'CX', '002', '01', 40, '2026-12-05', 'X')");
        // Drops whatever was recorded so far, because the tests compare the whole list of
        // messages.
        script.clearMessages();
    }
    ProdutoMovimentado caixa(const QString& cor = "CX") { return {"P1", cor, "001", "PARAFUSO SEXTAVADO"}; }
    // Stored balance of the variant in store 001 as text. QStringList::value gives an empty string
    // when there is no such row, so a missing row fails a comparison instead of going out of
    // range.
    QString saldo(const QString& cor = "CX")
    {
        return gravado("select SDATEST from MERLOJ where CDMRC = 'P1' and LOJA = '001' and COR = '" + cor + "'").value(0);
    }
    // Fills the manual movement's fields and saves; the messages it gave.
    QStringList salva(TMovimentoManual& d, const char* codigo, const char* qtde, const char* valor = "0,0000")
    {
        script.clearMessages();
        // setText skips the validators that typing goes through, so malformed text such as "1,2,3"
        // can reach the save and be refused there.
        d.Edt_Motivo->setText(codigo);
        d.Edt_Qtde->setText(qtde);
        d.Edt_Valor->setText(valor);
        d.TFrame21->Btn_Salvar->click();
        return script.texts();
    }
};

// The whole test runs inside the handler of the list window. The order of steps matters: the
// printed count is taken before AB is included, and code 51 is altered before the deletions start.
TEST_F(JanelasEstoqueTest, TheMovementTypesRegisterIncludesAltersAndGuardsItsDeletions)
{
    // A movement that uses code 14 makes that type undeletable further down. No movement uses code
    // 15, so it can be deleted.
    tdb.exec("insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE) values ('P1', 'CX', '001', '14', 1)");
    naLista<TFrm_Movim>("MovimentosEstoque", [&](TFrm_Movim& l) {
        EXPECT_EQ(l.windowTitle(), "Cadastro de movimentação de estoque");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Tipos de movimentação ");
        EXPECT_EQ(l.TFrameBase1->cor(), CorMarca);
        EXPECT_EQ(titulosGrade(l), (QStringList{"Código", "Descrição", "E/S"}));
        EXPECT_EQ(l.Qr_Lista->fieldByName("CDMOVIM").asString(), "01");
        const report::Document& doc = imprime(l);
        const QStringList cabecalho = faixas(doc, "QRBand1");
        // Asserted, not just expected, because the next lines index the first header.
        ASSERT_EQ(cabecalho.size(), 1);
        EXPECT_TRUE(cabecalho[0].contains("Relatório de movimentação de estoque"));
        EXPECT_TRUE(cabecalho[0].endsWith("Código|Descrição|E/S")) << cabecalho[0].toStdString();
        EXPECT_TRUE(faixas(doc, "Detalhe").contains("51|VENDA|S"));
        // The count takes in the seeded types plus 14 and 15 from the fixture; AB does not exist
        // yet.
        EXPECT_EQ(faixas(doc, "Sumario"), QStringList{"Quantidade de Registros :|17"});

        // Queued before the click on TbIncluir that opens the window. The click comes back once
        // the window is done, so the lines after it can read the saved row.
        script.onForm<TFrm_DetalhesMov>([&](TFrm_DetalhesMov& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de movimentação");
            EXPECT_EQ(d.Edt_ES->currentText(), "Entrada");
            // One window serves the three refusals. The duplicated code is told twice, on leaving
            // the edit and again on saving, while a blank code or name is told once.
            const struct { const char* codigo; const char* nome; QStringList mensagens; } recusas[] = {
                // Saved from the code edit, its exit test runs first, as on leaving it.
                {"51", "X", {"Código de movimentação já cadastrado", "Código de movimentação já cadastrado"}},
                {"", "X", {"O campo código não pode ser deixado em branco."}},
                {"AB", "", {"O campo movimento não pode ser deixado em branco."}},
            };
            for (const auto& r : recusas) {
                SCOPED_TRACE(r.codigo);
                script.clearMessages();
                // The code edit needs the focus first, otherwise Enter would not count as leaving
                // it. The name is filled with setText, which leaves the focus where it is.
                d.Edt_Codigo->setFocus();
                d.Edt_Codigo->clear();
                digita(d.Edt_Codigo, r.codigo);
                d.Edt_Nome->setText(r.nome);
                enter(d.Edt_Codigo);
                d.TFrame21->Btn_Salvar->click();
                EXPECT_EQ(script.texts(), r.mensagens);
                // A refused save must leave the window open; the next case and the good save below
                // use the same one.
                EXPECT_TRUE(d.isVisible());
            }
            // Typed in lower case on purpose: the stored row reads AB and PERDA POR QUEBRA, so the
            // edits turn the keys into capitals. Index 1 of the combo is the exit, stored as S.
            d.Edt_Codigo->clear();
            digita(d.Edt_Codigo, "ab");
            d.Edt_Nome->clear();
            digita(d.Edt_Nome, "perda por quebra");
            d.Edt_ES->setCurrentIndex(1);
            // Page Down saves from the keyboard; no button is clicked on this path.
            QTest::keyClick(d.Edt_Nome, Qt::Key_PageDown);
        });
        l.TFrameBase1->TbIncluir->click();
        EXPECT_EQ(gravado("select CDMOVIM, DESCRMOVIM, E_S from MOVIM where CDMOVIM = 'AB'"),
                  QStringList{"AB|PERDA POR QUEBRA|S"});
        // After the inclusion the list stands on the new row, not back on its first one.
        EXPECT_EQ(l.Qr_Lista->fieldByName("CDMOVIM").asString(), "AB");

        // A reserved code changes its sign like any other.
        ASSERT_TRUE(l.Qr_Lista->locate("CDMOVIM", "51"));
        script.onForm<TFrm_DetalhesMov>([&](TFrm_DetalhesMov& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração de movimentação");
            // The code identifies the row, so an alteration can change the name and the sign but
            // not the code.
            EXPECT_FALSE(d.Edt_Codigo->isEnabled());
            EXPECT_EQ(d.Edt_ES->currentText(), "Saída");
            script.clearMessages();
            // The alteration has its own wording for an empty name, different from the one the
            // inclusion gives.
            d.Edt_Nome->clear();
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.texts(), QStringList{"O campo descrição do movimento não pode ser deixado em branco."});
            d.Edt_Nome->setText("VENDA");
            d.Edt_ES->setCurrentIndex(0);
            d.TFrame21->Btn_Salvar->click();
        });
        // Return on the grid opens the alteration of the row located above, which is why the
        // locate has to succeed first.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        EXPECT_EQ(gravado("select E_S from MOVIM where CDMOVIM = '51'"), QStringList{"E"});

        // None in resposta marks a refusal told without a question. fica says whether the row must
        // still be in MOVIM afterwards. Code 15 goes twice, first answered No and then Yes, so the
        // same row proves both outcomes.
        const struct { const char* codigo; ui::Button resposta; const char* mensagem; bool fica; } exclusoes[] = {
            {"50", ui::Button::None, "Este código não pode ser excluido.", true},
            {"14", ui::Button::None, "Existem produtos com este código de movimentação. A exclusão não será realizada.", true},
            {"15", ui::Button::No, "Deseja Excluir AMOSTRA ?", true},
            {"15", ui::Button::Yes, "Deseja Excluir AMOSTRA ?", false},
        };
        for (const auto& e : exclusoes) {
            SCOPED_TRACE(e.codigo);
            script.clearMessages();
            ASSERT_TRUE(l.Qr_Lista->locate("CDMOVIM", e.codigo));
            // An answer is queued just for the cases that ask.
            if (e.resposta != ui::Button::None)
                script.answer(e.resposta);
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
            EXPECT_EQ(script.texts(), QStringList{e.mensagem});
            EXPECT_EQ(gravado(QString("select count(*) from MOVIM where CDMOVIM = '%1'").arg(e.codigo)),
                      QStringList{e.fica ? "1" : "0"});
        }
        // Including, altering and deleting a movement type leave no audit row, unlike the deletion
        // of a movement.
        EXPECT_TRUE(gravado("select OBS from USUARIOFEZ").isEmpty());
        l.close();
    });
}

// Two windows are nested here: the movement list of store 001 and, from its include button, the
// manual movement. Bad input is tried first and must write nothing; then one good save is checked
// in the ledger, the balance and the product.
TEST_F(JanelasEstoqueTest, TheManualMovementRefusesBadInputAndPostsByTheRegisterWithItsBatch)
{
    script.onForm<TFrm_DetalhesMovimento1>([&](TFrm_DetalhesMovimento1& l) {
        EXPECT_EQ(l.windowTitle(), "Movimento de estoque da empresa 001");
        EXPECT_EQ(l.lblMercadoria->text(), "P1");
        // The two rows of store 001; the one of store 002 is left out.
        EXPECT_EQ(l.Qr_Lista->recordCount(), 2);
        EXPECT_EQ(l.Qr_Lista->fieldByName("NDCASS").asString(), "V1");   // newest first

        script.onForm<TFrm_Mov2>([&](TFrm_Mov2& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de movimentação");
            EXPECT_EQ(d.Edt_Data->date(), QDate::currentDate());
            EXPECT_EQ(d.lblcor->text(), "CX");
            // Leaving the code: an unknown code is told and keeps the focus; a known one shows its name.
            d.Edt_Motivo->setFocus();
            digita(d.Edt_Motivo, "77");
            enter(d.Edt_Motivo);
            EXPECT_EQ(script.lastText(), "O código de movimentação não foi cadastrado.");
            EXPECT_TRUE(d.Edt_Motivo->hasFocus());
            d.Edt_Motivo->clear();
            digita(d.Edt_Motivo, "15");
            enter(d.Edt_Motivo);
            EXPECT_EQ(d.LblDsMotivo->text(), "AMOSTRA");
            // Leaving an empty quantity puts 0 back; a date after today is refused on leaving it.
            EXPECT_TRUE(d.Edt_Qtde->hasFocus());
            d.Edt_Qtde->clear();
            enter(d.Edt_Qtde);
            EXPECT_EQ(d.Edt_Qtde->text(), "0");
            d.Edt_Data->setFocus();
            d.Edt_Data->setDate(QDate::currentDate().addDays(1));
            enter(d.Edt_Data);
            EXPECT_EQ(script.lastText(), "A data do documento não pode ser maior do que a data do sistema.");
            EXPECT_TRUE(d.Edt_Data->hasFocus());
            d.Edt_Data->setDate(QDate::currentDate());
            // A typed point is a comma; letters are refused.
            d.Edt_Qtde->clear();
            digita(d.Edt_Qtde, "1.5x");
            EXPECT_EQ(d.Edt_Qtde->text(), "1,5");

            // Each case spoils one field and keeps the others acceptable, so the single message
            // names the field at fault. A space counts as an empty code. The expiry date is typed
            // as day, month and year without separators, so 31022027 asks for 31 February, which
            // does not exist.
            const struct { const char* codigo; const char* qtde; const char* valor; const char* validade; const char* mensagem; } recusas[] = {
                {" ", "1", "0", "", "O campo motivo não pode ser deixado em branco."},
                {"15", "1,2,3", "0", "", "Quantidade inválida."},
                {"15", "", "0", "", "Preecha a quantidade corretamente."},
                {"15", "1", "2,,5", "", "Valor unitário inválido."},
                {"15", "1", "0", "31022027", "Data de validade inválida."},
            };
            for (const auto& r : recusas) {
                SCOPED_TRACE(r.mensagem);
                // salva does not touch the expiry date, so it is set here before the save.
                d.edt_Validade->setText(r.validade);
                EXPECT_EQ(salva(d, r.codigo, r.qtde, r.valor), QStringList{r.mensagem});
                EXPECT_TRUE(d.isVisible());
            }
            // Still the three rows of the fixture: no refusal wrote to the ledger.
            EXPECT_EQ(gravado("select count(*) from LANCAMOVIM"), QStringList{"3"});

            // The shelf is not filled, to see it go to the ledger as null and leave the product's
            // own shelf alone. These values also replace the invalid date of the last refusal.
            d.Edt_Doc->setText("AJ-9");
            d.Edt_Palet->setText("C3");
            d.edt_Lote->setText("L77");
            d.edt_Validade->setText("30062027");
            d.Edt_Obs->setText("CONFERENCIA");
            EXPECT_TRUE(salva(d, "15", "3", "2,5").isEmpty());
        });
        l.TFrameBase1->TbIncluir->click();
        EXPECT_FALSE(l.isVisible());   // back to the stock browser
    });
    AbreMovimentacaoEstoque(caixa(), "Movimento de estoque da empresa 001");
    // Without this check a window that did not open would skip its handler, and with it the
    // expectations inside, and the test would still pass.
    EXPECT_EQ(script.pendingForms(), 0);
    // Destroys the windows released with deleteLater now, instead of waiting for a later turn of
    // the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // VALOR holds the total of the row, not the unit price typed: 3 x 2,5 = 7.50. DATAUSUARIO
    // carries the date alone, so its time part is midnight.
    EXPECT_EQ(gravado("select NDCASS, CDMOVIM, QUANTIDADE, VALOR, USUARIO, PALET, PRAT, LOTE, VALIDADE, OBS, LOJAORG,"
                      " cast(DATAUSUARIO as time) from LANCAMOVIM where CDMOVIM = '15'"),
              QStringList{"AJ-9|15|3|7.50|ANA|C3|<null>|L77|2027-06-30|CONFERENCIA|001|00:00:00.000"});
    // The exit of 3 comes off the stored balance, 10 - 3 = 7. The ledger, which held a net 7
    // before the save, plays no part in it.
    EXPECT_EQ(saldo(), "7");
    // The product takes the batch data typed; the shelf left empty stays.
    EXPECT_EQ(gravado("select VALIDADE, PALET, PRAT from MERCAD"), QStringList{"2027-06-30|C3|B1"});
}

// With the buttons hidden, the list is worked by Insert, Delete and Escape. The balance goes 10,
// 1510 after the entry and 1515 after the deletion, and each step relies on the one before it.
TEST_F(JanelasEstoqueTest, TheProductListWorksByItsKeysOnItsOwnProductAndDeletesWithTheAuditRow)
{
    // Without movements: the message, and no window.
    AbreMovimentacaoProduto(caixa("UN"));
    EXPECT_EQ(script.texts(), QStringList{"Este produto não tem movimentação de estoque para esta empresa."});

    script.onForm<TFrm_Telamovprod>([&](TFrm_Telamovprod& l) {
        EXPECT_EQ(l.windowTitle(), "PARAFUSO SEXTAVADO");
        EXPECT_FALSE(l.TFrameBase1->TbIncluir->isVisible());
        EXPECT_FALSE(l.TFrameBase1->TbExcluir->isVisible());
        EXPECT_EQ(titulosGrade(l).last(), "Valor total R$");

        script.onForm<TFrm_Mov6>([&](TFrm_Mov6& d) {
            // The list hands its own product and variant to the movement window; the user types
            // neither.
            EXPECT_EQ(d.ProdutoMovimento, "P1");
            EXPECT_EQ(d.CorMovimento, "CX");
            d.Edt_Motivo->setText("14");
            d.Edt_Qtde->setFocus();
            d.Edt_Qtde->clear();
            digita(d.Edt_Qtde, "1500");
            enter(d.Edt_Qtde);
            // Leaving the edit formats 1500 with a thousands point and a decimal comma. The save
            // has to read that text back as 1500, not 1.5, and the balance of 1510 below proves
            // it.
            EXPECT_EQ(d.Edt_Qtde->text(), "1.500,00");
            d.TFrame21->Btn_Salvar->click();
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Insert);
        EXPECT_EQ(saldo(), "1510");
        EXPECT_EQ(l.Qr_Lista->recordCount(), 3);   // the list reloaded with the new row

        // Delete: the question of the list, No keeps the row; Yes takes back its balance.
        ASSERT_TRUE(l.Qr_Lista->locate("NDCASS", "V1"));
        script.clearMessages();
        script.answer(ui::Button::No);
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        // Exactly one message is asserted before it is indexed. No is the default button, so a
        // careless Enter keeps the row.
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages()[0].message.title, "Exclusão de Registro");
        EXPECT_EQ(script.messages()[0].message.text, "Deseja Excluir este Registro ?");
        EXPECT_EQ(script.messages()[0].message.defaultButton, ui::Button::No);
        EXPECT_EQ(saldo(), "1510");
        script.answer(ui::Button::Yes);
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        // Taking back an exit adds its quantity: 1510 + 5 = 1515.
        EXPECT_EQ(saldo(), "1515");
        EXPECT_EQ(gravado("select count(*) from LANCAMOVIM where NDCASS = 'V1'"), QStringList{"0"});
        // One audit row in all: the deletion answered No left none.
        EXPECT_EQ(gravado("select TELA, OBS, USUARIO from USUARIOFEZ"),
                  QStringList{"Tela Movimentação de estoque|Excluiu o produto P1, Tipo : 51, Qtde 5|ANA"});

        // The total of the listed rows: 12 in, 1500 in.
        script.onForm<TFrm_Totalizadores>([&](TFrm_Totalizadores& t) {
            // The total adds up the listed rows, 12 + 1500 = 1512, and so differs from the stored
            // balance of 1515.
            EXPECT_EQ(t.Panel1->text(), "Registros: 2  Saldo: 1.512,00");
            t.Image3Click();
        });
        l.BtnSaldo->click();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Escape);
    });
    AbreMovimentacaoProduto(caixa());
    EXPECT_EQ(script.pendingForms(), 0);
}

// The stored balance of 10 disagrees with the ledger from the start, which makes the rewrite
// visible.
TEST_F(JanelasEstoqueTest, ConsolidatingTheVariantRewritesItsBalanceFromTheLedgerAndSaysSo)
{
    // Code 77 has no row in MOVIM. The pending order asks for 4 and has 1 attended, so 3 remain
    // reserved for the customer.
    tdb.exec("insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE) values ('P1', 'CX', '001', '77', 2);"
             "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, SITUACAO) values (1, '001', 'P');"
             "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND) values (1, 'P1', 'CX', 4, 1)");
    script.onForm<TFrm_DetalhesMovimento1>([&](TFrm_DetalhesMovimento1& l) {
        l.BitBtn1->click();
        EXPECT_EQ(script.lastText(), "Saldo de Estoque consolidado.");
        EXPECT_EQ(saldo(), "5");   // 12 in, 5 out, the unknown code 77 counted as an exit
        // What is still open on the order, 4 - 1 = 3.
        EXPECT_EQ(gravado("select PEDCLIE from MERLOJ where COR = 'CX'"), QStringList{"3"});
        EXPECT_EQ(gravado("select TELA, OBS from USUARIOFEZ"), QStringList{"Produtos|Consolidação de estoque Produto: P1"});

        // The columns of the code cannot be sorted.
        script.clearMessages();
        // Calls the handler of the title click directly, with the index of a column that has to
        // refuse.
        l.Dbg_GridTitleClick(3);
        EXPECT_EQ(script.texts(), QStringList{"Esta coluna não pode ser ordenada."});
        l.close();
    });
    AbreMovimentacaoEstoque(caixa(), "Movimento");
    EXPECT_EQ(script.pendingForms(), 0);
}

} // namespace
