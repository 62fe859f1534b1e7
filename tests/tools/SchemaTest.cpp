// The created database against the table of tables, columns, keys and generators it must hold.
#include "db/Query.h"
#include "db/SqlScript.h"
#include "tests/support/TestDatabase.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The folder comes from a compile-time macro, so the lists are found in the source tree whatever
// directory the test program is started from.
QString sourceFile(const QString& name)
{
    return QStringLiteral(TOLVAR_SOURCE_DIR "/tests/tools/") + name;
}

QStringList lines(const QString& name)
{
    QFile f(sourceFile(name));
    // ASSERT_TRUE needs a function returning void, so this check only records the failure and goes
    // on. The caller then gets an empty list, and its comparison fails as well.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    QStringList out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString l = in.readLine();
        // Blank lines and lines starting with # are skipped; the others are kept untrimmed,
        // because trailing tabs are part of an expected line.
        if (!l.isEmpty() && !l.startsWith('#'))
            out << l;
    }
    return out;
}

// The type of a column as the system catalogue of the database tells it.
QString describe(Query& q)
{
    const int type = q.fieldByName("FTYPE").asInteger();
    const int sub = q.fieldByName("FSUB").asInteger();
    // Firebird keeps the scale as a negative power of ten: a column with two decimals has -2
    // there, which becomes 2 here.
    const int scale = -q.fieldByName("FSCALE").asInteger();
    const int prec = q.fieldByName("FPREC").asInteger();
    const QString len = q.fieldByName("CLEN").asString();
    // Tested before the type, so a computed column matches on being computed and not on the type
    // its expression yields.
    if (!q.fieldByName("COMPUTED").isNull())
        return "COMPUTED\t\t";
    // Fixed-point columns are stored as 16, 32 or 64-bit integers, and sub-type 1 (NUMERIC) or 2
    // (DECIMAL) tells them from plain ones. Both are written as NUMERIC: type 16, sub-type 1,
    // precision 15 and scale -2 give NUMERIC, 15 and 2.
    if ((type == 7 || type == 8 || type == 16) && (sub == 1 || sub == 2 || scale > 0))
        return QString("NUMERIC\t%1\t%2").arg(prec).arg(scale);
    // Every result has exactly two tabs, for type, length and scale, so an unused field stays
    // empty and the columns of the expected list still line up.
    switch (type) {
    case 7: return "SMALLINT\t\t";
    case 8: return "INTEGER\t\t";
    case 16: return "BIGINT\t\t";
    case 27: return "DOUBLE\t\t";
    case 12: return "DATE\t\t";
    case 13: return "TIME\t\t";
    case 35: return "TIMESTAMP\t\t";
    case 37: return "VARCHAR\t" + len + "\t";
    case 14: return "CHAR\t" + len + "\t";
    case 261: return sub == 1 ? "BLOB_TEXT\t\t" : "BLOB\t\t";
    // An unforeseen type keeps its catalogue number, so the mismatch it causes says which type it
    // was.
    default: return QString("TYPE%1\t\t").arg(type);
    }
}

class SchemaTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so this member is constructed again
    // every time.
    TestDatabase tdb;
};

TEST_F(SchemaTest, EveryTableAndColumnWithItsTypeLengthAndNotNull)
{
    std::set<QString> expected;
    std::set<QString> tables;
    for (const QString& l : lines("expected_schema.tsv")) {
        expected.insert(l);
        tables.insert(l.section('\t', 0, 0));
    }
    Query q(tdb.db());
    // Catalogue names are padded with blanks, hence the trims. A column's NOT NULL may be its own
    // or come from its domain, so both flags are looked at. The last condition leaves out the
    // system tables.
    q.setSql("select trim(rf.rdb$relation_name) as TNAME, trim(rf.rdb$field_name) as CNAME,"
             " f.rdb$field_type as FTYPE, f.rdb$field_sub_type as FSUB, f.rdb$field_scale as FSCALE,"
             " f.rdb$field_precision as FPREC, f.rdb$character_length as CLEN,"
             " coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0) as NN, f.rdb$computed_blr as COMPUTED"
             " from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source"
             " join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name"
             " where coalesce(r.rdb$system_flag, 0) = 0");
    std::set<QString> actual;
    std::set<QString> actualTables;
    for (q.open(); !q.eof(); q.next()) {
        // Builds the line in the list's format: table, column, type, length, scale, and Y for NOT
        // NULL. A required VARCHAR of 30 ends in "VARCHAR", "30", an empty scale and "Y"; a
        // nullable column ends in a tab, which the list must keep.
        actual.insert(q.fieldByName("TNAME").asString() + '\t' + q.fieldByName("CNAME").asString() + '\t' +
                      describe(q) + '\t' + (q.fieldByName("NN").asInteger() ? "Y" : ""));
        actualTables.insert(q.fieldByName("TNAME").asString());
    }
    std::vector<QString> missing, extra;
    // set_difference needs both ranges sorted alike, which std::set gives. A column whose type
    // changed shows up twice: its expected line as missing, its actual line as not expected.
    std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(), std::back_inserter(missing));
    std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    for (const QString& m : missing)
        ADD_FAILURE() << "missing or different: " << m.toStdString();
    for (const QString& e : extra)
        ADD_FAILURE() << "not expected: " << e.toStdString();
    EXPECT_EQ(tables, actualTables);
    // A floor beside the equality: it still fails if tables vanish from the list and the database
    // together.
    EXPECT_GE(tables.size(), 128u);
}

TEST_F(SchemaTest, PrimaryKeysAndGenerators)
{
    Query q(tdb.db());
    // LIST promises no order for the names it joins, so the columns are compared as sets. The
    // order of columns within a key is therefore not checked.
    q.setSql("select trim(rc.rdb$relation_name) as TNAME, list(trim(s.rdb$field_name), ',') as COLS"
             " from rdb$relation_constraints rc join rdb$index_segments s on s.rdb$index_name = rc.rdb$index_name"
             " where rc.rdb$constraint_type = 'PRIMARY KEY' group by 1");
    std::map<QString, std::set<QString>> keys;
    for (q.open(); !q.eof(); q.next()) {
        const QStringList cols = q.fieldByName("COLS").asString().split(',');
        keys[q.fieldByName("TNAME").asString()] = std::set<QString>(cols.begin(), cols.end());
    }
    std::map<QString, std::set<QString>> expected;
    for (const QString& l : lines("expected_keys.tsv")) {
        const QStringList cols = l.section('\t', 1).split(',');
        expected[l.section('\t', 0, 0)] = std::set<QString>(cols.begin(), cols.end());
    }
    EXPECT_EQ(keys, expected);
    // The sales-order items keep no primary key: an index on order, product and colour stands in.
    EXPECT_EQ(keys.count("MERCPEDVENDAS"), 0u);

    Query g(tdb.db());
    g.setSql("select upper(trim(rdb$generator_name)) from rdb$generators where coalesce(rdb$system_flag, 0) = 0");
    std::set<QString> gens;
    for (g.open(); !g.eof(); g.next())
        gens.insert(g.field(0).asString());
    const QStringList want = lines("expected_generators.txt");
    EXPECT_EQ(gens, std::set<QString>(want.begin(), want.end()));
    // Named here as well, so dropping one from both the schema and the list still fails.
    for (const char* name : {"GEN_BOLETOVENDAS", "GEN_PEDVENDAS", "GEN_FINAN", "GEN_CLIENTES", "GEN_CLIENTE", "GEN_AGENDA"})
        EXPECT_EQ(gens.count(name), 1u) << name;
}

TEST_F(SchemaTest, ComputedAvailableStockAndTheUpgradeIndexes)
{
    tdb.exec("insert into MERLOJ (CDMRC, LOJA, SDATEST, PEDCLIE) values ('P1', '001', 10, 3);");
    Query q(tdb.db());
    q.setSql("select COR, DISPONIVEL from MERLOJ where CDMRC = 'P1'");
    q.open();
    // The database computes this column: 10 in stock less 3 on customer orders leaves 7.
    EXPECT_DOUBLE_EQ(q.fieldByName("DISPONIVEL").asFloat(), 7.0);
    EXPECT_EQ(q.fieldByName("COR").asString(), "");   // a key colour left out is the empty colour
    Query ix(tdb.db());
    ix.setSql("select count(*) from rdb$indices where upper(rdb$index_name) in ('IX_MERCPEDVENDAS','IDX_MERCDESCX',"
              "'IDX_MERCREFX','IDX_MERLOJCORX','IDX_MERCSTATUSX','IDX_MERLOJSTATUS','IDX_MERLOJCDMRCX','IDX_MERLOJLOJAX',"
              "'IDX_MERCADTIPOPRODX','IDX_CABPEDVSTATUSX','IDX_CABVENDASNBOLETODESC','IDX_CABORCVENDASSTATUS','IDX_COMISCDCOMX')");
    ix.open();
    // Index names are unique in a database and 13 are listed above, so a lower count means one is
    // absent.
    EXPECT_EQ(ix.field(0).asInteger(), 13);
}

TEST_F(SchemaTest, ReceivablePayableAndBankEntryShareOneSequence)
{
    // Each insert leaves its key to the database, as the finance forms do.
    tdb.exec("insert into CONTASARECEBER (CDLOJA, VLTIT) values ('001', 10);"
             "insert into CONTASAPAGAR (CDLOJA, VLTIT) values ('001', 20);"
             "insert into MOVCCORRENTE (CDCC, VALOR) values (1, 30);");
    Query q(tdb.db());
    q.setSql("select SEQUENCIA from CONTASARECEBER union all select SEQUENCIA from CONTASAPAGAR"
             " union all select CODMOV from MOVCCORRENTE");
    std::set<qint64> numbers;
    for (q.open(); !q.eof(); q.next())
        numbers.insert(q.field(0).asInt64());
    // The set drops repeats, so two rows sharing a number would leave fewer than three.
    EXPECT_EQ(numbers.size(), 3u);
    // A key taken from the generator beforehand is kept as given.
    const qint64 next = tdb.db().nextValue("gen_finan");
    Query ins(tdb.db());
    ins.setSql("insert into CONTASAPAGAR (SEQUENCIA, CDLOJA) values (:S, '001') returning SEQUENCIA");
    ins.setParam("S", next);
    ins.execSql();
    EXPECT_EQ(ins.field(0).asInt64(), next);
    // The value drawn from gen_finan must be none of those the three inserts received.
    EXPECT_EQ(numbers.count(next), 0u);
}

TEST_F(SchemaTest, DistrictsAndCitiesGetTheirCodeFromTheDatabase)
{
    tdb.exec("insert into BAIRRO (BAIRRO) values ('Centro'); insert into BAIRRO (BAIRRO) values ('Vila Nova');"
             "insert into CIDADE (CIDADE, CODNFE) values ('Campinas', 3509502);");
    Query q(tdb.db());
    // COUNT(DISTINCT) ignores nulls, so 2 means both districts got a code and the codes differ.
    q.setSql("select count(distinct CODBAI), min(CODBAI) from BAIRRO");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 2);
    EXPECT_GT(q.field(1).asInteger(), 0);
}

} // namespace

namespace {

// The two databases of the point-of-sale program, for the exchange's tests.
TEST(StoreSchemaTest, TerminalAndServerDatabasesAreCreated)
{
    QTemporaryDir dir;
    for (const QString& file : {schema::storeTerminalFile(), schema::storeServerFile()}) {
        const QString path = dir.filePath(QFileInfo(file).baseName() + ".fdb");
        // Each script gets its own new file, named after the script, and runs on an empty
        // database.
        Database::create(path, TestDatabase::user(), QString());
        Database db;
        db.setDatabaseName(path);
        db.setUserName(TestDatabase::user());
        sqlscript::run(db, schema::read(file));
        Query q(db);
        q.setSql("select count(*) from rdb$relations where coalesce(rdb$system_flag, 0) = 0");
        q.open();
        // Only a minimum number of tables is checked here, not their names or columns.
        EXPECT_GE(q.field(0).asInteger(), 13) << file.toStdString();
        db.close();
    }
}

} // namespace
