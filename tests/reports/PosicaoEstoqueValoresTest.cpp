// The stock position with taxes by supplier, the stock position by group and sub-group, and the
// lists of the current balance (above zero, at most or at least a figure, negative) on a real
// database, read from their laid-out pages.
#include "tests/reports/AmbienteRelatoriosEstoque.h"

#include "reports/RelEstoqueAtual.h"
#include "reports/Unt_Rel1posicaoEstoque.h"
#include "reports/Unt_RelEstoqueCondicional.h"
#include "reports/Unt_RelPosicaoEstoque7.h"
#include "reports/Unt_RelPosicaoEstoque9.h"

#include <QCheckBox>

namespace {

class PosicaoEstoqueValoresTest : public AmbienteRelatoriosEstoque {
protected:
    PosicaoEstoqueValoresTest()
    {
        tdb.exec("insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'FERRAGENS');"
                 "insert into SUBGRUPO (CDSGRUPO, DESCRSGRUPO) values ('S1', 'PARAFUSOS');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (7, 'ACO FORTE LTDA', 'ACO FORTE', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (9, 'BRASIL TINTAS SA', 'BRASIL TINTAS', 'F');"
                 // T1: two colours; T2: no tax row; T3: supplier 5 is not registered; T4: inactive stock row.
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, CDFRN, CDGRUPO, CDSGRUP, CLASFISC, CUSTO, PRVENDA1)"
                 " values ('T1', 'TORNEIRA', 'A', 'P', 7, 'G1', 'S1', '8481.80', 100, 150);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, CDFRN, CUSTO, PRVENDA1)"
                 " values ('T2', 'TUBO', 'A', 'P', 7, 1234567.89, 20);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, CDFRN, CUSTO) values ('T3', 'TE', 'A', 'P', 5, 1);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, CDFRN, CUSTO) values ('T4', 'TAMPA', 'A', 'P', 9, 3);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, CDFRN, CUSTO) values ('T5', 'TINTA', 'A', 'P', 9, 20);"
                 "insert into IMPOSTOMERC (CDMRC, ICMS, IPI) values ('T1', 18, 10);"
                 "insert into IMPOSTOMERC (CDMRC, ICMS, IPI) values ('T3', 0, 0);"
                 "insert into IMPOSTOMERC (CDMRC, ICMS, IPI) values ('T4', 0, 0);"
                 "insert into IMPOSTOMERC (CDMRC, ICMS, IPI) values ('T5', 12, 0);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('T1', 'AZUL', '001', 'A', 0.5, 2, 3);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('T1', 'BRANCO', '001', 'A', 4, 2, 3);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('T2', '', '001', 'A', -2);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('T3', '', '001', 'A', 0);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('T4', '', '001', 'I', 7);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('T5', '', '001', 'A', 6, 20, 30)");
        movimento("T1", "AZUL", "001", "01", "2026-01-02", "2.5");
        movimento("T1", "BRANCO", "001", "51", "2026-01-04", "0.5");
        movimento("T2", "", "001", "01", "2026-01-02", "10");
        movimento("T3", "", "001", "01", "2026-01-02", "4");
        movimento("T4", "", "001", "01", "2026-01-02", "7");
        movimento("T5", "", "001", "01", "2026-01-02", "6");
        movimento("T5", "", "001", "51", "2026-01-03", "6");   // cancels out
        movimento("T5", "", "001", "01", "2026-02-10", "6");   // after the date
        script.clearMessages();
    }
    template <class Janela>
    void naData(const char* entrada, std::function<void(Janela&)> drive)
    {
        naJanela<Janela>(entrada, [&](Janela& f) {
            digitaData(f.Dtp_Data, QDate(2026, 1, 31));
            drive(f);
            f.close();
        });
    }
};

TEST_F(PosicaoEstoqueValoresTest, TheTaxesPositionCountsEachMovementOnceAndValuesTheNetCost)
{
    naData<TFrm_RelPosicaoEstoque7>("RelPosicaoImpostos", [&](TFrm_RelPosicaoEstoque7& f) {
        EXPECT_EQ(f.windowTitle(), "Posição de estoque com impostos da empresa: 001   -  LOJA UM");
        visualiza(f.TFrame11);
        const report::Document& doc = f.QckRelPosicao.document();
        // T1: 2,5 in one colour less 0,5 in the other; ICMS 18 and IPI 10 on 100,00 give 92,00. T2 has no tax
        // row, T3 no registered supplier, T4 an inactive stock row; T5's stock is zero.
        EXPECT_EQ(faixas(doc, "FooterProduto"), QStringList{"8481.80|TORNEIRA|2,00|100,00|18,00|10,00|92,00|184,00"});
        EXPECT_EQ(faixas(doc, "GrupoGrupo"), (QStringList{"Fornecedor :|ACO FORTE", "Fornecedor :|BRASIL TINTAS"}));
        EXPECT_EQ(faixas(doc, "FooterGrupo"), (QStringList{"TOTAL DO FORNECEDOR |ACO FORTE|2|184,00",
                                                         "TOTAL DO FORNECEDOR |BRASIL TINTAS|0|0,00"}));
        EXPECT_EQ(faixas(doc, "Sumario"), QStringList{"TOTAL GERAL|2|184,00"});

        escolhe(f.RgTipo1, 1);   // "Sintético"
        codigo(f.Edt_Grupo, "G1");
        visualiza(f.TFrame11);
        const report::Document& sintetico = f.QckRelPosicao.document();
        EXPECT_TRUE(faixas(sintetico, "FooterProduto").isEmpty());
        EXPECT_TRUE(faixas(sintetico, "GrupoGrupo").isEmpty());
        EXPECT_EQ(faixas(sintetico, "FooterGrupo"), QStringList{"TOTAL DO FORNECEDOR |ACO FORTE|2|184,00"});
        EXPECT_EQ(f.Parametros(), "Filtro: Data Igual a 31/01/2026 e Grupo FERRAGENS");
    });
}

// The net cost exactly and the line's value rounded half up once from it: 0,5625 less 18 % plus
// 10 % is 0,5175 (printed 0,52), and 2 of it 1,035, printed 1,04 (in floating point 1,0349...); the
// totals add the printed lines.
TEST_F(PosicaoEstoqueValoresTest, TheTaxesPositionRoundsEachLineOnceFromTheExactNetCost)
{
    tdb.exec("update MERCAD set CUSTO = 0.5625 where CDMRC = 'T1'");
    naData<TFrm_RelPosicaoEstoque7>("RelPosicaoImpostos", [&](TFrm_RelPosicaoEstoque7& f) {
        visualiza(f.TFrame11);
        const report::Document& doc = f.QckRelPosicao.document();
        EXPECT_EQ(faixas(doc, "FooterProduto"), QStringList{"8481.80|TORNEIRA|2,00|0,56|18,00|10,00|0,52|1,04"});
        EXPECT_EQ(faixas(doc, "Sumario"), QStringList{"TOTAL GERAL|2|1,04"});
    });
    EXPECT_EQ(CustoComImpostos(Decimal(5625, 4), Decimal(18, 0), Decimal(10, 0)), Decimal(5175, 4));
}

TEST_F(PosicaoEstoqueValoresTest, TheGroupPositionRoundsEntriesAndExitsApartAndPrintsLargeSumsInFull)
{
    naData<TFrm_Rel1posicaoestoque>("RelPosicaoGrupo", [&](TFrm_Rel1posicaoestoque& f) {
        visualiza(f.TFrame11);
        const report::Document& doc = f.QuickRep1.document();
        // T1 (two colours, one line): entries of 2,5 round to 2, exits of 0,5 to 0; T2 without group
        // or sub-group, its cost total past eight digits in full; T5 cancels out and prints zero; T3
        // has no registered supplier.
        EXPECT_EQ(faixas(doc, "GrupoGrupo"), (QStringList{"Materiais sem definição de grupo", "FERRAGENS"}));
        EXPECT_EQ(faixas(doc, "GrupoSubGrupo")[0].section('|', 0, 0), "Materiais sem definição de subgrupo");
        EXPECT_EQ(faixas(doc, "Detalhe"), (QStringList{"T2|TUBO|ACO FORTE|10|1.234.567,89|12.345.678,90|20,00|200,00",
                                                     "T4|TAMPA|BRASIL TINTAS|7|3,00|21,00|0,00|0,00",
                                                     "T5|TINTA|BRASIL TINTAS|0|20,00|0,00|0,00|0,00",
                                                     "T1|TORNEIRA|ACO FORTE|2|100,00|200,00|150,00|300,00"}));
        EXPECT_EQ(faixas(doc, "Sumario"), QStringList{"TOTAL |12.345.899,90|500,00"});

        escolhe(f.RgValores, 1);
        visualiza(f.TFrame11);
        EXPECT_EQ(faixas(f.QuickRep1.document(), "Detalhe")[3], "T1|TORNEIRA|ACO FORTE|2");
        EXPECT_EQ(faixas(f.QuickRep1.document(), "Sumario"), QStringList{"TOTAL "});

        escolhe(f.RgValores, 0);
        digitaData(f.Dtp_Data, QDate(2026, 1, 1));
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados resultados para a pesquisa"});
    });
}

TEST_F(PosicaoEstoqueValoresTest, TheQuantityAboveZeroListsEachColourAndShowsTheSupplierByChoice)
{
    naJanela<TFrm_RelPosicaoEstoque9>("RelPosicaoQuantidade", [&](TFrm_RelPosicaoEstoque9& f) {
        EXPECT_EQ(f.windowTitle(), "Posição de estoque com quantidade > 0 da empresa: 001   -  LOJA UM");
        escolhe(f.RgFornecedor, 1);
        visualiza(f.TFrame11);
        const report::Document& doc = f.QckRelPosicao.document();
        EXPECT_EQ(faixas(doc, "FooterProduto"), (QStringList{"T5||TINTA|6,00|20,00|120,00|30,00|180,00",
                                                           "T1||TORNEIRA|0,50|2,00|1,00|3,00|1,50",
                                                           "T1||TORNEIRA|4,00|2,00|8,00|3,00|12,00"}));
        EXPECT_FALSE(doc.pages[0].contains("Fornecedor"));
        EXPECT_EQ(faixas(doc, "Sumario"), QStringList{"TOTAL GERAL|10|129,00|193,50"});
        escolhe(f.RgFornecedor, 0);
        codigo(f.Edt_FornecIni, "7");
        visualiza(f.TFrame11);
        EXPECT_EQ(faixas(f.QckRelPosicao.document(), "FooterProduto")[0], "T1||TORNEIRA|ACO FORTE|0,50|2,00|1,00|3,00|1,50");
        EXPECT_EQ(f.Parametros(), "Filtro: . Fornecedor 7");
        f.close();
    });
}

// The product's code prints under "Ref." and the maker's under "Código", each heading starting where
// its column does.
TEST_F(PosicaoEstoqueValoresTest, TheQuantityAboveZeroPrintsEachCodeUnderItsOwnHeading)
{
    tdb.exec("update MERCAD set CDMRCFRN = 'TN-77' where CDMRC = 'T5'");
    naJanela<TFrm_RelPosicaoEstoque9>("RelPosicaoQuantidade", [&](TFrm_RelPosicaoEstoque9& f) {
        visualiza(f.TFrame11);
        const report::Page& pagina = f.QckRelPosicao.document().pages.at(0);
        const auto esquerda = [&](const QString& texto) {
            for (const report::PrintedBand& b : pagina.bands)
                for (const report::TextBox& t : b.texts)
                    if (t.text == texto)
                        return t.rect.left();
            ADD_FAILURE() << texto.toStdString();
            return -1.0;
        };
        EXPECT_DOUBLE_EQ(esquerda("Ref."), esquerda("T5"));
        EXPECT_DOUBLE_EQ(esquerda("Código"), esquerda("TN-77"));
        EXPECT_LT(esquerda("T5"), esquerda("TN-77"));
        f.close();
    });
}

// Each line's cost and sale value is the quantity times the price in exact decimals, rounded half up
// once (in floating point 346,5 x 98.765,43 is 34.222.221,4949... and 1,5 x 0,35 is 0,5249...), and
// each total is the sum of the lines printed above it.
TEST_F(PosicaoEstoqueValoresTest, EachLineIsTheExactProductAndEachTotalTheSumOfThePrintedLines)
{
    struct Produto {
        const char* codigo;
        const char* descricao;
        const char* saldo;     // MERLOJ.SDATEST; the movements up to the date give the group position's stock
        const char* custo;     // MERLOJ.PRUNIT and MERCAD.CUSTO
        const char* venda;     // MERLOJ.PRBASE and MERCAD.PRVENDA1
        const char* linhaQuantidade;   // as the list above zero prints it
        const char* linhaGrupo;        // as the group position prints it
    };
    const Produto produtos[] = {
        {"X1", "ARRUELA LISA", "346.5", "12.345", "98765.43", "X1||ARRUELA LISA|346,50|12,35|4.277,54|98.765,43|34.222.221,50",
         "X1|ARRUELA LISA|COFERMA|346|12,35|4.271,37|98.765,43|34.172.838,78"},
        {"X2", "BUCHA NYLON", "1.5", "0.335", "0.35", "X2||BUCHA NYLON|1,50|0,34|0,50|0,35|0,53",
         "X2|BUCHA NYLON|COFERMA|2|0,34|0,67|0,35|0,70"},
        {"X3", "CANTONEIRA", "5", "0.105", "1.005", "X3||CANTONEIRA|5,00|0,11|0,53|1,01|5,05",
         "X3|CANTONEIRA|COFERMA|5|0,11|0,53|1,01|5,03"},
    };
    tdb.exec("insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (11, 'COFERMA FERRAGENS LTDA', 'COFERMA', 'F')");
    for (const Produto& p : produtos) {
        tdb.exec(QStringLiteral("insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, CDFRN, CUSTO, PRVENDA1)"
                                " values ('%1', '%2', 'A', 'P', 11, %3, %4);"
                                "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE)"
                                " values ('%1', '', '001', 'A', %5, %3, %4)")
                     .arg(QLatin1String(p.codigo), QLatin1String(p.descricao), QLatin1String(p.custo), QLatin1String(p.venda),
                          QLatin1String(p.saldo)));
        movimento(p.codigo, "", "001", "01", "2026-01-02", p.saldo);
    }
    // The lines of one of the two layouts, and its summary.
    const auto confere = [&](const report::Document& doc, const char* faixa, const char* Produto::*linha, const char* sumario) {
        QStringList esperadas;
        for (const Produto& p : produtos)
            esperadas << QString::fromUtf8(p.*linha);
        EXPECT_EQ(faixas(doc, faixa), esperadas);
        EXPECT_EQ(faixas(doc, "Sumario"), QStringList{QString::fromUtf8(sumario)});
    };
    naJanela<TFrm_RelPosicaoEstoque9>("RelPosicaoQuantidade", [&](TFrm_RelPosicaoEstoque9& f) {
        escolhe(f.RgFornecedor, 1);
        codigo(f.Edt_FornecIni, "11");
        visualiza(f.TFrame11);
        // 4.277,54 + 0,50 + 0,53 and 34.222.221,50 + 0,53 + 5,05 (the stock row's sale price keeps two
        // places, 1,01; the product's three, 1,005).
        confere(f.QckRelPosicao.document(), "FooterProduto", &Produto::linhaQuantidade, "TOTAL GERAL|353|4.278,57|34.222.227,08");
        f.close();
    });
    naData<TFrm_Rel1posicaoestoque>("RelPosicaoGrupo", [&](TFrm_Rel1posicaoestoque& f) {
        codigo(f.Edt_FornecIni, "11");
        visualiza(f.TFrame11);
        // The group position's stock is whole: 346,5 rounds to 346 and 1,5 to 2; 4.271,37 + 0,67 + 0,53
        // and 34.172.838,78 + 0,70 + 5,03.
        confere(f.QuickRep1.document(), "Detalhe", &Produto::linhaGrupo, "TOTAL |4.272,57|34.172.844,51");
    });
}

TEST_F(PosicaoEstoqueValoresTest, TheConditionalListsCompareTheCurrentBalance)
{
    // The lines the list previews; none when it tells that nothing was found.
    const auto lista = [&](const char* entrada, const char* figura, bool zerados, bool vazia = false) {
        QStringList linhas;
        naJanela<TFrm_RelEstoqueCondicional>(entrada, [&](TFrm_RelEstoqueCondicional& f) {
            if (zerados)
                f.ChkZero->click();
            codigo(f.Edtqtde, QString::fromLatin1(figura));
            if (!vazia)
                script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
                    linhas = faixas(p.document(), "Detalhe");
                    p.BtnFechar->click();
                });
            script.clearMessages();
            QTest::keyClick(f.Edtqtde, Qt::Key_PageDown);
            EXPECT_EQ(script.texts(), vazia ? QStringList{"Não foram encontrados registros."} : QStringList());
            f.close();
        });
        return linhas;
    };
    // 0,5 is below 1: left out unless zero balances count; a negative balance never counts; the
    // inactive stock row never shows.
    EXPECT_EQ(lista("RelEstoqueMenor", "3", false, true), QStringList());
    EXPECT_EQ(lista("RelEstoqueMenor", "4", false), QStringList{"T1|BRANCO|TORNEIRA||ACO FORTE|4,00"});
    EXPECT_EQ(lista("RelEstoqueMenor", "4", true), (QStringList{"T3||TE|||0,00", "T1|AZUL|TORNEIRA||ACO FORTE|0,50",
                                                              "T1|BRANCO|TORNEIRA||ACO FORTE|4,00"}));
    EXPECT_EQ(lista("RelEstoqueMaior", "0", false), (QStringList{"T3||TE|||0,00", "T5||TINTA||BRASIL TINTAS|6,00",
                                                               "T1|AZUL|TORNEIRA||ACO FORTE|0,50",
                                                               "T1|BRANCO|TORNEIRA||ACO FORTE|4,00"}));

    naJanela<TFrm_RelEstoqueCondicional>("RelEstoqueMaior", [&](TFrm_RelEstoqueCondicional& f) {
        EXPECT_EQ(f.windowTitle(), "Produtos com estoque maior ou igual a X ");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Estoque maior ou igual ");
        EXPECT_FALSE(f.ChkZero->isVisible());
        digita(f.Edtqtde, "1a,");
        EXPECT_EQ(f.Edtqtde->text(), "1");
        f.Edtqtde->clear();
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Digite a quantidade desejada. "});
        EXPECT_TRUE(f.Edtqtde->hasFocus());
        f.close();
    });
}

TEST_F(PosicaoEstoqueValoresTest, TheNegativeListShowsWhatTheLowerListNeverDoes)
{
    script.answer(ui::Button::Yes);
    QStringList linhas;
    script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
        linhas = faixas(p.document(), "Detalhe");
        p.BtnFechar->click();
    });
    ASSERT_TRUE(ExecutaEntradaMenu(*principal, "RelEstoqueNegativo"));
    EXPECT_EQ(linhas, QStringList{"T2||TUBO|ACO FORTE|-2,00"});
}

} // namespace
