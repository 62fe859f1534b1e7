// The product tables: the numbering of new products from the configuration row, the code lists of
// the tax row and how a stored code selects its item, and the status of a product's store rows.
#include "products/Mercad.h"
#include "tests/support/Impressao.h"
#include "tests/support/TestDatabase.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so tdb is never shared between tests. The
// expectations count on finding only the rows a test inserts itself.
class MercadTest : public ::testing::Test {
protected:
    // Joins the columns with '|' in select order, one string per row. Rows come in the order the
    // SQL gives them, so a query that can return several rows needs an order by to be comparable.
    QStringList linhas(const QString& sql)
    {
        Query q(tdb.db());
        q.setSql(sql);
        QStringList r;
        for (q.open(); !q.eof(); q.next()) {
            QStringList campos;
            for (int i = 0; i < q.fieldCount(); ++i)
                campos << q.field(i).asString();
            r << campos.join('|');
        }
        return r;
    }
    TestDatabase tdb;
};

TEST_F(MercadTest, TheStoreParameterDecidesWhetherCodesAreNumbered)
{
    // The flag reads the other way round from its column name: '0' turns the numbering on and '1'
    // turns it off. Store 003 has the column null and 009 has no row at all; both count as off.
    tdb.exec("insert into PARAMETROS (CDLOJA, PRODAUTOMATICO) values ('001', '0');"
             "insert into PARAMETROS (CDLOJA, PRODAUTOMATICO) values ('002', '1');"
             "insert into PARAMETROS (CDLOJA) values ('003')");
    const struct {
        const char* loja;
        bool automatica;
    } casos[] = {{"001", true}, {"002", false}, {"003", false}, {"009", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.loja);
        EXPECT_EQ(NumeracaoAutomaticaProdutos(tdb.db().defaultTransaction(), c.loja), c.automatica);
    }
}

TEST_F(MercadTest, ANewCodeIsTheNextSequenceAsPlainDigitsAndAFailedSaveGivesItBack)
{
    // SEQPROD holds the last number given out, so 41 makes the next code 42.
    tdb.exec("insert into CONFIG (SEQPROD) values (41)");
    Transaction& t = tdb.db().defaultTransaction();
    EXPECT_EQ(NovoCodigoProduto(t), "42");
    EXPECT_EQ(NovoCodigoProduto(t), "43");
    // The counter is raised inside the caller's transaction, so undoing it takes back both 42 and
    // 43. SEQPROD reads 41 again and 42 is handed out a second time.
    t.rollback();
    EXPECT_EQ(linhas("select SEQPROD from CONFIG"), QStringList{"41"});
    EXPECT_EQ(NovoCodigoProduto(t), "42");
    // Puts the counter back to 41, so that the two typed codes below are exactly the next ones in
    // line.
    t.rollback();

    // Codes typed while the store did not number its products are passed over.
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC) values ('42', 'DIGITADO');"
             "insert into MERCAD (CDMRC, DESCRMERC) values ('43', 'DIGITADO TAMBEM')");
    // From 41 the sequence meets 42 and 43, both already in MERCAD, and stops at 44. The next call
    // goes on from there to 45.
    EXPECT_EQ(NovoCodigoProduto(t), "44");
    EXPECT_EQ(NovoCodigoProduto(t), "45");
}

TEST_F(MercadTest, AStoredCodeSelectsItsItemWhateverItsTrailingBlanks)
{
    const struct {
        const char* coluna;
        const char* codigo;
        // Zero-based position in the column's list, or -1 when no item has the code.
        int item;
        const char* inicio;   // the start of the selected item's text
    } casos[] = {
        {"ESPECIETRIB", "00 ", 0, "00  - Tributada integralmente"},
        {"ESPECIETRIB", "00", 0, "00  - Tributada integralmente"},
        {"ESPECIETRIB", "101", 11, "101 -Tributada com permissao"},
        {"ESPECIETRIB", "900", 20, "900 -Outros"},
        {"CST", "10", 1, "10  - Tributada com cobrança do ICMS p/ substituicao tributaria"},
        {"CST", "101", -1, ""},
        {"TIPOSUBST", "4", 4, "4 - Contribuinte Substituído"},
        {"ORIGMERC", "8", 8, "8 - Nacional"},
        {"CLASSIPI", "6", 6, "6 - Estrangeira - Importação direta, sem simila rnacional"},
        {"CLASSIPI", "8", -1, ""},
        {"ICMSMOD", "3", 3, "3 - Valor da operação"},
        {"TRIBIPI", "1", 1, "1 - Sem recolhimento de IPI"},
        {"TIPOPIS", "99", 8, "99 - Outras operações"},
        {"ESPECIECOFINS", "06", 4, "06 - Operação tributável  - Aliquota zero"},
        {"TIPOPIS", "05", -1, ""},
        {"ORIGMERC", "", -1, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + " [" + c.codigo + "]");
        // The same code can exist in one list and not in another: "101" is item 11 of ESPECIETRIB
        // but gives -1 in CST.
        const CodigosImposto& lista = ListaCodigosImposto(c.coluna);
        const int item = ItemDoCodigoImposto(lista, QString::fromUtf8(c.codigo));
        EXPECT_EQ(item, c.item);
        // With -1 there is no item to index, so the text is compared only for a code that was
        // found.
        if (item >= 0) {
            EXPECT_TRUE(lista.itens[item].startsWith(QString::fromUtf8(c.inicio))) << lista.itens[item].toStdString();
        }
    }
    // A column without a code list throws instead of giving an empty list, so a mistyped column
    // name cannot pass for an unknown code.
    EXPECT_THROW(ListaCodigosImposto("NCM"), std::invalid_argument);
}

TEST_F(MercadTest, AnItemIsStoredAsItsLeadingCharacters)
{
    // The width depends on the column: three characters for ESPECIETRIB, where "00 " keeps its
    // blank, two for CST and TIPOPIS, one for ORIGMERC and TIPOSUBST. An index outside the list,
    // -1 or 11 in CST, gives an empty code.
    const struct {
        const char* coluna;
        int item;
        const char* codigo;
    } casos[] = {
        {"ESPECIETRIB", 0, "00 "}, {"ESPECIETRIB", 13, "103"}, {"CST", 10, "90"},       {"TIPOPIS", 0, "01"},
        {"ORIGMERC", 3, "3"},      {"TIPOSUBST", 0, "0"},      {"ESPECIETRIB", -1, ""}, {"CST", 11, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + " " + std::to_string(c.item));
        EXPECT_EQ(CodigoDoItemImposto(ListaCodigosImposto(c.coluna), c.item), c.codigo);
    }
}

TEST_F(MercadTest, TheProductsStatusReachesAllItsStoreRows)
{
    // P1 has two colours and two stores, with one row already at 'I'. P2 is there to show that
    // another product's row stays as it was.
    tdb.exec("insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('P1', 'AZ', '001', 'A');"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('P1', 'VD', '001', 'I');"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('P1', 'AZ', '002', 'A');"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('P2', 'AZ', '001', 'A')");
    DefineStatusLojasProduto(tdb.db().defaultTransaction(), "P1", "I");
    EXPECT_EQ(linhas("select CDMRC, COR, LOJA, STATUS from MERLOJ order by CDMRC, LOJA, COR"),
              (QStringList{"P1|AZ|001|I", "P1|VD|001|I", "P1|AZ|002|I", "P2|AZ|001|A"}));
}

} // namespace
