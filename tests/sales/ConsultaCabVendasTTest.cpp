// The agency sales list and report on a real database, driven as a clerk does: the change of a
// stored sale through the header; the guard of a received instalment whatever its title number;
// the deletion behind the right, the supervisor and the guard, all or nothing, leaving stock and
// an ordinary sale of the same number alone; the sheet "Venda para Cliente"; the report's three
// sections under its filters.
#include "tests/sales/AmbienteVendasTerceiros.h"
#include "tests/support/StatusPintado.h"

#include "core/Autorizacao.h"
#include "core/RegistroLido.h"
#include "core/UntFrameRelatorios.h"
#include "core/Usuarios.h"
#include "platform/ReportPreview.h"
#include "sales/LancamentoVendaAgencia.h"
#include "tests/sales/CabecalhoAgencia.h"
#include "sales/Unt_RelBoletoVendas1.h"

#include <QPushButton>

namespace {

// Fixture for the sales list tests: the constructor seeds users, stock and an ordinary sale 41,
// then saves an agency sale 41 on a second connection. Each test opens the list with naLista,
// queues the answers and dialog handlers in script before the click that needs them, and then
// reads the tables. The two sales share number, note 77 and client 3, so any statement that picks
// rows by number alone shows up as damage to the ordinary sale.
class ConsultaCabVendasTTest : public AmbienteVendasTerceiros {
protected:
    ConsultaCabVendasTTest()
    {
        // CHEFE and CAIXA both have a password but differ in GERENTE, 5 against 2, so a refusal of
        // CAIXA comes from the level and not from the sign-in. The ordinary receivable of 500
        // stands on client 4, the same client that the agency sale below names as clienteReceber.
        tdb.exec("insert into USUARIO (USUARIO, GERENTE, DTCADASTRO) values ('ANA', '2', current_date);"
                 "insert into USUARIO (USUARIO, GERENTE, SENHA, DTCADASTRO) values ('CHEFE', '5', 'SEGREDO', current_date);"
                 "insert into USUARIO (USUARIO, GERENTE, SENHA, DTCADASTRO) values ('CAIXA', '2', 'CX', current_date);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', 'AZ', '001', 'A', 12);"
                 // An ordinary sale of the same number with its own finance rows.
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND, NF) values ('001', 41, 'V', 3, current_date, 77);"
                 "insert into CONTASARECEBER (CDLOJA, NBOLETO, NTITULO, PARCELA, VLTIT, SITUACAO, CDCLIE, CDCOM, ORIGEM, DTVNC)"
                 " values ('001', 41, '77', 1, 500, 'A', 4, 'R1', 'V', current_date);"
                 "insert into MOVCCORRENTE (CDCC, NDOCUM, LOJA, HISTORICO, VALOR, DC, DATA) values (7, '41', '001', 'VENDA', 50, 'C', current_date)");
        // Agency sale 41 saved as the header saves it: three items, two instalments.
        auto outra = tdb.connectAgain();
        // The sale is written and committed on a connection of its own, so the forms under test
        // find it as data stored by somebody else and not as pending work of their own
        // transaction.
        Transaction& t = outra->defaultTransaction();
        VendaAgenciaLancada v;
        v.loja = QStringLiteral("001");
        v.data = QDate::currentDate();
        v.cliente = 3;
        v.clienteReceber = 4;
        v.nomeCliente = QStringLiteral("MARIA FANTASIA DE TESTES LTDA");
        v.representante = QStringLiteral("R1");
        v.credor = 9;
        v.notaFiscal = QStringLiteral("77");
        v.usuario = QStringLiteral("ANA");
        // The items add up to the sale's total: 2 x 25 + 3 x 10 + 1 x 20 = 100. P1 comes twice on
        // purpose, so lines must be told apart by item number and not by product.
        const struct { int item; const char* produto; double quantidade, preco; } itens[] = {
            {1, "P1", 2, 25}, {2, "P2", 3, 10}, {3, "P1", 1, 20}};
        for (const auto& i : itens) {
            ItemVendaAgencia it;
            it.item = i.item;
            it.produto = QString::fromLatin1(i.produto);
            it.quantidade = i.quantidade;
            it.preco = i.preco;
            v.itens << it;
        }
        // Amounts here are whole hundredths: 500 is stored as 5.00 and 200 as 2.00. The two
        // instalments make 10.00, which is the 10 % of PERCCOMIS on the total of 100.00, and their
        // due dates, 30 and 60 days on, match PRAZO1 and PRAZO2 below.
        for (int n = 1; n <= 2; ++n) {
            ParcelaVendaAgencia p;
            p.parcela = n;
            p.loja = QStringLiteral("001");
            p.vencimento = QDate::currentDate().addDays(30 * n);
            p.valor = 500;
            p.valorc = 200;
            p.meio = n == 1 ? QStringLiteral("BOL") : QStringLiteral("DIN");
            p.conta = 7;
            v.parcelas << p;
        }
        const ValoresCadastro c{{QStringLiteral("PRAZO1"), 30},
                                {QStringLiteral("PRAZO2"), 60},
                                {QStringLiteral("SUBTOTAL"), ReaisAgencia(10000)},
                                {QStringLiteral("TOTBOLETO"), ReaisAgencia(10000)},
                                {QStringLiteral("PERCCOMIS"), 10},
                                {QStringLiteral("PERC"), 40},
                                {QStringLiteral("CDFRN"), 5}};
        // Saving through the production routine, and not with hand-written inserts, also creates
        // the finance rows that the change and deletion tests expect to see replaced or removed.
        GravaVendaAgencia(t, v, CabecalhoAgencia(v, c));
        t.commit();
    }

    // Finance, stock and the ordinary sale: what a deletion must leave, or remove, row by row.
    QStringList retrato()
    {
        // The first letter tells which table a row came from, since the union mixes them.
        // SITUACAO, NF, PERC, USUARIOALT and the audit table USUARIOFEZ are not part of the
        // picture, so tests that care about those query them separately.
        return gravado("select 'R', NBOLETO, VLTIT, coalesce(ORIGEM, '-') from CONTASARECEBER union all "
                       "select 'P', NTITULO, VLTIT, CDFRN from CONTASAPAGAR union all "
                       "select 'M', NDOCUM, VALOR, HISTORICO from MOVCCORRENTE union all "
                       "select 'T', NBOLETO, TOTBOLETO, CDCLIE from CABVENDAST union all "
                       "select 'I', NBOLETO, ITEM, CDMRC from MERCVENDAST union all "
                       "select 'V', NBOLETO, NPARCELA, VALOR from PARCVENDAST union all "
                       "select 'S', CDMRC, SDATEST, LOJA from MERLOJ union all "
                       "select 'O', NBOLETO, NF, TBOLETO from CABVENDAS");
    }
    void supervisor(const QString& usuario, const QString& senha)
    {
        // This only registers what to do when the password dialog appears, so it must be called
        // before the click that opens it. The lambda copies both strings because it runs after
        // this method has returned, when the caller's temporaries are gone.
        script.onForm<TDlgPedeSenha>([=](TDlgPedeSenha& d) {
            QTest::keyClicks(d.EdtUsuario, usuario);
            QTest::keyClicks(d.EdtSenha, senha);
            d.BtnConfirmar->click();
        });
    }
};

TEST_F(ConsultaCabVendasTTest, AChangeReloadsTheSaleIntoTheHeaderAndSavesItAgain)
{
    naLista([&](TFrm_ConsultaCabVendasT& l) {
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Vendas realizadas ");
        // A failed ASSERT leaves only the lambda it stands in. The database checks after naLista
        // still run and may then report follow-up failures.
        ASSERT_EQ(l.VendaAtual(), 41);
        EXPECT_EQ(l.TextoCelula(0, 4), "MARIA FANTASIA DE TESTES LTDA");
        // With false the header opens on the stored sale for a change, as the title checked next
        // shows.
        noCabecalho(l, false, [&](TFrm_DetalhesCabVendasT& c) {
            EXPECT_EQ(c.windowTitle(), "Alteração de vendas de terceiros da empresa: 001   -  LOJA UM");
            EXPECT_EQ(c.LblBoleto->text(), "41");
            EXPECT_EQ(c.LblNotaFiscal->text(), "77");
            // The client and the representative cannot be edited in a change, and the row read
            // back at the end must still hold client 3 and R1.
            EXPECT_FALSE(c.Edt_cliente->isEnabled());
            EXPECT_FALSE(c.Edt_CdCom->isEnabled());
            EXPECT_EQ(c.Edt_CdFrn2->text(), "9");
            EXPECT_EQ(c.Edt_Valor->text(), "100,00");
            EXPECT_EQ(c.LblTotalNota->text(), "100,00");
            EXPECT_EQ(itens(c), (QStringList{"1|P1|2|25", "2|P2|3|10", "3|P1|1|20"}));
            // The counter holds the number for the next new item. With items 1 to 3 loaded it must
            // stand at 4, or an added line would take a number already in use.
            EXPECT_EQ(c.ContadorItens, 4);
            EXPECT_EQ(c.ClientDataSetParcelas->recordCount(), 2);
            // The save button stays hidden while nothing has been altered. Typing a new share
            // below must bring it up, and only then can it be clicked.
            EXPECT_TRUE(c.Salvar->isHidden());
            // The representative's share typed: the save shows and writes everything again.
            preenche(c.Edt_Perc, "50");
            ASSERT_FALSE(c.Salvar->isHidden());
            script.clearMessages();
            script.answer(ui::Button::Yes);
            // The recorder has to exist before the click, because the status texts replace one
            // another during the save and the label afterwards no longer shows the earlier ones.
            const StatusPintado status(c.LblStatus);
            c.Salvar->click();
            EXPECT_EQ(script.texts(), QStringList{"Confirma a gravação ?"});
            // The undo of the previous posting is told step by step on the status line.
            const QStringList etapas = status.textos();
            // indexOf gives -1 for a text that never appeared. The check for 0 or more is
            // therefore needed first: with -1 for the order step, the comparison after it would
            // pass without proving any order.
            const auto pedido = etapas.indexOf("STATUS: Verificando dados do Pedido.");
            EXPECT_GE(pedido, 0) << etapas.join(" / ").toStdString();
            EXPECT_GT(etapas.indexOf("STATUS: Verificando contas a Receber."), pedido) << etapas.join(" / ").toStdString();
        });
    });
    // PERC is the typed 50, and USUARIOALT names the user who made the change. It is empty until a
    // change is saved, which the credit limit test relies on.
    EXPECT_EQ(gravado("select PERC, USUARIOALT, CDCLIE, CDCOM from CABVENDAST"), QStringList{"50.00|ANA|3|R1"});
    // Three items, and not six, show that the save replaced the old lines instead of adding a
    // second set.
    EXPECT_EQ(gravado("select count(*) from MERCVENDAST"), QStringList{"3"});
    // The new share does not recalculate the stored instalments: VALORC stays at 2.00 each
    // although PERC went from 40 to 50.
    EXPECT_EQ(gravado("select NPARCELA, VALOR, VALORC from PARCVENDAST order by NPARCELA"),
              (QStringList{"1|5.00|2.00", "2|5.00|2.00"}));
    // One receivable of origin T means the earlier posting was taken back before the new one was
    // made. The ordinary sale's 500.00, origin V, must come through untouched.
    EXPECT_EQ(gravado("select count(*) from CONTASARECEBER where ORIGEM = 'T'"), QStringList{"1"});
    EXPECT_EQ(gravado("select VLTIT from CONTASARECEBER where ORIGEM = 'V'"), QStringList{"500.00"});
}

// The sale opened from the list is what its save writes over: a change or a deletion saved at
// another workstation while the clerk typed is refused in words when the clerk saves, and nothing
// of the save is written.
TEST_F(ConsultaCabVendasTTest, AStaleHeaderIsRefused)
{
    // The order of the cases matters. Both passes use the same stored sale, and the second one
    // deletes it, so the change has to come first.
    const struct {
        const char* caso;
        bool exclui;
        QString mensagem;
    } casos[] = {
        {"altera", false, RegistroLido::MensagemAlterado()},
        {"exclui", true, QStringLiteral("Esta venda foi excluída em outra estação.")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Declared outside the lambdas because it is filled while the header is open and compared
        // after both forms have closed.
        QStringList antes;
        naLista([&](TFrm_ConsultaCabVendasT& l) {
            ASSERT_EQ(l.VendaAtual(), 41);
            noCabecalho(l, false, [&](TFrm_DetalhesCabVendasT& c) {
                // The share is typed before the other workstation writes, so the header already
                // holds the old state of the sale when that state goes out of date.
                preenche(c.Edt_Perc, "50");
                {
                    // The inner block ends the second transaction and its connection before the
                    // save is clicked. The save thus meets a committed change and not a lock.
                    auto outra = tdb.connectAgain();
                    Transaction b(*outra);
                    b.start();
                    if (caso.exclui)
                        ExcluiVendaAgencia(b, QStringLiteral("001"), 41, QStringLiteral("BETO"));
                    else
                        ExecutaSql(b, QStringLiteral("update CABVENDAST set NF = 88 where NBOLETO = 41"));
                    b.commit();
                }
                // The picture is taken after the other workstation's commit, so it includes that
                // change or deletion. Equality at the end proves that the refused save added
                // nothing and also did not undo the other's work.
                antes = retrato() + gravado("select NF, PERC, USUARIOALT from CABVENDAST");
                script.clearMessages();
                script.answer(ui::Button::Yes);
                c.Salvar->click();
                // The question comes first and the refusal second, so the stale state is detected
                // only after the clerk has confirmed.
                EXPECT_EQ(script.texts(), (QStringList{"Confirma a gravação ?", caso.mensagem}));
                EXPECT_TRUE(c.isVisible()) << "the form stays with what was typed";
                EXPECT_EQ(c.Edt_Perc->text(), "50,00");
                EXPECT_TRUE(c.LblStatus->isHidden());
                script.answer(ui::Button::Yes);
                c.Sair->click();
            });
        });
        EXPECT_EQ(retrato() + gravado("select NF, PERC, USUARIOALT from CABVENDAST"), antes);
    }
}

// Client 4 owes the commission, limit 620,00: 500,00 of the ordinary sale + the note's 100,00 pass.
// While "Confirma a gravação ?" waits, another workstation's sale to client 4 commits 30,00 more:
// the save is refused with the limit's message; that sale still being saved holds client 4's row
// and the save fails on its lock. Nothing of the change is written either way.
TEST_F(ConsultaCabVendasTTest, ASaleToTheSameClientElsewhereWhileTheQuestionWaitsHoldsTheLimit)
{
    // The limit leaves room for 20.00 more: 500.00 + 100.00 = 600.00 passes under 620.00, while
    // the 30.00 committed elsewhere brings it to 630.00 and must be refused.
    tdb.exec("update CLIENTES set LIMCRED = 620 where CDCLIE = 4");
    const QStringList antes = retrato();
    const QString limite = QStringLiteral("O total da venda excedeu o limite de crédito assinalado para o cliente acima. "
                                          "O mesmo está cadastrado no valor de R$ 620,00.");
    // This connection lives outside the loop and the lambdas because in the second pass its open
    // transaction must keep the lock until the save has failed.
    auto outra = tdb.connectAgain();
    for (const bool grava : {true, false}) {
        SCOPED_TRACE(grava ? "committed" : "being saved");
        naLista([&](TFrm_ConsultaCabVendasT& l) {
            noCabecalho(l, false, [&](TFrm_DetalhesCabVendasT& c) {
                preenche(c.Edt_Perc, "50");
                script.clearMessages();
                // The callback runs while the question is being answered, between the click on
                // save and the writing. A limit checked only before the question would miss the
                // new receivable and let the save through.
                script.answer(ui::Button::Yes, [&] {
                    if (grava) {
                        outra->execute(QStringLiteral("insert into CONTASARECEBER (CDLOJA, NBOLETO, PARCELA, VLTIT, SITUACAO, "
                                                      "CDCLIE, ORIGEM, DTVNC) values ('001', 42, 1, 30, 'A', 4, 'V', current_date)"));
                        outra->defaultTransaction().commit();
                    } else {
                        // The ordinary sale's posting locks the client first.
                        Query trava(*outra);
                        // The row lock belongs to the transaction and not to this local query, so
                        // it outlives the block and holds until the rollback after the form has
                        // closed.
                        trava.setSql(QStringLiteral("select CDCLIE from CLIENTES where CDCLIE = 4 with lock"));
                        trava.open();
                    }
                });
                c.Salvar->click();
                ASSERT_EQ(script.texts().size(), 2);
                EXPECT_EQ(script.texts()[0], QStringLiteral("Confirma a gravação ?"));
                // Only the limit's refusal is checked word for word. For the lock the test asks
                // just that a second message appears.
                if (grava)
                    EXPECT_EQ(script.texts()[1], limite);
                EXPECT_TRUE(c.isVisible());
                script.answer(ui::Button::Yes);
                c.Sair->click();
            });
        });
        // Ending the transaction frees client 4's row. It waits until the form is closed so that
        // the save cannot succeed by chance.
        if (!grava)
            outra->defaultTransaction().rollback();
        // The original share of 40 and an empty USUARIOALT show that not even the header row was
        // touched.
        EXPECT_EQ(gravado("select PERC, coalesce(USUARIOALT, '-') from CABVENDAST"), QStringList{"40.00|-"});
        EXPECT_EQ(gravado("select count(*) from CONTASARECEBER where ORIGEM = 'T'"), QStringList{"1"});
        // Removes the other workstation's 30.00, so the picture can equal the first one and the
        // next pass starts again from 500.00. In the second pass there is nothing to remove.
        tdb.exec("delete from CONTASARECEBER where NBOLETO = 42");
        EXPECT_EQ(retrato(), antes);
    }
}

// A received instalment of the sale blocks change and deletion whatever title number it carries
// now; the header of such a sale is never opened and nothing is deleted.
TEST_F(ConsultaCabVendasTTest, AReceivedInstalmentOfTheSaleBlocksChangeAndDeletionWhateverItsTitleNumber)
{
    // The title number is changed away from the note's 77, so a guard that searched by title would
    // find nothing. The picture is taken after this update and so already includes it.
    tdb.exec("update CONTASARECEBER set SITUACAO = 'R', NTITULO = '999' where ORIGEM = 'T'");
    const QStringList antes = retrato();
    const QString bloqueio = QStringLiteral("Já existe parcela liquidada para esta venda. Alteração e exclusão não permitidas. "
                                            "Para consultar esta venda clique no botão visualizar. ");
    naLista([&](TFrm_ConsultaCabVendasT& l) {
        script.clearMessages();
        l.TFrameBase1->TbAlterar->click();
        EXPECT_EQ(script.texts(), QStringList{bloqueio});
        script.clearMessages();
        // The deletion asks for the supervisor before it reaches the guard, so the dialog needs
        // its handler here. The change above shows the block without any password.
        supervisor("chefe", "segredo");
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.texts(), QStringList{bloqueio});
    });
    EXPECT_EQ(retrato(), antes);
}

TEST_F(ConsultaCabVendasTTest, TheDeletionAsksTheRightAndAManagerThenRemovesOnlyWhatTheSalePosted)
{
    // One attempt that must delete nothing. A null supervisor means that no password dialog is
    // expected, because the missing right already stops the deletion.
    struct Caso {
        const char* nome;
        bool negado;
        const char* supervisor;
        const char* senha;
        QStringList mensagens;
    };
    const QString pergunta = QStringLiteral("Deseja excluir o boleto de venda nº 41 ?");
    const Caso casos[] = {
        {"right denied", true, nullptr, nullptr, {"Para excluir fale com a gerência."}},
        {"clerk as supervisor", false, "caixa", "cx",
         {"Usuário não autorizado para esta operação\rOperação não realizada", "Exclusão não autorizada"}},
        {"manager, answered no", false, "chefe", "segredo", {pergunta}},
    };
    const QStringList antes = retrato();
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // A row in ACESSO takes the right away and an empty table grants it. Clearing the table
        // before each case keeps the denial of the first from reaching the next ones.
        tdb.exec("delete from ACESSO");
        if (k.negado)
            tdb.exec(QStringLiteral("insert into ACESSO (USUARIO, MENU_PRINCIPAL, MENU, SUBMENU) values ('ANA', %1, %2, %3)")
                         .arg(kDireitoExcluiVenda.principal)
                         .arg(kDireitoExcluiVenda.menu)
                         .arg(kDireitoExcluiVenda.submenu));
        naLista([&](TFrm_ConsultaCabVendasT& l) {
            script.clearMessages();
            if (k.supervisor)
                supervisor(QString::fromLatin1(k.supervisor), QString::fromLatin1(k.senha));
            // The answer No is queued only for the case that gets as far as the question; the
            // others stop earlier and would leave it unused.
            if (k.mensagens.contains(pergunta))
                script.answer(ui::Button::No);
            l.TFrameBase1->TbExcluir->click();
            EXPECT_EQ(script.texts(), k.mensagens);
        });
        EXPECT_EQ(retrato(), antes);
    }
    tdb.exec("delete from ACESSO");
    naLista([&](TFrm_ConsultaCabVendasT& l) {
        supervisor("chefe", "segredo");
        script.answer(ui::Button::Yes);
        // The last attempt goes through the Delete key on the grid and not the button, so both
        // ways in are covered. The grid needs the focus first to receive the key.
        l.Dbg_Grid->setFocus();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        EXPECT_EQ(l.Qr_Lista->recordCount(), 0);
    });
    // The ordinary sale's receivable and entry, the stock and the ordinary sale stay.
    EXPECT_EQ(retrato(), (QStringList{"R|41|500|V", "M|41|50|VENDA", "S|P1|12|001", "O|41|77|V"}));
    // A single audit row is expected, so the refused and the declined attempts before it must not
    // have left one.
    EXPECT_EQ(gravado("select USUARIO, TELA, OBS from USUARIOFEZ"),
              QStringList{"ANA|Tela Vendas|Excluiu venda de terceiros nº 41, do cliente MARIA FANTASIA DE TESTES LTDA,  "
                          "no valor de R$ 100,00"});
}

// Another workstation settles the sale's commission receivable while "Deseja excluir ...?" waits:
// committed, the deletion is refused with the guard's message; still being saved, the deletion
// fails on its lock. Either way nothing of the sale is deleted and the settlement stands.
TEST_F(ConsultaCabVendasTTest, ASettlementAtAnotherWorkstationWhileTheQuestionWaitsKeepsTheSale)
{
    const QStringList antes = retrato();
    for (const bool grava : {true, false}) {
        SCOPED_TRACE(grava ? "committed" : "being saved");
        auto outra = tdb.connectAgain();
        naLista([&](TFrm_ConsultaCabVendasT& l) {
            script.clearMessages();
            supervisor("chefe", "segredo");
            // The settlement happens after the guard has let the question appear, so the deletion
            // must look at the receivable again once the clerk has said yes. Without the commit,
            // the update holds the row's lock during the deletion.
            script.answer(ui::Button::Yes, [&] {
                outra->execute(QStringLiteral("update CONTASARECEBER set SITUACAO = 'R', DTREC = current_date "
                                              "where ORIGEM = 'T' and SITUACAO = 'A'"));
                if (grava)
                    outra->defaultTransaction().commit();
            });
            l.TFrameBase1->TbExcluir->click();
            // The list must not be empty before its first entry is read, hence an ASSERT and not
            // an EXPECT.
            ASSERT_FALSE(script.texts().isEmpty());
            EXPECT_EQ(script.texts()[0], QStringLiteral("Deseja excluir o boleto de venda nº 41 ?"));
            if (grava)
                EXPECT_EQ(script.texts(),
                          (QStringList{QStringLiteral("Deseja excluir o boleto de venda nº 41 ?"),
                                       QStringLiteral("Já existe parcela liquidada para esta venda. Alteração e exclusão "
                                                      "não permitidas. Para consultar esta venda clique no botão visualizar. ")}));
            EXPECT_EQ(l.VendaAtual(), 41);
        });
        // In the second pass the settlement is committed only after the deletion has failed, so in
        // both passes it must be found in the table below.
        if (!grava)
            outra->defaultTransaction().commit();
        EXPECT_EQ(retrato(), antes);
        // The picture does not include SITUACAO, so it stays equal despite the settlement. This
        // separate count proves that the settlement itself was kept.
        EXPECT_EQ(gravado("select count(*) from CONTASARECEBER where ORIGEM = 'T' and SITUACAO = 'R'"), QStringList{"1"});
        EXPECT_EQ(gravado("select count(*) from USUARIOFEZ"), QStringList{"0"});
        // Opens the receivable again for the next pass. Left as received, the guard would refuse
        // before the question and the callback would never run.
        tdb.exec("update CONTASARECEBER set SITUACAO = 'A', DTREC = null where ORIGEM = 'T'");
    }
}

// A failure inside the deletion (the items refusing to go, after the audit row and the finance) leaves
// everything as it was.
TEST_F(ConsultaCabVendasTTest, ADeletionThatFailsHalfwayLeavesEverything)
{
    const QStringList antes = retrato();
    tdb.exec("create exception EX_VENDAT_TESTE 'falha de teste';");
    {
        // The trigger's body contains a semicolon, which separates statements in the tdb.exec
        // scripts, so it is sent as one statement through a Query. It must be committed before the
        // deletion starts, or it would not fire there.
        auto outra = tdb.connectAgain();
        Query gatilho(*outra);
        gatilho.setSql("create trigger TG_MERCVENDAST_TESTE for MERCVENDAST before delete as begin "
                       "exception EX_VENDAT_TESTE; end");
        gatilho.execSql();
        outra->defaultTransaction().commit();
    }
    naLista([&](TFrm_ConsultaCabVendasT& l) {
        supervisor("chefe", "segredo");
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(l.VendaAtual(), 41);
    });
    EXPECT_EQ(retrato(), antes);
    // The audit row is written before the items are deleted, so its absence shows that it was
    // rolled back together with the finance rows.
    EXPECT_EQ(gravado("select count(*) from USUARIOFEZ"), QStringList{"0"});
}

// The sheet prints the sale's three items and two instalments with their sums, whatever the data
// module's item query held before.
TEST_F(ConsultaCabVendasTTest, TheSheetPrintsTheSalesItemsAndInstalmentsWithTheirSums)
{
    // Leaves the shared query with a statement that returns no rows. The sheet must set its own
    // statement, or it would print without items.
    DmQuiroval->Qr_Mercvendast->setSql(QStringLiteral("select * from MERCVENDAST where 1 = 0"));
    naLista([&](TFrm_ConsultaCabVendasT& l) {
        // Printing twice from the same list shows that the first sheet leaves nothing behind that
        // changes the second. Each preview gets its own handler.
        for (int vez = 0; vez < 2; ++vez) {
            script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
                const report::Document& d = p.document();
                EXPECT_EQ(d.bandsNamed("DetailBand1").size(), 3u);
                EXPECT_EQ(d.bandsNamed("DetailParcelas").size(), 2u);
                const QStringList textos = d.texts();
                EXPECT_TRUE(textos.contains(principal->NomeEmpresa)) << principal->NomeEmpresa.toStdString();
                // contains compares whole texts and not parts of them, so the trailing blanks in
                // the firm's name count. The instalment sums are 2 x 5,00 = 10,00 and 2 x 2,00 =
                // 4,00.
                for (const char* t : {"Venda para Cliente", "MARIA FANTASIA DE TESTES LTDA", "FIRMA   ",
                                      "PARAFUSO SEXTAVADO", "PORCA", "100,00", "TOTAL DAS PARCELAS (R$)", "10,00", "4,00",
                                      "DINHEIRO", "BOLETO"})
                    EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
                p.close();
            });
            l.TFrameBase1->Tblistar->click();
        }
    });
}

// Each item line of the sheet is the exact (price - discount) x quantity rounded once (346,5 x
// 98.765,43 = 34.222.221,495 prints ,50, not the float's ,49) and its total adds the printed lines.
TEST_F(ConsultaCabVendasTTest, TheSheetsLinesAreExactAndItsTotalIsTheirSum)
{
    tdb.exec("update MERCVENDAST set PRUNIT = 98765.43, DESCONTO = 0, QUANTIDADE = 346.5 where NBOLETO = 41");
    naLista([&](TFrm_ConsultaCabVendasT& l) {
        script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
            const report::Document& d = p.document();
            ASSERT_EQ(d.bandsNamed("DetailBand1").size(), 3u);
            const QStringList textos = d.texts();
            // All three items carry the same price and quantity, so the rounded line appears three
            // times. The total is 3 x 34.222.221,50 = 102.666.664,50, while adding the unrounded
            // lines would give 102.666.664,485 and a different last digit.
            EXPECT_EQ(textos.count(QStringLiteral("34.222.221,50")), 3) << textos.join("|").toStdString();
            EXPECT_TRUE(textos.contains(QStringLiteral("102.666.664,50")));
            p.close();
        });
        l.TFrameBase1->Tblistar->click();
    });
}

// ------------------------------------------------------------------ the report

class RelBoletoVendas1Test : public AmbienteVendasTerceiros {
protected:
    RelBoletoVendas1Test()
    {
        // Sales 1 and 2 make the totals: 1.000,00 + 333,33 = 1.333,33, with commissions of 100,00
        // + 33,33 = 133,33. Sale 3 has no representative, so it is missing from the sale lines but
        // its instalment still counts under the means of payment. Sale 4 lies one day after the
        // March period.
        tdb.exec("insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('001', '001', 'PAULO', 'A');"
                 "insert into ESTADO (CDEST, DESCREST) values ('SP', 'SAO PAULO');"
                 "insert into ESTADO (CDEST, DESCREST) values ('RJ', 'RIO DE JANEIRO');"
                 "update CLIENTES set ESTRES = 'SP' where CDCLIE = 3;"
                 "update CLIENTES set ESTRES = 'RJ' where CDCLIE = 4;"
                 // 1.000,00 at 10 % and 3 %, with an instalment.
                 "insert into CABVENDAST (CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE, CDCOM, CDFRN, TOTBOLETO, PERCCOMIS, PERC)"
                 " values ('001', 1, 'T', '2024-03-05', 3, '001', 5, 1000, 10, 3);"
                 "insert into PARCVENDAST (CDLOJA, NBOLETO, NPARCELA, DTITULO, DTVENC, VALOR, CDMPG)"
                 " values ('001', 1, 1, '2024-03-05', '2024-04-05', 100, 'BOL');"
                 // 333,33 at 10 % and 0, no instalment, a firm that no longer exists.
                 "insert into CABVENDAST (CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE, CDCOM, CDFRN, TOTBOLETO, PERCCOMIS, PERC)"
                 " values ('001', 2, 'T', '2024-03-06', 3, '001', 77, 333.33, 10, 0);"
                 // Without a representative, another client's, with an instalment.
                 "insert into CABVENDAST (CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE, TOTBOLETO, PERCCOMIS)"
                 " values ('001', 3, 'T', '2024-03-07', 4, 50, 10);"
                 "insert into PARCVENDAST (CDLOJA, NBOLETO, NPARCELA, DTITULO, DTVENC, VALOR, CDMPG)"
                 " values ('001', 3, 1, '2024-03-07', '2024-03-07', 5, 'DIN');"
                 // Outside the period.
                 "insert into CABVENDAST (CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE, CDCOM, TOTBOLETO, PERCCOMIS)"
                 " values ('001', 4, 'T', '2024-04-01', 3, '001', 900, 10)");
    }
    // Types a date as day, month and year without separators, so 01032024 is 1 March 2024. Typing
    // has to start in the day section, from where the field moves on as each section fills.
    static void data(QDateEdit* d, const char* texto)
    {
        d->setFocus();
        d->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(d, QString::fromLatin1(texto));
    }
    void noRelatorio(std::function<void(TFrm_RelBoletoVendas1&)> drive)
    {
        // The qualified name selects the general opener, which takes the form type and its name,
        // and not the shorter naLista of the sales list. March 2024 is set before drive runs, so a
        // test changes only the dates it needs.
        AmbienteCadastros::naLista<TFrm_RelBoletoVendas1>(QStringLiteral("RelVendasTerceiros"), [&](TFrm_RelBoletoVendas1& r) {
            data(r.Dtp_Data1, "01032024");
            data(r.Dtp_Data2, "31032024");
            drive(r);
            r.TFrame11->TBFECHAR->click();
        });
    }
    // The texts of the bands of that name, one line per band.
    static QStringList linhas(const report::Document& d, const char* banda)
    {
        QStringList r;
        for (const report::PrintedBand* b : d.bandsNamed(QString::fromLatin1(banda))) {
            QStringList t;
            for (const report::TextBox& x : b->texts)
                t << x.text;
            r << t.join(QLatin1Char('|'));
        }
        return r;
    }
};

TEST_F(RelBoletoVendas1Test, TheReportShowsTheCommissionsPerSaleRepresentativeAndMeansUnderItsFilters)
{
    struct Caso {
        const char* nome;
        // A pointer to member lets the table name a field before any form exists; it is applied to
        // the form that each case opens. Null means that no filter is typed.
        QLineEdit* TFrm_RelBoletoVendas1::*filtro;
        const char* codigo;
        const char* sql;   // run before
        QStringList vendas, rodape, representantes, meios;
        const char* parametros;
    };
    // Filtering by representative 001 or state SP drops sale 3, and DINHEIRO with it. In the last
    // case the sale lines and their total count the negative commission as 0,00, while the
    // representative's sum subtracts it: 100,00 - 33,33 = 66,67. That case must stay last, since
    // its update remains in the database for whatever follows.
    const Caso casos[] = {
        {"no filter", nullptr, nullptr, nullptr,
         {"05/03/2024|1|MARIA DA SILVA ME|PAULO|FIRMA|1.000,00|10,00|100,00|3,00|30,00",
          "06/03/2024|2|MARIA DA SILVA ME|PAULO||333,33|10,00|33,33|0,00|0,00"},
         {"Total |1.333,33|133,33|30,00"}, {"PAULO|1.333,33|133,33|30,00"}, {"BOLETO|100,00", "DINHEIRO|5,00"},
         "Periodo 01/03/2024 a 31/03/2024"},
        {"representative", &TFrm_RelBoletoVendas1::Edt_CdCom, "001", nullptr,
         {"05/03/2024|1|MARIA DA SILVA ME|PAULO|FIRMA|1.000,00|10,00|100,00|3,00|30,00",
          "06/03/2024|2|MARIA DA SILVA ME|PAULO||333,33|10,00|33,33|0,00|0,00"},
         {"Total |1.333,33|133,33|30,00"}, {"PAULO|1.333,33|133,33|30,00"}, {"BOLETO|100,00"},
         "Representante = 001.Periodo 01/03/2024 a 31/03/2024"},
        {"state", &TFrm_RelBoletoVendas1::Edt_EstEntr, "SP", nullptr,
         {"05/03/2024|1|MARIA DA SILVA ME|PAULO|FIRMA|1.000,00|10,00|100,00|3,00|30,00",
          "06/03/2024|2|MARIA DA SILVA ME|PAULO||333,33|10,00|33,33|0,00|0,00"},
         {"Total |1.333,33|133,33|30,00"}, {"PAULO|1.333,33|133,33|30,00"}, {"BOLETO|100,00"},
         "Estado = SP.Periodo 01/03/2024 a 31/03/2024"},
        {"negative percentage", nullptr, nullptr, "update CABVENDAST set PERCCOMIS = -10 where NBOLETO = 2",
         {"05/03/2024|1|MARIA DA SILVA ME|PAULO|FIRMA|1.000,00|10,00|100,00|3,00|30,00",
          "06/03/2024|2|MARIA DA SILVA ME|PAULO||333,33|-10,00|0,00|0,00|0,00"},
         {"Total |1.333,33|100,00|30,00"}, {"PAULO|1.333,33|66,67|30,00"}, {"BOLETO|100,00", "DINHEIRO|5,00"},
         "Periodo 01/03/2024 a 31/03/2024"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        if (k.sql)
            tdb.exec(QString::fromLatin1(k.sql));
        noRelatorio([&](TFrm_RelBoletoVendas1& r) {
            if (k.filtro)
                preenche(r.*k.filtro, QString::fromLatin1(k.codigo));
            for (int vez = 0; vez < 2; ++vez) {   // a second run starts its totals from zero
                script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
                    const report::Document& d = p.document();
                    EXPECT_EQ(linhas(d, "bandavendas"), k.vendas);
                    // Only the first four texts of the footer are compared, the label and three
                    // sums. value(0) gives an empty string when the band is missing, so the check
                    // fails instead of reading past the list.
                    EXPECT_EQ(linhas(d, "RodapeVendas").value(0).section(QLatin1Char('|'), 0, 3), k.rodape.value(0));
                    EXPECT_EQ(linhas(d, "BandaVendedores"), k.representantes);
                    EXPECT_EQ(linhas(d, "BandaMeios"), k.meios);
                    EXPECT_TRUE(d.texts().contains(QString::fromUtf8(k.parametros))) << d.texts().join("|").toStdString();
                    p.close();
                });
                r.TFrame11->TBLISTAR->click();
            }
        });
    }
}

// Each filter code that names nothing is told when its field is left, and the report does not run.
TEST_F(RelBoletoVendas1Test, AFilterCodeNotFoundIsToldAndNothingIsListed)
{
    // Each message belongs to one field, so a lookup wired to the wrong table or field shows as a
    // wrong text.
    const struct {
        QLineEdit* TFrm_RelBoletoVendas1::*filtro;
        const char* codigo;
        const char* mensagem;
    } casos[] = {
        {&TFrm_RelBoletoVendas1::Edt_CdCom, "ZZ", "O código do representante não foi encontrado."},
        {&TFrm_RelBoletoVendas1::Edt_CdFrn, "88", "O código do fornecedor não foi encontrado."},
        {&TFrm_RelBoletoVendas1::Edt_clienteini, "88", "O cliente não foi cadastrado."},
        {&TFrm_RelBoletoVendas1::Edt_EstEntr, "ZZ", "O código do estado não foi encontrado."},
        {&TFrm_RelBoletoVendas1::Edt_baiEntr, "88", "O código do bairro não foi encontrado."},
        {&TFrm_RelBoletoVendas1::Edt_CidEntr, "88", "O código da cidade não foi encontrado."},
        {&TFrm_RelBoletoVendas1::Edt_CdRat, "ZZ", "O código do ramo de atividade não foi encontrado."},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.mensagem);
        noRelatorio([&](TFrm_RelBoletoVendas1& r) {
            script.clearMessages();
            // The message must come from filling in and leaving the field, before the list button
            // is touched. The messages are then cleared so that the button's own refusal is
            // counted separately.
            preenche(r.*k.filtro, QString::fromLatin1(k.codigo));
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(k.mensagem)});
            script.clearMessages();
            r.TFrame11->TBLISTAR->click();   // no preview: the check refuses again
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(k.mensagem)});
        });
    }
    noRelatorio([&](TFrm_RelBoletoVendas1& r) {
        // January 2023 holds none of the seeded sales, so with a valid period and no filter the
        // report must answer with a message and not with an empty preview.
        data(r.Dtp_Data1, "01012023");
        data(r.Dtp_Data2, "31012023");
        script.clearMessages();
        r.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros. Para este relatório é necessário que as "
                                              "vendas tenham um representante associado. Verifique."});
    });
    // A period that ends before it starts is refused before any query, from the button and from Page Down.
    noRelatorio([&](TFrm_RelBoletoVendas1& r) {
        // The start stays at 1 March 2024 from noRelatorio, so 29 February ends the period just
        // one day too early, the tightest case of the check.
        data(r.Dtp_Data2, "29022024");
        // The casts give both entries the same type, which the braced list requires. The pointer
        // then tells which way of starting the report to use.
        for (QWidget* origem : {static_cast<QWidget*>(r.TFrame11->TBLISTAR), static_cast<QWidget*>(r.Dtp_Data1)}) {
            script.clearMessages();
            if (origem == r.Dtp_Data1)
                QTest::keyClick(r.Dtp_Data1, Qt::Key_PageDown);
            else
                r.TFrame11->TBLISTAR->click();
            EXPECT_EQ(script.texts(), QStringList{"A data final é anterior à data inicial."});
            // The focus must land on the end date from either start, so the clerk can correct it
            // at once.
            EXPECT_TRUE(r.Dtp_Data2->hasFocus());
        }
    });
}

} // namespace
