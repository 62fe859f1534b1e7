// The stock movement by fiscal note and the stock replenishment on a real database, each opened
// from its menu entry with its filters typed: the notes' net quantities, the movement-code cases,
// the quantities to replenish of the current store's colours, and the replenishment's PDF.
#include "tests/reports/AmbienteRelatoriosEstoque.h"

#include "core/UnitTelaCampo.h"
#include "core/VXSystem.h"
#include "platform/Caminhos.h"
#include "reports/Unt_RelPosicaoEstoque5.h"
#include "reports/Unt_RelPosicaoEstoque8.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Compares two stock reports with rows written straight into the database. One fixture loads
// movements with and without note numbers and checks the net quantity of each note; the other
// loads balances and minimums by colour and checks what is to be replenished, in the preview and
// in an exported PDF. Both open the form through a helper that hands it to the test's lambda and
// closes it afterwards, so filters typed in a lambda stay in force from one preview to the next.
// The replenishment fixture also changes the global program folder and puts it back at the end.
class PorNotaTest : public AmbienteRelatoriosEstoque {
protected:
    PorNotaTest()
    {
        // Code 53 is registered as an exit, so a return to the supplier is subtracted from its
        // note. Only P1 has a supplier.
        tdb.exec("insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('53', 'DEVOLUCAO FORNEC', 'S');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (7, 'ACME IND LTDA', 'ACME', 'F');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN, CDFRN) values ('P1', 'PARAFUSO', 'A', 'P', 'S', 7);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN) values ('P2', 'ARRUELA', 'A', 'P', 'S')");
        // Note 100 nets 10 - 3 = 7 and is expected with the date and code of its later movement,
        // the return of 6 March.
        nota("100", "P1", "", "01", "2024-03-05", "10");
        nota("100", "P1", "", "53", "2024-03-06", "3");
        nota("200", "P2", "", "51", "2024-03-07", "2");
        // A null pointer stores a null note number. This row and the next are of different
        // products, yet they share one line with quantity 2, dated by the later of the two.
        nota(nullptr, "P2", "", "01", "2024-03-08", "1");
        nota(nullptr, "P1", "", "01", "2024-03-09", "1");
        // The fractions must be added before rounding: 2.4 + 3.3 = 5.7 prints as 6, while rounding
        // each first would give 2 + 3 = 5.
        nota("300", "P2", "", "01", "2024-03-10", "2.4");
        nota("300", "P2", "", "01", "2024-03-10", "3.3");
        nota("400", "P1", "AZUL", "51", "2024-03-11", "2");
        nota("400", "P1", "VERDE", "51", "2024-03-11", "2");   // alike but for the colour: counts too
        nota("100", "P1", "", "01", "2024-03-05", "50", "002"); // another store
        nota("500", "P1", "", "01", "2024-04-01", "9");         // after the range
        // The tests compare the whole message list, so it has to start empty.
        script.clearMessages();
    }
    void nota(const char* nf, const char* produto, const char* cor, const char* codigo, const char* data, const char* quantidade,
              const char* loja = "001")
    {
        // The note's quotes are added with its value, not in the statement, so that a missing note
        // goes in as a bare null. A missing colour is stored as an empty string.
        tdb.exec(QStringLiteral("insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, NF)"
                                " values ('%1', '%2', '%3', '%4', '%5', %6, 0, %7)")
                     .arg(produto, cor, loja, codigo, data, quantidade,
                          nf ? QStringLiteral("'%1'").arg(QString::fromLatin1(nf)) : QStringLiteral("null")));
    }
    // Types March 2024 as the period before the lambda runs, which keeps note 500 of 1 April out
    // of the previews.
    void porNota(std::function<void(TFrm_RelPosicaoEstoque8&)> drive)
    {
        naJanela<TFrm_RelPosicaoEstoque8>("RelMovimentacaoNota", [&](TFrm_RelPosicaoEstoque8& f) {
            digitaData(f.Dtp_Data, QDate(2024, 3, 1));
            digitaData(f.Dtp_Data1, QDate(2024, 3, 31));
            drive(f);
            f.close();
        });
    }
    // Reads the band that closes each note, so a preview must have been made first.
    static QStringList notas(TFrm_RelPosicaoEstoque8& f) { return faixas(f.QckRelPosicao.document(), "FooterGrupo"); }
};

TEST_F(PorNotaTest, EachNoteShowsTheNetQuantityOfAllItsMovements)
{
    porNota([&](TFrm_RelPosicaoEstoque8& f) {
        EXPECT_EQ(f.windowTitle(), "movimentação de estoque por N.F. período da empresa: 001   -  LOJA UM");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Movimentação por N.F. ");
        visualiza(f.TFrame11);
        // Without a number, one line; the entry of 10 less the return of 3; 2,4 + 3,3 printed whole.
        EXPECT_EQ(notas(f), (QStringList{"|09/03/2024|2|01|COMPRA", "100|06/03/2024|7|53|DEVOLUCAO FORNEC", "200|07/03/2024|-2|51|VENDA",
                                         "300|10/03/2024|6|01|COMPRA", "400|11/03/2024|-4|51|VENDA"}));
        // The total is net of exits: 2 + 7 - 2 + 6 - 4 = 9.
        EXPECT_EQ(faixas(f.QckRelPosicao.document(), "Sumario"), QStringList{"TOTAL DE PEÇAS :|9"});
        EXPECT_EQ(f.Parametros(), "Filtro: Data entre 01/03/2024 e 31/03/2024");
        EXPECT_TRUE(f.QckRelPosicao.document().pages[0].contains("Movimentação de estoque  por N.F."));
    });
}

TEST_F(PorNotaTest, TheMovementCodesSelectOneCodeOrTheRangeBetweenThem)
{
    // The number is the count of note lines expected. Code 01 alone finds the unnumbered line, 100
    // and 300; code 51 alone finds 200 and 400; the range finds all five.
    const struct {
        const char* primeiro;
        const char* segundo;
        int notas;
        const char* linha;
    } casos[] = {{"01", "", 3, "Filtro: Data entre 01/03/2024 e 31/03/2024. Movimentação 01"},
                 {"", "51", 2, "Filtro: Data entre 01/03/2024 e 31/03/2024, Movimentação 51"},
                 {"01", "51", 5, "Filtro: Data entre 01/03/2024 e 31/03/2024. Movimentação entre 01 e 51"}};
    porNota([&](TFrm_RelPosicaoEstoque8& f) {
        for (const auto& c : casos) {
            // The cases share the same assertions, so the filter text tells which one failed.
            SCOPED_TRACE(c.linha);
            // Both codes are typed in every round, because the window stays open and an empty text
            // has to replace the code of the case before.
            codigo(f.Edt_Movim1, QString::fromLatin1(c.primeiro));
            codigo(f.Edt_Movim2, QString::fromLatin1(c.segundo));
            visualiza(f.TFrame11);
            EXPECT_EQ(notas(f).size(), c.notas);
            EXPECT_EQ(f.Parametros(), QString::fromUtf8(c.linha));
        }
        // Between the codes the return (53) is left out: note 100 shows its entry alone.
        EXPECT_TRUE(notas(f).contains("100|05/03/2024|10|01|COMPRA"));
        // The codes 01 and 51 of the last case are still typed, so the filter text joins them with
        // the supplier, shown by its trade name, and the product, shown by its code.
        codigo(f.Edt_FornecIni, "7");
        codigo(f.Edt_MercIni, "P1");
        visualiza(f.TFrame11);
        EXPECT_EQ(f.Parametros(), "Filtro: Data entre 01/03/2024 e 31/03/2024. Movimentação entre 01 e 51. Fornecedor ACME e produto P1");

        script.clearMessages();
        codigo(f.Edt_Movim1, "99");
        EXPECT_EQ(script.texts(), QStringList{"O movimento não foi cadastrado."});
        EXPECT_TRUE(f.Edt_Movim1->hasFocus());
        // The unknown code is removed before the dates are tried, so that the date message is the
        // only one expected.
        f.Edt_Movim1->clear();
        enter(f.Edt_Movim1);
        // 2 April is later than the end date of 31 March typed by porNota.
        digitaData(f.Dtp_Data, QDate(2024, 4, 2));
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        // An end before the start is refused before any query.
        EXPECT_EQ(script.texts(), QStringList{"A data final é anterior à data inicial."});
    });
}

// ------------------------------------------------------------------ replenishment

class ReposicaoTest : public AmbienteRelatoriosEstoque {
protected:
    // The old folder is copied in the initialiser list, before the body overwrites the global.
    ReposicaoTest() : pastaExeAntes(PastaExe)
    {
        // The program's folder inside this test's own root.
        PastaExe = QStringLiteral("C:\\tolvar\\Sistema\\");
        // None of R5's three rows gives a line: one is of store 002, one has no minimum, and the
        // third has 9 in stock against a minimum of 5. That makes R5 the product for the empty
        // result in the PDF test.
        tdb.exec("insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (7, 'ACME IND LTDA', 'ACME', 'F');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDFRN) values ('R1', 'REBITE', 'A', 7);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('R2', 'ZARCAO', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('R3', 'ANEL', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('R4', 'BORRACHA', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('R5', 'CORRENTE', 'A');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN, PEDCLIE, ESTMIN) values ('R1', '', '001', 'A', 3, 0, 0, 10);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN, PEDCLIE, ESTMIN) values ('R2', '', '001', 'A', 0, 0, 4, 10);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN, PEDCLIE, ESTMIN) values ('R3', '', '001', 'A', 4.6, 0, 0, 4.9);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN, PEDCLIE, ESTMIN) values ('R4', 'AZUL', '001', 'A', 1, 0, 0, 5);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN, PEDCLIE, ESTMIN) values ('R4', 'VERDE', '001', 'A', 2, 3, 1, 6);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN, PEDCLIE, ESTMIN) values ('R5', '', '002', 'A', 0, 0, 0, 8);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN, PEDCLIE) values ('R5', '', '001', 'A', 0, 0, 0);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDFORN, PEDCLIE, ESTMIN) values ('R5', 'AZUL', '001', 'A', 9, 0, 0, 5)");
        script.clearMessages();
    }
    // Types no filter, so the lambda starts from the form as it opens. The form is closed even
    // when a failed ASSERT ends the lambda early, since that returns from the lambda alone.
    void reposicao(std::function<void(TFrm_RelPosicaoEstoque5&)> drive)
    {
        naJanela<TFrm_RelPosicaoEstoque5>("RelReposicaoEstoque", [&](TFrm_RelPosicaoEstoque5& f) {
            drive(f);
            f.close();
        });
    }
    // PastaExe is global, so without this a later test in the same process would keep this test's
    // folder.
    ~ReposicaoTest() override { PastaExe = pastaExeAntes; }
    // Gives the local path for the Windows-style folder. It reads PastaExe at each call, so it is
    // of use only while the fixture's folder is set.
    static QString pastaPdf() { return caminhos::local(PastaExe + QStringLiteral("pdf")); }
    QString pastaExeAntes;
};

TEST_F(ReposicaoTest, EachColourOfTheStoreBelowItsMinimumHasItsLine)
{
    reposicao([&](TFrm_RelPosicaoEstoque5& f) {
        EXPECT_EQ(f.windowTitle(), "Reposição de estoque por período da empresa: 001   -  LOJA UM");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Reposição de estoque  ");
        // The handler must be registered before the click that opens the lookup. It expects the
        // one registered supplier and closes the form; no pending form afterwards shows that the
        // handler was used.
        script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.IBQuery1->recordCount(), 1);
            EXPECT_EQ(t.windowTitle(), "Fornecedor");
            t.close();
        });
        f.BtnfornecIni->click();
        EXPECT_EQ(script.pendingForms(), 0);
        // The last five fields of each line are stock, minimum, PEDFORN, PEDCLIE and the quantity
        // to replenish. For R4 in VERDE the last is 2 + 3 - 1 = 4.
        visualiza(f.TFrame11);
        // 3 with no orders: the projected 3; 0 less 4 ordered: 10 + 4; ANEL (4,6 and 4,9 both 5)
        // prints no line; BORRACHA in both colours; store 002's shortage is not this store's.
        EXPECT_EQ(faixas(f.QckRelPosicao.document(), "FooterProduto"),
                  (QStringList{"R1||REBITE|ACME|3|10|0|0|3", "R2||ZARCAO||0|10|0|4|14", "R4|AZUL|BORRACHA||1|5|0|0|1",
                               "R4|VERDE|BORRACHA||2|6|3|1|4"}));
        EXPECT_EQ(f.Parametros(), "Filtro: ");
        // This choice sorts by description instead of code. ANEL and CORRENTE have no line, so
        // BORRACHA comes first, ahead of REBITE.
        escolhe(f.RgOrdem, 1);
        visualiza(f.TFrame11);
        EXPECT_EQ(faixas(f.QckRelPosicao.document(), "FooterProduto").first(), "R4|AZUL|BORRACHA||1|5|0|0|1");
        codigo(f.Edt_FornecIni, "7");
        visualiza(f.TFrame11);
        EXPECT_EQ(f.Parametros(), "Filtro: . Fornecedor ACME");
    });
    // Calls the rule directly, without a report. Compared unrounded, 4.6 would be below 4.9 and
    // the line would show.
    EXPECT_EQ(CalculaReposicao(4.6, 4.9, 0, 0).visivel, false);
    // Rounding halves upwards would give 3 here.
    EXPECT_EQ(CalculaReposicao(2.5, 8, 0, 0).estoque, 2);   // halves to the even number
}

TEST_F(ReposicaoTest, ThePdfGoesToThePdfFolderAndIsNamedInTheMessage)
{
    // The folder must be absent at the start, so that finding the file at the end also shows that
    // the export created the folder.
    ASSERT_FALSE(QFileInfo(pastaPdf()).exists());
    reposicao([&](TFrm_RelPosicaoEstoque5& f) {
        QTest::mouseClick(f.BtnPdf, Qt::LeftButton);
        // Protects the index on the next line, which would be out of range on an empty list.
        ASSERT_EQ(script.texts().size(), 1);
        // The message names the Windows-style path, while the file itself is looked for under
        // pastaPdf().
        EXPECT_EQ(script.texts()[0], "Relatório PDF gravado em \n" + PastaExe + "pdf\\Relatório Reposição de Estoque.pdf");
        // The export's progress window took the activation; the focus waits in the supplier.
        EXPECT_EQ(f.focusWidget(), f.Edt_FornecIni);
        // In Qt a widget holds the keyboard focus only while its window is active, so the form is
        // activated again before the next code is typed.
        f.activateWindow();
        QApplication::setActiveWindow(&f);
        // Nothing found: told, and no file.
        codigo(f.Edt_MercIni, "R5");
        // Drops the first export's message, so that the exact comparison sees only what the second
        // click reports.
        script.clearMessages();
        QTest::mouseClick(f.BtnPdf, Qt::LeftButton);
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
    });
    const QString arquivo = pastaPdf() + "/Relatório Reposição de Estoque.pdf";
    ASSERT_TRUE(QFileInfo(arquivo).isFile());
    // A single entry means that the export left no other file beside the PDF.
    EXPECT_EQ(QDir(pastaPdf()).entryList(QDir::Files).size(), 1);
    // Reading the PDF's text needs an external tool. Where it is absent the test counts as
    // skipped, but only after the checks on the message and the file have run.
    const QString ferramenta = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (ferramenta.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess p;
    // The final dash sends the text to standard output, and the UTF-8 option matches the decoding
    // below, which the accented title depends on.
    p.start(ferramenta, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), arquivo, QStringLiteral("-")});
    // The wait is limited to 30 seconds, so a tool that hangs cannot block the test run for good.
    p.waitForFinished(30000);
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // On failure the extracted text is printed, to show what the PDF held instead of the title.
    EXPECT_TRUE(texto.contains("Relatório de reposição de estoque")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("REBITE"));
    EXPECT_TRUE(texto.contains("ZARCAO"));
}

} // namespace
