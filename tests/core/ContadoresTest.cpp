// The configuration row's counters: one number per save across workstations, given back by a
// failed save, and nothing but the counters addressed.
#include "core/Contadores.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

int lido(Database& db, const char* coluna)
{
    Query q(db);
    q.setSql(QStringLiteral("select %1 from CONFIG").arg(coluna));
    q.open();
    return q.field(0).asInteger();
}

TEST(Contadores, TwoWorkstationsNeverShareANumberAndAFailedSaveGivesItsNumberBack)
{
    TestDatabase tdb;
    tdb.exec("insert into CONFIG (SEQAGENDA, SEQPROD, SEQREF) values (41, 7, null)");
    auto outra = tdb.connectAgain();

    Transaction a(tdb.db());
    a.start();
    EXPECT_EQ(AvancaContador(a, "SEQAGENDA"), 42);
    EXPECT_EQ(AvancaContador(a, "seqprod"), 8);
    EXPECT_EQ(AvancaContador(a, "SEQREF"), 1);   // an empty counter starts at 1
    a.commit();

    Transaction b(*outra);
    b.start();
    EXPECT_EQ(AvancaContador(b, "SEQAGENDA"), 43);
    b.rollback();   // the save failed: its number is given back

    Transaction c(*outra);
    c.start();
    EXPECT_EQ(AvancaContador(c, "SEQAGENDA"), 43);
    c.commit();
    EXPECT_EQ(lido(tdb.db(), "SEQAGENDA"), 43);
}

TEST(Contadores, RefusesWhatIsNotACounterAndAMissingRow)
{
    TestDatabase tdb;
    Transaction t(tdb.db());
    t.start();
    EXPECT_THROW(AvancaContador(t, "SEQAGENDA"), std::runtime_error);   // no configuration row
    EXPECT_THROW(AvancaContador(t, "SEQAGENDA = 0, SEQPROD"), std::invalid_argument);
    EXPECT_THROW(AvancaContador(t, "CDLOJA"), std::invalid_argument);
    t.rollback();
}

} // namespace
