// The store movement file and the store inventory file through their windows on a real database: the export of the current
// store's sales of a period into a ".PDV" file, compared byte for byte, and the import that copies
// such files into the program's "recep\" folder, posts their sales and keeps them in its
// "Processado\" folder.
#include "tests/registers/AmbienteCadastros.h"

#include "core/UntFrameRelatorios.h"
#include "core/VXSystem.h"
#include "exchange/ArquivoInventario.h"
#include "exchange/ArquivoMovimento.h"
#include "exchange/JanelasComunicacao.h"
#include "exchange/MovimentoLoja.h"
#include "exchange/Unt_RecebInvent.h"
#include "exchange/Unt_RelInvent.h"
#include "exchange/Unt_RelMovimento.h"
#include "exchange/Unt_RelmovimentoPdv.h"
#include "platform/ReportText.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

namespace {

// Drives the movement and inventory windows from the main menu, on real files and a real database.
// A test queues a handler for the window with the script, then runs the menu entry; the handler
// fills in the window, queues the answers to the dialogs and presses the button. Files are then
// compared with exact column positions and tables with the expected rows. The fixture supplies the
// folders, a current store 001 and a small set of sales, and the tests add input files of their
// own. The record test of the inventory line needs no window.
class MovimentoLojaTest : public AmbienteCadastros {
protected:
    MovimentoLojaTest()
    {
        anterior = QDir::currentPath();
        QDir().mkpath(local("C/TOLVAR/SISTEMA"));
        QDir::setCurrent(local("C/TOLVAR/SISTEMA"));
        // Called after the current folder has changed, here and again in the destructor, so that
        // the program folder follows it.
        IniciaPastaExe();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  CENTRO"));
        principal->ComboEmpresa->setCurrentIndex(0);
        RegistraJanelasComunicacao();
        // Sale 70 is consistent in itself: 2 x 20 less 1, plus 1.5 x 14, is 60; less 2 is 58, paid
        // in two instalments of 29. The other three sales are there to be left out of the period 7
        // to 9 December: 71 belongs to store 002, 72 has another TBOLETO, and 73 is dated 1
        // December.
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'CENTRO');"
                 "insert into LOJA (CDLOJA, FANTASIA) values ('002', 'BAIRRO');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN) values ('BOL', 'BOLETO', 'R', '0101030001');"
                 "insert into MERCAD (CDMRC, DESCRMERC, CUSTO) values ('P1', 'PARAFUSO', 7.25);"
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND, CDCOM, SUBTOTAL, DESCACRES, TOTBOLETO, "
                 "USUARIOCAD, DATACAD, COO) values ('001', 70, 'V', 4, '2026-12-08', 'R2', 60, -2, 58, 'ANA', "
                 "'2026-12-08 10:00:00', 321);"
                 "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT, PRCUSTO, DESCONTO) values "
                 "('001', 70, 1, 'P1', 2, 20, 7.25, 1);"
                 "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT, PRCUSTO, DESCONTO) values "
                 "('001', 70, 2, 'P2', 1.5, 14, 0, 0);"
                 "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, DTVENC, DTITULO, CODCONTA, VALOR) values "
                 "('001', 70, 1, 'BOL', '2027-01-08', '2026-12-08', 7, 29);"
                 "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, DTVENC, DTITULO, CODCONTA, VALOR) values "
                 "('001', 70, 2, 'BOL', '2027-02-08', '2026-12-08', 7, 29);"
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND, TOTBOLETO) values ('002', 71, 'V', '2026-12-08', 5);"
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND, TOTBOLETO) values ('001', 72, 'C', '2026-12-08', 6);"
                 "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND, TOTBOLETO) values "
                 "('001', 73, 'V', 9, '2026-12-01', 7)");
    }
    ~MovimentoLojaTest() override
    {
        QDir::setCurrent(anterior);
        IniciaPastaExe();
    }

    QString local(const QString& relativo) const { return raiz.path() + QLatin1Char('/') + relativo; }
    // A file that can't be opened gives a marker instead of empty bytes, so a missing file and an
    // empty one fail differently.
    QByteArray le(const QString& caminho) const
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // Creates the parent folder and replaces a file of the same name. The assertion leaves only
    // this helper, so the calling test goes on after a failure here.
    void escreve(const QString& relativo, const QStringList& linhas)
    {
        QDir().mkpath(QFileInfo(local(relativo)).path());
        QFile f(local(relativo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(report::windows1252Lines(linhas));
    }
    // Gives the lines of one sale of a store: header, item, an empty line and instalment. The
    // empty line makes the import prove that it skips blanks, and it still counts in the line
    // numbers. The single item and the single instalment carry the same amount, so the sale
    // balances.
    static QStringList venda(const char* loja, qint64 numero)
    {
        const auto L = OrigemArquivoMovimento::Loja;
        RegistroVendaC c;
        c.loja = QString::fromLatin1(loja);
        c.numeroOrigem = numero;
        c.cliente = 4;
        c.data = QDate(2026, 12, 8);
        c.usuario = QStringLiteral("ANA");
        RegistroVendaP p;
        p.loja = c.loja;
        p.item = 1;
        p.produto = QStringLiteral("P1");
        p.quantidade = 1;
        p.preco = 1000;
        RegistroVendaR r;
        r.loja = c.loja;
        r.parcela = 1;
        r.meio = QStringLiteral("BOL");
        r.vencimento = QDate(2027, 1, 8);
        r.dataTitulo = c.data;
        r.valor = 1000;
        return {EscreveRegistroC(c, L), EscreveRegistroP(p, L), QString(), EscreveRegistroR(r, L)};
    }

    QString anterior;
};

TEST_F(MovimentoLojaTest, TheExportWritesTheStoresSalesOfThePeriodOncePerRun)
{
    const QString pasta = local("C/SAIDA");
    QDir().mkpath(pasta);
    // The handler is only queued here; it runs when the menu entry at the end of the test opens
    // the window.
    script.onForm<TFrm_RelMovimento>([&](TFrm_RelMovimento& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Gerar arquivo txt com movimento do local: 001   -  CENTRO"));
        EXPECT_EQ(f.Dtp_Data1->date(), QDate::currentDate());
        // The folder choice is queued first, because the click opens the dialog and returns only
        // after it is answered.
        script.chooseFile(pasta);
        f.BtnPasta->click();
        // The window shows the folder as a path of drive C, although it lies below the test's root
        // folder.
        EXPECT_EQ(f.EdtPasta->text(), QStringLiteral("C:\\SAIDA"));
        f.Dtp_Data1->setFocus();
        // The digits are typed without separators, day first: 07122026 is 7 December 2026.
        QTest::keyClicks(f.Dtp_Data1, QStringLiteral("07122026"));
        f.Dtp_Data2->setFocus();
        QTest::keyClicks(f.Dtp_Data2, QStringLiteral("09122026"));
        ASSERT_EQ(f.Dtp_Data1->date(), QDate(2026, 12, 7));
        script.answer(ui::Button::Ok);
        f.TFrame11->TBLISTAR->click();
        QStringList arquivos = QDir(pasta).entryList(QDir::Files);
        ASSERT_EQ(arquivos.size(), 1);
        EXPECT_TRUE(arquivos[0].startsWith(QStringLiteral("LOJA001"))) << arquivos[0].toStdString();
        EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("Operação concluída.\rArquivo gerado em : \rC:\\SAIDA\\LOJA001")))
            << script.lastText().toStdString();
        const QByteArray bytes = le(pasta + QLatin1Char('/') + arquivos[0]);
        const QStringList linhas = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Sale 70 alone gives five lines: one header, two items and two instalments.
        ASSERT_EQ(linhas.size(), 5);
        // Fields are padded to a fixed width and also closed by a comma. The store fills positions
        // 2 to 4 and the sale number 6 to 15, counting from zero.
        EXPECT_EQ(bytes.left(47), QByteArray("C,001,70        ,4         ,08/12/2026,R2 ,    "));
        EXPECT_EQ(linhas[1].left(37), QStringLiteral("P,001,70        ,1   ,P1            ,"));
        // The product code starts at position 22, after the type (2 characters), store (4), number
        // (11) and item (5), commas included; it is 14 wide.
        EXPECT_EQ(linhas[2].mid(22, 14), QStringLiteral("P2            "));
        // The amount is aligned to the right with a decimal comma, and the field after the payment
        // code is empty but keeps its comma.
        EXPECT_EQ(linhas[3], QStringLiteral("R,001,70        ,1 ,BOL,,08/01/2027,08/12/2026,7  ,         29,00,"));
        EXPECT_EQ(linhas[4].left(20), QStringLiteral("R,001,70        ,2 ,"));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // Removed so that the listing after the next run counts the new file alone.
        QFile::remove(pasta + QLatin1Char('/') + arquivos[0]);

        // A second run in the same window writes its own period only.
        f.Dtp_Data1->setDate(QDate(2026, 12, 1));
        f.Dtp_Data2->setDate(QDate(2026, 12, 1));
        script.answer(ui::Button::Ok);
        QTest::qWait(1100);   // another second: another file name
        f.TFrame11->TBLISTAR->click();
        arquivos = QDir(pasta).entryList(QDir::Files);
        ASSERT_EQ(arquivos.size(), 1);
        const QStringList segunda =
            QString::fromLatin1(le(pasta + QLatin1Char('/') + arquivos[0])).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Sale 73 has no items and no instalments, so its header is the whole file. Lines left
        // over from the first run would show here.
        ASSERT_EQ(segunda.size(), 1);
        EXPECT_EQ(segunda[0].mid(6, 10), QStringLiteral("73        "));

        // A period without sales ends in a message, not in the success text.
        f.Dtp_Data1->setDate(QDate(2025, 1, 1));
        f.Dtp_Data2->setDate(QDate(2025, 1, 1));
        script.answer(ui::Button::Ok);
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.lastText(), QStringLiteral("Não foram encontrados Produtos."));
        f.close();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("EnviarMovimentoPdv")));
    // Proves that the window did open. Otherwise the handler, with all its expectations, would
    // have been skipped in silence.
    EXPECT_EQ(script.pendingForms(), 0);
    // The name is the folder, LOJA, the store, then day, month, year, hour, minute and second: 8
    // December 2026 at 14:05:09 gives 08122026140509. Two exports within one second would share a
    // name.
    EXPECT_EQ(NomeArquivoMovimentoLoja(QStringLiteral("C:\\"), QStringLiteral("001"),
                                       QDateTime(QDate(2026, 12, 8), QTime(14, 5, 9))),
              QStringLiteral("C:\\LOJA00108122026140509.PDV"));
}

TEST_F(MovimentoLojaTest, TheImportPostsEachStoresFilesOnceAndStopsAtASaleOfAnotherStore)
{
    // Both stores use the sale number 900 on purpose: a sale is told apart by store and number
    // together, so neither is taken for a repeat of the other.
    escreve("C/ENTRADA/LOJA00108122026100000.PDV", venda("001", 900));
    escreve("C/ENTRADA/LOJA00208122026100000.PDV", venda("002", 900));
    // A file without the movement extension stays where it is: it isn't among the files kept as
    // processed below.
    escreve("C/ENTRADA/leiame.txt", {QStringLiteral("nada")});
    auto importa = [&](const QString& pasta, bool espera) {
        script.onForm<TFrm_RelmovimentoPdv>([&](TFrm_RelmovimentoPdv& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Receber movimento de venda das lojas  "));
            script.chooseFile(pasta);
            f.BtnPasta->click();
            // The answers are used in the order they are queued: first the confirmation, then the
            // closing or error message.
            script.answer(ui::Button::Yes);
            if (espera)
                script.answer(ui::Button::Ok);
            f.TFrame11->TBLISTAR->click();
            f.close();
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("ProcessarMovimentoPdv")));
    };
    importa(local("C/ENTRADA"), true);
    EXPECT_EQ(script.lastText(), QStringLiteral("Processo concluído com êxito."));
    EXPECT_EQ(gravado("select CDLOJA, NBOLETOPDV, TERMINAL from CABVENDAS where NBOLETOPDV = 900 order by CDLOJA"),
              (QStringList{"001|900|<null>", "002|900|<null>"}));
    EXPECT_TRUE(QDir(local("C/TOLVAR/SISTEMA/recep")).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(QDir(local("C/ENTRADA")).entryList(QDir::Files).size(), 3);   // the chosen folder keeps its files

    // A file of store 001 with a sale of 002 stops.
    QStringList mistura = venda("001", 901);
    mistura << venda("002", 902);
    escreve("C/TOLVAR/SISTEMA/recep/LOJA00109122026100000.PDV", mistura);
    importa(local("C/TOLVAR/SISTEMA/recep"), true);
    // The error handler tells it, naming the file and the line.
    EXPECT_TRUE(script.lastText().contains(QStringLiteral("LOJA00109122026100000.PDV TRAZ NA LINHA 5 UMA VENDA DA LOJA 002"),
                                           Qt::CaseInsensitive))
        << script.lastText().toStdString();
    // Sale 901 stays posted although the file failed after it: the sales before the faulty line
    // aren't taken back, unlike the inventory import, which undoes the whole file.
    EXPECT_EQ(gravado("select NBOLETOPDV from CABVENDAS where NBOLETOPDV > 900"), QStringList{"901"});
    // The file that failed stays in the import folder and isn't moved among the processed ones.
    EXPECT_EQ(QDir(local("C/TOLVAR/SISTEMA/recep")).entryList(QDir::Files).size(), 1);

    // Read from the import folder itself, the files are kept in its processed folder, and a later
    // file of a name already there never replaces the earlier one.
    const QString processado = local("C/TOLVAR/SISTEMA/recep/Processado");
    // The first pass overwrites the file that failed above, so its sales aren't read again. The
    // second pass brings a new sale under the name the first has just left in the processed
    // folder, which forces the numbered name.
    for (const qint64 numero : {903, 904}) {
        escreve("C/TOLVAR/SISTEMA/recep/LOJA00109122026100000.PDV", venda("001", numero));
        importa(local("C/TOLVAR/SISTEMA/recep"), true);
        EXPECT_EQ(script.lastText(), QStringLiteral("Processo concluído com êxito."));
        EXPECT_TRUE(QDir(local("C/TOLVAR/SISTEMA/recep")).entryList(QDir::Files).isEmpty());
    }
    // Two files come from the first import and two from the loop; the second of the loop's files
    // gets _2 before the extension.
    EXPECT_EQ(QDir(processado).entryList(QDir::Files, QDir::Name),
              (QStringList{"LOJA00108122026100000.PDV", "LOJA00109122026100000.PDV", "LOJA00109122026100000_2.PDV",
                           "LOJA00208122026100000.PDV"}));
    // The contents show which file kept the plain name: the earlier one, with sale 903.
    EXPECT_TRUE(le(processado + "/LOJA00109122026100000.PDV").contains("903"));
    EXPECT_TRUE(le(processado + "/LOJA00109122026100000_2.PDV").contains("904"));
    EXPECT_EQ(gravado("select NBOLETOPDV from CABVENDAS where NBOLETOPDV > 900 order by 1"), (QStringList{"901", "903", "904"}));
}

// Writes each record, compares the whole line, then reads it back. The line is fixed in width:
// store 3, date 10, product 14, quantity 15 with six decimals, one letter, then the colour, with
// commas between them.
TEST(ArquivoInventarioTest, ARecordKeepsItsFieldsAtTheirPositions)
{
    struct Caso {
        RegistroInventario r;
        QString linha;
    };
    // The code is exactly 14 characters long, so it fills its field without padding, and the
    // quantity is negative.
    RegistroInventario longo{QStringLiteral("001"), QDate(2026, 12, 8), QStringLiteral("ABCDEFGHIJKLMN"), -12.5,
                             QStringLiteral("A"), true, QStringLiteral("AZ")};
    // A store of two characters is padded to three when written and trimmed when read. The empty
    // colour still leaves the last comma on the line.
    RegistroInventario semCor{QStringLiteral("01"), QDate(2026, 12, 8), QStringLiteral("P1"), 3, QStringLiteral("A"), true,
                              QString()};
    const Caso casos[] = {
        {longo, QStringLiteral("001,08/12/2026,ABCDEFGHIJKLMN,     -12,500000,A,AZ")},
        {semCor, QStringLiteral("01 ,08/12/2026,P1            ,       3,000000,A,")},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(EscreveRegistroInventario(c.r), c.linha);
        const RegistroInventario lido = LeRegistroInventario(c.linha);
        EXPECT_EQ(lido.loja, c.r.loja.trimmed());
        EXPECT_EQ(lido.produto, c.r.produto);
        EXPECT_DOUBLE_EQ(lido.quantidade, c.r.quantidade);
        EXPECT_EQ(lido.data, c.r.data);
        // The last comma alone marks a record that has a colour field, so an empty colour here
        // means the row without colour, not every row of the product.
        EXPECT_TRUE(lido.comCor);
        EXPECT_EQ(lido.cor, c.r.cor);
    }
    // An earlier installation's record of 47 characters counts every colour.
    EXPECT_FALSE(LeRegistroInventario(casos[1].linha.left(47)).comCor);
    // A date that doesn't exist, 31 February, is refused with an exception, not moved to a
    // neighbouring day.
    EXPECT_THROW(LeRegistroInventario(QStringLiteral("001,31/02/2026,P1            ,       3,000000,A")),
                 ErroArquivoMovimento);
    // With six decimals this number needs 9 + 1 + 6 = 16 characters and the field has 15. Writing
    // it must fail, since a wider field would shift the ones after it.
    longo.quantidade = 123456789;
    EXPECT_THROW(EscreveRegistroInventario(longo), ErroArquivoMovimento);
}

TEST_F(MovimentoLojaTest, TheInventoryFileCarriesEachRowsBalanceAndSetsEachRowsCount)
{
    tdb.exec("update LOJA set ARQUIVO = 'INV001.TXT' where CDLOJA = '001';"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('P1', '', '001', 10, 'A');"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('P1', 'AZ', '001', -5, 'A');"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('P2', '', '001', 1, 'A');"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('P2', 'BR', '001', 2, 'A');"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('P3', '', '001', 8, 'I');"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('P1', '', '002', 30, 'A')");
    const QString saida = local("C/SAIDA/inventario.txt");
    QDir().mkpath(local("C/SAIDA"));
    script.onForm<TFrm_RelInvent>([&](TFrm_RelInvent& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Gerar arquivo txt inventário do local: 001   -  CENTRO"));
        EXPECT_EQ(f.Dtp_Data->date(), QDate::currentDate());
        f.Dtp_Data->setFocus();
        QTest::keyClicks(f.Dtp_Data, QStringLiteral("08122026"));
        ASSERT_EQ(f.Dtp_Data->date(), QDate(2026, 12, 8));
        script.chooseFile(saida);
        f.TFrame11->TBLISTAR->click();
        f.close();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("EnviarInventarioPdv")));
    // Each colour of a product has its own line with its own balance, and a negative balance is
    // written as it is.
    EXPECT_EQ(le(saida), QByteArray("001,08/12/2026,P1            ,      10,000000,A,\r\n"
                                    "001,08/12/2026,P1            ,      -5,000000,A,AZ\r\n"
                                    "001,08/12/2026,P2            ,       1,000000,A,\r\n"
                                    "001,08/12/2026,P2            ,       2,000000,A,BR\r\n"));

    // The office reads it (with a record of an earlier installation and one of another store).
    QFile::remove(saida);
    // The import takes the name from the store's register and the folder from the program's own
    // INVENT folder, so no file is chosen in this window.
    escreve("C/TOLVAR/SISTEMA/INVENT/INV001.TXT",
            {QStringLiteral("001,07/12/2026,P1            ,       7,000000,A,"),
             QStringLiteral("001,07/12/2026,P1            ,       4,250000,A,AZ"),
             QStringLiteral("001,06/12/2026,P2            ,       3,000000,A"),
             QStringLiteral("002,07/12/2026,P1            ,      99,000000,A,"), QString(), QString()});
    // This lambda hides the fixture's file reader of the same name from here on. It runs the whole
    // import and returns the rows that have a count.
    auto le = [&] {
        script.onForm<TFrm_RecebInvent>([&](TFrm_RecebInvent& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Atualizar inventário da loja: 001   -  CENTRO"));
            script.answer(ui::Button::Yes);
            script.answer(ui::Button::Ok);
            f.TFrame11->TBLISTAR->click();
            f.close();
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("ProcessarInventarioPdv")));
        // The line of store 002 is counted and reported, but it doesn't stop the import.
        EXPECT_EQ(script.lastText(), QStringLiteral("Processo concluído com êxito.\r1 linha(s) de outra loja não foram lidas."));
        return gravado("select LOJA, CDMRC, COR, ESTFISICO, DTBALANCO from MERLOJ where ESTFISICO is not null "
                       "order by LOJA, CDMRC, COR");
    };
    // The P2 record has no colour field, so its count of 3 goes to both rows of P2, without colour
    // and BR. Each row takes the date of its own record, not one date for the file.
    const QStringList esperado{"001|P1||7|2026-12-07", "001|P1|AZ|4.25|2026-12-07", "001|P2||3|2026-12-06",
                               "001|P2|BR|3|2026-12-06"};
    EXPECT_EQ(le(), esperado);
    // Reading the same file again gives the same rows: the count is set, not added to what is
    // there.
    EXPECT_EQ(le(), esperado);

    // A line that cannot be read takes back the whole file, the lines before it too.
    escreve("C/TOLVAR/SISTEMA/INVENT/INV001.TXT",
            {QStringLiteral("001,07/12/2026,P1            ,       1,000000,A,"),
             QStringLiteral("001,31/02/2026,P2            ,       2,000000,A,")});
    script.onForm<TFrm_RecebInvent>([&](TFrm_RecebInvent& f) {
        script.answer(ui::Button::Yes);
        script.answer(ui::Button::Ok);
        f.TFrame11->TBLISTAR->click();
        f.close();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("ProcessarInventarioPdv")));
    // The error handler tells it in capitals.
    EXPECT_TRUE(script.lastText().contains(QStringLiteral("Linha 2 do arquivo"), Qt::CaseInsensitive)) << script.lastText().toStdString();
    EXPECT_TRUE(script.lastText().contains(QStringLiteral("Nada do arquivo foi gravado."), Qt::CaseInsensitive))
        << script.lastText().toStdString();
    // Neither the counts nor the balance dates have changed since the last good import.
    EXPECT_EQ(gravado("select LOJA, CDMRC, COR, ESTFISICO, DTBALANCO from MERLOJ where ESTFISICO is not null "
                      "order by LOJA, CDMRC, COR"),
              esperado);

    // A register naming a path is refused and nothing is read.
    tdb.exec("update LOJA set ARQUIVO = '..\\X.TXT' where CDLOJA = '001'");
    script.onForm<TFrm_RecebInvent>([&](TFrm_RecebInvent& f) {
        script.answer(ui::Button::Yes);
        script.answer(ui::Button::Ok);
        f.TFrame11->TBLISTAR->click();
        f.close();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("ProcessarInventarioPdv")));
    EXPECT_TRUE(script.lastText().contains(QStringLiteral("não é válido"))) << script.lastText().toStdString();
}

} // namespace
