// The product reports that count clients' returns: the annual units per product and month net of
// the returns (preview and text), and the returned products with their sale value and the cost
// rebuilt from the latest purchase.
#include "tests/reports/AmbienteRelatorios.h"

#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "reports/Unt_RelDevProd.h"
#include "reports/Unt_RelVendasPorProduto6.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace {

// The constructor seeds clients, suppliers and products; vende() and devolve() write a header and
// its numbered items, and the windows turn them into reports. Products 100, 300 and 400 belong to
// supplier 12 and group G1, 150 and 200 to supplier 13 and G2. Client 99 is left out of the
// register on purpose, so movements naming that client must not count. The second fixture derives
// from this one and adds the purchases from which the returned products take their cost.
class DevolucoesProdutosTest : public AmbienteRelatorios {
protected:
    DevolucoesProdutosTest()
    {
        // Clients 11 and 12 differ in branch, which lets a branch filter drop one of them. Product
        // 300 has a long description on purpose: the annual report cuts it at 60 characters, the
        // returned products report prints it whole.
        tdb.exec("insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDRAT) values (11, 'ARANDU COMERCIO LTDA', 'ARANDU', 'A', '31');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDRAT) values (12, 'BRUNA TEIXEIRA', 'BRUNA', 'A', '32');"
                 "insert into RAMO (CDRAT, DESCRRAT) values ('31', 'VAREJO');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (12, 'FERROSUL LTDA', 'FERROSUL', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (13, 'GALVAO METAIS', 'GALVAO', 'F');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'FERRAGENS');"
                 "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA) values ('002', 'DAMIANA ROSA', '001');"
                 "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA) values ('003', 'EVARISTO LIMA', '001');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDFRN, CDGRUPO, CUSTO)"
                 " values ('100', 'PARAFUSO SEXTAVADO', 'A', 12, 'G1', 3);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDFRN, CDGRUPO, CUSTO)"
                 " values ('150', 'ARRUELA LISA', 'A', 13, 'G2', 1);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDFRN, CDGRUPO, CUSTO)"
                 " values ('200', 'PORCA BORBOLETA', 'A', 13, 'G2', 2);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDFRN, CDGRUPO, CUSTO)"
                 " values ('300', 'CHAVE COMBINADA 12MM CROMO VANADIO COM CABO EMBORRACHADO EM ESTOJO 70X', 'A', 12, 'G1', 4);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDFRN, CDGRUPO, CUSTO)"
                 " values ('400', 'BUCHA NYLON', 'A', 12, 'G1', 5)");
        // Several tests compare the whole message list, so leftovers from the seeding would make
        // them fail.
        script.clearMessages();
    }
    struct Item {
        const char* produto;
        double quantidade, preco;
    };
    // A sale of the client by the representative, one item a product.
    void vende(const char* loja, int numero, const QDate& data, int cliente, std::initializer_list<Item> itens,
               const char* tipo = "V", const char* representante = "002")
    {
        // The movement type goes to the header and to the items alike, so that a sale stored as C
        // is consistently another kind of movement.
        venda(loja, numero, data, {{"CDCLIE", cliente}, {"CDCOM", QString::fromLatin1(representante)}}, tipo);
        int n = 1;
        for (const Item& i : itens)
            itemVenda(loja, numero, n++, i.produto, i.quantidade, i.preco, 0, 0, {{"COR", QStringLiteral("UN")}}, tipo);
    }
    // A client's return naming the sale `nf`, one item a product.
    void devolve(const char* loja, int numero, const QDate& data, int cliente, std::initializer_list<Item> itens,
                 const char* nf = "0")
    {
        // Client, date and the sale's number are stored in the header, and the items carry none of
        // them. An item reaches its header through the store and the return number together, since
        // two stores may use the same number.
        insere("CABDEVVENDAS", {{"CDLOJA", QString::fromLatin1(loja)},
                                {"NBOLETO", numero},
                                {"CDCLIE", cliente},
                                {"DTDEVOL", data},
                                {"NF", QString::fromLatin1(nf)}});
        int n = 1;
        for (const Item& i : itens)
            insere("DEVMERCVENDAS", {{"NBOLETO", numero},
                                     {"CDMRC", QString::fromLatin1(i.produto)},
                                     {"COR", QStringLiteral("UN")},
                                     {"ITEM", n++},
                                     {"CDLOJA", QString::fromLatin1(loja)},
                                     {"QUANTIDADE", i.quantidade},
                                     {"PRUNIT", i.preco}});
    }
    // The year typed over the current one.
    static void ano(TFrm_RelVendasPorProduto6& j, const QString& texto)
    {
        // Backspace over the selected text empties the edit first, so ano(j, "") leaves it blank
        // and a new year does not get appended to the one shown.
        j.Edt_Ano->setFocus();
        j.Edt_Ano->selectAll();
        QTest::keyClick(j.Edt_Ano, Qt::Key_Backspace);
        digita(j.Edt_Ano, texto);
    }
    // A product's line: code, description and the twelve months.
    static QString linha(const char* codigo, const char* descricao, std::initializer_list<int> meses)
    {
        // Builds a line the way the detail band is read back, with bars between the fields, so
        // whole lists can be compared at once.
        QStringList l{QString::fromLatin1(codigo), QString::fromLatin1(descricao)};
        for (int m : meses)
            l << QString::number(m);
        return l.join(QLatin1Char('|'));
    }
    static QStringList detalhes(TFrm_RelVendasPorProduto6& j)
    {
        return faixas(j.QckRelPosicao.document(), "BandaDetalhe");
    }
};

// The returns of a month are taken from the sales of that same month, by the date of the return
// and not of the sale. For product 100 March gives 10 - 3 = 7 and December keeps its 3.5, printed
// as 4; for 200, 2.5 - 0.4 = 2.1 prints as 2.
TEST_F(DevolucoesProdutosTest, TheYearNetsEachMonthsSalesOfTheReturnsAndListsReturnedOnlyProductsLast)
{
    vende("001", 1, {2024, 3, 10}, 11, {{"100", 10, 5}, {"200", 2.5, 1}, {"300", 1, 9}});
    // The last day of the year still counts, while the sale of the next line, one day later, does
    // not.
    vende("001", 2, {2024, 12, 31}, 11, {{"100", 3.5, 5}});
    vende("001", 3, {2025, 1, 1}, 11, {{"100", 50, 5}});         // the next year
    vende("002", 1, {2024, 3, 10}, 11, {{"100", 70, 5}});        // another store
    vende("001", 4, {2024, 3, 10}, 11, {{"100", 80, 5}}, "C");   // another movement
    vende("001", 5, {2024, 3, 10}, 99, {{"100", 90, 5}});        // a client not registered
    // Client 12 bought nothing, yet the return counts: without a representative filter it need not
    // match a sale.
    devolve("001", 1, {2024, 3, 20}, 12, {{"100", 3, 5}, {"200", 0.4, 1}});
    devolve("001", 2, {2024, 5, 2}, 11, {{"150", 2, 1}});        // sold in no month of the year
    devolve("002", 7, {2024, 3, 20}, 11, {{"100", 5, 5}});       // another store
    devolve("001", 3, {2024, 3, 20}, 99, {{"100", 6, 5}});       // a client not registered
    // Return number 1 again at another store, in August: its header is not the items' of store 001.
    devolve("002", 1, {2024, 8, 5}, 11, {{"150", 4, 1}});
    // Products sold in the year come first, by code; 150 was returned but not sold, so it follows
    // 300 with a negative May. August stays at zero because the return of that month belongs to
    // store 002.
    const QStringList esperado{
        linha("100", "PARAFUSO SEXTAVADO", {0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 4}),
        linha("200", "PORCA BORBOLETA", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
        linha("300", "CHAVE COMBINADA 12MM CROMO VANADIO COM CABO EMBORRACHADO EM ", {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
        linha("150", "ARRUELA LISA", {0, 0, 0, 0, -2, 0, 0, 0, 0, 0, 0, 0}),
    };
    naJanela<TFrm_RelVendasPorProduto6>("RelVendasProdutoAnual", [&](TFrm_RelVendasPorProduto6& j) {
        EXPECT_EQ(j.windowTitle(), "Vendas por produtos anual da empresa: 001   -  LOJA EXEMPLO");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Vendas por produtos ");
        // The edit opens on the current year, which is why the tests overwrite it with ano()
        // before they run.
        EXPECT_EQ(j.Edt_Ano->text(), QString::number(QDate::currentDate().year()));
        ano(j, "2024");
        visualiza(j.TFrame11);
        EXPECT_EQ(detalhes(j), esperado);
        EXPECT_EQ(j.QrLblParametros->text(), "Ano : 2024");
        EXPECT_TRUE(linhas(j.QckRelPosicao.document()).join(' ').contains("Código Descrição JAN FEV MAR ABR MAI JUN JUL AGO SET OUT NOV DEZ"));
        // A second run starts from an empty table.
        visualiza(j.TFrame11);
        EXPECT_EQ(detalhes(j), esperado);

        // Page Down from the year edit runs it with the filters: one product, a branch and a group.
        codigo(j.Edt_MercIni, "100");
        codigo(j.Edt_CdRat, "31");
        codigo(j.Edt_Grupo, "G1");
        j.Edt_Ano->setFocus();
        // The handler that closes the preview must be queued before Page Down, since the preview
        // opens during the key press. The count of pending forms at zero afterwards proves that it
        // did open.
        fechaPreview();
        QTest::keyClick(j.Edt_Ano, Qt::Key_PageDown);
        EXPECT_EQ(script.pendingForms(), 0);
        // The return of client 12 (another branch) no longer counts.
        EXPECT_EQ(detalhes(j), QStringList{linha("100", "PARAFUSO SEXTAVADO", {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 4})});
        // The line names the branch by its description but the group and the product by their
        // codes.
        EXPECT_EQ(j.QrLblParametros->text(), "Ano : 2024 e Grupo G1. Ramo VAREJO e produto 100");
        j.close();
    });
}

// The edit accepts a comma and short numbers, so the check on the year is made when the report is
// run, and a refusal returns the focus to the edit.
TEST_F(DevolucoesProdutosTest, AYearThatIsNoYearOrWithoutSalesListsNothing)
{
    // 2023 has this return and no sale, which is the case checked at the end of the test.
    devolve("001", 1, {2023, 3, 20}, 11, {{"100", 3, 5}});
    vende("001", 1, {2024, 3, 10}, 11, {{"100", 1, 5}});
    naJanela<TFrm_RelVendasPorProduto6>("RelVendasProdutoAnual", [&](TFrm_RelVendasPorProduto6& j) {
        // Empty, a comma in the middle, three digits, and a comma followed by three digits: the
        // last two show that neither a short number nor four characters are enough.
        for (const char* errado : {"", "20,4", "202", ",204"}) {
            SCOPED_TRACE(errado);
            ano(j, QString::fromLatin1(errado));
            script.clearMessages();
            j.TFrame11->TBLISTAR->click();
            EXPECT_EQ(script.texts(), QStringList{"Informe o ano."});
            EXPECT_TRUE(j.Edt_Ano->hasFocus());
        }
        // A letter never gets in; leaving the edit empty keeps the focus there, silently.
        ano(j, "");
        QTest::keyClick(j.Edt_Ano, 'a');
        EXPECT_EQ(j.Edt_Ano->text(), "");
        script.clearMessages();
        enter(j.Edt_Ano);
        EXPECT_TRUE(j.Edt_Ano->hasFocus());
        EXPECT_TRUE(script.texts().isEmpty());

        // Returns alone make no report.
        ano(j, "2023");
        script.clearMessages();
        j.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
        // The notice shown by the window must be hidden again even when the run finds nothing.
        EXPECT_FALSE(j.LblAviso->isVisible());
        j.close();
    });
}

// With a representative chosen, a return counts if the sale it names in NF was made by that
// representative. Without one, each of the four returns counts, whatever it names.
TEST_F(DevolucoesProdutosTest, ARepresentativeNetsOnlyTheReturnsOfHisOwnSales)
{
    vende("001", 10, {2024, 3, 1}, 11, {{"100", 5, 5}}, "V", "002");
    // The same client, product and day as sale 10, so the representative is what tells the two
    // sales apart.
    vende("001", 11, {2024, 3, 1}, 11, {{"100", 7, 5}}, "V", "003");
    devolve("001", 1, {2024, 3, 9}, 11, {{"100", 1, 5}}, "10");
    devolve("001", 2, {2024, 3, 9}, 11, {{"100", 2, 5}}, "010");   // the same sale, as a number
    devolve("001", 3, {2024, 3, 9}, 11, {{"100", 4, 5}}, "11");    // the other representative's
    // Text that is no number must not stop the run when NF is compared with a sale number; it just
    // matches no sale.
    devolve("001", 4, {2024, 3, 9}, 11, {{"100", 8, 5}}, "ABC");   // names no sale
    const auto marco = [](int v) { return linha("100", "PARAFUSO SEXTAVADO", {0, 0, v, 0, 0, 0, 0, 0, 0, 0, 0, 0}); };
    naJanela<TFrm_RelVendasPorProduto6>("RelVendasProdutoAnual", [&](TFrm_RelVendasPorProduto6& j) {
        ano(j, "2024");
        visualiza(j.TFrame11);
        // Sales of 5 + 7 = 12 less the four returns give -3: a product sold in the year may still
        // end a month below zero.
        EXPECT_EQ(detalhes(j), QStringList{marco(12 - 1 - 2 - 4 - 8)});
        codigo(j.Edt_CdCom1, "002");
        visualiza(j.TFrame11);
        // Sale 10 has 5 units, and the returns naming 10 and 010 both belong to it: 5 - 1 - 2 = 2.
        EXPECT_EQ(detalhes(j), QStringList{marco(5 - 1 - 2)});
        EXPECT_EQ(j.QrLblParametros->text(), "Ano : 2024. Representante DAMIANA ROSA");
        j.close();
    });

    // A user tied to a representative lists his own only.
    dm->CdComUsuario = QStringLiteral("003");
    naJanela<TFrm_RelVendasPorProduto6>("RelVendasProdutoAnual", [&](TFrm_RelVendasPorProduto6& j) {
        ano(j, "2024");
        script.clearMessages();
        j.TFrame11->TBLISTAR->click();
        // With the representative edit empty the run is refused; the user has to type the code, it
        // is not filled in.
        EXPECT_EQ(script.texts(), QStringList{"Código do representante não autorizado."});
        EXPECT_TRUE(j.Edt_CdCom1->hasFocus());
        codigo(j.Edt_CdCom1, "003");
        visualiza(j.TFrame11);
        // Representative 003 sold 7 units and one return of 4 names that sale, so 3 remain.
        EXPECT_EQ(detalhes(j), QStringList{marco(7 - 4)});
        j.close();
    });
    dm->CdComUsuario.clear();
}

// The file must carry the same netted months as the preview, including a negative one: product 200
// sold 1 in February and had 3 returned in November.
TEST_F(DevolucoesProdutosTest, TheTextFileHoldsTheTitleTheCaptionsAndOneLineAProduct)
{
    vende("001", 1, {2024, 2, 10}, 11, {{"100", 4, 5}, {"200", 1, 1}});
    devolve("001", 1, {2024, 11, 20}, 11, {{"200", 3, 1}});
    const QString arquivo = raiz.filePath("anual.txt");
    naJanela<TFrm_RelVendasPorProduto6>("RelVendasProdutoAnual", [&](TFrm_RelVendasPorProduto6& j) {
        ano(j, "2024");
        // Index 0 sends the report to a text file, so the click asks for a file name instead of
        // opening a preview.
        marca(j.RgVende, 0);
        script.chooseFile(arquivo);
        j.TFrame11->TBLISTAR->click();
        // The file's caption is Descricao, without the accents that the preview's Descrição has.
        EXPECT_EQ(linhasDoArquivo(arquivo),
                  (QStringList{"Vendas por produto anual", "Código Descricao JAN FEV MAR ABR MAI JUN JUL AGO SET OUT NOV DEZ",
                               "100 PARAFUSO SEXTAVADO 0 4 0 0 0 0 0 0 0 0 0 0",
                               "200 PORCA BORBOLETA 0 1 0 0 0 0 0 0 0 0 -3 0"}));
        j.close();
    });
}

// ------------------------------------------------------------------ returned products

class ProdutosDevolvidosTest : public DevolucoesProdutosTest {
protected:
    // Runs after the base constructor, whose suppliers and products these rows refer to. The
    // purchases are built so that a match on the note number alone, without the supplier, would
    // date supplier 12's January note in March and pick the wrong cost. The newest transfer that
    // fits product 300 is the second: the third comes from another store and the fourth has no
    // value. Product 400 has neither purchase nor transfer.
    ProdutosDevolvidosTest()
    {
        // Supplier 12 sold 100 on note 100 in January and on note 200 in February; supplier 13's note
        // 100, of another product, is dated March.
        tdb.exec("insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (12, '100', '001', '2024-01-10');"
                 "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (12, '200', '001', '2024-02-10');"
                 "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (13, '100', '001', '2024-03-10');"
                 "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, PRUNIT, DESCONTO, IPI, QUANTFAT)"
                 " values (12, '100', 1, '001', '100', 'UN', 9, 0, 0, 1);"
                 "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, PRUNIT, DESCONTO, IPI, QUANTFAT)"
                 " values (12, '200', 1, '001', '100', 'CX', 20, 2, 6, 3);"
                 "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, PRUNIT, DESCONTO, IPI, QUANTFAT)"
                 " values (13, '100', 1, '001', '200', 'UN', 5, 0, 9, 0);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, PRFRN) values ('100', 'UN', '002', 7);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, PRFRN) values ('100', 'UN', '001', 1);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, PRFRN) values ('200', 'UN', '002', 0.5);"
                 // 300 was never bought: its newest transfer in gives 30,00 for 4 units.
                 "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, LOJAORG)"
                 " values (1, '300', 'UN', '04', '2024-01-05', 1, 100, '001');"
                 "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, LOJAORG)"
                 " values (2, '300', 'UN', '04', '2024-02-05', 4, 30, '001');"
                 "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, LOJAORG)"
                 " values (3, '300', 'UN', '04', '2024-02-20', 1, 99, '002');"
                 "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, LOJAORG)"
                 " values (4, '300', 'UN', '04', '2024-02-21', 2, null, '001')");
        // 100 returned by two clients; 200 stored with negative quantities; 400 a fraction.
        devolve("001", 1, {2024, 3, 5}, 11, {{"100", 1, 30}, {"300", 2, 8}});
        // The quantity of 200 is stored as -3 but printed as 3 units, with a sale value of 30,00.
        // For 400, 0.4 of a unit prints as 0 and still has its value of 4,00.
        devolve("001", 2, {2024, 3, 6}, 12, {{"100", 1, 30}, {"200", -3, 10}, {"400", 0.4, 10}});
        devolve("002", 1, {2024, 3, 6}, 11, {{"150", 1, 1}});   // another store
        devolve("001", 3, {2024, 4, 1}, 11, {{"150", 1, 1}});   // after the period
        devolve("001", 4, {2024, 3, 6}, 99, {{"150", 1, 1}});   // a client not registered
    }
    // The returns of 5 and 6 March fall inside this period and the one of 1 April falls after it.
    static void periodo(TFrm_RelDevProduto& j)
    {
        digitaData(j.data1, {2024, 3, 1});
        digitaData(j.data2, {2024, 3, 31});
    }
};

// The cost of a unit is the price less the discount, plus the IPI shared over the invoiced units,
// plus the store's substitution; without a purchase it comes from the latest transfer. The result
// is multiplied by the returned quantity.
TEST_F(ProdutosDevolvidosTest, EachProductPrintsItsReturnedUnitsSaleValueAndLatestPurchaseCost)
{
    naJanela<TFrm_RelDevProduto>("RelProdutosDevolvidos", [&](TFrm_RelDevProduto& j) {
        EXPECT_EQ(j.windowTitle(), "Produtos devolvidos da empresa: 001   -  LOJA EXEMPLO");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Produtos devolvidos ");
        EXPECT_EQ(j.TFrame11->Label1->font().pointSize(), 12);
        // The representative edit and the cost choice exist on the form but stay hidden, so a user
        // cannot fill in a representative here.
        EXPECT_FALSE(j.Edt_CdCom1->isVisible());
        EXPECT_FALSE(j.RgCusto->isVisible());
        periodo(j);
        visualiza(j.TFrame11);
        // 100: (20,00 - 2,00) + 6,00 / 3 + 1,00 a unit, the February note; 200: no IPI share over no
        // invoiced units, the substitution of its only row; 300: the transfer's 30,00 / 4.
        const QStringList esperado{"100|PARAFUSO SEXTAVADO|FERROSUL|2|42,00|60,00",
                                   "200|PORCA BORBOLETA|GALVAO|3|-16,50|30,00",
                                   "300|CHAVE COMBINADA 12MM CROMO VANADIO COM CABO EMBORRACHADO EM ESTOJO 70X|FERROSUL|2|15,00|16,00",
                                   "400|BUCHA NYLON|FERROSUL|0|0,00|4,00"};
        // Product 100 costs 21,00 a unit, 42,00 for two. For 200 it is 5,00 + 0,50 = 5,50, times
        // the stored -3, hence -16,50: the cost keeps the sign that the units and the sale value
        // lose. For 400 the cost is 0,00, since the CUSTO of 5 in the product's register is not
        // used.
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "BandaDetalhe"), esperado);
        // The units are summed before rounding: 2 + 3 + 2 + 0.4 = 7,40, although 400 prints 0. The
        // cost is 42,00 - 16,50 + 15,00 = 40,50 and the sale value 60 + 30 + 16 + 4 = 110,00.
        const QStringList totais{"Total dos produtos|7,40|40,50|110,00"};
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "Sumario"), totais);
        EXPECT_EQ(j.QrLblParametros->text(), "Devoluções entre 01/03/2024 e 31/03/2024");
        // Printed again from the preview, and run again: the same totals.
        EXPECT_EQ(faixas(j.QckRelPosicao.prepare(), "Sumario"), totais);
        visualiza(j.TFrame11);
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "Sumario"), totais);

        // The filters narrow together: client 12 returned 100, 200 and 400, the group drops 200,
        // and the product edit leaves 100, one unit at 21,00.
        codigo(j.Edt_FornecIni, "12");
        codigo(j.Edt_FornecFim, "13");
        codigo(j.Edt_Grupo, "G1");
        codigo(j.Edt_clienteini, "12");
        codigo(j.Edt_mercfim, "100");
        visualiza(j.TFrame11);
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "BandaDetalhe"),
                  QStringList{"100|PARAFUSO SEXTAVADO|FERROSUL|1|21,00|30,00"});
        EXPECT_EQ(j.QrLblParametros->text(),
                  "Devoluções entre 01/03/2024 e 31/03/2024. Fornecedores entre  12 e 13 e Grupo G1. Cliente BRUNA, produto 100");

        // F2 in a product edit picks the product in its lookup.
        j.Edt_MercIni->setFocus();
        // Queued before the key press, because the lookup opens while F2 is being handled. The
        // callback places the query on product 150 and confirms the choice.
        script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) {
            ASSERT_TRUE(t.IBQuery1->locate("CDMRC", "150"));
            t.Escolha();
        });
        QTest::keyClick(j.Edt_MercIni, Qt::Key_F2);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(j.Edt_MercIni->text(), "150");
        // The lookup was the active window; the report's window is made active again so that focus
        // works in it.
        QApplication::setActiveWindow(&j);
        // With just one of the two product edits filled, that product alone is selected. The
        // earlier filters still stand, and client 12's return of 400, in group G1, would be listed
        // if an empty upper edit meant no limit.
        j.Edt_mercfim->clear();
        script.clearMessages();
        j.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
        j.close();
    });
}

// The annual report lets such a user go on with his own code, but here the representative edit is
// hidden, so the refusal is final.
TEST_F(ProdutosDevolvidosTest, AUserTiedToARepresentativeCannotRunIt)
{
    dm->CdComUsuario = QStringLiteral("002");
    naJanela<TFrm_RelDevProduto>("RelProdutosDevolvidos", [&](TFrm_RelDevProduto& j) {
        periodo(j);
        script.clearMessages();
        j.data2->setFocus();
        // Page Down in the second date runs the report as the button does, and the same check must
        // stop it.
        QTest::keyClick(j.data2, Qt::Key_PageDown);
        EXPECT_EQ(script.texts(), QStringList{"Código do representante não autorizado."});
        EXPECT_EQ(script.pendingForms(), 0);
        // The refusal comes before the report is prepared, so nothing is left to print.
        EXPECT_EQ(j.QckRelPosicao.prepared(), false);
        j.close();
    });
    dm->CdComUsuario.clear();
}

} // namespace
