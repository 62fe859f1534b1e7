// The schema upgrade of a stored database whose document items keep their ICMS rate as a whole
// number (the consignment, sale return and sale headers' and the products' too): the columns take
// two decimals and every stored rate, a null one too, stays as it was.
#include "core/Unt_alteraTabelas.h"
#include "db/Query.h"
#include "tests/support/Impressao.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <gtest/gtest.h>

namespace {

// Ages a freshly made test database by turning its rate columns back into whole numbers, fills
// them, runs AlteraTabelas and compares column types and values. A run happens only when a row of
// PARAMETROS asks for it with 'S', and success turns that into 'N', so each run in these tests
// needs its own request. Types are read from Firebird's system tables and values as text, where a
// null shows as "<null>" and the number of decimals is visible.
QStringList ValoresAliquotas(Database& db, const QString& sql)
{
    Query q(db);
    q.setSql(sql);
    return LinhasDaConsulta(q);
}

// The upgrade as the login runs it, committed; it tells the clerk nothing.
void AtualizaSemAviso(TestDatabase& banco)
{
    // Made before the upgrade so that a message raised during the run is collected here and can be
    // checked afterwards.
    UiScript script;
    Query aux(banco.db());
    AlteraTabelas(aux);
    // Ends the run's work in the default transaction before the tests read the columns or change
    // rows again.
    banco.db().defaultTransaction().commit();
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('\n').toStdString();
}

// The list drives both the ageing and the type check, so a table added here gets both. Its values
// are checked only if rows and an expectation are written for it as well.
const char* const kTabelasComAliquota[] = {"MERCVENDAS",    "DEVMERCVENDAS", "CONSIG_ITENS", "DEVCONSIG_ITENS",
                                           "CABDEVCOMPRAS", "CABCONSIG",     "CABDEVCONSIG",   "CABDEVVENDAS",
                                           "CABVENDAS",     "CLIENTES",      "IMPOSTOMERC"};

// Covers a nonzero, a zero and a null rate, since a conversion that copies values could easily
// turn null into 0 or skip rows.
TEST(AliquotasIcmsAlteraTabelasTest, WholeRatesOfAStoredDatabaseKeepTheirValuesAndTakeDecimals)
{
    TestDatabase antigo;
    QString envelhece;
    // The ageing comes before the inserts because dropping a column discards its values. One arg()
    // call fills both places of %1.
    for (const char* t : kTabelasComAliquota)
        envelhece += QStringLiteral("alter table %1 drop ICMS; alter table %1 add ICMS integer;").arg(QLatin1String(t));
    // The rows differ in rate where a table has several, so values that changed places would show.
    // The closing PARAMETROS row is the request without which the upgrade would leave the columns
    // whole.
    antigo.exec(envelhece +
                "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, ICMS) values ('001', 1, 1, 'P1', 18);"
                "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, ICMS) values ('001', 1, 2, 'P2', null);"
                "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, ICMS) values ('001', 2, 1, 'P1', 7);"
                "insert into DEVMERCVENDAS (NBOLETO, CDMRC, COR, ITEM, PRUNIT, QUANTIDADE, ICMS) values (3, 'P1', '', 1, 10, 1, 12);"
                "insert into CONSIG_ITENS (NDOCUM, CDMRC, ICMS) values ('4', 'P1', 4);"
                "insert into DEVCONSIG_ITENS (NDOCUM, CDMRC, ICMS) values ('4', 'P1', 0);"
                "insert into CABDEVCOMPRAS (CDLOJA, NBOLETO, CDFRN, DTDEVOL, NF, ICMS) values ('001', 5, 9, '2024-03-05', '77', 17);"
                "insert into CABCONSIG (NDOCUM, LOJAORIG, LOJADEST, ICMS) values (4, '001', 'C01', 18);"
                "insert into CABDEVCONSIG (NDOCUM, NDOCUM1, LOJAORIG, LOJADEST, ICMS) values (6, 4, 'C01', '001', null);"
                "insert into CABDEVVENDAS (CDLOJA, NBOLETO, NF, DTDEVOL, CDCLIE, ICMS) values ('001', 7, 'NV-1', '2024-03-05', 4, 12);"
                "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, ICMS) values ('001', 8, 'V', 17);"
                "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, ICMS) values ('001', 9, 'V', null);"
                "insert into IMPOSTOMERC (CDMRC, ICMS) values ('P1', 18);"
                "insert into CLIENTES (CDCLIE, NOME, ICMS) values (3, 'ANA', 12);"
                "insert into PARAMETROS (CDLOJA, EXECUTAALTERADADOS) values ('001', 'S');");

    AtualizaSemAviso(antigo);

    // The type the installation creates: two decimals.
    for (const char* t : kTabelasComAliquota)
        EXPECT_EQ(ValoresAliquotas(antigo.db(),
                                   QStringLiteral("select F.RDB$FIELD_TYPE || '/' || F.RDB$FIELD_PRECISION || '/' || F.RDB$FIELD_SCALE "
                                                  "from RDB$RELATION_FIELDS RF join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                                  "where RF.RDB$RELATION_NAME = '%1' and RF.RDB$FIELD_NAME = 'ICMS'")
                                       .arg(QLatin1String(t))),
                  QStringList({"8/9/-2"}))
            << t;
    // Ordered by note and item, so null must still be the second item of note 1, between 18 and 7.
    EXPECT_EQ(ValoresAliquotas(antigo.db(), "select ICMS from MERCVENDAS order by NBOLETO, ITEM"),
              QStringList({"18.00", "<null>", "7.00"}));
    // One row per table, in the order of the branches. "union all" keeps equal rates apart: 12.00
    // is expected twice, for DEVMERCVENDAS and CABDEVVENDAS, and a plain union would merge them.
    EXPECT_EQ(ValoresAliquotas(antigo.db(),
                               "select ICMS from DEVMERCVENDAS union all select ICMS from CONSIG_ITENS union all "
                               "select ICMS from DEVCONSIG_ITENS union all select ICMS from CABDEVCOMPRAS union all "
                               "select ICMS from CABCONSIG union all select ICMS from CABDEVCONSIG union all "
                               "select ICMS from CABDEVVENDAS"),
              QStringList({"12.00", "4.00", "0.00", "17.00", "18.00", "<null>", "12.00"}));
    EXPECT_EQ(ValoresAliquotas(antigo.db(), "select ICMS from CABVENDAS order by NBOLETO"), QStringList({"17.00", "<null>"}));
    EXPECT_EQ(ValoresAliquotas(antigo.db(), "select ICMS from IMPOSTOMERC"), QStringList({"18.00"}));
    EXPECT_EQ(ValoresAliquotas(antigo.db(), "select ICMS from CLIENTES"), QStringList({"12.00"}));
    // The request was answered: a failed step would have left 'S' for the next login.
    EXPECT_EQ(ValoresAliquotas(antigo.db(), "select EXECUTAALTERADADOS from PARAMETROS"), QStringList({"N"}));

    // A rate with decimals now keeps them.
    antigo.exec("update MERCVENDAS set ICMS = 17.5 where NBOLETO = 2; update IMPOSTOMERC set ICMS = 20.5;");
    // Note 2 has a single item and IMPOSTOMERC a single row, so exactly two values come back.
    EXPECT_EQ(ValoresAliquotas(antigo.db(), "select ICMS from MERCVENDAS where NBOLETO = 2 union all select ICMS from IMPOSTOMERC"),
              QStringList({"17.50", "20.50"}));

    // A second run changes nothing: the columns are what the step makes them.
    antigo.exec("update PARAMETROS set EXECUTAALTERADADOS = 'S';");
    // The run takes place because the request was set to 'S' again just before; otherwise it would
    // prove nothing.
    AtualizaSemAviso(antigo);
    EXPECT_EQ(ValoresAliquotas(antigo.db(), "select ICMS from CABVENDAS order by NBOLETO"), QStringList({"17.00", "<null>"}));
    // 20.50 is the value written after the first run; passing through a whole number again would
    // have lost its half.
    EXPECT_EQ(ValoresAliquotas(antigo.db(), "select ICMS from IMPOSTOMERC"), QStringList({"20.50"}));
}

// The product's rate of its tab "Produto", kept whole before, takes its decimals the same way.
TEST(AliquotasIcmsAlteraTabelasTest, TheProductsShownRateKeepsItsValuesAndTakesDecimals)
{
    // A database of its own, where only MERCAD's column is aged and the ICMS columns keep their
    // current type.
    TestDatabase antigo;
    // One product with a rate and one without, so that the null is followed through the change as
    // well.
    antigo.exec("alter table MERCAD drop ICMSCONSULTA; alter table MERCAD add ICMSCONSULTA integer;"
                "insert into MERCAD (CDMRC, DESCRMERC, ICMSCONSULTA) values ('P1', 'PARAFUSO', 18);"
                "insert into MERCAD (CDMRC, DESCRMERC, ICMSCONSULTA) values ('P2', 'PORCA', null);"
                "insert into PARAMETROS (CDLOJA, EXECUTAALTERADADOS) values ('001', 'S');");
    AtualizaSemAviso(antigo);
    // Field type 8 is Firebird's 32-bit integer storage, and the scale is stored as a negative
    // number. "8/9/-2" therefore means nine digits with two decimals: 18.00 is held as 1800.
    EXPECT_EQ(ValoresAliquotas(antigo.db(), "select F.RDB$FIELD_TYPE || '/' || F.RDB$FIELD_PRECISION || '/' || F.RDB$FIELD_SCALE "
                                            "from RDB$RELATION_FIELDS RF join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                            "where RF.RDB$RELATION_NAME = 'MERCAD' and RF.RDB$FIELD_NAME = 'ICMSCONSULTA'"),
              QStringList({"8/9/-2"}));
    EXPECT_EQ(ValoresAliquotas(antigo.db(), "select ICMSCONSULTA from MERCAD order by CDMRC"), QStringList({"18.00", "<null>"}));
    // Uses the product whose rate was null, which shows that the row left empty by the upgrade
    // accepts decimals too.
    antigo.exec("update MERCAD set ICMSCONSULTA = 17.5 where CDMRC = 'P2';");
    EXPECT_EQ(ValoresAliquotas(antigo.db(), "select ICMSCONSULTA from MERCAD where CDMRC = 'P2'"), QStringList({"17.50"}));
}

} // namespace
