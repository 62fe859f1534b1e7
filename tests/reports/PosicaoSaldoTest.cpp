// The stock positions by product and colour on a real database: the current balance previewed or
// written as text, the balance at a day at the last purchase cost, and the controlled products;
// each opened from its menu entry with its filters typed.
#include "tests/reports/AmbienteRelatoriosEstoque.h"

#include "reports/Unt_RelPosicaoEstoque10.h"
#include "reports/Unt_RelPosicaoEstoque12.h"
#include "reports/Unt_RelPosicaoEstoque16.h"

#include <QFile>

namespace {

class PosicaoSaldoTest : public AmbienteRelatoriosEstoque {
protected:
    PosicaoSaldoTest()
    {
        tdb.exec("insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'ALFA');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G2', 'BETA');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G3', 'BETA');"
                 "insert into SUBGRUPO (CDSGRUPO, DESCRSGRUPO) values ('S1', 'SUB UM');"
                 "insert into SUBGRUPO (CDSGRUPO, DESCRSGRUPO) values ('S2', 'SUB DOIS');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (7, 'ACME IND LTDA', 'ACME', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (8, 'TRANSP LTDA', 'TRANSP', 'T');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDFRN, CDGRUPO, CDSGRUP, CDMRCFRN, MARCA,"
                 " MAT_CONSIGNADO, PRAT, PALET, NCM1, CONCENTRACAO, DENSIDADE, VALIDADE)"
                 " values ('Q1', 'QUIMICO', 'A', 'P', 'S', 7, 'G1', 'S2', 'R', 'X', 'S', '03', '12', '28011000', 98, 1.25, '2025-06-30');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDFRN, CDGRUPO, CDSGRUP, CDMRCFRN)"
                 " values ('Q2', 'ACIDO', 'A', 'P', 'S', 8, 'G2', 'S1', 'R2');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDGRUPO, CDMRCFRN)"
                 " values ('Q3', 'BASE', 'A', 'P', 'S', 'G3', 'R3');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDGRUPO, CDMRCFRN)"
                 " values ('Q4', 'SEM GRUPO', 'A', 'P', 'S', 'G9', 'R4');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDGRUPO) values ('M1', 'MATERIA', 'A', 'M', 'N', 'G1');"
                 "insert into IMPOSTOMERC (CDMRC, NCM) values ('Q1', '99999999');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE, PRFRN) values ('Q1', 'AZUL', '001', 'A', 5, 2, 3, 1);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('Q1', 'VERDE', '001', 'A', 0, 2, 3);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('Q1', 'ROXO', '001', 'A', -2, 2, 3);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE, PRFRN) values ('Q2', '', '001', 'A', 4, 1, 1.5, 0.5);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('Q3', '', '001', 'A', 1, 10, 12);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('Q4', '', '001', 'A', 3, 1, 2);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('M1', '', '001', 'A', 7, 1, 1);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE, PRFRN) values ('Q1', 'AZUL', '002', 'A', 100, 50, 60, 9)");
        script.clearMessages();
    }
    template <class Janela>
    void janela(const char* entrada, std::function<void(Janela&)> drive)
    {
        naJanela<Janela>(entrada, [&](Janela& f) {
            drive(f);
            f.close();
        });
    }
    QStringList arquivo(const QString& nome)
    {
        QFile f(raiz.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        QStringList r;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            r << l.simplified();
        return r;
    }
    static QString hoje() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }
};

TEST_F(PosicaoSaldoTest, TheCurrentBalanceListsEveryNonZeroColourByGroupWithCostsAndNoSales)
{
    janela<TFrm_RelPosicaoEstoque12>("RelPosicaoSaldoAtual", [&](TFrm_RelPosicaoEstoque12& f) {
        EXPECT_EQ(f.windowTitle(), "Posição de estoque por período da empresa: 001   -  LOJA UM");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Relatório posição de estoque saldo atual ");
        EXPECT_FALSE(f.Dtp_Data->isVisible());
        EXPECT_FALSE(f.RgEstoque->isEnabled());
        // One row per colour the store holds.
        EXPECT_EQ(oferecidosNaPesquisa("CDMRC", [&] { f.BtnMercIni->click(); }),
                  (QStringList{"Q1", "Q1", "Q1", "Q2", "Q3", "Q4"}));
        visualiza(f.TFrame11);
        const report::Document& doc = f.QckRelPosicao.document();
        // The group without a register first, under an empty name; the two groups named BETA make
        // one; VERDE (0) is absent, ROXO (-2) lowers the totals; the carrier shows as the supplier.
        EXPECT_EQ(faixas(doc, "GrupoGrupo"), (QStringList{"Grupo :|", "Grupo :|ALFA", "Grupo :|BETA"}));
        EXPECT_EQ(faixas(doc, "FooterProduto"), (QStringList{"R4|Q4||SEM GRUPO|||3,00|1,00|3,00",
                                                             "R|Q1|AZUL|QUIMICO|ACME|30/06/2025|5,00|2,00|10,00",
                                                             "R|Q1|ROXO|QUIMICO|ACME|30/06/2025|-2,00|2,00|-4,00",
                                                             "R2|Q2||ACIDO|TRANSP||4,00|1,00|4,00", "R3|Q3||BASE|||1,00|10,00|10,00"}));
        EXPECT_EQ(faixas(doc, "FooterGrupo"),
                  (QStringList{"TOTAL GRUPO|3,00|3,00", "TOTAL GRUPO|3,00|6,00", "TOTAL GRUPO|5,00|14,00"}));
        EXPECT_EQ(faixas(doc, "Sumario"), QStringList{"TOTAL GERAL|11,00|23,00"});
        EXPECT_FALSE(doc.pages[0].contains("Pr Venda"));
        EXPECT_EQ(f.Parametros(), "Filtro: Data Igual a " + hoje());

        // The supplier's check accepts only suppliers of products.
        script.clearMessages();
        codigo(f.Edt_FornecIni, "8");
        EXPECT_EQ(script.texts(), QStringList{"O fornecedor não foi cadastrado."});
        f.Edt_FornecIni->clear();
        enter(f.Edt_FornecIni);

        // The first group after the last finds nothing; the last alone selects its group.
        codigo(f.Edt_Grupo, "G3");
        codigo(f.Edt_Grupofinal, "G1");
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
        f.Edt_Grupo->clear();
        visualiza(f.TFrame11);
        EXPECT_EQ(faixas(f.QckRelPosicao.document(), "FooterProduto").size(), 2);
        EXPECT_EQ(f.Parametros(), "Filtro: Data Igual a " + hoje() + ", Grupo G1");
    });
}

TEST_F(PosicaoSaldoTest, TheFilterLineNamesEveryFilledFilterInItsOrder)
{
    janela<TFrm_RelPosicaoEstoque12>("RelPosicaoSaldoAtual", [&](TFrm_RelPosicaoEstoque12& f) {
        codigo(f.Edt_FornecIni, "7");
        codigo(f.Edt_Grupo, "G1");
        codigo(f.Edt_Ref, "r");
        codigo(f.Edt_Grupofinal, "G3");
        codigo(f.Edt_sgrupoFinal, "S2");
        codigo(f.Edt_Marca, "x");
        escolhe(f.RgConsig, 0);
        escolhe(f.RgVenda, 0);
        visualiza(f.TFrame11);
        EXPECT_EQ(f.Parametros(), "Filtro: Data Igual a " + hoje() +
                                      ". Fornecedor ACME. Marca = X. Grupos entre  G1 e G3, SubGrupo S2 Material consignado  e Ref : R");
        EXPECT_EQ(faixas(f.QckRelPosicao.document(), "FooterProduto"),
                  (QStringList{"R|Q1|AZUL|QUIMICO|ACME|30/06/2025|5,00|2,00|10,00|3,00|15,00",
                               "R|Q1|ROXO|QUIMICO|ACME|30/06/2025|-2,00|2,00|-4,00|3,00|-6,00"}));
    });
}

TEST_F(PosicaoSaldoTest, TheTextFileCarriesTheColumnsBeyondThePageAndTheCostTotals)
{
    janela<TFrm_RelPosicaoEstoque12>("RelPosicaoSaldoAtual", [&](TFrm_RelPosicaoEstoque12& f) {
        codigo(f.Edt_Grupo, "G1");
        escolhe(f.RgValores, 0);
        script.chooseFile(raiz.filePath("saldo.txt"));
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.pendingForms(), 0);
    });
    EXPECT_EQ(arquivo("saldo.txt"),
              (QStringList{"Ref. Codigo Embal. Descricao Fornecedor Qtde Validade Cst Unitario Cst total NCM Marca Prateleira Pallet",
                           "ALFA", "Q1 R AZUL QUIMICO ACME 5,00 30/06/2025 2,00 10,00 99999999 X 03 12",
                           "Q1 R ROXO QUIMICO ACME -2,00 30/06/2025 2,00 -4,00 99999999 X 03 12", "TOTAL GRUPO 3,00 6,00",
                           "TOTAL GERAL 3,00 6,00"}));
}

TEST_F(PosicaoSaldoTest, TheLastCostValuesTheBalanceAtTheDay)
{
    tdb.exec("insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (9, 'OUTRO SA', 'OUTRO', 'F');"
             // The newest purchase, made for another store after the day.
             "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (7, '100', '002', '2024-04-01');"
             "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, QUANTFAT, PRUNIT, DESCONTO, IPI)"
             " values (7, '100', 1, '002', 'Q1', 'AZUL', 3, 20, 2, 9);"
             "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (7, '50', '001', '2024-01-01');"
             "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, QUANTFAT, PRUNIT, DESCONTO, IPI)"
             " values (7, '50', 1, '001', 'Q1', 'AZUL', 1, 99, 0, 0);"
             // Another supplier's note of the same number, newer: not this item's purchase.
             "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (9, '50', '001', '2024-06-01');"
             // Invoiced without a quantity: no IPI share.
             "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (7, '60', '001', '2024-02-01');"
             "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, QUANTFAT, PRUNIT, DESCONTO, IPI)"
             " values (7, '60', 1, '001', 'Q2', '', 0, 5, 1, 7)");
    movimento("Q1", "AZUL", "001", "01", "2024-03-01", "6");
    movimento("Q1", "AZUL", "001", "51", "2024-03-05", "1");   // on the day
    movimento("Q1", "AZUL", "001", "51", "2024-03-06", "3");   // after it
    movimento("Q1", "AZUL", "002", "01", "2024-03-01", "40");  // another store
    movimento("Q1", "ROXO", "001", "01", "2024-03-01", "2");
    movimento("Q1", "VERDE", "001", "01", "2024-03-01", "4");  // stored balance 0: absent
    movimento("Q2", "", "001", "01", "2024-03-01", "2");
    movimento("Q3", "", "001", "01", "2024-03-01", "2");
    movimento("Q3", "", "001", "51", "2024-03-02", "2");       // cancels out
    movimento("Q4", "", "001", "01", "2024-03-01", "3");
    movimento("Q4", "", "001", "77", "2024-03-02", "1");       // no sign: lowers
    janela<TFrm_RelPosicaoEstoque10>("RelPosicaoUltimoCusto", [&](TFrm_RelPosicaoEstoque10& f) {
        EXPECT_EQ(f.windowTitle(), "Posição de estoque por período com último custo da empresa: 001   -  LOJA UM");
        EXPECT_TRUE(f.Dtp_Data->isVisible());
        EXPECT_FALSE(f.RgValores->isVisible());
        digitaData(f.Dtp_Data, QDate(2024, 3, 5));
        script.chooseFile(raiz.filePath("custo.txt"));
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.pendingForms(), 0);
    });
    // Q1 AZUL: (20,00 - 2,00) + 9,00 / 3 + 1,00 = 22,00 for 5; ROXO without purchase at its 2,00.
    EXPECT_EQ(arquivo("custo.txt"),
              (QStringList{"Ref. Codigo Embal. Descricao Fornecedor Qtde Validade Cst Unitario Cst total NCM Marca Prateleira Pallet",
                           "Q4 R4 SEM GRUPO 2,00 1,00 2,00", "TOTAL GRUPO 2,00 2,00", "ALFA",
                           "Q1 R AZUL QUIMICO ACME 5,00 30/06/2025 22,00 110,00 99999999 X 03 12",
                           "Q1 R ROXO QUIMICO ACME 2,00 30/06/2025 2,00 4,00 99999999 X 03 12", "TOTAL GRUPO 7,00 114,00", "BETA",
                           "Q2 R2 ACIDO TRANSP 2,00 4,50 9,00", "TOTAL GRUPO 2,00 9,00", "TOTAL GERAL 11,00 125,00"}));
    EXPECT_EQ(TFrm_RelPosicaoEstoque10::UltimoCusto("Q3", "", Decimal(50, 2), Decimal(10000, 3)), Decimal(10, 0));
}

// The unit costs and prices of three places: each line's product rounded half up once from the
// exact unit, each total the sum of the lines as printed (in floating point 1,005 x 3 is 3,0149...).
TEST_F(PosicaoSaldoTest, EachLineRoundsItsExactProductOnceAndTheTotalsAddThePrintedLines)
{
    tdb.exec("update MERLOJ set PRUNIT = 1.005, PRBASE = 4.45 where CDMRC = 'Q1' and COR = 'AZUL' and LOJA = '001';"
             "update MERLOJ set SDATEST = 3 where CDMRC = 'Q1' and COR = 'ROXO';"
             "update MERLOJ set PRUNIT = 1.005 where CDMRC = 'Q1' and COR = 'ROXO'");
    janela<TFrm_RelPosicaoEstoque12>("RelPosicaoSaldoAtual", [&](TFrm_RelPosicaoEstoque12& f) {
        codigo(f.Edt_Grupo, "G1");
        escolhe(f.RgVenda, 0);
        visualiza(f.TFrame11);
        const report::Document& doc = f.QckRelPosicao.document();
        // 5 x 1,005 = 5,025 and 3 x 1,005 = 3,015 each up; 5 x 4,45 = 22,25, 3 x 3 = 9.
        EXPECT_EQ(faixas(doc, "FooterProduto"), (QStringList{"R|Q1|AZUL|QUIMICO|ACME|30/06/2025|5,00|1,01|5,03|4,45|22,25",
                                                             "R|Q1|ROXO|QUIMICO|ACME|30/06/2025|3,00|1,01|3,02|3,00|9,00"}));
        EXPECT_EQ(faixas(doc, "FooterGrupo"), QStringList{"TOTAL GRUPO|8,00|8,05|31,25"});
    });
    // The last cost exactly, its IPI share a half cent: 2,0050 - 0,0100 + 0,10 / 4 + 0,01 = 2,0300.
    tdb.exec("insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (7, '70', '001', '2024-01-01');"
             "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, QUANTFAT, PRUNIT, DESCONTO, IPI)"
             " values (7, '70', 1, '001', 'Q1', 'ROXO', 4, 2.0050, 0.0100, 0.10)");
    EXPECT_EQ(TFrm_RelPosicaoEstoque10::UltimoCusto("Q1", "ROXO", Decimal(1, 2), Decimal(0, 2)).rescaled(6), Decimal(2030000, 6));
}

TEST_F(PosicaoSaldoTest, TheControlledProductsShowTheirChemicalDataAndNoPrice)
{
    janela<TFrm_RelPosicaoEstoque16>("RelPosicaoControlados", [&](TFrm_RelPosicaoEstoque16& f) {
        EXPECT_EQ(f.TFrame11->Label1->text(), "Relatório posição de estoque com ultimo custo ");
        EXPECT_FALSE(f.RgTipo->isVisible());
        codigo(f.Edt_Grupofinal, "G2");
        visualiza(f.TFrame11);
        EXPECT_EQ(faixas(f.QckRelPosicao.document(), "FooterProduto"), QStringList{"R2|Q2||ACIDO||||TRANSP||4,00"});
        f.Edt_Grupofinal->clear();
        codigo(f.Edt_Grupo, "G1");
        visualiza(f.TFrame11);
        const report::Document& doc = f.QckRelPosicao.document();
        // The raw material of the group is never listed; the tax data's NCM is not shown.
        EXPECT_EQ(faixas(doc, "FooterProduto"), (QStringList{"R|Q1|AZUL|QUIMICO|28011000|98|1,25|ACME|30/06/2025|5,00",
                                                             "R|Q1|ROXO|QUIMICO|28011000|98|1,25|ACME|30/06/2025|-2,00"}));
        EXPECT_EQ(faixas(doc, "FooterGrupo"), QStringList{"TOTAL GRUPO|3,00"});
        EXPECT_FALSE(doc.pages[0].contains("Pr Custo"));
        EXPECT_FALSE(doc.pages[0].contains("99999999"));
    });
}

} // namespace
