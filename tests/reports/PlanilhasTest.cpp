// The reports that go straight to a text file: the product spreadsheet (purchases, stock, sales
// and mark-down buckets a product), the units each group sold by band of net price, and the
// controlled products' outgoing list.
#include "tests/reports/AmbienteRelatorios.h"

#include "reports/UNT_RelComprasPorProdutoS4.h"
#include "reports/Unt_RelPlaGrp.h"
#include "reports/Unt_RelPlanilha.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Each test seeds the database, opens a report through its menu entry, queues the answer to the
// file prompt, clicks TBLISTAR and compares the text file line by line. The tests share this stock
// of clients, groups and products, so a row added here changes the line counts expected further
// down.
class PlanilhasTest : public AmbienteRelatorios {
protected:
    // The odd products each serve a case: C3 is inactive and must stay out of the sheet, D4 has no
    // group, and E5 names G9, which is not in GRUPO. G3 is registered with no product, which gives
    // the empty-group case.
    PlanilhasTest()
    {
        // The reports store their working rows under this user name, and the tests look them up
        // with USUARIO = 'ANA'.
        principal->Lblusuario->setText(QStringLiteral("ANA"));
        tdb.exec("insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CGC) values (11, 'ARANDU COMERCIO LTDA', 'ARANDU', 'A', '11222333000144');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CGC) values (12, 'BRUNA QUIMICA', 'BRUNA', 'A', '55666777000188');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'ACIDOS E SOLVENTES INDUSTRIAIS');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G2', 'VIDRARIA');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G3', 'REAGENTES');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDGRUPO, CUSTO, PRVENDA1, PRVENDA2, PRVENDA3, CDMRCFRN,"
                 " NOMECONTROLADO, CONCENTRACAO, DENSIDADE, UNIDADE1, TIPO1, NCM1)"
                 " values ('A1', 'ACIDO SULFURICO', 'A', 'G1', 4, 10, 8, 6, 'FAB-77', 'ACIDO SULFURICO 98', 98, 1.84, 'L', 'C', '28070010');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDGRUPO, CUSTO, PRVENDA1, PRVENDA2, PRVENDA3)"
                 " values ('B2', 'BALAO VOLUMETRICO', 'A', 'G2', 2, 5, 5, 1);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDGRUPO, CUSTO, PRVENDA1) values ('C3', 'PROVETA', 'I', 'G2', 1, 1);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDGRUPO) values ('D4', 'SEM GRUPO', 'A', null);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDGRUPO) values ('E5', 'GRUPO APAGADO', 'A', 'G9')");
        script.clearMessages();
    }
    // The net price is preco less desconto, both per unit. The default colour UN is also the one
    // the stock movements use.
    struct Item {
        const char* produto;
        double quantidade, preco, desconto;
        const char* cor = "UN";
    };
    // Writes the sale header and then its items, with the same tipo on both. The invoice number is
    // numero + 5000, so sale 1 shows as 5001 in the controlled list, in any store.
    void vende(const char* loja, int numero, const QDate& data, int cliente, std::initializer_list<Item> itens,
               const char* tipo = "V", QVariant transportador = {})
    {
        venda(loja, numero, data, {{"CDCLIE", cliente}, {"NFE", numero + 5000}, {"CDTRANSPORTADOR", transportador}}, tipo);
        // Items are numbered from 1 in the order given, so one sale can hold the same product
        // several times.
        int n = 1;
        for (const Item& i : itens)
            itemVenda(loja, numero, n++, i.produto, i.quantidade, i.preco, i.desconto, 0,
                      {{"COR", QString::fromLatin1(i.cor)}}, tipo);
    }
    // Counts the working rows a user has in a report's table. The table name goes into the SQL
    // text because a table name cannot be a bound parameter; the user name is bound.
    int linhasDe(const char* tabela, const char* usuario)
    {
        Query q(dm->DbQuiroval);
        q.setSql(QStringLiteral("select count(*) from %1 where USUARIO = :USUARIO").arg(QString::fromLatin1(tabela)));
        q.setParam(QStringLiteral("USUARIO"), QString::fromLatin1(usuario));
        q.open();
        return q.field(0).asInteger();
    }
};

TEST_F(PlanilhasTest, TheSpreadsheetPutsEachSaleInTheFirstBucketItsPriceMatches)
{
    // A1: 3 units at price 1, 2 at price 2 less 0,50, 1 at another price; another movement left out.
    vende("001", 1, {2024, 3, 1}, 11, {{"A1", 3, 10, 0}, {"A1", 2, 8, 0.5}, {"A1", 1, 7, 0}});
    // This sale is from another store and another year and still counts, so the sheet is not
    // limited to store 001 or to one year.
    vende("002", 1, {2023, 5, 1}, 11, {{"B2", 2, 5, 0}});   // at prices 1 and 2 both: bucket 1
    // Were this movement counted, bucket 1 of A1 would show 43 units instead of 3.
    vende("001", 2, {2024, 3, 1}, 11, {{"A1", 40, 10, 0}}, "C");
    // Movements 01 are the arrivals and give the latest date, 07/02/2024, and the quantity 5 +
    // 2,5. Movement 51 gives the units and value sold, 6 and 51. Movement 04 must not show
    // anywhere, hence its conspicuous 99.
    tdb.exec("insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, LOJAORG)"
             " values (1, 'A1', 'UN', '01', '2024-01-05', 5, 20, '001');"
             "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, LOJAORG)"
             " values (2, 'A1', 'UN', '01', '2024-02-07', 2.5, 10, '002');"
             "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, LOJAORG)"
             " values (3, 'A1', 'UN', '51', '2024-03-01', 6, 51, '001');"
             "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, LOJAORG)"
             " values (4, 'A1', 'UN', '04', '2024-03-09', 99, 99, '001');"
             // The main store's first colour, and the consignment in two other stores.
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('A1', 'B', '001', 9);"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('A1', 'A', '001', 4);"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('A1', 'A', '002', 2);"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('A1', 'A', '003', 1.5)");
    const QString arquivo = raiz.filePath("planilha.txt");
    naJanela<TFrm_RelPlanilha>("RelPlanilhaEstoque", [&](TFrm_RelPlanilha& j) {
        EXPECT_EQ(j.windowTitle(), "Planilha ");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Planilha  ");
        // The file name is queued before the click because the click itself runs the report and
        // asks for the file.
        script.chooseFile(arquivo);
        j.TFrame11->TBLISTAR->click();
        // The notice keeps its text after the run; it is just hidden again.
        EXPECT_EQ(j.LblAviso->text(), "Aguarde, o relatório está sendo emitido e isto pode levar alguns minutos  ...");
        EXPECT_FALSE(j.LblAviso->isVisible());
        const QStringList l = linhasDoArquivo(arquivo);
        // A header and four products, without the inactive C3. ASSERT leaves just the lambda when
        // it fails, which protects the indexes below, but the checks after the window still run.
        ASSERT_EQ(l.size(), 5) << l.join(" / ").toStdString();
        EXPECT_EQ(l[0], "Codigo Data da chegada Qtde chegada Custo Unit. Custo total Estoque atual Cst Est. Atual "
                        "Pr. Venda Unit. Pr. Venda Tot. Est.Consig Valor Consig Pecas vend. Vl.Vendido Qtde 1 Preço 1 "
                        "Qtde 2 Preço 2 Qtde 3 Preço 3 Qtde out Preço out Total queimado");
        // 7,5 units bought and 3,5 in consignment come to 8 and 4.
        EXPECT_EQ(l[1], "A1 07/02/2024 8 4,00 32,00 4 16,00 10,00 40,00 4 40,00 6 51,00 3 30,00 2 15,00 0 0,00 1 7,00 22,00");
        // With no arrival the cost still shows, so it comes from the product record. Units sold
        // stay 0 while bucket 1 has 2, because the former come from stock movements and the latter
        // from sales.
        EXPECT_EQ(l[2], "B2 / / 0 2,00 0,00 0 0,00 5,00 0,00 0 0,00 0 0,00 2 10,00 0 0,00 0 0,00 0 0,00 0,00");
        EXPECT_EQ(l[3], "D4 / / 0 0,00 0,00 0 0,00 0,00 0,00 0 0,00 0 0,00 0 0,00 0 0,00 0 0,00 0 0,00 0,00");
        EXPECT_TRUE(l[4].startsWith("E5 "));

        // A group that no product is in: nothing written, though the sheet was filled again.
        codigo(j.Edt_Grupo, "G3");
        script.clearMessages();
        j.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
        // Still four rows, not eight or none: the refill replaces the user's rows and takes no
        // notice of the group, which narrows just what is listed.
        EXPECT_EQ(linhasDe("PLANILHA", "ANA"), 4);
        j.close();
    });
    // The rows outlive the window. Missing figures are stored as null and printed as 0, and the
    // empty date is stored as a mask with its blanks.
    Query q(dm->DbQuiroval);
    q.setSql(QStringLiteral("select DATACHE, QTDECHEG, ESTCONSIG, ESTVND from PLANILHA where USUARIO = 'ANA' and CDMRC = 'B2'"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("DATACHE")).asString(), "  /  /    ");
    EXPECT_TRUE(q.fieldByName(QStringLiteral("QTDECHEG")).isNull());
    EXPECT_TRUE(q.fieldByName(QStringLiteral("ESTCONSIG")).isNull());
    EXPECT_TRUE(q.fieldByName(QStringLiteral("ESTVND")).isNull());
}

TEST_F(PlanilhasTest, EachUserKeepsHisOwnSheetAndBands)
{
    vende("001", 1, {2024, 3, 1}, 11, {{"A1", 1, 10, 0}});
    // Runs either report as the given user. The handler takes a plain QDialog and finds the shared
    // button frame inside it, so one lambda serves both window types. It must be queued before the
    // menu entry opens the window.
    const auto roda = [&](const char* entrada, const char* usuario, const QString& arquivo) {
        principal->Lblusuario->setText(QString::fromLatin1(usuario));
        script.onForm<QDialog>([&](QDialog& j) {
            script.chooseFile(arquivo);
            j.findChild<TFrame1*>()->TBLISTAR->click();
            j.close();
        });
        ExecutaEntradaMenu(*principal, QString::fromLatin1(entrada));
        // Nothing pending means the window did open and the handler ran; without this a menu entry
        // that opened nothing would go unnoticed here.
        EXPECT_EQ(script.pendingForms(), 0);
    };
    roda("RelPlanilhaEstoque", "ANA", raiz.filePath("ana.txt"));
    roda("RelPlanilhaEstoque", "BETO", raiz.filePath("beto.txt"));
    roda("RelPlanilhaVendas", "ANA", raiz.filePath("ana2.txt"));
    roda("RelPlanilhaVendas", "BETO", raiz.filePath("beto2.txt"));
    // ANA's rows are counted after BETO's runs, so a refill that cleared the whole table would
    // show up as 0. The bands table has one row per registered group, sold or not, hence 3.
    EXPECT_EQ(linhasDe("PLANILHA", "ANA"), 4);
    EXPECT_EQ(linhasDe("PLANILHA", "BETO"), 4);
    EXPECT_EQ(linhasDe("PLAGRUPO", "ANA"), 3);
    EXPECT_EQ(linhasDe("PLAGRUPO", "BETO"), 3);
}

TEST_F(PlanilhasTest, EachGroupCountsItsUnitsInTheBandOfTheirNetPrice)
{
    const QDate dia{2024, 3, 10};
    // Net prices sit on the limits and just past them: 3000,5 less 0,5 is exactly 3 000, while
    // 100,01 already belongs to the next band. The item at 10 less 20 has a net price of -10.
    vende("001", 1, dia, 11,
          {{"A1", 1, 100, 0},      {"A1", 1, 3000.5, 0.5}, {"A1", 1, 4000, 0}, {"A1", 1, 5000, 0},
           {"A1", 1, 100.01, 0},   {"A1", 1, 5000.01, 0},  {"A1", 2.5, 10, 20},   // a discount above the price
           {"A1", 3.5, 250, 0},    {"D4", 9, 10, 0},        {"E5", 9, 10, 0}});    // no group; a group not registered
    vende("002", 1, dia, 11, {{"B2", 7, 10, 0}});                  // another store
    vende("001", 2, dia.addDays(1), 11, {{"B2", 7, 10, 0}});       // after the period
    vende("001", 3, dia, 11, {{"B2", 7, 10, 0}}, "C");             // another movement
    // Net price 150 falls in the second band. The three sales above, at 10, would have put 7 units
    // each in the first band, which must stay 0.
    vende("001", 4, dia, 11, {{"B2", 1, 150, 0}});
    const QString arquivo = raiz.filePath("faixas.txt");
    naJanela<TFrm_RelPlaGrp>("RelPlanilhaVendas", [&](TFrm_RelPlaGrp& j) {
        EXPECT_EQ(j.windowTitle(), "Planilha de vendas ");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Planilha de vendas ");
        // Start and end are the same day, so the sales of that day show that both ends are
        // included.
        digitaData(j.Dtp_Data1, dia);
        digitaData(j.Dtp_Data2, dia);
        script.chooseFile(arquivo);
        j.TFrame11->TBLISTAR->click();
        const QStringList l = linhasDoArquivo(arquivo);
        ASSERT_EQ(l.size(), 5) << l.join(" / ").toStdString();
        // Thirty limits from 100 to 3 000 plus 4 000 and 5 000 make 32 columns; the last one,
        // above 5 000, is the 33rd.
        QStringList ates(32, QStringLiteral("Ate"));
        EXPECT_EQ(l[0], "Marca " + ates.join(' ') + " mais de");
        QStringList limites;
        for (int b = 100; b <= 3000; b += 100)
            limites << QString::number(b);
        EXPECT_EQ(l[1], limites.join(' ') + " 4000 5000 5000");
        // G1: 100 and the discount above the price (2) in QT100, 100,01 in QT200, 250 (4) in QT300,
        // 3 000 in QT3000, 4 000, 5 000 and 5 000,01 in the last three.
        QStringList g1(33, QStringLiteral("0"));
        // Quantities are rounded item by item, with halves going to the even number: 1 + 2,5 gives
        // 1 + 2 = 3, where rounding the sum 3,5 would give 4. The 3,5 units at 250 become 4.
        g1[0] = "3";
        g1[1] = "1";
        g1[2] = "4";
        // Up to 3 000 the index is the limit / 100 - 1, so 3 000 is at 29.
        g1[29] = g1[30] = g1[31] = g1[32] = "1";
        // The group name is cut at 15 characters.
        EXPECT_EQ(l[2], "ACIDOS E SOLVEN " + g1.join(' '));
        QStringList g2(33, QStringLiteral("0"));
        g2[1] = "1";
        EXPECT_EQ(l[3], "VIDRARIA " + g2.join(' '));
        // A group with no sale prints its name alone, whereas a group with some sale prints 0 in
        // its empty bands.
        EXPECT_EQ(l[4], "REAGENTES");

        // A start after the end is refused before anything is counted; the file stays as written.
        digitaData(j.Dtp_Data1, dia.addDays(5));
        script.clearMessages();
        // Taken before the click, so the comparison below proves that no file was asked for.
        const size_t pedidos = script.fileRequests().size();
        j.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"A data final é anterior à data inicial."});
        EXPECT_EQ(script.fileRequests().size(), pedidos);
        EXPECT_EQ(linhasDoArquivo(arquivo), l);
        j.close();
    });
    // The upper limit belongs to its band, and a negative price falls in the lowest one.
    EXPECT_EQ(FaixaDePreco(-3), "QT100");
    EXPECT_EQ(FaixaDePreco(200), "QT200");
    EXPECT_EQ(FaixaDePreco(200.01), "QT300");
}

TEST_F(PlanilhasTest, TheControlledListWritesASaleItemALineWithItsCarrier)
{
    tdb.exec("insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, CGC, TIPO) values (40, 'TRANSPORTES RIO VERDE LTDA', 'RIO VERDE', '99888777000166', 'T')");
    const QDate dia{2024, 3, 10};
    // GL is entered before BB but listed after it, so the list does not follow the order of entry
    // within a sale.
    vende("001", 1, dia, 11, {{"A1", 2, 10, 0, "GL"}, {"A1", 1.5, 10, 0, "BB"}, {"B2", 1, 5, 0}}, "V", QStringLiteral("40"));
    vende("001", 2, dia, 12, {{"A1", 3, 10, 0}}, "V", QStringLiteral("41"));   // names no supplier
    vende("001", 3, dia, 12, {{"A1", 4, 10, 0, "VD"}}, "V", QStringLiteral("X9"));   // no number
    // This sale must not be listed at all: an unregistered client drops the item, while an unknown
    // carrier just leaves its columns empty.
    vende("001", 4, dia, 99, {{"A1", 5, 10, 0}});                              // a client not registered
    vende("001", 6, dia, 12, {{"A1", 8, 10, 0, "XA"}});                          // no carrier
    vende("002", 1, dia, 11, {{"A1", 6, 10, 0}});                              // another store
    vende("001", 5, dia.addDays(1), 11, {{"A1", 7, 10, 0}});                   // after the period
    const QString arquivo = raiz.filePath("controlados.txt");
    naJanela<TFrm_RelComprasPorProdutos4>("RelControladosSaidas", [&](TFrm_RelComprasPorProdutos4& j) {
        EXPECT_EQ(j.windowTitle(), "Vendas de produtos da empresa: 001   -  LOJA EXEMPLO");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Vendas por produtos controlados ");
        digitaData(j.data1, dia);
        digitaData(j.data2, dia);
        codigo(j.Edt_MercIni, "A1");
        script.chooseFile(arquivo);
        j.TFrame11->TBLISTAR->click();
        const QStringList l = linhasDoArquivo(arquivo);
        // A header and five items; none of the lines has the quantities 5, 6 or 7 of the sales
        // left out.
        ASSERT_EQ(l.size(), 6) << l.join(" / ").toStdString();
        EXPECT_EQ(l[0], "Refer. Cod Fabricante Embalagem Descricao Item Cliente Qtde CNPJ Data emissao NF-e Transportador "
                        "CNPJ Transp. Nome controlado Concentracao Densidade Unidade Tipo de controle NCM");
        const QString controle = " ACIDO SULFURICO 98 98 1,840 L C 28070010";
        // Quantities keep two decimals here, unlike the whole units of the spreadsheets.
        EXPECT_EQ(l[1], "A1 FAB-77 BB ACIDO SULFURICO ARANDU COMERCIO LTDA 1,50 11222333000144 10/03/2024 5001 "
                        "TRANSPORTES RIO VERDE LTDA 99888777000166" + controle);
        EXPECT_EQ(l[2], "A1 FAB-77 GL ACIDO SULFURICO ARANDU COMERCIO LTDA 2,00 11222333000144 10/03/2024 5001 "
                        "TRANSPORTES RIO VERDE LTDA 99888777000166" + controle);
        // Carrier 41, X9 and no carrier give the same result: both carrier columns are blank, so
        // the controlled data follows the invoice number directly.
        EXPECT_EQ(l[3], "A1 FAB-77 UN ACIDO SULFURICO BRUNA QUIMICA 3,00 55666777000188 10/03/2024 5002" + controle);
        EXPECT_EQ(l[4], "A1 FAB-77 VD ACIDO SULFURICO BRUNA QUIMICA 4,00 55666777000188 10/03/2024 5003" + controle);
        EXPECT_EQ(l[5], "A1 FAB-77 XA ACIDO SULFURICO BRUNA QUIMICA 8,00 55666777000188 10/03/2024 5006" + controle);

        // One client only; a client that is not registered is told.
        codigo(j.Edt_Cliente, "77");
        // QStringList::value returns an empty string for an index out of range, so the check fails
        // rather than crashes if no message came.
        EXPECT_EQ(script.texts().value(script.texts().size() - 1), "O código do cliente não foi encontrado.");
        codigo(j.Edt_Cliente, "11");
        EXPECT_EQ(j.lblcliente->text(), "ARANDU");
        script.chooseFile(arquivo);
        // The file exists from the first run, so this time there is also a question to answer.
        script.answer(ui::Button::Yes);
        j.TFrame11->TBLISTAR->click();
        // The header and the two A1 items of client 11.
        EXPECT_EQ(linhasDoArquivo(arquivo).size(), 3);

        // A user tied to a representative lists only that representative's clients.
        codigo(j.Edt_Cliente, "");
        tdb.exec("update CLIENTES set CDCOM = '003' where CDCLIE = 12;"
                 "update CLIENTES set CDCOM = '004' where CDCLIE = 11;"
                 "update USUARIO set CDCOM = '003' where USUARIO = 'ANA'");
        // The representative is set in the user's record and in the data module's copy, so the two
        // agree.
        dm->CdComUsuario = QStringLiteral("003");
        script.chooseFile(arquivo);
        script.answer(ui::Button::Yes);
        j.TFrame11->TBLISTAR->click();
        // Client 12 belongs to representative 003, so its three lines remain, identical to the
        // first run, and those of client 11 go.
        EXPECT_EQ(linhasDoArquivo(arquivo), (QStringList{l[0], l[3], l[4], l[5]}));
        j.close();
    });
}

} // namespace
