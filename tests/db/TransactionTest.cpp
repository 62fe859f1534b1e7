// Commit and rollback points, and what a second connection sees, on a real database.
#include "db/DbError.h"
#include "db/Savepoint.h"
#include "db/Query.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace {

// Counts through the default transaction of the connection, so it sees that connection's own
// uncommitted rows and starts the transaction if none is active. The condition is pasted into the
// statement and must be SQL written in the test.
int countRows(Database& db, const QString& where = QString())
{
    Query q(db);
    q.setSql("select count(*) from C" + (where.isEmpty() ? QString() : " where " + where));
    q.open();
    return q.field(0).asInteger();
}

class TransactionTest : public ::testing::Test {
protected:
    // Row 1 is the starting point of the tests: the counts they expect include it.
    TransactionTest() : tdb(false)
    {
        tdb.exec("create table C (ID integer not null primary key, V varchar(20));"
                 "insert into C values (1, 'um');");
    }
    // Leaves the row uncommitted; committing or rolling back is up to the test. Using an ID twice
    // violates the primary key, which the savepoint test relies on.
    void insertRow(int id)
    {
        Query q(tdb.db());
        q.setSql("insert into C (ID, V) values (:ID, :V)");
        q.setParam("ID", id);
        q.setParam("V", "novo");
        q.execSql();
    }
    TestDatabase tdb;
};

TEST_F(TransactionTest, StartsByItselfAtTheFirstStatement)
{
    Transaction& tr = tdb.db().defaultTransaction();
    // Ends whatever may be active, so that the next insert is clearly what starts the transaction.
    tr.commit();
    EXPECT_FALSE(tr.active());
    insertRow(2);
    EXPECT_TRUE(tr.active());
}

TEST_F(TransactionTest, CommitRetainingStaysActiveAndIsSeenByAnotherConnection)
{
    auto other = tdb.connectAgain();
    insertRow(2);
    EXPECT_EQ(countRows(*other), 1);           // not yet committed
    // Opened before the commit on purpose: the checks below need a cursor that has lived through
    // it.
    Query open(tdb.db());
    open.setSql("select ID from C order by ID");
    open.open();
    tdb.db().defaultTransaction().commitRetaining();
    EXPECT_TRUE(tdb.db().defaultTransaction().active());
    EXPECT_TRUE(open.active());                // a retained commit keeps cursors
    EXPECT_EQ(open.recordCount(), 2);
    EXPECT_EQ(countRows(*other), 2);           // read committed on the other side
}

TEST_F(TransactionTest, RollbackRetainingUndoesEverythingSinceTheLastCommitPoint)
{
    Transaction& tr = tdb.db().defaultTransaction();
    insertRow(2);
    tr.commitRetaining();
    insertRow(3);
    tdb.db().execute("update C set V = 'mudado'");
    tr.rollbackRetaining();
    EXPECT_TRUE(tr.active());
    // Rows 1 and 2 were behind the commit point and stay; row 3 and the update came after it and
    // are gone.
    EXPECT_EQ(countRows(tdb.db()), 2);
    EXPECT_EQ(countRows(tdb.db(), "V = 'mudado'"), 0);
}

TEST_F(TransactionTest, HardRollbackEndsTheTransactionAndClosesItsQueries)
{
    Transaction& tr = tdb.db().defaultTransaction();
    Query q(tdb.db());
    q.setSql("select * from C");
    q.open();
    insertRow(2);
    tr.rollback();
    EXPECT_FALSE(tr.active());
    EXPECT_FALSE(q.active());
    // The count starts a new transaction by itself and finds only row 1.
    EXPECT_EQ(countRows(tdb.db()), 1);
}

TEST_F(TransactionTest, ConflictingUpdateFailsAtOnceWithoutWaiting)
{
    auto other = tdb.connectAgain();
    Query theirs(*other);
    theirs.setSql("update C set V = 'deles' where ID = 1");
    theirs.execSql();                          // changed, not committed
    QElapsedTimer timer;
    timer.start();
    try {
        // The other connection commits only at the end of this test, in the same thread. An update
        // that waited for it would therefore hang for good instead of merely being slow.
        tdb.db().execute("update C set V = 'meu' where ID = 1");
        FAIL() << "the update did not fail";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
    }
    EXPECT_LT(timer.elapsed(), 2000);
    // Reading never waits and sees the committed value.
    Query mine(tdb.db());
    mine.setSql("select V from C where ID = 1");
    mine.open();
    EXPECT_EQ(mine.field(0).asString(), "um");
    other->defaultTransaction().commit();
}

TEST_F(TransactionTest, SecondConnectionHasItsOwnTransaction)
{
    auto second = tdb.connectAgain();
    Transaction own(*second);
    // The query is tied to own, so its insert must leave the connection's default transaction
    // untouched.
    Query q(*second, own);
    q.setSql("insert into C values (5, 'b2')");
    q.execSql();
    EXPECT_TRUE(own.active());
    EXPECT_FALSE(second->defaultTransaction().active());
    own.commit();
    EXPECT_EQ(countRows(tdb.db()), 2);
}

TEST_F(TransactionTest, ConnectionTestAndReopen)
{
    Database& db = tdb.db();
    EXPECT_TRUE(db.testConnection());
    db.close();
    EXPECT_FALSE(db.connected());
    // The check reports the closed connection and does not open it; only the statement below does
    // that.
    EXPECT_FALSE(db.testConnection());
    // Any statement opens the connection again.
    EXPECT_EQ(countRows(db), 1);
    EXPECT_TRUE(db.connected());

    Database missing;
    missing.setDatabaseName(tdb.path() + ".nao-existe");
    missing.setUserName(TestDatabase::user());
    // A file that does not exist must fail at open and leave the object unconnected.
    EXPECT_THROW(missing.open(), DbError);
    EXPECT_FALSE(missing.connected());
}

// Another workstation (an administrator, a network failure) ends this connection's attachment.
void dropAttachmentsOf(const TestDatabase& tdb)
{
    auto admin = tdb.connectAgain();
    // The condition spares only the admin connection itself, so the fixture's attachment goes
    // along with any other.
    admin->execute("delete from mon$attachments where mon$attachment_id <> current_connection");
    admin->defaultTransaction().commit();
}

TEST_F(TransactionTest, WorkLostWithItsConnectionIsNeverCommittedByALaterStatement)
{
    Database& db = tdb.db();
    Transaction& tr = db.defaultTransaction();
    insertRow(2);   // the first half of a save
    dropAttachmentsOf(tdb);
    EXPECT_FALSE(db.testConnection());   // the connection check notices and drops it
    db.open();                           // and the reconnection comes in the middle of the save
    // The transaction is lost but still counts as active. That keeps the next statement from
    // quietly starting a new one, which would save the second half of the work without the first.
    EXPECT_TRUE(tr.lost());
    EXPECT_TRUE(tr.active());
    // The rest of the save does not run on a new transaction, nor does its commit pretend.
    EXPECT_THROW(insertRow(3), DbError);
    try {
        tr.commitRetaining();
        ADD_FAILURE() << "a lost transaction was committed";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isConnectionLost());
        EXPECT_FALSE(e.userMessage().isEmpty());
    }
    // Rolling back acknowledges the loss; work goes on.
    tr.rollbackRetaining();
    EXPECT_FALSE(tr.lost());
    insertRow(4);
    tr.commit();
    auto other = tdb.connectAgain();
    Query q(*other);
    q.setSql("select list(ID, ',') from (select ID from C order by ID)");
    q.open();
    // Row 2 went with the attachment, row 3 was refused, and row 4 came after the rollback, so 1
    // and 4 remain.
    EXPECT_EQ(q.field(0).asString(), "1,4");
}

TEST_F(TransactionTest, AStatementRerunOnADroppedAttachmentFailsAsADatabaseError)
{
    // A Firebird blob is created before the statement that stores it runs, so with text bound to a
    // blob column a dead attachment can already be met while the values are prepared.
    tdb.exec("create table NOTA (ID integer, OBS blob sub_type 0)");
    Query q(tdb.db());
    q.setSql("insert into NOTA (ID, OBS) values (:ID, :OBS)");
    q.setParam("ID", 1);
    q.setParam("OBS", QStringLiteral("primeira"));
    q.execSql();
    // The retained commit leaves the transaction active, so the statement is run again under the
    // same transaction whose attachment is about to go.
    tdb.db().defaultTransaction().commitRetaining();
    dropAttachmentsOf(tdb);
    // The prepared statement is run again without any connection check in between.
    q.setParam("ID", 2);
    EXPECT_THROW(q.execSql(), DbError);
    EXPECT_THROW(tdb.db().defaultTransaction().commitRetaining(), DbError);
}

// A connection lost under work that writes lost a save; under a read, only the read failed, and
// the words the clerk reads say so.
TEST_F(TransactionTest, ALostConnectionIsASavesOnlyWhereTheWorkWrites)
{
    // The third case is the telling one: its statement only reads, but an insert is pending in the
    // same transaction, so the loss counts as a lost save.
    const struct {
        const char* caso;
        bool escreveuAntes;
        const char* sql;
        bool daGravacao;
    } casos[] = {
        {"leitura", false, "select count(*) from C", false},
        {"gravação", false, "insert into C (ID) values (7)", true},
        {"leitura no meio de uma gravação", true, "select count(*) from C", true},
    };
    Database& db = tdb.db();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each round begins by connecting again, because the previous one ended with its
        // attachment dropped.
        db.open();
        if (c.escreveuAntes)
            insertRow(5);
        dropAttachmentsOf(tdb);
        Query q(db);
        q.setSql(c.sql);
        try {
            q.execSql();
            ADD_FAILURE() << "the statement ran on a dropped attachment";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isConnectionLost()) << e.message().toStdString();
            EXPECT_EQ(e.duringWrite(), c.daGravacao);
            EXPECT_EQ(e.userMessage().contains(QStringLiteral("nada desta gravação foi salvo")), c.daGravacao)
                << e.userMessage().toStdString();
        }
        try {
            // The rollback clears the lost state before the next round. An error from it is
            // ignored, since the attachment it would speak to is already gone.
            db.defaultTransaction().rollback();
        } catch (const DbError&) {
        }
        EXPECT_FALSE(db.testConnection());
    }
    // Neither row 5 nor row 7 outlived its connection.
    EXPECT_EQ(countRows(db), 1);
}

TEST_F(TransactionTest, ClosingRollsBackWhatIsUncommitted)
{
    insertRow(2);
    // The count below opens the connection again and finds only the committed row 1.
    tdb.db().close();
    EXPECT_EQ(countRows(tdb.db()), 1);
}

TEST_F(TransactionTest, ASavepointTakesBackOnlyTheWorkSinceItWasSetAndNests)
{
    insertRow(2);                                   // earlier work of the same transaction
    // DENTRO ends well, but its row 4 still belongs to the work of FORA. The second insert of 3
    // fails, FORA is taken back with both rows, and the error goes on to the caller.
    EXPECT_THROW(EmSavepoint(tdb.db().defaultTransaction(), "FORA", [&] {
                     insertRow(3);
                     EmSavepoint(tdb.db().defaultTransaction(), "DENTRO", [&] { insertRow(4); });
                     insertRow(3);                  // key violation
                 }),
                 DbError);
    EXPECT_EQ(countRows(tdb.db()), 2);              // 3 and 4 gone, 2 kept
    // On success the result of the function is handed through and row 5 stays, so rows 1, 2 and 5
    // are there after the commit.
    EXPECT_EQ(EmSavepoint(tdb.db().defaultTransaction(), "FORA", [&] {
                  insertRow(5);
                  return 7;
              }),
              7);
    tdb.db().defaultTransaction().commit();
    EXPECT_EQ(countRows(tdb.db()), 3);
    // A savepoint name is part of the statement text and cannot be bound, so one that is not a
    // plain name is refused.
    EXPECT_THROW(Savepoint(tdb.db().defaultTransaction(), "X; drop table C"), DbError);
}

} // namespace
