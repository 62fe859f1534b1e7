// Editable queries writing through their update statements, against a real embedded database.
#include "db/DataSetModel.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Drives an editable query against a small ITEM table and checks that edits, inserts and deletes
// reach the database through the statements of an UpdateSql object. The fixture builds the table
// with two rows and ties the statements to q. The tests then change rows through q and compare two
// views: what q shows, and what a second query reads from the table. With cached updates off a
// post writes at once; with them on the two views differ until applyUpdates. A failed write has to
// leave the typed values in place.
class UpdateSqlTest : public ::testing::Test {
protected:
    UpdateSqlTest() : tdb(false)
    {
        // The trigger body holds semicolons of its own, so the script switches its terminator to ^
        // around it. The trigger sets VERSAO to 1 on insert and adds 1 on update, and ORIGEM has a
        // default; no statement of the fixture writes either column, so their values come from the
        // server.
        tdb.exec(QStringLiteral(
            "create table ITEM (NUM integer not null, SEQ integer not null, NOME varchar(20), VALOR numeric(15,2),"
            " ORIGEM varchar(10) default 'padrao', VERSAO integer, constraint PK_ITEM primary key (NUM, SEQ));"
            "set term ^ ;"
            "create trigger ITEM_VERSAO for ITEM before insert or update as begin"
            " if (inserting) then new.VERSAO = 1; else new.VERSAO = old.VERSAO + 1; end^"
            "set term ; ^"
            "insert into ITEM (NUM, SEQ, NOME, VALOR) values (1, 1, 'um', 10);"
            "insert into ITEM (NUM, SEQ, NOME, VALOR) values (1, 2, 'dois', 20);"));
        // The OLD_ parameters carry the key as it was read and the plain ones the new values, so
        // an edit that changes NUM or SEQ still finds its row.
        upd.modifySql() << "update ITEM set NUM = :NUM, SEQ = :SEQ, NOME = :NOME, VALOR = :VALOR"
                        << "where NUM = :OLD_NUM and SEQ = :OLD_SEQ";
        upd.insertSql() << "insert into ITEM (NUM, SEQ, NOME, VALOR) values (:NUM, :SEQ, :NOME, :VALOR)";
        upd.deleteSql() << "delete from ITEM where NUM = :OLD_NUM and SEQ = :OLD_SEQ";
        q.setObjectName("Qr_Item");
        q.setSql("select * from ITEM order by NUM, SEQ");
        q.setUpdateObject(&upd);
    }
    // The rows as the database holds them (in the query's transaction), and as the query shows them.
    QStringList stored()
    {
        // A separate query, so that reading the table does not move q or touch its edit state and
        // waiting rows.
        Query r(tdb.db());
        r.setSql("select NUM, SEQ, NOME from ITEM order by NUM, SEQ");
        r.open();
        return rowsOf(r);
    }
    // Walks the query to its end and leaves it there. Because shown() does this to q itself, a
    // test has to place q again before it edits or deletes a particular row.
    static QStringList rowsOf(Query& r)
    {
        QStringList out;
        for (r.first(); !r.eof(); r.next())
            out << QStringLiteral("%1/%2 %3").arg(r.fieldByName("NUM").asString(), r.fieldByName("SEQ").asString(),
                                                  r.fieldByName("NOME").asString());
        return out;
    }
    QStringList shown() { return rowsOf(q); }
    // The query must already be editing or inserting, as assigning a field while browsing throws.
    // VALOR is left unassigned.
    void set(int num, int seq, const char* nome)
    {
        q.fieldByName("NUM") = num;
        q.fieldByName("SEQ") = seq;
        q.fieldByName("NOME") = QString::fromUtf8(nome);
    }
    TestDatabase tdb;
    UpdateSql upd;
    // Declared last and so destroyed first: it uses the database of tdb and holds a pointer to
    // upd, and both must outlive it.
    Query q{tdb.db()};
};

// Goes through the three kinds of change with caching off, so that the table can be compared
// straight after each post.
TEST_F(UpdateSqlTest, EditInsertAndDeleteWriteThroughAndTheGridFollows)
{
    q.addCalcField("DOBRO", FieldType::Float);
    q.setOnCalcFields([](DataSet& ds) { ds.fieldByName("DOBRO") = ds.fieldByName("VALOR").asFloat() * 2; });
    q.open();
    // The model is not reloaded anywhere below; its row counts and texts have to follow the
    // query's changes.
    DataSetModel model(&q);

    q.edit();
    EXPECT_EQ(q.state(), Query::State::Edit);
    q.fieldByName("NOME") = "UM";
    q.fieldByName("VALOR") = 15;
    EXPECT_EQ(q.fieldByName("NOME").asString(), "UM");   // the typed value, before the post
    q.post();
    EXPECT_EQ(q.state(), Query::State::Browse);
    EXPECT_EQ(stored(), (QStringList{"1/1 UM", "1/2 dois"}));
    // The post recalculates the computed field: VALOR went from 10 to 15, so DOBRO is 30 and no
    // longer 20.
    EXPECT_DOUBLE_EQ(q.fieldByName("DOBRO").asFloat(), 30.0);
    EXPECT_EQ(model.data(model.index(0, q.fieldByName("NOME").index())).toString(), "UM");

    q.append();
    set(2, 1, "tres");
    q.post();
    // Record numbers count from 0, so the row appended after two others is number 2.
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(model.rowCount(), 3);
    q.moveTo(1);
    q.insert();                        // before the current row
    set(1, 9, "meio");
    q.post();
    EXPECT_EQ(q.recNo(), 1);
    // The query keeps a new row where it was inserted and does not sort it again, so 1/9 stands
    // before 1/2 here, while the ordered read of the table puts it after.
    EXPECT_EQ(shown(), (QStringList{"1/1 UM", "1/9 meio", "1/2 dois", "2/1 tres"}));
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(stored(), (QStringList{"1/1 UM", "1/2 dois", "1/9 meio", "2/1 tres"}));

    q.moveTo(1);
    q.deleteRecord();
    EXPECT_EQ(q.fieldByName("NOME").asString(), "dois");   // the next row becomes current
    EXPECT_EQ(model.rowCount(), 3);
    // Deleting the last row leaves no next one to move to, so the row before it becomes current.
    q.last();
    q.deleteRecord();
    EXPECT_EQ(q.fieldByName("NOME").asString(), "dois");
    EXPECT_EQ(stored(), (QStringList{"1/1 UM", "1/2 dois"}));
    EXPECT_EQ(shown(), stored());
}

TEST_F(UpdateSqlTest, ANewRowIsNotMetAgainByTheOpenCursor)
{
    // The loop adds the rows 10 to 299, which makes 290, or 292 with the two of the fixture.
    tdb.exec("set term ^ ;"
             "execute block as declare i integer = 10; begin while (i < 300) do begin "
             "insert into ITEM (NUM, SEQ) values (:i, 1); i = i + 1; end end^"
             "set term ; ^");
    q.setSql("select * from ITEM");   // natural order: a new row could come at the end of the scan
    q.open();
    // Rows must still be waiting on the server, or the cursor could not meet the new one and the
    // test would prove nothing.
    ASSERT_FALSE(q.allFetched());
    q.append();
    set(5000, 1, "novo");
    q.post();
    // 292 rows and the new one. A total of 294 would mean that the scan had returned the new row a
    // second time.
    EXPECT_EQ(q.recordCount(), 293);
    EXPECT_TRUE(q.locate("NUM", 5000));
    EXPECT_EQ(q.recNo(), 292);
}

TEST_F(UpdateSqlTest, KeyChangesAreAddressedByTheValuesAsRead)
{
    q.open();
    q.edit();
    q.fieldByName("SEQ") = 5;
    q.post();
    EXPECT_EQ(stored(), (QStringList{"1/2 dois", "1/5 um"}));
    // The posted values are what the next edit reads as old.
    q.edit();
    // The update must now look for SEQ 5. With the first value, 1, still held as old, it would
    // match no row.
    q.fieldByName("SEQ") = 6;
    q.fieldByName("NOME") = "seis";
    q.post();
    EXPECT_EQ(stored(), (QStringList{"1/2 dois", "1/6 seis"}));
}

TEST_F(UpdateSqlTest, CancelAndFailedPostsLoseNothing)
{
    q.open();
    q.edit();
    q.fieldByName("NOME") = "xx";
    q.cancel();
    EXPECT_EQ(q.state(), Query::State::Browse);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "um");
    EXPECT_THROW(q.fieldByName("NOME") = "yy", DbError);   // not editing

    struct Case {
        const char* what;
        std::function<void()> prepare;   // puts the query editing, with a value that will fail
        // The state that the failed post must leave the query in.
        Query::State state;
        const char* message;             // part of the error
    };
    // The second case deletes the row after the edit has begun, so its update finds nothing to
    // change. In the last one the insert itself succeeds and the re-read names a column that does
    // not exist, so the insert has to be taken back.
    const Case cases[] = {
        {"duplicate key",
         [&] { q.append(); set(1, 2, "dup"); }, Query::State::Insert, "PK_ITEM"},
        {"row gone meanwhile",
         [&] { q.first(); q.edit(); q.fieldByName("NOME") = "dup"; tdb.db().execute("delete from ITEM where SEQ = 1"); },
         Query::State::Edit, "não foi gravado"},
        {"no update object",
         [&] { q.setUpdateObject(nullptr); q.first(); q.edit(); q.fieldByName("NOME") = "dup"; },
         Query::State::Edit, "não tem comandos de gravação"},
        {"re-read fails after the write",
         [&] { upd.refreshSql() << "select NAO_EXISTE from ITEM"; q.append(); set(3, 1, "dup"); },
         Query::State::Insert, "NAO_EXISTE"},
    };
    // Every round starts from the same two rows, with the update object back in place and no
    // refresh statement, because a case may have changed any of these.
    for (const Case& c : cases) {
        tdb.exec("delete from ITEM; insert into ITEM (NUM, SEQ, NOME) values (1, 1, 'um');"
                 "insert into ITEM (NUM, SEQ, NOME) values (1, 2, 'dois')");
        upd.refreshSql().clear();
        q.setUpdateObject(&upd);
        q.open();
        const QStringList before = stored();
        c.prepare();
        try {
            q.post();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << c.what << ": " << e.message().toStdString();
        }
        EXPECT_EQ(q.state(), c.state) << c.what;
        EXPECT_EQ(q.fieldByName("NOME").asString(), "dup") << c.what;
        // The edit cases are left out because one of them deletes a row itself, after the rows in
        // before were read.
        if (c.state == Query::State::Insert) {
            EXPECT_EQ(stored(), before) << c.what;
        }
        q.cancel();
    }
    // The typed row, mended, goes through.
    upd.refreshSql().clear();
    q.append();
    set(1, 2, "dup");
    EXPECT_THROW(q.post(), DbError);
    // Changing SEQ is enough: the failed post kept the rest of the typed row.
    q.fieldByName("SEQ") = 3;
    q.post();
    EXPECT_EQ(stored(), (QStringList{"1/1 um", "1/2 dois", "1/3 dup"}));
}

TEST_F(UpdateSqlTest, TypedReadsSeeTheEditBufferAndTheRowsWaitingToBeApplied)
{
    q.setCachedUpdates(true);
    q.open();
    q.edit();
    q.fieldByName("NOME") = "novo";
    q.fieldByName("VALOR") = QVariant();
    // While edited, the fields read what was typed, not the bytes the server sent.
    EXPECT_EQ(q.fieldByName("NOME").asString(), "novo");
    EXPECT_TRUE(q.fieldByName("VALOR").isNull());
    // A null reads as zero with the column's two decimals; the arguments are the unscaled number
    // and the scale, so Decimal(2000, 2) below is 20.00.
    EXPECT_EQ(q.fieldByName("VALOR").asDecimal(), Decimal(0, 2));
    q.post();
    // Leaving the row and coming back makes the reads below come from the cached row and not from
    // the edit buffer.
    q.next();
    q.prior();
    // Posted but not applied: the row waiting for the database is what is read.
    EXPECT_EQ(q.fieldByName("NOME").asString(), "novo");
    EXPECT_TRUE(q.fieldByName("VALOR").isNull());
    EXPECT_EQ(q.fieldByName("SEQ").asInt64(), 1);
    q.next();
    EXPECT_EQ(q.fieldByName("NOME").asString(), "dois");
    EXPECT_EQ(q.fieldByName("VALOR").asDecimal(), Decimal(2000, 2));
    q.cancelUpdates();
}

TEST_F(UpdateSqlTest, CachedUpdatesWaitForApplyAndAFailedApplyKeepsThemAll)
{
    q.setCachedUpdates(true);
    q.open();
    q.edit();
    q.fieldByName("NOME") = "UM";
    q.post();
    q.append();
    set(2, 1, "tres");
    q.post();
    q.moveTo(1);
    q.deleteRecord();
    const QStringList edited{"1/1 UM", "2/1 tres"};
    EXPECT_EQ(shown(), edited);
    EXPECT_EQ(stored(), (QStringList{"1/1 um", "1/2 dois"}));
    EXPECT_TRUE(q.updatesPending());
    q.applyUpdates();
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(stored(), edited);

    // The second change fails: the first is taken back, and all stay cached.
    q.first();
    q.edit();
    q.fieldByName("NOME") = "mudou";
    q.post();
    // The key 2/1 is already taken, but with caching on the post does not reach the database, so
    // the clash appears at applyUpdates.
    q.append();
    set(2, 1, "repetido");
    q.post();
    // The inner catch checks the message and throws again, so that the macro can still check the
    // type.
    EXPECT_THROW(
        {
            try {
                q.applyUpdates();
            } catch (const DbError& e) {
                EXPECT_TRUE(e.message().contains("PK_ITEM")) << e.message().toStdString();
                throw;
            }
        },
        DbError);
    EXPECT_EQ(stored(), edited);
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(shown(), (QStringList{"1/1 mudou", "2/1 tres", "2/1 repetido"}));
    // Caching cannot be switched off while changes wait.
    EXPECT_THROW(q.setCachedUpdates(false), DbError);
    q.cancelUpdates();
    EXPECT_EQ(shown(), edited);
    EXPECT_FALSE(q.updatesPending());

    // Deleted and edited rows come back on cancel, in their places.
    q.first();
    q.deleteRecord();
    // The delete made 2/1 current, so the cancel has a deleted row and an edited one to bring
    // back.
    q.edit();
    q.fieldByName("NOME") = "x";
    q.post();
    q.cancelUpdates();
    EXPECT_EQ(shown(), edited);

    // Editing an empty result starts a new row, and applying posts it first.
    q.setSql("select * from ITEM where NUM = 9");
    q.open();
    q.edit();
    EXPECT_EQ(q.state(), Query::State::Insert);
    set(9, 1, "nove");
    q.applyUpdates();
    EXPECT_EQ(q.state(), Query::State::Browse);
    EXPECT_EQ(stored().last(), "9/1 nove");
}

TEST_F(UpdateSqlTest, RefreshReadsBackDefaultsAndTriggerValues)
{
    upd.refreshSql() << "select ORIGEM, VERSAO from ITEM where NUM = :NUM and SEQ = :SEQ";
    // The same steps run with the write at the post and then with the write at applyUpdates.
    for (bool cached : {false, true}) {
        q.setCachedUpdates(cached);
        q.open();
        // The rounds use different values of NUM because the first leaves its row as 3/2, which
        // the second would run into when it changes SEQ to 2.
        q.append();
        set(cached ? 4 : 3, 1, "novo");
        q.post();
        q.applyUpdates();
        EXPECT_EQ(q.fieldByName("ORIGEM").asString(), "padrao") << cached;
        EXPECT_EQ(q.fieldByName("VERSAO").asInteger(), 1) << cached;
        q.edit();
        q.fieldByName("SEQ") = 2;
        q.post();
        q.applyUpdates();
        // The trigger raised the version from 1 to 2, and the re-read found the row by its new
        // SEQ.
        EXPECT_EQ(q.fieldByName("VERSAO").asInteger(), 2) << cached;
        EXPECT_EQ(q.fieldByName("NOME").asString(), "novo") << cached;   // columns not re-read stay
    }
}

} // namespace
