// The product-sales reports: sold items by sale number (printed and as text), sales per product and
// colour at the latest purchase cost, and sales per product at the cost the sales recorded.
#include "tests/reports/AmbienteRelatorios.h"

#include "core/TelaPar.h"
#include "reports/Unt_RelVendasPorProduto.h"
#include "reports/Unt_RelVendasPorProduto2.h"
#include "reports/Unt_RelVendasPorProduto5.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The constructor lays down the register rows that the tests share; each test adds its own sales
// through vende and then opens a report window. Client 12's branch 32 and product 200's group G2
// have no row of their own, so the unfiltered reports must still list sales whose lookups find
// nothing.
class VendasPorProdutoTest : public AmbienteRelatorios {
protected:
    VendasPorProdutoTest()
    {
        // Product 100 in CX has a base price in two stores, 6.75 in 001 and 99 in 002, which shows
        // up a price read from the wrong store. Product 200 has no MERLOJ row here, and the text
        // report then expects 0,00 for it.
        tdb.exec("insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CGC, CPF, ESTRES, CDRAT)"
                 " values (11, 'ARANDU COMERCIO LTDA', 'ARANDU', 'A', '11222333000144', '', 'PR', '31');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CGC, CPF, ESTRES, CDRAT)"
                 " values (12, 'BRUNA TEIXEIRA', 'BRUNA', 'A', '', '12345678901', 'SC', '32');"
                 "insert into RAMO (CDRAT, DESCRRAT) values ('31', 'VAREJO');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (12, 'FERROSUL LTDA', 'FERROSUL', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (13, 'GALVAO METAIS', 'GALVAO', 'F');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'FERRAGENS');"
                 "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA) values ('002', 'DAMIANA ROSA', '001');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDFRN, CDGRUPO, MARCA, CDMRCFRN)"
                 " values ('100', 'PARAFUSO SEXTAVADO', 'A', 12, 'G1', 'AÇOFORTE', 'REF-A1');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDFRN, CDGRUPO, MARCA, CDMRCFRN)"
                 " values ('200', 'PORCA BORBOLETA', 'A', 13, 'G2', 'BORBOX', 'REF-B2');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, PRBASE, PRFRN) values ('100', 'CX', '001', 6.75, 0);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, PRBASE, PRFRN) values ('100', 'CX', '002', 99, 0)");
        // Drops whatever messages the set-up left, so that a test reads only its own.
        script.clearMessages();
    }
    // A sale of the client with its CFOP and one item per (product, colour, quantity, price, cost, discount).
    struct ItemTeste {
        const char* produto;
        const char* cor;
        // All three amounts are per unit. The order matters in the brace lists: {"100", "CX", 3,
        // 10, 2, 0.5} is three units at 10, costing 2 each, with 0,50 off each.
        double quantidade, preco, custo, desconto;
    };
    void vende(const char* loja, int numero, const QDate& data, int cliente, std::initializer_list<ItemTeste> itens,
               const char* cfop = "5102", const char* tipo = "V", const char* representante = "002")
    {
        // The NFE number is the sale number plus 7000, so sale 30 is expected in the text file as
        // 7030 and cannot be mistaken for the sale number itself.
        venda(loja, numero, data,
              {{"CDCLIE", cliente}, {"CFOP", QString::fromLatin1(cfop)}, {"NFE", numero + 7000},
               {"CDCOM", QString::fromLatin1(representante)}},
              tipo);
        int item = 1;
        // Items are numbered from 1 in the order given. Note that itemVenda takes the discount
        // before the cost, the reverse of the order in ItemTeste.
        for (const ItemTeste& i : itens)
            itemVenda(loja, numero, item++, i.produto, i.quantidade, i.preco, i.desconto, i.custo,
                      {{"COR", QString::fromLatin1(i.cor)}}, tipo);
    }

    // The first day belongs to the period: sale 20, dated 1 March, is listed. Sale 12, dated the
    // day after fimMarco, is not.
    const QDate marco{2024, 3, 1};
    const QDate fimMarco{2024, 3, 31};
};

TEST_F(VendasPorProdutoTest, SoldItemsBySaleNumberPrintCostSaleMarkupAndProfit)
{
    // Sale 10 is stored before sale 9, and its product 200 before its product 100, so the expected
    // order can only come from the report's own sorting by product and then by sale.
    vende("001", 10, marco.addDays(4), 11, {{"200", "CX", 2, 10, 8, 0}, {"100", "CX", 1, 5, 0, 0}});
    vende("001", 9, marco.addDays(2), 12, {{"100", "CX", 3, 4, 3, 0}});
    vende("001", 11, marco.addDays(4), 11, {{"100", "CX", 50, 1, 1, 0}}, "5102", "C");   // another movement
    vende("002", 10, marco.addDays(4), 11, {{"100", "CX", 70, 1, 1, 0}});               // another store
    vende("001", 12, fimMarco.addDays(1), 11, {{"100", "CX", 80, 1, 1, 0}});             // after the period
    naJanela<TFrm_RelVendasPorProduto5>("RelVendasComProduto", [&](TFrm_RelVendasPorProduto5& j) {
        EXPECT_EQ(j.windowTitle(), "Vendas com produtos por nº de venda da empresa: 001   -  LOJA EXEMPLO");
        EXPECT_EQ(j.TFrame11->Label1->text(), "Vendas por produtos ");
        periodo(j, marco, fimMarco);
        // Index 1 turns the text file off, so the listing goes to the printed layout whose
        // document is read below.
        marca(j.RgTxt, 1);
        visualiza(j.TFrame11);
        const report::Document& d = j.QckRelPosicao.document();
        // The last five columns are quantity, cost, sale, markup and profit. Sale 9 gives 3 x 3 =
        // 9,00 and 3 x 4 = 12,00, a profit of 3,00 and a markup of 3 / 9 = 33,33 per cent. The
        // line that cost nothing shows a markup of 0,00, as there is no cost to divide by.
        EXPECT_EQ(faixas(d, "Detalhe"),
                  (QStringList{"100|PARAFUSO SEXTAVADO|03/03/2024|9|FERROSUL|3,00|9,00|12,00|33,33|3,00",
                               "100|PARAFUSO SEXTAVADO|05/03/2024|10|FERROSUL|1,00|0,00|5,00|0,00|5,00",
                               "200|PORCA BORBOLETA|05/03/2024|10|GALVAO|2,00|16,00|20,00|25,00|4,00"}));
        // The total markup is worked out from the totals, 12 / 25 = 48,00, and is not the sum or
        // the mean of the lines' percentages.
        EXPECT_EQ(faixas(d, "Sumario"), QStringList{"Total dos produtos|6,00|25,00|37,00|48,00|12,00"});
        EXPECT_EQ(j.QrLblParametros->text(), "Vendas entre 01/03/2024 e 31/03/2024");
        // Printed again from the preview: the same totals.
        EXPECT_EQ(faixas(j.QckRelPosicao.prepare(), "Sumario"), QStringList{"Total dos produtos|6,00|25,00|37,00|48,00|12,00"});

        // Without the cost nothing on the page gives it away.
        marca(j.RgCusto, 1);
        visualiza(j.TFrame11);
        const QStringList sem = linhas(j.QckRelPosicao.document());
        // With the cost hidden, the markup and the profit go too, since either would let the
        // reader work the cost back; only quantity and sale remain.
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "Detalhe")[2], "200|PORCA BORBOLETA|05/03/2024|10|GALVAO|2,00|20,00");
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "Sumario"), QStringList{"Total dos produtos|6,00|37,00"});
        EXPECT_FALSE(sem.join(" ").contains("Pr.Custo"));
        EXPECT_FALSE(sem.join(" ").contains("Lucro"));
        j.close();
    });
}

// A line's cost and sale are the quantity times the price rounded half up once (2,5 x 0,41 = 1,025
// is 1,03; in floating point 1,0249...), the totals the sums of the printed lines.
TEST_F(VendasPorProdutoTest, EachLineRoundsItsProductOnceAndTheTotalsAddThePrintedLines)
{
    // The first item's cost is 2,5 x 0,01 = 0,025, another half that must go up, to 0,03. Its
    // profit is taken from the rounded amounts: 1,03 - 0,03 = 1,00.
    vende("001", 30, marco.addDays(1), 11, {{"100", "CX", 2.5, 0.41, 0.01, 0}, {"200", "CX", 1, 2, 1, 0}});
    naJanela<TFrm_RelVendasPorProduto5>("RelVendasComProduto", [&](TFrm_RelVendasPorProduto5& j) {
        periodo(j, marco, fimMarco);
        marca(j.RgTxt, 1);
        visualiza(j.TFrame11);
        const report::Document& d = j.QckRelPosicao.document();
        QStringList valores;
        // Sections 6 and 7 are cost and sale and section 9 is profit; the markup in between is
        // left out of this comparison.
        for (const QString& l : faixas(d, "Detalhe"))
            valores << l.section('|', 6, 7) + "|" + l.section('|', 9, 9);
        EXPECT_EQ(valores, (QStringList{"0,03|1,03|1,00", "1,00|2,00|1,00"}));
        // With value(0) a missing summary band gives an empty string and a failed comparison
        // instead of an index out of range. The band has no description columns, so its cost and
        // sale sit in sections 2 and 3 and its profit in 5.
        const QString soma = faixas(d, "Sumario").value(0);
        EXPECT_EQ(soma.section('|', 2, 3) + "|" + soma.section('|', 5, 5), "1,03|3,03|2,00");
        j.close();
    });
}

TEST_F(VendasPorProdutoTest, TheProfitTotalKeepsItsDecimalsAndTheFiltersWriteTheirPieces)
{
    vende("001", 20, marco, 11, {{"100", "CX", 1, 123456.78, 0, 0}, {"200", "CX", 1, 2, 1, 0}});
    // One end of a range filled in alone selects that very code: 200 as the last product leaves
    // one line, although 100 lies below it. Each field also adds its piece of the parameter line
    // with its own separator. Branch and client match both items, as the items belong to one sale
    // of client 11.
    const struct {
        const char* edit;
        const char* codigo;
        const char* linha;
        int linhas;
    } casos[] = {
        {"", "", "Vendas entre 01/03/2024 e 31/03/2024", 2},
        {"Edt_FornecFim", "12", "Vendas entre 01/03/2024 e 31/03/2024, fornecedor 12", 1},
        {"Edt_FornecIni", "13", "Vendas entre 01/03/2024 e 31/03/2024. Fornecedor 13", 1},
        {"Edt_mercfim", "200", "Vendas entre 01/03/2024 e 31/03/2024, produto 200", 1},
        {"Edt_MercIni", "100", "Vendas entre 01/03/2024 e 31/03/2024 e produto 100", 1},
        {"Edt_Grupo", "G1", "Vendas entre 01/03/2024 e 31/03/2024 e Grupo G1", 1},
        {"Edt_CdRat", "31", "Vendas entre 01/03/2024 e 31/03/2024. Ramo VAREJO", 2},
        {"Edt_clienteini", "11", "Vendas entre 01/03/2024 e 31/03/2024. Cliente ARANDU", 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        // A new window for every case, so that no filter of the case before is still filled in.
        naJanela<TFrm_RelVendasPorProduto5>("RelVendasComProduto", [&](TFrm_RelVendasPorProduto5& j) {
            periodo(j, marco, fimMarco);
            marca(j.RgTxt, 1);
            // An empty name is the case without a filter. Otherwise the field is looked up by its
            // object name, which must match the form's, as findChild gives null for an unknown
            // one.
            if (*c.edit)
                codigo(j.findChild<QLineEdit*>(c.edit), QString::fromLatin1(c.codigo));
            visualiza(j.TFrame11);
            EXPECT_EQ(j.QrLblParametros->text(), QString::fromUtf8(c.linha));
            EXPECT_EQ(faixas(j.QckRelPosicao.document(), "Detalhe").size(), c.linhas);
            // Only the unfiltered case holds both items: 123.456,78 + (2 - 1) = 123.457,78. An
            // amount this large shows whether the cents survive.
            if (!*c.edit)
                EXPECT_TRUE(faixas(j.QckRelPosicao.document(), "Sumario")[0].endsWith("|123.457,78"));
            j.close();
        });
    }
}

TEST_F(VendasPorProdutoTest, TheTextLayoutHoldsSeventeenColumnsAndLeavesThePrintedTotalsAlone)
{
    vende("001", 30, marco, 11, {{"100", "CX", 2, 10, 8, 0}});
    vende("001", 31, marco, 12, {{"200", "UN", 1, 4, 1, 0}});
    const QString arquivo = raiz.filePath("itens.txt");
    naJanela<TFrm_RelVendasPorProduto5>("RelVendasComProduto", [&](TFrm_RelVendasPorProduto5& j) {
        periodo(j, marco, marco);
        // RgTxt is left at its default here, so the listing asks for a file, and the answer must
        // be waiting before the click.
        script.chooseFile(arquivo);
        j.TFrame11->TBLISTAR->click();   // "Relatório em TXT ?" is "Sim"
        const QStringList l = linhasDoArquivo(arquivo);
        // ASSERT and not EXPECT: with fewer lines the indexing below would run out of range.
        ASSERT_EQ(l.size(), 3) << l.join(" / ").toStdString();
        EXPECT_EQ(l[0], "Codigo Descricao NF-e CNPJ Cliente UF Qtde Preco de custo Preco de venda Marca Espelho CPF "
                        "Referencia Vendedor Pr Cadastro Embalagem Data");
        // Codigo holds the supplier's reference and Referencia the product code. The two price
        // columns hold line amounts: 2 x 8 = 16,00 and 2 x 10 = 20,00. An empty column leaves
        // nothing in the compared line, so the CPF is missing between 30 and 100 here.
        EXPECT_EQ(l[1], "REF-A1 PARAFUSO SEXTAVADO 7030 11222333000144 ARANDU COMERCIO LTDA PR 2,00 16,00 20,00 "
                        "AÇOFORTE 30 100 DAMIANA ROSA 6,75 CX 01/03/2024");
        // The client has no CNPJ, so the name follows the NF-e number directly and the CPF comes
        // after sale 31.
        EXPECT_EQ(l[2], "REF-B2 PORCA BORBOLETA 7031 BRUNA TEIXEIRA SC 1,00 1,00 4,00 BORBOX 31 12345678901 200 "
                        "DAMIANA ROSA 0,00 UN 01/03/2024");

        marca(j.RgTxt, 1);
        visualiza(j.TFrame11);
        // Printing from the same window after the text run gives 16 + 1 = 17,00 of cost and 20 + 4
        // = 24,00 of sales; a total kept from the first run would double them. The markup is 7 /
        // 17 = 41,18.
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "Sumario"), QStringList{"Total dos produtos|3,00|17,00|24,00|41,18|7,00"});
        j.close();
    });
}

TEST_F(VendasPorProdutoTest, SalesPerProductAndColourTakeTheLatestPurchaseCost)
{
    // 3 units at 10,00 less 0,50 each; two colours of one product; a CFOP with blanks; one outside the list.
    vende("001", 40, marco, 11, {{"100", "CX", 3, 10, 2, 0.5}, {"100", "UN", 1, 7, 2, 0}}, " 5102 ");
    // This sale is missing from the first report because of its CFOP, but it counts in the last
    // one, which takes every CFOP.
    vende("001", 41, marco, 11, {{"200", "CX", 5, 3, 1, 0}}, "5910");
    tdb.exec("insert into MERLOJ (CDMRC, COR, LOJA, PRFRN) values ('100', 'UN', '001', 0.50);"
             "insert into MERLOJ (CDMRC, COR, LOJA, PRFRN) values ('200', 'CX', '001', 4)");
    // Supplier 12 bought 100/CX on note 100 in January and on note 200 in February; supplier 13's
    // note 100, of another product, is dated March.
    tdb.exec("insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (12, '100', '001', '2024-01-10');"
             "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (12, '200', '001', '2024-02-10');"
             "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (13, '100', '001', '2024-03-10');"
             "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, PRUNIT, DESCONTO, IPI, QUANTFAT)"
             " values (12, '100', 1, '001', '100', 'CX', 7, 0, 0, 1);"
             "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, PRUNIT, DESCONTO, IPI, QUANTFAT)"
             " values (12, '200', 1, '001', '100', 'CX', 9, 0, 0, 1);"
             "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, PRUNIT, DESCONTO, IPI, QUANTFAT)"
             " values (13, '100', 1, '001', '200', 'UN', 1, 0, 0, 1);"
             "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, PRUNIT, DESCONTO, IPI, QUANTFAT)"
             " values (12, '200', 2, '001', '100', 'UN', 10, 1, 12, 12)");
    // Note number 100 exists for suppliers 12 and 13, so a purchase must be tied to its header by
    // supplier as well. Tied by number alone, the 7,00 purchase of January would take the March
    // date and replace 9,00 as the latest cost.
    naJanela<TFrm_RelVendasPorProduto2>("RelVendasPorProduto", [&](TFrm_RelVendasPorProduto2& j) {
        EXPECT_EQ(j.windowTitle(), "Vendas por produtos da empresa: 001   -  LOJA EXEMPLO");
        periodo(j, marco, marco);
        visualiza(j.TFrame11);
        // The unit cost, then the line's cost, which its total adds up: 100/CX three at 9,00; 100/UN
        // one at 10,00 - 1,00 + 12,00 / 12 + 0,50.
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "Detalhe"),
                  (QStringList{"100|CX|PARAFUSO SEXTAVADO|FERROSUL|3,00|9,00|27,00|28,50",
                               "100|UN|PARAFUSO SEXTAVADO|FERROSUL|1,00|10,50|10,50|7,00"}));
        // The sale is net of the discount: 3 x (10 - 0,50) = 28,50, plus 7,00, makes 35,50. The
        // cost is 27,00 + 10,50 = 37,50.
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "Sumario"), QStringList{"Total dos produtos|4,00|37,50|35,50"});

        marca(j.RgVenda, 1);
        visualiza(j.TFrame11);
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "Sumario"), QStringList{"Total dos produtos|4,00|37,50"});
        // Going back to index 0 must bring the sale column back, not just leave it hidden from the
        // previous run.
        marca(j.RgVenda, 0);
        visualiza(j.TFrame11);
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "Sumario"), QStringList{"Total dos produtos|4,00|37,50|35,50"});
        j.close();
    });

    // The cost rule itself: no IPI share without a billed quantity; never bought, nothing.
    EXPECT_DOUBLE_EQ(CustoUnitarioCompra({true, 10, 1, 12, 0}, 0.5), 9.5);
    EXPECT_DOUBLE_EQ(CustoUnitarioCompra({}, 4), 0);

    // Per product, every CFOP, the cost the sales recorded.
    script.onForm<TFrm_RelVendasPorProduto>([&](TFrm_RelVendasPorProduto& j) {
        periodo(j, marco, marco);
        visualiza(j.TFrame11);
        // Here the colours are merged and the cost is the one stored on the items: 3 x 2 + 1 x 2 =
        // 8,00 for product 100, whatever the purchases say.
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "Detalhe"),
                  (QStringList{"100|PARAFUSO SEXTAVADO|FERROSUL|4,00|8,00|35,50", "200|PORCA BORBOLETA|GALVAO|5,00|5,00|15,00"}));
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "Sumario"), QStringList{"TOTAL GERAL|13,00|50,50"});
        EXPECT_EQ(j.QrLblParametros->text(), "Vendas entre 01/03/2024 e 01/03/2024");
        codigo(j.Edt_FornecIni, "12");
        codigo(j.Edt_MercIni, "100");
        codigo(j.Edt_CdCom1, "002");
        codigo(j.Edt_CdRat, "31");
        codigo(j.Edt_clienteini, "11");
        visualiza(j.TFrame11);
        // The pieces come in a fixed order and not in the order of typing: the branch was entered
        // before the client but is printed after it. Supplier and product appear by code, the
        // others by name.
        EXPECT_EQ(j.QrLblParametros->text(), "Vendas entre 01/03/2024 e 01/03/2024. Fornecedor 12 e produto 100 e "
                                             "representante DAMIANA ROSA. Cliente ARANDU. Ramo VAREJO");
        marca(j.RgCusto, 1);
        visualiza(j.TFrame11);
        EXPECT_EQ(faixas(j.QckRelPosicao.document(), "Sumario"), QStringList{"TOTAL GERAL|35,50"});
        j.close();
    });
    // Opens the window through its menu handler, which runs the steps registered above. No pending
    // form afterwards proves that they did run.
    VendasporProdutos1Click(*principal);
    EXPECT_EQ(script.pendingForms(), 0);
}

TEST_F(VendasPorProdutoTest, RefusedCodesKeepOrClearTheirLabelsAsTheirEntityDoes)
{
    naJanela<TFrm_RelVendasPorProduto5>("RelVendasComProduto", [&](TFrm_RelVendasPorProduto5& j) {
        // The table holds pointers to this window's fields and is therefore built inside the
        // callback. mantem tells whether the label keeps the last good name after a refused code
        // or is emptied.
        const struct {
            QLineEdit* edit;
            QLabel* rotulo;
            const char* bom;
            const char* nome;
            const char* mensagem;
            bool mantem;
        } casos[] = {
            {j.Edt_FornecIni, j.LblDsFornecedor, "12", "FERROSUL", "O fornecedor não foi cadastrado.", true},
            {j.Edt_MercIni, j.LblDsProduto, "100", "PARAFUSO SEXTAVADO", "O produto não foi cadastrado.", true},
            {j.Edt_clienteini, j.LblDsClienteIni, "11", "ARANDU", "O cliente não foi cadastrado.", true},
            {j.Edt_Grupo, j.LblDescGrupo, "G1", "FERRAGENS", "O código do grupo não foi encontrado.", false},
            {j.Edt_CdRat, j.LblRamo, "31", "VAREJO", "O código do ramo de atividade não foi encontrado.", false},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.mensagem);
            codigo(c.edit, QString::fromLatin1(c.bom));
            EXPECT_EQ(c.rotulo->text(), QString::fromUtf8(c.nome));
            // Cleared after the good code, so that the one message expected below can only come
            // from 999.
            script.clearMessages();
            codigo(c.edit, QStringLiteral("999"));
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(c.rotulo->text(), c.mantem ? QString::fromUtf8(c.nome) : QString());
            EXPECT_TRUE(c.edit->hasFocus());
            // Emptied so that the refused code is not still in the field when the next case moves
            // the focus away.
            c.edit->clear();
        }
        j.close();
    });
}

} // namespace
