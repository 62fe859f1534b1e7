// The product composition report and the two price lists by group on a real database: the
// composition exploded to four levels with the quantities as printed, and each list's lines,
// headers and messages, read from the laid-out pages.
#include "tests/reports/AmbienteRelatoriosEstoque.h"

#include "reports/Unt_Rel2posicaoEstoque.h"
#include "reports/Unt_RelComposicaoProdutos.h"
#include "reports/Unt_RelPrecosProdutos.h"

namespace {

// Seeds product trees and priced products, drives the report windows as a user would and compares
// the printed bands with the expected text. The two fixtures insert their rows in the constructor,
// so their tests start from the same data. A band is compared as one string with its cells joined
// by a bar, which makes empty cells count. Page Down or the list button starts a report, and one
// with nothing to print leaves a message in script instead of a preview. The expected lines are
// worked out from the seeded quantities, prices and groups, so a changed row can move several of
// them.
class ComposicaoProdutosTest : public AmbienteRelatoriosEstoque {
protected:
    ComposicaoProdutosTest()
    {
        // K and Z carry group G1; their components have none. K holds two A and four E, A holds
        // three B and one E, B half a C, and C seven D, which makes the chain K, A, B, C, D five
        // levels long. R, X and Y serve the rounding case. S and S2 contain each other, so their
        // explosion ends only through the depth limit.
        tdb.exec("insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'MONTAGEM');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDGRUPO, CUSTO) values ('K', 'KIT MONTADO', 'A', 'G1', 55.5);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDGRUPO, CUSTO) values ('Z', 'KIT ANTIGO', 'I', 'G1', 1);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO) values ('A', 'ARMACAO', 'A', 10);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO) values ('B', 'BARRA', 'A', 2);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO) values ('C', 'CHAPA', 'A', 0.4);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO) values ('D', 'DOBRADICA', 'A', 9);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO) values ('E', 'ENGATE', 'A', 5);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO) values ('S', 'SUPORTE', 'A', 3);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO) values ('S2', 'SUPORTE DUPLO', 'A', 7);"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('K', 'A', 2);"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('K', 'E', 4);"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('A', 'B', 3);"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('A', 'E', 1);"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('B', 'C', 0.5);"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('C', 'D', 7);"   // a fifth level
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO) values ('R', 'RACK', 'A', 1);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO) values ('X', 'EIXO', 'A', 1);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO) values ('Y', 'ARRUELA', 'A', 1);"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('R', 'X', 0.3333333);"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('X', 'Y', 3);"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('S', 'S2', 1);"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1, QTDE) values ('S2', 'S', 2)");
        // Drops what the setup may have left in the message list, so that a later texts() holds
        // what the test itself caused.
        script.clearMessages();
    }
    // The lines the report previews; none when it tells that nothing was found.
    QStringList composicao(const char* produto, const char* grupo, bool vazia = false)
    {
        // Declared outside the lambdas so that the lines outlast both windows. It stays empty when
        // no preview handler runs, which is the result expected with vazia.
        QStringList linhas;
        naJanela<TFrm_RelComposicaoProdutos>("RelComposicaoProdutos", [&](TFrm_RelComposicaoProdutos& f) {
            EXPECT_EQ(f.TFrame11->Label1->text(), "Produtos com as composições ");
            // An empty string leaves a filter open: ("", "G1") lists the products of the group,
            // ("R", "") one product that has no group.
            codigo(f.Edt_MercIni, QString::fromLatin1(produto));
            codigo(f.Edt_Grupo, QString::fromLatin1(grupo));
            script.clearMessages();
            // The handler has to be in place before Page Down, which opens the preview. A run that
            // should find nothing sets none, as no preview would come to use it.
            if (!vazia)
                script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
                    linhas = faixas(p.document(), "Linha");
                    p.BtnFechar->click();
                });
            QTest::keyClick(f.Edt_Grupo, Qt::Key_PageDown);
            f.close();
        });
        return linhas;
    }
};

// The cells are code, description, quantity, unit cost and their product. E shows why a quantity
// belongs to a path: under A it is 2 x 1 = 2 and costs 10,000, under K it is 4 and costs 20,000.
// Only the head of a tree must match the group, as A to E have none. Second-level costs print
// without trailing zeros, the other levels with four decimals. For Y, the unrounded 0,9999999
// would print as 1,000000, not 0,999999. S gives S2 x 1 = 1, S x 2 = 2, S2 x 1 = 2, and stops.
TEST_F(ComposicaoProdutosTest, TheCompositionIsExplodedFourLevelsDeepWithEachPathsQuantity)
{
    // A (2) has B (3) with C (0,5): 2, 6 and 3; E under A and under K, each with its own path; D,
    // a fifth level, never prints; the inactive kit of the group is listed too.
    EXPECT_EQ(composicao("", "G1"), (QStringList{"K|KIT MONTADO|||55,5000",
                                               "A|ARMACAO|2,000000|10|20,000",
                                               "B|BARRA|6,000000|2,0000|12,000",
                                               "C|CHAPA|3,000000|0,4000|1,200",
                                               "E|ENGATE|2,000000|5,0000|10,000",
                                               "E|ENGATE|4,000000|5|20,000",
                                               "Z|KIT ANTIGO|||1,0000"}));
    // The next level multiplies the quantity as printed: 0,333333 x 3, not 0,3333333 x 3.
    EXPECT_EQ(composicao("R", ""), (QStringList{"R|RACK|||1,0000", "X|EIXO|0,333333|1|0,333", "Y|ARRUELA|0,999999|1,0000|1,000"}));
    // A product within its own composition stops at the fourth level.
    EXPECT_EQ(composicao("S", ""), (QStringList{"S|SUPORTE|||3,0000", "S2|SUPORTE DUPLO|1,000000|7|7,000",
                                              "S|SUPORTE|2,000000|3,0000|6,000", "S2|SUPORTE DUPLO|2,000000|7,0000|14,000"}));
}

TEST_F(ComposicaoProdutosTest, AProductOutsideTheGroupFindsNothingAndEachLevelStandsFurtherRight)
{
    // S is registered but belongs to no group, so the two filters together match nothing.
    EXPECT_EQ(composicao("S", "G1", true), QStringList());
    EXPECT_EQ(script.texts(), QStringList{"Não foram encontradas composições para os produtos informados."});

    naJanela<TFrm_RelComposicaoProdutos>("RelComposicaoProdutos", [&](TFrm_RelComposicaoProdutos& f) {
        script.clearMessages();
        // The same Z is listed when the group selects it, as the other test shows: the status
        // counts in the check of the typed code, not in the report's own selection.
        codigo(f.Edt_MercIni, "Z");   // inactive: refused by the check
        EXPECT_EQ(script.texts(), QStringList{"O produto não foi cadastrado."});
        codigo(f.Edt_MercIni, "K");
        visualiza(f.TFrame11);
        std::vector<double> recuos;
        // The first text of a line is the one whose left edge moves with the level, so its
        // position is taken as the line's indent.
        for (const report::PrintedBand* b : f.QuickRep1.document().bandsNamed("Linha"))
            recuos.push_back(b->texts.front().rect.left());
        // The six lines are K, A, B, C, E and E. Any other number ends the lambda here, before the
        // indexes 0 to 5 are used.
        ASSERT_EQ(recuos.size(), 6u);
        EXPECT_LT(recuos[0], recuos[1]);
        EXPECT_LT(recuos[1], recuos[2]);
        EXPECT_LT(recuos[2], recuos[3]);
        // Index 4 is E under A, level with B; index 5 is E under K, level with A. The indent
        // follows the depth on the path, not the product.
        EXPECT_EQ(recuos[4], recuos[2]);
        EXPECT_EQ(recuos[5], recuos[1]);
        EXPECT_EQ(f.QuickRep1.document().landscape, true);
        f.close();
    });
}

// ------------------------------------------------------------------ the price lists

class ListasPrecosTest : public AmbienteRelatoriosEstoque {
protected:
    ListasPrecosTest()
    {
        // L1 is the complete product, with two colours at store 001 and one more row at store 002.
        // The others differ in what the lists filter or leave blank: L2 has no group, supplier or
        // price, L3 is inactive but has an active stock row, L4 has another product type, and L5
        // is active with an inactive stock row. Phones and CNPJ are stored as bare digits, so the
        // page header has to format them.
        tdb.exec("insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO');"
                 "insert into CIDADE (CODCID, CIDADE, ESTADO) values (1, 'CAMPINAS', 'SP');"
                 "insert into LOJA (CDLOJA, FANTASIA, ENDERECO, NUMERO, COMPLEMENTO, CEP, CODBAI, CODCID, ESTADO, TELEFONE, FAX, CGC,"
                 " INSCEST) values ('001', 'LOJA UM', ' RUA DAS PALMEIRAS ', '120', 'SALA 3 ', '13010-000', 1, 1, 'SP',"
                 " '1932345678', '1932345679', '11222333000181', '244.123.456');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'ESCRITORIO');"
                 "insert into SUBGRUPO (CDSGRUPO, DESCRSGRUPO) values ('S1', 'ESCRITA');"
                 "insert into UNIDADE (CDUND, DESCRUND) values ('UN', 'UNIDADE');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (7, 'PAPELARIA BOA LTDA', 'PAPELARIA BOA', 'F');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, CDGRUPO, CDSGRUP, CDFRN, CDUND, CDMRCFRN, PRVENDA1,"
                 " PRVENDA2, DESCONTO) values ('L1', 'LAPIS', 'A', 'P', 'G1', 'S1', 7, 'UN', 'LP-1', 1.5, 1.4, 1.2);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, OBS1) values ('L2', 'BORRACHA', 'A', 'P', 'IMPORTADA');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, CDGRUPO, CDSGRUP, PRVENDA1, DESCONTO)"
                 " values ('L3', 'CANETA', 'I', 'P', 'G1', 'S1', 2.75, 2.5);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, PRVENDA1) values ('L4', 'GRAMPO', 'A', 'O', 0.3);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, PRVENDA1) values ('L5', 'CLIPS', 'A', 'P', 0.1);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('L1', 'AZUL', '001', 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('L1', 'VERDE', '001', 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('L1', 'AZUL', '002', 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('L2', '', '001', 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('L3', '', '001', 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('L4', '', '001', 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('L5', '', '001', 'I')");
        script.clearMessages();
    }
    // The item counts from zero. Item 0 reads PRVENDA1, item 1 PRVENDA2 and item 15 DESCONTO,
    // which for L1 are 1,50, 1,40 and 1,20.
    static void preco(TRadioGroup* rg, int item) { escolhe(rg, item); }
};

// One window stays open through several runs, and a choice holds until it is changed: the supplier
// column switched on for the second run is still there in the later ones. The expected lines
// therefore depend on the order of the steps.
TEST_F(ListasPrecosTest, TheFirstListPrintsEachColourUnderTheStoresAddress)
{
    naJanela<TFrm_RelPrecosProdutos>("RelPrecosProdutos", [&](TFrm_RelPrecosProdutos& f) {
        EXPECT_EQ(f.TFrame11->Label1->text(), "Relatório produtos com preços  ");
        EXPECT_EQ(f.RgPreco->count(), 16);
        visualiza(f.TFrame11);
        // The cells are code, colour, description, unit, supplier's product code and price. L1
        // gives two lines, not three, because its row at store 002 does not count.
        const report::Document& doc = f.QuickRep1.document();
        // The inactive product, the use-and-consumption one and the inactive stock row are left out;
        // no supplier column by default; an empty price prints 0,00.
        EXPECT_EQ(faixas(doc, "Detalhe"), (QStringList{"L2||BORRACHA|||0,00", "L1|AZUL|LAPIS|UNIDADE|LP-1|1,50",
                                                     "L1|VERDE|LAPIS|UNIDADE|LP-1|1,50"}));
        // Products without a group come first under a header of their own, which prints empty
        // here; the second list gives it a text.
        EXPECT_EQ(faixas(doc, "GrupoGrupo"), (QStringList{"", "ESCRITORIO"}));
        const QStringList cabecalho = faixas(doc, "Cabecalho");
        // Stops here if no page header was printed, since element 0 is read next.
        ASSERT_FALSE(cabecalho.isEmpty());
        // Each text is one part of the header, so it is searched for and not compared whole. The
        // street is stored with spaces around it, yet a single one is expected before the number.
        for (const char* linha : {"RUA DAS PALMEIRAS 120 SALA 3", "CENTRO CEP 13010-000 - CAMPINAS - SP",
                                  " Telefone: (19)3234-5678 Fax:(19)3234-5679   CNPJ: 11.222.333/0001-81   I.E.: 244.123.456"})
            EXPECT_TRUE(cabecalho[0].contains(QString::fromLatin1(linha))) << linha << "\n" << cabecalho[0].toStdString();
        EXPECT_FALSE(cabecalho[0].contains("Fornecedor"));

        // The supplier's column, the remark in its place; "Preço 16" is the promotional price.
        escolhe(f.RgFornec, 0);
        preco(f.RgPreco, 15);
        visualiza(f.TFrame11);
        EXPECT_EQ(faixas(f.QuickRep1.document(), "Detalhe"),
                  (QStringList{"L2||BORRACHA|||IMPORTADA|0,00", "L1|AZUL|LAPIS|UNIDADE|LP-1|PAPELARIA BOA|1,20",
                               "L1|VERDE|LAPIS|UNIDADE|LP-1|PAPELARIA BOA|1,20"}));

        // Supplier 7 belongs to L1 alone, so the two lines are its two colours, and L2 drops out.
        // The chosen supplier's name now stands in the page header as well.
        codigo(f.Edt_FornecIni, "7");
        preco(f.RgPreco, 1);
        visualiza(f.TFrame11);
        EXPECT_EQ(faixas(f.QuickRep1.document(), "Detalhe").size(), 2);
        EXPECT_TRUE(faixas(f.QuickRep1.document(), "Cabecalho")[0].contains("|PAPELARIA BOA|"));
        EXPECT_EQ(faixas(f.QuickRep1.document(), "Detalhe")[0], "L1|AZUL|LAPIS|UNIDADE|LP-1|PAPELARIA BOA|1,40");

        f.Edt_FornecIni->clear();
        preco(f.RgPreco, 0);
        // Item 1 turns the list to the other product type, which leaves L4. The three empty cells
        // before its price are the unit, the supplier's code and the supplier, whose column is
        // still on.
        escolhe(f.RgProdutos, 1);
        visualiza(f.TFrame11);
        EXPECT_EQ(faixas(f.QuickRep1.document(), "Detalhe"), QStringList{"L4||GRAMPO||||0,30"});

        script.clearMessages();
        codigo(f.Edt_Grupo, "ZZ");
        EXPECT_EQ(script.texts(), QStringList{"O grupo não foi cadastrado."});
        EXPECT_EQ(script.messages()[0].message.title, QCoreApplication::applicationName());
        // G1 is registered, but the choice of the other product type still holds and L4 has no
        // group, so the two filters together leave nothing. The button is clicked directly because
        // there is no preview to read.
        codigo(f.Edt_Grupo, "G1");
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
        f.close();
    });
}

// Runs on the same rows as the first list but under other rules: L4 is printed too, so the product
// type is no filter here, while L5 still stays out through its inactive stock row.
TEST_F(ListasPrecosTest, TheSecondListPrintsEachProductOnceByGroupAndSubGroup)
{
    naJanela<TFrm_Rel2posicaoestoque>("RelPrecosGrupoSubGrupo", [&](TFrm_Rel2posicaoestoque& f) {
        EXPECT_EQ(f.windowTitle(), "Produtos com preço por grupo / SubGrupo da empresa: 001   -  LOJA UM");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Relatório Produtos com preço ");
        visualiza(f.TFrame11);
        // Checked after a run that prints and again after one that finds nothing: the notice must
        // not stay on the window in either case.
        EXPECT_TRUE(f.LblAviso->isHidden());
        const report::Document& doc = f.QuickRep1.document();
        // Two colours make one line; the inactive product with an active stock row is listed; no
        // supplier, an empty cell.
        EXPECT_EQ(faixas(doc, "Detalhe"), (QStringList{"L2|BORRACHA||0,00", "L4|GRAMPO||0,30", "L1|LAPIS|PAPELARIA BOA|1,50",
                                                     "L3|CANETA||2,75"}));
        EXPECT_EQ(faixas(doc, "GrupoGrupo"), (QStringList{"Materiais sem definição de grupo", "ESCRITORIO"}));
        // The column headings are part of the subgroup band, so they are printed again with the
        // second subgroup.
        EXPECT_EQ(faixas(doc, "GrupoSubGrupo"),
                  (QStringList{"Materiais sem definição de subgrupo|Produto|Descrição do produto|Fornecedor|Pr. Venda",
                               "ESCRITA|Produto|Descrição do produto|Fornecedor|Pr. Venda"}));
        EXPECT_TRUE(faixas(doc, "Cabecalho")[0].contains("Telefone: (19)3234-5678 Fax:(19)3234-5679"));

        // Three choices change at once: the price comes from DESCONTO, the supplier cell goes, and
        // the order is by description. CANETA now stands before LAPIS, where by code L1 came
        // before L3. L4 has no DESCONTO and prints 0,00.
        preco(f.RgPreco, 15);
        escolhe(f.RgFornecedor, 1);
        escolhe(f.rgordem1, 1);
        visualiza(f.TFrame11);
        EXPECT_EQ(faixas(f.QuickRep1.document(), "Detalhe"),
                  (QStringList{"L2|BORRACHA|0,00", "L4|GRAMPO|0,00", "L3|CANETA|2,50", "L1|LAPIS|1,20"}));

        script.clearMessages();
        // L9 is not in MERCAD. This window's message has no full stop, unlike the composition
        // window's, and the texts are compared exactly.
        codigo(f.Edt_MercIni, "L9");
        EXPECT_EQ(script.texts(), QStringList{"O produto não foi cadastrado"});
        f.Edt_MercIni->clear();
        // The four codes are registered, so it is their combination that comes out empty: L1 fits
        // the supplier, subgroup and group, but L2 has none of them.
        codigo(f.Edt_FornecIni, "7");
        codigo(f.Edt_sgrupo, "S1");
        codigo(f.Edt_Grupo, "G1");
        codigo(f.Edt_MercIni, "L2");
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados resultados para a pesquisa"});
        EXPECT_TRUE(f.LblAviso->isHidden());
        f.close();
    });
}

} // namespace
