// The purchase-order quantity rules on a real database: a line served by a delivery, the header's
// situation from all its lines, and the store's on-order balance changed by a signed difference.
#include "purchases/RegrasPedidosFornecedor.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Every test starts from the same seeded order 100 of store 001, with line P1 at 4 of 10 served
// and line P2 at 0 of 3. The rules write in the database's default transaction and linha reads the
// rows back before any commit, so the expected values are the uncommitted state.
class RegrasPedidosFornecedorTest : public ::testing::Test {
protected:
    RegrasPedidosFornecedorTest()
    {
        // P1's balance of 6 in store 001 is the 10 ordered less the 4 served. Store 002 holds 40
        // of the same product and colour, so a rule that forgot the store would show up there.
        tdb.exec("insert into MERCAD (CDMRC, DESCRMERC) values ('P1', 'PARAFUSO');"
                 "insert into MERCAD (CDMRC, DESCRMERC) values ('P2', 'PORCA');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, PEDFORN) values ('P1', 'AZUL', '001', 6);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, PEDFORN) values ('P1', 'AZUL', '002', 40);"
                 "insert into MERLOJ (CDMRC, COR, LOJA) values ('P2', '', '001');"
                 "insert into CABPEDFORN (NPEDIDO, CDFRN, CDLOJA, SITUACAO) values (100, 10, '001', 'P');"
                 "insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND, SITUACAO)"
                 " values (100, 10, '001', 'P1', 'AZUL', 10, 4, 'P');"
                 "insert into MERCPEDFORNEC (NPEDIDO, CDFRN, CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND, SITUACAO)"
                 " values (100, 10, '001', 'P2', '', 3, 0, 'P')");
    }
    // Reads just the first row of the result and joins its columns with '|'. A null becomes
    // "<null>", which keeps it apart from an empty string.
    QString linha(const QString& sql)
    {
        Query q(tdb.db());
        q.setSql(sql);
        q.open();
        QStringList c;
        for (int i = 0; i < q.fieldCount(); ++i)
            c << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
        return c.join(QLatin1Char('|'));
    }
    TestDatabase tdb;
};

TEST_F(RegrasPedidosFornecedorTest, ADeliveryServesTheLineAndLeavesTheBalanceToTheStockEntry)
{
    struct Caso {
        double recebido;
        const char* esperado;   // QUANTATEND|SITUACAO|PEDFORN of store 001 (unchanged)
    };
    // A line of 10 with 4 served: an over-delivered line stays pending.
    const Caso casos[] = {{6, "10|A|6"}, {5, "9|P|6"}, {7, "11|P|6"}};
    // From 4 served, 6 more give 10 of 10 and "A", 5 give 9 and "P", and 7 give 11, which no
    // longer equals the order and is "P" again.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.recebido);
        Transaction& t = tdb.db().defaultTransaction();
        EXPECT_TRUE(AtendeItemPedidoFornecedor(t, 100, "001", "P1", "AZUL", c.recebido, QDate(2026, 3, 2)));
        EXPECT_EQ(linha("select m.QUANTATEND, m.SITUACAO, l.PEDFORN from MERCPEDFORNEC m join MERLOJ l on l.CDMRC = m.CDMRC"
                        " and l.COR = m.COR and l.LOJA = m.CDLOJA where m.CDMRC = 'P1'"),
                  c.esperado);
        EXPECT_EQ(linha("select PEDFORN from MERLOJ where CDMRC = 'P1' and LOJA = '002'"), "40");
        // Puts the line back to 4 served. Without it the second case would start from 10 and end
        // at 15 instead of 9.
        t.rollback();
    }
    // No such line: nothing written.
    Transaction& t = tdb.db().defaultTransaction();
    // P1 exists on the order only in AZUL, so the colour is part of what identifies a line.
    EXPECT_FALSE(AtendeItemPedidoFornecedor(t, 100, "001", "P1", "VERDE", 1, QDate(2026, 3, 2)));
    EXPECT_EQ(linha("select PEDFORN from MERLOJ where CDMRC = 'P1' and LOJA = '001'"), "6");
}

TEST_F(RegrasPedidosFornecedorTest, TheHeaderIsServedOnlyWhenEveryLineIs)
{
    Transaction& t = tdb.db().defaultTransaction();
    // P1 reaches 4 + 6 = 10 and is served, while P2 still has 0 of 3.
    AtendeItemPedidoFornecedor(t, 100, "001", "P1", "AZUL", 6, QDate(2026, 3, 2));
    EXPECT_EQ(AtualizaSituacaoPedidoFornecedor(t, 100), "P") << "the line the purchase did not touch is pending";
    AtendeItemPedidoFornecedor(t, 100, "001", "P2", "", 3, QDate(2026, 3, 2));
    EXPECT_EQ(AtualizaSituacaoPedidoFornecedor(t, 100), "A");
    EXPECT_EQ(linha("select SITUACAO from CABPEDFORN where NPEDIDO = 100"), "A");
    // A delivery given back reopens it.
    AtendeItemPedidoFornecedor(t, 100, "001", "P2", "", -3, QDate(2026, 3, 2));
    // 3 - 3 = 0 served, so the negative quantity reopens the line and the header follows at its
    // next update.
    EXPECT_EQ(AtualizaSituacaoPedidoFornecedor(t, 100), "P");
    EXPECT_EQ(linha("select QUANTATEND, SITUACAO from MERCPEDFORNEC where CDMRC = 'P2'"), "0|P");
    // An order number that does not exist gives an empty situation.
    EXPECT_EQ(AtualizaSituacaoPedidoFornecedor(t, 999), "");
}

TEST_F(RegrasPedidosFornecedorTest, TheOnOrderBalanceAddsTheDifferenceAndSetsTheExpectedDate)
{
    Transaction& t = tdb.db().defaultTransaction();
    // 5 and then -2 leave 3. The second call passes no date, and the date set by the first one
    // stays.
    SomaPedidoFornecedorLoja(t, "001", "P2", "", 5, QDate(2026, 4, 1));
    SomaPedidoFornecedorLoja(t, "001", "P2", "", -2);
    EXPECT_EQ(linha("select PEDFORN, DTPREV from MERLOJ where CDMRC = 'P2'"), "3|2026-04-01");
}

} // namespace
