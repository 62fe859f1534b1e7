// The pending purchase orders and the purchases of a period on a real database: the filters typed
// into the panel with their checks, the figures read from the laid-out pages, the parameter lines
// and the installation's supplier group.
#include "tests/reports/AmbienteRelatoriosEstoque.h"

#include "reports/Unt_RelComprasRealizadas.h"
#include "reports/Unt_RelPedidosPendentes.h"

#include <QSettings>

namespace {

// Compares whole lines: contains() on a string list matches a complete entry, case included, so a
// total with another figure or with more text beside it does not pass.
bool ComprasContemLinha(const QStringList& linhas, const QString& texto)
{
    return linhas.contains(texto);
}

// ------------------------------------------------------------------ pending orders

class PedidosPendentesTest : public AmbienteRelatoriosEstoque {
protected:
    // Seeds five orders around the report's conditions: 100 and 104 qualify for store 001, while
    // 101 has nothing left to serve, 102 belongs to store 002 and 103 is in situation A.
    // googletest builds a new fixture for each test, so this runs before each of them, and the
    // figures expected below are sums over these rows.
    PedidosPendentesTest()
    {
        // The makers' codes R-3, R-1 and R-2 run against the product codes P1, P2 and P3, so an
        // order by product code or by insertion cannot pass for the order by maker's code.
        tdb.exec("insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (7, 'ACO FORTE LTDA', 'ACO FORTE', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (9, 'TINTAS BOAS SA', 'TINTAS BOAS', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (8, 'RAPIDO LTDA', 'RAPIDO', 'T');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDMRCFRN) values ('P1', 'PARAFUSO', 'A', 'R-3');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDMRCFRN) values ('P2', 'ARRUELA', 'A', 'R-1');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDMRCFRN) values ('P3', 'PORCA', 'A', 'R-2')");
        pedido(100, "001", 7, "2024-03-01", "P");
        // Pending are 10 - 4 = 6 units at 5,00 - 0,50 = 4,50: the discount is per unit. Taken once
        // off the whole line it would leave 29,50.
        item(100, "001", 7, "P1", "AZUL", "10", "4", "5", "0.5", "2024-03-10", "REF-P1");
        // Half a unit is outstanding, 2,5 - 2 = 0,5, which at 3,00 would be worth 1,50 if the
        // fraction were not dropped.
        item(100, "001", 7, "P2", "", "2.5", "2", "3", "0", "2024-03-12", "REF-P2");
        // Served beyond the order: 10 - 12 = -2 units at 2,00 gives -4,00.
        item(100, "001", 7, "P3", "", "10", "12", "2", "0", "2024-03-15", "REF-P3");
        pedido(101, "001", 7, "2024-03-02", "P");   // served in full
        item(101, "001", 7, "P1", "", "5", "5", "1", "0", "2024-03-10", "");
        pedido(102, "002", 9, "2024-03-03", "P");   // another store
        item(102, "002", 9, "P1", "", "3", "0", "1", "0", "2024-03-20", "");
        pedido(103, "001", 7, "2024-03-04", "A");   // no longer pending
        item(103, "001", 7, "P1", "", "9", "0", "1", "0", "2024-03-20", "");
        pedido(104, "001", 9, "2024-03-05", "P");   // dated in March, expected in April
        item(104, "001", 9, "P2", "", "1", "0", "10", "0", "2024-04-20", "");
        // The tests compare script.texts() with complete lists, so they have to start from an
        // empty one.
        script.clearMessages();
    }
    // Inserts the header alone. The items added for it must repeat its number, store and supplier,
    // which both tables hold.
    void pedido(int numero, const char* loja, int fornecedor, const char* data, const char* situacao)
    {
        tdb.exec(QStringLiteral("insert into CABPEDFORN (NPEDIDO, CDLOJA, CDFRN, DTPEDIDO, SITUACAO) values (%1, '%2', %3, '%4', '%5')")
                     .arg(numero).arg(loja).arg(fornecedor).arg(data, situacao));
    }
    // Quantities, prices and discounts are passed as text and go unquoted into the statement, so
    // the database gets the decimal literal itself; a double such as 0.3350 would already carry a
    // binary error into the rounding tests.
    void item(int numero, const char* loja, int fornecedor, const char* produto, const char* cor, const char* pedida,
              const char* atendida, const char* preco, const char* desconto, const char* previsao, const char* referencia)
    {
        // The generator numbers the items, so callers keep no count. QString reads place markers
        // of two digits, so %10 and %11 are not taken for %1 followed by a digit.
        tdb.exec(QStringLiteral("insert into MERCPEDFORNEC (SEQUENCIA, NPEDIDO, CDLOJA, CDFRN, CDMRC, COR, QUANTPED, QUANTATEND,"
                                " PRUNIT, DESCONTO, DTPREVENTR, CDMRCFRN) values (gen_id(GEN_MERCPEDFORNEC, 1), %1, '%2', %3,"
                                " '%4', '%5', %6, %7, %8, %9, '%10', '%11')")
                     .arg(numero).arg(loja).arg(fornecedor)
                     .arg(produto, cor, pedida, atendida, preco, desconto, previsao, referencia));
    }
    // Opens the window, hands it to the test and closes it. An ASSERT that fails inside drive
    // returns from that lambda alone, so close() still runs.
    void pendentes(std::function<void(TFrm_RelPedidosPendentes&)> drive)
    {
        naJanela<TFrm_RelPedidosPendentes>("RelPedidosPendentes", [&](TFrm_RelPedidosPendentes& f) {
            drive(f);
            f.close();
        });
    }
};

TEST_F(PedidosPendentesTest, ThePendingItemsOfEachOrderWithTheirValues)
{
    pendentes([&](TFrm_RelPedidosPendentes& f) {
        EXPECT_EQ(f.windowTitle(), "Pedidos pendentes da empresa: 001   -  LOJA UM");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Pedidos pendentes  ");
        visualiza(f.TFrame11);
        // Each detail entry joins the cells of one band with a bar: store, product, colour,
        // description, maker's code, ordered, served, unit price, discount, pending value. An
        // empty cell keeps its place, so an item without colour shows two bars together.
        const report::Document& doc = f.QuickRep1.document();
        // Ordered by the product's maker code within the order: P2, P3, P1. 10 of
        // 4 at 5,00 less 0,50 is 27,00; 2,5 of 2 rounds to nothing; 12 served of 10 lowers the total.
        EXPECT_EQ(faixas(doc, "BandaDetalhe"),
                  (QStringList{"001|P2||ARRUELA|REF-P2|2,50|2,00|3,0000|0,00|0,00",
                               "001|P3||PORCA|REF-P3|10,00|12,00|2,0000|0,00|-4,00",
                               "001|P1|AZUL|PARAFUSO|REF-P1|10,00|4,00|5,0000|0,50|27,00",
                               "001|P2||ARRUELA||1,00|0,00|10,0000|0,00|10,00"}));
        // The delivery date in the header is that of the item printed first: P2's 12/03, although
        // P1 is expected on 10/03 and P3 on 15/03.
        EXPECT_EQ(faixas(doc, "GrupoPedido"),
                  (QStringList{"Pedido nº|100|Fornecedor|ACO FORTE|Dt. Pedido|01/03/2024|Dt. Prevista de entrega|12/03/2024",
                               "Pedido nº|104|Fornecedor|TINTAS BOAS|Dt. Pedido|05/03/2024|Dt. Prevista de entrega|20/04/2024"}));
        // The footer sums the ordered quantities (2,5 counted as 2), and starts again for the next order.
        EXPECT_EQ(faixas(doc, "FooterPedido"), (QStringList{"TOTAL DO PEDIDO 100|22|23,00", "TOTAL DO PEDIDO 104|1|10,00"}));
        // 23,00 of order 100 (0,00 - 4,00 + 27,00) plus 10,00 of order 104.
        EXPECT_TRUE(ComprasContemLinha(linhas(doc), "TOTAL GERAL 33,00"));
        // No filter was typed, so the line is the bare prefix; the restriction to the window's
        // store is not mentioned in it.
        EXPECT_EQ(f.Parametros(), "Filtro: ");

        // A second run from the same window gives the same figures.
        visualiza(f.TFrame11);
        // Totals carried over from the first run would show here as 44 units and 46,00 for order
        // 100.
        EXPECT_EQ(faixas(f.QuickRep1.document(), "FooterPedido"),
                  (QStringList{"TOTAL DO PEDIDO 100|22|23,00", "TOTAL DO PEDIDO 104|1|10,00"}));
    });
}

// The pending value is the net unit price times the pending units in exact decimals, rounded half up
// once (in floating point 3 x 0,3350 is 1,00499... and 346 x 98.765,4325 is 34.172.839,6449...); the
// order's and the grand totals add the printed lines.
TEST_F(PedidosPendentesTest, EachLineIsTheExactProductAndEachTotalTheSumOfThePrintedLines)
{
    // P1 and P3 are both 3 x 0,3350, which tells two ways of totalling apart: the printed lines
    // add up to 34.172.841,67, whereas the exact products add up to 34.172.841,655 and would round
    // to 34.172.841,66.
    pedido(105, "001", 9, "2024-03-06", "P");
    item(105, "001", 9, "P1", "", "3", "0", "0.3350", "0", "2024-03-20", "");
    // The net price keeps its four decimals, 98765.4425 - 0.01 = 98.765,4325. Rounding it to cents
    // before multiplying would give 34.172.838,78 for the line.
    item(105, "001", 9, "P2", "", "346", "0", "98765.4425", "0.01", "2024-03-20", "");
    item(105, "001", 9, "P3", "", "3", "0", "0.3350", "0", "2024-03-20", "");
    pendentes([&](TFrm_RelPedidosPendentes& f) {
        // Restricts the run to the order added above; orders 100 and 104 of the fixture would
        // otherwise join the grand total.
        codigo(f.Edt_PedIni, "105");
        visualiza(f.TFrame11);
        const report::Document& doc = f.QuickRep1.document();
        QStringList valores;
        for (const QString& l : faixas(doc, "BandaDetalhe"))
            valores << l.section(QLatin1Char('|'), -1);
        // By the maker's code: P2's 346 x 98.765,4325 = 34.172.839,645, P3's and P1's 3 x 0,3350 = 1,005.
        EXPECT_EQ(valores, (QStringList{"34.172.839,65", "1,01", "1,01"}));
        // The quantity is 346 + 3 + 3 = 352 units.
        EXPECT_EQ(faixas(doc, "FooterPedido"), QStringList{"TOTAL DO PEDIDO 105|352|34.172.841,67"});
        EXPECT_TRUE(ComprasContemLinha(linhas(doc), "TOTAL GERAL 34.172.841,67"));
    });
}

TEST_F(PedidosPendentesTest, EveryStoreTheDatesOfDeliveryAndTheValuesLeftOut)
{
    pendentes([&](TFrm_RelPedidosPendentes& f) {
        // Entry 0 of rg1 takes in every store, which adds order 102 of store 002, 3 units at 1,00,
        // and turns 33,00 into 36,00. Entry 1, chosen further down, goes back to the window's own
        // store.
        escolhe(f.rg1, 0);
        visualiza(f.TFrame11);
        const report::Document& todas = f.QuickRep1.document();
        EXPECT_TRUE(faixas(todas, "BandaDetalhe").contains("002|P1||PARAFUSO||3,00|0,00|1,0000|0,00|3,00"));
        EXPECT_TRUE(ComprasContemLinha(linhas(todas), "TOTAL GERAL 36,00"));

        // March's expected deliveries: order 104, dated in March, awaits April.
        escolhe(f.rg1, 1);
        // Dates are typed as eight digits, day, month and year, with the field focused first.
        f.Edt_Data1->setFocus();
        digita(f.Edt_Data1, "01032024");
        f.Edt_Data2->setFocus();
        digita(f.Edt_Data2, "31032024");
        visualiza(f.TFrame11);
        // The three items of order 100 are expected on 10, 12 and 15 March, so the order keeps its
        // full total.
        EXPECT_EQ(faixas(f.QuickRep1.document(), "FooterPedido"), QStringList{"TOTAL DO PEDIDO 100|22|23,00"});
        EXPECT_EQ(f.Parametros(), "Filtro: . Data  entre  01/03/2024");

        // Only the second date: that day alone.
        f.Edt_Data1->clear();
        // Both fields are emptied, since a first date left standing would make the second one the
        // end of a range.
        f.Edt_Data2->clear();
        f.Edt_Data2->setFocus();
        digita(f.Edt_Data2, "20042024");
        // From here on the values are left out: a detail line shrinks from ten cells to six, and
        // the order's footer keeps the quantity without the amount.
        escolhe(f.RgImprimir, 1);
        visualiza(f.TFrame11);
        const report::Document& semValores = f.QuickRep1.document();
        EXPECT_EQ(f.Parametros(), "Filtro: , Data 20/04/2024");
        EXPECT_EQ(faixas(semValores, "BandaDetalhe"), QStringList{"001|P2||ARRUELA||1,00|0,00"});
        EXPECT_EQ(faixas(semValores, "FooterPedido"), QStringList{"TOTAL DO PEDIDO 104|1"});
        const QStringList textos = semValores.texts();
        for (const char* titulo : {"Pr Unit", "Desconto", "Pr Total", "TOTAL GERAL"})
            EXPECT_FALSE(textos.contains(QString::fromLatin1(titulo))) << titulo;
        // A heading that must stay. Without this check, the absences tested above would also hold
        // on a page with no headings at all.
        EXPECT_TRUE(textos.contains("Qtde Ped"));
    });
}

TEST_F(PedidosPendentesTest, TheSupplierAndOrderFiltersWithTheirChecks)
{
    pendentes([&](TFrm_RelPedidosPendentes& f) {
        // A carrier is no supplier: refused on leaving, Page Down runs nothing.
        codigo(f.Edt_FornecIni, "8");
        // Code 8 does exist in FORNEC, but with type T, so finding the code is not enough: the
        // type has to match too.
        EXPECT_EQ(script.texts(), QStringList{"O fornecedor não foi cadastrado."});
        EXPECT_TRUE(f.Edt_FornecIni->hasFocus());
        // Emptied so that the next check sees the message of Page Down alone and not two equal
        // texts. The key checks the field again before it would run the report.
        script.clearMessages();
        QTest::keyClick(f.Edt_FornecIni, Qt::Key_PageDown);
        EXPECT_EQ(script.texts(), QStringList{"O fornecedor não foi cadastrado."});
        EXPECT_EQ(script.pendingForms(), 0);

        f.Edt_FornecIni->clear();
        // Supplier 9 has pending orders in both stores, 102 in 002 and 104 in 001. The lookup
        // below offers both, so it follows the supplier typed here and not the window's store.
        codigo(f.Edt_FornecIni, "9");
        EXPECT_EQ(f.LblFornecedor1->text(), "TINTAS BOAS");
        // The order lookup offers only that supplier's pending orders.
        EXPECT_EQ(oferecidosNaPesquisa("NPEDIDO", [&] { f.BtnPed1->click(); }), (QStringList{"102", "104"}));
        codigo(f.Edt_PedIni, "104");
        script.clearMessages();
        // The handler that closes the preview has to be in place before the key is pressed,
        // because the preview opens while the key is being handled. No form left pending
        // afterwards shows that the handler was used, and so that Page Down ran the report.
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        QTest::keyClick(f.Edt_PedIni, Qt::Key_PageDown);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(f.Parametros(), "Filtro:  Fornecedor 9 pedido 104");
        EXPECT_EQ(faixas(f.QuickRep1.document(), "FooterPedido"), QStringList{"TOTAL DO PEDIDO 104|1|10,00"});

        // An order of another supplier: nothing pending found.
        f.Edt_PedIni->clear();
        // Order 100 is pending but belongs to supplier 7, while supplier 9 is still typed in: the
        // two filters apply together.
        codigo(f.Edt_PedIni, "100");
        script.clearMessages();
        // The button is pressed directly because an empty result ends in a message, with no
        // preview to close.
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados pedidos pendentes."});
    });
}

TEST_F(PedidosPendentesTest, AnIncompleteOrInvalidDateStopsTheRun)
{
    pendentes([&](TFrm_RelPedidosPendentes& f) {
        // The first value stops after six digits; the second is complete but names 31 February.
        // Both the length and the calendar have to be checked.
        for (const char* data : {"310220", "31022024"}) {
            SCOPED_TRACE(data);
            f.Edt_Data1->clear();
            f.Edt_Data1->setFocus();
            digita(f.Edt_Data1, QString::fromLatin1(data));
            script.clearMessages();
            f.TFrame11->TBLISTAR->click();
            // A fatal check, because texts()[0] is read next and would be out of range on an empty
            // list.
            ASSERT_EQ(script.texts().size(), 1);
            EXPECT_TRUE(script.texts()[0].endsWith("não é uma data válida.")) << script.texts()[0].toStdString();
            EXPECT_TRUE(f.Edt_Data1->hasFocus());
            EXPECT_EQ(script.pendingForms(), 0);
        }
    });
}

// ------------------------------------------------------------------ purchases

class ComprasRealizadasTest : public AmbienteRelatoriosEstoque {
protected:
    // Each of the five notes serves a filter: 10 names a carrier, 9 is marked for payables, 20 was
    // issued in the month before its entry, 30 comes from another supplier of the group and 40
    // belongs to store 002. Their entry dates rise from 5 to 9 March in the order written, which
    // is also the printed order.
    ComprasRealizadasTest()
    {
        // Full and trade names differ, so the tests can tell which one a label shows: RAZAO for
        // the carrier, FANTASIAFORNEC for the supplier.
        tdb.exec("insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (1, 'UM COMERCIO LTDA', 'UM', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (141, 'CENTO QUARENTA SA', 'CQ', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (178, 'CENTO SETENTA ME', 'CS', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (7, 'ACO FORTE LTDA', 'ACO FORTE', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (8, 'RAPIDO TRANSPORTES LTDA', 'RAPIDO', 'T');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P1', 'PARAFUSO', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P2', 'ARRUELA', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P3', 'TORNO INDUSTRIAL', 'A')");
        // The stored total, 100, differs from the 87,50 of the note's items, so the two totals on
        // the page cannot be mistaken for each other.
        nota(7, "10", "001", "2024-03-05", "2024-03-01", "N", "100", 8);
        item(7, "10", 1, "001", "P1", "AZUL", "10", "8", "0.5", "0.25", "12");
        item(7, "10", 2, "001", "P2", "", "0", "5", "0", "0", "3");   // invoiced without quantity
        nota(1, "9", "001", "2024-03-06", "2024-03-02", "S", "50");
        item(1, "9", 1, "001", "P1", "", "10", "8", "0.5", "0.25", "0");
        nota(141, "20", "001", "2024-03-07", "2024-02-20", "N", "12345678.90");
        item(141, "20", 1, "001", "P3", "", "1", "12345678.90", "0", "0", "0");
        nota(178, "30", "001", "2024-03-08", "2024-03-03", "N", "1");
        item(178, "30", 1, "001", "P1", "", "1", "1", "0", "0", "0");
        nota(7, "40", "002", "2024-03-09", "2024-03-04", "N", "77");   // another store's purchase
        item(7, "40", 1, "002", "P1", "", "1", "77", "0", "0", "0");
        script.clearMessages();
    }
    // The order number is derived from the supplier, ten times its code, so note 10 of supplier 7
    // prints order 70. A carrier of 0, the default, is stored as null.
    void nota(int fornecedor, const char* numero, const char* loja, const char* entrada, const char* emissao, const char* pagar,
              const char* total, int transportador = 0)
    {
        tdb.exec(QStringLiteral("insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTENTR, DTEMISSAO, PAGAR, TOTALNOTA, CFOP, NPEDIDO,"
                                " CDFRNFRETE) values (%1, '%2', '%3', '%4', '%5', '%6', %7, '1.102', %8, %9)")
                     .arg(fornecedor).arg(numero, loja, entrada, emissao, pagar, total)
                     .arg(fornecedor * 10)
                     .arg(transportador ? QString::number(transportador) : QStringLiteral("null")));
    }
    // Both discounts are per unit, while IPI is an amount for the whole item, added once after the
    // multiplication.
    void item(int fornecedor, const char* numero, int sequencia, const char* loja, const char* produto, const char* cor,
              const char* quantidade, const char* preco, const char* desconto, const char* rateio, const char* ipi)
    {
        tdb.exec(QStringLiteral("insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, QUANTFAT, PRUNIT, DESCONTO,"
                                " DESCONTORATEIO, IPI) values (%1, '%2', %3, '%4', '%5', '%6', %7, %8, %9, %10, %11)")
                     .arg(fornecedor).arg(numero).arg(sequencia)
                     .arg(loja, produto, cor, quantidade, preco, desconto, rateio, ipi));
    }
    // The window is closed as soon as drive returns, so a test reads the document inside drive.
    void compras(std::function<void(TFrm_RelComprasRealizadas&)> drive)
    {
        naJanela<TFrm_RelComprasRealizadas>("RelComprasRealizadas", [&](TFrm_RelComprasRealizadas& f) {
            drive(f);
            f.close();
        });
    }
    // Lists the notes of the latest run in printed order. The GrupoNota band appears in the
    // analytic and in the synthetic report, so this serves both.
    static QStringList notas(const TFrm_RelComprasRealizadas& f)
    {
        QStringList r;
        for (const QString& l : faixas(f.QuickRep1.document(), "GrupoNota"))
            r << l.section(QLatin1Char('|'), 1, 1);   // the number under its title
        return r;
    }
};

TEST_F(ComprasRealizadasTest, TheNotesWithoutPayablesTheirItemsAndTotals)
{
    compras([&](TFrm_RelComprasRealizadas& f) {
        EXPECT_EQ(f.windowTitle(), "Compras realizadas da empresa: 001   -  LOJA UM");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Compras realizadas  ");
        visualiza(f.TFrame11);
        const report::Document& doc = f.QuickRep1.document();
        // The window opens on notes without payables and on its own store, so note 9, marked S,
        // and note 40 of store 002 are missing.
        EXPECT_EQ(notas(f), (QStringList{"10", "20", "30"}));
        EXPECT_EQ(faixas(doc, "GrupoNota").first(),
                  QStringLiteral("NOTA FISCAL|10|CONTAS A PAGAR|N|CFOP|1.102|FORNECEDOR|ACO FORTE LTDA|PEDIDO  Nº|70|DT. ENTRADA|"
                                 "05/03/2024|DT. EMISSÃO|01/03/2024"));
        // 10 × (8,00 − 0,50 − 0,25) + 12,00; an item of no quantity adds its IPI; money at any size.
        EXPECT_EQ(faixas(doc, "BandaDetalhe"),
                  (QStringList{"P1|AZUL|PARAFUSO|10,00|8,00|0,50|0,25|12,00|84,50", "P2||ARRUELA|0,00|5,00|0,00|0,00|3,00|3,00",
                               "P3||TORNO INDUSTRIAL|1,00|12.345.678,90|0,00|0,00|0,00|12.345.678,90",
                               "P1||PARAFUSO|1,00|1,00|0,00|0,00|0,00|1,00"}));
        // In the first footer 87,50 adds the items, 84,50 + 3,00, while 100,00 is the total stored
        // with the note; neither is worked out from the other.
        EXPECT_EQ(faixas(doc, "FooterNota"),
                  (QStringList{"TOTAL DOS PRODUTOS|87,50|TOTAL DA NF COM IMPOSTOS|100,00",
                               "TOTAL DOS PRODUTOS|12.345.678,90|TOTAL DA NF COM IMPOSTOS|12.345.678,90",
                               "TOTAL DOS PRODUTOS|1,00|TOTAL DA NF COM IMPOSTOS|1,00"}));
        // Adds the stored note totals, 100,00 + 12.345.678,90 + 1,00. The products totals would
        // give 12.345.767,40.
        EXPECT_TRUE(ComprasContemLinha(linhas(doc), "TOTAL GERAL (notas com impostos) 12.345.779,90"));
        EXPECT_TRUE(doc.texts().contains("COMPRAS REALIZADAS - ANALITÍCO"));
        EXPECT_EQ(faixas(doc, "CabProdutos").size(), 3);

        // "Todos", synthetic: the paid note too, no item printed, every products total still there.
        escolhe(f.RgPagar, 2);
        escolhe(f.RgRelatorio, 1);
        visualiza(f.TFrame11);
        const report::Document& sintetico = f.QuickRep1.document();
        // Note 9 comes between 10 and 20 because the entry date decides its place. Its number
        // would put it last as text and first as a number.
        EXPECT_EQ(notas(f), (QStringList{"10", "9", "20", "30"}));
        EXPECT_TRUE(faixas(sintetico, "BandaDetalhe").isEmpty());
        EXPECT_TRUE(faixas(sintetico, "CabProdutos").isEmpty());
        // Index 1 is note 9: 10 x 7,25 = 72,50. The item is not printed, yet it is still added up.
        EXPECT_EQ(faixas(sintetico, "FooterNota")[1], "TOTAL DOS PRODUTOS|72,50|TOTAL DA NF COM IMPOSTOS|50,00");
        EXPECT_TRUE(sintetico.texts().contains("COMPRAS REALIZADAS - SINTÉTICO"));
        // The earlier 12.345.779,90 plus the 50,00 of note 9.
        EXPECT_TRUE(ComprasContemLinha(linhas(sintetico), "TOTAL GERAL (notas com impostos) 12.345.829,90"));
        // "Sim": the paid one alone.
        escolhe(f.RgPagar, 0);
        // The synthetic report is still chosen: the panel keeps its choices between runs, so each
        // block builds on the one before.
        visualiza(f.TFrame11);
        EXPECT_EQ(notas(f), QStringList{"9"});
    });
}

// Each item is its quantity times its net unit price in exact decimals, rounded half up once (in
// floating point 346,5 x 98.765,43 is 34.222.221,4949... and 1,5 x 0,35 is 0,5249...), plus its IPI;
// the note's products total and the grand total add what they print.
TEST_F(ComprasRealizadasTest, EachItemIsTheExactProductAndEachTotalTheSumOfThePrintedLines)
{
    // The stored total equals the sum of the printed items, 34.222.221,50 + 0,54. The exact values
    // add up to 34.222.222,03, so a products total rounded only at the end would be a cent short.
    nota(7, "50", "001", "2024-03-10", "2024-03-10", "N", "34222222.04");
    // Here the discount comes through DESCONTO, in the second item through DESCONTORATEIO, so both
    // ways to a net price meet a product that ends on half a cent.
    item(7, "50", 1, "001", "P1", "", "346.5", "98765.4400", "0.01", "0", "0");
    item(7, "50", 2, "001", "P2", "", "1.5", "0.3600", "0", "0.01", "0.01");
    compras([&](TFrm_RelComprasRealizadas& f) {
        codigo(f.Edt_DocIni, "50");
        visualiza(f.TFrame11);
        const report::Document& doc = f.QuickRep1.document();
        QStringList totais;
        for (const QString& l : faixas(doc, "BandaDetalhe"))
            totais << l.section(QLatin1Char('|'), -1);
        // 346,5 x 98.765,43 = 34.222.221,495; 1,5 x 0,35 = 0,525, plus 0,01 of IPI.
        EXPECT_EQ(totais, (QStringList{"34.222.221,50", "0,54"}));
        EXPECT_EQ(faixas(doc, "FooterNota"),
                  QStringList{"TOTAL DOS PRODUTOS|34.222.222,04|TOTAL DA NF COM IMPOSTOS|34.222.222,04"});
        EXPECT_TRUE(ComprasContemLinha(linhas(doc), "TOTAL GERAL (notas com impostos) 34.222.222,04"));
    });
}

TEST_F(ComprasRealizadasTest, NoteNumbersCompareAsTextAndTheDatesFollowTheirKind)
{
    compras([&](TFrm_RelComprasRealizadas& f) {
        // As text "9" comes after "10": the range holds nothing.
        codigo(f.Edt_DocIni, "9");
        // Compared as numbers, 9 to 10 would be a valid range and would find note 10.
        codigo(f.Edt_DocFim, "10");
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});

        f.Edt_DocIni->clear();
        f.Edt_DocFim->clear();
        codigo(f.Edt_DocIni, "20");
        codigo(f.Edt_DocFim, "30");
        visualiza(f.TFrame11);
        // Both ends belong to the range, since the notes found are the limits themselves.
        EXPECT_EQ(notas(f), (QStringList{"20", "30"}));
        EXPECT_EQ(f.Parametros(), "Filtro: . Documentos entre  20 e 30");

        // By issue date: note 20 was issued in February.
        f.Edt_DocIni->clear();
        f.Edt_DocFim->clear();
        escolhe(f.RgData, 0);
        f.Edt_Data1->setFocus();
        digita(f.Edt_Data1, "01032024");
        f.Edt_Data2->setFocus();
        digita(f.Edt_Data2, "31032024");
        visualiza(f.TFrame11);
        // Note 10, issued on 01/03, shows that the first day is included. Note 9, issued on 02/03,
        // is missing because of the payables choice and not because of its date.
        EXPECT_EQ(notas(f), (QStringList{"10", "30"}));
        EXPECT_EQ(f.Parametros(), "Filtro: . Data  entre  01/03/2024 e 31/03/2024");
        // By entry date, the first date alone: that day.
        escolhe(f.RgData, 1);
        // The second date has to go as well, or the range from 07/03 to 31/03 would also take note
        // 30, which entered on 08/03.
        f.Edt_Data2->clear();
        f.Edt_Data1->clear();
        f.Edt_Data1->setFocus();
        digita(f.Edt_Data1, "07032024");
        visualiza(f.TFrame11);
        EXPECT_EQ(notas(f), QStringList{"20"});
        EXPECT_EQ(f.Parametros(), "Filtro: . Data 07/03/2024");
    });
}

TEST_F(ComprasRealizadasTest, TheCarrierAndTheSupplierWithTheirChecks)
{
    compras([&](TFrm_RelComprasRealizadas& f) {
        codigo(f.Edt_Transportador, "7");   // a supplier is no carrier
        EXPECT_EQ(script.texts(), QStringList{"O código do transportador não foi encontrado."});
        EXPECT_TRUE(f.Edt_Transportador->hasFocus());
        f.Edt_Transportador->clear();
        codigo(f.Edt_Transportador, "8");
        EXPECT_EQ(f.LblNome->text(), "RAPIDO TRANSPORTES LTDA");
        script.clearMessages();
        // The carrier is checked first, on leaving a note number too.
        codigo(f.Edt_FornecIni, "8");
        EXPECT_EQ(script.texts(), QStringList{"O fornecedor não foi cadastrado."});
        f.Edt_FornecIni->clear();
        codigo(f.Edt_FornecIni, "7");
        EXPECT_EQ(f.LblFornecedor1->text(), "ACO FORTE");
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        QTest::keyClick(f.Edt_FornecIni, Qt::Key_PageDown);
        EXPECT_EQ(script.pendingForms(), 0);
        // Note 40 is also from supplier 7, but it belongs to store 002 and names no carrier.
        EXPECT_EQ(notas(f), QStringList{"10"});
        EXPECT_EQ(f.Parametros(), "Filtro: Transportador RAPIDO TRANSPORTES LTDAFornecedor 7");
    });
}

// The group is a list of supplier codes kept in a settings file. Typing its first code takes in
// the notes of the whole list; another code stands for itself. When the setting is missing, a
// delivered list applies.
TEST_F(ComprasRealizadasTest, TheSupplierGroupOfTheInstallation)
{
    // An invalid QVariant removes the setting, while a valid one, even an empty string, writes it:
    // absent means the delivered group, empty means no group. The QSettings object ends with the
    // call and its destructor writes the file, so the value is there before the window opens.
    const auto ajusta = [&](const QVariant& valor) {
        QSettings s(caminhos::local(QStringLiteral("c:\\tolvar\\conexao.ini")), QSettings::IniFormat);
        if (valor.isValid())
            s.setValue(QStringLiteral("compras/grupofornecedores"), valor);
        else
            s.remove(QStringLiteral("compras/grupofornecedores"));
    };
    // The last case removes what the third one wrote, so 141 is tried against the delivered group,
    // where it is a member but not the first, and the setting does not stay behind after the loop.
    const struct {
        const char* caso;
        QVariant valor;
        const char* codigo;
        QStringList notas;
    } casos[] = {
        {"delivered group", QVariant(), "1", {"9", "20", "30"}},
        {"empty setting", QString(), "1", {"9"}},
        {"another group", QStringLiteral("7,178"), "7", {"10", "30"}},
        {"not the group's first code", QVariant(), "141", {"20"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ajusta(c.valor);
        compras([&](TFrm_RelComprasRealizadas& f) {
            // Note 9, the one from supplier 1, is marked S and would be missing under the window's
            // default choice.
            escolhe(f.RgPagar, 2);
            codigo(f.Edt_FornecIni, QString::fromLatin1(c.codigo));
            visualiza(f.TFrame11);
            EXPECT_EQ(notas(f), c.notas);
        });
    }
}

} // namespace
