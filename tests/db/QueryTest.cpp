// The query against a real embedded database: parameters, types, navigation and rules.
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class QueryTest : public ::testing::Test {
protected:
    QueryTest() : tdb(false)
    {
        tdb.exec(QStringLiteral(
            "create table T (ID integer not null primary key, NOME varchar(10), VALOR numeric(15,2),"
            " TAXA double precision, QTD numeric(9,3), PEQ smallint, DT date, HORA time, MOMENTO timestamp,"
            " OBS blob sub_type text, FOTO blob, SIGLA char(3));"
            "create generator GEN_T;"));
    }
    // Columns and parameter marks come from the same key list, so each value meets its own column.
    // The keys go into the statement as text and must be column names of T; the values are bound.
    // The row stays in the default transaction, uncommitted, which is enough for reads on the same
    // connection.
    void insert(const QVariantMap& values)
    {
        Query q(tdb.db());
        QStringList cols = values.keys();
        QStringList marks;
        for (const QString& c : cols)
            marks << QLatin1Char(':') + c;
        q.setSql(QStringLiteral("insert into T (%1) values (%2)").arg(cols.join(','), marks.join(',')));
        for (const QString& c : cols)
            q.setParam(c, values[c]);
        q.execSql();
    }
    // Opens a new query for each call and keeps it in the fixture, so a test can hold the results
    // of several calls side by side.
    Query& select(int id)
    {
        selects.push_back(std::make_unique<Query>(tdb.db()));
        Query& q = *selects.back();
        q.setSql(QStringLiteral("select * from T where ID = :ID"));
        q.setParam(QStringLiteral("ID"), id);
        q.open();
        return q;
    }
    TestDatabase tdb;
    // Held by pointer so that references given out by select stay valid when the vector grows.
    // Declared after tdb, hence destroyed before it: the queries go while their database still
    // exists.
    std::vector<std::unique_ptr<Query>> selects;
};

TEST_F(QueryTest, ParameterTextIsStoredVerbatimNeverPasted)
{
    // A quote, a semicolon and a comment mark: each would break or change the statement if the
    // value were pasted into it.
    const QString nasty = QStringLiteral("O'Ré; x--");
    insert({{"ID", 1}, {"NOME", nasty}});
    Query& q = select(1);
    EXPECT_EQ(q.fieldByName("NOME").asString(), nasty);
    // A value that looks like SQL stays a value.
    Query find(tdb.db());
    find.setSql(QStringLiteral("select count(*) from T where NOME = :N"));
    find.setParam("N", QStringLiteral("' or 1=1"));
    find.open();
    EXPECT_EQ(find.field(0).asInteger(), 0);
}

TEST_F(QueryTest, ParameterMarksInsideStringsAndCommentsAreText)
{
    insert({{"ID", 1}, {"NOME", "a"}});
    Query q(tdb.db());
    // The first line ends in a line comment, so the lines must be joined with a line break; joined
    // with a blank, the from clause would vanish into the comment. :ID and :id count as one
    // parameter, which is why a single setParam fills both.
    q.sql() << "select ':NAO' as LITERAL, ID -- :TAMBEM_NAO"
            << "from T /* :NEM */ where ID = :ID and ID = :id";
    EXPECT_EQ(q.paramNames(), QStringList{"ID"});
    q.setParam("ID", 1);
    q.open();
    EXPECT_EQ(q.fieldByName("LITERAL").asString(), ":NAO");
    EXPECT_EQ(q.recordCount(), 1);
}

TEST_F(QueryTest, TenAccentedCharactersFitVarcharTen)
{
    const QString word = QStringLiteral("ÁÉÍÓÚçãõâê");
    // Guards the test itself: the word must be ten characters long, while in UTF-8 it takes twice
    // as many bytes. A limit counted in bytes would refuse it.
    ASSERT_EQ(word.size(), 10);
    insert({{"ID", 1}, {"NOME", word}});
    EXPECT_EQ(select(1).fieldByName("NOME").asString(), word);
    EXPECT_EQ(select(1).fieldByName("NOME").size(), 10);
}

TEST_F(QueryTest, ParametersBoundInAnyOrderAndTextsOfEveryKindArriveAsGiven)
{
    // One query object runs five times with new values, so a value left over from the previous run
    // would show up in the comparison below.
    Query q(tdb.db());
    q.setSql(QStringLiteral("insert into T (ID, NOME, SIGLA, VALOR) values (:ID, :NOME, :SIGLA, :VALOR)"));
    const struct {
        int id;
        const char* nome;   // UTF-8
    } casos[] = {{1, "simples"}, {2, "ação µ€"}, {3, ""}, {4, "a\tb\nc"}, {5, "ÁÉÍÓÚçãõâê"}};
    for (const auto& c : casos) {
        // Names given out of the text's order, and one twice: each value lands on its own name.
        if (c.id % 2) {
            q.setParam(QStringLiteral("VALOR"), c.id * 1.5);
            q.setParam(QStringLiteral("ID"), c.id);
            q.setParam(QStringLiteral("NOME"), QString::fromUtf8(c.nome));
            q.setParam(QStringLiteral("SIGLA"), QStringLiteral("X"));
        } else {
            q.setParam(QStringLiteral("ID"), c.id);
            q.setParam(QStringLiteral("NOME"), QString::fromUtf8(c.nome));
            q.setParam(QStringLiteral("NOME"), QString::fromUtf8(c.nome));
            q.setParam(QStringLiteral("SIGLA"), QStringLiteral("Y"));
            q.setParam(QStringLiteral("VALOR"), c.id * 1.5);
        }
        q.execSql();
    }
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        Query& r = select(c.id);
        EXPECT_EQ(r.fieldByName("NOME").asString(), QString::fromUtf8(c.nome));
        EXPECT_EQ(r.fieldByName("SIGLA").asString(), c.id % 2 ? "X" : "Y");
        // The stored amount is id x 1.5, which is id x 150 hundredths: for id 3, 4.5 is stored and
        // 450 at scale 2 is expected.
        EXPECT_EQ(r.fieldByName("VALOR").asDecimal(), Decimal(c.id * 150, 2));
    }
    // A new text with fewer parameters: the names are looked up afresh.
    q.setSql(QStringLiteral("delete from T where ID = :ID"));
    q.setParam(QStringLiteral("ID"), 2);
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 1);
}

// The one-statement writer of the rules: its values bound by name, the rows it changed told, and
// nothing kept when the caller's transaction rolls back.
TEST_F(QueryTest, AStatementRunInATransactionTellsItsRowsAndGoesWithTheRollback)
{
    insert({{"ID", 1}, {"NOME", "A"}});
    insert({{"ID", 2}, {"NOME", "B"}});
    // The rows are committed first so that the separate transaction t can see and update them, and
    // so that its rollback cannot take them along.
    tdb.db().defaultTransaction().commit();
    Transaction t(tdb.db());
    t.start();
    EXPECT_EQ(ExecutaSql(t, QStringLiteral("update T set NOME = :NOME where ID >= :DE"),
                         {{QStringLiteral("NOME"), QStringLiteral("O'Ré")}, {QStringLiteral("DE"), 1}}),
              2);
    // A key that matches no row is answered with a count of 0, not with an error.
    EXPECT_EQ(ExecutaSql(t, QStringLiteral("delete from T where ID = :ID"), {{QStringLiteral("ID"), 9}}), 0);
    t.rollback();
    EXPECT_EQ(select(1).fieldByName("NOME").asString(), QStringLiteral("A"));
    EXPECT_EQ(select(2).fieldByName("NOME").asString(), QStringLiteral("B"));
}

// One set of values over statements that each use some of them: a name the text lacks is left out,
// a name of other case still binds.
TEST_F(QueryTest, ASharedSetOfValuesBindsOnlyTheNamesTheTextUses)
{
    const QVariantMap valores{{QStringLiteral("id"), 7}, {QStringLiteral("NOME"), QStringLiteral("SECAO")},
                              {QStringLiteral("LOJA"), QStringLiteral("001")}};
    Query q(tdb.db());
    q.setSql(QStringLiteral("insert into T (ID, NOME) values (:ID, :NOME)"));
    q.setParamsUsed(valores);
    q.execSql();
    Query& r = select(7);
    EXPECT_EQ(r.fieldByName("NOME").asString(), "SECAO");
    EXPECT_EQ(q.paramNames(), (QStringList{QStringLiteral("ID"), QStringLiteral("NOME")}));
}

TEST_F(QueryTest, TextLongerThanTheColumnIsRefusedNamingItsColumnAndNothingIsCut)
{
    // Just past the column, far past it (more than its bytes), accented, into a fixed column.
    const struct {
        const char* coluna;
        QString texto;
        int limite;
    } longos[] = {
        {"NOME", QStringLiteral("onze letras"), 10},
        {"NOME", QString(60, u'x'), 10},
        {"NOME", QStringLiteral("ÁÉÍÓÚçãõâêü"), 10},
        {"SIGLA", QStringLiteral("ABCD"), 3},
    };
    int id = 0;
    // A new ID for each case keeps a key violation from standing in for the refusal being tested.
    for (const auto& l : longos) {
        SCOPED_TRACE(l.texto.toStdString());
        try {
            insert({{"ID", ++id}, {QString::fromLatin1(l.coluna), l.texto}});
            // ADD_FAILURE records the failure and lets the loop go on, so the remaining cases
            // still run.
            ADD_FAILURE() << "stored";
        } catch (const DbError& e) {
            // The parameter name equals the column name because insert builds its marks from the
            // columns; that is what lets the message name the field.
            EXPECT_EQ(e.tooLongParameter(), QLatin1String(l.coluna));
            EXPECT_EQ(e.tooLongLimit(), l.limite);
            EXPECT_EQ(e.userMessage(), QStringLiteral("O campo %1 aceita no máximo %2 caracteres.").arg(QLatin1String(l.coluna)).arg(l.limite));
        }
    }
    Query conta(tdb.db());
    conta.setSql(QStringLiteral("select count(*) from T"));
    conta.open();
    // Counting the rows proves that no case was stored in a shortened form.
    EXPECT_EQ(conta.field(0).asInteger(), 0);
    // Blanks past the end are not text: the engine drops them too.
    insert({{"ID", 9}, {"NOME", QStringLiteral("dez letras    ")}, {"SIGLA", QStringLiteral("AB   ")}});
    // The text given has 14 characters, but only 10 remain without its trailing blanks, exactly
    // the width of the column.
    EXPECT_EQ(select(9).fieldByName("NOME").asString(), QStringLiteral("dez letras"));
    EXPECT_EQ(select(9).fieldByName("SIGLA").asString(), QStringLiteral("AB"));
}

TEST_F(QueryTest, NumericAndDoubleRoundTripExactly)
{
    struct Case { int id; QVariant valor; QString expected; double taxa; };
    // The amount is given as text, as a Decimal, as a double and as an integer. All come back with
    // the two decimals of the column, so the integer 0 reads 0.00. The doubles include a very
    // small value, the largest one, and fractions with no exact binary form.
    const Case cases[] = {
        {1, QStringLiteral("1234567890123.45"), "1234567890123.45", 0.1},
        {2, QVariant::fromValue(Decimal(-1, 2)), "-0.01", -1e-300},
        {3, 19.99, "19.99", 1.0 / 3.0},
        {4, 0, "0.00", std::numeric_limits<double>::max()},
    };
    for (const Case& c : cases)
        insert({{"ID", c.id}, {"VALOR", c.valor}, {"TAXA", c.taxa}});
    for (const Case& c : cases) {
        Query& q = select(c.id);
        EXPECT_EQ(q.fieldByName("VALOR").type(), FieldType::Decimal);
        EXPECT_EQ(q.fieldByName("VALOR").asDecimal().toString(), c.expected) << c.id;
        EXPECT_EQ(q.fieldByName("TAXA").asFloat(), c.taxa) << c.id;   // bit for bit
    }
    // displayText writes the decimal comma meant for the screen, where toString of the Decimal
    // keeps the point.
    EXPECT_EQ(select(1).fieldByName("VALOR").displayText(), QStringLiteral("1234567890123,45"));
}

TEST_F(QueryTest, OutOfRangeNumbersAreRefused)
{
    // A smallint ends at 32767; 40000 must fail rather than wrap to a negative number.
    EXPECT_THROW(insert({{"ID", 1}, {"PEQ", 40000}}), DbError);
    EXPECT_THROW(insert({{"ID", 2}, {"VALOR", QStringLiteral("abc")}}), DbError);
}

TEST_F(QueryTest, NullsGoInAndComeBack)
{
    // An empty QVariant is bound as NULL. The columns not named here, such as TAXA and FOTO, are
    // NULL because the insert leaves them out.
    insert({{"ID", 1}, {"NOME", QVariant()}, {"VALOR", QVariant()}, {"DT", QVariant()}});
    Query& q = select(1);
    for (const char* f : {"NOME", "VALOR", "TAXA", "DT", "MOMENTO", "OBS", "FOTO", "SIGLA"})
        EXPECT_TRUE(q.fieldByName(f).isNull()) << f;
    // The typed reads turn NULL into 0 and into an empty text, so only isNull tells a missing
    // value from a real zero.
    EXPECT_EQ(q.fieldByName("VALOR").asFloat(), 0.0);
    EXPECT_EQ(q.fieldByName("NOME").asString(), QString());
}

TEST_F(QueryTest, DatesTimesAndTimestamps)
{
    const QDate d(1999, 12, 31);
    const QTime t(23, 59, 58, 123);
    const QDateTime m(QDate(2024, 2, 29), QTime(8, 5, 1, 500));
    insert({{"ID", 1}, {"DT", d}, {"HORA", t}, {"MOMENTO", m}});
    // Text dates are read day first: 01/02/2003 is 1 February. A date without a time, stored in a
    // timestamp, becomes midnight of that day.
    insert({{"ID", 2}, {"DT", QStringLiteral("01/02/2003")}, {"MOMENTO", d}});
    Query& q = select(1);
    EXPECT_EQ(q.fieldByName("DT").asDate(), d);
    EXPECT_EQ(q.fieldByName("HORA").asTime(), t);
    EXPECT_EQ(q.fieldByName("MOMENTO").asDateTime(), m);
    EXPECT_EQ(q.fieldByName("DT").displayText(), QStringLiteral("31/12/1999"));
    Query& q2 = select(2);
    EXPECT_EQ(q2.fieldByName("DT").asDate(), QDate(2003, 2, 1));
    EXPECT_EQ(q2.fieldByName("MOMENTO").asDateTime(), QDateTime(d, QTime(0, 0)));
    // Ranges of dates as parameters.
    Query r(tdb.db());
    r.setSql("select ID from T where DT between :A and :B order by ID");
    r.setParam("A", QDate(1999, 1, 1));
    r.setParam("B", QDate(2000, 1, 1));
    r.open();
    // Only 31/12/1999 lies between the bounds; the date of row 2 is in 2003.
    EXPECT_EQ(r.recordCount(), 1);
}

TEST_F(QueryTest, TextAndBinaryBlobs)
{
    // Both values are longer than 65535 bytes, the most one blob segment can carry, so they have
    // to be written and read in pieces.
    const QString memo = QStringLiteral("Observação longa\n") + QString(70000, QLatin1Char('z'));
    QByteArray bytes;
    // The run covers all 256 byte values, zero included, so that a text conversion or a stop at
    // the first zero byte would be noticed.
    for (int i = 0; i < 100000; ++i)
        bytes.append(static_cast<char>(i % 256));
    insert({{"ID", 1}, {"OBS", memo}, {"FOTO", bytes}});
    Query& q = select(1);
    EXPECT_EQ(q.fieldByName("OBS").type(), FieldType::Memo);
    EXPECT_EQ(q.fieldByName("OBS").asString(), memo);
    EXPECT_EQ(q.fieldByName("FOTO").asBytes(), bytes);
}

TEST_F(QueryTest, AWindows1252NoteInABinaryBlobSurvivesAnUnchangedSaveByteForByte)
{
    // As the earlier program wrote its notes: "Observação – 5 €" in Windows-1252.
    const QByteArray antigo("Observa\xe7\xe3o \x96 5 \x80");
    insert({{"ID", 1}, {"FOTO", antigo}});
    // These bytes are not valid UTF-8, and read as Latin-1 the dash and the euro sign would become
    // control characters. Only Windows-1252 gives the expected text.
    const QString lido = select(1).fieldByName("FOTO").asString();
    EXPECT_EQ(lido, QString::fromUtf8("Observação – 5 €"));
    // The form saves the note it showed, unchanged, as text.
    Query grava(tdb.db());
    grava.setSql("update T set FOTO = :FOTO where ID = 1");
    grava.setParam("FOTO", lido);
    grava.execSql();
    EXPECT_EQ(select(1).fieldByName("FOTO").asBytes(), antigo);
}

TEST_F(QueryTest, AnAmountPastTheExactColumnIsRefusedNotWrapped)
{
    // The column keeps hundredths in a 64-bit integer, which ends near 9.2e18, so 1e30 cannot fit.
    // NaN needs a case of its own because it compares false with any bound and would slip through
    // a check made only of comparisons for too small and too large.
    for (double valor : {1e30, -1e30, std::numeric_limits<double>::infinity(), std::nan("")}) {
        SCOPED_TRACE(valor);
        EXPECT_THROW(insert({{"ID", 1}, {"VALOR", valor}}), DbError);
    }
    // As written, the amount lies halfway between 1234.56 and 1234.57, and the half goes away from
    // zero.
    insert({{"ID", 2}, {"VALOR", 1234.565}});
    EXPECT_EQ(select(2).fieldByName("VALOR").asString(), "1234.57");
}

// The engine pads a char(3) with blanks to its full width; the read has to take them off again, or
// comparisons with the plain text would fail.
TEST_F(QueryTest, FixedCharComesTrimmed)
{
    insert({{"ID", 1}, {"SIGLA", "A"}});
    EXPECT_EQ(select(1).fieldByName("SIGLA").asString(), QStringLiteral("A"));
}

TEST_F(QueryTest, GeneratorsGiveTheNextNumber)
{
    const qint64 a = tdb.db().nextValue("GEN_T");
    const qint64 b = tdb.db().nextValue("GEN_T");
    EXPECT_EQ(b, a + 1);
    // An insert can return the key it took.
    Query q(tdb.db());
    // After execSql the returned row is read like a query's current row. The generator moves on by
    // 1, so the key is b + 1.
    q.setSql("insert into T (ID, NOME) values (gen_id(GEN_T, 1), :N) returning ID");
    q.setParam("N", "x");
    q.execSql();
    EXPECT_EQ(q.fieldByName("ID").asInt64(), b + 1);
    // The generator name becomes part of a statement instead of being bound, so anything beyond a
    // plain name has to be refused.
    EXPECT_THROW(tdb.db().nextValue("GEN_T; drop table T"), DbError);
}

TEST_F(QueryTest, RowsAreFetchedAsTheReaderNeedsThem)
{
    Query ins(tdb.db());
    ins.setSql("insert into T (ID) values (:ID)");
    // Enough rows to go well past the limit of 100 checked below; with a short table, a full fetch
    // and a small batch would look alike.
    for (int i = 1; i <= 500; ++i) {
        ins.setParam("ID", i);
        ins.execSql();
    }
    Query q(tdb.db());
    q.setSql("select ID from T order by ID");
    q.open();
    // These two fetch checks must come before last, which has to read to the end and would leave
    // nothing to observe.
    EXPECT_LE(q.fetchedCount(), 1);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 1);
    int seen = 0;
    for (q.first(); !q.eof() && seen < 10; q.next())
        ++seen;
    EXPECT_LE(q.fetchedCount(), 100);        // one small batch, not the whole result
    EXPECT_FALSE(q.allFetched());
    q.last();
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 500);
    q.prior();
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 499);
    EXPECT_EQ(q.recordCount(), 500);
    EXPECT_TRUE(q.locate("ID", 250));
    // Positions count from 0, so the row with ID 250 stands at 249.
    EXPECT_EQ(q.recNo(), 249);
    EXPECT_FALSE(q.locate("ID", 9999));
}

TEST_F(QueryTest, NavigationOverAnEmptyResult)
{
    Query q(tdb.db());
    q.setSql("select * from T");
    q.open();
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(q.recordCount(), 0);
    // Moving on from the end is no error and changes nothing.
    q.next();
    EXPECT_TRUE(q.eof());
    // Without a current row a known field reads as NULL, while an unknown name still throws.
    EXPECT_TRUE(q.fieldByName("NOME").isNull());
    EXPECT_THROW(q.fieldByName("NAO_EXISTE"), DbError);
}

TEST_F(QueryTest, SqlReplacedLineByLineTakesEffectAtTheNextOpen)
{
    insert({{"ID", 1}, {"NOME", "um"}});
    insert({{"ID", 2}, {"NOME", "dois"}});
    Query q(tdb.db());
    q.sql() << "select NOME from T";
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    q.close();
    // The first line is still there after close, so this one extends the statement to select one
    // row of the two.
    q.sql() << "where ID = :ID";
    q.setParam("ID", 2);
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "dois");
    // A value kept across reopen with new parameter value.
    q.setParam("ID", 1);
    // The query is still open here; open runs it again with the new value instead of keeping the
    // old rows.
    q.open();
    EXPECT_EQ(q.fieldByName("NOME").asString(), "um");
}

TEST_F(QueryTest, TypedReadsGiveWhatTheGeneralConversionGives)
{
    // One row with a value in each column, negative numbers, a leap day and a lone byte that is
    // not valid UTF-8 among them; the second row covers NULL for the same columns.
    insert({{"ID", 1}, {"NOME", QString::fromUtf8("ação")}, {"VALOR", "-1234.56"}, {"TAXA", 0.1}, {"QTD", "2.125"},
            {"PEQ", -7}, {"DT", QDate(2024, 2, 29)}, {"HORA", QTime(13, 5, 1)},
            {"MOMENTO", QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))}, {"OBS", "nota"}, {"FOTO", QByteArray("\xe7", 1)},
            {"SIGLA", "AB"}});
    insert({{"ID", 2}});   // every other column NULL
    Query q(tdb.db());
    // The two extra columns add a computed number and an amount with four decimals, whose types
    // differ from those of the table's own columns.
    q.setSql("select T.*, ID * 2 as DOBRO, cast(VALOR as numeric(18,4)) as LARGO from T order by ID");
    q.open();
    for (; !q.eof(); q.next()) {
        for (int i = 0; i < q.fieldCount(); ++i) {
            const Field& f = q.field(i);
            SCOPED_TRACE(QStringLiteral("row %1, %2").arg(q.recNo()).arg(f.name()).toStdString());
            // The general value is the yardstick: each typed read must give what dbvalue makes of
            // it, for NULL too. Field by field, a difference between the two paths shows under the
            // name traced above.
            const QVariant v = f.value();
            EXPECT_EQ(f.isNull(), v.isNull());
            EXPECT_EQ(f.asString(), dbvalue::toString(v));
            EXPECT_EQ(f.asDate(), dbvalue::toDate(v));
            // The number reads are compared only for numeric columns, and the decimal one at the
            // scale of the field, so that both sides carry the same digits.
            if (f.isNumeric()) {
                EXPECT_EQ(f.asInt64(), dbvalue::toInt64(v));
                EXPECT_EQ(f.asDecimal(), dbvalue::toDecimal(v, f.scale()));
            }
        }
    }
}

TEST_F(QueryTest, CalculatedFieldsAndBeforeOpenRules)
{
    insert({{"ID", 1}, {"VALOR", "10.00"}, {"QTD", "2.5"}});
    // QTD is NULL here and reads as 0 in the calculation, so TOTAL is 0 and not an error.
    insert({{"ID", 2}, {"VALOR", "3.00"}, {"QTD", QVariant()}});
    Query q(tdb.db());
    q.setSql("select ID, VALOR, QTD from T order by ID");
    q.addCalcField("TOTAL", FieldType::Float);
    q.setOnCalcFields([](DataSet& ds) {
        ds.fieldByName("TOTAL").setValue(ds.fieldByName("VALOR").asFloat() * ds.fieldByName("QTD").asFloat());
    });
    QString format = "0.000";
    // The rule runs at each open, when the fields can already be reached by name. It captures
    // format by reference, so changing the variable and opening again is enough to change the
    // display; the variable must be alive at each open.
    q.addBeforeOpen([&format](Query& self) { self.fieldByName("QTD").displayFormat = format; });
    q.open();
    EXPECT_DOUBLE_EQ(q.fieldByName("TOTAL").asFloat(), 25.0);
    EXPECT_EQ(q.fieldByName("QTD").displayText(), QStringLiteral("2,500"));
    q.next();
    EXPECT_DOUBLE_EQ(q.fieldByName("TOTAL").asFloat(), 0.0);
    format = "#,##0.00";
    q.open();
    EXPECT_EQ(q.fieldByName("QTD").displayText(), QStringLiteral("2,50"));
    EXPECT_THROW(q.fieldByName("ID").setValue(5), DbError);   // a query's data is read-only
}

TEST_F(QueryTest, DuplicateColumnNamesGetANumber)
{
    insert({{"ID", 1}});
    Query q(tdb.db());
    q.setSql("select a.ID, b.ID from T a join T b on b.ID = a.ID");
    q.open();
    // The second ID gets a number so that both columns can be reached by name.
    EXPECT_EQ(q.fieldNames(), (QStringList{"ID", "ID1"}));
}

TEST_F(QueryTest, ErrorsCarryFirebirdsMessageAndCodes)
{
    try {
        Query q(tdb.db());
        q.setSql("select * from TABELA_QUE_NAO_EXISTE");
        q.open();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("TABELA_QUE_NAO_EXISTE")) << e.message().toStdString();
        // Firebird answers -204 for a table it does not know.
        EXPECT_EQ(e.sqlCode(), -204);
        EXPECT_NE(e.gdsCode(), 0);
    }
    insert({{"ID", 1}});
    EXPECT_THROW(insert({{"ID", 1}}), DbError);   // primary key violation
}

} // namespace
