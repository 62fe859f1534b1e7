// The purchases by product, the controlled products' text file and the products in purchase orders
// on a real database, opened from their menu entries: the filters typed into the panels with their
// checks, the sums and lines read from the laid-out pages and the written file.
#include "tests/reports/AmbienteRelatoriosEstoque.h"

#include "reports/Unt_RelComprasPorProdutos.h"
#include "reports/Unt_RelComprasPorProdutos3.h"
#include "reports/Unt_RelProdPedidos33.h"

#include <QFile>

namespace {

// Seeds purchases and purchase orders, opens the report windows by their menu entries, types dates
// and filters, and compares the output with lines worked out from the seeded rows. Small helpers
// insert one header or one item at a time, and an item repeats the keys of its header. The
// purchase tests go through emMarco(), which sets the period before the test's own steps and
// closes the window after them; the orders' window is driven directly. One report writes a text
// file instead of pages, and its lines are read back once the window is closed.
class ComprasProdutosTest : public AmbienteRelatoriosEstoque {
protected:
    ComprasProdutosTest()
    {
        // P1 fills the cells the reports can print: its own supplier 7, group G1 and the control
        // data. P2 has none of these, for the empty cells, and P9 is inactive and never bought.
        // Supplier 8 has type T and is the carrier of document 100.
        tdb.exec("insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'FERRAGENS');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, CGC) values (7, 'ACO FORTE LTDA', 'ACO FORTE', 'F', '11222333000181');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, CGC) values (9, 'TINTAS BOAS SA', 'TINTAS BOAS', 'F', '44555666000199');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, CGC) values (8, 'RAPIDO TRANSPORTES LTDA', 'RAPIDO', 'T', '77888999000155');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDFRN, CDGRUPO, NOMECONTROLADO, CONCENTRACAO, DENSIDADE, UNIDADE1,"
                 " TIPO1, NCM1) values ('P1', 'ACIDO DE BATERIA', 'A', 7, 'G1', 'ACIDO SULFURICO', 98, 1.84, 'L', 'C', '28070010');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P2', 'ARRUELA', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P9', 'PRODUTO INATIVO', 'I')");
        // The one document whose carrier is found in FORNEC. Its two items are the same product in
        // different colours, which have to be summed apart.
        compra(7, "100", "001", "2024-03-05", "2024-03-01", 8);
        item(7, "100", 1, "001", "P1", "", "4", "12.5", "0.5", "PS-10");
        item(7, "100", 2, "001", "P1", "CX", "2", "3", "0", "PS-10C");
        compra(9, "200", "001", "2024-03-10", "2024-03-08");
        // The same product and colour as the first item of document 100 but from another supplier,
        // so the two have to meet in one sum.
        item(9, "200", 1, "001", "P1", "", "6", "12.5", "0", "TB-1");
        item(9, "200", 2, "001", "P1", "", "0", "5", "0", "TB-1");     // invoiced without quantity
        compra(9, "300", "001", "2024-03-20", "2024-03-19", 99);        // a carrier no longer registered
        item(9, "300", 1, "001", "P2", "", "1", "2", "0", "TB-2");
        // Its dates lie inside March, so the store alone keeps it out of the results.
        compra(7, "400", "002", "2024-03-06", "2024-03-06");            // another store
        item(7, "400", 1, "002", "P1", "", "5", "1", "0", "");
        // The store is the right one here, so the dates alone keep it out.
        compra(7, "500", "001", "2024-04-02", "2024-04-01");            // after the period
        item(7, "500", 1, "001", "P1", "", "5", "1", "0", "");
        script.clearMessages();
    }
    // Inserts one purchase header. entrada and emissao are texts in year-month-day form, and a
    // transportador of 0 means a purchase without a carrier.
    void compra(int fornecedor, const char* numero, const char* loja, const char* entrada, const char* emissao, int transportador = 0)
    {
        // arg() fills the lowest markers left: first %1, then %2 to %5 in one call, then %6. The
        // last stands without quotes so that it can be a number or the word null.
        tdb.exec(QStringLiteral("insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTENTR, DTEMISSAO, CDFRNFRETE, TIPO)"
                                " values (%1, '%2', '%3', '%4', '%5', %6, 'N')")
                     .arg(fornecedor).arg(numero, loja, entrada, emissao)
                     .arg(transportador ? QString::number(transportador) : QStringLiteral("null")));
    }
    // Inserts one item. fornecedor, numero and loja must repeat those given to compra(), as they
    // are the columns the two tables share; sequencia numbers the items within the document.
    void item(int fornecedor, const char* numero, int sequencia, const char* loja, const char* produto, const char* cor,
              const char* quantidade, const char* preco, const char* desconto, const char* referencia)
    {
        // Quantity, price and discount go into the statement unquoted, exactly as passed, so they
        // need a decimal point: "12,5" would count as two values.
        tdb.exec(QStringLiteral("insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, QUANTFAT, PRUNIT, DESCONTO, CDMRCFRN)"
                                " values (%1, '%2', %3, '%4', '%5', '%6', %7, %8, %9, '%10')")
                     .arg(fornecedor).arg(numero).arg(sequencia)
                     .arg(loja, produto, cor, quantidade, preco, desconto, referencia));
    }
    // Opens the window, sets the period from 1 March 2024 to fim, runs the test's steps and closes
    // it. Janela has to be named in the call, since it cannot be deduced from a lambda, and it
    // needs fields called data1 and data2; the orders' window spells them Data1 and Data2 and so
    // does not fit.
    template <class Janela>
    void emMarco(const char* entrada, const QDate& fim, std::function<void(Janela&)> drive)
    {
        naJanela<Janela>(entrada, [&](Janela& f) {
            digitaData(f.data1, QDate(2024, 3, 1));
            digitaData(f.data2, fim);
            // A failed ASSERT inside drive returns from drive alone, so the window is still
            // closed.
            drive(f);
            f.close();
        });
    }
    // Reads a written file back as a list of lines, split at CR LF, with blank lines skipped.
    QStringList arquivo(const QString& nome)
    {
        QFile f(raiz.filePath(nome));
        // Does not end the function: if the file cannot be opened, the list comes back empty and
        // the caller's comparison fails as well.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        QStringList r;
        // simplified() turns each run of white space into one space, so column padding and empty
        // cells leave no trace. The expected lines therefore check the values and their order, not
        // the column positions.
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            r << l.simplified();
        return r;
    }
};

// The cells are code, colour, description, supplier, quantity and cost. The discount is taken from
// the unit price before it is multiplied, so P1 without colour comes to 48,00 + 75,00 = 123,00,
// and CX to 2 x 3,00 = 6,00.
TEST_F(ComprasProdutosTest, EachProductAndColourSumsItsQuantityAndCost)
{
    emMarco<TFrm_RelComprasPorProduto>("RelComprasPorProduto", QDate(2024, 3, 15), [&](TFrm_RelComprasPorProduto& f) {
        EXPECT_EQ(f.windowTitle(), "Compras de produtos da empresa: 001   -  LOJA UM");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Compras por produtos ");
        visualiza(f.TFrame11);
        const report::Document& doc = f.QckRelPosicao.document();
        // 4 × (12,50 − 0,50) + 6 × 12,50 from two suppliers under the product's own supplier; the
        // item of no quantity adds nothing; the other store's and April's purchases stay out.
        EXPECT_EQ(faixas(doc, "BandaDetalhe"), (QStringList{"P1||ACIDO DE BATERIA|ACO FORTE|10,00|123,00",
                                                          "P1|CX|ACIDO DE BATERIA|ACO FORTE|2,00|6,00"}));
        EXPECT_EQ(faixas(doc, "Sumario"), QStringList{"Total dos produtos|12,00|129,00"});
        EXPECT_EQ(f.Parametros(), "Compras entre 01/03/2024 e 15/03/2024");
        EXPECT_TRUE(f.LblAviso->isHidden());
        // The sums start from zero on the next run.
        visualiza(f.TFrame11);
        // Sums carried over from the first run would give 24,00 and 258,00.
        EXPECT_EQ(faixas(f.QckRelPosicao.document(), "Sumario"), QStringList{"Total dos produtos|12,00|129,00"});

        // The whole month: a product without a registered supplier prints none.
        digitaData(f.data2, QDate(2024, 3, 31));
        visualiza(f.TFrame11);
        // P2 comes from document 300 of 20 March, outside the first period. It was bought from
        // supplier 9, but the cell shows the supplier of the product's own record, and P2 has none
        // there.
        EXPECT_EQ(faixas(f.QckRelPosicao.document(), "BandaDetalhe").last(), "P2||ARRUELA||1,00|2,00");
    });
}

// One window runs through the filters in turn, and what is typed stays until it is cleared. The
// clears between the steps are therefore part of each expected result.
TEST_F(ComprasProdutosTest, TheRangesTheirChecksAndTheFilterLine)
{
    emMarco<TFrm_RelComprasPorProduto>("RelComprasPorProduto", QDate(2024, 3, 31), [&](TFrm_RelComprasPorProduto& f) {
        // A carrier is a supplier here: no kind is asked.
        codigo(f.Edt_FornecIni, "8");
        EXPECT_EQ(f.LblDsFornecedor->text(), "RAPIDO");
        // Supplier 8 has type T, so a check that looked at the type would have left a message
        // here.
        EXPECT_TRUE(script.texts().isEmpty());
        f.Edt_FornecIni->clear();
        codigo(f.Edt_FornecIni, "");
        // Only the last supplier: that one alone, named by its fantasy name.
        codigo(f.Edt_FornecFim, "9");
        visualiza(f.TFrame11);
        EXPECT_EQ(f.Parametros(), "Compras entre 01/03/2024 e 31/03/2024, fornecedor TINTAS BOAS");
        // Documents 200 and 300 remain, and P1 comes to 6 x 12,50 = 75,00. The filter looks at the
        // supplier of the purchase, while the printed name, ACO FORTE, is still that of the
        // product.
        EXPECT_EQ(faixas(f.QckRelPosicao.document(), "BandaDetalhe"),
                  (QStringList{"P1||ACIDO DE BATERIA|ACO FORTE|6,00|75,00", "P2||ARRUELA||1,00|2,00"}));
        // P2 lies within the product range but has no group, so G1 leaves P1 alone. The supplier
        // typed before is still in force, as the filter line shows.
        codigo(f.Edt_Grupo, "G1");
        codigo(f.Edt_MercIni, "P1");
        codigo(f.Edt_mercfim, "P2");
        visualiza(f.TFrame11);
        EXPECT_EQ(f.Parametros(), "Compras entre 01/03/2024 e 31/03/2024, fornecedor TINTAS BOAS e Grupo G1. Produtos entre  P1 e P2");
        EXPECT_EQ(faixas(f.QckRelPosicao.document(), "BandaDetalhe"), QStringList{"P1||ACIDO DE BATERIA|ACO FORTE|6,00|75,00"});

        // Compared as text, "10" to "9" holds no product code.
        for (QLineEdit* e : {f.Edt_FornecFim, f.Edt_Grupo, f.Edt_MercIni, f.Edt_mercfim})
            e->clear();
        // As text "10" comes before "9", so the range is not reversed, but "P1" sorts after both.
        // setText() puts the codes in without leaving the edit, whose check refuses codes that are
        // not registered.
        f.Edt_MercIni->setText("10");
        f.Edt_mercfim->setText("9");
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
        EXPECT_TRUE(f.LblAviso->isHidden());

        // The lookup offers every product; an inactive one is refused on leaving.
        f.Edt_MercIni->clear();
        f.Edt_mercfim->clear();
        // P9 is among the codes offered although it is inactive, which is what makes the refusal
        // below possible.
        EXPECT_EQ(oferecidosNaPesquisa("CDMRC", [&] { f.BtnMercIni->click(); }), (QStringList{"P1", "P2", "P9"}));
        // Set before the click that opens the lookup. It moves the query to P9 and takes that row,
        // as a user's choice would.
        script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) {
            ASSERT_TRUE(t.IBQuery1->locate("CDMRC", "P9"));
            t.Escolha();
        });
        f.BtnMercIni->click();
        EXPECT_EQ(f.Edt_MercIni->text(), "P9");
        // The lookup took the activation; back on the window, the edit has the focus again.
        QApplication::setActiveWindow(&f);
        f.Edt_MercIni->setFocus();
        // Cleared after the lookup and the change of focus, so the one message compared comes from
        // leaving the edit with Enter.
        script.clearMessages();
        enter(f.Edt_MercIni);
        EXPECT_EQ(script.texts(), QStringList{"O produto não foi cadastrado."});
        // The refused code keeps the focus in its edit, so the user cannot go on without
        // correcting it.
        EXPECT_TRUE(f.Edt_MercIni->hasFocus());
    });
}

// Uses the same purchases as the sums by product, but lists them item by item. The item invoiced
// without quantity, which adds nothing to a sum, must have its own line here.
TEST_F(ComprasProdutosTest, TheControlledProductsFileHasOneLinePerItem)
{
    emMarco<TFrm_RelComprasPorProduto3>("RelControladosEntradas", QDate(2024, 3, 31), [&](TFrm_RelComprasPorProduto3& f) {
        EXPECT_EQ(f.windowTitle(), "Compras de produtos da empresa: 001   -  LOJA UM");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Compras por produtos controlados ");
        // A cancelled dialog writes nothing.
        script.chooseFile(QString());
        f.TFrame11->TBLISTAR->click();
        EXPECT_FALSE(QFile::exists(raiz.filePath("controlados.txt")));
        // The answer for the file dialog is set before the click that opens it. The path lies in
        // the folder arquivo() reads from.
        script.chooseFile(raiz.filePath("controlados.txt"));
        f.TFrame11->TBLISTAR->click();
        EXPECT_TRUE(f.LblAviso->isHidden());
    });
    // The supplier here is the one of the purchase, by its RAZAO, so P1 appears under both
    // suppliers. Documents 400 and 500 are left out by store and date. Since arquivo() closes up
    // empty cells, a line without a carrier goes straight from the document number to the control
    // data, and P2's line ends at 300.
    const QStringList texto = arquivo("controlados.txt");
    // The headings once; no page header, no totals; by product and colour; the carrier's name and
    // CNPJ, empty without one or for one no longer registered; a product without control data
    // still has its line.
    EXPECT_EQ(texto,
              (QStringList{"Refer. Cod Fabricante Embalagem Descricao Item Fornecedor Qtde CNPJ Data emissao Data entrada NF-e Transportador"
                           " CNPJ Transp. Nome controlado Concentracao Densidade Unidade Tipo de controle NCM",
                           "P1 PS-10 ACIDO DE BATERIA ACO FORTE LTDA 4,00 11222333000181 01/03/2024 05/03/2024 100 RAPIDO TRANSPORTES LTDA"
                           " 77888999000155 ACIDO SULFURICO 98 1,840 L C 28070010",
                           "P1 TB-1 ACIDO DE BATERIA TINTAS BOAS SA 6,00 44555666000199 08/03/2024 10/03/2024 200 ACIDO SULFURICO 98 1,840 L"
                           " C 28070010",
                           "P1 TB-1 ACIDO DE BATERIA TINTAS BOAS SA 0,00 44555666000199 08/03/2024 10/03/2024 200 ACIDO SULFURICO 98 1,840 L"
                           " C 28070010",
                           "P1 PS-10C CX ACIDO DE BATERIA ACO FORTE LTDA 2,00 11222333000181 01/03/2024 05/03/2024 100 RAPIDO TRANSPORTES"
                           " LTDA 77888999000155 ACIDO SULFURICO 98 1,840 L C 28070010",
                           "P2 TB-2 ARRUELA TINTAS BOAS SA 1,00 44555666000199 19/03/2024 20/03/2024 300"}));
}

// ------------------------------------------------------------------ products in purchase orders

class ProdutosPedidosTest : public AmbienteRelatoriosEstoque {
protected:
    ProdutosPedidosTest()
    {
        // P1 has a stock row for each of its two colours at store 001. P2 has one at store 002
        // only, so its orders at store 001 find no stock there, and the 50 and 50 must not show
        // up.
        tdb.exec("insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (7, 'ACO FORTE LTDA', 'ACO FORTE', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (9, 'TINTAS BOAS SA', 'TINTAS BOAS', 'F');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, VENDASN) values ('P1', 'PARAFUSO', 'A', 'S');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, VENDASN) values ('P2', 'ARRUELA', 'A', 'S');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN) values ('P1', '', '001', 'A', 12.4, 7);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN) values ('P1', 'CX', '001', 'A', 2500, 0);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN) values ('P2', '', '002', 'A', 50, 50)");
        // Situation A is the one listed as "Atendidos" and P the one listed as "Pendentes". The
        // choice goes by the order's SITUACAO, while the quantities below decide what is still to
        // come.
        pedido(10, "001", 7, "2024-03-02", "A");
        item(10, "001", 7, "P1", "", "5", "5", "2.5");
        item(10, "001", 7, "P1", "CX", "3", "4", "1.25");        // more delivered than ordered
        pedido(11, "001", 7, "2024-03-03", "P");
        item(11, "001", 7, "P1", "", "2.5", "1", "3");
        item(11, "001", 7, "P2", "", "4", "4", "1");              // delivered in full
        pedido(12, "001", 9, "2024-03-04", "P");
        item(12, "001", 9, "P2", "", "150000", "0", "0.1");
        // The last two orders would fit apart from one thing each: 13 has the wrong store, 14 a
        // date after the period.
        pedido(13, "002", 7, "2024-03-05", "A");                  // another store
        item(13, "002", 7, "P1", "", "1", "1", "1");
        pedido(14, "001", 7, "2024-04-01", "A");                  // after the period
        item(14, "001", 7, "P1", "", "1", "1", "1");
        script.clearMessages();
    }
    // Inserts one order header; situacao is stored as given and decides under which choice the
    // order is listed.
    void pedido(int numero, const char* loja, int fornecedor, const char* data, const char* situacao)
    {
        // Each arg() takes the lowest marker left, so the calls have to follow the order of the
        // columns.
        tdb.exec(QStringLiteral("insert into CABPEDFORN (NPEDIDO, CDLOJA, CDFRN, DTPEDIDO, SITUACAO) values (%1, '%2', %3, '%4', '%5')")
                     .arg(numero).arg(loja).arg(fornecedor).arg(data, situacao));
    }
    // Inserts one order item with the quantity ordered, the quantity delivered and the price.
    // numero, loja and fornecedor repeat those of the order's pedido() call.
    void item(int numero, const char* loja, int fornecedor, const char* produto, const char* cor, const char* pedida,
              const char* atendida, const char* preco)
    {
        // gen_id() raises the generator by 1 and returns the new value, so each item gets a
        // SEQUENCIA of its own without the caller counting.
        tdb.exec(QStringLiteral("insert into MERCPEDFORNEC (SEQUENCIA, NPEDIDO, CDLOJA, CDFRN, CDMRC, COR, QUANTPED, QUANTATEND, PRUNIT)"
                                " values (gen_id(GEN_MERCPEDFORNEC, 1), %1, '%2', %3, '%4', '%5', %6, %7, %8)")
                     .arg(numero).arg(loja).arg(fornecedor).arg(produto, cor, pedida, atendida, preco));
    }
    // Reads the document of the last run, so a test calls visualiza() first.
    static QStringList itens(TFrm_RelProdPedidos33& f) { return faixas(f.QuickRep1.document(), "rbdetail"); }
};

// The three choices of orders are run in one window over the same period, then narrowed by product
// and supplier. The window is driven without emMarco(), so the dates are typed here.
TEST_F(ProdutosPedidosTest, TheItemsOfTheChosenOrdersWithWhatIsStillToCome)
{
    naJanela<TFrm_RelProdPedidos33>("RelProdutosPedidosCompra", [&](TFrm_RelProdPedidos33& f) {
        EXPECT_EQ(f.windowTitle(), "Produtos em pedidos de compra");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Produtos em pedidos de compra ");
        // Both dates are typed below because the window opens on today, which would leave the
        // seeded orders out.
        EXPECT_EQ(f.Data1->date(), QDate::currentDate());
        digitaData(f.Data1, QDate(2024, 3, 1));
        digitaData(f.Data2, QDate(2024, 3, 31));
        // "Atendidos" by default: one order with the product in two colours gives two lines; the
        // stock and the quantity on order of the store's row, whole.
        visualiza(f.TFrame11);
        // The cells are date, order, code, colour, description, still to come, price, stock, on
        // order and supplier. To come is ordered minus delivered and may be negative: 5 - 5 = 0
        // and 3 - 4 = -1. The stock of 12.4 prints as 12, and 2500 with its thousands point.
        EXPECT_EQ(itens(f), (QStringList{"02/03/2024|10|P1||PARAFUSO|0|2,50|12|7|ACO FORTE",
                                         "02/03/2024|10|P1|CX|PARAFUSO|-1|1,25|2.500|0|ACO FORTE"}));
        EXPECT_TRUE(f.QuickRep1.document().texts().contains("Pedidos atendidos"));
        EXPECT_EQ(f.Parametros(), "Filtro: . Data entre 01/03/2024 e 31/03/2024");

        // "Pendentes": 2,5 ordered with 1 delivered is 1; the item delivered in full is left out;
        // no stock row at the store prints "0" and "0"; 150000 prints whole.
        escolhe(f.RgPedidos, 0);
        visualiza(f.TFrame11);
        // For P1, 2,5 - 1 = 1,5 prints as 1: the fraction is cut, as rounding would give 2. P2's
        // missing stock is that of store 001; its row at store 002 is not used.
        EXPECT_EQ(itens(f), (QStringList{"03/03/2024|11|P1||PARAFUSO|1|3,00|12|7|ACO FORTE",
                                         "04/03/2024|12|P2||ARRUELA|150.000|0,10|0|0|TINTAS BOAS"}));
        EXPECT_TRUE(f.QuickRep1.document().texts().contains("Pedidos pendentes"));

        escolhe(f.RgPedidos, 2);
        visualiza(f.TFrame11);
        // Two items of order 10, two of order 11 and one of order 12. The item delivered in full,
        // left out of the pending list, counts here.
        EXPECT_EQ(itens(f).size(), 5);
        EXPECT_TRUE(f.QuickRep1.document().texts().contains("Todos pedidos"));

        codigo(f.Edt_MercIni, "P1");
        EXPECT_EQ(f.LblDsProduto->text(), "PARAFUSO");
        f.Edt_FornecIni->setFocus();
        digita(f.Edt_FornecIni, "7");
        visualiza(f.TFrame11);
        // Without filters the line ended after the dates. The supplier is given by its code, not
        // by name as in the purchases by product.
        EXPECT_EQ(f.Parametros(), "Filtro: . Data entre 01/03/2024 e 31/03/2024 Fornecedor 7 e produto P1");
        // Under the choice of all orders, P1 from supplier 7 leaves both colours of order 10 and
        // one item of order 11.
        EXPECT_EQ(itens(f).size(), 3);
    });
}

// Takes one edit after the other, and a refused code is cleared before the next step, because its
// check runs again whenever the edit is left.
TEST_F(ProdutosPedidosTest, TheChecksAndKeysOfThePanel)
{
    naJanela<TFrm_RelProdPedidos33>("RelProdutosPedidosCompra", [&](TFrm_RelProdPedidos33& f) {
        // P7 is not in MERCAD, so leaving the edit brings the message and puts the focus back.
        codigo(f.Edt_MercIni, "P7");
        EXPECT_EQ(script.texts(), QStringList{"O produto não foi cadastrado."});
        EXPECT_TRUE(f.Edt_MercIni->hasFocus());
        f.Edt_MercIni->clear();
        enter(f.Edt_MercIni);
        // The supplier edit keeps its keys: Page Down there runs nothing, its exit still checks.
        f.Edt_FornecIni->setFocus();
        digita(f.Edt_FornecIni, "8");
        // Cleared after typing and before Page Down, so an empty list shows that the key started
        // neither the report nor the check.
        script.clearMessages();
        QTest::keyClick(f.Edt_FornecIni, Qt::Key_PageDown);
        EXPECT_TRUE(script.texts().isEmpty());
        // Moving the focus away is what sets off the supplier's check; 8 is not registered in this
        // fixture, so the focus returns to the edit.
        f.Data1->setFocus();
        EXPECT_EQ(script.texts(), QStringList{"O fornecedor não foi cadastrado."});
        EXPECT_TRUE(f.Edt_FornecIni->hasFocus());
        f.Edt_FornecIni->clear();
        // Today's orders: none.
        script.clearMessages();
        // On the date edit Page Down does start the report. The dates were never changed in this
        // test, so they still hold today, while the seeded orders are from 2024.
        QTest::keyClick(f.Data1, Qt::Key_PageDown);
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
    });
}

} // namespace
