// The posting service on a real database: the balance rules of each code family, the reversal of a
// document, the all-or-none posting of a document, the single-row deletion with its audit row and
// the recalculation of one variant from the ledger and the pending orders.
#include "db/Field.h"
#include "db/Query.h"
#include "reports/RegrasRelatoriosEstoque.h"
#include "stock/LancamentoEstoque.h"
#include "tests/support/Impressao.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The three parts make up the key stored in CHAVEDOC, here VENDA/001/D1. A reversal finds its rows
// by that key.
const DocumentoEstoque kDocEstoque{"VENDA", "001", "D1"};

// The balance columns of MERLOJ that a posting may move. Comparing all seven also catches a change
// in a column that should have stayed still.
const QStringList kContadoresEstoque = {"SDATEST", "VNDPER", "CMPPER", "DEVPER", "DEVFOR", "PEDCLIE", "PEDFORN"};

// Fixture for the posting service, with two variants of product P1 in store 001. AZUL starts with
// a different number in each counter, so a value written to the wrong column shows up; VERDE
// starts at a balance of zero. Tests post or delete through TLancamentoEstoque and read the
// results back with contadores, valor and movimentos.
class LancamentoEstoqueTest : public ::testing::Test {
protected:
    LancamentoEstoqueTest()
    {
        SemeiaTiposDeMovimentacao(tdb.db().defaultTransaction());
        // Types 14 and 65 are added beside the seeded ones, so that codes signed by their MOVIM
        // row are covered in both directions.
        tdb.exec("insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('14', 'BRINDE RECEBIDO', 'E');"
                 "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('65', 'PERDA', 'S');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, VNDPER, CMPPER, DEVPER, DEVFOR, PEDCLIE, PEDFORN)"
                 " values ('P1', 'AZUL', '001', 'A', 10, 1, 2, 3, 4, 5, 6);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', 'VERDE', '001', 'A', 0)");
    }

    // The service and the reading helpers share this transaction, so a test sees a posting before
    // it is committed.
    Transaction& t() { return tdb.db().defaultTransaction(); }

    // Counters of one stock row by column name. The map stays empty when the row does not exist,
    // which lets a test tell a missing row from one full of zeros.
    std::map<QString, double> contadores(const QString& cor = "AZUL", const QString& loja = "001")
    {
        Query q(tdb.db());
        q.setSql("select " + kContadoresEstoque.join(", ") + " from MERLOJ where CDMRC = 'P1' and COR = :COR and LOJA = :LOJA");
        q.setParam("COR", cor);
        q.setParam("LOJA", loja);
        q.open();
        std::map<QString, double> m;
        if (!q.eof())
            for (const QString& c : kContadoresEstoque)
                m[c] = q.fieldByName(c).asFloat();
        return m;
    }
    // First field of the first row as text. <nenhum> stands for no row at all, so it cannot be
    // taken for an empty field.
    QString valor(const QString& sql)
    {
        Query q(tdb.db());
        q.setSql(sql);
        q.open();
        return q.eof() ? QStringLiteral("<nenhum>") : q.field(0).asString();
    }
    int movimentos() { return valor("select count(*) from LANCAMOVIM").toInt(); }

    // A line of P1 in store 001 with a fixed date, document and user; tests change just the fields
    // they are about. The store and document here belong to the line and may differ from those of
    // the DocumentoEstoque it is posted under.
    static LinhaEstoque linha(const QString& codigo, double q, const QString& cor = "AZUL")
    {
        LinhaEstoque l;
        l.produto = "P1";
        l.cor = cor;
        l.loja = "001";
        l.data = QDate(2026, 12, 10);
        l.documento = "D1";
        l.codigo = codigo;
        l.quantidade = q;
        l.usuario = "ANA";
        return l;
    }

    TestDatabase tdb;
};

// One expected result of the table below. variacao names the counters that must move, and a
// counter it does not name must stay as it was.
struct EfeitoCodigo {
    const char* codigo;
    // Whether the line serves an order, which also takes its quantity off a reservation.
    bool servePedido;
    std::map<QString, double> variacao;   // of a posting of 4
};

// Every case posts one line of 4 and reverses it. Since the reversal must restore the counters
// exactly, one snapshot taken before the loop serves all the cases.
TEST_F(LancamentoEstoqueTest, EachCodeFamilyMovesItsCountersAndTheReversalNetsToZero)
{
    // Serving an order lowers PEDFORN for the entry 01 and PEDCLIE for the exit 51. As an example,
    // 51 with an order takes SDATEST from 10 to 6, VNDPER from 1 to 5 and PEDCLIE from 5 to 1.
    const EfeitoCodigo casos[] = {
        {"01", false, {{"SDATEST", 4}, {"CMPPER", 4}}},
        {"01", true, {{"SDATEST", 4}, {"CMPPER", 4}, {"PEDFORN", -4}}},
        {"03", false, {{"SDATEST", 4}, {"DEVPER", 4}}},
        {"51", false, {{"SDATEST", -4}, {"VNDPER", 4}}},
        {"51", true, {{"SDATEST", -4}, {"VNDPER", 4}, {"PEDCLIE", -4}}},
        {"53", false, {{"SDATEST", -4}, {"DEVFOR", 4}}},
        {"04", false, {{"SDATEST", 4}}},  {"07", false, {{"SDATEST", 4}}},  {"10", false, {{"SDATEST", 4}}},
        {"20", false, {{"SDATEST", 4}}},  {"22", false, {{"SDATEST", 4}}},  {"54", false, {{"SDATEST", -4}}},
        {"56", false, {{"SDATEST", -4}}}, {"60", false, {{"SDATEST", -4}}}, {"70", false, {{"SDATEST", -4}}},
        {"72", false, {{"SDATEST", -4}}},
        {"14", false, {{"SDATEST", 4}}},   // signed by its MOVIM row
        {"65", false, {{"SDATEST", -4}}},
        {"99", false, {}},                 // missing from MOVIM: recorded, no balance moves
    };
    const auto antes = contadores();
    for (const EfeitoCodigo& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + (c.servePedido ? " com pedido" : ""));
        LinhaEstoque l = linha(c.codigo, 4);
        l.servePedido = c.servePedido;
        TLancamentoEstoque servico(t());
        servico.Lanca(kDocEstoque, l);
        const auto depois = contadores();
        for (const QString& col : kContadoresEstoque) {
            // A counter missing from variacao is expected to change by 0.
            const auto it = c.variacao.find(col);
            EXPECT_DOUBLE_EQ(depois.at(col) - antes.at(col), it == c.variacao.end() ? 0 : it->second) << col.toStdString();
        }
        // The ledger row is written even for code 99, which moves no balance.
        EXPECT_EQ(movimentos(), 1);
        // The line goes back to the service with the same servePedido, and the reservation it took
        // must return as well.
        servico.Estorna(kDocEstoque, {l});
        EXPECT_EQ(contadores(), antes);
        EXPECT_EQ(movimentos(), 0);
    }
}

// Three documents share number, product and code and differ in kind or in store. Reversing one
// must leave the rows and the balances of the other two alone.
TEST_F(LancamentoEstoqueTest, AReversalTakesBackOnlyItsOwnDocumentsRowsAndOnlyWhatItStillFinds)
{
    const auto antes = contadores();
    // Another kind of document and another store's document with the same number, product and code.
    const DocumentoEstoque outroTipo{"MANUAL", "001", "D1"};
    // Just the document belongs to store 002. Its line still comes from linha() with store 001, so
    // its 4 units leave the same stock row as the others.
    const DocumentoEstoque outraLoja{"VENDA", "002", "D1"};
    LinhaEstoque venda = linha("51", 2);
    venda.servePedido = true;
    TLancamentoEstoque servico(t());
    servico.Lanca(kDocEstoque, venda);
    servico.Lanca(outroTipo, linha("51", 3));
    servico.Lanca(outraLoja, linha("51", 4));
    // The result is the quantity taken back, not the number of rows.
    EXPECT_DOUBLE_EQ(servico.Estorna(kDocEstoque, {venda}), 2);
    // The quantities are cast to integer so that the text carries no decimals, and ordered by key
    // so that it is the same on each run.
    EXPECT_EQ(valor("select list(CHAVEDOC || '=' || QUANTIDADE, ' ') from (select CHAVEDOC, cast(QUANTIDADE as integer) as QUANTIDADE from LANCAMOVIM "
                    "order by CHAVEDOC)"),
              "MANUAL/001/D1=3 VENDA/002/D1=4");
    auto depois = contadores();
    // The exits of 3 and 4 remain: SDATEST is 10 - 7 = 3 and VNDPER is 1 + 7 = 8. PEDCLIE is back
    // at 5 because the reversed sale returned its 2.
    EXPECT_DOUBLE_EQ(depois.at("SDATEST"), antes.at("SDATEST") - 7);
    EXPECT_DOUBLE_EQ(depois.at("VNDPER"), antes.at("VNDPER") + 7);
    EXPECT_DOUBLE_EQ(depois.at("PEDCLIE"), antes.at("PEDCLIE"));

    // A second reversal, or one of a row already deleted in the movement list, finds nothing to take back.
    EXPECT_DOUBLE_EQ(servico.Estorna(kDocEstoque, {venda}), 0);
    const qint64 id = valor("select IDLANCAMOVIM from LANCAMOVIM where CHAVEDOC = 'VENDA/002/D1'").toLongLong();
    // The row is removed behind the document's back. The reversal after it must not give the 4
    // units back a second time.
    ASSERT_TRUE(servico.ExcluiMovimento(id, "ANA"));
    EXPECT_DOUBLE_EQ(servico.Estorna(outraLoja, {linha("51", 4)}), 0);
    // Just the exit of 3 under MANUAL is left, so the balance is 10 - 3 = 7.
    EXPECT_EQ(contadores().at("SDATEST"), antes.at("SDATEST") - 3);
    EXPECT_EQ(movimentos(), 1);
}

// The lines of two documents are interleaved and then reversed document by document, so the
// amounts come back in another order than they went in.
TEST_F(LancamentoEstoqueTest, PostingsAndTheirReversalsBringTheBalancesBackExactly)
{
    // 0,1 + 0,2 − 0,1 − 0,2 in doubles leaves a remainder that the zero and negative checks would see.
    TLancamentoEstoque servico(t());
    // Both documents take lines whose own number is D1; the keys VENDA/001/A and VENDA/001/B keep
    // them apart.
    const DocumentoEstoque a{"VENDA", "001", "A"}, b{"VENDA", "001", "B"};
    servico.Lanca(a, linha("10", 0.1, "VERDE"));
    servico.Lanca(b, linha("10", 0.2, "VERDE"));
    servico.Lanca(a, linha("51", 0.7, "VERDE"));
    // 0.1 + 0.2 - 0.7 in plain doubles falls just short of -0.4. The expected value comes from the
    // database as a double, to be compared with the stored one in the same form.
    EXPECT_EQ(valor("select SDATEST from MERLOJ where COR = 'VERDE'"), valor("select cast(-0.4 as double precision) from RDB$DATABASE"));
    servico.Estorna(a, {linha("10", 0.1, "VERDE"), linha("51", 0.7, "VERDE")});
    servico.Estorna(b, {linha("10", 0.2, "VERDE")});
    // EXPECT_EQ instead of EXPECT_DOUBLE_EQ, because the balance must be zero itself and not
    // merely close to it.
    EXPECT_EQ(contadores("VERDE").at("SDATEST"), 0.0);
    EXPECT_EQ(contadores("VERDE").at("VNDPER"), 0.0);
    // The same check made by the database, where a condition such as SDATEST = 0 leaves no room
    // for a remainder.
    EXPECT_EQ(valor("select count(*) from MERLOJ where COR = 'VERDE' and SDATEST = 0 and VNDPER = 0"), "1");
}

// Two sales are compared: an ordinary one that stamps its stock row, and an imported one that
// carries the same requests and has them ignored.
TEST_F(LancamentoEstoqueTest, ASaleStampsItsDateAndStatusAndAnImportedSaleOnlyItsSales)
{
    LinhaEstoque venda = linha("51", 2);
    venda.inativaNaVenda = true;
    TLancamentoEstoque(t()).Lanca(kDocEstoque, venda);
    // DTULVND takes the date of the line, and inativaNaVenda turns the status from A to I.
    EXPECT_EQ(valor("select DTULVND || ' ' || STATUS from MERLOJ where CDMRC = 'P1' and COR = 'AZUL'"), "2026-12-10 I");

    // servePedido and inativaNaVenda are set on purpose: vendaImportada must win over both,
    // leaving the reservation, the status and the last sale date untouched.
    LinhaEstoque importada = linha("51", 3, "VERDE");
    importada.servePedido = true;
    importada.vendaImportada = true;
    importada.inativaNaVenda = true;
    TLancamentoEstoque(t()).Lanca(kDocEstoque, importada);
    const auto verde = contadores("VERDE");
    EXPECT_DOUBLE_EQ(verde.at("SDATEST"), -3);   // an exit beyond the stock is accepted
    EXPECT_DOUBLE_EQ(verde.at("VNDPER"), 3);
    EXPECT_DOUBLE_EQ(verde.at("PEDCLIE"), 0);
    // coalesce is needed because joining null to text gives null in SQL, and the status would be
    // lost with it.
    EXPECT_EQ(valor("select coalesce(DTULVND, 'nula') || ' ' || STATUS from MERLOJ where COR = 'VERDE'"), "nula A");
}

// The movement and its balance are separate matters: a line without a usable stock row still goes
// to the ledger. criaLinhaDestino is what makes the posting create the row.
TEST_F(LancamentoEstoqueTest, AMissingStockRowOrEmptyVariantRecordsTheMovementAloneUnlessTheDocumentCreatesTheRow)
{
    const auto antes = contadores();
    // P1/AZUL has no stock row in store 002, and naming store 001 as lojaPassiva must not move the
    // balance there either.
    LinhaEstoque outraLoja = linha("04", 7);
    outraLoja.loja = "002";
    outraLoja.lojaPassiva = "001";
    LinhaEstoque semCor = linha("10", 3);
    // A null variant matches no stock row.
    semCor.cor = QVariant();
    TLancamentoEstoque(t()).Lanca(kDocEstoque, {outraLoja, semCor, linha("51", 0)});
    EXPECT_EQ(movimentos(), 3);
    EXPECT_TRUE(contadores("AZUL", "002").empty());
    EXPECT_EQ(contadores(), antes);   // neither the empty variant nor the quantity 0 moves AZUL

    // The same line again, now allowed to create its row. The new balance is 7 and not 14: the
    // first posting, which found no row, is not made up for.
    outraLoja.criaLinhaDestino = true;
    // The number of the line changes, but the document key given to Lanca is still the one used
    // before.
    outraLoja.documento = "D2";
    TLancamentoEstoque(t()).Lanca(kDocEstoque, outraLoja);
    const auto criada = contadores("AZUL", "002");
    ASSERT_FALSE(criada.empty());
    EXPECT_DOUBLE_EQ(criada.at("SDATEST"), 7);
    EXPECT_DOUBLE_EQ(criada.at("PEDCLIE"), 0);
    EXPECT_EQ(valor("select STATUS from MERLOJ where LOJA = '002'"), "A");
}

// Two good lines come before the bad one, so there are balances to put back on two variants when
// the third insert fails.
TEST_F(LancamentoEstoqueTest, AFailureInTheMiddleOfADocumentLeavesEveryBalanceAndTheCallersWorkAsBefore)
{
    // Work of the caller's save before the posting, in the same transaction.
    Query antesDoDocumento(tdb.db());
    // Left uncommitted. Undoing the posting by rolling back the whole transaction would lose this
    // value too, and the check of ESTMIN below would show it.
    antesDoDocumento.setSql("update MERLOJ set ESTMIN = 9 where COR = 'VERDE'");
    antesDoDocumento.execSql();
    const auto azul = contadores();
    const auto verde = contadores("VERDE");
    LinhaEstoque ruim = linha("51", 1);
    ruim.produto = "CODIGO-LONGO-DEMAIS";   // wider than CDMRC: the insert fails
    TLancamentoEstoque servico(t());
    EXPECT_ANY_THROW(servico.Lanca(kDocEstoque, {linha("51", 2), linha("01", 5, "VERDE"), ruim}));
    EXPECT_EQ(contadores(), azul);
    EXPECT_EQ(contadores("VERDE"), verde);
    EXPECT_EQ(movimentos(), 0);
    EXPECT_EQ(valor("select ESTMIN from MERLOJ where COR = 'VERDE'"), "9");
    // The same service posts the next document normally.
    servico.Lanca(kDocEstoque, linha("51", 2));
    // 10 - 2 = 8: nothing of the failed document is left, not even in the state of the service.
    EXPECT_DOUBLE_EQ(contadores().at("SDATEST"), 8);
}

// A second connection plays the other workstation, first with a committed change and then with a
// row it still holds.
TEST_F(LancamentoEstoqueTest, ABalanceKeepsWhatAnotherWorkstationCommittedAndARowItHoldsFailsAtOnce)
{
    auto outra = tdb.connectAgain();
    outra->open();
    // Committed at 10 + 5 = 15. The posting of 2 must start from that value and give 13; writing
    // back a balance worked out from the old 10 would give 8.
    outra->execute("update MERLOJ set SDATEST = SDATEST + 5 where COR = 'AZUL'");
    outra->defaultTransaction().commit();
    TLancamentoEstoque(t()).Lanca(kDocEstoque, linha("51", 2));
    EXPECT_DOUBLE_EQ(contadores().at("SDATEST"), 13);
    // Ends the transaction and frees the stock row, so the other connection can update it next. It
    // also makes the first movement permanent, which is the one counted at the end.
    t().commit();

    outra->execute("update MERLOJ set ESTMIN = 1 where COR = 'AZUL'");   // held, not committed
    // The posting must fail instead of waiting for the other transaction, which this single thread
    // could not end while it waited.
    EXPECT_ANY_THROW(TLancamentoEstoque(t()).Lanca(kDocEstoque, linha("51", 2)));
    EXPECT_EQ(movimentos(), 1);   // the ledger row of the failed line went back with it
    // Frees the held row before the second connection goes away.
    outra->defaultTransaction().rollback();
}

// Each case posts and commits, deletes and rolls back, then deletes for good. It leaves the ledger
// and the audit table empty and the balance at 10 for the next one.
TEST_F(LancamentoEstoqueTest, DeletingOneMovementTakesBackItsBalanceByTheRegisterAndAuditsInTheSameTransaction)
{
    struct Caso { const char* codigo; double variacao; };
    // variacao is the effect of the deletion, so its sign is the opposite of the posting's:
    // removing an exit of 5 gives +5 and removing an entry gives -5. Code 99 moved nothing and has
    // nothing to return.
    const Caso casos[] = {{"51", 5}, {"01", -5}, {"14", -5}, {"99", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        LinhaEstoque l = linha(c.codigo, 5);
        // Under the manual rule the sign comes from the register, as it does for the deletion.
        l.regra = LinhaEstoque::Regra::Manual;
        TLancamentoEstoque(t()).Lanca(kDocEstoque, l);
        // Committed so that the rollback further down undoes the deletion and not the posting with
        // it.
        t().commit();
        const double antes = contadores().at("SDATEST");
        // The highest number belongs to the row just posted, the one movement in the ledger at
        // this point.
        const qint64 id = valor("select max(IDLANCAMOVIM) from LANCAMOVIM").toLongLong();
        const auto excluido = TLancamentoEstoque(t()).ExcluiMovimento(id, "ANA");
        ASSERT_TRUE(excluido);
        EXPECT_EQ(excluido->codigo, c.codigo);
        EXPECT_DOUBLE_EQ(contadores().at("SDATEST") - antes, c.variacao);
        EXPECT_EQ(valor("select TELA || '|' || OBS || '|' || USUARIO from USUARIOFEZ"),
                  QString("Tela Movimentação de estoque|Excluiu o produto P1, Tipo : %1, Qtde 5|ANA").arg(c.codigo));
        // A rollback after the deletion takes the audit row with it, and the other way round.
        t().rollback();
        EXPECT_EQ(movimentos(), 1);
        EXPECT_EQ(valor("select count(*) from USUARIOFEZ"), "0");
        EXPECT_DOUBLE_EQ(contadores().at("SDATEST"), antes);
        // The rolled back row can be deleted again, this time for good.
        ASSERT_TRUE(TLancamentoEstoque(t()).ExcluiMovimento(id, "ANA"));
        t().commit();
        EXPECT_EQ(movimentos(), 0);
        // The audit text is read without a filter, so a row left over from this case could be
        // taken for the next one's.
        tdb.exec("delete from USUARIOFEZ");
    }
    // An unknown number gives an empty result and no exception.
    EXPECT_FALSE(TLancamentoEstoque(t()).ExcluiMovimento(123456, "ANA"));
}

// Most of the rows inserted here exist to be left out. For AZUL in store 001 the ledger counts 8
// in and 3 out, and the movements of store 002 and of the null variant are ignored. Orders count
// while their SITUACAO is P and for their own store: the customers' give (6 - 2) + (1 - null taken
// as 0) = 5 and the supplier's gives 10 - 4 = 6.
TEST_F(LancamentoEstoqueTest, ConsolidatingOneVariantRecomputesItsBalanceAndReservationsFromTheLedgerAndTheOrders)
{
    tdb.exec("insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE) values ('P1', 'AZUL', '001', '01', 8);"
             "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE) values ('P1', 'AZUL', '001', '51', 3);"
             "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE) values ('P1', 'AZUL', '001', '99', 1);"
             "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE) values ('P1', 'AZUL', '002', '01', 50);"
             "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE) values ('P1', null, '001', '01', 50);"
             "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, SITUACAO) values (1, '001', 'P');"
             "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, SITUACAO) values (2, '001', 'C');"
             "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, SITUACAO) values (3, '001', 'A');"
             "insert into CABPEDVENDAS (NPEDIDO, CDLOJA, SITUACAO) values (4, '002', 'P');"
             "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND) values (1, 'P1', 'AZUL', 6, 2);"
             "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND) values (1, 'P1', 'AZUL', 1, null);"
             "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND) values (2, 'P1', 'AZUL', 9, 0);"
             "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND) values (3, 'P1', 'AZUL', 9, 0);"
             "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA, QTATEND) values (4, 'P1', 'AZUL', 9, 0);"
             "insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO) values (1, 7, '001', 'P');"
             "insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO) values (2, 7, '001', 'A');"
             "insert into MERCPEDFORNEC (SEQUENCIA, CDFRN, NPEDIDO, CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND)"
             " values (1, 7, 1, '001', 'P1', 'AZUL', 10, 4);"
             "insert into MERCPEDFORNEC (SEQUENCIA, CDFRN, NPEDIDO, CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND)"
             " values (2, 7, 2, '001', 'P1', 'AZUL', 10, 0)");
    TLancamentoEstoque servico(t());
    servico.ConsolidaRegistro("P1", "AZUL", "001", "ANA");
    // VERDE has no movements and no orders, so it must come out at zero without an error.
    servico.ConsolidaRegistro("P1", "VERDE", "001", "ANA");
    const auto azul = contadores();
    EXPECT_DOUBLE_EQ(azul.at("SDATEST"), 4);   // 8 in, 3 out, the unknown code counted as an exit
    EXPECT_DOUBLE_EQ(azul.at("PEDCLIE"), 5);
    EXPECT_DOUBLE_EQ(azul.at("PEDFORN"), 6);
    // The ledger holds a sale of 3, yet VNDPER keeps its 1: the recalculation covers the balance
    // and the reservations.
    EXPECT_DOUBLE_EQ(azul.at("VNDPER"), 1);    // period counters untouched
    EXPECT_DOUBLE_EQ(contadores("VERDE").at("SDATEST"), 0);
    // Each ConsolidaRegistro leaves an audit row, so there are two with the same text, and first 1
    // takes one of them.
    EXPECT_EQ(valor("select first 1 TELA || '|' || OBS from USUARIOFEZ"), "Produtos|Consolidação de estoque Produto: P1");

    // The store-wide consolidations: the unknown code left out; the reservations from the orders.
    tdb.exec("update MERLOJ set PEDCLIE = 99, PEDFORN = 99");
    // 8 - 3 = 5 here against the 4 of the single variant: the movement of 1 under code 99 is
    // skipped instead of counted as an exit.
    servico.ConsolidaTodas();
    servico.ConsolidaReservasTodas();
    const auto todas = contadores();
    EXPECT_DOUBLE_EQ(todas.at("SDATEST"), 5);
    EXPECT_DOUBLE_EQ(todas.at("PEDCLIE"), 5);
    EXPECT_DOUBLE_EQ(todas.at("PEDFORN"), 6);
    // A variant without orders is brought from 99 down to 0, not passed over.
    EXPECT_DOUBLE_EQ(contadores("VERDE").at("PEDCLIE"), 0);
}

// The purge replaces the movements of a period by one row per variant holding their net quantity,
// so a later recalculation still reaches the same balance.
TEST_F(LancamentoEstoqueTest, CleaningUpAPeriodLeavesAnAdjustmentSoThatTheLedgerStillGivesEachBalance)
{
    // Inside the period AZUL nets 8 - 3 = 5 in and VERDE nets 4 out. The June row and the one of
    // store 002 lie outside the purge. The balance of VERDE is set to -4 to agree with its ledger;
    // that of AZUL already does, 8 - 3 + 5 = 10.
    tdb.exec("insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('P1', 'AZUL', '001', '01', 8, '2026-01-10');"
             "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('P1', 'AZUL', '001', '51', 3, '2026-02-10');"
             "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('P1', 'AZUL', '001', '01', 5, '2026-06-01');"
             "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('P1', 'VERDE', '001', '51', 4, '2026-01-10');"
             "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('P1', 'AZUL', '002', '01', 40, '2026-01-10');"
             "update MERLOJ set SDATEST = -4 where COR = 'VERDE'");
    TLancamentoEstoque(t()).LimpaMovimentacao("001", "001", QDate(2026, 1, 1), QDate(2026, 3, 31), "ANA");
    Query q(tdb.db());
    q.setSql("select COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC, USUARIO from LANCAMOVIM order by COR, LOJAORG, DTMVMRC");
    QStringList linhas;
    // Each row becomes one text joined by bars, so a single comparison covers which rows remain,
    // their order and their contents.
    for (q.open(); !q.eof(); q.next()) {
        QStringList campos;
        for (int i = 0; i < q.fieldCount(); ++i)
            campos << q.field(i).asString();
        linhas << campos.join('|');
    }
    // A net entry becomes code 10 and a net exit code 60, with a positive quantity in both, dated
    // the last day of the period and signed by the user who purged. The rows left alone have no
    // user, hence their empty last field.
    EXPECT_EQ(linhas, (QStringList{"AZUL|001|10|5|2026-03-31|ANA", "AZUL|001|01|5|2026-06-01|",
                                   "AZUL|002|01|40|2026-01-10|", "VERDE|001|60|4|2026-03-31|ANA"}));
    TLancamentoEstoque(t()).ConsolidaTodas();
    // Worked out again from the purged ledger: 5 + 5 = 10 for AZUL and -4 for VERDE.
    EXPECT_DOUBLE_EQ(contadores().at("SDATEST"), 10);
    EXPECT_DOUBLE_EQ(contadores("VERDE").at("SDATEST"), -4);
}

// A type whose E_S is empty must have the same sign wherever a balance is worked out. One
// disagreement would turn the 8 into 12, if it were taken as an entry, or into 10, if it were left
// out.
TEST_F(LancamentoEstoqueTest, ABlankMarkIsAnExitForThePostingTheBalancesTheReportsAndThePurge)
{
    // BL exists in MOVIM with an empty mark, which is not the case of a code missing from the
    // register. The balances go to 0 to agree with the empty ledger.
    tdb.exec("insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('BL', 'SEM SINAL', '');"
             "update MERLOJ set SDATEST = 0");
    TLancamentoEstoque servico(t());
    LinhaEstoque compra = linha("01", 10);
    // Dated in January so that the purge below reaches it; the BL line keeps the December date of
    // linha() and survives.
    compra.data = QDate(2026, 1, 10);
    servico.Lanca(kDocEstoque, compra);
    servico.Lanca(kDocEstoque, linha("BL", 2));
    EXPECT_DOUBLE_EQ(contadores().at("SDATEST"), 8);

    // The balances worked out of the ledger agree with the posting.
    servico.ConsolidaRegistro("P1", "AZUL", "001", "ANA");
    EXPECT_DOUBLE_EQ(contadores().at("SDATEST"), 8);
    servico.ConsolidaTodas();
    EXPECT_DOUBLE_EQ(contadores().at("SDATEST"), 8);
    // Runs one form of the stock-at-a-date query as a derived table and returns its rows as texts.
    // The date is the end of the year, so both movements fall within it.
    const auto naData = [&](EstoqueNaData forma, const QString& colunas) {
        Query q(tdb.db(), t());
        q.setSql("select " + colunas + " from " + SqlEstoqueNaData(forma) + " X where X.CDMRC = 'P1'");
        q.setParam("LOJA", "001");
        q.setParam("DATA", QDate(2026, 12, 31));
        return LinhasDaConsulta(q);
    };
    EXPECT_EQ(naData(EstoqueNaData::PorLinha, "X.COR, X.ESTOQUE"), (QStringList{"AZUL|8"}));
    EXPECT_EQ(naData(EstoqueNaData::PorProdutoAtivo, "X.ESTOQUE"), (QStringList{"8"}));
    EXPECT_EQ(naData(EstoqueNaData::EntradasESaidas, "X.ENTRADAS, X.SAIDAS"), (QStringList{"10|2"}));
    // The reports have their own function for the sign, so it is checked directly as well.
    EXPECT_DOUBLE_EQ(SinalMovimentoRel(""), -1);

    // The purge of January leaves the ledger that still gives 8 with the blank exit in it.
    servico.LimpaMovimentacao("001", "001", QDate(2026, 1, 1), QDate(2026, 1, 31), "ANA");
    // The January entry of 10 was replaced by an adjustment of the same size under code 10; the
    // text reads code=quantity. With the exit of 2 still there, the ledger gives 8 again.
    EXPECT_EQ(valor("select CDMOVIM || '=' || cast(QUANTIDADE as integer) from LANCAMOVIM where COR = 'AZUL' and CDMOVIM <> 'BL'"), "10=10");
    servico.ConsolidaTodas();
    EXPECT_DOUBLE_EQ(contadores().at("SDATEST"), 8);
}

// Seeding may run over a register already in use: it adds the codes that are missing and leaves
// existing rows as the users made them.
TEST_F(LancamentoEstoqueTest, SeedingKeepsTheCodesTheUsersChangedAndTheReservedCodesAreTheTwentyEight)
{
    // One seeded code is altered and another removed, to tell keeping from restoring: 51 must stay
    // an entry, while 54 must come back as an exit.
    tdb.exec("update MOVIM set E_S = 'E', DESCRMOVIM = 'MINHA VENDA' where CDMOVIM = '51'; delete from MOVIM where CDMOVIM = '54'");
    SemeiaTiposDeMovimentacao(t());
    EXPECT_EQ(valor("select DESCRMOVIM || E_S from MOVIM where CDMOVIM = '51'"), "MINHA VENDAE");
    EXPECT_EQ(valor("select E_S from MOVIM where CDMOVIM = '54'"), "S");
    EXPECT_EQ(CodigosMovimReservados().size(), 28);
    for (const char* c : {"00", "09", "13", "49", "62"})
        EXPECT_TRUE(CodigoMovimReservado(c)) << c;
    // A code is compared as written: "5" without its leading zero is not a reserved code.
    for (const char* c : {"14", "48", "63", "5"})
        EXPECT_FALSE(CodigoMovimReservado(c)) << c;
    // The document rule keeps the system's sign of its own codes; the register's sign is the manual rule's.
    TLancamentoEstoque servico(t());
    // The register now says E for 51. The document rule still answers exit, while the manual rule
    // follows the register and answers entry.
    EXPECT_EQ(servico.Sentido("51"), SentidoMovimento::Saida);
    EXPECT_EQ(servico.Sentido("51", LinhaEstoque::Regra::Manual), SentidoMovimento::Entrada);
}

} // namespace
