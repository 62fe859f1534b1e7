// The consignment-return posting on a real database: what a save writes (header, items, the two
// movements, both balances, the returned quantities), the closing of a one-note return's
// consignment, the guarded raise of the returned quantity, the several-note return on each item's
// own consignment, the alteration, and the deletion that takes everything back.
#include "tests/consign/DevolucaoTeste.h"
#include "tests/consign/AmbienteDevConsig.h"

#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "db/Database.h"

namespace {

// The posting functions are called directly here, without screens, and the tables are compared
// afterwards. They neither commit nor roll back for the caller: a test commits what it wants kept
// and rolls back after a refusal, keeping the transaction usable for the next step. Most
// quantities start from the fixture's consignment 12, with 7 of P1 outstanding, and from balances
// of 10 in C01 and 20 in 001; other consignments are added where a test needs them.
class DevolucaoConsignacaoTest : public AmbienteDevConsig {};

TEST_F(DevolucaoConsignacaoTest, AOneNoteReturnWritesHeaderItemMovementsBalancesAndClosesTheConsignment)
{
    // Only items with something left are listed, each with the outstanding quantity and not the
    // sent one: 10 sent less 3 returned gives 7.
    const QList<ItemDevConsignacao> itens = ItensPendentesConsignacao(transacao(), 12);
    ASSERT_EQ(itens.size(), 1) << "P2 has nothing outstanding";
    EXPECT_EQ(itens[0].produto, "P1");
    EXPECT_DOUBLE_EQ(itens[0].quantidade, 7);
    EXPECT_DOUBLE_EQ(itens[0].prunit, 2.5);
    EXPECT_EQ(itens[0].lote, "L1");
    // The pending items are posted just as they were read, so this is a full return of the
    // consignment.
    const int n = devolve(12, itens);

    // The document's date and the date of registration are separate values, the 2nd and the 5th.
    // SITUACAO and NFE stay null after the save.
    EXPECT_EQ(gravado(QStringLiteral("select NDOCUM1, DTDOCUM, LOJAORIG, LOJADEST, USUARIOCAD, DATACAD, CDCOM, NF, VENDE, "
                                     "ICMS, CFOP, SITUACAO, NFE from CABDEVCONSIG where NDOCUM = %1").arg(n)),
              QStringList{"12|2026-03-02 00:00:00.000|C01|001|ANA|2026-03-05 00:00:00.000|005|77|N|18.00|5918|<null>|<null>"});
    // The returned amount goes to QTDE_DEVOL and QUANTIDADE stays null. The item's NF and NDOCUM1
    // are null too, since in a one-note return the header holds both. The item's ICMS of 12 is
    // independent of the header's 18.
    EXPECT_EQ(gravado("select NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, PRUNIT, LOTE, NF, NDOCUM1, CFOP, ICMS from DEVCONSIG_ITENS"),
              QStringList{QStringLiteral("%1|P1|<null>|7|2.5000|L1|<null>|<null>|5918|12.00").arg(n)});
    // One return writes two movements with the stores swapped, both tied to it by NDCASS and both
    // worth 7 x 2,50 = 17,50. The lot is kept on the item but not on the movements.
    EXPECT_EQ(gravado("select CDMRC, COR, LOJAORG, LOJADES, NDCASS, NF, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, USUARIO, "
                      "DATAUSUARIO, LOTE from LANCAMOVIM order by IDLANCAMOVIM"),
              QStringList({QStringLiteral("P1||001|C01|%1|77|22|2026-03-02|7|17.50|ANA|2026-03-05 00:00:00.000|<null>").arg(n),
                           QStringLiteral("P1||C01|001|%1|77|72|2026-03-02|7|17.50|ANA|2026-03-05 00:00:00.000|<null>").arg(n)}));
    // The consignee goes from 10 to 3 and the store that sent the goods from 20 to 27.
    EXPECT_EQ(saldo("C01", "P1"), "3");
    EXPECT_EQ(saldo("001", "P1"), "27");
    // 3 returned before plus 7 now equals the 10 sent, which is why the consignment turns to "F".
    EXPECT_EQ(devolvido(12, "P1"), "10");
    EXPECT_EQ(situacao(12), "F");
}

// Checks that the closing looks at the accumulated quantity: 5 of 10 keeps the consignment "P",
// the second 5 closes it, and deleting that second return alone opens it again.
TEST_F(DevolucaoConsignacaoTest, ReturnsOfHalvesCloseOnTheSecondAndDeletingItReopens)
{
    consignacao(20, "001", "C01", "P", {{"P1", 10, 0, 3, "L9"}});
    devolve(20, {item("P1", 5, 3)});
    EXPECT_EQ(situacao(20), "P");
    // Taken between the two returns, so it already includes the first. The deletion must come back
    // to this point and not to an untouched consignment.
    const QStringList antes = estadoDevConsig();
    const int segunda = devolve(20, {item("P1", 5, 3)});
    EXPECT_EQ(situacao(20), "F");
    // C01 gives up 5 twice, 10 to 0, and 001 rises from 20 to 30.
    EXPECT_EQ(saldo("C01", "P1"), "0");
    EXPECT_EQ(saldo("001", "P1"), "30");

    ExcluiDevConsignacao(transacao(), segunda);
    transacao().commitRetaining();
    EXPECT_EQ(devolvido(20, "P1"), "5");
    EXPECT_EQ(situacao(20), "P");
    EXPECT_EQ(estadoDevConsig(), antes) << "both balances back, its two rows gone";
    // Movements are found by the return's number, which NDCASS holds as text, hence the quotes.
    EXPECT_EQ(gravado(QStringLiteral("select count(*) from LANCAMOVIM where NDCASS = '%1'").arg(segunda)), QStringList{"0"});
}

TEST_F(DevolucaoConsignacaoTest, AStoreWithoutTheProductsRowGetsOneThatTheDeletionKeepsAtZero)
{
    // Store 001 has no balance row for P3, so the return must create one before it can add to it.
    consignacao(21, "001", "C01", "P", {{"P3", 5, 0, 4, "L3"}});
    const int n = devolve(21, {item("P3", 2, 4)});
    // The new row starts active with just the 2 returned units as balance; the other counters are
    // 0, not null, and the user is the one who saved the return.
    EXPECT_EQ(gravado("select STATUS, SDATEST, SDINEST, DEVPER, DEVFOR, PEDCLIE, USUARIO from MERLOJ "
                      "where LOJA = '001' and CDMRC = 'P3' and COR = ''"),
              QStringList{"A|2|0|0|0|0|ANA"});
    EXPECT_EQ(saldo("C01", "P3"), "3");
    ExcluiDevConsignacao(transacao(), n);
    transacao().commitRetaining();
    // The deletion takes the 2 units off again but does not remove the row it created; C01 goes
    // from 3 back to 5.
    EXPECT_EQ(saldo("001", "P3"), "0");
    EXPECT_EQ(saldo("C01", "P3"), "5");
}

// Each case must be refused with the same message, name the product at fault and, once rolled
// back, leave the state as it was.
TEST_F(DevolucaoConsignacaoTest, TheReturnedQuantityNeverPassesWhatIsOutstanding)
{
    struct Caso {
        const char* nome;
        QList<ItemDevConsignacao> itens;
    };
    // 7 of P1 are outstanding on consignment 12.
    const Caso casos[] = {
        {"the same item twice", {item("P1", 4, 2.5), item("P1", 4, 2.5)}},
        {"more than outstanding", {item("P1", 7.5, 2.5)}},
        {"an item fully returned", {item("P2", 1, 1.25)}},
        {"a product the consignment lacks", {item("P3", 1, 1)}},
    };
    const QStringList antes = estadoDevConsig();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            devolve(12, c.itens);
            ADD_FAILURE() << "saved";
        } catch (const ErroDeEntrada& e) {
            // Only the beginning is compared, because the message goes on to name the product.
            EXPECT_TRUE(e.mensagem().startsWith(kRestanteExcedidoDevConsig)) << e.mensagem().toStdString();
            // In every case the offending item is the last one of the list.
            EXPECT_TRUE(e.mensagem().contains(c.itens.last().produto));
            // Undoes what earlier items of the same save had already written, such as the first 4
            // units of the repeated item.
            transacao().rollbackRetaining();
        }
        EXPECT_EQ(estadoDevConsig(), antes);
    }
    // Exactly what is outstanding passes.
    devolve(12, {item("P1", 3, 2.5), item("P1", 4, 2.5)});
    // The same product twice is allowed while the sum fits: 3 + 4 = 7, and with the earlier 3 the
    // total is the 10 sent.
    EXPECT_EQ(devolvido(12, "P1"), "10");
}

// Two connections try to return the same 5 units. The guard has to hold both while the first save
// is uncommitted and after it is committed.
TEST_F(DevolucaoConsignacaoTest, TwoWorkstationsReturningTheLastUnitsOneSucceedsTheOtherStops)
{
    consignacao(22, "001", "C01", "P", {{"P1", 5, 0, 2, "L5"}});
    auto outra = tdb.connectAgain();
    DevolucaoTeste d;
    d.consignacao = 22;
    d.data = QDate(2026, 3, 2);
    d.origem = QStringLiteral("C01");
    d.destino = QStringLiteral("001");
    // The first holds its raise uncommitted: the second stops at once on the row.
    GravaDevolucaoConsignacao(transacao(), d, {item("P1", 5, 2)}, QStringLiteral("ANA"), QDateTime::currentDateTime());
    // Any exception will do here: the stop comes from the row held by the other transaction, not
    // from the check of the outstanding quantity, whose message is expected further down.
    EXPECT_ANY_THROW(GravaDevolucaoConsignacao(outra->defaultTransaction(), d, {item("P1", 5, 2)}, QStringLiteral("BIA"),
                                               QDateTime::currentDateTime()));
    // The failed attempt is ended first, so that the next one begins in a new transaction and can
    // see what the first workstation commits.
    outra->defaultTransaction().rollback();
    transacao().commitRetaining();
    // After the first committed, the second finds nothing outstanding.
    try {
        GravaDevolucaoConsignacao(outra->defaultTransaction(), d, {item("P1", 5, 2)}, QStringLiteral("BIA"),
                                  QDateTime::currentDateTime());
        ADD_FAILURE() << "saved";
    } catch (const ErroDeEntrada& e) {
        EXPECT_TRUE(e.mensagem().startsWith(kRestanteExcedidoDevConsig));
    }
    outra->defaultTransaction().rollback();
    // 5 and not 10: the units were returned once, and a single header exists.
    EXPECT_EQ(devolvido(22, "P1"), "5");
    EXPECT_EQ(gravado("select count(*) from CABDEVCONSIG"), QStringList{"1"});
}

// 0.1 + 0.2 is not exactly 0.3 in binary floating point, so a plain comparison of doubles could
// leave the consignment open for ever, or refuse the last 0.2 as too much.
TEST_F(DevolucaoConsignacaoTest, FractionsThatAddUpToTheSentQuantityCloseTheConsignment)
{
    consignacao(23, "001", "C01", "P", {{"P1", 0.3, 0, 10, "LF"}});
    devolve(23, {item("P1", 0.1, 10)});
    EXPECT_EQ(situacao(23), "P");
    devolve(23, {item("P1", 0.2, 10)});
    EXPECT_EQ(situacao(23), "F");
}

// One save, two consignments: 7 empties consignment 12, while 1.5 of 2 leaves 0.5 on consignment
// 15, which must stay open. The deletion then gives each its own quantity back.
TEST_F(DevolucaoConsignacaoTest, ASeveralNoteReturnPostsEachItemOnItsOwnConsignmentAndClosesTheOnesItEmpties)
{
    consignacao(15, "001", "C01", "P", {{"P1", 2, 0, 3, "LX"}}, 346);
    DevolucaoTeste d;
    d.data = QDate(2026, 3, 3);
    d.origem = QStringLiteral("C01");
    d.destino = QStringLiteral("001");
    // The last argument is the item's consignment. The nota is set on the item as well, because
    // the header of such a return carries neither.
    ItemDevConsignacao a = item("P1", 7, 2.5, 12);
    a.nf = 345;
    ItemDevConsignacao b = item("P1", 1.5, 3, 15);
    b.nf = 346;
    const int n = GravaDevolucaoConsignacao(transacao(), d, {a, b}, QStringLiteral("ANA"), QDateTime::currentDateTime());
    transacao().commitRetaining();
    EXPECT_EQ(gravado(QStringLiteral("select NDOCUM1 from CABDEVCONSIG where NDOCUM = %1").arg(n)), QStringList{"0"});
    // Unlike a one-note return, where these columns are null, each item row keeps its consignment
    // and nota.
    EXPECT_EQ(gravado("select CDMRC, NDOCUM1, NF, QTDE_DEVOL from DEVCONSIG_ITENS order by NDOCUM1"),
              QStringList({"P1|12|345|7", "P1|15|346|1.5"}));
    EXPECT_EQ(devolvido(12, "P1"), "10");
    EXPECT_EQ(devolvido(15, "P1"), "1.5");
    EXPECT_EQ(situacao(12), "F") << "nothing is left outstanding on it";
    EXPECT_EQ(situacao(15), "P");
    // 10 less 7 less 1.5 leaves 1.5 in C01.
    EXPECT_EQ(saldo("C01", "P1"), "1.5");

    ExcluiDevConsignacao(transacao(), n);
    transacao().commitRetaining();
    // 10 less 7 is the 3 from before the return, so consignment 12 has 7 outstanding again and
    // reopens; 15 was never closed and stays "P".
    EXPECT_EQ(devolvido(12, "P1"), "3");
    EXPECT_EQ(devolvido(15, "P1"), "0");
    EXPECT_EQ(situacao(12), "P");
    EXPECT_EQ(situacao(15), "P");
    EXPECT_EQ(saldo("C01", "P1"), "10");
    EXPECT_EQ(saldo("001", "P1"), "20");
    EXPECT_EQ(gravado("select count(*) from LANCAMOVIM"), QStringList{"0"});
}

// The goods go back only from the consignee they were sent to, to the store that sent them: an
// item of another pair of stores, or of no consignment, stops the save with nothing kept.
TEST_F(DevolucaoConsignacaoTest, AnItemOfAnotherPairOfStoresIsRefusedAtThePosting)
{
    // The return goes from C01 to 001. Consignment 17 fails on the consignee, as it went to 002,
    // and 18 on the sender, as it came from 002; each mismatch alone has to be enough.
    consignacao(17, "001", "002", "P", {{"P3", 5, 0, 1, "LW"}}, 347);
    consignacao(18, "002", "C01", "P", {{"P1", 4, 0, 2, "LZ"}}, 348);
    // Covers headers, movements, returned quantities and balances, the four places where a partly
    // kept save would show.
    const QStringList antes = gravado("select count(*) from CABDEVCONSIG") + gravado("select count(*) from LANCAMOVIM")
                              + gravado("select NDOCUM, CDMRC, QTDE_DEVOL from CONSIG_ITENS order by 1, 2")
                              + gravado("select LOJA, CDMRC, SDATEST from MERLOJ order by 1, 2");
    // `umaNota` chooses where the consignment number goes, header or item, so the pair of stores
    // is checked on both paths. Number 99 was never created and has a message of its own.
    const struct {
        int consignacao;
        const char* produto;
        bool umaNota;
        const char* recusa;
    } casos[] = {
        {17, "P3", false, "O produto P3 é da consignação 17, de 001 para 002, e não pode voltar de C01 para 001."},
        {18, "P1", false, "O produto P1 é da consignação 18, de 002 para C01, e não pode voltar de C01 para 001."},
        {17, "P3", true, "O produto P3 é da consignação 17, de 001 para 002, e não pode voltar de C01 para 001."},
        {99, "P1", false, "A consignação 99 do produto P1 não foi cadastrada."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.recusa);
        DevolucaoTeste d;
        // 0 in the header marks the several-note return; the number then goes to the item further
        // down, and the other way round for one note.
        d.consignacao = c.umaNota ? c.consignacao : 0;
        d.data = QDate(2026, 3, 3);
        d.origem = QStringLiteral("C01");
        d.destino = QStringLiteral("001");
        // A good item of consignment 12 first: it goes back with the refusal.
        QList<ItemDevConsignacao> itens;
        if (!c.umaNota)
            itens << item("P1", 1, 2.5, 12);
        // One unit is well within what 17 and 18 have outstanding, so the refusal can come only
        // from the stores.
        itens << item(c.produto, 1, 1, c.umaNota ? 0 : c.consignacao);
        try {
            GravaDevolucaoConsignacao(transacao(), d, itens, QStringLiteral("ANA"), QDateTime::currentDateTime());
            ADD_FAILURE() << "the posting took it";
        } catch (const ErroDeEntrada& e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(c.recusa));
        }
        // Needed in the several-note cases, where the good item comes first and must not outlast
        // the refused one.
        transacao().rollbackRetaining();
        EXPECT_EQ(gravado("select count(*) from CABDEVCONSIG") + gravado("select count(*) from LANCAMOVIM")
                      + gravado("select NDOCUM, CDMRC, QTDE_DEVOL from CONSIG_ITENS order by 1, 2")
                      + gravado("select LOJA, CDMRC, SDATEST from MERLOJ order by 1, 2"),
                  antes);
    }
}

// The alteration is a save with a number, no items and the header as it was read. It may change
// the header's own data but not balances, movements or returned quantities.
TEST_F(DevolucaoConsignacaoTest, AnAlterationChangesOnlyTheHeaderColumns)
{
    const int n = devolve(12, ItensPendentesConsignacao(transacao(), 12));
    // Set directly in the table, as the save does not supply this value; it must still be 901
    // after the alteration.
    tdb.exec(QStringLiteral("update CABDEVCONSIG set NFE = 901 where NDOCUM = %1").arg(n));
    const QStringList antes = estadoDevConsig();
    RegistroLido lido;
    // The header as first read; the save gets it as its last argument to tell whether the row has
    // changed since.
    lido.Le(transacao(), QStringLiteral("CABDEVCONSIG"), {{QStringLiteral("NDOCUM"), n}});
    // ICMS, NF and the stores are left unset on purpose. The first two become null in the row,
    // while LOJAORIG keeps C01, so the stores are not rewritten by an alteration.
    DevolucaoTeste d;
    d.numero = n;
    d.consignacao = 12;
    d.vende = true;
    d.obs = QStringLiteral("conferido");
    d.cfop = QStringLiteral("1918");
    GravaDevolucaoConsignacao(transacao(), d, {}, QStringLiteral("BIA"), QDateTime::currentDateTime(), &lido);
    transacao().commitRetaining();
    // USUARIOCAD still names who created the return and USUARIOALT the one who altered it.
    EXPECT_EQ(gravado(QStringLiteral("select VENDE, ICMS, NF, CFOP, OBS, NFE, LOJAORIG, USUARIOCAD, USUARIOALT "
                                     "from CABDEVCONSIG where NDOCUM = %1").arg(n)),
              QStringList{"S|<null>|<null>|1918|conferido|901|C01|ANA|BIA"});
    EXPECT_EQ(estadoDevConsig(), antes);
}

// Two workstations read return N; the other alters or deletes it and commits; this one's save of
// the header it read is refused in words under the row's lock, and the other's work stays.
TEST_F(DevolucaoConsignacaoTest, AStaleHeaderIsRefused)
{
    const struct {
        const char* caso;
        bool exclui;           // the other deletes the return, else alters its observation
        QString mensagem;
    } casos[] = {
        {"alterada na outra estação", false, RegistroLido::MensagemAlterado()},
        {"excluída na outra estação", true, RegistroLido::MensagemExcluido()},
    };
    // A new consignment for each case, 30 and then 31, so the second case does not depend on what
    // the first left.
    int consignacaoDoCaso = 30;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const int c = consignacaoDoCaso++;
        consignacao(c, "001", "C01", "P", {{"P1", 4, 0, 2, "LA"}});
        const int n = devolve(c, {item("P1", 1, 2)});
        RegistroLido lido;
        lido.Le(transacao(), QStringLiteral("CABDEVCONSIG"), {{QStringLiteral("NDOCUM"), n}});
        // Ends the reading transaction before the other workstation writes, as on a screen left
        // open: only the copy in `lido` is old.
        transacao().commitRetaining();
        auto outra = tdb.connectAgain();
        Transaction& b = outra->defaultTransaction();
        if (caso.exclui) {
            ExcluiDevConsignacao(b, n);
        } else {
            // The other workstation reads its own fresh copy, so its alteration is accepted. The
            // difference between `dela` and `lido` is only when they were read.
            RegistroLido dela;
            dela.Le(b, QStringLiteral("CABDEVCONSIG"), {{QStringLiteral("NDOCUM"), n}});
            DevolucaoTeste d;
            d.numero = n;
            d.obs = QStringLiteral("DA OUTRA");
            GravaDevolucaoConsignacao(b, d, {}, QStringLiteral("BIA"), QDateTime::currentDateTime(), &dela);
        }
        b.commit();
        // Taken after the other's commit, since that is the work to be preserved. When the return
        // was deleted the header query finds no row, and it must still find none after the refused
        // save.
        const QStringList antes = gravado(QStringLiteral("select OBS, USUARIOALT from CABDEVCONSIG where NDOCUM = %1").arg(n))
                                  + estadoDevConsig();
        DevolucaoTeste d;
        d.numero = n;
        d.consignacao = c;
        d.obs = QStringLiteral("DESTA");
        try {
            GravaDevolucaoConsignacao(transacao(), d, {}, QStringLiteral("ANA"), QDateTime::currentDateTime(), &lido);
            ADD_FAILURE() << "saved over the other workstation's work";
        } catch (const ErroDeEntrada& e) {
            EXPECT_EQ(e.mensagem(), caso.mensagem);
        }
        transacao().rollbackRetaining();
        EXPECT_EQ(gravado(QStringLiteral("select OBS, USUARIOALT from CABDEVCONSIG where NDOCUM = %1").arg(n))
                      + estadoDevConsig(),
                  antes);
    }
}

// Triggers force a failure at a chosen point of the save and of the deletion, and a rollback by
// the caller must then leave no trace of either.
TEST_F(DevolucaoConsignacaoTest, AnErrorInTheMiddleOfTheSaveOrTheDeletionLeavesNothingOfIt)
{
    consignacao(24, "001", "C01", "P", {{"P1", 4, 0, 2, "LA"}, {"P2", 4, 0, 1, "LB"}});
    ddl("create exception EX_DEVCONSIG 'falha forcada'");
    // Fires only for P2 with a quantity of 4. P1 comes first in the save and gets through, so the
    // error falls when part of the work is already written.
    ddl("create trigger TG_FALHA_DEVCONSIG for LANCAMOVIM active before insert position 9 as "
        "begin if (new.CDMRC = 'P2' and new.QUANTIDADE = 4) then exception EX_DEVCONSIG; end");
    // The returns saved by `devolve` carry nota 77, so the deletion of their header is stopped.
    ddl("create trigger TG_FALHA_EXCLUSAO for CABDEVCONSIG active before delete position 9 as "
        "begin if (old.NF = 77) then exception EX_DEVCONSIG; end");
    const QStringList antes = estadoDevConsig();
    EXPECT_ANY_THROW(devolve(24, {item("P1", 4, 2), item("P2", 4, 1)}));
    transacao().rollbackRetaining();
    EXPECT_EQ(estadoDevConsig(), antes);

    // With 3 of P2 in place of 4 the first trigger lets the save through, although both are still
    // active.
    const int n = devolve(24, {item("P1", 4, 2), item("P2", 3, 1)});
    const QStringList gravada = estadoDevConsig();
    // Shows that the compared state does change with a return; otherwise the two equal comparisons
    // would prove nothing.
    EXPECT_NE(gravada, antes);
    EXPECT_ANY_THROW(ExcluiDevConsignacao(transacao(), n));
    transacao().rollbackRetaining();
    // The return must be whole again, including whatever the deletion had undone before it reached
    // the header.
    EXPECT_EQ(estadoDevConsig(), gravada);
}

} // namespace
