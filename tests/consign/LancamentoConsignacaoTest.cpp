// The consignment's saves, item reversal and deletion on a real database: the "70"/"20" pair on
// the empty colour with the destination's row made when missing, the alteration that posts only
// what is new, the returned items that block, and the refused quantities.
#include "consign/LancamentoConsignacao.h"
#include "tests/consign/ConsignacaoTeste.h"
#include "consign/Unt_ConsultaConsignacao.h"
#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "stock/LancamentoEstoque.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// Google Test builds a new fixture for each test, so the constructor's seed runs again every time.
// The saves under test and the queries of linhas share the transaction t, which is how a test sees
// what was written before any commit. Direct changes go through tdb.exec, and the tests end t's
// work by commit or rollback before using it on rows t has touched. A second workstation is
// another connection with its own transaction.
class LancamentoConsignacaoTest : public ::testing::Test {
protected:
    LancamentoConsignacaoTest() : t(tdb.db())
    {
        SemeiaTiposDeMovimentacao(t);
        t.commit();
        // The stock covers three cases: P1 already has a row at C01, so a save adds to it; P2 and
        // P3 have none there, so a save must make it; and the CX row of P1 shows that other
        // colours stay still.
        tdb.exec("insert into LOJA (CDLOJA, STATUS, FANTASIA) values ('001', 'A', 'MATRIZ');"
                 "insert into LOJA (CDLOJA, STATUS, TLOJA, FANTASIA) values ('C01', 'A', 'C', 'CONSIGNADO UM');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', '', '001', 'A', 20);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', 'CX', '001', 'A', 7);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', '', 'C01', 'A', 1);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P2', '', '001', 'A', 10);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P3', '', '001', 'A', 4)");
    }
    // Each row comes back as one string, its columns joined by "|", with a null printed as <null>
    // and an empty text as nothing, as in "P1||001|20". Rows keep the query's order, so a query
    // that can give several needs an "order by".
    QStringList linhas(const QString& sql)
    {
        Query q(tdb.db(), t);
        q.setSql(sql);
        return LinhasDaConsulta(q);
    }
    // The ordering fixes each row's place, which the tests rely on: on the seed, position 0 is P1
    // at 001 and position 3 is P2 at 001.
    QStringList saldos()
    {
        return linhas("select CDMRC, COR, LOJA, SDATEST from MERLOJ order by CDMRC, COR, LOJA");
    }
    // Leaves numero alone, which makes the save a new consignment; a test that alters one sets
    // numero to the value the first save returned. ICMS 12 and CFOP 5917 differ on purpose from
    // the 18 and 5918 of item(), so a value taken from the wrong level shows in the expected rows.
    static ConsignacaoTeste cabecalho()
    {
        ConsignacaoTeste c;
        c.data = QDate(2026, 12, 9);
        c.origem = "001";
        c.destino = "C01";
        c.nf = 4521;
        c.representante = "R07";
        c.icms = 12;
        c.cfop = "5917";
        c.transportador = "T3";
        c.obs = "VITRINE DE NATAL";
        c.contaFrete = "1";
        c.tipo = "M";
        c.usuario = "BEATRIZ";
        return c;
    }
    static ItemConsignacao item(const char* produto, double quantidade, double custo)
    {
        ItemConsignacao i;
        i.produto = produto;
        i.quantidade = quantidade;
        i.custo = custo;
        i.icms = 18;
        i.cfop = "5918";
        i.lote = "L-" + QString(produto);
        return i;
    }
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);

    // tdb must stay declared before t: members are built in this order and destroyed in reverse,
    // so the transaction is made from an open database and ends before it goes.
    TestDatabase tdb;
    Transaction t;
};

TEST_F(LancamentoConsignacaoTest, TwoItemsMoveTheEmptyColourRowsWithTheirFourMovements)
{
    const QStringList antes = saldos();
    // One second of slack, so that a save stamped within the same second still satisfies the ">="
    // below.
    const QDateTime antesDaGravacao = QDateTime::currentDateTime().addSecs(-1);
    const int n = GravaConsignacao(t, cabecalho(), {item("P1", 5, 2.5), item("P2", 3, 4.1)});
    const QString ns = QString::number(n);
    EXPECT_EQ(linhas("select NDOCUM, DTDOCUM, LOJAORIG, LOJADEST, NF, NFE, TIPO, CONTAFRETE, USUARIOCAD, cast(DATACAD as date), "
                     "USUARIOALT, DATAALT, CDCOM, OBS, SITUACAO, ICMS, CFOP, CDTRANSPORTADOR from CABCONSIG"),
              QStringList{ns + "|2026-12-09 00:00:00.000|001|C01|4521|0|M|1|BEATRIZ|" + hoje
                          + "|<null>|<null>|R07|VITRINE DE NATAL|P|12.00|5917|T3"});
    // The stamp is the save's moment, not the day's midnight: it tells this save from any other.
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from CABCONSIG where DATACAD >= '%1'")
                         .arg(antesDaGravacao.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))),
              QStringList{"1"});
    EXPECT_EQ(linhas("select NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, LOTE, CUSTO, CFOP, ICMS from CONSIG_ITENS "
                     "order by CDMRC"),
              (QStringList{ns + "|P1|5|0|L-P1|2.5000|5918|18.00", ns + "|P2|3|0|L-P2|4.1000|5918|18.00"}));
    // Each item gives a "70" from origin to destination and then a "20" with the two stores
    // swapped, valued at quantity times cost: 5 x 2.50 = 12.50 and 3 x 4.10 = 12.30. The order by
    // IDLANCAMOVIM also pins the order of writing. The item's lot is not carried to the movement.
    EXPECT_EQ(linhas("select CDMRC, COR, LOJAORG, LOJADES, NDCASS, NF, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, "
                     "USUARIO, cast(DATAUSUARIO as date), LOTE from LANCAMOVIM order by IDLANCAMOVIM"),
              (QStringList{"P1||001|C01|" + ns + "|4521|70|2026-12-09|5|12.50|BEATRIZ|" + hoje + "|<null>",
                           "P1||C01|001|" + ns + "|4521|20|2026-12-09|5|12.50|BEATRIZ|" + hoje + "|<null>",
                           "P2||001|C01|" + ns + "|4521|70|2026-12-09|3|12.30|BEATRIZ|" + hoje + "|<null>",
                           "P2||C01|001|" + ns + "|4521|20|2026-12-09|3|12.30|BEATRIZ|" + hoje + "|<null>"}));
    // The CX row of P1 stays; P2 had no row at the destination: made with the quantity.
    EXPECT_EQ(saldos(), (QStringList{"P1||001|15", "P1||C01|6", "P1|CX|001|7", "P2||001|7", "P2||C01|3",
                                     "P3||001|4"}));
    // The row made for P2 at C01 starts with status A, its counters at zero and today in DTINPER,
    // DTSLIN and ULTATUAL; the remaining dates and MARCA must be null, not empty.
    EXPECT_EQ(linhas("select STATUS, SDINEST, CMPPER, VNDPER, CRTPER, DEVPER, DEVFOR, ESTFISICO, ESTMAX, ESTMIN, "
                     "QTFABRIC, PEDCLIE, PEDFORN, TRCPER, PRECOMEDIO, DTINPER, DTSLIN, ULTATUAL, DTBALANCO, "
                     "DTULTRJ, DTULVND, DUAJINV, MARCA from MERLOJ where CDMRC = 'P2' and LOJA = 'C01'"),
              QStringList{"A|0|0|0|0|0|0|0|0|0|0|0|0|0|0.00|" + hoje + "|" + hoje + "|" + hoje
                          + "|<null>|<null>|<null>|<null>|<null>"});

    // The deletion gives everything back and leaves its audit row.
    ASSERT_TRUE(ExcluiConsignacao(t, n, "CARLOS"));
    for (const char* tabela : {"LANCAMOVIM", "CONSIG_ITENS", "CABCONSIG"})
        EXPECT_EQ(linhas(QStringLiteral("select count(*) from ") + tabela), QStringList{"0"}) << tabela;
    QStringList depois = antes;
    // The row made at the destination outlives the deletion with a balance of 3 - 3 = 0. By
    // product, colour and store it falls between P2 at 001 and P3, which is position 4.
    depois.insert(4, "P2||C01|0");
    EXPECT_EQ(saldos(), depois);
    // The audit text quotes the invoice number, 4521, and not the consignment's own number.
    EXPECT_EQ(linhas("select USUARIO, TELA, OBS from USUARIOFEZ"),
              QStringList{"CARLOS|Tela Consignação|Excluiu a consignação de Nota fiscal nº 4521"});
    // With the header gone, a second deletion reports false instead of throwing.
    EXPECT_FALSE(ExcluiConsignacao(t, n, "CARLOS"));
}

TEST_F(LancamentoConsignacaoTest, AnAlterationPostsOnlyTheNewProductAndKeepsWhatIsFixed)
{
    const int n = GravaConsignacao(t, cabecalho(), {item("P1", 5, 2.5)});
    const QString ns = QString::number(n);
    t.commit();
    // NFE is not among the values the test hands to the save, so it is set directly; the check for
    // 88 below proves that an alteration leaves it alone.
    tdb.exec("update CABCONSIG set NFE = 88");
    ConsignacaoTeste c = cabecalho();
    c.numero = n;
    // What an alteration cannot change, the saved row keeps whatever the caller says.
    c.data = QDate(2026, 12, 1);
    c.destino = "002";
    c.nf = 99;
    c.representante = "R99";
    c.situacao = "F";
    c.icms = QVariant();
    c.cfop = "5949";
    c.tipo = "O";
    c.contaFrete = "0";
    c.transportador = "";
    c.obs = "";
    c.usuario = "CARLOS";
    // P1 is already stored, so its new quantity 9 and cost 1 are ignored and it stays at 5. P3 is
    // new, so it is the one item posted.
    GravaConsignacao(t, c, {item("P1", 9, 1), item("P3", 2, 1.5)});
    // Date, stores, invoice, NFE, representative and the user who registered stay as first saved.
    // The status, tax, CFOP, type, freight account, carrier and note take the new values, the
    // blank carrier and note being stored as null, and USUARIOALT and DATAALT are filled.
    EXPECT_EQ(linhas("select DTDOCUM, LOJAORIG, LOJADEST, NF, NFE, CDCOM, USUARIOCAD, USUARIOALT, cast(DATAALT as date), SITUACAO, "
                     "ICMS, CFOP, TIPO, CONTAFRETE, CDTRANSPORTADOR, OBS from CABCONSIG"),
              QStringList{"2026-12-09 00:00:00.000|001|C01|4521|88|R07|BEATRIZ|CARLOS|" + hoje
                          + "|F|<null>|5949|O|0|<null>|<null>"});
    EXPECT_EQ(linhas("select CDMRC, QUANTIDADE from CONSIG_ITENS order by CDMRC"), (QStringList{"P1|5", "P3|2"}));
    // The new pair for P3 takes its invoice, date and destination from the stored header: 4521, 9
    // December and C01, not the 99, 1 December and 002 the caller passed.
    EXPECT_EQ(linhas("select CDMRC, LOJAORG, CDMOVIM, QUANTIDADE, NF, DTMVMRC from LANCAMOVIM order by IDLANCAMOVIM"),
              (QStringList{"P1|001|70|5|4521|2026-12-09", "P1|C01|20|5|4521|2026-12-09",
                           "P3|001|70|2|4521|2026-12-09", "P3|C01|20|2|4521|2026-12-09"}));
    EXPECT_EQ(saldos(), (QStringList{"P1||001|15", "P1||C01|6", "P1|CX|001|7", "P2||001|10", "P3||001|2",
                                     "P3||C01|2"}));
    // Back to pending: nothing is posted again.
    c.situacao = "P";
    GravaConsignacao(t, c, {item("P1", 5, 2.5), item("P3", 2, 1.5)});
    EXPECT_EQ(linhas("select SITUACAO from CABCONSIG"), QStringList{"P"});
    EXPECT_EQ(linhas("select count(*) from LANCAMOVIM"), QStringList{"4"});
}

// Two workstations read consignment N; the other deletes it; this one's save of the header it read
// is refused in words under the row's lock, nothing of it kept (a change made there: below).
TEST_F(LancamentoConsignacaoTest, AStaleHeaderIsRefused)
{
    const int n = GravaConsignacao(t, cabecalho(), {item("P1", 5, 2.5)});
    t.commit();
    // Stands for the row an editor read when it opened. c.lido holds only its address, so it has
    // to outlive the save that compares against it.
    RegistroLido lido;
    lido.Le(t, QStringLiteral("CABCONSIG"), {{QStringLiteral("NDOCUM"), n}});
    t.commit();
    ConsignacaoTeste c = cabecalho();
    c.numero = n;
    c.obs = "DESTA ESTACAO";
    c.lido = &lido;
    {
        // The block closes the other connection before this desk saves. b is declared after outra,
        // so the transaction is destroyed before the connection it runs on.
        auto outra = tdb.connectAgain();
        Transaction b(*outra);
        b.start();
        ExcluiConsignacao(b, n, "CARLOS");
        b.commit();
    }
    try {
        // P2 is added so that a save that went ahead would have something new to write; a refusal
        // must leave no trace of it.
        GravaConsignacao(t, c, {item("P1", 5, 2.5), item("P2", 1, 4.1)});
        ADD_FAILURE() << "saved a consignment deleted at the other workstation";
    } catch (const ErroDeEntrada& e) {
        EXPECT_EQ(e.mensagem(), RegistroLido::MensagemExcluido());
    }
    // The save throws and leaves the rollback to its caller. The counts that follow are therefore
    // of what the database holds once the refused save is abandoned.
    t.rollback();
    EXPECT_EQ(linhas("select count(*) from CABCONSIG"), QStringList{"0"});
    EXPECT_EQ(linhas("select count(*) from CONSIG_ITENS"), QStringList{"0"});
}

// Two workstations show consignment N; the other alters it and commits; this one saves what it
// showed: refused in words, the other's header kept. With no change between, the save goes on.
TEST_F(LancamentoConsignacaoTest, AnAlterationMadeAtAnotherWorkstationIsNotSavedOver)
{
    const struct {
        const char* caso;
        const char* outra;      // what the other workstation changes, empty for nothing
        bool recusada;
    } casos[] = {
        {"situação", "F", true},
        {"observação", "", false},
    };
    // Both rounds run on the same database and the first consignment stays there, so the checks at
    // the end filter by n.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const int n = GravaConsignacao(t, cabecalho(), {item("P1", 5, 2.5)});
        t.commit();
        RegistroLido lido;
        lido.Le(t, QStringLiteral("CABCONSIG"), {{QStringLiteral("NDOCUM"), n}});
        t.commit();
        if (*caso.outra) {
            auto outra = tdb.connectAgain();
            Transaction b(*outra);
            b.start();
            // The other desk reads the row for itself before saving, so its own save passes the
            // check; only lido, read earlier, is out of date.
            RegistroLido dela;
            dela.Le(b, QStringLiteral("CABCONSIG"), {{QStringLiteral("NDOCUM"), n}});
            ConsignacaoTeste c = cabecalho();
            c.numero = n;
            c.situacao = QString::fromLatin1(caso.outra);
            c.usuario = "CARLOS";
            c.lido = &dela;
            GravaConsignacao(b, c, {item("P1", 5, 2.5)});
            b.commit();
        }
        ConsignacaoTeste c = cabecalho();
        c.numero = n;
        c.obs = "OUTRA OBSERVACAO";
        c.lido = &lido;
        if (caso.recusada) {
            try {
                GravaConsignacao(t, c, {item("P1", 5, 2.5), item("P2", 1, 4.1)});
                ADD_FAILURE() << "saved over the other workstation's alteration";
            } catch (const ErroDeEntrada& e) {
                EXPECT_EQ(e.mensagem(), RegistroLido::MensagemAlterado());
            }
            t.rollback();
        } else {
            GravaConsignacao(t, c, {item("P1", 5, 2.5)});
            t.commit();
        }
        // After a refusal the row shows the other desk's status F with the note from cabecalho();
        // with no change between, it shows P and this desk's new note.
        EXPECT_EQ(linhas(QStringLiteral("select SITUACAO, OBS from CABCONSIG where NDOCUM = %1").arg(n)),
                  QStringList{caso.recusada ? "F|VITRINE DE NATAL" : "P|OUTRA OBSERVACAO"});
        EXPECT_EQ(linhas(QStringLiteral("select CDMRC from CONSIG_ITENS where NDOCUM = '%1'").arg(n)), QStringList{"P1"});
    }
}

// Two desks show consignment N (5 x P1, 3 x P2). A takes P2 out at once; B, opened before, adds P3
// and saves what it showed: refused, so that P2 is never posted back and its 3 units never leave
// twice. A's own editor, which kept as read what its deletion wrote, saves on.
TEST_F(LancamentoConsignacaoTest, AnItemDeletedAtOneDeskRefusesTheSaveOfAnEditorOpenedBeforeAtAnother)
{
    const int n = GravaConsignacao(t, cabecalho(), {item("P1", 5, 2.5), item("P2", 3, 4.1)});
    t.commit();
    const QVariantMap chave{{QStringLiteral("NDOCUM"), n}};
    // Both desks read the same header before anything changes, each in its own transaction. From
    // here on, only deA is brought up to date.
    RegistroLido deA, deB;
    deA.Le(t, QStringLiteral("CABCONSIG"), chave);
    t.commit();
    auto outra = tdb.connectAgain();
    Transaction b(*outra);
    b.start();
    deB.Le(b, QStringLiteral("CABCONSIG"), chave);
    b.commit();

    ASSERT_TRUE(ExcluiItemConsignacao(t, n, "P2", &deA, "ANA", QDateTime::currentDateTime()));
    // The columns the deletion wrote are read back inside the same transaction, before the commit,
    // so another desk's later change cannot be mistaken for this one's. They enter deA only after
    // the commit, so that a failed commit would leave deA matching the stored row.
    const QVariantMap escritos = deA.LeColunas(t, ColunasDaExclusaoItemConsignacao());
    t.commit();
    deA.Atualiza(escritos);
    const QStringList depoisDaExclusao = saldos();

    ConsignacaoTeste c = cabecalho();
    c.numero = n;
    c.usuario = "CARLOS";
    // deB still holds the header as it was before the deletion, and that difference is what gets
    // the save refused, although the list of items looks complete to desk B.
    c.lido = &deB;
    try {
        GravaConsignacao(b, c, {item("P1", 5, 2.5), item("P2", 3, 4.1), item("P3", 1, 2)});
        ADD_FAILURE() << "the deleted item was posted back";
    } catch (const ErroDeEntrada& e) {
        EXPECT_EQ(e.mensagem(), RegistroLido::MensagemAlterado());
    }
    b.rollback();
    EXPECT_EQ(linhas(QStringLiteral("select CDMRC from CONSIG_ITENS where NDOCUM = '%1' order by CDMRC").arg(n)),
              QStringList{"P1"});
    // Neither the 3 units of P2 nor the unit of P3 may have moved: the balances equal those taken
    // right after the deletion.
    EXPECT_EQ(saldos(), depoisDaExclusao);

    // A's editor: what its deletion wrote is its row as read; its save goes on.
    c.usuario = "ANA";
    // The same header is sent again with another read row behind it, so the outcome turns on what
    // was read and not on the header's values.
    c.lido = &deA;
    GravaConsignacao(t, c, {item("P1", 5, 2.5), item("P3", 1, 2)});
    t.commit();
    EXPECT_EQ(linhas(QStringLiteral("select CDMRC from CONSIG_ITENS where NDOCUM = '%1' order by CDMRC").arg(n)),
              (QStringList{"P1", "P3"}));
    EXPECT_EQ(linhas(QStringLiteral("select USUARIOALT from CABCONSIG where NDOCUM = %1").arg(n)), QStringList{"ANA"});
}

TEST_F(LancamentoConsignacaoTest, AStoredItemIsTakenBackUnlessReturned)
{
    const int n = GravaConsignacao(t, cabecalho(), {item("P1", 5, 2.5), item("P2", 3, 4.1)});
    ASSERT_TRUE(ExcluiItemConsignacao(t, n, "P1"));
    EXPECT_EQ(linhas("select CDMRC from CONSIG_ITENS"), QStringList{"P2"});
    // Taking an item back removes its movements and does not post opposite ones, so only P2's pair
    // is left.
    EXPECT_EQ(linhas("select CDMRC, CDMOVIM from LANCAMOVIM order by IDLANCAMOVIM"), (QStringList{"P2|70", "P2|20"}));
    // P1 returns from 15 to 20 at 001 and from 6 to 1 at C01, while P2 keeps its 7 and 3.
    EXPECT_EQ(saldos(), (QStringList{"P1||001|20", "P1||C01|1", "P1|CX|001|7", "P2||001|7", "P2||C01|3",
                                     "P3||001|4"}));
    // An item that is no longer stored gives false, not an error.
    EXPECT_FALSE(ExcluiItemConsignacao(t, n, "P1"));

    // A returned quantity blocks the item and the whole consignment.
    t.commit();
    tdb.exec("update CONSIG_ITENS set QTDE_DEVOL = 1");
    const QStringList antes = saldos();
    try {
        ExcluiItemConsignacao(t, n, "P2");
        ADD_FAILURE() << "a returned item was removed";
    } catch (const ErroDeEntrada& e) {
        EXPECT_EQ(e.mensagem(), "Produto não pode ser excluido pois já houve devolução.");
    }
    // The deletion of the whole consignment runs into the same returned quantity and throws, so
    // the checks below must find balances and movements untouched and no audit row.
    EXPECT_THROW(ExcluiConsignacao(t, n, "CARLOS"), ErroDeEntrada);
    UiScript script;
    // VerSeTemDevolucao tells the user and answers false where the deletions throw; the UiScript
    // declared just before collects its message.
    EXPECT_FALSE(VerSeTemDevolucao(t, n));
    EXPECT_EQ(script.texts(),
              QStringList{"Esta consignação tem produtos com quantidade devolvida. A exclusão não será permitida."});
    EXPECT_EQ(saldos(), antes);
    EXPECT_EQ(linhas("select count(*) from LANCAMOVIM"), QStringList{"2"});
    EXPECT_EQ(linhas("select count(*) from USUARIOFEZ"), QStringList{"0"});
    // A refusal keeps the consignment's rows locked until the caller rolls back, as the window does.
    t.rollbackRetaining();
    tdb.exec("update CONSIG_ITENS set QTDE_DEVOL = 0");
    EXPECT_TRUE(VerSeTemDevolucao(t, n));
    // Still one message: with nothing returned, the second call answers true in silence.
    EXPECT_EQ(script.texts().size(), 1);
}

TEST_F(LancamentoConsignacaoTest, AQuantityNotAboveZeroIsRefusedBeforeAnythingIsWritten)
{
    for (double quantidade : {0.0, -2.0}) {
        SCOPED_TRACE(quantidade);
        // The valid P1 comes before the bad P2, so a save that checked each item as it wrote would
        // leave P1 behind. There is no rollback before the counts, and they run in t itself, so
        // even an uncommitted row would be seen.
        EXPECT_THROW(GravaConsignacao(t, cabecalho(), {item("P1", 5, 2.5), item("P2", quantidade, 1)}), ErroDeEntrada);
        EXPECT_EQ(linhas("select count(*) from CABCONSIG"), QStringList{"0"});
        EXPECT_EQ(linhas("select count(*) from CONSIG_ITENS"), QStringList{"0"});
        EXPECT_EQ(linhas("select count(*) from LANCAMOVIM"), QStringList{"0"});
    }
    const int n = GravaConsignacao(t, cabecalho(), {item("P1", 5, 2.5)});
    ConsignacaoTeste c = cabecalho();
    c.numero = n;
    c.situacao = "F";
    // The same holds for an alteration: the bad item must stop it before the header's new status F
    // is written, so the row still reads P.
    EXPECT_THROW(GravaConsignacao(t, c, {item("P1", 5, 2.5), item("P2", -1, 1)}), ErroDeEntrada);
    EXPECT_EQ(linhas("select SITUACAO from CABCONSIG"), QStringList{"P"});
    EXPECT_EQ(saldos().at(3), "P2||001|10");
}

TEST_F(LancamentoConsignacaoTest, ARowLockedAtAnotherWorkstationFailsTheSave)
{
    auto outra = tdb.connectAgain();
    Transaction& t2 = outra->defaultTransaction();
    // This update stays uncommitted, which keeps the row of P2 at 001 locked by the other
    // connection while t tries to move it.
    outra->execute("update MERLOJ set SDATEST = SDATEST + 1 where CDMRC = 'P2' and LOJA = '001'");
    // P1 is listed first and is free to move, so the failure on P2 can come with part of the work
    // done. Any std::exception will do, since the refusal comes from the lock and not from an
    // entry check.
    EXPECT_THROW(GravaConsignacao(t, cabecalho(), {item("P1", 5, 2.5), item("P2", 3, 4.1)}), std::exception);
    t.rollback();
    t2.rollback();
    EXPECT_EQ(linhas("select count(*) from CABCONSIG"), QStringList{"0"});
    EXPECT_EQ(linhas("select count(*) from LANCAMOVIM"), QStringList{"0"});
    // After the rollback P1 is back at 20 and not at 15, so the part that had succeeded was undone
    // too.
    EXPECT_EQ(saldos().at(0), "P1||001|20");
}

} // namespace
