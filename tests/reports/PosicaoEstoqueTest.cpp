// The stock position by period and the stock movement report on a real database: the stock at a
// date replayed from the store's movements, the filters typed into the panel with their checks
// and lookups, the parameter line, the column choices, the text file, and the movement report's
// running balance.
#include "tests/reports/AmbienteRelatoriosEstoque.h"

#include "reports/Unt_RelMovimentacaoEstoque.h"
#include "reports/Unt_RelPosicaoEstoque.h"

#include <QFile>

#include <algorithm>

namespace {

// Seeds a small database, opens the report windows through their menu entries, fills the filters
// as a user would and compares the laid-out pages, message texts and text file with expected
// lines. Each fixture's constructor lays down the rows, and its window helper sets the dates
// before the test's own steps run and closes the window after them. Messages and file choices go
// through the shared script object, so answers are queued before the click that needs them. This
// date is the cut for the position tests: movements lie before, on and after it.
const QDate kData(2026, 1, 15);

// The constructor runs anew for every test, so each one starts from the same rows. The expected
// figures in the tests are worked out from these movements and prices, so changing a row here
// changes several tests at once.
class PosicaoEstoqueTest : public AmbienteRelatoriosEstoque {
protected:
    PosicaoEstoqueTest()
    {
        // SDATEST holds the balance after all the store's counted movements, not the one at kData:
        // P1 AZUL is 10 - 3 - 2 = 5, P1 VERDE 4 - 1 = 3, P3 6 - 6 = 0. A report that read it
        // instead of replaying the movements would print 5,00 for AZUL where 7,00 is expected.
        // Supplier 8 has TIPO 'T' and is there to be refused as a supplier.
        tdb.exec("insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'FERRAGENS');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G2', 'TINTAS');"
                 "insert into SUBGRUPO (CDSGRUPO, DESCRSGRUPO) values ('S1', 'PARAFUSOS');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (7, 'ACO FORTE LTDA', 'ACO FORTE DISTRIBUIDORA', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (8, 'RAPIDO LTDA', 'RAPIDO', 'T');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDFRN, CDGRUPO, CDSGRUP, CDMRCFRN, MARCA,"
                 " PRAT, PALET, VALIDADE, MAT_CONSIGNADO)"
                 " values ('P1', 'PARAFUSO SEXTAVADO', 'A', 'P', 'S', 7, 'G1', 'S1', 'PS-10', 'FORTE', '03', '12', '2027-03-31', 'S');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDGRUPO)"
                 " values ('P2', 'TINTA ACRILICA', 'A', 'P', 'S', 'G2');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDGRUPO, CDMRCFRN)"
                 " values ('P3', 'ARRUELA LISA', 'A', 'P', 'S', 'G1', 'AR-1');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN) values ('P4', 'CAIXA AVULSA', 'A', 'P', 'S');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDGRUPO)"
                 " values ('P5', 'PRODUTO INATIVO', 'I', 'P', 'S', 'G1');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDGRUPO)"
                 " values ('M1', 'MASSA PLASTICA', 'A', 'M', 'S', 'G1');"
                 "insert into IMPOSTOMERC (CDMRC, NCM) values ('P1', '73181500');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('P1', 'AZUL', '001', 'A', 5, 2.5, 4);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('P1', 'VERDE', '001', 'A', 3, 2, 3.5);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('P2', '', '001', 'A', 0, 10, 15);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('P3', '', '001', 'A', 0, 1, 2);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('P4', '', '001', 'A', 2, 3, 6);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('P5', '', '001', 'A', 9, 1, 1);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('M1', '', '001', 'A', 4, 1, 1);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PRUNIT, PRBASE) values ('P1', 'AZUL', '002', 'A', 100, 1, 1)");
        // The arguments are product, colour, store, movement code, date, quantity and, where
        // given, the value of the whole movement. Code 01 adds to the stock; 51 and 60 take from
        // it.
        movimento("P1", "AZUL", "001", "01", "2026-01-10", "10", "25");
        movimento("P1", "AZUL", "001", "51", "2026-01-15", "3", "12");   // on the date: counts
        movimento("P1", "AZUL", "001", "51", "2026-01-16", "2", "8");    // the day after: does not
        // Had this one counted, P1 AZUL could not come to 7,00 at the date, which is 10 - 3 alone.
        movimento("P1", "AZUL", "001", "88", "2026-01-11", "50");         // no code in the register
        movimento("P1", "AZUL", "002", "01", "2026-01-10", "100");        // another store
        movimento("P1", "VERDE", "001", "01", "2026-01-05", "4");
        movimento("P1", "VERDE", "001", "77", "2026-01-12", "1");         // no sign: subtracted
        movimento("P2", "", "001", "01", "2026-01-02", "5");
        movimento("P2", "", "001", "60", "2026-01-03", "5");              // cancels out
        movimento("P3", "", "001", "01", "2026-01-04", "6");
        movimento("P3", "", "001", "51", "2026-01-20", "6");              // sold out after the date
        movimento("P4", "", "001", "01", "2026-01-04", "2");
        movimento("P5", "", "001", "01", "2026-01-04", "9");
        movimento("M1", "", "001", "01", "2026-01-04", "4");
        // NothingFoundIsTold compares the whole list of messages without clearing it first, so it
        // relies on this.
        script.clearMessages();
    }

    // A line of the pages begins with the text.
    static bool comeca(const QStringList& linhas, const char* texto)
    {
        return std::any_of(linhas.cbegin(), linhas.cend(), [texto](const QString& l) { return l.startsWith(QString::fromUtf8(texto)); });
    }
    // The product lines of the last run (detail bands, texts joined by '|').
    static QStringList produtos(TFrm_RelPosicaoEstoque& f) { return faixas(f.QckRelPosicao.document(), "FooterProduto"); }
    // Runs the test's steps in a freshly opened window with the date already at kData. The window
    // is closed here afterwards, so the steps must read the document before they return and must
    // not close the window themselves. A failed ASSERT inside them leaves only their lambda, and
    // the close still runs.
    void posicao(std::function<void(TFrm_RelPosicaoEstoque&)> drive)
    {
        naJanela<TFrm_RelPosicaoEstoque>("RelPosicaoPrecoCadastro", [&](TFrm_RelPosicaoEstoque& f) {
            digitaData(f.Dtp_Data, kData);
            drive(f);
            f.close();
        });
    }
    // Reads a text file back as a list of lines that can be compared without regard to column
    // padding.
    QStringList arquivo(const QString& nome)
    {
        QFile f(raiz.filePath(nome));
        // An ASSERT cannot be used in a function that returns a value. If the file does not open,
        // the read gives nothing and the empty list fails the caller's comparison too.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        QStringList r;
        // Runs of spaces shrink to one, so an empty column leaves no trace: P3 has no colour,
        // supplier or validity and its line goes straight from the description to 6,00.
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            r << l.simplified();
        return r;
    }
};

// Opens the window without posicao, which would overwrite the starting date checked here.
TEST_F(PosicaoEstoqueTest, TheMenuOpensThePositionWithTheStoreInItsCaption)
{
    naJanela<TFrm_RelPosicaoEstoque>("RelPosicaoPrecoCadastro", [](TFrm_RelPosicaoEstoque& f) {
        EXPECT_EQ(f.windowTitle(), "Posição de estoque por período da empresa: 001   -  LOJA UM");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Relatório posição de estoque  ");
        EXPECT_EQ(f.Dtp_Data->date(), QDate::currentDate());
        f.close();
    });
}

TEST_F(PosicaoEstoqueTest, TheStockAtTheDateIsReplayedFromTheStoresMovements)
{
    posicao([&](TFrm_RelPosicaoEstoque& f) {
        visualiza(f.TFrame11);
        // A product without group first, under an empty heading; the maker's code orders the group,
        // each product and colour one line. P3, sold out since the date, has its stock at the date;
        // P2's movements cancel out; the inactive product and the raw material are left out.
        EXPECT_EQ(produtos(f), (QStringList{"|P4||CAIXA AVULSA|||2,00|3,00|6,00",
                                            "AR-1|P3||ARRUELA LISA|||6,00|1,00|6,00",
                                            "PS-10|P1|AZUL|PARAFUSO SEXTAVADO|ACO FORTE DISTR|31/03/2027|7,00|2,50|17,50",
                                            "PS-10|P1|VERDE|PARAFUSO SEXTAVADO|ACO FORTE DISTR|31/03/2027|3,00|2,00|6,00"}));
        const QStringList pagina = linhas(f.QckRelPosicao.document());
        EXPECT_TRUE(pagina.contains("Grupo :")) << pagina.join("\n").toStdString();
        EXPECT_TRUE(pagina.contains("Grupo : FERRAGENS"));
        // P4 alone: 2 at 3,00.
        EXPECT_TRUE(pagina.contains("TOTAL GRUPO 2,00 6,00"));
        // P3 and both colours of P1: 6 + 7 + 3 = 16 and 6,00 + 17,50 + 6,00 = 29,50.
        EXPECT_TRUE(pagina.contains("TOTAL GRUPO 16,00 29,50"));
        // The zero line of P2 is not printed; its group still totals.
        EXPECT_TRUE(pagina.contains("TOTAL GRUPO 0,00 0,00"));
        EXPECT_TRUE(pagina.contains("TOTAL GERAL 18,00 35,50"));
        EXPECT_TRUE(comeca(pagina, "Filtro: Data Igual a 15/01/2026"));

        // "Não": the zero line prints; the sale prices shown.
        escolhe(f.RgEstoque, 1);
        escolhe(f.RgVenda, 0);
        codigo(f.Edt_Grupofinal, "G2");   // only the final group filled: that group alone
        visualiza(f.TFrame11);
        // The last two fields are the sale price, from PRBASE, and the sale total.
        EXPECT_EQ(produtos(f), QStringList{"|P2||TINTA ACRILICA|||0,00|10,00|0,00|15,00|0,00"});
        EXPECT_EQ(f.Parametros(), "Filtro: Data Igual a 15/01/2026, Grupo G2");

        // The day after: the exit of the 16th counts.
        f.Edt_Grupofinal->clear();
        // Choices and filters last from one run to the next in the same window, so the group and
        // the sale prices are undone first. RgEstoque stays at 1, which changes nothing here
        // because neither line of P1 is zero.
        escolhe(f.RgVenda, 1);
        digitaData(f.Dtp_Data, kData.addDays(1));
        codigo(f.Edt_MercIni, "P1");
        visualiza(f.TFrame11);
        // AZUL is now 10 - 3 - 2 = 5, at 2,50 each; VERDE has no movement on the 16th and stays at
        // 3.
        EXPECT_EQ(produtos(f), (QStringList{"PS-10|P1|AZUL|PARAFUSO SEXTAVADO|ACO FORTE DISTR|31/03/2027|5,00|2,50|12,50",
                                            "PS-10|P1|VERDE|PARAFUSO SEXTAVADO|ACO FORTE DISTR|31/03/2027|3,00|2,00|6,00"}));
    });
}

TEST_F(PosicaoEstoqueTest, TheParameterLineNamesEveryFilterAndTheCostColumnsFollowTheirChoice)
{
    posicao([&](TFrm_RelPosicaoEstoque& f) {
        codigo(f.Edt_FornecIni, "7");
        EXPECT_EQ(f.LblDsFornecedor->text(), "ACO FORTE DISTRIBUIDORA");
        // Typed in lower case on purpose: the edit must turn it into the registered code before
        // the lookup.
        codigo(f.Edt_MercIni, "p1");
        EXPECT_EQ(f.Edt_MercIni->text(), "P1");
        EXPECT_EQ(f.LblDsProduto->text(), "PARAFUSO SEXTAVADO");
        codigo(f.Edt_Grupo, "G1");
        codigo(f.Edt_Grupofinal, "G2");
        EXPECT_EQ(f.LblDescGrupofinal->text(), "TINTAS");
        codigo(f.Edt_Marca, "forte");
        // Keeps the consigned products; P1 is the one seeded with MAT_CONSIGNADO 'S'.
        escolhe(f.RgConsig, 0);
        escolhe(f.RgCusto, 1);
        visualiza(f.TFrame11);
        // The text is compared exactly, with the two spaces after "entre" and the one at the end.
        EXPECT_EQ(f.Parametros(),
                  "Filtro: Data Igual a 15/01/2026. Fornecedor ACO FORTE DISTRIBUIDORA e produto P1. Marca = FORTE."
                  " Grupos entre  G1 e G2 Material consignado ");
        const report::Document& doc = f.QckRelPosicao.document();
        // With RgCusto at 1 the line ends at the stock: the unit cost and the total are gone, not
        // blank.
        EXPECT_EQ(produtos(f), (QStringList{"PS-10|P1|AZUL|PARAFUSO SEXTAVADO|ACO FORTE DISTR|31/03/2027|7,00",
                                            "PS-10|P1|VERDE|PARAFUSO SEXTAVADO|ACO FORTE DISTR|31/03/2027|3,00"}));
        EXPECT_FALSE(doc.pages[0].contains("Pr Custo"));
        EXPECT_TRUE(linhas(doc).contains("TOTAL GERAL 10,00"));
        EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("Filtro: Data Igual a 15/01/2026. Fornecedor ACO FORTE DISTRIBUIDORA e produto "
                                                         "P1. Marca = FORTE. Grupos entre  G1 e G2 Material consignado ")));
    });
}

TEST_F(PosicaoEstoqueTest, EachCodeIsCheckedOnLeavingWithItsMessage)
{
    const struct {
        const char* caso;
        // A pointer to member, so the table can be built before any window exists; it is applied
        // to the open window inside the loop.
        QLineEdit* TFrm_RelPosicaoEstoque::*edit;
        const char* texto;
        const char* titulo;   // empty: the application's plain box
        const char* mensagem;
    } casos[] = {
        {"carrier as supplier", &TFrm_RelPosicaoEstoque::Edt_FornecIni, "8", "", "O fornecedor não foi cadastrado."},
        {"inactive product", &TFrm_RelPosicaoEstoque::Edt_MercIni, "P5", "", "O produto não foi cadastrado"},
        {"unknown group", &TFrm_RelPosicaoEstoque::Edt_Grupo, "ZZ", "Aviso ao usuário", "O código do grupo não foi encontrado."},
        {"unknown sub-group", &TFrm_RelPosicaoEstoque::Edt_sgrupoFinal, "S9", "Aviso ao usuário",
         "O código do subgrupo não foi encontrado."},
    };
    posicao([&](TFrm_RelPosicaoEstoque& f) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.caso);
            script.clearMessages();
            QLineEdit* e = f.*c.edit;
            codigo(e, QString::fromUtf8(c.texto));
            // Guards the index below: with no message, messages()[0] would read past the end. The
            // return leaves the lambda, so the remaining cases are skipped but the window still
            // closes.
            ASSERT_EQ(script.messages().size(), 1u);
            EXPECT_EQ(script.messages()[0].message.text, QString::fromUtf8(c.mensagem));
            if (*c.titulo)
                EXPECT_EQ(script.messages()[0].message.title, QString::fromUtf8(c.titulo));
            else
                EXPECT_EQ(script.messages()[0].message.title, QCoreApplication::applicationName());
            EXPECT_TRUE(e->hasFocus());
            // The refused code is removed before the next case moves the focus; left in place, it
            // could raise its own message there and upset the count of one.
            e->clear();
            enter(e);
        }
        // A supplier code that is no whole number stops the run with its message.
        f.Edt_FornecIni->setText("7,5");
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"O fornecedor não foi cadastrado."});
        EXPECT_TRUE(f.Edt_FornecIni->hasFocus());
    });
}

TEST_F(PosicaoEstoqueTest, TheLookupsOfferTheirRowsWithoutIncludingAndFillTheFilter)
{
    posicao([&](TFrm_RelPosicaoEstoque& f) {
        // Supplier 8 is left out because it is registered as a carrier.
        EXPECT_EQ(oferecidosNaPesquisa("CDFRN", [&] { f.BtnfornecIni->click(); }), QStringList{"7"});
        // Only products sold that the store stocks, active.
        EXPECT_EQ(oferecidosNaPesquisa("CDMRC", [&] { f.BtnMercIni->click(); }),
                  (QStringList{"M1", "P1", "P2", "P3", "P4"}));
        // Queued before the click, since the lookup opens during it. Escolha takes the current
        // row, so the row is located first.
        script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.windowTitle(), "Grupos");
            EXPECT_FALSE(t.spdIncluir->isVisible());
            ASSERT_TRUE(t.IBQuery1->locate("CDGRUPO", "G2"));
            t.Escolha();
        });
        f.BitBtn1->click();
        EXPECT_EQ(f.Edt_Grupofinal->text(), "G2");
        EXPECT_EQ(f.LblDescGrupofinal->text(), "TINTAS");
        // Page Down in an edit runs the report after the checks.
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        QTest::keyClick(f.Edt_Grupofinal, Qt::Key_PageDown);
        // No form left waiting proves that the preview opened and used up its handler.
        EXPECT_EQ(script.pendingForms(), 0);
        // P2 is 5 - 5 = 0. The preview still opens, as the group was found even though its line is
        // not printed.
        EXPECT_EQ(produtos(f), QStringList());   // its only line is zero
    });
}

TEST_F(PosicaoEstoqueTest, TheTextFileHoldsTheHeadingGroupsProductsAndTotals)
{
    posicao([&](TFrm_RelPosicaoEstoque& f) {
        codigo(f.Edt_Grupo, "G1");
        escolhe(f.RgValores, 0);
        // With RgValores at 0 the run asks for a file instead of showing a preview, so the name
        // must be waiting before the click.
        script.chooseFile(raiz.filePath("posicao.txt"));
        f.TFrame11->TBLISTAR->click();
        EXPECT_TRUE(f.LblAviso->isHidden());
    });
    const QStringList texto = arquivo("posicao.txt");
    // The third total is the sale value, from PRBASE: 6 x 2,00 + 7 x 4,00 + 3 x 3,50 = 50,50.
    EXPECT_EQ(texto, (QStringList{"Ref. Codigo Embal. Descricao Fornecedor Qtde Validade Cst Unitario Cst total NCM Marca Prateleira Pallet",
                                  "FERRAGENS",
                                  "P3 AR-1 ARRUELA LISA 6,00 1,00 6,00",
                                  "P1 PS-10 AZUL PARAFUSO SEXTAVADO ACO FORTE DISTR 7,00 31/03/2027 2,50 17,50 73181500 FORTE 03 12",
                                  "P1 PS-10 VERDE PARAFUSO SEXTAVADO ACO FORTE DISTR 3,00 31/03/2027 2,00 6,00 73181500 FORTE 03 12",
                                  "TOTAL GRUPO 16,00 29,50 50,50", "TOTAL GERAL 16,00 29,50 50,50"}));

    // The file exists: answered "Não", it is left as it was.
    posicao([&](TFrm_RelPosicaoEstoque& f) {
        // No group is typed this time, so a rewritten file would also hold P4 and other totals.
        // The comparison below can therefore tell a kept file from a new one.
        escolhe(f.RgValores, 0);
        script.chooseFile(raiz.filePath("posicao.txt"));
        script.answer(ui::Button::No);
        f.TFrame11->TBLISTAR->click();
    });
    EXPECT_EQ(arquivo("posicao.txt"), texto);
}

TEST_F(PosicaoEstoqueTest, NothingFoundIsTold)
{
    posicao([&](TFrm_RelPosicaoEstoque& f) {
        // The seeded products are of types 'P' and 'M', so nothing matches and the run ends in a
        // message, not a preview.
        escolhe(f.RgTipo, 3);   // "Ativo Fixo"
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
        EXPECT_TRUE(f.LblAviso->isHidden());
    });
}

// ------------------------------------------------------------------ the movement report

class MovimentacaoEstoqueTest : public AmbienteRelatoriosEstoque {
protected:
    MovimentacaoEstoqueTest()
    {
        tdb.exec("insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (7, 'ACO FORTE LTDA', 'ACO FORTE', 'F');"
                 "insert into CLIENTES (CDCLIE, NOME, STATUS) values (3, 'JOANA PRADO', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CLASFISC) values ('A1', 'ALICATE', 'A', '8203.20');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('B2', 'BROCA', 'A')");
        // A1: exits only; B2: 2,5 and 3,5 in, one without sign.
        movimento("A1", "", "001", "51", "2026-01-10", "2", "30");
        // There is no where clause, so this must stay right after the first movement, while that
        // is the store's only row. Further down it would give every movement this client, document
        // and remark.
        tdb.exec("update LANCAMOVIM set CDCLIE = 3, NDCASS = '100', NF = '555', OBS = 'BALCAO'");
        movimento("A1", "", "001", "51", "2026-01-11", "1", "15");
        movimento("B2", "", "001", "01", "2026-01-10", "2.5", "10");
        // For the same reason this precedes B2's other movements: only the purchase of the 10th
        // gets a supplier.
        tdb.exec("update LANCAMOVIM set CDFRN = 7 where CDMRC = 'B2'");
        movimento("B2", "", "001", "01", "2026-01-11", "3.5", "0");
        movimento("B2", "", "001", "77", "2026-01-12", "1", "4");
        // Added after code 77 but expected before it: movements of one day are not printed in the
        // order they were inserted.
        movimento("B2", "", "001", "60", "2026-01-12", "0", "0");
        movimento("B2", "", "002", "01", "2026-01-10", "9", "9");   // another store
        script.clearMessages();
    }
    // The period covers all the seeded movements, so whatever a test leaves out is left out by its
    // filters or by the store.
    void movimentacao(std::function<void(TFrm_RelMovimentacaoEstoque&)> drive)
    {
        naJanela<TFrm_RelMovimentacaoEstoque>("RelMovimentacaoEstoque", [&](TFrm_RelMovimentacaoEstoque& f) {
            digitaData(f.Dtp_Data1, QDate(2026, 1, 1));
            digitaData(f.Dtp_Data2, QDate(2026, 1, 31));
            drive(f);
            f.close();
        });
    }
};

TEST_F(MovimentacaoEstoqueTest, EachProductRunsItsWholeBalanceFromZero)
{
    movimentacao([&](TFrm_RelMovimentacaoEstoque& f) {
        EXPECT_EQ(f.TFrame11->Label1->text(), "Movimentação de estoque  ");
        visualiza(f.TFrame11);
        const report::Document& doc = f.QuickRep1.document();
        // Date, document, note, code and name, sign, quantity, balance, unit value, value, remark,
        // then the client and the supplier of the movement.
        EXPECT_EQ(faixas(doc, "BandaDetalhe"),
                  (QStringList{"10/01/2026|100|555|51 VENDA|S|2,00|-2|15,00|30,00|BALCAO|Cliente :|JOANA PRADO|Fornecedor :|",
                               "11/01/2026|||51 VENDA|S|1,00|-3|15,00|15,00||Cliente :||Fornecedor :|",
                               "10/01/2026|||01 COMPRA|E|2,50|2|4,00|10,00||Cliente :||Fornecedor :|ACO FORTE",
                               "11/01/2026|||01 COMPRA|E|3,50|6|0,00|0,00||Cliente :||Fornecedor :|",
                               // No quantity: no unit value; the balance stays.
                               "12/01/2026|||60 AJUSTE SAIDA|S|0,00|6||0,00||Cliente :||Fornecedor :|",
                               "12/01/2026|||77 SEM SINAL||1,00|5|4,00|4,00||Cliente :||Fornecedor :|"}));
        EXPECT_EQ(faixas(doc, "GrupoProduto"), (QStringList{"Produto :|A1|Código fiscal :|8203.20|ALICATE",
                                                          "Produto :|B2|Código fiscal :||BROCA"}));
        EXPECT_TRUE(linhas(doc).contains("Quantidade de Registros : 6"));
        EXPECT_EQ(f.Parametros(), "Filtro: . Periodo entre 01/01/2026 e 31/01/2026");
    });
}

TEST_F(MovimentacaoEstoqueTest, TheFiltersNarrowTheMovementsAndReversedDatesAreRefused)
{
    movimentacao([&](TFrm_RelMovimentacaoEstoque& f) {
        codigo(f.Edt_MercIni, "B2");
        codigo(f.Edt_Movim1, "01");
        EXPECT_EQ(f.LblDsMovim1->text(), "COMPRA");
        codigo(f.Edt_FornecIni, "7");
        visualiza(f.TFrame11);
        EXPECT_EQ(faixas(f.QuickRep1.document(), "BandaDetalhe").size(), 1);
        EXPECT_EQ(f.Parametros(), "Filtro: . Periodo entre 01/01/2026 e 31/01/2026 e produto B2 e movimento 01 Fornecedor ACO FORTE");

        f.Edt_MercIni->clear();
        f.Edt_Movim1->clear();
        f.Edt_FornecIni->clear();
        codigo(f.Edt_Cliente, "3");
        EXPECT_EQ(f.LblCliente->text(), "JOANA PRADO");
        visualiza(f.TFrame11);
        EXPECT_EQ(faixas(f.QuickRep1.document(), "BandaDetalhe").size(), 1);

        script.clearMessages();
        codigo(f.Edt_Movim1, "99");
        EXPECT_EQ(script.texts(), QStringList{"O movimento não foi cadastrado."});
        f.Edt_Movim1->clear();
        f.Edt_Cliente->clear();
        digitaData(f.Dtp_Data1, QDate(2026, 2, 1));
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        // An end before the start is refused before any query.
        EXPECT_EQ(script.texts(), QStringList{"A data final é anterior à data inicial."});
    });
}

} // namespace
