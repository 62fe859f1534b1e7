// The in-memory table of a document's items: editing, the index that changes at run time, locate.
#include "db/DbError.h"
#include "db/MemTable.h"

#include <gtest/gtest.h>

namespace {

class MemTableTest : public ::testing::Test {
protected:
    // The fields and the calculation are declared before createDataSet, and the table is then
    // ready for add. TOTAL is derived by the callback from QTD and PRUNIT, so no test writes it.
    MemTableTest()
    {
        t.addFieldDef("CDMRC", FieldType::String, 13);
        t.addFieldDef("COR", FieldType::String, 10);
        // Three decimals: the text 1.5 reads back as 1.500.
        t.addFieldDef("QTD", FieldType::Decimal, 0, 3);
        t.addFieldDef("PRUNIT", FieldType::Float);
        t.addCalcField("TOTAL", FieldType::Float);
        t.setOnCalcFields([](DataSet& ds) {
            ds.fieldByName("TOTAL") = ds.fieldByName("QTD").asFloat() * ds.fieldByName("PRUNIT").asFloat();
        });
        t.createDataSet();
    }
    void add(const QString& code, const QString& cor, const QString& qtd, double price)
    {
        t.append();
        t.fieldByName("CDMRC") = code;
        t.fieldByName("COR") = cor;
        t.fieldByName("QTD") = qtd;
        t.fieldByName("PRUNIT") = price;
        t.post();
    }
    // Walks the whole table in its current order and leaves the cursor at the end, so checks on
    // the current record must come before a call or position it again.
    QStringList codes()
    {
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.fieldByName("CDMRC").asString() + "/" + t.fieldByName("COR").asString();
        return out;
    }
    MemTable t;
};

TEST_F(MemTableTest, AppendEditPostDeleteAndCalculatedFields)
{
    add("B", "AZUL", "2", 10.0);
    add("A", "", "1.5", 4.0);
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.fieldByName("CDMRC").asString(), "A");     // the posted record is current
    EXPECT_DOUBLE_EQ(t.fieldByName("TOTAL").asFloat(), 6.0);
    EXPECT_EQ(t.fieldByName("QTD").asDecimal().toString(), "1.500");
    t.edit();
    // The calculated field has to follow the edit: 3 x 4.0 = 12, where it was 1.5 x 4.0 = 6.
    t.fieldByName("QTD") = 3;
    t.post();
    EXPECT_DOUBLE_EQ(t.fieldByName("TOTAL").asFloat(), 12.0);
    t.edit();
    t.fieldByName("QTD") = 100;
    // Cancel drops the 100 typed in this edit and goes back to the 3 posted before it.
    t.cancel();
    EXPECT_DOUBLE_EQ(t.fieldByName("QTD").asFloat(), 3.0);
    t.first();
    // In order of entry the first record is B, so A with its empty COR is what remains.
    t.remove();
    EXPECT_EQ(codes(), QStringList{"A/"});
    t.emptyTable();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_THROW(t.fieldByName("CDMRC") = "X", DbError);   // not in insert or edit
}

TEST_F(MemTableTest, IndexChangesAtRunTimeAscendingAndDescending)
{
    add("B", "AZUL", "1", 1);
    add("A", "VERDE", "1", 1);
    add("B", "AMARELO", "1", 1);
    add("C", "AZUL", "1", 1);
    EXPECT_EQ(codes(), (QStringList{"B/AZUL", "A/VERDE", "B/AMARELO", "C/AZUL"}));   // order of entry
    t.setIndexFieldNames("CDMRC;COR");
    EXPECT_EQ(codes(), (QStringList{"A/VERDE", "B/AMARELO", "B/AZUL", "C/AZUL"}));
    // The flag turns the whole order round, both fields at once; DESC after a name, as below,
    // turns only that field.
    t.setIndexFieldNames("CDMRC;COR", true);
    EXPECT_EQ(codes(), (QStringList{"C/AZUL", "B/AZUL", "B/AMARELO", "A/VERDE"}));
    t.setIndexFieldNames("COR;CDMRC DESC");
    t.setIndexFieldNames("COR DESC;CDMRC");
    // COR runs downwards from VERDE to AMARELO, and the two AZUL records are settled by CDMRC
    // upwards, B before C.
    EXPECT_EQ(codes(), (QStringList{"A/VERDE", "B/AZUL", "C/AZUL", "B/AMARELO"}));
    // A record posted later takes its place in the index.
    add("A", "ZINCO", "1", 1);
    EXPECT_EQ(t.fieldByName("COR").asString(), "ZINCO");
    // recNo counts from 0, and ZINCO is the highest COR in a descending order.
    EXPECT_EQ(t.recNo(), 0);
    EXPECT_THROW(t.setIndexFieldNames("NAO_EXISTE"), DbError);
}

TEST_F(MemTableTest, IndexChangeKeepsTheCurrentRecordAndCalculatedValues)
{
    add("B", "", "2", 5);
    add("A", "", "1", 1);
    // The last add left A current. Moving to B makes the test tell apart keeping the record from
    // keeping the position: B goes from 0 to 1 once A sorts ahead of it.
    t.locate("CDMRC", "B");
    t.setIndexFieldNames("CDMRC");
    EXPECT_EQ(t.fieldByName("CDMRC").asString(), "B");
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_DOUBLE_EQ(t.fieldByName("TOTAL").asFloat(), 10.0);
}

TEST_F(MemTableTest, LocateByOneOrSeveralFields)
{
    add("P1", "AZUL", "1", 1);
    add("P1", "VERDE", "2", 1);
    add("P22", "AZUL", "3", 1);
    EXPECT_TRUE(t.locate("CDMRC;COR", {"P1", "VERDE"}));
    EXPECT_EQ(t.fieldByName("QTD").asInteger(), 2);
    // Each value exists in some record, but no single record holds both.
    EXPECT_FALSE(t.locate("CDMRC;COR", {"P22", "VERDE"}));
    EXPECT_TRUE(t.locate("COR", "verde", LocateOption::CaseInsensitive));
    EXPECT_FALSE(t.locate("COR", "verde"));
    // P2 is only the start of P22; neither P1 record begins with it.
    EXPECT_TRUE(t.locate("CDMRC", "P2", LocateOption::PartialKey));
    EXPECT_EQ(t.fieldByName("QTD").asInteger(), 3);
    EXPECT_TRUE(t.locate("QTD", 3));     // numbers compare by value, whatever the type given
    EXPECT_THROW(t.locate("CDMRC;COR", QVariantList{"P1"}), DbError);
}

} // namespace
