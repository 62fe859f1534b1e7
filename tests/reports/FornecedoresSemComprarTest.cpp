// The suppliers without purchases on a real database, opened from its menu entry: the refresh of
// the last purchases and its commit, the filters typed into the panel with their checks, and the
// laid-out pages.
#include "tests/reports/AmbienteRelatoriosEstoque.h"

#include "db/Query.h"
#include "reports/Unt_RelFornecedoresSemComprar.h"

namespace {

// What another workstation reads: only what was committed.
QStringList FornecedoresGravado(const TestDatabase& tdb, const QString& sql)
{
    // The connection is declared before the query, so the query is destroyed first and does not
    // outlive the connection it runs on.
    std::unique_ptr<Database> outra = tdb.connectAgain();
    outra->open();
    Query q(*outra);
    q.setSql(sql);
    return LinhasDaConsulta(q);
}

// The constructor stores six suppliers with purchases on both sides of the 30-day limit, and
// semComprar opens the window on them. Purchase dates are counted back from today, so a row keeps
// its age whatever day the tests run.
class FornecedoresSemComprarTest : public AmbienteRelatoriosEstoque {
protected:
    FornecedoresSemComprarTest()
    {
        // Cities 1 and 12 share their first digit on purpose: typing "12" passes through "1", and
        // both must be found for the digit-by-digit check to stay quiet.
        tdb.exec("insert into ESTADO (CDEST, DESCREST) values ('SP', 'SAO PAULO');"
                 "insert into ESTADO (CDEST, DESCREST) values ('RJ', 'RIO DE JANEIRO');"
                 "insert into CIDADE (CODCID, CIDADE) values (1, 'CAMPINAS');"
                 "insert into CIDADE (CODCID, CIDADE) values (12, 'SANTOS');"
                 "insert into BAIRRO (CODBAI, BAIRRO) values (5, 'CENTRO')");
        fornecedor(10, "ALFA", "F", "'SP'", 1);
        fornecedor(11, "BETA", "F", "'SP'", 12, 5);
        fornecedor(12, "GAMA", "F", "'RJ'");
        fornecedor(13, "DELTA", "F", "'SP'", 12);
        fornecedor(14, "EPSILON", "T", "null");
        fornecedor(15, "ZETA", "O", "'RJ'");
        compra(10, "1", 30);
        compra(11, "2", 31);
        compra(11, "3", 45);
        compra(13, "4", 40);
        compra(15, "5", 100);
        // DELTA starts with a last purchase of today although its one purchase is 40 days old. A
        // refresh that kept the later of the two dates would drop it from the 30-day list.
        tdb.exec(QStringLiteral("update FORNEC set ULTCMP = '%1' where CDFRN = 13").arg(hoje().toString(Qt::ISODate)));
        script.clearMessages();
    }
    static QDate hoje() { return QDate::currentDate(); }
    // estado is pasted as SQL, so the caller passes either a quoted code or the word null. A city
    // or district of 0 is stored as null.
    void fornecedor(int codigo, const char* nome, const char* tipo, const char* estado, int cidade = 0, int bairro = 0)
    {
        // The first arg fills %1 twice, as code and as the end of the phone number, so supplier 11
        // gets "(11) 5555-11". The three-text arg then takes %2 to %4, which leaves %5 and %6 for
        // the city and the district.
        tdb.exec(QStringLiteral("insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, CDUF, CDCID, CDBAI, TELEFONE)"
                                " values (%1, '%2 LTDA', '%2', '%3', %4, %5, %6, '(11) 5555-%1')")
                     .arg(codigo).arg(nome, tipo, estado)
                     .arg(cidade ? QString::number(cidade) : QStringLiteral("null"))
                     .arg(bairro ? QString::number(bairro) : QStringLiteral("null")));
    }
    // Inserts the purchase header alone and does not set ULTCMP itself; bringing that column up to
    // date is left to the window under test.
    void compra(int fornecedor, const char* numero, int diasAtras)
    {
        tdb.exec(QStringLiteral("insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (%1, '%2', '001', '%3')")
                     .arg(fornecedor).arg(numero, hoje().addDays(-diasAtras).toString(Qt::ISODate)));
    }
    void semComprar(std::function<void(TFrm_RelFornecedoresSemComprar&)> drive)
    {
        naJanela<TFrm_RelFornecedoresSemComprar>("RelFornecedoresSemCompras", [&](TFrm_RelFornecedoresSemComprar& f) {
            drive(f);
            f.close();
        });
    }
    // The day as the pages print it; the database checks use the ISO form instead.
    static QString data(int diasAtras) { return hoje().addDays(-diasAtras).toString(QStringLiteral("dd/MM/yyyy")); }
};

TEST_F(FornecedoresSemComprarTest, TheLastPurchasesAreRefreshedAndTheIdleSuppliersListed)
{
    semComprar([&](TFrm_RelFornecedoresSemComprar& f) {
        EXPECT_EQ(f.windowTitle(), "Fornecedores sem compras a mais de x dias");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Fornecedores sem comprar à ");
        EXPECT_EQ(f.TFrame11->Label1->font().pointSize(), 10);
        EXPECT_EQ(f.EdtQtde->text(), "30");
        visualiza(f.TFrame11);
        const report::Document& doc = f.QuickRep1.document();
        // 30 days ago is not past the 30 days, 31 is; never bought from: no date; DELTA's later
        // date gives way to its latest purchase; a carrier and another creditor too.
        EXPECT_EQ(faixas(doc, "BandaDetalhe"),
                  (QStringList{"11|BETA|(11) 5555-11|" + data(31), "13|DELTA|(11) 5555-13|" + data(40), "14|EPSILON|(11) 5555-14|",
                               "12|GAMA|(11) 5555-12|", "15|ZETA|(11) 5555-15|" + data(100)}));
        EXPECT_TRUE(doc.texts().contains("Relatório com fornecedores sem compras à mais de 30 dias"));
        // Six suppliers less ALFA, whose purchase is exactly 30 days old.
        EXPECT_TRUE(linhas(doc).contains("Quantidade de Registros : 5"));
        EXPECT_EQ(f.Parametros(), "");
    });
    // Read after the window has closed and through the second connection. ALFA has its date
    // refreshed although it was not listed, and EPSILON, without purchases, stays null.
    EXPECT_EQ(FornecedoresGravado(tdb, QStringLiteral("select CDFRN, ULTCMP from FORNEC where CDFRN in (10, 13, 14) order by CDFRN")),
              (QStringList{"10|" + hoje().addDays(-30).toString(Qt::ISODate), "13|" + hoje().addDays(-40).toString(Qt::ISODate),
                           "14|<null>"}));
}

TEST_F(FornecedoresSemComprarTest, TheFiltersTheirChecksAndTheDayCount)
{
    semComprar([&](TFrm_RelFornecedoresSemComprar& f) {
        codigo(f.Edt_Estado, "sp");
        EXPECT_EQ(f.Edt_Estado->text(), "SP");
        EXPECT_EQ(f.LblUf->text(), "SAO PAULO");
        visualiza(f.TFrame11);
        // SP has ALFA, BETA and DELTA; ALFA is not past the 30 days, so two rows remain.
        EXPECT_EQ(faixas(f.QuickRep1.document(), "BandaDetalhe").size(), 2);
        // With district and city empty the text starts with the separator that would have followed
        // them.
        EXPECT_EQ(f.Parametros(), ". Estado= SAO PAULO");

        // The city is checked after every digit: "1" and "12" exist, "13" does not.
        f.Edt_Cidade->setFocus();
        script.clearMessages();
        digita(f.Edt_Cidade, "1");
        EXPECT_EQ(f.LblCidade->text(), "CAMPINAS");
        digita(f.Edt_Cidade, "2");
        EXPECT_EQ(f.LblCidade->text(), "SANTOS");
        EXPECT_TRUE(script.texts().isEmpty());
        // Backspace turns "12" into "1", which exists, so the single message expected below can
        // come only from the "13" typed next.
        QTest::keyClick(f.Edt_Cidade, Qt::Key_Backspace);
        digita(f.Edt_Cidade, "3");
        EXPECT_EQ(script.texts(), QStringList{"O código da cidade não foi encontrado."});
        f.Edt_Cidade->setText("12");
        codigo(f.Edt_bairro, "5");
        visualiza(f.TFrame11);
        // DELTA is in the same city but has no district, so the district filter leaves BETA alone.
        EXPECT_EQ(faixas(f.QuickRep1.document(), "BandaDetalhe"), QStringList{"11|BETA|(11) 5555-11|" + data(31)});
        EXPECT_EQ(f.Parametros(), "Bairro= CENTRO. Cidade= SANTOS. Estado= SAO PAULO");

        script.clearMessages();
        codigo(f.Edt_bairro, "9");
        EXPECT_EQ(script.texts(), QStringList{"O código do bairro não foi encontrado."});
        // District and city are emptied before the state is tried, and the messages cleared after
        // that, so that the one message read next belongs to the state.
        f.Edt_bairro->clear();
        f.Edt_Cidade->clear();
        script.clearMessages();
        codigo(f.Edt_Estado, "XX");
        EXPECT_EQ(script.texts(), QStringList{"O código do estado não foi encontrado."});
        f.Edt_Estado->clear();
        enter(f.Edt_Estado);
    });
}

TEST_F(FornecedoresSemComprarTest, AnEmptyDayCountWritesNothingAndNoSupplierIsTold)
{
    semComprar([&](TFrm_RelFornecedoresSemComprar& f) {
        f.EdtQtde->setFocus();
        f.EdtQtde->selectAll();
        QTest::keyClick(f.EdtQtde, Qt::Key_Backspace);
        script.clearMessages();
        // Page Down in the panel starts the listing, as the button does.
        QTest::keyClick(f.EdtQtde, Qt::Key_PageDown);
        EXPECT_EQ(script.texts(), QStringList{"Digite a quantidade de dias desejada. "});
        EXPECT_TRUE(f.EdtQtde->hasFocus());
        // DELTA still has today's date: the empty day count is refused before the refresh writes
        // anything.
        EXPECT_EQ(FornecedoresGravado(tdb, QStringLiteral("select ULTCMP from FORNEC where CDFRN = 13")),
                  QStringList{hoje().toString(Qt::ISODate)});

        // Nobody idle for 1000 days: the refresh stands all the same.
        digita(f.EdtQtde, "1000");
        // The state is needed for an empty list. GAMA and EPSILON have no purchase at all and
        // would be listed for any number of days, but neither is in SP, where the oldest last
        // purchase is 40 days back.
        codigo(f.Edt_Estado, "SP");
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
        // Read while the window is still open: the refresh is already committed although the
        // listing ended with a message and no pages.
        EXPECT_EQ(FornecedoresGravado(tdb, QStringLiteral("select ULTCMP from FORNEC where CDFRN = 13")),
                  QStringList{hoje().addDays(-40).toString(Qt::ISODate)});
    });
}

} // namespace
