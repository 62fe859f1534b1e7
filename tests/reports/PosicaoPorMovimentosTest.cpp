// The stock positions at the end of a day summed from the movements, on a real database: with the
// open orders by supplier, over all stores, and as a text file; each opened from its menu entry,
// its filters typed and its report read from the laid-out pages or the written file.
#include "tests/reports/AmbienteRelatoriosEstoque.h"

#include "core/UnitTelaCampo.h"
#include "reports/Unt_Rel4PosicaoEstoque.h"
#include "reports/Unt_RelPosicaoEstoque3.h"
#include "reports/Unt_RelPosicaoEstoqueTodas.h"

#include <QDir>
#include <QFile>

namespace {

const QDate kDia(2024, 3, 4);

class PosicaoPorMovimentosTest : public AmbienteRelatoriosEstoque {
protected:
    PosicaoPorMovimentosTest()
    {
        tdb.exec("insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('54', 'TRANSF SAIDA', 'S');"
                 "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('04', 'TRANSF ENTRADA', 'E');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G01', 'FERRAGENS');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G02', 'TINTAS');"
                 "insert into SUBGRUPO (CDSGRUPO, DESCRSGRUPO) values ('S01', 'PARAFUSOS');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (7, 'ACME IND LTDA', 'ACME', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (9, 'ACME COMERCIO SA', 'ACME', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (8, 'RAPIDO LTDA', 'RAPIDO', 'T');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDFRN, CDGRUPO, CDSGRUP, CDMRCFRN, CUSTO, PRVENDA1)"
                 " values ('P1', 'PARAFUSO', 'A', 'P', 'S', 7, 'G01', 'S01', 'AB-1', 2, 3);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDFRN, CDGRUPO, CUSTO, PRVENDA1)"
                 " values ('P2', 'ARRUELA', 'A', 'P', 'S', 9, 'G01', 1, 2);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDGRUPO, CUSTO, PRVENDA1)"
                 " values ('P3', 'BUCHA', 'A', 'P', 'S', 'G02', 4, 7);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDFRN, CDGRUPO, CUSTO, PRVENDA1)"
                 " values ('P4', 'DOBRADICA', 'A', 'P', 'S', 7, 'G02', 5, 6);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDGRUPO, CUSTO, PRVENDA1)"
                 " values ('M1', 'MASSA', 'A', 'M', 'S', 'G01', 1, 1);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDGRUPO) values ('P6', 'PINO', 'A', 'P', 'S', 'G01');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDGRUPO)"
                 " values ('ABCDEFGHIJ1234', 'CODIGO LONGO', 'A', 'P', 'S', 'G02');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN, PEDCLIE, PRUNIT, PRBASE)"
                 " values ('P1', 'AZUL', '001', 'A', 50, 5, 1, 2.5, 4);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN, PEDCLIE, PRUNIT, PRBASE)"
                 " values ('P1', 'VERDE', '001', 'A', 50, 2, 3, 1.5, 3.5);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', 'AZUL', '002', 'I', 9);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRUNIT, PRBASE) values ('P2', '', '001', 'A', 1, 2);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRBASE) values ('P3', '', '001', 'A', 3);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRUNIT, PRBASE) values ('P4', '', '001', 'A', 5, 6);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, PRUNIT, PRBASE) values ('M1', '', '001', 'A', 1, 1);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('P6', '', '002', 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('ABCDEFGHIJ1234', '', '001', 'A')");
        movimento("P1", "AZUL", "001", "01", "2024-03-01", "10");
        movimento("P1", "VERDE", "001", "51", "2024-03-04", "3");   // on the day: counts
        movimento("P1", "AZUL", "001", "51", "2024-03-05", "2");    // the day after: does not
        movimento("P1", "AZUL", "002", "01", "2024-03-01", "20");   // another store, its row inactive
        movimento("P1", "AZUL", "001", "54", "2024-03-05", "4");    // a transfer out of 001 ...
        movimento("P1", "AZUL", "002", "04", "2024-03-05", "4");    // ... into 002
        movimento("P2", "", "001", "01", "2024-03-02", "5");
        movimento("P2", "", "001", "77", "2024-03-03", "1");        // no sign: lowers
        movimento("P3", "", "001", "01", "2024-03-02", "2");
        movimento("P3", "", "001", "51", "2024-03-03", "2");        // cancels out
        movimento("P4", "", "001", "51", "2024-03-02", "3");        // negative
        movimento("M1", "", "001", "01", "2024-03-01", "2");
        movimento("P6", "", "002", "01", "2024-03-01", "5");        // active only at 002
        movimento("ABCDEFGHIJ1234", "", "001", "01", "2024-03-01", "1");
        script.clearMessages();
    }

    template <class Janela>
    void janela(const char* entrada, const QDate& dia, std::function<void(Janela&)> drive)
    {
        naJanela<Janela>(entrada, [&](Janela& f) {
            digitaData(f.Dtp_Data, dia);
            drive(f);
            f.close();
        });
    }
    QStringList arquivo(const QString& nome, bool cru = false)
    {
        QFile f(raiz.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        QStringList r;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            r << (cru ? l : l.simplified());
        return r;
    }
    // The column where `texto` ends in the line.
    static qsizetype fimDe(const QString& linha, const char* texto)
    {
        const qsizetype i = linha.indexOf(QString::fromLatin1(texto));
        return i < 0 ? -1 : i + qsizetype(qstrlen(texto));
    }
};

TEST_F(PosicaoPorMovimentosTest, ThePriceLayoutSumsEachMovementOnceInBlocksBySupplier)
{
    janela<TFrm_RelPosicaoEstoque3>("RelPosicaoPedidosAbertos", kDia, [&](TFrm_RelPosicaoEstoque3& f) {
        EXPECT_EQ(f.windowTitle(), "Posição de estoque por período da empresa: 001   -  LOJA UM");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Relatório posição de estoque  ");
        visualiza(f.TFrame11);
        // The products without a supplier first (BUCHA cancels out and is not printed); the two ACME
        // suppliers make one block. P1's two colours count each movement once: 7, not 14; its
        // open orders are its colours' sums.
        EXPECT_EQ(faixas(f.QckRelPosicao.document(), "FooterProduto"),
                  (QStringList{"ABCDEFGHIJ1234|CODIGO LONGO||1,00|0,00|0,00|0,00|0,00|0,00|0,00",
                               "M1|MASSA||2,00|0,00|0,00|1,00|2,00|1,00|2,00",
                               "P2|ARRUELA|ACME|4,00|0,00|0,00|1,00|4,00|2,00|8,00",
                               "P4|DOBRADICA|ACME|-3,00|0,00|0,00|5,00|-15,00|6,00|-18,00",
                               "P1|PARAFUSO|ACME|7,00|7,00|4,00|2,00|14,00|3,00|21,00"}));
        const QStringList pagina = linhas(f.QckRelPosicao.document());
        EXPECT_TRUE(pagina.contains("TOTAIS DO FORNECEDOR 3,00 2,00 2,00")) << pagina.join("\n").toStdString();
        EXPECT_TRUE(pagina.contains("TOTAIS DO FORNECEDOR 8,00 3,00 11,00"));
        EXPECT_TRUE(pagina.contains("TOTAL GERAL 11,00 5,00 13,00"));
        EXPECT_EQ(f.Parametros(), "Filtro: Data Igual a 04/03/2024");

        // Printed twice, the same totals.
        visualiza(f.TFrame11);
        EXPECT_TRUE(linhas(f.QckRelPosicao.document()).contains("TOTAL GERAL 11,00 5,00 13,00"));

        // Every product prints; without costs and sales their headings and values go.
        escolhe(f.RgEstoque, 1);
        escolhe(f.RgCusto, 1);
        escolhe(f.RgVenda, 1);
        visualiza(f.TFrame11);
        const report::Document& doc = f.QckRelPosicao.document();
        EXPECT_EQ(faixas(doc, "FooterProduto").at(0), "P3|BUCHA||0,00|0,00|0,00");
        EXPECT_FALSE(doc.pages[0].contains("Pr Custo"));
        EXPECT_FALSE(doc.pages[0].contains("Pr Venda"));
        EXPECT_TRUE(linhas(doc).contains("TOTAL GERAL 11,00"));

        // Up to the last day of February nothing had moved.
        digitaData(f.Dtp_Data, QDate(2024, 2, 29));
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
        EXPECT_TRUE(f.LblAviso->isHidden());
    });
}

TEST_F(PosicaoPorMovimentosTest, TheQuantityLayoutOpensARunEachTimeAGroupComesBack)
{
    janela<TFrm_RelPosicaoEstoque3>("RelPosicaoPedidosAbertos", kDia, [&](TFrm_RelPosicaoEstoque3& f) {
        escolhe(f.RgValores, 1);
        visualiza(f.TFrame11);
        const report::Document& doc = f.QuickRep1.document();
        EXPECT_EQ(faixas(doc, "QRGroup1"), (QStringList{"TINTAS", "FERRAGENS", "TINTAS", "FERRAGENS"}));
        EXPECT_EQ(faixas(doc, "Footer2Produtos"), (QStringList{"TOTAL GRUPO|1,00", "TOTAL GRUPO|6,00", "TOTAL GRUPO|-3,00",
                                                                  "TOTAL GRUPO|7,00"}));
        EXPECT_EQ(faixas(doc, "QRBand4"), QStringList{"TOTAL GERAL|11,00"});
        EXPECT_EQ(faixas(doc, "FooterProduto2").last(), "P1|PARAFUSO|ACME|7,00");

        // Without description and supplier the quantities move beside the code.
        escolhe(f.RgDesc, 1);
        visualiza(f.TFrame11);
        const report::Document& sem = f.QuickRep1.document();
        EXPECT_EQ(faixas(sem, "FooterProduto2").last(), "P1|7,00");
        EXPECT_FALSE(sem.pages[0].contains("Fornecedor"));
    });
}

TEST_F(PosicaoPorMovimentosTest, TheFilterLineNamesTheCodesAndTheEditsCheckTheirCodes)
{
    janela<TFrm_RelPosicaoEstoque3>("RelPosicaoPedidosAbertos", kDia.addDays(1), [&](TFrm_RelPosicaoEstoque3& f) {
        // Enter moves on; a letter or a comma in the supplier is dropped.
        f.Edt_FornecIni->setFocus();
        digita(f.Edt_FornecIni, "a7,");
        EXPECT_EQ(f.Edt_FornecIni->text(), "7");
        enter(f.Edt_FornecIni);
        EXPECT_TRUE(f.Edt_MercIni->hasFocus());
        EXPECT_EQ(f.LblDsFornecedor->text(), "ACME");
        codigo(f.Edt_MercIni, "p1");
        codigo(f.Edt_Grupo, "G01");
        codigo(f.Edt_sgrupo, "S01");
        codigo(f.Edt_Ref, "ab-1");
        escolhe(f.RgTipo, 0);
        visualiza(f.TFrame11);
        EXPECT_EQ(f.Parametros(), "Filtro: Data Igual a 05/03/2024. Fornecedor 7 e produto P1 e Grupo G01 e SubGrupo S01 e Ref : AB-1");
        // The day after: the exit of the 5th and the transfer out count.
        EXPECT_EQ(faixas(f.QckRelPosicao.document(), "FooterProduto"),
                  QStringList{"P1|PARAFUSO|ACME|1,00|7,00|4,00|2,00|2,00|3,00|3,00"});

        const struct {
            QLineEdit* edit;
            const char* texto;
            const char* mensagem;
        } casos[] = {{f.Edt_FornecIni, "8", "O fornecedor não foi cadastrado."},
                     {f.Edt_MercIni, "P9", "O produto não foi cadastrado"},
                     {f.Edt_Grupo, "ZZ", "O código do grupo não foi encontrado."},
                     {f.Edt_sgrupo, "S9", "O código do subgrupo não foi encontrado."}};
        for (const auto& c : casos) {
            SCOPED_TRACE(c.texto);
            script.clearMessages();
            codigo(c.edit, QString::fromLatin1(c.texto));
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE(c.edit->hasFocus());
            c.edit->clear();
            enter(c.edit);
        }
    });
}

TEST_F(PosicaoPorMovimentosTest, TheWholeProductCodeChosenInTheLookupIsListed)
{
    janela<TFrm_RelPosicaoEstoque3>("RelPosicaoPedidosAbertos", kDia, [&](TFrm_RelPosicaoEstoque3& f) {
        // Each product once, whatever its colours; a product of another store only is not offered.
        EXPECT_EQ(oferecidosNaPesquisa("CDMRC", [&] { f.BtnMercIni->click(); }),
                  (QStringList{"ABCDEFGHIJ1234", "M1", "P1", "P2", "P3", "P4"}));
        script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) {
            ASSERT_TRUE(t.IBQuery1->locate("CDMRC", "ABCDEFGHIJ1234"));
            t.Escolha();
        });
        f.BtnMercIni->click();
        EXPECT_EQ(f.Edt_MercIni->text(), "ABCDEFGHIJ1234");
        EXPECT_EQ(f.LblDsProduto->text(), "CODIGO LONGO");
        visualiza(f.TFrame11);
        EXPECT_EQ(faixas(f.QckRelPosicao.document(), "FooterProduto"),
                  QStringList{"ABCDEFGHIJ1234|CODIGO LONGO||1,00|0,00|0,00|0,00|0,00|0,00|0,00"});
    });
}

TEST_F(PosicaoPorMovimentosTest, AllStoresCountEveryStoresMovementsOfTheStoresProducts)
{
    janela<TFrm_RelPosicaoEstoqueTodas>("RelPosicaoTodasEmpresas", kDia.addDays(1), [&](TFrm_RelPosicaoEstoqueTodas& f) {
        EXPECT_EQ(f.windowTitle(), "Posição de estoque por período de todas as empresas");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Posição de estoque ");
        codigo(f.Edt_FornecIni, "7");
        visualiza(f.TFrame11);
        const report::Document& doc = f.QuickRep1.document();
        // P1: 10 - 3 - 2 at 001, 20 at 002 (its own row inactive there), the transfer both ways.
        EXPECT_EQ(faixas(doc, "FooterProduto2"), (QStringList{"P1|PARAFUSO|ACME|25,00", "P4|DOBRADICA|ACME|-3,00"}));
        EXPECT_TRUE(doc.pages[0].contains("Todas as empresas"));
        EXPECT_FALSE(doc.pages[0].contains("Relatório Posição de Estoque"));
        EXPECT_EQ(f.Parametros(), "Filtro: Data Igual a 05/03/2024. Fornecedor ACME");

        // Groups and sub-groups by their names; P6, active only at 002, never comes.
        f.Edt_FornecIni->clear();
        codigo(f.Edt_Grupo, "G01");
        codigo(f.Edt_sgrupo, "S01");
        visualiza(f.TFrame11);
        EXPECT_EQ(f.Parametros(), "Filtro: Data Igual a 05/03/2024 e Grupo FERRAGENS e SubGrupo PARAFUSOS");
        f.Edt_sgrupo->clear();
        escolhe(f.RgOrdem, 1);
        visualiza(f.TFrame11);
        EXPECT_EQ(faixas(f.QuickRep1.document(), "FooterProduto2"),
                  (QStringList{"P2|ARRUELA|ACME|4,00", "M1|MASSA||2,00", "P1|PARAFUSO|ACME|25,00"}));
    });
}

TEST_F(PosicaoPorMovimentosTest, TheTextFileHoldsHeadingsGroupsProductLinesAndTotalsInTheirColumns)
{
    janela<TFrm_Rel4PosicaoEstoque>("RelPosicaoPeriodoTxt", kDia, [&](TFrm_Rel4PosicaoEstoque& f) {
        EXPECT_EQ(f.windowTitle(), "Posição de estoque por período <TXT> da empresa: 001   -  LOJA UM");
        // Every active product is offered.
        script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) {
            EXPECT_FALSE(t.spdIncluir->isVisible());
            EXPECT_TRUE(t.IBQuery1->locate("CDMRC", "P6"));
            t.close();
        });
        f.BtnMercIni->click();
        EXPECT_EQ(script.pendingForms(), 0);
        script.chooseFile(raiz.filePath("posicao.txt"));
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_TRUE(f.LblAviso->isHidden());
    });
    // No company, date or filter line; P3 cancels out and has no cost in the store.
    EXPECT_EQ(arquivo("posicao.txt"),
              (QStringList{"Codigo Descricao Fornecedor Qtde Cst.Unit Cst.Total Pr.Venda Vnd.Total", "FERRAGENS",
                           "P1 PARAFUSO ACME 7,00 2,50 17,50 4,00 28,00", "P2 ARRUELA ACME 4,00 1,00 4,00 2,00 8,00",
                           "TOTAL GRUPO 21,50 36,00", "TINTAS", "ABCDEFGHIJ1234 CODIGO LONGO 1,00 0,00 0,00 0,00 0,00",
                           "P3 BUCHA 0,00 0,00 0,00 3,00 0,00", "P4 DOBRADICA ACME -3,00 5,00 -15,00 6,00 -18,00",
                           "TOTAL GRUPO -15,00 -18,00", "TOTAL GERAL 6,50 18,00"}));
    const QStringList cru = arquivo("posicao.txt", true);
    EXPECT_EQ(fimDe(cru[2], "17,50"), fimDe(cru[4], "21,50"));
    EXPECT_EQ(fimDe(cru[2], "28,00"), fimDe(cru[10], "18,00"));
    EXPECT_EQ(cru[1].indexOf("FERRAGENS"), cru[0].indexOf("Descricao"));
    EXPECT_EQ(cru[4].indexOf("TOTAL GRUPO"), cru[0].indexOf("Descricao"));

    // "Todos" takes the raw material; a cancelled dialog writes nothing.
    janela<TFrm_Rel4PosicaoEstoque>("RelPosicaoPeriodoTxt", kDia, [&](TFrm_Rel4PosicaoEstoque& f) {
        escolhe(f.RgTipo, 3);
        script.chooseFile(QString());
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(QDir(raiz.path()).entryList({"*.txt"}, QDir::Files), QStringList{"posicao.txt"});
        script.chooseFile(raiz.filePath("todos.txt"));
        f.TFrame11->TBLISTAR->click();
        // Nothing moved by February: told, and no dialog.
        digitaData(f.Dtp_Data, QDate(2024, 2, 29));
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
    });
    EXPECT_TRUE(arquivo("todos.txt").contains("M1 MASSA 2,00 1,00 2,00 1,00 2,00"));
}

} // namespace
