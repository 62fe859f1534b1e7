// The period clean-ups, the shift closing and the product purge by supplier, typed and clicked as
// a clerk does, on a database holding two stores' documents on the edges of the period.
#include "tests/registers/AmbienteCadastros.h"

#include "core/NotasEmitidas.h"
#include "core/UnitTelaCampo.h"
#include "fiscal/nfe/ChavesNfe.h"
#include "tests/purchases/NotaXmlTeste.h"
#include "db/Query.h"
#include "core/Unt_FrameSalvaESai.h"
#include "maintenance/FiltroLojasPeriodo.h"
#include "maintenance/JanelasManutencao.h"
#include "maintenance/Unt_Limpaprod.h"
#include "maintenance/Unt_Limpeza.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QDateEdit>
#include <QGroupBox>
#include <QRadioButton>
#include <QTimer>

namespace {

// Fixture for the maintenance tests. The constructor seeds two stores' documents, limpa drives a
// TFrm_Limpeza window opened from a menu entry as a clerk would, and the tests then compare what
// is left in the tables with the texts the script recorded. Since limpa only adds to those texts,
// a test that runs it more than once has to clear the messages in between for its indexes and
// exact lists to hold.
class LimpezaTest : public AmbienteCadastros {
protected:
    LimpezaTest()
    {
        RegistraJanelasManutencao();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  CENTRO"));
        principal->ComboEmpresa->setCurrentIndex(0);
        // The tests rely on these totals: 4 rows in CABVENDAS, 4 in MERCVENDAS, 3 in PARCVENDAS
        // (movement 2 of store 001 has no instalment) and 2 in CABPDV. Number 1 exists in both
        // stores, so a delete that matched on NBOLETO alone would also take the other store's
        // sale. A row added here changes the expected counts and lists below.
        tdb.exec(
            "insert into LOJA (CDLOJA, FANTASIA) values ('001', 'CENTRO');"
            "insert into LOJA (CDLOJA, FANTASIA) values ('002', 'BAIRRO');"
            // Sales: store 001 on the day (a sale and another movement), the day before, and store 002.
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND) values ('001', 1, 'V', '2026-12-10');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND) values ('001', 2, 'C', '2026-12-10');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND) values ('001', 3, 'V', '2026-12-09');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND) values ('002', 1, 'V', '2026-12-10');"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC) values ('001', 1, 1, 'V', 'P1');"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC) values ('001', 2, 1, 'C', 'P2');"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC) values ('001', 3, 1, 'V', 'P3');"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC) values ('002', 1, 1, 'V', 'P4');"
            "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA) values ('001', 1, 1);"
            "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA) values ('001', 3, 1);"
            "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA) values ('002', 1, 1);"
            "insert into CABPDV (DTVND) values ('2026-12-10');"
            "insert into CABPDV (DTVND) values ('2026-12-09');"
            "insert into MERCPDV (DTVND) values ('2026-12-10');"
            "insert into PARCPDV (DTVND) values ('2026-12-10');"
            // What no clean-up touches.
            "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, NDCASS)"
            " values (1, 'P1', 'UN', '001', '51', 2, '2026-12-10', '1');"
            "insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, DATA, VALOR, DC) values (1, 5, '001', '2026-12-10', 30, 'C');"
            "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('P1', 'UN', '001', 7)");
        // Starts each test with no recorded texts, so that texts()[0] is the first message of the
        // test's own run.
        script.clearMessages();
    }

    // Opens the entry's clean-up window, types the stores and the days, clicks "Limpar" and
    // answers the questions in order; `antes` may choose options first.
    void limpa(const char* entrada, const char* lojaIni, const char* lojaFim, const char* de, const char* ate,
               std::initializer_list<ui::Button> respostas = {ui::Button::Yes},
               const std::function<void(TFrm_Limpeza&)>& antes = {})
    {
        // Answers are queued before the menu entry runs, because the questions come up while
        // ExecutaEntradaMenu is still executing and nobody else is there to answer them.
        for (ui::Button b : respostas)
            script.answer(b);
        // Registered now, run when the window opens. The lambda captures the parameters by
        // reference, so it is only valid while limpa is still on the stack.
        script.onForm<TFrm_Limpeza>([&](TFrm_Limpeza& f) {
            TFiltroLojasPeriodo& l = *f.Filtro;
            // Select-all and Backspace empty the field first, so a store passed as "" really
            // leaves it blank; keyClicks with an empty text types nothing. Return then confirms
            // the field as a clerk would.
            for (auto [edit, texto] : {std::pair{l.Edt_LocIni, lojaIni}, std::pair{l.Edt_LocFim, lojaFim}}) {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Backspace);
                QTest::keyClicks(edit, QString::fromLatin1(texto));
                QTest::keyClick(edit, Qt::Key_Return);
            }
            // The dates go in as bare digits, day first: "10122026" is 10 December 2026. Typing
            // has to start in the day section, from where QDateEdit moves on to the month and year
            // as each section fills up.
            for (auto [d, texto] : {std::pair{l.Data1, de}, std::pair{l.data2, ate}}) {
                d->setFocus();
                d->setSelectedSection(QDateTimeEdit::DaySection);
                QTest::keyClicks(d, QString::fromLatin1(texto));
            }
            // Options are chosen after the filter is filled and before the click on save, when the
            // window is already visible, so `antes` can check which groups are shown.
            if (antes)
                antes(f);
            f.TFrame21->Btn_Salvar->click();
            // A run that leaves the window open is ended through the exit button, so that the menu
            // call can finish.
            if (f.isVisible())
                f.TFrame21->_SairGrp->click();
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QString::fromLatin1(entrada)));
        // An answer still queued means that a question the test expected was never asked, so each
        // Yes or No passed in also checks that its question appeared.
        EXPECT_EQ(script.pendingAnswers(), 0) << entrada;
    }
    // Packs three checks into one string: "1/1/7" means one row in LANCAMOVIM, one in MOVCCORRENTE
    // and a stock total of 7 in MERLOJ, as seeded. RDB$DATABASE holds a single row, so the select
    // gives exactly one result, and the cast keeps decimals out of the text.
    QStringList intocados()
    {
        return gravado("select (select count(*) from LANCAMOVIM) || '/' || (select count(*) from MOVCCORRENTE) || '/' ||"
                       " (select cast(sum(SDATEST) as integer) from MERLOJ) from RDB$DATABASE");
    }
};

TEST_F(LimpezaTest, TheSalesModeDeletesOnlyThatStoresDocumentsOfTheDayAndLeavesTheTimersOn)
{
    // Store 001 on 10 December holds documents 1 (type V) and 2 (type C), and both go. Document 3
    // is from the day before and 002's document 1 is from another store, which gives the expected
    // "001|3" and "002|1" in the three tables.
    limpa("LimpezaBoletosVenda", "001", "001", "10122026", "10122026");
    ASSERT_EQ(script.texts().size(), 2);
    EXPECT_EQ(script.texts()[0], QStringLiteral("Confirma a operação ?"));
    // The message carries the elapsed time. Only hours and minutes are compared, so the seconds
    // may vary but a run of a minute or more fails.
    EXPECT_TRUE(script.texts()[1].startsWith(QStringLiteral("Limpeza dos boletos de venda, efetuada com sucesso em 00:00:")));
    EXPECT_TRUE(script.texts()[1].endsWith(QStringLiteral(" hs")));
    EXPECT_EQ(gravado("select CDLOJA, NBOLETO from CABVENDAS order by CDLOJA, NBOLETO"), (QStringList{"001|3", "002|1"}));
    EXPECT_EQ(gravado("select CDLOJA, NBOLETO from MERCVENDAS order by CDLOJA, NBOLETO"), (QStringList{"001|3", "002|1"}));
    EXPECT_EQ(gravado("select CDLOJA, NBOLETO from PARCVENDAS order by CDLOJA, NBOLETO"), (QStringList{"001|3", "002|1"}));
    // Three counts joined into one text: "100" is one CABPDV row left, the one of 9 December, and
    // none in MERCPDV or PARCPDV. The seed gives these rows no store.
    EXPECT_EQ(gravado("select (select count(*) from CABPDV) || (select count(*) from MERCPDV) || (select count(*) from PARCPDV) from RDB$DATABASE"),
              QStringList{"100"});
    EXPECT_EQ(intocados(), QStringList{"1/1/7"});
    // The main window's timers must be running after the clean-up; the next test asks the same
    // after a run that fails.
    for (QTimer* t : {principal->TimerGlobo, principal->TimerStatus, principal->Timer_Sis})
        EXPECT_TRUE(t->isActive());
}

TEST_F(LimpezaTest, AnErrorInTheSalesRunUndoesItAll)
{
    tdb.exec("create exception LIMPEZA_FALHA 'falha forcada';");
    {
        // The trigger is created over a second connection and committed there, so it is in force
        // for the run. The block ends the query and the connection before the clean-up starts. Any
        // delete in CABVENDAS then raises the exception.
        auto outra = tdb.connectAgain();
        Query gatilho(*outra);
        gatilho.setSql("create trigger LIMPEZA_FALHA_CAB for CABVENDAS before delete as begin exception LIMPEZA_FALHA; end");
        gatilho.execSql();
        outra->defaultTransaction().commit();
    }
    // Both stores and the whole of December cover all the seeded sales, so the run is sure to
    // reach a CABVENDAS row and hit the trigger.
    limpa("LimpezaBoletosVenda", "001", "002", "01122026", "31122026");
    EXPECT_EQ(script.lastText(), QStringLiteral("Ocorreu um erro na Exclusão."));
    // The counts are the seeded ones, 4, 4, 3 and 2. A table emptied before the failure and not
    // rolled back would show up here as a lower number.
    EXPECT_EQ(gravado("select count(*) from CABVENDAS"), QStringList{"4"});
    EXPECT_EQ(gravado("select count(*) from MERCVENDAS"), QStringList{"4"});
    EXPECT_EQ(gravado("select count(*) from PARCVENDAS"), QStringList{"3"});
    EXPECT_EQ(gravado("select count(*) from CABPDV"), QStringList{"2"});
    for (QTimer* t : {principal->TimerGlobo, principal->TimerStatus, principal->Timer_Sis})
        EXPECT_TRUE(t->isActive());
}

// A sale whose note is in force stays whole (its items and instalments) and is named in the result;
// another movement whose note was cancelled goes with the rest.
TEST_F(LimpezaTest, ADocumentWhoseNoteIsInForceStaysWholeAndIsNamed)
{
    // The store's CGC has the same digits as the number the keys below are built with,
    // 11222333000181. Sale 1 gets note 12 and movement 2 gets note 13.
    tdb.exec("update LOJA set CGC = '11.222.333/0001-81' where CDLOJA = '001';"
             "update CABVENDAS set NFE = 12 where CDLOJA = '001' and NBOLETO = 1;"
             "update CABVENDAS set NFE = 13 where CDLOJA = '001' and NBOLETO = 2");
    Transaction& t = tdb.db().defaultTransaction();
    const QString emVigor = ChaveNotaXml("11222333000181", 12, "2612", 0);
    const QString cancelada = ChaveNotaXml("11222333000181", 13, "2612", 0);
    // A key is registered under the document's kind, store and number, so the sale and the other
    // movement need different NotaEmitida values although they share the sales tables.
    nfe::RegistraChaveNfe(t, {NotaEmitida::Venda, QStringLiteral("001"), 1}, {emVigor, QString(), QDateTime(), QByteArray()});
    nfe::RegistraChaveNfe(t, {NotaEmitida::OutraMovimentacao, QStringLiteral("001"), 2},
                          {cancelada, QString(), QDateTime(), QByteArray()});
    // Note 13 is cancelled by reading a cancellation XML from a folder. The inner block destroys
    // the QFile, which flushes and closes it, before the folder is read; without that the reader
    // could find an incomplete file.
    QTemporaryDir pasta;
    {
        QFile f(QDir(pasta.path()).filePath(QStringLiteral("13-can.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(CancelamentoNotaXml(cancelada));
    }
    // Asserted, not just expected: if the cancellation were not registered, note 13 would still be
    // in force and the checks below would fail for a misleading reason.
    ASSERT_EQ(nfe::LeXmlsAutorizadosNfe(t, pasta.path()).registrados.size(), 1);
    t.commitRetaining();

    // Three documents fall on the day: 001's 1 and 2, and 002's 1. Only the first has a note in
    // force, so the other two are deleted; 001's document 3 stays merely because it is dated the
    // 9th.
    limpa("LimpezaBoletosVenda", "001", "002", "10122026", "10122026");
    // The question, the success message and, last, the list of kept documents. Keeping a document
    // does not turn the run into a failure.
    ASSERT_EQ(script.texts().size(), 3) << script.texts().join("; ").toStdString();
    EXPECT_TRUE(script.texts()[1].startsWith(QStringLiteral("Limpeza dos boletos de venda, efetuada com sucesso em ")));
    EXPECT_EQ(script.texts()[2], QStringLiteral("Os documentos abaixo têm NF-e autorizada e em vigor e não foram apagados: cancele "
                                                "a nota no programa emissor e registre o cancelamento antes de excluir.\r"
                                                "A NF-e 12 da venda 1 da loja 001 (chave %1).")
                                     .arg(emVigor));
    EXPECT_EQ(gravado("select CDLOJA, NBOLETO, TBOLETO from CABVENDAS order by CDLOJA, NBOLETO"),
              (QStringList{"001|1|V", "001|3|V"}));
    EXPECT_EQ(gravado("select CDLOJA, NBOLETO from MERCVENDAS order by CDLOJA, NBOLETO"), (QStringList{"001|1", "001|3"}));
    EXPECT_EQ(gravado("select CDLOJA, NBOLETO from PARCVENDAS order by CDLOJA, NBOLETO"), (QStringList{"001|1", "001|3"}));
}

TEST_F(LimpezaTest, RefusalsAndANoDeleteNothing)
{
    struct Caso {
        const char *lojaIni, *lojaFim, *de, *ate;
        // An empty list means that the refusal must come before any question. The braces that
        // initialize `casos` keep the list's backing array alive as long as the array itself; a
        // Caso copied to outlive it would point to dead storage.
        std::initializer_list<ui::Button> respostas;
        const char* mensagem;
    };
    // In order: a blank final store, a start date one day after the end date, a store 009 that is
    // not in LOJA, and valid input with the question answered No.
    const Caso casos[] = {
        {"001", "", "10122026", "10122026", {}, "Os campos local inicial e local final são obrigatórios."},
        {"001", "002", "11122026", "10122026", {}, "A data inicial está maior que a data final."},
        {"001", "009", "10122026", "10122026", {}, "A empresa não foi cadastrada."},
        {"001", "002", "01122026", "31122026", {ui::Button::No}, "Confirma a operação ?"},
    };
    for (const Caso& c : casos) {
        script.clearMessages();
        limpa("LimpezaBoletosVenda", c.lojaIni, c.lojaFim, c.de, c.ate, c.respostas);
        // Searched for anywhere among the texts, since only its presence matters. The literals
        // hold accents, hence fromUtf8 and not fromLatin1.
        EXPECT_TRUE(script.texts().contains(QString::fromUtf8(c.mensagem))) << c.mensagem << ": " << script.texts().join("; ").toStdString();
        EXPECT_EQ(gravado("select count(*) from CABVENDAS"), QStringList{"4"}) << c.mensagem;
    }
}

TEST_F(LimpezaTest, APurchaseIsItsSupplierDocumentAndStore)
{
    // CABCOMPRAS is still empty. The default Yes must be consumed too, so the "not found" message
    // comes only after the clerk has confirmed.
    limpa("LimpezaBoletosCompra", "001", "001", "10122026", "10122026");
    EXPECT_EQ(script.lastText(), QStringLiteral("Não foram encontradas compras no período e nas Empresas digitadas."));

    // Both purchases have document 500 in store 001 and differ in supplier and date. Only supplier
    // 10's is in the period, so deleting items or instalments by document and store alone would
    // also remove those of supplier 20.
    tdb.exec("insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (10, '500', '001', '2026-12-10');"
             "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (20, '500', '001', '2026-11-10');"
             "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA) values (10, '500', 1, '001');"
             "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA) values (20, '500', 1, '001');"
             "insert into PARCCOMPRAS (CDFRN, NDOCUM, PARCELA, CDLOJA) values (10, '500', 1, '001');"
             "insert into PARCCOMPRAS (CDFRN, NDOCUM, PARCELA, CDLOJA) values (20, '500', 1, '001')");
    script.clearMessages();
    limpa("LimpezaBoletosCompra", "001", "001", "10122026", "10122026");
    EXPECT_EQ(script.lastText(), QStringLiteral("Limpeza dos boletos de compra, efetuada com sucesso !"));
    for (const char* t : {"CABCOMPRAS", "MERCCOMPRAS", "PARCCOMPRAS"})
        EXPECT_EQ(gravado(QStringLiteral("select CDFRN from %1").arg(t)), QStringList{"20"}) << t;
    EXPECT_EQ(intocados(), QStringList{"1/1/7"});
}

TEST_F(LimpezaTest, TransfersTellSuccessOnlyAfterACleanUpThatRan)
{
    limpa("LimpezaBoletosTransferencia", "001", "001", "10122026", "10122026");
    // The full list is compared, which proves that no success text follows when nothing was found.
    EXPECT_EQ(script.texts(), (QStringList{"Confirma a operação ?", "Não foram encontradas transferências no período e nas empresas digitadas."}));

    // Transfer 7 happened at 15:30 on the last day of the period, so that day must count to its
    // end and not stop at midnight. Transfer 8 has store 001 only as its destination and stays:
    // the filter goes by LOJAORIG.
    tdb.exec("insert into BOLTRN (NDOCUM, LOJAORIG, LOJADEST, DTDOCUM) values (7, '001', '002', '2026-12-10 15:30:00');"
             "insert into BOLTRN (NDOCUM, LOJAORIG, LOJADEST, DTDOCUM) values (8, '002', '001', '2026-12-10 09:00:00');"
             "insert into BOLTRN_ITENS (NDOCUM, CDMRC) values ('7', 'P1');"
             "insert into BOLTRN_ITENS (NDOCUM, CDMRC) values ('8', 'P1')");
    script.clearMessages();
    limpa("LimpezaBoletosTransferencia", "001", "001", "10122026", "10122026");
    EXPECT_EQ(script.texts(), (QStringList{"Confirma a operação ?", "Limpeza dos boletos de transferência, efetuada com sucesso !",
                                           "Operação reallzada com sucesso."}));
    EXPECT_EQ(gravado("select NDOCUM from BOLTRN"), QStringList{"8"});
    EXPECT_EQ(gravado("select NDOCUM from BOLTRN_ITENS"), QStringList{"8"});
    EXPECT_EQ(intocados(), QStringList{"1/1/7"});
}

TEST_F(LimpezaTest, TitlesGoBySituationInsideTheStoresAndPeriod)
{
    // One clean-up of titles: the menu entry, its table and due-date column, the option to click,
    // the SITUACAO codes for open and settled, and in `ficam` the SEQUENCIA values that must
    // remain.
    struct Caso {
        const char* entrada;
        const char* tabela;
        const char* vencimento;
        const char* opcao;
        const char* aberto;
        const char* quitado;
        QStringList ficam;
    };
    const Caso casos[] = {
        {"LimpezaContasReceber", "CONTASARECEBER", "DTVNC", "Todos", "A", "R", {"3", "4"}},
        {"LimpezaContasReceber", "CONTASARECEBER", "DTVNC", "A Receber", "A", "R", {"2", "3", "4"}},
        {"LimpezaContasReceber", "CONTASARECEBER", "DTVNC", "Recebido", "A", "R", {"1", "3", "4"}},
        {"LimpezaContasPagar", "CONTASAPAGAR", "DTVENC", "Todos", "A", "P", {"3", "4"}},
        {"LimpezaContasPagar", "CONTASAPAGAR", "DTVENC", "A Pagar", "A", "P", {"2", "3", "4"}},
        {"LimpezaContasPagar", "CONTASAPAGAR", "DTVENC", "Pagos", "A", "P", {"1", "3", "4"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.entrada) + " " + c.opcao);
        const QString t = QString::fromLatin1(c.tabela), v = QString::fromLatin1(c.vencimento);
        // The table is refilled for each case. Title 2 is due on 31 December, the last day
        // included, and title 3 on 1 January, the first day out; title 4 has a date inside the
        // period but belongs to store 003.
        tdb.exec(QStringLiteral("delete from %1;"
                                "insert into %1 (SEQUENCIA, CDLOJA, %2, SITUACAO) values (1, '001', '2026-12-10', '%3');"
                                "insert into %1 (SEQUENCIA, CDLOJA, %2, SITUACAO) values (2, '002', '2026-12-31', '%4');"
                                "insert into %1 (SEQUENCIA, CDLOJA, %2, SITUACAO) values (3, '001', '2027-01-01', '%4');"
                                "insert into %1 (SEQUENCIA, CDLOJA, %2, SITUACAO) values (4, '003', '2026-12-10', '%3')")
                     .arg(t, v, QString::fromLatin1(c.aberto), QString::fromLatin1(c.quitado)));
        script.clearMessages();
        // Titles ask two questions, so two answers are queued where the sales need one.
        limpa(c.entrada, "001", "002", "01122026", "31122026", {ui::Button::Yes, ui::Button::Yes}, [&](TFrm_Limpeza& f) {
            EXPECT_EQ(f.RgCr->isVisible(), t == QLatin1String("CONTASARECEBER"));
            EXPECT_EQ(f.RgCp->isVisible(), t == QLatin1String("CONTASAPAGAR"));
            for (QRadioButton* r : f.findChildren<QRadioButton*>())
                if (r->isVisible() && r->text() == QString::fromUtf8(c.opcao))
                    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(4, r->height() / 2));
        });
        EXPECT_EQ(gravado(QStringLiteral("select SEQUENCIA from %1 order by SEQUENCIA").arg(t)), c.ficam);
        // value(1) gives an empty string when there is no second message, so a missing question
        // fails the comparison instead of stopping the program.
        EXPECT_EQ(script.texts().value(1), QStringLiteral("Todos os registros do período escolhido serão apagados. Confirma ?"));
    }
}

// A title a return discounts stays through the clean-up, also when the return was saved at another
// workstation while "Confirma ?" waited: the other titles of the period go, and the clerk is told
// which title was kept and which return discounts it.
TEST_F(LimpezaTest, ATitleAReturnDiscountsStaysAndIsNamed)
{
    const struct {
        const char* entrada;
        const char* tabela;
        const char* vencimento;
        const char* descontos;
        const char* coluna;
    } casos[] = {
        {"LimpezaContasReceber", "CONTASARECEBER", "DTVNC", "DEVTITULOSVENDAS", "SEQCONTASRECEBER"},
        {"LimpezaContasPagar", "CONTASAPAGAR", "DTVENC", "DEVTITULOS", "SEQCONTASPAGAR"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        const QString t = QString::fromLatin1(c.tabela), v = QString::fromLatin1(c.vencimento);
        const QString d = QString::fromLatin1(c.descontos), col = QString::fromLatin1(c.coluna);
        // All three titles are open and inside the period. Title 3 is already discounted by return
        // 5, title 1 becomes discounted only during the run, and title 2 is the one free to go.
        tdb.exec(QStringLiteral("delete from %1;"
                                "insert into %1 (SEQUENCIA, CDLOJA, %2, SITUACAO, VLTIT) values (1, '001', '2026-12-10', 'A', 50);"
                                "insert into %1 (SEQUENCIA, CDLOJA, %2, SITUACAO, VLTIT) values (2, '001', '2026-12-11', 'A', 40);"
                                "insert into %1 (SEQUENCIA, CDLOJA, %2, SITUACAO, VLTIT) values (3, '001', '2026-12-12', 'A', 30);"
                                "insert into %3 (NBOLETO, %4, CDLOJA, NPARCELA, VALORADESCONTAR) values (5, 3, '001', 1, 10)")
                     .arg(t, v, d, col));
        // The second connection has its own transaction and plays the other workstation.
        auto outra = tdb.connectAgain();
        Transaction& t2 = outra->defaultTransaction();
        script.clearMessages();
        script.answer(ui::Button::Yes);
        // The second answer carries a callback that saves and commits return 8 while the question
        // is up. A list of discounted titles read before this point would miss title 1, so the
        // result depends on a check made after the confirmation.
        script.answer(ui::Button::Yes, [&] {
            Query q(*outra, t2);
            q.setSql(QStringLiteral("insert into %1 (NBOLETO, %2, CDLOJA, NPARCELA, VALORADESCONTAR) values (8, 1, '001', 1, 23.5)")
                         .arg(d, col));
            q.execSql();
            q.setSql(QStringLiteral("update %1 set DESCONTO = 23.5 where SEQUENCIA = 1").arg(t));
            q.execSql();
            t2.commit();
        });
        // The answer list is empty because both answers were queued above. Leaving the argument
        // out would add the default Yes, which nothing would consume, and pendingAnswers would
        // fail.
        limpa(c.entrada, "001", "001", "01122026", "31122026", {}, [&](TFrm_Limpeza& f) {
            for (QRadioButton* r : f.findChildren<QRadioButton*>())
                if (r->isVisible() && r->text() == QLatin1String("Todos"))
                    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(4, r->height() / 2));
        });
        // Title 1 keeps the 23.50 the other workstation wrote. Title 3 shows a null DESCONTO
        // because its return was inserted without updating the title: the row in the returns table
        // is enough to keep it.
        EXPECT_EQ(gravado(QStringLiteral("select SEQUENCIA, DESCONTO from %1 order by SEQUENCIA").arg(t)),
                  (QStringList{"1|23.50", "3|<null>"}));
        EXPECT_EQ(script.lastText(), "Os títulos abaixo não foram excluídos:\rA devolução nº 8 desconta o título 1."
                                     "\rA devolução nº 5 desconta o título 3.");
    }
}

TEST_F(LimpezaTest, TheShiftClosingMarksOnlyTheStoresAndPeriodAndCanBeRepeated)
{
    // The second pass runs over documents already marked and must give the same message and the
    // same marks. Document 2, of type C, is marked like the sale, while the day before and store
    // 002 keep a null FECHAMENTO, shown as '-'.
    for (int vez = 0; vez < 2; ++vez) {
        script.clearMessages();
        limpa("FechamentoTurno", "001", "001", "10122026", "10122026");
        EXPECT_EQ(script.lastText(), QStringLiteral("Fechamento de turno, efetuado com sucesso !"));
        EXPECT_EQ(gravado("select CDLOJA, NBOLETO, coalesce(FECHAMENTO, '-') from CABVENDAS order by CDLOJA, NBOLETO"),
                  (QStringList{"001|1|X", "001|2|X", "001|3|-", "002|1|-"}));
    }
}

TEST_F(LimpezaTest, TheProductPurgeTakesOnlyTheSuppliersProductsAndStockRows)
{
    // Supplier 10 owns P1 and P2, supplier 20 owns Q1. With the seeded row, P1 has stock in both
    // stores, so the purge has to remove its MERLOJ rows whatever the store.
    tdb.exec("insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (10, 'FORJA LTDA', 'FORJA', 'F');"
             "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (20, 'TRAMA SA', 'TRAMA', 'F');"
             "insert into MERCAD (CDMRC, DESCRMERC, CDFRN) values ('P1', 'PREGO', 10);"
             "insert into MERCAD (CDMRC, DESCRMERC, CDFRN) values ('P2', 'PARAFUSO', 10);"
             "insert into MERCAD (CDMRC, DESCRMERC, CDFRN) values ('Q1', 'QUADRO', 20);"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('P1', 'UN', '002', 3);"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('Q1', 'UN', '001', 4);"
             "insert into IMPOSTOMERC (CDMRC) values ('P1');"
             "insert into COMPOSICAOMRC (CDMRC, CDMRC1) values ('P1', 'Q1');"
             "insert into FOTOSPRODUTOS (CDMRC) values ('P1')");
    // Runs one purge for the given supplier code. Return in the code field must bring up the
    // supplier's trade name, or leave the label empty when no code is typed. No answer is queued,
    // and the exact list of texts shows that the result message is the only one.
    const auto purga = [&](const QString& fornecedor) {
        script.clearMessages();
        script.onForm<TFrm_Limpaprod>([&](TFrm_Limpaprod& f) {
            f.Edt_CdFrn->setFocus();
            QTest::keyClicks(f.Edt_CdFrn, fornecedor);
            QTest::keyClick(f.Edt_CdFrn, Qt::Key_Return);
            EXPECT_EQ(f.LblFantasia->text(), fornecedor.isEmpty() ? QString() : QStringLiteral("FORJA"));
            f.TFrame21->Btn_Salvar->click();
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("LimpezaProdutosFornecedor")));
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Limpeza dos produtos de venda por fornecedor , efetuada com sucesso !")});
    };
    // With no supplier typed the three products stay, and the same closing message is expected.
    purga(QString());
    EXPECT_EQ(gravado("select count(*) from MERCAD"), QStringList{"3"});
    purga(QStringLiteral("10"));
    EXPECT_EQ(gravado("select CDMRC from MERCAD"), QStringList{"Q1"});
    EXPECT_EQ(gravado("select CDMRC, LOJA from MERLOJ order by CDMRC"), (QStringList{"Q1|001"}));
    // "111" is one row left in each of the three tables: the tax, composition and photo rows of P1
    // remain after the product itself is gone, since the purge reaches only MERCAD and MERLOJ.
    EXPECT_EQ(gravado("select (select count(*) from IMPOSTOMERC) || (select count(*) from COMPOSICAOMRC) || (select count(*) from FOTOSPRODUTOS)"
                      " from RDB$DATABASE"),
              QStringList{"111"});
    EXPECT_EQ(gravado("select count(*) from FORNEC"), QStringList{"2"});
}

} // namespace
