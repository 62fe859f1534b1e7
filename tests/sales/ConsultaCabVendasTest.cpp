// The sales list with real widgets on a real database, opened from its menu entry as the clerk
// opens it: the sales it lists and their items, the column search from the picked date, the
// openers of the sale header, the guard, the right and the supervisor before a deletion, and the
// deletion that takes back everything the sale's posting did, or nothing when it fails.
#include "tests/sales/AmbienteConsultaVendas.h"

#include "core/Autorizacao.h"
#include "core/CurencyEdit.h"
#include "core/PesqGeral.h"
#include "core/TelaPar.h"
#include "core/Unt_FrameBase.h"
#include "core/Usuarios.h"
#include "db/Database.h"
#include "finance/RegrasFinanceiras.h"
#include "sales/ExclusaoVenda.h"
#include "db/BrLocale.h"
#include "sales/FICHAVND1.h"
#include "core/ComandosChaveNfe.h"
#include "core/NotasEmitidas.h"
#include "fiscal/nfe/ChavesNfe.h"
#include "fiscal/nfe/EscritoresNfe.h"
#include "tests/purchases/NotaXmlTeste.h"
#include "sales/GeracaoNfeVenda.h"
#include "sales/Unt_ConsultaCabVendas.h"
#include "sales/Unt_DetalhesCabVendas.h"
#include "stock/LancamentoEstoque.h"

#include <QComboBox>
#include <QLabel>
#include <QDateEdit>
#include <QDir>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <tuple>

namespace {

// Base of the deletion fixture further down as well. The constructor leaves one known state:
// client 3 with sales in two stores, clerk ANA, manager CHEFE and cashier CAIXA. The helpers add
// rows, read the grids back as short strings, and queue the supervisor's answer. Tests depend on
// these exact numbers and ages, so a changed seed row alters several expectations at once.
class ConsultaCabVendasTest : public AmbienteConsultaVendas {
protected:
    ConsultaCabVendasTest()
    {
        // Both cheque codes must be present or the list refuses to open. The passwords are stored
        // in capitals while the tests type them in small letters, so a passing prompt also shows
        // that case does not matter. CHEFE with GERENTE '5' is accepted as supervisor and CAIXA
        // with '2' is refused. The client's fantasy name is long on purpose of the log check,
        // which expects it cut.
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA, RAZAO) values ('001', 'LOJA UM', 'LUMBRANO COMERCIO LTDA');"
                 "insert into LOJA (CDLOJA, FANTASIA) values ('002', 'LOJA DOIS');"
                 "insert into PARAMETROS (CDLOJA, CHEQUEVISTA, CHEQUEPRE, GERARFINANCEIRO, MOSTRAPEDIDOS, CLIENTESDIVERSOS)"
                 " values ('001', 'CHV', 'CHP', 'V', 'N', 3);"
                 "insert into USUARIO (USUARIO, GERENTE, DTCADASTRO) values ('ANA', '2', current_date);"
                 "insert into USUARIO (USUARIO, GERENTE, SENHA, DTCADASTRO) values ('CHEFE', '5', 'SEGREDO', current_date);"
                 "insert into USUARIO (USUARIO, GERENTE, SENHA, DTCADASTRO) values ('CAIXA', '2', 'CX', current_date);"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('R1', '001', 'ROBERTO', 'A');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('G1', '001', 'GERALDO', 'A');"
                 "insert into INSTALADOR (CDINST, CDLOJA, NOMEINST, STATUS) values ('I1', '001', 'IVO', 'A');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM)"
                 " values (3, 'MARIA DA SILVA ME', 'MARIA FANTASIA DE TESTES LTDA', 'A', 'R1');"
                 "insert into OPFISCAL (CFOP, DESCROP) values ('5102', 'VENDA DE MERCADORIA');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (8, 'TRANSPORTES RAPIDO LTDA', 'RAPIDO', 'T');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (9, 'FABRICA', 'FABRICA', 'F');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('BOL', 'BOLETO');");
        // One day old, and the only seeded sale with a total and an NF-e number. The deletion log
        // is later checked against both: note 77 and R$ 1.234,50.
        venda(10, "001", -1, "TOTBOLETO, SUBTOTAL, NFE", "1234.50, 1234.50, 77");
        venda(11, "001", -10);
        // A hundred days old, so it lies outside the list's first range of 90 days but inside the
        // 120 days picked in the date test.
        venda(12, "001", -100);
        // The same number in store 002. Sale numbers repeat between stores, so a query that
        // filtered on NBOLETO alone would list, or delete, this row too; several tests check that
        // it survives.
        venda(10, "002", -1);
        tdb.exec("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND) values ('001', 13, 'C', 3, current_date)");
        item("001", 10, 1, "P1", 2, 0, "5102");
        item("002", 10, 1, "P9", 9, 0, "5102");
        item("001", 11, 1, "P5", 1, 0, "5102");
        // The parameters are read after the PARAMETROS row exists; a test that updates that row
        // has to call this again before the change counts.
        principal->AbreParametros();
        // Drops whatever the set-up showed, so that a test comparing the whole list of messages
        // sees just its own.
        script.clearMessages();
    }

    // Inserts a sale of type 'V' for client 3, dated `dias` days from today: -10 gives a sale ten
    // days old, whatever day the test runs. Extra columns and their values come as two comma lists
    // that must be passed together and match in number, since they are pasted into the two halves
    // of the insert.
    void venda(int numero, const char* loja, int dias, const char* colunas = nullptr, const char* valores = nullptr)
    {
        tdb.exec(QStringLiteral("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND%1) values ('%2', %3, 'V', 3, "
                                "dateadd(%4 day to current_date)%5)")
                     .arg(colunas ? QStringLiteral(", ") + QLatin1String(colunas) : QString(), QLatin1String(loja))
                     .arg(numero)
                     .arg(dias)
                     .arg(valores ? QStringLiteral(", ") + QLatin1String(valores) : QString()));
    }
    // Inserts an item at a fixed price of 10, without discount and in colour AZUL, so quantity 100
    // is worth 1000. `pedido` is the order it serves, 0 for none, and `tipo` goes to TIPOOPER,
    // while TBOLETO stays 'V'. The row is tied to its sale by store and number, and nothing here
    // checks that the sale exists.
    void item(const char* loja, int venda, int item, const char* produto, double quantidade, int pedido, const char* cfop,
              const char* tipo = "V")
    {
        tdb.exec(QStringLiteral("insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, DESCONTO, "
                                "NPEDIDO, CFOP, TIPOOPER, TBOLETO) values ('%1', %2, %3, '%4', 'AZUL', %5, 10, 0, %6, '%7', '%8', 'V')")
                     .arg(QLatin1String(loja))
                     .arg(venda)
                     .arg(item)
                     .arg(QLatin1String(produto))
                     .arg(quantidade)
                     .arg(pedido)
                     .arg(QLatin1String(cfop), QLatin1String(tipo)));
    }

    // The grid's "Venda nº" column, row by row.
    static QStringList vendas(TFrm_ConsultaCabVendas& l)
    {
        QStringList r;
        for (int i = 0; i < l.Modelo->rowCount(); ++i)
            r << l.TextoCelula(i, 2);
        return r;
    }
    // The items grid as "product quantity", from columns 3 and 7: two of P1 read "P1 2". Moving a
    // column of that grid breaks these indexes.
    static QStringList itens(TFrm_ConsultaCabVendas& l)
    {
        QStringList r;
        for (int i = 0; i < l.ModeloItens->rowCount(); ++i)
            r << l.ModeloItens->index(i, 3).data().toString() + QLatin1Char(' ')
                     + l.ModeloItens->index(i, 7).data().toString();
        return r;
    }
    // The supervisor prompt answered with a user and password.
    void supervisor(const QString& usuario, const QString& senha)
    {
        // Only queues the handler, which runs when the prompt opens; call it before the click or
        // key that leads there. The texts are captured by copy because this function has returned
        // by then. A test that then finds pendingForms() at 0 knows that the prompt really
        // appeared.
        script.onForm<TDlgPedeSenha>([=](TDlgPedeSenha& d) {
            // Each edit is captioned at its left, on its line.
            for (auto [rotulo, edit, texto] : {std::tuple{d.LblUsuario, d.EdtUsuario, "&Usuário:"},
                                               std::tuple{d.LblSenha, d.EdtSenha, "&Senha:"}}) {
                EXPECT_EQ(rotulo->text(), QString::fromUtf8(texto));
                // The buddy is what makes the "&" in the caption work: Alt and the letter move the
                // focus to this edit.
                EXPECT_EQ(rotulo->buddy(), edit);
                // isVisibleTo asks whether the label would show once the dialog does, so the check
                // does not depend on the dialog being on screen already.
                EXPECT_TRUE(rotulo->isVisibleTo(&d));
                EXPECT_LE(rotulo->geometry().right(), edit->x());
                EXPECT_EQ(rotulo->y(), edit->y());
            }
            QTest::keyClicks(d.EdtUsuario, usuario);
            QTest::keyClicks(d.EdtSenha, senha);
            d.BtnConfirmar->click();
        });
    }
};

// Goes from the refusal without a cheque code to the opened list, then checks the title, the
// default date, the rows, and that the items follow the current sale.
TEST_F(ConsultaCabVendasTest, TheEntryListsTheStoresSalesOfNinetyDaysNewestFirstWithTheCurrentSalesItems)
{
    // Without both cheque codes the list is not shown.
    tdb.exec("update PARAMETROS set CHEQUEPRE = null");
    // Rereads the parameters, so that the menu entry meets the missing code instead of the values
    // loaded by the constructor.
    principal->AbreParametros();
    EXPECT_FALSE(ExecutaEntradaMenu(*principal, QStringLiteral("EspelhoVenda")));
    EXPECT_TRUE(script.lastText().startsWith("Para que o programa saiba quando o meio de pagamento é um cheque"));
    tdb.exec("update PARAMETROS set CHEQUEPRE = 'CHP'");
    tdb.exec("update CABVENDAS set FRETE = 2 where NBOLETO = 11 and CDLOJA = '001'");
    principal->AbreParametros();

    naConsulta([&](TFrm_ConsultaCabVendas& l) {
        EXPECT_EQ(l.windowTitle(), QStringLiteral("Espelho de venda  da empresa: 001   -  LOJA UM"));
        // The freight is money: two places, whatever the column keeps.
        EXPECT_EQ(l.TextoCelula(0, 7), QStringLiteral("2,00"));
        EXPECT_EQ(principal->ContextoMenu, QStringLiteral("Vendas"));
        EXPECT_EQ(l.TFrameBase1->Label1->text(), QStringLiteral("Vendas "));
        EXPECT_FALSE(l.TFrameBase1->TbAlterar->isVisible());
        // The starting date gives the expected rows: sale 12 is 100 days old and falls out, while
        // sales 10 and 11, at 1 and 10 days, stay. Sale 11 comes first although its date is the
        // older of the two, so the expected order is not that of the latest date first.
        EXPECT_EQ(l.Dtp_Data->date(), QDate::currentDate().addDays(-90));
        // Another store's sale 10, the old sale and the other movement are not listed.
        EXPECT_EQ(vendas(l), (QStringList{"11", "10"}));
        // No row has been picked yet: the list opens on its first row, sale 11, and the items grid
        // already shows that sale's one item.
        EXPECT_EQ(itens(l), QStringList{"P5 1"});
        vaiPara(l, 10);
        EXPECT_EQ(itens(l), QStringList{"P1 2"}) << "the items of this store's sale only";
        // The edit follows the current row too, so moving to sale 10 has to change it along with
        // the items.
        EXPECT_EQ(l.edt_pedido->text(), QStringLiteral("10"));
        // The NF-e buttons run their writers; the hidden ones stay hidden.
        for (QPushButton* b : {l.BitBtn1, l.BitBtn2, l.BitBtn3, l.BitBtn4})
            EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
        EXPECT_FALSE(l.Button1->isVisible());
        EXPECT_FALSE(l.Button3->isVisible());
    });
}

// The clerk's NF-e export: the question first, then the number, the file and the message, the list
// read again and still on the sale.
TEST_F(ConsultaCabVendasTest, AnNfeButtonAsksThenNumbersAndWritesTheSaleAndTheListStaysOnIt)
{
    // Gives the writer the data that the fixture leaves out: the client's and store's fiscal
    // fields, and the product and tax rows of P5, the one item of sale 11. PROXNFE 41 leads to
    // number 42 below, so the column holds the last number used rather than the next one.
    tdb.exec("update CLIENTES set INDIEDEST = '2' where CDCLIE = 3;"
             "update LOJA set PROXNFE = 41, ESTADO = 'RJ' where CDLOJA = '001';"
             "insert into MERCAD (CDMRC, DESCRMERC, CDUND, STATUS) values ('P5', 'PORCA', 'PC', 'A');"
             "insert into IMPOSTOMERC (CDMRC, NCM, ESPECIETRIB, ORIGMERC) values ('P5', '73181600', '102', '0')");
    const QString pasta = raiz.path() + QStringLiteral("/C/TOLVARNFE/TODASEMPRESAS/NF_E");
    ASSERT_TRUE(QDir().mkpath(pasta));
    naConsulta([&](TFrm_ConsultaCabVendas& l) {
        vaiPara(l, 11);
        // The answer is queued before the click because the question is modal: the click does not
        // return until it has been answered.
        script.answer(ui::Button::No);
        QTest::mouseClick(l.BitBtn2, Qt::LeftButton);
        EXPECT_EQ(script.lastText(), QStringLiteral("Gerar Nf-E ?"));
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList()) << "no: nothing taken";
        script.answer(ui::Button::Yes);
        QTest::mouseClick(l.BitBtn2, Qt::LeftButton);
        // The No before this used up no number: the counter was 41 and the first Yes gets 42, not
        // 43.
        EXPECT_EQ(script.lastText(),
                  QStringLiteral("Arquivo :    < 42.TXT  >    gerado na pasta C:\\TOLVARNFE\\TODASEMPRESAS\\NF_E\\"));
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{"42.TXT"});
        EXPECT_EQ(l.VendaAtual(), 11);
        // The new number was written to the database during the click, so the open list can show
        // 42 only if it has been read again. Together with the check above, this shows that the
        // reread also finds its way back to sale 11 and does not stop at the top.
        EXPECT_EQ(l.Qr_Lista->fieldByName(QStringLiteral("NFE")).asInteger(), 42) << "the list read again";
    });
}

// Separates two things: picking a date changes just the editor, and a title click is what runs the
// query with it.
TEST_F(ConsultaCabVendasTest, APickedDateTakesEffectAtTheNextTitleClick)
{
    naConsulta([&](TFrm_ConsultaCabVendas& l) {
        // The digits are typed without slashes, so typing has to begin in the day section; the
        // editor moves on to month and year as each section fills. Starting in another section
        // would put the digits in the wrong places. The check that follows confirms the typed date
        // before anything relies on it.
        l.Dtp_Data->setFocus();
        l.Dtp_Data->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(l.Dtp_Data, br::date(QDate::currentDate().addDays(-120)).remove(QLatin1Char('/')));
        EXPECT_EQ(l.Dtp_Data->date(), QDate::currentDate().addDays(-120));
        EXPECT_EQ(vendas(l), (QStringList{"11", "10"})) << "the picker alone does not list again";
        // The title click opens the search form, which is cancelled here. The list is still read
        // again from the new date, so cancelling the search does not cancel the date.
        script.onForm<TFrm_PesqGeral>([](TFrm_PesqGeral& p) { p.reject(); });
        l.Dbg_GridTitleClick(2);   // "Venda nº"
        EXPECT_EQ(script.pendingForms(), 0);
        // Sale 12, 100 days old, now falls within the 120 days. The rows also come in rising order
        // of the clicked column, where the list opened with 11 before 10.
        EXPECT_EQ(vendas(l), (QStringList{"10", "11", "12"}));
    });
}

// The guard of change and deletion: a received receivable of the sale, or its paper note.
TEST_F(ConsultaCabVendasTest, AReceivedReceivableOrAPaperNoteBlocksChangeAndDeletionAnNfeNumberDoesNot)
{
    // The message is compared whole, so the space at its end counts, as it does in the one below.
    const QString recebida = QStringLiteral("Já existe parcela liquidada para esta venda. Alteração e exclusão não permitidas. "
                                            "Para consultar esta venda clique no botão visualizar. ");
    const QString nota = QStringLiteral("Esta venda já emitiu nota fiscal. Alteração e exclusão não permitidas. "
                                        "Se desejar consultar esta venda clique no botão visualizar. ");
    struct Caso {
        const char* nome;
        const char* dados;
        QString mensagem;   // empty: the guard passes
    };
    // The first two cases block and the other four are near misses. A receivable blocks only when
    // it is received ('R') and belongs to a sale ('V'): the same row with 'A', or with origin 'T',
    // passes. An NF number blocks only with its CABNOTAFISCAL row, so 555 with the row stops the
    // clerk and 556 without it does not.
    const Caso casos[] = {
        {"received", "insert into CONTASARECEBER (CDLOJA, NBOLETO, SITUACAO, ORIGEM) values ('001', 10, 'R', 'V')", recebida},
        {"paper note", "update CABVENDAS set NF = 555 where NBOLETO = 10 and CDLOJA = '001';"
                       "insert into CABNOTAFISCAL (CDLOJA, NBOLETO, NF) values ('001', 10, 555)", nota},
        {"open receivable", "insert into CONTASARECEBER (CDLOJA, NBOLETO, SITUACAO, ORIGEM) values ('001', 10, 'A', 'V')", {}},
        {"agency sale's received receivable",
         "insert into CONTASARECEBER (CDLOJA, NBOLETO, SITUACAO, ORIGEM) values ('001', 10, 'R', 'T')", {}},
        {"NF-e number alone", "update CABVENDAS set NFE = 900 where NBOLETO = 10", {}},
        {"NF without a note row", "update CABVENDAS set NF = 556 where NBOLETO = 10 and CDLOJA = '001'", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Takes back the previous case, or its received receivable or note would go on blocking
        // the next one. NFE is left as it is, since an NF-e number is expected to pass in any
        // case.
        tdb.exec("delete from CONTASARECEBER; delete from CABNOTAFISCAL; update CABVENDAS set NF = null");
        tdb.exec(QString::fromUtf8(c.dados));
        naConsulta([&](TFrm_ConsultaCabVendas& l) {
            vaiPara(l, 10);
            script.clearMessages();
            // The change (Enter).
            if (c.mensagem.isEmpty())
                script.onForm<TFrm_DetalhesCabVendas>([&](TFrm_DetalhesCabVendas& f) {
                    EXPECT_EQ(f.LblBoleto->text(), QStringLiteral("10"));
                    // Answers the question about leaving without saving that the exit button
                    // raises; without it the header would not close and the Enter below would not
                    // return.
                    script.answer(ui::Button::Yes);
                    f.Sair->click();
                });
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
            // When the guard should pass, this shows that the header really opened and used up its
            // handler. When it should block no handler was queued, and the check that follows
            // expects the guard's message alone.
            EXPECT_EQ(script.pendingForms(), 0);
            if (!c.mensagem.isEmpty())
                EXPECT_EQ(script.texts(), QStringList{c.mensagem});
            // The deletion, by MASTER with a manager's consent, up to its question.
            dm->UsuarioLogado = QStringLiteral("MASTER");
            script.clearMessages();
            // Queued for the blocked cases too, because the manager's consent comes before the
            // guard. The answer to the deletion question is queued only when the guard passes, so
            // no answer is left waiting to be taken by a later question.
            supervisor(QStringLiteral("chefe"), QStringLiteral("segredo"));
            if (c.mensagem.isEmpty())
                script.answer(ui::Button::No);
            l.TFrameBase1->TbExcluir->click();
            // A single message in both outcomes: either the guard's text, with no question after
            // it, or the question, answered No.
            EXPECT_EQ(script.texts(), QStringList{c.mensagem.isEmpty() ? QStringLiteral("Deseja excluir a venda nº 10 ?") : c.mensagem});
            dm->UsuarioLogado = QStringLiteral("ANA");
        });
        // Two rows, one in each store: neither the guard nor the No removed anything.
        EXPECT_EQ(gravado("select count(*) from CABVENDAS where NBOLETO = 10").value(0), QStringLiteral("2"));
    }
}

// A sale whose note the authority holds in force is not deleted: the clerk records its key with the
// list's "Chave NF-e", and the deletion, answered yes, is refused naming the note; once the
// cancellation is read with "XML autorizados", the same deletion goes on.
TEST_F(ConsultaCabVendasTest, ASaleWhoseNoteIsInForceIsDeletedOnlyOnceItsCancellationIsRead)
{
    // Installs the service behind the key buttons and the check made at deletion. It is global to
    // the program, so the test takes it out again at the end; left in place, it would also act on
    // the deletions of tests that run later.
    nfe::RegistraChavesNfe();
    // The same fourteen digits as the issuer in the key built below, here with punctuation. The
    // key also carries number 77, the NFE of sale 10, so that store, sale and note agree.
    tdb.exec("update LOJA set CGC = '11.222.333/0001-81' where CDLOJA = '001'");
    const QString chave = ChaveNotaXml("11222333000181", 77, "2612", 0);
    QTemporaryDir pasta;
    QFile evento(QDir(pasta.path()).filePath(QStringLiteral("77-can.xml")));
    ASSERT_TRUE(evento.open(QIODevice::WriteOnly));
    evento.write(CancelamentoNotaXml(chave));
    // Closed here so that the content has reached the disk before the list reads the folder.
    evento.close();
    // One full deletion attempt: manager's consent, then Yes. It returns the messages in order, so
    // a refusal shows as a second text after the question. The user goes back to ANA before
    // returning, because the same list stays in use between the two attempts.
    const auto exclui = [&](TFrm_ConsultaCabVendas& l) {
        dm->UsuarioLogado = QStringLiteral("MASTER");
        script.clearMessages();
        supervisor(QStringLiteral("chefe"), QStringLiteral("segredo"));
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        dm->UsuarioLogado = QStringLiteral("ANA");
        return script.texts();
    };
    naConsulta([&](TFrm_ConsultaCabVendas& l) {
        vaiPara(l, 10);
        script.onForm<TFrm_ChaveNfe>([&](TFrm_ChaveNfe& f) {
            QTest::keyClicks(f.Edt_Chave, chave);
            QTest::mouseClick(f.Btn_Gravar, Qt::LeftButton);
        });
        QTest::mouseClick(l.ComandosChave.Btn_ChaveNfe, Qt::LeftButton);
        ASSERT_TRUE(script.lastText().startsWith(QStringLiteral("Chave de acesso ") + chave)) << script.texts().join('|').toStdString();
        // Picks sale 10 again, so that the deletion acts on it wherever recording the key left the
        // list.
        vaiPara(l, 10);
        // Unlike a received instalment or a paper note, a note in force does not stop the clerk
        // before the question: the refusal comes after the Yes. So the two messages are expected
        // in this order, and the rows are then checked to be still there.
        EXPECT_EQ(exclui(l), (QStringList{QStringLiteral("Deseja excluir a venda nº 10 ?"),
                                          QStringLiteral("A NF-e 77 da venda 10 foi autorizada (chave %1) e está em vigor: "
                                                         "cancele-a no programa emissor e registre o cancelamento antes de "
                                                         "excluir.")
                                              .arg(chave)}));
        EXPECT_EQ(gravado("select count(*) from CABVENDAS where NBOLETO = 10 and CDLOJA = '001'").value(0), QStringLiteral("1"));
        EXPECT_EQ(gravado("select count(*) from MERCVENDAS where NBOLETO = 10 and CDLOJA = '001'").value(0), QStringLiteral("1"));

        // Queues the folder that the button's file dialog will return; the button reads the event
        // out of the folder, not from a file picked by name.
        script.chooseFile(pasta.path());
        QTest::mouseClick(l.ComandosChave.Btn_XmlAutorizados, Qt::LeftButton);
        ASSERT_TRUE(script.lastText().contains(QStringLiteral("cancelamento da NF-e da venda 10 registrado")))
            << script.texts().join('|').toStdString();
        vaiPara(l, 10);
        // The question alone, with no refusal after it: the recorded cancellation was the one
        // thing missing.
        EXPECT_EQ(exclui(l), QStringList{QStringLiteral("Deseja excluir a venda nº 10 ?")});
    });
    // An empty service undoes the registration at the top of the test.
    RegistraServicoChavesNfe({});
    EXPECT_EQ(gravado("select count(*) from CABVENDAS where NBOLETO = 10 and CDLOJA = '001'").value(0), QStringLiteral("0"));
}

// Before the guard: the right of the user logged in, then a manager's consent; the Delete key asks
// the same as the button.
TEST_F(ConsultaCabVendasTest, TheDeletionAsksTheRightOfTheLoggedInUserThenAManager)
{
    struct Caso {
        const char* nome;
        const char* logado;
        const char* rotulo;          // the main window's user label
        bool negado;                 // ACESSO denies the right
        const char* supervisor;      // typed user and password; null: no prompt
        const char* senha;
        QStringList mensagens;
    };
    const QString semDireito = QStringLiteral("Para excluir fale com a gerência.");
    const QString naoAutorizada = QStringLiteral("Exclusão não autorizada");
    const QString pergunta = QStringLiteral("Deseja excluir a venda nº 11 ?");
    // The cases follow the order of the checks. Without the right there is one message and no
    // prompt. With it, a bad supervisor gives two: the reason, then that the deletion was not
    // authorised. Only the last two reach the question. The label case has the window say MASTER
    // while ANA is logged in, so the right must come from the session. The MASTER case has a
    // denying row and still passes.
    const Caso casos[] = {
        {"right denied", "ANA", "ANA", true, nullptr, nullptr, {semDireito}},
        {"a label saying MASTER gives no right", "ANA", "MASTER", true, nullptr, nullptr, {semDireito}},
        {"right held, clerk as supervisor", "ANA", "ANA", false, "caixa", "cx",
         {QStringLiteral("Usuário não autorizado para esta operação\rOperação não realizada"), naoAutorizada}},
        {"right held, wrong password", "ANA", "ANA", false, "chefe", "errada",
         {QStringLiteral("Usuário inexistente\rOperação não realizada"), naoAutorizada}},
        {"MASTER holds it always", "MASTER", "MASTER", true, "chefe", "segredo", {pergunta}},
        {"right held, manager", "ANA", "ANA", false, "chefe", "segredo", {pergunta}},
    };
    for (const bool tecla : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (tecla ? " (Delete key)" : " (Excluir)"));
            // A row in ACESSO takes a right away and its absence grants it, so emptying the table
            // gives the right back to the user before the case decides whether to deny it.
            tdb.exec("delete from ACESSO");
            if (c.negado)
                tdb.exec(QStringLiteral("insert into ACESSO (USUARIO, MENU_PRINCIPAL, MENU, SUBMENU) values ('%1', %2, %3, %4)")
                             .arg(QLatin1String(c.logado))
                             .arg(kDireitoExcluiVenda.principal)
                             .arg(kDireitoExcluiVenda.menu)
                             .arg(kDireitoExcluiVenda.submenu));
            naConsulta([&](TFrm_ConsultaCabVendas& l) {
                // Set after the list is open: the window is opened as ANA in all rounds, and the
                // deletion must look at the user at the moment of the click, not at the one who
                // opened it.
                dm->UsuarioLogado = QString::fromLatin1(c.logado);
                principal->Lblusuario->setText(QString::fromLatin1(c.rotulo));
                script.clearMessages();
                if (c.supervisor)
                    supervisor(QString::fromLatin1(c.supervisor), QString::fromLatin1(c.senha));
                if (c.mensagens.contains(pergunta))
                    script.answer(ui::Button::No);
                if (tecla) {
                    l.Dbg_Grid->setFocus();
                    QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
                } else {
                    l.TFrameBase1->TbExcluir->click();
                }
                // A case that names a supervisor must have shown the prompt; a handler still
                // waiting would mean that the deletion ended before asking.
                EXPECT_EQ(script.pendingForms(), 0);
                EXPECT_EQ(script.texts(), c.mensagens);
            });
            // Restores the user for the next round, which opens the list as ANA again. The label
            // needs no such care, as each round sets its own.
            dm->UsuarioLogado = QStringLiteral("ANA");
        }
    }
    // Sale 11 exists in one store only, hence 1 here where the count for sale 10 was 2.
    EXPECT_EQ(gravado("select count(*) from CABVENDAS where NBOLETO = 11").value(0), QStringLiteral("1"));
}

// The rights tree offers the right, and a user without any ACESSO row holds it.
TEST_F(ConsultaCabVendasTest, TheRightToDeleteSalesIsANodeOfTheRightsTree)
{
    bool achou = false;
    // Declared as std::function because the lambda calls itself, which a plain `auto` variable
    // could not do inside its own initialiser. It walks the whole tree and wants one node that
    // matches in all three: flagged as a right, at the deletion's position, and with the expected
    // title.
    std::function<void(const NoDireito&)> procura = [&](const NoDireito& n) {
        if (n.direito && n.posicao == kDireitoExcluiVenda && n.titulo == QStringLiteral("Excluir vendas"))
            achou = true;
        for (const NoDireito& f : n.filhos)
            procura(f);
    };
    for (const NoDireito& n : ArvoreDeDireitos())
        procura(n);
    EXPECT_TRUE(achou);
    EXPECT_TRUE(principal->DireitoLiberado(kDireitoExcluiVenda.principal, kDireitoExcluiVenda.menu, kDireitoExcluiVenda.submenu));
    // Denying the list denies its deletion too; the row of the right alone is no menu entry and is
    // no error when the menu applies the rights.
    tdb.exec("insert into ACESSO (USUARIO, MENU_PRINCIPAL, MENU, SUBMENU) values ('ANA', 6, 5, -1)");
    // The row with submenu -1 denies the list entry itself, and the denial reaches down to the
    // right below it, although no row names that right.
    EXPECT_FALSE(principal->DireitoLiberado(kDireitoExcluiVenda.principal, kDireitoExcluiVenda.menu, kDireitoExcluiVenda.submenu));
    tdb.exec("delete from ACESSO; insert into ACESSO (USUARIO, MENU_PRINCIPAL, MENU, SUBMENU) values ('ANA', 6, 5, 0)");
    principal->Monta_Menu(QStringLiteral("ANA"));
    EXPECT_TRUE(script.messages().empty()) << script.texts().join("|").toStdString();
    // Denial does not go upwards: with only the deletion denied, the list entry at (6, 5) stays
    // open to ANA.
    EXPECT_TRUE(principal->DireitoLiberado(6, 5, -1));
}

// The change: every control of the header from the row, as stored; the products' value is the
// sale's subtotal, so a sale with insurance reopens without its values looking changed.
TEST_F(ConsultaCabVendasTest, TheChangeFillsTheHeaderFromTheRowAndANewSaleStartsEmpty)
{
    // The amounts agree with each other. The item, 100 pieces at 10, gives the subtotal of 1000;
    // then 1000 - 20 discount + 30 freight + 4 substitution tax + 1 insurance + 2 other costs + 5
    // IPI = 1022, the stored total. A figure out of step could raise the changed-values notice
    // that this test expects hidden. NF 321 has no CABNOTAFISCAL row, so the guard still lets the
    // change open.
    tdb.exec("update CABVENDAS set SITNFE = 'AUTORIZADA', CONTAFRETE = '1', TPFRETE2 = '9', NPEDIDO = 500, NF = 321, NFE = 654,"
             " TIPO = '1', CHV_NFE = '3524', CDLOJA3 = '002', CDTRANSPORTADOR = '8', CDMPG = 'BOL', ICMS = 12.5, CFOP = '5102',"
             " NF1 = 'A1', NF2 = 'A2', NF3 = 'A3', NF4 = 'A4', VALOR1 = 1.5, VALOR2 = 2.5, VALOR3 = 3.5, VALOR4 = 4.5,"
             " DATA1 = '2024-01-02', DATA2 = '2024-01-03', DATA3 = '2024-01-04', DATA4 = '2024-01-05', DESCPROD = 6.25,"
             " NPEDTALAO = 'T9', DUPLICATA = 'D7', CDCOM = 'R1', CDGER = 'G1', CDINST = 'I1', CDFRN = 9, DTSAIDA = '2024-02-03',"
             " PRAZO1 = '30', PRAZO2 = '60', PRAZO12 = '360', PERCDESCONTO = 2, PERCCOMIS = 3.5, SUBTOTAL = 1000,"
             " DESCACRES = 20, FRETE = 30, STRIB = 4, VALICMS = 120, BASEICMS = 1000, BASESUBST = 50, VALSEGURO = 1,"
             " OUTRASDESP = 2, IPI = 5, TOTBOLETO = 1022, OBS1 = 'O1', OBS2 = 'O2', OBS3 = 'O3', OBS4 = 'O4', CONTATO = 'JOAO',"
             " PEDIDOCLIENTE = 'PC1', OBSS1 = 'OBSERVACAO', OBS5 = 'FISCO', QTDE = 3, ESPECIE = 'CX', PBRUTO = 10.5,"
             " PLIQUIDO = 9.25, EMBALAGEMMARCA = 'MK', EMBALAGEMNUMERACAO = 'N1', HORASAIDA = '1430', INATIVAPRODUTOS = '0',"
             " OBS = 'NOTAS', ACOMPANHAMENTO = 'SEGUIR' where NBOLETO = 11;"
             // Its one item makes the subtotal.
             "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P5', 'PORCA', 'A');"
             "update MERCVENDAS set QUANTIDADE = 100 where NBOLETO = 11");
    naConsulta([&](TFrm_ConsultaCabVendas& l) {
        vaiPara(l, 11);
        script.clearMessages();
        script.onForm<TFrm_DetalhesCabVendas>([&](TFrm_DetalhesCabVendas& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Alteração de vendas da empresa: 001   -  LOJA UM"));
            // Each pair is the text on the form and the text expected. The formats differ by
            // field: money has two places and a thousands point, the four due values and the
            // weights have three places, and dates are day first. Only a few of the numbered edits
            // (NF, value, date, term) are sampled. A null expectation means that the value depends
            // on today and is checked apart, after the loop.
            const std::pair<QString, const char*> esperados[] = {
                {f.LblBoleto->text(), "11"}, {f.Edt_SitNfe->text(), "AUTORIZADA"}, {f.CbxFrete2->currentText(), "9 - Sem frete"},
                {f.Edt_pedido2->text(), "500"}, {f.LblNotaFiscal->text(), "321"}, {f.lblnfe->text(), "654"},
                {f.CbFormadePagamento->currentText().left(1), "1"}, {f.Edt_ChvNfe->text(), "3524"},
                {f.edt_cdloja3->text(), "002"}, {f.Edt_Transportador->text(), "8"}, {f.Edt_CdMpg->text(), "BOL"},
                {f.Edt_Icms->text(), "12,50"}, {f.Edt_CfOp1->text(), "5102"}, {f.Edt_Nf[0]->text(), "A1"},
                {f.Edt_Nf[3]->text(), "A4"}, {f.Edt_ValorDup[1]->text(), "2,500"}, {f.Edt_Data[2]->text(), "04/01/2024"},
                {f.Edt_DescProd->text(), "6,25"}, {f.Edt_PedTalao->text(), "T9"}, {f.Edt_Duplicata->text(), "D7"},
                {f.Edt_cliente->text(), "3"}, {f.Edt_CdCom->text(), "R1"}, {f.Edt_CdGer->text(), "G1"},
                {f.Edt_CdInst->text(), "I1"}, {f.Edt_CdFrn->text(), "9"}, {br::date(f.Dtp_Venda->date()),
                                                                              nullptr},
                {f.Dt_Saida->text(), "03/02/2024"}, {f.Edt_prazo[0]->text(), "30"}, {f.Edt_prazo[1]->text(), "60"},
                {f.Edt_prazo[11]->text(), "360"}, {f.Edt_PercDesconto->text(), "2,00"}, {f.Edt_PercComis->text(), "3,50"},
                {f.Edt_Valor->text(), "1.000,00"}, {f.Edt_Desconto->text(), "20,00"}, {f.Edt_Frete->text(), "30,00"},
                {f.Edt_Strib->text(), "4,00"}, {f.Edt_ValIcms->text(), "120,00"}, {f.Edt_BaseIcms->text(), "1.000,00"},
                {f.Edt_baseIcmsSubst->text(), "50,00"}, {f.Edt_ValSeguro->text(), "1,00"}, {f.Edt_ValOutrasDesp->text(), "2,00"},
                {f.edt_ValIpi->text(), "5,00"}, {f.LblTotalNota->text(), "1.022,00"}, {f.Edt_Obs1->text(), "O1"},
                {f.Edt_Obs4->text(), "O4"}, {f.Edt_Contato->text(), "JOAO"}, {f.Edt_PedidoCliente->text(), "PC1"},
                {f.Edt_Obss1->text(), "OBSERVACAO"}, {f.MemoFisco->toPlainText(), "FISCO"}, {f.edt_QtdeVolume->text(), "3"},
                {f.edt_EspecieVolume->text(), "CX"}, {f.Edt_Pbruto->text(), "10,500"}, {f.Edt_Pliquido->text(), "9,250"},
                {f.edt_MarcaVolume->text(), "MK"}, {f.edt_NumeroVolume->text(), "N1"}, {f.Edt_Horasaida->text(), "1430"},
                {Frm_fichaVnd1->MemObs->toPlainText(), "NOTAS"}, {Frm_fichaVenda->Acompanhamento->toPlainText(), "SEGUIR"},
            };
            for (const auto& [tem, deve] : esperados)
                if (deve)
                    EXPECT_EQ(tem, QString::fromUtf8(deve));
            EXPECT_EQ(f.Dtp_Venda->date(), QDate::currentDate().addDays(-10));
            EXPECT_EQ(f.RgFretePorConta->ItemIndex(), 1);
            EXPECT_EQ(f.RgInativaProduto->ItemIndex(), 0);
            // A stored sale keeps its client: both the code and the button that searches for it
            // are locked in a change.
            EXPECT_FALSE(f.Edt_cliente->isEnabled());
            EXPECT_FALSE(f.BtnCliente->isEnabled());
            EXPECT_TRUE(f.LblNotaFiscal->isEnabled());
            EXPECT_FALSE(f.LblAviso->isVisible()) << "no changed values on opening";
            script.answer(ui::Button::Yes);
            f.Sair->click();
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        EXPECT_EQ(script.pendingForms(), 0);
        // The leading space belongs to the message. That it is the only text also shows that
        // opening and filling the header raised no question or warning.
        EXPECT_TRUE(script.texts() == QStringList{" Desejar sair sem salvar ?"}) << script.texts().join("|").toStdString();
        EXPECT_EQ(l.VendaAtual(), 11) << "back on the sale";

        // A new sale: Insert on the grid.
        script.clearMessages();
        script.onForm<TFrm_DetalhesCabVendas>([&](TFrm_DetalhesCabVendas& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Inclusão de vendas da empresa: 001   -  LOJA UM"));
            EXPECT_EQ(f.LblBoleto->text(), QStringLiteral("0"));
            EXPECT_EQ(f.Dtp_Venda->date(), QDate::currentDate());
            // The due dates of a new sale count from today, as its sale date does.
            EXPECT_EQ(f.DataBaseVencimentos, QDate::currentDate());
            EXPECT_EQ(f.CbxFrete2->currentIndex(), 1);
            EXPECT_EQ(f.Edt_Valor->text(), QStringLiteral("0,00"));
            EXPECT_EQ(f.Edt_Icms->text(), QStringLiteral("0"));
            // The sale opened just before had "NOTAS" here; the empty memo shows that nothing of
            // it carries over into the new one.
            EXPECT_TRUE(Frm_fichaVnd1->MemObs->toPlainText().isEmpty());
            script.answer(ui::Button::Yes);
            f.Sair->click();
        });
        l.Dbg_Grid->setFocus();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Insert);
        EXPECT_EQ(script.pendingForms(), 0);
    });
}

// Every column of the sale's header row but the change's own stamps, each as "NAME=value".
QStringList CabecalhoGravado(TestDatabase& tdb, int venda)
{
    Query q(tdb.db());
    // Store, type and number together pick the row: number 11 alone could also match another store
    // or another kind of movement.
    q.setSql(QStringLiteral("select * from CABVENDAS where CDLOJA = '001' and TBOLETO = 'V' and NBOLETO = %1").arg(venda));
    q.open();
    QStringList colunas;
    const QStringList nomes = q.fieldNames();
    // The two stamps of a change are left out because a save is meant to rewrite them. Null is
    // written as "<null>" so that a column that went from null to an empty string shows up as a
    // difference.
    for (int i = 0; i < q.fieldCount(); ++i)
        if (nomes.at(i) != QLatin1String("USUARIOALT") && nomes.at(i) != QLatin1String("DATAALT"))
            colunas << nomes.at(i) + QLatin1Char('=') + (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
    q.close();
    // Ends the transaction used for reading, so that the call made after the save does not read
    // through one begun before it, where the old row could still be what it sees.
    tdb.db().defaultTransaction().commit();
    return colunas;
}

// A stored sale opened from the list with Enter and saved as it is keeps every column of its
// header: the freight "Nenhum" (stored "2") is no FOB, a freight indicator, a form of payment and
// a product switch the lists do not have stay null, and the terminal's number stays.
TEST_F(ConsultaCabVendasTest, AStoredSaleSavedUnchangedKeepsEveryHeaderColumn)
{
    // These columns hold codes that pass through lists and switches on the form, where a value
    // without a matching choice could easily be saved as the default one. The first case uses
    // codes the lists have, the second uses nulls and a terminal number other than zero.
    const struct {
        const char* caso;
        const char* colunas;
    } casos[] = {
        {"every column filled, the freight Nenhum",
         "CONTAFRETE = '2', TPFRETE2 = '9', TIPO = '1', INATIVAPRODUTOS = '0', NBOLETOPDV = 0"},
        {"codes no choice has",
         "CONTAFRETE = null, TPFRETE2 = null, TIPO = null, INATIVAPRODUTOS = null, NBOLETOPDV = 4321"},
    };
    // What a save needs beyond the header: the product, items worth the subtotal (100 × 10 =
    // 1000), a means of payment with its account plan, an account, and one instalment.
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P5', 'PORCA', 'A');"
             "update MERCVENDAS set QUANTIDADE = 100 where NBOLETO = 11;"
             "update MEIOPGTO set FINMEIO = 'R', CDPLAN = '0101030001' where CDMPG = 'BOL';"
             "insert into CONTA (CODCONTA, CDLOJA, TIPO, DESCRCONTA) values (7, '001', 'Caixa', 'CAIXA');"
             "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, CODCONTA, DTVENC, DTITULO, VALOR)"
             " values ('001', 11, 1, 'BOL', 7, current_date, current_date, 1022)");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Rewrites the whole header in both rounds, so the second does not start from what the
        // first one saved. The total again follows from its parts: 1000 - 20 + 30 + 1 + 2 + 5 =
        // 1018. USUARIOCAD is BETO and not ANA, so a save that stamped the registration again
        // would show.
        tdb.exec(QStringLiteral(
                     "update CABVENDAS set SITNFE = 'AUTORIZADA', NPEDIDO = 500, PEDIDOS = '500', NF = 321, NFE = 654,"
                     " CHV_NFE = '3524', CDLOJA3 = '002', CDTRANSPORTADOR = '8', CDMPG = 'BOL', ICMS = 12.5, CFOP = '5102',"
                     " NF1 = 'A1', NF2 = 'A2', NF3 = 'A3', NF4 = 'A4', VALOR1 = 1.5, VALOR2 = 2.5, VALOR3 = 3.5, VALOR4 = 4.5,"
                     " DATA1 = '2024-01-02', DATA2 = '2024-01-03', DATA3 = '2024-01-04', DATA4 = '2024-01-05', DESCPROD = 6.25,"
                     " NPEDTALAO = 'T9', DUPLICATA = 'D7', CDCOM = 'R1', CDGER = 'G1', CDINST = 'I1', CDFRN = 9,"
                     " DTSAIDA = '2024-02-03', PRAZO1 = '30', PERCDESCONTO = 0, PERCCOMIS = 3.5, SUBTOTAL = 1000,"
                     " DESCACRES = 20, FRETE = 30, STRIB = 0, VALICMS = 120, BASEICMS = 1000, BASESUBST = 50, VALSEGURO = 1,"
                     " OUTRASDESP = 2, IPI = 5, TOTBOLETO = 1018, OBS1 = 'O1', OBS2 = 'O2', OBS3 = 'O3', OBS4 = 'O4',"
                     " CONTATO = 'JOAO', PEDIDOCLIENTE = 'PC1', OBSS1 = 'OBSERVACAO', OBS5 = 'FISCO', QTDE = 3, ESPECIE = 'CX',"
                     " PBRUTO = 10.5, PLIQUIDO = 9.25, EMBALAGEMMARCA = 'MK', EMBALAGEMNUMERACAO = 'N1', HORASAIDA = '1430',"
                     " OBS = 'NOTAS', ACOMPANHAMENTO = 'SEGUIR', USUARIOCAD = 'BETO', DATACAD = '2024-01-01 08:00', %1"
                     " where NBOLETO = 11 and CDLOJA = '001'")
                     .arg(QLatin1String(c.colunas)));
        const QStringList antes = CabecalhoGravado(tdb, 11);
        naConsulta([&](TFrm_ConsultaCabVendas& l) {
            vaiPara(l, 11);
            script.clearMessages();
            script.onForm<TFrm_DetalhesCabVendas>([&](TFrm_DetalhesCabVendas& f) {
                // The instalments confirmed as they are, which shows the save.
                f.ListaParcelas = [](TFrm_DetalhesCabVendas& h, const QString&) { h.VencimentosConferidos = true; };
                // Runs the ListaParcelas replaced just above, which marks the due dates as checked
                // without opening the real instalments window. Until that has happened the save
                // button is not expected to be usable.
                f.Parcelas->click();
                // An ASSERT in this handler leaves the handler only, not the test; it keeps the
                // click on the save button from running when the button is hidden.
                ASSERT_TRUE(f.Salvar->isVisibleTo(&f));
                script.clearMessages();
                script.answer(ui::Button::Yes);
                f.Salvar->click();
                EXPECT_EQ(script.texts(), QStringList{"Confirma a gravação ?"});
            });
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
            EXPECT_EQ(script.pendingForms(), 0);
        });
        // Shows that the save reached the row: the comparison below would pass just as well if
        // nothing had been written.
        EXPECT_EQ(gravado("select USUARIOALT from CABVENDAS where NBOLETO = 11 and CDLOJA = '001'"), QStringList{"ANA"});
        const QStringList depois = CabecalhoGravado(tdb, 11);
        // The sizes must match before the lists are compared by position, or the loop could read
        // past the end of the shorter one.
        ASSERT_EQ(depois.size(), antes.size());
        for (int i = 0; i < antes.size(); ++i)
            EXPECT_EQ(depois.at(i), antes.at(i));
    }
}

// A posted sale as the posting leaves it: an order line, a line of a product stocked in another
// unit, a line of future delivery, a negative line; its finance, an agency sale's rows of the same
// number, and another document's ledger row with the same number.
class ExclusaoVendaTest : public ConsultaCabVendasTest {
protected:
    ExclusaoVendaTest()
    {
        // Replaces the base fixture's single item with products that are posted in different ways.
        // P2 is a box kept in stock as U1 with index 2, so selling 3 boxes moves 6 of U1 and none
        // of P2. The opening balances are all different, which makes a movement on the wrong
        // product easy to see.
        tdb.exec("delete from MERCVENDAS where NBOLETO = 10 and CDLOJA = '001';"
                 "update CABVENDAS set PEDIDOS = '500' where NBOLETO = 10 and CDLOJA = '001';"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P1', 'PARAFUSO', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDMRC1, INDICE) values ('P2', 'CAIXA COM 2', 'A', 'U1', 2);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('U1', 'UNIDADE', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P3', 'ENTREGA FUTURA', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P4', 'DEVOLVIDO', 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, VNDPER, PEDCLIE) values ('P1', 'AZUL', '001', 'A', 100, 10, 20);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, VNDPER, PEDCLIE) values ('P2', 'AZUL', '001', 'A', 70, 7, 0);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, VNDPER, PEDCLIE) values ('U1', 'AZUL', '001', 'A', 50, 5, 0);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, VNDPER, PEDCLIE) values ('P3', 'AZUL', '001', 'A', 30, 3, 2);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, VNDPER, PEDCLIE) values ('P4', 'AZUL', '001', 'A', 40, 4, 0);"
                 "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, CDCLIE, SITUACAO) values (500, '001', 3, 'P');"
                 "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND, SITUACAO) values (500, 'P1', 'AZUL', 3, 0, 'P');"
                 "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND, SITUACAO) values (500, 'P3', 'AZUL', 2, 0, 'P');");
        item("001", 10, 1, "P1", 3, 500, "5102");
        item("001", 10, 2, "P2", 3, 0, "5102");
        // CFOP 5117 marks future delivery: the line names order 500 as the first one does, yet it
        // moves no stock and serves nothing of the order.
        item("001", 10, 3, "P3", 2, 500, "5117");
        item("001", 10, 4, "P4", -1, 0, "5102", "T");
        // The finance comes in pairs with the same store and number: origin 'V' belongs to this
        // sale, origin 'T' to an agency sale. Only the origin tells them apart, so a deletion that
        // matched on the number alone would take both.
        tdb.exec("insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, VALOR) values ('001', 10, 1, 'BOL', 1234.50);"
                 "insert into CONTASARECEBER (CDLOJA, NBOLETO, SITUACAO, ORIGEM, VLTIT) values ('001', 10, 'A', 'V', 1000);"
                 "insert into CONTASARECEBER (CDLOJA, NBOLETO, SITUACAO, ORIGEM, VLTIT) values ('001', 10, 'A', 'T', 77);"
                 "insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, NDOCUM, HISTORICO, ORIGEM, VALOR)"
                 " values (1, 1, '001', '10', 'VENDA DE PRODUTO', 'V', 234.50);"
                 "insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, NDOCUM, HISTORICO, ORIGEM, VALOR)"
                 " values (2, 1, '001', '10', 'VENDA DE PRODUTO', 'T', 88);");
        antes = saldos();
        // The posting: the served order line, the stock it moved (the unit for the line stocked
        // in another), nothing for the line of future delivery; a manual movement typed with the
        // same number.
        Transaction& t = dm->IBTransactionQuiroval;
        // Marks the order as the sale left it: P1 fully served, 3 of 3, and P3 still waiting.
        tdb.exec("update MERCPEDVENDAS set QTATEND = 3, SITUACAO = 'A' where CDMRC = 'P1';"
                 "update CABPEDVENDAS set SITUACAO = 'A'");
        auto linha = [](const char* produto, double q, bool pedido) {
            LinhaEstoque l;
            l.produto = QString::fromLatin1(produto);
            l.cor = QStringLiteral("AZUL");
            l.loja = QStringLiteral("001");
            l.documento = QStringLiteral("10");
            l.codigo = QStringLiteral("51");
            l.quantidade = q;
            l.servePedido = pedido;
            l.data = QDate::currentDate();
            return l;
        };
        TLancamentoEstoque estoque(t);
        // Posts under the key VENDA/001/10, which is how the deletion later finds the movements to
        // take back. P2 appears as 6 of U1, and P3 is left out. `servePedido` makes a line lower
        // the customers' reservation as well as the stock.
        estoque.Lanca({QStringLiteral("VENDA"), QStringLiteral("001"), QStringLiteral("10")},
                      {linha("P1", 3, true), linha("U1", 6, true), linha("P4", -1, true)});
        // One unit of P1 entered by hand with the same store and number but under MANUAL. Having
        // another key, it must survive the deletion; it raises the stock and touches neither the
        // period's sales nor the reservation.
        LinhaEstoque manual = linha("P1", 1, false);
        manual.codigo = QStringLiteral("10");
        estoque.Lanca({QStringLiteral("MANUAL"), QStringLiteral("001"), QStringLiteral("10")}, manual);
        // Makes the posting permanent, so that the second connections opened by the tests see it,
        // while the transaction stays usable for the program.
        t.commitRetaining();
        script.clearMessages();
    }
    // One "product|stock|sold in the period|reserved" text per product, in product order, so that
    // two calls can be compared directly.
    QStringList saldos()
    {
        return gravado("select CDMRC, SDATEST, VNDPER, PEDCLIE from MERLOJ order by CDMRC");
    }
    // A return saved at another workstation before the deletion of sale 10, or while its question
    // waits: the deletion as MASTER with a manager's consent is refused with `recusa`, asked first
    // when the return came during the question. `depois` runs on the list afterwards.
    void excluiComDevolucao(bool duranteAPergunta, const std::function<void()>& devolve, const QString& recusa,
                            const std::function<void(TFrm_ConsultaCabVendas&)>& depois = {})
    {
        // A return made beforehand is met by the guard, before the list asks anything; one made
        // during the question has to be caught by a second check after the Yes. That is why the
        // expected texts differ by the question alone.
        if (!duranteAPergunta)
            devolve();
        naConsulta([&](TFrm_ConsultaCabVendas& l) {
            dm->UsuarioLogado = QStringLiteral("MASTER");
            vaiPara(l, 10);
            script.clearMessages();
            supervisor(QStringLiteral("chefe"), QStringLiteral("segredo"));
            // The second argument runs while the question is open, before the Yes is given, which
            // puts the other workstation's commit exactly between the guard and the deletion.
            if (duranteAPergunta)
                script.answer(ui::Button::Yes, devolve);
            l.TFrameBase1->TbExcluir->click();
            const QStringList esperadas = duranteAPergunta ? QStringList{"Deseja excluir a venda nº 10 ?", recusa} : QStringList{recusa};
            EXPECT_EQ(script.texts(), esperadas);
            // An answer left over would mean that the question was never asked, and the return
            // never saved, in the case where it comes during the question.
            EXPECT_EQ(script.pendingAnswers(), 0);
            // Runs with the list still open on the refused sale and with MASTER still logged in.
            if (depois)
                depois(l);
            dm->UsuarioLogado = QStringLiteral("ANA");
        });
    }
    // Deletes sale 10 as MASTER with a manager's consent.
    void exclui()
    {
        naConsulta([&](TFrm_ConsultaCabVendas& l) {
            dm->UsuarioLogado = QStringLiteral("MASTER");
            vaiPara(l, 10);
            script.clearMessages();
            supervisor(QStringLiteral("chefe"), QStringLiteral("segredo"));
            script.answer(ui::Button::Yes);
            l.TFrameBase1->TbExcluir->click();
            EXPECT_EQ(script.pendingForms(), 0);
            dm->UsuarioLogado = QStringLiteral("ANA");
        });
    }
    QStringList antes;
};

TEST_F(ExclusaoVendaTest, TheDeletionTakesBackEveryPostingOfTheSaleAndOnlyItsOwnRows)
{
    const QStringList postado = saldos();
    // The posting in numbers, as stock, sold and reserved. P1: 100 - 3 + 1 by hand = 98, 10 + 3 =
    // 13, 20 - 3 = 17. U1: 50 - 6 = 44, 5 + 6 = 11, 0 - 6 = -6. P4 was sold as -1, so the signs
    // turn: 41, 3 and 1. P2 and P3 keep their opening balances.
    EXPECT_EQ(postado, (QStringList{"P1|98|13|17", "P2|70|7|0", "P3|30|3|2", "P4|41|3|1", "U1|44|11|-6"}));
    exclui();
    EXPECT_EQ(script.texts(), QStringList{"Deseja excluir a venda nº 10 ?"});
    // P1: 3 back to the stock and to the reservation, out of the period's sales, but the manual
    // movement of the same number stays (+1); U1: the 6 units the box line moved; P3 untouched;
    // P4: the negative line's unit leaves again. Each reservation as the posting of a sale from
    // orders lowered it.
    EXPECT_EQ(saldos(), (QStringList{"P1|101|10|20", "P2|70|7|0", "P3|30|3|2", "P4|40|4|0", "U1|50|5|0"}));
    // The sale's movements are removed, not offset by opposite ones; the one row left is the
    // manual entry, recognised by its key.
    EXPECT_EQ(gravado("select CDMRC, CDMOVIM, CHAVEDOC from LANCAMOVIM"), QStringList{"P1|10|MANUAL/001/10"});
    // P1 goes from 3 served back to 0 and is pending again; P3, which was not served, must not
    // drop below 0.
    EXPECT_EQ(gravado("select CDMRC, QTATEND, SITUACAO from MERCPEDVENDAS order by CDMRC"), (QStringList{"P1|0|P", "P3|0|P"}));
    EXPECT_EQ(gravado("select SITUACAO from CABPEDVENDAS"), QStringList{"P"});
    // Sale 10 of store 002 and its items stay, so the rows are deleted by store and number
    // together.
    EXPECT_EQ(gravado("select CDLOJA from CABVENDAS where NBOLETO = 10"), QStringList{"002"});
    EXPECT_EQ(gravado("select CDLOJA from MERCVENDAS where NBOLETO = 10"), QStringList{"002"});
    EXPECT_TRUE(gravado("select * from PARCVENDAS").isEmpty());
    EXPECT_EQ(gravado("select ORIGEM from CONTASARECEBER"), QStringList{"T"});
    EXPECT_EQ(gravado("select ORIGEM from MOVCCORRENTE"), QStringList{"T"});
    // The log is written in the same deletion, with the NF-e number as the note and the stored
    // total as the value. The client's name is cut at 20 characters: "MARIA FANTASIA DE TESTES
    // LTDA" becomes "MARIA FANTASIA DE TE".
    EXPECT_EQ(gravado("select USUARIO, TELA, OBS from USUARIOFEZ"),
              QStringList{"MASTER|Tela Vendas|Excluiu nota nº 77, do cliente MARIA FANTASIA DE TE,  no valor de R$ 1.234,50"});
}

// While the clerk answers the question, the cashier at another workstation receives the sale's
// receivable: the deletion is refused with the guard's message and nothing of the sale moves.
TEST_F(ExclusaoVendaTest, AnInstalmentReceivedElsewhereDuringTheQuestionStopsTheDeletion)
{
    const QStringList postado = saldos();
    // The key of this sale's own receivable; the 'T' row with the same number must stay open.
    const qint64 titulo = gravado("select SEQUENCIA from CONTASARECEBER where ORIGEM = 'V'").value(0).toLongLong();
    naConsulta([&](TFrm_ConsultaCabVendas& l) {
        dm->UsuarioLogado = QStringLiteral("MASTER");
        vaiPara(l, 10);
        script.clearMessages();
        supervisor(QStringLiteral("chefe"), QStringLiteral("segredo"));
        // The guard has already passed when this runs, so only a check made again after the Yes
        // can notice the receipt.
        script.answer(ui::Button::Yes, [&] {
            auto caixa = tdb.connectAgain();
            Transaction& t = caixa->defaultTransaction();
            LiquidaTituloReceber(t, titulo, {QDate::currentDate(), 100000, 1, QStringLiteral("RECEBIMENTO"), {}},
                                 {QStringLiteral("001"), QStringLiteral("CAIXA"), QDateTime::currentDateTime()});
            // Committed before the question is answered, since the deletion, on its own
            // connection, cannot see work that is still pending here.
            t.commit();
        });
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.texts(), (QStringList{"Deseja excluir a venda nº 10 ?",
                                               MensagemBloqueioVenda(BloqueioVenda::ParcelaRecebida)}));
        dm->UsuarioLogado = QStringLiteral("ANA");
    });
    EXPECT_EQ(saldos(), postado);
    // The other workstation's receipt stands: the sale's title is received and the agency's is
    // still open.
    EXPECT_EQ(gravado("select ORIGEM, SITUACAO from CONTASARECEBER order by ORIGEM"), (QStringList{"T|A", "V|R"}));
    // The two rows of the set-up plus the one that the receipt added; the refused deletion took
    // none away.
    EXPECT_EQ(gravado("select count(*) from MOVCCORRENTE"), QStringList{"3"});
    EXPECT_EQ(gravado("select count(*) from CABVENDAS where NBOLETO = 10 and CDLOJA = '001'"), QStringList{"1"});
    EXPECT_EQ(gravado("select count(*) from USUARIOFEZ"), QStringList{"0"});
}

// A return of the sale, saved before the clerk asked or at another workstation while the question
// waits: the deletion is refused and the sale, its stock and the return stay whole. A return of one
// note names the sale; one of several notes names none, and took this sale's unit when the client
// bought that product and colour nowhere else.
TEST_F(ExclusaoVendaTest, ASaleWithAReturnIsNotDeletedWhetherTheReturnCameBeforeOrDuringTheQuestion)
{
    const QStringList postado = saldos();
    const QString itens = QStringLiteral("select CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE from MERCVENDAS order by CDLOJA, NBOLETO, ITEM");
    const QStringList itensGravados = gravado(itens);
    // Guards the later comparison: two empty lists would be equal and prove nothing.
    ASSERT_FALSE(itensGravados.isEmpty());
    const struct {
        const char* nome;
        QStringList devolucao;
        const char* gravada;
    } casos[] = {
        {"de uma nota",
         {QStringLiteral("insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, DTDEVOL, NF) values ('001', 71, 3, current_date, '10')")},
         "71|10|0"},
        {"de várias notas",
         {QStringLiteral("insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, DTDEVOL, NF) values ('001', 72, 3, current_date, '')"),
          QStringLiteral("insert into DEVMERCVENDAS (NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CDLOJA) "
                         "values (72, 0, 'p1', 'azul', 1, 10, '001')")},
         "72||1"},
    };
    const QString recusa = QStringLiteral("Esta venda já tem uma devolução e não poderá ser deletada.");
    for (const auto& c : casos) {
        auto devolveNaOutraEstacao = [&] {
            auto balcao = tdb.connectAgain();
            Transaction& t = balcao->defaultTransaction();
            // The query runs in the second connection's own transaction, so the return arrives as
            // a finished commit from elsewhere and not as part of the program's own work.
            Query q(*balcao, t);
            for (const QString& sql : c.devolucao) {
                q.setSql(sql);
                q.execSql();
            }
            t.commit();
        };
        for (const bool duranteAPergunta : {true, false}) {
            SCOPED_TRACE(std::string(c.nome) + (duranteAPergunta ? " durante a pergunta" : " antes"));
            // Removes the return left by the round before; otherwise the guard would refuse at
            // once and the question of the "during" round would not be asked.
            tdb.exec("delete from DEVMERCVENDAS; delete from CABDEVVENDAS");
            excluiComDevolucao(duranteAPergunta, devolveNaOutraEstacao, recusa);
            EXPECT_EQ(saldos(), postado);
            EXPECT_EQ(gravado("select count(*) from CABVENDAS where NBOLETO = 10 and CDLOJA = '001'"), QStringList{"1"});
            EXPECT_EQ(gravado(itens), itensGravados);
            // The order stays as the sale had served it, 3 of P1 and none of P3, so the refusal
            // came without any of the reversal being kept.
            EXPECT_EQ(gravado("select CDMRC, QTATEND from MERCPEDVENDAS order by CDMRC"), (QStringList{"P1|3", "P3|0"}));
            EXPECT_EQ(gravado("select ORIGEM, SITUACAO from CONTASARECEBER order by ORIGEM"), (QStringList{"T|A", "V|A"}));
            EXPECT_EQ(gravado("select D.NBOLETO, D.NF, (select count(*) from DEVMERCVENDAS) from CABDEVVENDAS D"),
                      QStringList{QString::fromLatin1(c.gravada)});
            EXPECT_EQ(gravado("select count(*) from USUARIOFEZ"), QStringList{"0"});
        }
    }
    // A return of several notes that the client's other sales cover took nothing of this sale; one
    // that took more than those other sales hold took some of it.
    tdb.exec("delete from DEVMERCVENDAS; delete from CABDEVVENDAS;"
             "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, DESCONTO, TBOLETO)"
             " values ('001', 11, 2, 'P1', 'AZUL', 2, 10, 0, 'V');"
             "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, DTDEVOL, NF) values ('002', 73, 3, current_date, '');"
             "insert into DEVMERCVENDAS (NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CDLOJA) values (73, 0, 'P1', 'AZUL', 2, 10, '002')");
    Transaction& t = dm->IBTransactionQuiroval;
    // Sale 11 now holds 2 of P1 in AZUL and the return has 2: the client's other sales cover it,
    // so nothing is taken to come from sale 10. The return was made in store 002 and the sales in
    // 001, so it is matched by client, not by store.
    EXPECT_FALSE(VendaTemDevolucao(t, QStringLiteral("001"), 10));
    tdb.exec("update DEVMERCVENDAS set QUANTIDADE = 2.5");
    // 2.5 returned against the 2 that sale 11 holds leaves 0.5 that can only have come from sale
    // 10.
    EXPECT_TRUE(VendaTemDevolucao(t, QStringLiteral("001"), 10));
    // The same client, but sale 12 has no item of that product and so cannot have had a part of it
    // returned.
    EXPECT_FALSE(VendaTemDevolucao(t, QStringLiteral("001"), 12));
}

// A return of several notes took its units out of the client's other sale (sale 11 holds the same
// product and colour), so it took nothing of this one; but its credit went into this sale's
// receivable. Deleting the sale would delete that receivable and the credit with it: refused,
// whether the return came before the clerk asked or at another workstation while the question
// waited, and the client owes, and the stock holds, what they did.
TEST_F(ExclusaoVendaTest, ASaleWhoseReceivableAReturnDiscountsIsNotDeleted)
{
    // Two of P1 in sale 11 cover the single unit returned below, which leaves the credit on the
    // receivable as the only link to sale 10.
    tdb.exec("insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, DESCONTO, TBOLETO)"
             " values ('001', 11, 2, 'P1', 'AZUL', 2, 10, 0, 'V')");
    const QStringList postado = saldos();
    const QString titulo = gravado("select SEQUENCIA from CONTASARECEBER where ORIGEM = 'V'").value(0);
    // What the client still owes on each open title, with the discount taken off. A lost credit
    // would change this figure even if the count of rows stayed the same.
    const QString deve = QStringLiteral("select ORIGEM, VLTIT - coalesce(DESCONTO, 0) from CONTASARECEBER where SITUACAO = 'A' order by ORIGEM");
    auto devolveNaOutraEstacao = [&] {
        auto balcao = tdb.connectAgain();
        Transaction& t = balcao->defaultTransaction();
        Query q(*balcao, t);
        for (const QString& sql :
             {QStringLiteral("insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, DTDEVOL, NF, TIPOCRED) values ('001', 74, 3, current_date, '', 'D')"),
              QStringLiteral("insert into DEVMERCVENDAS (NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CDLOJA) values (74, 0, 'P1', 'AZUL', 1, 10, '001')"),
              QStringLiteral("insert into DEVTITULOSVENDAS (NBOLETO, SEQCONTASRECEBER, CDLOJA, NPARCELA, VALORADESCONTAR) values (74, %1, '001', 1, 11.75)")
                  .arg(titulo),
              QStringLiteral("update CONTASARECEBER set DESCONTO = coalesce(DESCONTO, 0) + 11.75 where SEQUENCIA = %1").arg(titulo)}) {
            q.setSql(sql);
            q.execSql();
        }
        t.commit();
    };
    // The message names the return, 74, so the test ties the refusal to the return that gave the
    // credit and not to a return in general.
    const QString recusa = MensagemBloqueioVenda(BloqueioVenda::DescontoDevolucao, 74);
    for (const bool duranteAPergunta : {true, false}) {
        SCOPED_TRACE(duranteAPergunta ? "durante a pergunta" : "antes");
        // Also sets the discount back to 0: the helper adds 11.75 to what is there, and a second
        // round without the reset would end with 23.50.
        tdb.exec(QStringLiteral("delete from DEVMERCVENDAS; delete from DEVTITULOSVENDAS; delete from CABDEVVENDAS;"
                                "update CONTASARECEBER set DESCONTO = 0 where SEQUENCIA = %1").arg(titulo));
        excluiComDevolucao(duranteAPergunta, devolveNaOutraEstacao, recusa, [&](TFrm_ConsultaCabVendas& l) {
            // The units came out of sale 11: by its items this sale has no return.
            EXPECT_FALSE(VendaTemDevolucao(dm->IBTransactionQuiroval, QStringLiteral("001"), 10));
            // "Alterar" is refused as well, before the header opens.
            vaiPara(l, 10);
            script.clearMessages();
            // The first test found this button hidden. click() works on a hidden button as long as
            // it is enabled, so the path behind it can be run here.
            l.TFrameBase1->TbAlterar->click();
            EXPECT_EQ(script.texts(), QStringList{recusa});
            EXPECT_EQ(script.pendingForms(), 0);
        });
        EXPECT_EQ(saldos(), postado);
        EXPECT_EQ(gravado("select count(*) from CABVENDAS where NBOLETO = 10 and CDLOJA = '001'"), QStringList{"1"});
        // 1000 - 11.75 = 988.25 still owed on the sale, and the agency's 77 untouched.
        EXPECT_EQ(gravado(deve), (QStringList{"T|77.00", "V|988.25"}));
        // The join shows that the return's discount still points at a title that exists.
        EXPECT_EQ(gravado("select count(*) from DEVTITULOSVENDAS D join CONTASARECEBER R on R.SEQUENCIA = D.SEQCONTASRECEBER"),
                  QStringList{"1"});
        EXPECT_EQ(gravado("select count(*) from USUARIOFEZ"), QStringList{"0"});
    }
}

// Forces a failure halfway, to show that the stock, order, finance and log are taken back as one
// unit or not at all.
TEST_F(ExclusaoVendaTest, AnErrorInTheMiddleOfTheDeletionLeavesEverythingAsItWas)
{
    const QStringList postado = saldos();
    // One row of counts over the tables that the deletion writes to, plus the served quantity of
    // the orders. RDB$DATABASE is Firebird's one-row system table, used here to select expressions
    // alone.
    const QString tudo = QStringLiteral(
        "select (select count(*) from LANCAMOVIM), (select count(*) from CABVENDAS), (select count(*) from MERCVENDAS), "
        "(select count(*) from PARCVENDAS), (select count(*) from CONTASARECEBER), (select count(*) from MOVCCORRENTE), "
        "(select count(*) from USUARIOFEZ), (select sum(QTATEND) from MERCPEDVENDAS) from RDB$DATABASE");
    const QStringList antesDeExcluir = gravado(tudo);
    // The trigger fails as soon as the sale's instalment is deleted. The terminator is switched to
    // ^ because the trigger's body contains semicolons, which would otherwise end the statement
    // too early.
    tdb.exec("create exception EX_TESTE 'falha forcada';"
             "set term ^ ;"
             "create trigger TG_TESTE_PARCVENDAS for PARCVENDAS before delete as begin exception EX_TESTE; end^"
             "set term ; ^");
    exclui();
    ASSERT_FALSE(script.messages().empty());
    // The exception is created in small letters and looked for in capitals, as the program shows
    // it. Finding it proves that the deletion got as far as the instalments and did not stop at an
    // earlier check.
    EXPECT_TRUE(script.lastText().contains("FALHA FORCADA")) << script.lastText().toStdString();
    EXPECT_EQ(saldos(), postado);
    EXPECT_EQ(gravado(tudo), antesDeExcluir);
    // Nothing of it waits in the main transaction either.
    dm->IBTransactionQuiroval.commitRetaining();
    EXPECT_EQ(gravado(tudo), antesDeExcluir);
}

} // namespace
