// The products unsold for more than a number of days, and the instalments of the store's sales of
// a period.
#include "tests/reports/AmbienteRelatorios.h"

#include "reports/Unt_RelParcVnd.h"
#include "reports/Unt_RelProdutosSemVender.h"
#include "db/BrLocale.h"
#include "tests/support/Linhas.h"

#include <QLineEdit>

namespace {

// Seeds a test store and drives two report windows through typed keys, then compares the printed
// bands with expected rows. For unsold products, the tests fill MERCAD and MERLOJ, type a number
// of days and read the detail band once the preview has closed. For instalments, they fill sales
// and PARCVENDAS, set a period and read the band and its total. The rows are placed on either side
// of each limit, such as the cut-off day, the store or the client's representative, so a wrong
// comparison changes the expected list.
class ProdutosSemVenderTest : public AmbienteRelatorios {
protected:
    // By default the product is active and for sale, so a test names only the flag it wants to
    // spoil. A null date in ultimaVenda stands for a product that was never sold.
    void produto(const char* codigo, const char* descricao, QVariant ultimaVenda, const char* status = "A",
                 const char* vende = "S")
    {
        insere("MERCAD", {{"CDMRC", QString::fromLatin1(codigo)}, {"DESCRMERC", QString::fromLatin1(descricao)},
                          {"STATUS", QString::fromLatin1(status)}, {"VENDASN", QString::fromLatin1(vende)},
                          {"DATULTVND", ultimaVenda}});
    }
    // Typed as a clerk does, and Page Down.
    QStringList lista(TFrm_RelProdutosSemVender& j, const QString& dias)
    {
        // Without this the digits would be added to those of the previous call, and "0" after "30"
        // would ask for 300 days.
        j.EdtQtde->clear();
        digita(j.EdtQtde, dias);
        // Queued before the key press because the preview opens while Page Down is still being
        // handled. The check on pendingForms below then proves that a preview really came up.
        fechaPreview();
        QTest::keyClick(j.EdtQtde, Qt::Key_PageDown);
        EXPECT_EQ(script.pendingForms(), 0) << script.texts().join(" / ").toStdString();
        // The preview took the activation with it. The window needs it back before the caller can
        // rely on focus or type again.
        j.activateWindow();
        QApplication::setActiveWindow(&j);
        return faixas(j.QuickRep1.document(), "BandaDetalhe");
    }
    // Taken once per test object, so the seeded dates and the expected text count from the same
    // day.
    const QDate hoje = QDate::currentDate();
};

TEST_F(ProdutosSemVenderTest, ProductsLastSoldBeforeTheCutOffOrNeverWithTheStoresStock)
{
    // With 30 days asked, the cut-off is today minus 30. A sale 31 days ago is before it and is
    // listed, while BROCA, sold exactly 30 days ago, is not.
    produto("A1", "ALICATE", hoje.addDays(-31));
    produto("B2", "BROCA", hoje.addDays(-30));
    produto("C3", "CHAVE", QVariant(QMetaType::fromType<QDate>()));
    produto("D4", "DISCO", hoje.addDays(-90), "I");
    produto("E5", "ESQUADRO", hoje.addDays(-90), "A", "N");
    produto("F6", "FORMAO", hoje.addDays(-1));   // sold yesterday in another store: the date is the product's
    produto("G7", "GROSA", hoje);
    // Two colours in the store (the first one counts) and a row of another store.
    tdb.exec("insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('A1', 'B', '001', 5);"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('A1', 'A', '001', 2.5);"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('F6', 'A', '001', 4);"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('C3', 'A', '002', 9)");
    naJanela<TFrm_RelProdutosSemVender>("RelProdutosSemVender", [&](TFrm_RelProdutosSemVender& j) {
        EXPECT_EQ(j.windowTitle(), "Produtos sem vender à mais de X dias da empresa: 001   -  LOJA EXEMPLO");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Produtos sem vender ");
        EXPECT_EQ(j.TFrame11->Label1->font().pointSize(), 12);
        EXPECT_TRUE(j.EdtQtde->hasFocus());
        const QString antiga = br::date(hoje.addDays(-31));
        QStringList l = lista(j, QStringLiteral("3x0"));   // a letter is refused
        EXPECT_EQ(j.EdtQtde->text(), "30");
        l.sort();
        // ALICATE shows 2,5, the stock of colour A, although colour B was inserted first; the
        // colours are not added up to 7,5. CHAVE has stock only in store 002, so its stock column
        // is blank, as is its missing date. DISCO is inactive and ESQUADRO is not for sale, so
        // their 90 days do not bring them in.
        EXPECT_EQ(l, (QStringList{"A1|ALICATE|" + antiga + "|2,5", "C3|CHAVE||"}));
        EXPECT_EQ(j.LblTitulo->text(), "Relatório com produtos sem vender à mais de 30 dias");
        EXPECT_EQ(j.LblEmpresa->text(), "LOJA EXEMPLO");
        EXPECT_EQ(faixas(j.QuickRep1.document(), "Sumario"), QStringList{"Quantidade de Registros :|2"});

        // Zero days moves the cut-off to today: BROCA and yesterday's FORMAO now come in, while
        // GROSA, sold today, still stays out.
        l = lista(j, QStringLiteral("0"));
        // Dates and stock were compared above, so only the code before the first bar is kept.
        for (QString& linha : l)
            linha = linha.section(QLatin1Char('|'), 0, 0);
        l.sort();
        EXPECT_EQ(l, (QStringList{"A1", "B2", "C3", "F6"}));

        j.EdtQtde->clear();
        script.clearMessages();
        // No preview is queued here: an empty number of days must stop at the message and keep the
        // focus in the edit.
        QTest::keyClick(j.EdtQtde, Qt::Key_PageDown);
        EXPECT_EQ(script.texts(), QStringList{"Digite a quantidade de dias desejada. "});
        EXPECT_TRUE(j.EdtQtde->hasFocus());
        QTest::keyClick(j.EdtQtde, Qt::Key_Escape);
    });
}

TEST_F(ProdutosSemVenderTest, InstalmentsOfTheStoresSalesInThePeriodWithTheirMeans)
{
    const QDate marco{2024, 3, 1};
    tdb.exec("insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('001', 'DINHEIRO')");
    const auto parcela = [&](const char* loja, int venda, int numero, const char* meio, const QDate& vence, double valor) {
        insere("PARCVENDAS", {{"CDLOJA", QString::fromLatin1(loja)}, {"NBOLETO", venda}, {"NPARCELA", numero},
                              {"CDMPG", QString::fromLatin1(meio)}, {"DTVENC", vence}, {"VALOR", valor}});
    };
    // The invoice number is set on the sale, and 880 must be repeated on both of its instalment
    // lines.
    venda("001", 10, marco.addDays(4), {{"NF", 880}});
    // Inserted before instalment 1, so the expected order 1, 2 does not come from the order of
    // insertion. Means 999 has no row in MEIOPGTO: the line must still print, with a blank
    // description.
    parcela("001", 10, 2, "999", QDate(2024, 5, 5), 50);          // a means not registered
    parcela("001", 10, 1, "001", QDate(2024, 4, 5), 1234.5);      // due after the period
    venda("001", 11, marco.addDays(5));                           // no instalments
    venda("002", 10, marco.addDays(4));                           // the same number in another store
    // Joining sales and instalments by number alone would put these 70 under sale 10 of store 001
    // as well.
    parcela("002", 10, 1, "001", QDate(2024, 4, 5), 70);
    venda("002", 12, marco.addDays(4));
    parcela("002", 12, 1, "001", QDate(2024, 4, 5), 80);
    venda("001", 13, QDate(2024, 4, 1));                          // after the period
    // Due on the same day as an instalment that is listed, but sold on 1 April: the period is
    // applied to the sale date, not to the due date.
    parcela("001", 13, 1, "001", QDate(2024, 4, 5), 90);
    naJanela<TFrm_RelParcVnd>("RelParcelasVenda", [&](TFrm_RelParcVnd& j) {
        EXPECT_EQ(j.windowTitle(), "Parcelas de faturamento de venda da empresa: 001   -  LOJA EXEMPLO");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Parcelas de faturamento de venda ");
        digitaData(j.data1, marco);
        digitaData(j.data2, QDate(2024, 3, 31));
        visualiza(j.TFrame11);
        EXPECT_EQ(j.QrLblParametros->text(), "Vendas entre 01/03/2024 e 31/03/2024");
        // The document already shown and the one given by a further prepare must carry the same
        // lines, with the total not counted twice: 1.234,50 + 50,00 = 1.284,50.
        for (const report::Document* d : {&j.QuickRep1.document(), &j.QuickRep1.prepare()}) {
            EXPECT_EQ(faixas(*d, "QRBand6"), (QStringList{"10|1|880|001|DINHEIRO|05/04/2024|1.234,50",
                                                         "10|2|880|999||05/05/2024|50,00"}));
            EXPECT_EQ(faixas(*d, "Sumario"), QStringList{"Total|1.284,50"});
        }
        j.close();
    });
}

// A user tied to a representative lists the instalments of that representative's clients only.
TEST_F(ProdutosSemVenderTest, InstalmentsOfARestrictedUserAreOfHisClientsOnly)
{
    const QDate marco{2024, 3, 1};
    tdb.exec("insert into COMIS (CDCOM, NOMECOMIS, CDLOJA) values ('002', 'DAMIANA ROSA', '001')");
    // The two clients differ in their representative, 002 against 003, which is what the
    // restriction must tell apart.
    Cliente(21, "ARANDU COMERCIO").fantasia("ARANDU").status("A").representante("002").grava(tdb);
    Cliente(22, "CAVIUNA SA").fantasia("CAVIUNA").status("A").representante("003").grava(tdb);
    const auto parcela = [&](int venda, double valor) {
        insere("PARCVENDAS", {{"CDLOJA", QStringLiteral("001")}, {"NBOLETO", venda}, {"NPARCELA", 1},
                              {"CDMPG", QStringLiteral("001")}, {"DTVENC", QDate(2024, 4, 5)}, {"VALOR", valor}});
    };
    venda("001", 20, marco.addDays(2), {{"CDCLIE", 21}});
    parcela(20, 21.5);
    venda("001", 21, marco.addDays(2), {{"CDCLIE", 22}});
    parcela(21, 32.25);
    venda("001", 22, marco.addDays(2));                       // no client
    parcela(22, 43);
    // Opens the window and runs the same period on each call, so the two results differ only
    // through the change made to the user's row in between.
    const auto lista = [&] {
        QStringList vendas;
        naJanela<TFrm_RelParcVnd>("RelParcelasVenda", [&](TFrm_RelParcVnd& j) {
            digitaData(j.data1, marco);
            digitaData(j.data2, QDate(2024, 3, 31));
            visualiza(j.TFrame11);
            vendas = faixas(j.QuickRep1.document(), "QRBand6");
            j.close();
        });
        return vendas;
    };
    // Before ANA is tied to a representative, the sale without a client is listed too.
    EXPECT_EQ(lista().size(), 3);
    tdb.exec("update USUARIO set CDCOM = '002' where USUARIO = 'ANA'");
    // Sale 21 goes because its client belongs to 003, and sale 22 because it has no client to
    // match. The blanks are the missing invoice number and the description of means 001, which
    // this test does not register.
    EXPECT_EQ(lista(), QStringList{"20|1||001||05/04/2024|21,50"});
}

} // namespace
