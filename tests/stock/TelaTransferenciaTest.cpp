// The transfer windows with real widgets on a real database: a transfer between stores made from
// its menu entry (the destination and item checks, the save, the printed transfer, the deletion),
// and the transfer between packagings with its repeated line refused.
#include "tests/registers/AmbienteCadastros.h"

#include "stock/JanelasEstoque.h"
#include "stock/LancamentoEstoque.h"
#include "stock/TelaTransferencia.h"
#include "stock/TelaTransferenciaEmb.h"
#include "stock/Transferencias.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "db/MemTable.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Gives both transfer windows one company, three stores and two products with known balances, and
// helpers that type an item and return the messages it caused.
class TelaTransferenciaTest : public AmbienteCadastros {
protected:
    TelaTransferenciaTest()
    {
        RegistraJanelasEstoque();
        // The standard movement types are stored first and committed, since the store transfer
        // records its movements with codes 54 and 04, which the inserts below do not add.
        SemeiaTiposDeMovimentacao(dm->IBTransactionQuiroval);
        dm->IBTransactionQuiroval.commitRetaining();
        principal->ComboEmpresa->clear();
        principal->ComboEmpresa->addItem("001   -  CENTRAL");
        principal->ComboEmpresa->setCurrentIndex(0);
        // The balances drive the cases below: P1 has 10 in CX and none in UN, and P2 has a
        // fractional 2.5. Store 003 is of type 3, which the destination check refuses, and only P1
        // has a technical note in OBS.
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA, TIPOLOJA, STATUS) values ('001', 'CENTRAL', '1', 'A');"
                 "insert into LOJA (CDLOJA, FANTASIA, TIPOLOJA, STATUS) values ('002', 'FILIAL', '2', 'A');"
                 "insert into LOJA (CDLOJA, FANTASIA, TIPOLOJA, STATUS) values ('003', 'DEPOSITO', '3', 'A');"
                 "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('14', 'BRINDE', 'E');"
                 "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('15', 'AMOSTRA', 'S');"
                 "insert into MERCAD (CDMRC, DESCRMERC, OBS, STATUS) values ('P1', 'PARAFUSO', 'ACO INOX', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P2', 'PORCA', 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT) values ('P1', 'CX', '001', 'A', 10, 2.5);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', 'UN', '001', 'A', 0);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P2', 'UN', '001', 'A', 2.5)");
        script.clearMessages();
    }
    // Lists the balances in a fixed order, so that one comparison shows what a save or a deletion
    // did to all stores and packagings.
    QStringList saldos()
    {
        return gravado("select CDMRC, COR, LOJA, SDATEST from MERLOJ order by CDMRC, COR, LOJA");
    }
    // Types an item into the store transfer's dialog and saves it; the messages it gave.
    QStringList itemLoja(TFrm_DetalhesMercTransf& i, const char* codigo, const char* cor, const char* qtde,
                         const char* custo = "0,00", const char* venda = "0,00")
    {
        script.clearMessages();
        // Setting the texts does not run the product lookup; tests that need the description call
        // VerificaProduto themselves.
        i.Edt_codigo->setText(codigo);
        i.Edt_Cor->setText(cor);
        i.Edt_Qtde->setText(qtde);
        i.Edt_Custo->setText(custo);
        i.Edt_PrVenda->setText(venda);
        i.Btn_Salvar->click();
        return script.texts();
    }
    // Types a line into the packaging transfer's dialog and saves it; the messages it gave.
    QStringList linhaEmb(TFrm_DetalhesMercTransfEmb& i, const char* codigo, const char* cor, const char* qtde,
                         const char* motivo, const char* lote, const char* custo = "0,00")
    {
        // Old messages are dropped first, so the returned list holds just what this line caused.
        script.clearMessages();
        i.Edt_codigo->setText(codigo);
        i.Edt_Cor->setText(cor);
        i.Edt_Qtde->setText(qtde);
        i.Edt_Motivo->setText(motivo);
        i.Edt_Lote->setText(lote);
        i.Edt_Custo->setText(custo);
        i.Btn_Salvar->click();
        return script.texts();
    }
};

// Follows one transfer through its whole life. The nested handlers are queued from the outside in,
// and each runs when a click further down opens its window.
TEST_F(TelaTransferenciaTest, AStoreTransferIsMadePrintedAndDeletedFromItsList)
{
    naLista<TFrm_ConsultaTransferencias>("TransferenciaEmpresas", [&](TFrm_ConsultaTransferencias& l) {
        EXPECT_EQ(l.windowTitle(), "Transferências de estoque da empresa:  001   -  CENTRAL");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Transferências entre empresas ");
        EXPECT_EQ(titulosGrade(l), (QStringList{"Data", "Documento", "N.F.", "Empresa de destino", "Nome fantasia",
                                                "Cadastrado por", "Data do cadastro", "Alterado por",
                                                "Data da alteração"}));
        script.clearMessages();
        // With nothing in the list the deletion stops at a message and asks no question, so no
        // answer is queued.
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.texts(), QStringList{"Arquivo vazio."});

        script.onForm<TFrm_CabTransferencia>([&](TFrm_CabTransferencia& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de Transferências de estoque da empresa 001   -  CENTRAL");
            EXPECT_EQ(d.Edt_Data->date(), QDate::currentDate());
            script.clearMessages();
            // Items cannot be added before there is a destination, so this click must not open the
            // item window.
            d.FrameBotoes->Btn_Incluir->click();
            EXPECT_EQ(script.texts(), QStringList{"Informe a empresa de destino."});
            // The save refuses a destination not typed, or the store itself, before anything else.
            const struct { const char* loja; const char* mensagem; } semDestino[] = {
                {"", "Informe o empresa de destino."},
                {"001", "A empresa de destino está igual á empresa de origem."},
            };
            // The keys reach the field without Enter, so the check made on leaving it has not run.
            // This shows that the save makes its own check of the destination.
            for (const auto& c : semDestino) {
                SCOPED_TRACE(c.loja);
                script.clearMessages();
                d.Edt_Loja->clear();
                QTest::keyClicks(d.Edt_Loja, c.loja);
                d.FrameBotoes->Btn_Salvar->click();
                EXPECT_EQ(script.texts(), QStringList{c.mensagem});
            }
            // These go through Enter and the field's own check. Store 003 exists but is answered
            // like the unknown 009, because of its type. A null message marks the accepted store,
            // whose name must then appear.
            const struct { const char* loja; const char* mensagem; const char* nome; } destinos[] = {
                {"003", "A empresa não foi cadastrada.", ""},
                {"009", "A empresa não foi cadastrada.", ""},
                {"001", "A empresa de destino não pode ser igual a de origem. ", ""},
                {"002", nullptr, "FILIAL"},
            };
            for (const auto& c : destinos) {
                SCOPED_TRACE(c.loja);
                script.clearMessages();
                d.Edt_Loja->setFocus();
                d.Edt_Loja->setText(c.loja);
                enter(d.Edt_Loja);
                EXPECT_EQ(script.texts(), c.mensagem ? QStringList{c.mensagem} : QStringList{});
                EXPECT_EQ(d.LblDsFantasia->text(), c.nome);
            }
            // The item window opens from the include button pressed after this block, so its steps
            // are queued while the header window is still in front.
            script.onForm<TFrm_DetalhesMercTransf>([&](TFrm_DetalhesMercTransf& i) {
                EXPECT_EQ(i.windowTitle(), "Inclusão de produtos da transferência");
                // 0,5 is refused with the message for zero, so less than one unit does not pass.
                // An empty code has no stock to take from. P2's 2,5 equals its stored balance but
                // exceeds the 2 that balance counts as.
                const struct { const char* codigo; const char* cor; const char* qtde; const char* mensagem; } recusas[] = {
                    {"P1", "CX", "0,5", "Quantidade a ser transferida tem que ser maior que 0."},
                    {"P1", "CX", "11", "Quantidade a ser transferida maior do que a quantidade do estoque."},
                    {"", "", "1", "Quantidade a ser transferida maior do que a quantidade do estoque."},
                    {"P2", "UN", "2,5", "Quantidade a ser transferida maior do que a quantidade do estoque."},
                };
                for (const auto& r : recusas) {
                    SCOPED_TRACE(r.qtde);
                    EXPECT_EQ(itemLoja(i, r.codigo, r.cor, r.qtde), QStringList{r.mensagem});
                }
                i.Edt_codigo->setText("P1");
                i.VerificaProduto();
                EXPECT_EQ(i.LblDescricao->text(), "PARAFUSO");
                EXPECT_EQ(itemLoja(i, "P1", "CX", "4", "2,50", "6,00"), QStringList{});
                // An accepted item clears the code and leaves the window open, ready for the next
                // one.
                EXPECT_EQ(i.Edt_codigo->text(), "");
                // P1 in CX would still have enough stock for one more unit. It is refused because
                // the item is already in the list.
                EXPECT_EQ(itemLoja(i, "P1", "CX", "1"), QStringList{"Produto já transferido."});
                // The helper does not look the product up, so P2's description is put in place by
                // hand.
                i.LblDescricao->setText("PORCA");
                // A stock of 2,5 counts as 2.
                EXPECT_EQ(itemLoja(i, "P2", "UN", "2", "1,00", "3,00"), QStringList{});
                i.Btn_Sair->click();
            });
            d.FrameBotoes->Btn_Incluir->click();
            // The two accepted items are in the form's own table at this point. The database is
            // checked after the save.
            EXPECT_EQ(d.Itens->recordCount(), 2);
            d.MemoObs->setPlainText("URGENTE");
            script.clearMessages();
            // The print question comes after the save, so answering No still leaves the transfer
            // stored, as the queries below show.
            script.answer(ui::Button::No);
            d.FrameBotoes->Btn_Salvar->click();
            EXPECT_EQ(script.texts(), QStringList{"Deseja imprimir a transferência agora ?"});
        });
        l.TFrameBase1->TbIncluir->click();
        // The document number is given by the save, so it is read back from the list and used in
        // the comparisons that follow.
        const QString n = l.Qr_Lista->fieldByName("NDOCUM").asString();
        EXPECT_EQ(gravado("select NDOCUM, LOJAORIG, LOJADEST, USUARIOCAD, OBS from BOLTRN"),
                  QStringList{n + "|001|002|ANA|URGENTE"});
        // Each item leaves two movements, 54 out of store 001 and 04 into store 002 with the two
        // stores swapped. The descending sort puts the 54 first.
        EXPECT_EQ(gravado("select CDMRC, COR, LOJAORG, LOJADES, CDMOVIM, QUANTIDADE, NDCASS from LANCAMOVIM "
                          "order by CDMRC, CDMOVIM desc"),
                  (QStringList{"P1|CX|001|002|54|4|" + n, "P1|CX|002|001|04|4|" + n, "P2|UN|001|002|54|2|" + n,
                               "P2|UN|002|001|04|2|" + n}));
        // P1 goes from 10 to 6 and P2 from 2.5 to 0.5. Store 002 had no rows for these products
        // and gets them from the transfer.
        EXPECT_EQ(saldos(), (QStringList{"P1|CX|001|6", "P1|CX|002|4", "P1|UN|001|0", "P2|UN|001|0.5", "P2|UN|002|2"}));

        // The printed transfer, with the technical notes asked for.
        script.clearMessages();
        // Printing first asks about the technical notes, so the answer has to be waiting before
        // imprime is called.
        script.answer(ui::Button::Yes);
        const report::Document& doc = imprime(l);
        EXPECT_EQ(script.texts(), QStringList{"Imprimir ficha técnica ?"});
        const QStringList cabecalho = faixas(doc, "QRBand1");
        ASSERT_EQ(cabecalho.size(), 1);
        for (const char* texto : {"Relatório de Transferência de Produtos Entre Locais",
                                  "Local de Origem :|001   -  CENTRAL", "Local de Destino :|002   -  FILIAL",
                                  "Código|Lote|Descrição|Qtde|Cst.Unit|Cst.Total|Vnd.Unit|Vnd.Total"})
            EXPECT_TRUE(cabecalho[0].contains(QString::fromUtf8(texto))) << texto << "\n" << cabecalho[0].toStdString();
        EXPECT_TRUE(cabecalho[0].contains("|" + principal->NomeEmpresa + "|Relatório"));
        // The totals are quantity times unit value: 4 x 2,50 = 10,00 at cost and 4 x 6,00 = 24,00
        // at sale.
        EXPECT_EQ(faixas(doc, "Detalhe"),
                  (QStringList{"P1|CX|PARAFUSO|4|2,50|10,00|6,00|24,00", "P2|UN|PORCA|2|1,00|2,00|3,00|6,00"}));
        // P2 has no text in OBS, so a note line prints for P1 alone even when notes are asked for.
        EXPECT_EQ(faixas(doc, "FichaTecnica"), QStringList{"ACO INOX"});
        // The summary adds 4 + 2 = 6 units, 10,00 + 2,00 = 12,00 at cost and 24,00 + 6,00 = 30,00
        // at sale. The quantity goes through AplicaDecimal because its decimals follow the main
        // window's rule.
        EXPECT_EQ(faixas(doc, "Sumario"), QStringList{"Obs:|URGENTE|Quantidade de Registros :|2|" +
                                                      principal->AplicaDecimal(6) + "|12,00|30,00"});
        // A second run gives the same totals; without the notes no note line prints.
        script.answer(ui::Button::No);
        const report::Document& outra = imprime(l);
        EXPECT_TRUE(faixas(outra, "FichaTecnica").isEmpty());
        EXPECT_EQ(faixas(outra, "Sumario"), faixas(doc, "Sumario"));

        // The deletion takes both movements of every item back.
        script.clearMessages();
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.texts(), QStringList{"Deseja excluir a transferência do documento " + n + " ?"});
        // Header, items and movements must all go together, or the balances would no longer match
        // the movements left behind.
        EXPECT_EQ(gravado("select count(*) from LANCAMOVIM"), QStringList{"0"});
        EXPECT_EQ(gravado("select count(*) from BOLTRN_ITENS"), QStringList{"0"});
        EXPECT_EQ(gravado("select count(*) from BOLTRN"), QStringList{"0"});
        // Store 001 has its opening balances again. The rows the transfer created in store 002
        // stay, with zero.
        EXPECT_EQ(saldos(), (QStringList{"P1|CX|001|10", "P1|CX|002|0", "P1|UN|001|0", "P2|UN|001|2.5", "P2|UN|002|0"}));
        EXPECT_TRUE(l.Qr_Lista->isEmpty());
        l.TFrameBase1->TbFechar->click();
    });
}

// Moves 10 units of P1 from packaging CX to UN inside one store. Unlike the store transfer, the
// user types both sides, one line going out and one coming in.
TEST_F(TelaTransferenciaTest, APackagingTransferRefusesARepeatedLineAndIsPrintedAndDeleted)
{
    naLista<TFrm_ConsultaTransfEmb>("TransferenciaEmbalagens", [&](TFrm_ConsultaTransfEmb& l) {
        EXPECT_EQ(l.windowTitle(), "Transferências de estoque entre embalagens da empresa:  001   -  CENTRAL");
        EXPECT_EQ(titulosGrade(l), (QStringList{"Documento", "Data", "N.F.", "Cadastrado por", "Data do cadastro"}));
        EXPECT_FALSE(l.TFrameBase1->TbAlterar->isVisible());
        script.onForm<TFrm_CabTransferenciaEmb>([&](TFrm_CabTransferenciaEmb& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de Transferências de embalagens da empresa 001   -  CENTRAL");
            script.clearMessages();
            // The save is refused while there are no items, and the form stays open so that they
            // can be added.
            d.FrameBotoes->Btn_Salvar->click();
            EXPECT_EQ(script.texts(), QStringList{"Os produtos não foram incluidos."});
            script.onForm<TFrm_DetalhesMercTransfEmb>([&](TFrm_DetalhesMercTransfEmb& i) {
                // Each case leaves one required field empty, and the helper's exact comparison
                // shows that a single message comes out. A quantity of 0,00 counts as empty.
                const struct { const char* codigo; const char* qtde; const char* motivo; const char* lote;
                               const char* mensagem; } recusas[] = {
                    {"P1", "10", "", "L1", "O código de movimentação está vazio."},
                    {"P1", "10", "15", "", "O lote está vazio."},
                    {"", "10", "15", "L1", "O código do produto está vazio."},
                    {"P1", "0,00", "15", "L1", "A quantidade está vazia."},
                };
                for (const auto& r : recusas) {
                    SCOPED_TRACE(r.mensagem);
                    EXPECT_EQ(linhaEmb(i, r.codigo, "CX", r.qtde, r.motivo, r.lote), QStringList{r.mensagem});
                }
                i.Edt_codigo->setText("P1");
                i.VerificaProduto();
                // Movement 15 is of type S and takes 10 from CX; the next line uses 14, of type E,
                // and puts 10 into UN. The same lot joins the two.
                EXPECT_EQ(linhaEmb(i, "P1", "CX", "10", "15", "L1", "2,00"), QStringList{});
                i.Edt_codigo->setText("P1");
                i.VerificaProduto();
                EXPECT_EQ(linhaEmb(i, "P1", "UN", "10", "14", "L1", "0,20"), QStringList{});
                // The same product and packaging again: refused, not lost at the save.
                EXPECT_EQ(linhaEmb(i, "P1", "CX", "1", "14", "L2"),
                          QStringList{"O produto P1 na embalagem CX já está nesta transferência."});
                i.Btn_Sair->click();
            });
            d.FrameBotoes->Btn_Incluir->click();
            EXPECT_EQ(d.Itens->recordCount(), 2);
            script.clearMessages();
            script.answer(ui::Button::No);
            d.FrameBotoes->Btn_Salvar->click();
            EXPECT_EQ(script.texts(), QStringList{"Deseja imprimir a transferência agora ?"});
        });
        l.TFrameBase1->TbIncluir->click();
        const QString n = l.Qr_Lista->fieldByName("NBOLETO").asString();
        EXPECT_EQ(gravado("select NBOLETO, CDMRC, COR, LOTE, CDMOVIM, QUANTIDADE from CABTRANSFITENSEMB order by COR"),
                  (QStringList{n + "|P1|CX|L1|15|10.0000", n + "|P1|UN|L1|14|10.0000"}));
        // Here a typed line gives one movement, with the code the user chose, and not the pair a
        // store transfer makes.
        EXPECT_EQ(gravado("select CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, NDCASS from LANCAMOVIM order by COR"),
                  (QStringList{"P1|CX|001|15|10|" + n, "P1|UN|001|14|10|" + n}));
        // CX falls from 10 to 0 and UN rises from 0 to 10, all in store 001.
        EXPECT_EQ(saldos(), (QStringList{"P1|CX|001|0", "P1|UN|001|10", "P2|UN|001|2.5"}));

        script.clearMessages();
        script.answer(ui::Button::Yes);
        // Only the button prints here: Shift does nothing in this list.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Shift);
        // The queued answer is still there after Shift, so no question was asked. The list button
        // then uses that same answer.
        EXPECT_EQ(script.pendingAnswers(), 1);
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        l.TFrameBase1->Tblistar->click();
        const report::Document& doc = l.QuickRep1.document();
        EXPECT_EQ(script.texts(), QStringList{"Imprimir ficha técnica ?"});
        const QStringList cabecalho = faixas(doc, "QRBand1");
        ASSERT_EQ(cabecalho.size(), 1);
        for (const char* texto : {"Relatório de transferência de produtos entre embalagens", "Documento :|" ,
                                  "Código|Descrição|Mov.|Qtde|Cst.Unit|Cst.Total"})
            EXPECT_TRUE(cabecalho[0].contains(QString::fromUtf8(texto))) << texto << "\n" << cabecalho[0].toStdString();
        // The rows carry the movement code in place of the packaging. The costs are 10 x 2,00 =
        // 20,00 and 10 x 0,20 = 2,00.
        EXPECT_EQ(faixas(doc, "Detalhe"),
                  (QStringList{"P1|PARAFUSO|15|10,00|2,00|20,00", "P1|PARAFUSO|14|10,00|0,20|2,00"}));
        // Both lines are of P1, so its note prints twice, once under each line.
        EXPECT_EQ(faixas(doc, "FichaTecnica"), (QStringList{"ACO INOX", "ACO INOX"}));
        // Units going out and coming in are added together, 10 + 10 = 20, and so are the costs,
        // 20,00 + 2,00 = 22,00. The observation was left empty, hence the two bars after its
        // caption.
        EXPECT_EQ(faixas(doc, "Sumario"),
                  QStringList{"Obs:||Quantidade de Registros :|2|" + principal->AplicaDecimal(20) + "|22,00"});

        script.clearMessages();
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.texts(), QStringList{"Deseja excluir a transferência do documento " + n + " ?"});
        // The three tables are emptied by one deletion, and the balances checked next return to
        // the fixture's values.
        for (const char* tabela : {"LANCAMOVIM", "CABTRANSFITENSEMB", "CABTRANSFEMB"})
            EXPECT_EQ(gravado(QStringLiteral("select count(*) from ") + tabela), QStringList{"0"}) << tabela;
        EXPECT_EQ(saldos(), (QStringList{"P1|CX|001|10", "P1|UN|001|0", "P2|UN|001|2.5"}));
        l.TFrameBase1->TbFechar->click();
    });
}

// Opens a stored transfer for alteration, where the header is locked and removing an item changes
// the database straight away.
TEST_F(TelaTransferenciaTest, AnAlteredTransferKeepsItsHeaderAndTakesARemovedItemBackAtOnce)
{
    CabecalhoTransferencia c;
    c.data = QDate(2026, 12, 1);
    c.origem = "001";
    c.destino = "002";
    c.usuario = "ANA";
    // The transfer is saved without any window, 3 of P1 and 1 of P2, which leaves store 001 with 7
    // and 1.5. The commit follows so that the list window starts from stored data.
    const int numero = GravaTransferencia(dm->IBTransactionQuiroval, c, {{"P1", "CX", 3, 2, 0}, {"P2", "UN", 1, 1, 0}});
    dm->IBTransactionQuiroval.commitRetaining();
    naLista<TFrm_ConsultaTransferencias>("TransferenciaEmpresas", [&](TFrm_ConsultaTransferencias& l) {
        script.onForm<TFrm_CabTransferencia>([&](TFrm_CabTransferencia& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração de Transferência da empresa 001   -  CENTRAL");
            EXPECT_EQ(d.LblDocumento->text(), QString::number(numero));
            EXPECT_EQ(d.Edt_Loja->text(), "002");
            EXPECT_EQ(d.LblDsFantasia->text(), "FILIAL");
            // Store and date are locked because the movements already recorded were made with
            // them.
            EXPECT_FALSE(d.Edt_Loja->isEnabled());
            EXPECT_FALSE(d.Edt_Data->isEnabled());
            EXPECT_EQ(d.Itens->recordCount(), 2);
            script.onForm<TFrm_DetalhesMercTransf>([&](TFrm_DetalhesMercTransf& i) {
                script.clearMessages();
                i.Edt_codigo->setText("P1");
                // A product already in the transfer is refused by the lookup itself, before a
                // quantity or the save comes into play.
                EXPECT_FALSE(i.VerificaProduto());
                EXPECT_EQ(script.texts(), QStringList{"O produto já foi transferido."});
                i.Btn_Sair->click();
            });
            d.FrameBotoes->Btn_Incluir->click();
            // The exclude button acts on the current record, so the cursor must be on P2. A failed
            // locate stops the handler before another item could be removed.
            ASSERT_TRUE(d.Itens->locate("CDMRC", "P2"));
            script.clearMessages();
            script.answer(ui::Button::Yes);
            d.FrameBotoes->Btn_Excluir->click();
            EXPECT_EQ(script.texts(),
                      QStringList{"Deseja excluir o produto P2 do documento " + QString::number(numero) + " ?"});
            // Committed at once, before the form is left.
            EXPECT_EQ(gravado("select CDMRC from BOLTRN_ITENS"), QStringList{"P1"});
            // P2 gets its unit back, 1.5 + 1 = 2.5, and store 002 falls to 0. P1 keeps its
            // transferred balances of 7 and 3.
            EXPECT_EQ(saldos(), (QStringList{"P1|CX|001|7", "P1|CX|002|3", "P1|UN|001|0", "P2|UN|001|2.5",
                                             "P2|UN|002|0"}));
            script.answer(ui::Button::Yes);
            d.FrameBotoes->Btn_Sair->click();
        });
        // Enter on the grid opens the selected transfer for alteration, which runs the handler
        // queued above.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        EXPECT_EQ(gravado("select count(*) from LANCAMOVIM where CDMRC = 'P2'"), QStringList{"0"});
        // P1 still has its two movements, one for each store, so leaving the form neither repeated
        // nor removed them.
        EXPECT_EQ(gravado("select count(*) from LANCAMOVIM where CDMRC = 'P1'"), QStringList{"2"});
        l.TFrameBase1->TbFechar->click();
    });
}

} // namespace
