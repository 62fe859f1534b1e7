// The product exchange file: the export of the marked products of the current store checked byte
// for byte against records built from the layout, that file read back into a second database, and
// the import of a file with a bad record, which is listed while the others are imported.
#include "tests/registers/AmbienteCadastros.h"

#include "core/UnitTelaCampo.h"
#include "core/UntFrameRelatorios.h"
#include "platform/ReportText.h"
#include "products/Produtos.h"
#include "products/TabelasProdutos.h"
#include "products/Unt_Recebprod.h"
#include "products/Unt_RelMercad.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>

namespace {

// One field of the layout: its first position (from 1), its width and its value.
struct CampoLayout {
    // Counted from 1 as in the layout table, so `RegistroDoLayout` subtracts 1 to get the byte
    // offset.
    int inicio;
    // Width in bytes, which equals characters only because the values are in a single-byte
    // encoding.
    int largura;
    // A shorter value is padded with blanks on the right. An empty one still has to be listed, or
    // its positions would keep the filler commas.
    QByteArray valor;
};

// A record laid out field by field, commas at the positions between the fields.
QByteArray RegistroDoLayout(const QList<CampoLayout>& campos)
{
    // Starts as a full-width row of commas. Positions that no field covers keep theirs: with
    // fields at 1-14 and 16-75, the byte at 15 stays a comma.
    QByteArray r(kLarguraRegistroTrocaProduto, ',');
    for (const CampoLayout& c : campos) {
        // `leftJustified` does not cut a value that is too long, so the replacement would lengthen
        // the record and push every later field out of place. The failure message gives the
        // field's first position.
        EXPECT_LE(c.valor.size(), c.largura) << c.inicio;
        // Replaces exactly as many bytes as it removes, so the record keeps its length and the
        // fields can come in any order. {77, 3, "UN"} writes "UN" and one blank at offsets 76 to
        // 78.
        r.replace(c.inicio - 1, c.largura, c.valor.leftJustified(c.largura, ' '));
    }
    return r;
}

// Numbers sit at the right of their 15 positions, unlike text: "1234,50" has 7 characters and gets
// 8 blanks in front. Being already 15 wide, it passes through the left-justification of
// `RegistroDoLayout` unchanged.
QByteArray Direita(const char* valor)
{
    return QByteArray(valor).rightJustified(15, ' ');
}

class TrocaProdutosTest : public AmbienteCadastros {
protected:
    // Puts both sides of the exchange in place: the windows that the menu entries open, the
    // current store 002, and the rows to export. SEQPROD 1041 makes 1042 the first code an import
    // gives out.
    TrocaProdutosTest()
    {
        RegistraJanelasTabelasProdutos();
        // The combo is left with a single entry, so store 002 is the current one. The window
        // titles repeat its text, and its number selects the exported rows and the store of the
        // imported ones.
        principal->ComboEmpresa->clear();
        principal->ComboEmpresa->addItem(QStringLiteral("002   -  LOJA DOIS"));
        // TEXTO is the file name that `arquivoRecepcao` must write to. The two rates are the rows
        // that the rate lookup is later expected to count.
        tdb.exec("insert into CONFIG (SEQPROD, TEXTO) values (1041, 'PRODS.TXT');"
                 "insert into ALIQUOTA (CODIGO, PERCENTUAL) values ('II', 0);"
                 "insert into ALIQUOTA (CODIGO, PERCENTUAL) values ('T1', 18)");
        // 10: two packagings in store 002 (and one in 001), a description of 70 characters, a tax row.
        tdb.exec(QString::fromUtf8(
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND, CDMRCFRN, MARCA, GRUPO, CDSET, CDSGRUP, EXERCITO, CIVIL,"
            " FEDERAL, ONU, ONUSUB, STATUS, TIPOPRODUTO, PRCD) values ('10', 'CAIXA DE PAPELÃO REFORÇADA"
            " COM TAMPA E ALÇA LATERAL PARA MUDANÇAS 40X3', 'UN', 'FAB-10', 'M', 'G01', 'S01', 'SG1',"
            " 'N', 'S', 'N', 'ONU1', 'ONU1A', 'A', 'P', 'X');"
            "insert into IMPOSTOMERC (CDMRC, TIPOSUBST, ORIGMERC, ESPECIETRIB, TRIBIPI, CLASSIPI, ESPECIECOFINS,"
            " TIPOPIS, NCM, ICMSMOD) values ('10', 'T', '0', '00 ', '5', 'C', '01', '01', '48191000', '3');"
            "insert into MERLOJ (CDMRC, COR, LOJA, PRUNIT, PRBASE, SDATEST) values ('10', 'UN', '002', 1234.5, 2000, 3);"
            "insert into MERLOJ (CDMRC, COR, LOJA, PRUNIT, PRBASE, SDATEST) values ('10', 'CX12', '002', 14000, 21000.75, 1.5);"
            "insert into MERLOJ (CDMRC, COR, LOJA, PRUNIT, PRBASE, SDATEST) values ('10', 'UN', '001', 9, 9, 9);"
            // 20: no tax row.
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND, STATUS, TIPOPRODUTO, PRCD) values ('20', 'FITA', 'RL', 'A', 'P', 'X');"
            "insert into MERLOJ (CDMRC, COR, LOJA, PRUNIT, PRBASE, SDATEST) values ('20', 'RL', '002', 0.1, 0.25, 0);"
            // Not exported: unmarked, inactive, raw material, only in another store.
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, PRCD) values ('30', 'SEM MARCA', 'A', 'P', '');"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, PRCD) values ('31', 'INATIVO', 'I', 'P', 'X');"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, PRCD) values ('32', 'MATERIA', 'A', 'M', 'X');"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, PRCD) values ('33', 'OUTRA LOJA', 'A', 'P', 'X');"
            "insert into MERLOJ (CDMRC, COR, LOJA) values ('30', 'UN', '002');"
            "insert into MERLOJ (CDMRC, COR, LOJA) values ('31', 'UN', '002');"
            "insert into MERLOJ (CDMRC, COR, LOJA) values ('32', 'UN', '002');"
            "insert into MERLOJ (CDMRC, COR, LOJA) values ('33', 'UN', '001')"));
    }

    // The export through the menu entry into `arquivo`, with the rate code typed when given.
    void exporta(const QString& arquivo, const QString& aliquota = QString())
    {
        // The handler is queued before the menu entry runs, because it has to be waiting when the
        // window opens.
        script.onForm<TFrm_RelMercad>([&](TFrm_RelMercad& w) {
            EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Gerar arquivo txt produtos do local: 002   -  LOJA DOIS"));
            if (!aliquota.isEmpty()) {
                w.RgAliqNao->setChecked(true);
                w.Edt_Aliq->setText(aliquota);
            }
            // The file choice is scripted before the click, since the export asks for the file
            // while TBLISTAR is being handled.
            script.chooseFile(arquivo);
            w.TFrame11->TBLISTAR->click();
            w.TFrame11->TBFECHAR->click();
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("EnviarProdutos")));
        // Shows that the window did open. Without this, a menu entry that opened nothing would
        // skip the expectations inside the handler unnoticed.
        EXPECT_EQ(script.pendingForms(), 0);
        // Deferred deletions otherwise wait for the event loop. Delivering them here removes any
        // window released that way before the same test opens another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opened without the text flag, so CR LF pairs arrive as they are on disk. A file that cannot
    // be opened fails the expectation and gives an empty array.
    static QByteArray le(const QString& arquivo)
    {
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        return f.readAll();
    }

    // The record of product 10 in a packaging, from the layout table.
    static QByteArray registro10(const QByteArray& aliquota, const QByteArray& cor, const char* custo,
                                 const char* estoque, const char* venda)
    {
        // The stored description has 70 characters and the export keeps the first 59, leaving the
        // last of the field's 60 positions blank. Latin-1 gives the same bytes as Windows-1252 for
        // the accented letters used here.
        const QByteArray descricao = QString::fromUtf8("CAIXA DE PAPELÃO REFORÇADA COM TAMPA E ALÇA LATERAL PARA MU")
                                         .toLatin1();
        // `custo` is PRUNIT, `estoque` is SDATEST and `venda` is PRBASE of the packaging's MERLOJ
        // row; the rest is the same for both packagings. Since the numbers contain decimal commas,
        // a record can only be read by position, not by splitting it at commas.
        return RegistroDoLayout({{1, 14, "10"}, {16, 60, descricao}, {77, 3, "UN"}, {81, 25, "FAB-10"},
                                 {107, 2, aliquota}, {110, 3, "002"}, {114, 15, Direita(custo)},
                                 {130, 15, Direita(estoque)}, {146, 1, "I"}, {148, 1, "T"}, {150, 1, "0"},
                                 {152, 3, "00 "}, {156, 1, "5"}, {158, 1, "C"}, {160, 2, "01"}, {163, 2, "01"},
                                 {166, 8, "48191000"}, {175, 1, "3"}, {177, 7, ""}, {185, 1, ""}, {187, 10, cor},
                                 {198, 30, "M"}, {229, 3, "G01"}, {233, 3, "S01"}, {237, 3, "SG1"}, {241, 1, "N"},
                                 {243, 1, "S"}, {245, 1, "N"}, {247, 10, "ONU1"}, {258, 10, "ONU1A"},
                                 {269, 15, Direita(venda)}});
    }
    static QByteArray registro20(const QByteArray& aliquota)
    {
        // Every field with no value in the database is expected as blanks, the tax fields
        // included, since product 20 has no IMPOSTOMERC row. Prices carry two decimals and the
        // stock six, so 0.1 becomes "0,10" and 0 becomes "0,000000".
        return RegistroDoLayout({{1, 14, "20"}, {16, 60, "FITA"}, {77, 3, "RL"}, {81, 25, ""}, {107, 2, aliquota},
                                 {110, 3, "002"}, {114, 15, Direita("0,10")}, {130, 15, Direita("0,000000")},
                                 {146, 1, "I"}, {148, 1, ""}, {150, 1, ""}, {152, 3, ""}, {156, 1, ""}, {158, 1, ""},
                                 {160, 2, ""}, {163, 2, ""}, {166, 8, ""}, {175, 1, ""}, {177, 7, ""}, {185, 1, ""},
                                 {187, 10, "RL"}, {198, 30, ""}, {229, 3, ""}, {233, 3, ""}, {237, 3, ""},
                                 {241, 1, ""}, {243, 1, ""}, {245, 1, ""}, {247, 10, ""}, {258, 10, ""},
                                 {269, 15, Direita("0,25")}});
    }
    static QByteArray arquivoEsperado(const QByteArray& aliquota)
    {
        // Records come by product code and then by packaging, so CX12 precedes UN although UN was
        // inserted first. The row of product 10 in store 001 is absent, and the last record ends
        // in CR LF too.
        return registro10(aliquota, "CX12", "14000,00", "1,500000", "21000,75") + "\r\n" +
               registro10(aliquota, "UN", "1234,50", "3,000000", "2000,00") + "\r\n" + registro20(aliquota) + "\r\n";
    }

    // Writes the import's file where the import reads it (the name kept in CONFIG.TEXTO).
    QString arquivoRecepcao(const QByteArray& conteudo)
    {
        const QString pasta = caminhos::local(QStringLiteral("C:\\TOLVAR\\TODASEMPRESAS\\RECEP\\"));
        // Opening a file for writing does not create missing folders, so the path is made first.
        QDir().mkpath(pasta);
        const QString arquivo = caminhos::local(QStringLiteral("C:\\TOLVAR\\TODASEMPRESAS\\RECEP\\PRODS.TXT"));
        QFile f(arquivo);
        // Truncates a file left by an earlier call. The local QFile flushes and closes on return,
        // so the content is complete on disk before `importa` runs.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return arquivo;
    }

    // The import through the menu entry, its question answered Yes.
    void importa()
    {
        script.onForm<TFrm_Recebprod>([&](TFrm_Recebprod& w) {
            EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Incluir produtos na Pardumix: 002   -  LOJA DOIS"));
            // The answer has to be queued before the click, because the question appears while the
            // click is being handled.
            script.answer(ui::Button::Yes);
            w.TFrame11->TBLISTAR->click();
            w.TFrame11->TBFECHAR->click();
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("ReceberProdutos")));
        EXPECT_EQ(script.pendingForms(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(TrocaProdutosTest, ExportWritesOneRecordPerPackagingByteForByte)
{
    const QString arquivo = raiz.filePath("produtos.txt");
    exporta(arquivo);
    // A new file is written without a question or a closing message, so no text at all may have
    // been shown.
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('\n').toStdString();
    const QByteArray bytes = le(arquivo);
    // With no rate typed, the two positions of the rate are blank.
    EXPECT_EQ(bytes, arquivoEsperado("  "));
    // Splitting at LF leaves the CR on each record, hence 283 + 1 bytes, and an empty piece after
    // the last line end, which is skipped.
    for (const QByteArray& linha : bytes.split('\n'))
        if (!linha.isEmpty())
            EXPECT_EQ(linha.size(), kLarguraRegistroTrocaProduto + 1);   // and the CR
    // The literal is split after \xC7 because a hex escape takes in all the hex digits that
    // follow, and A, D and A are hex digits. \xC3 needs no split, as O is not one.
    EXPECT_TRUE(bytes.contains("PAPEL\xC3O REFOR\xC7" "ADA")) << "Windows-1252";

    // A rate code typed in the window: two characters, every later field in its place. An
    // existing file is replaced only after the question.
    script.answer(ui::Button::Yes);
    // The typed "t1x" has to come out as "T1": put in capitals and cut to the field's two
    // positions.
    exporta(arquivo, QStringLiteral("t1x"));
    EXPECT_EQ(le(arquivo), arquivoEsperado("T1"));
    EXPECT_EQ(script.texts().value(0),
              QString::fromUtf8("Atenção esse arquivo já exite deseja substituir?\r\r") + arquivo);
}

TEST_F(TrocaProdutosTest, NothingMarkedIsSaidAndNoFileIsWritten)
{
    // Removes the mark from every product, which leaves the export with no rows. No file choice is
    // scripted, as the message is expected instead of a file.
    tdb.exec("update MERCAD set PRCD = ''");
    const QString arquivo = raiz.filePath("vazio.txt");
    script.onForm<TFrm_RelMercad>([&](TFrm_RelMercad& w) {
        w.TFrame11->TBLISTAR->click();
        w.TFrame11->TBFECHAR->click();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("EnviarProdutos")));
    EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8("Não foram encontrados Produtos.")});
    EXPECT_FALSE(QFile::exists(arquivo));
}

TEST_F(TrocaProdutosTest, TheExportedFileImportedIntoASecondDatabaseGivesTheSameProducts)
{
    const QString arquivo = raiz.filePath("produtos.txt");
    exporta(arquivo);
    // The lines keep their CR and the list ends with an empty string, so the import has to cope
    // with both.
    const QStringList linhas = report::fromWindows1252(le(arquivo)).split('\n');

    TestDatabase segunda;
    // The receiving database starts with nothing but the sequence: no products and no rates.
    segunda.exec("insert into CONFIG (SEQPROD) values (1041)");
    const ResultadoRecebimento r = RecebeProdutos(segunda.db(), linhas, "005", "BIA");
    EXPECT_TRUE(r.falhas.isEmpty());
    // Each record becomes a product of its own. The two packagings of product 10 arrive as two
    // products, so two exported products give three codes.
    EXPECT_EQ(r.codigos, (QStringList{"1042", "1043", "1044"}));

    // Turns each row into one string with its fields joined by '|', so that results from either
    // database can be compared as plain lists.
    const auto linhasDe = [](Database& db, const QString& sql) {
        Query q(db);
        q.setSql(sql);
        QStringList out;
        for (q.open(); !q.eof(); q.next()) {
            QStringList campos;
            for (int i = 0; i < q.fieldCount(); ++i)
                campos << q.field(i).asString();
            out << campos.join('|');
        }
        return out;
    };
    // Codes, stores and stock are left out because the import changes them, and the description is
    // compared only up to the 59 characters exported. The codes differ between the databases, so
    // the order comes from PRUNIT, whose values 14000, 1234.5 and 0.1 are distinct.
    const QString produtos = QString::fromUtf8(
        "select substring(M.DESCRMERC from 1 for 59), M.CDUND, M.CDMRCFRN, L.COR, L.PRUNIT, L.PRBASE,"
        " I.TIPOSUBST, I.ORIGMERC, I.TRIBIPI, I.CLASSIPI, I.ESPECIECOFINS, I.TIPOPIS, I.NCM, I.ICMSMOD"
        " from MERCAD M join MERLOJ L on L.CDMRC = M.CDMRC left join IMPOSTOMERC I on I.CDMRC = M.CDMRC"
        " where %1 order by L.PRUNIT desc");
    auto primeira = tdb.connectAgain();
    const QStringList origem = linhasDe(*primeira, produtos.arg("M.PRCD = 'X' and L.LOJA = '002' and M.STATUS = 'A' and M.TIPOPRODUTO = 'P'"));
    // Stops the test if the source query finds nothing; otherwise two empty lists would compare as
    // equal.
    ASSERT_EQ(origem.size(), 3);
    // A product without a tax row gets one of blanks.
    EXPECT_EQ(linhasDe(segunda.db(), produtos.arg("1 = 1")), origem);
    // New, inactive sale products of the importing store, stock 0, each with its audit row.
    EXPECT_EQ(linhasDe(segunda.db(), "select M.CDMRC, M.STATUS, M.TIPOPRODUTO, M.USUARIO, L.LOJA, L.STATUS, L.SDATEST,"
                                     " L.USUARIO from MERCAD M join MERLOJ L on L.CDMRC = M.CDMRC order by M.CDMRC"),
              (QStringList{"1042|I|P|BIA|005|I|0|BIA", "1043|I|P|BIA|005|I|0|BIA", "1044|I|P|BIA|005|I|0|BIA"}));
    EXPECT_EQ(linhasDe(segunda.db(), "select TELA, OBS from USUARIOFEZ order by OBS"),
              (QStringList{QString::fromUtf8("Importar produtos|Importou o produto nº 1042"),
                           QString::fromUtf8("Importar produtos|Importou o produto nº 1043"),
                           QString::fromUtf8("Importar produtos|Importou o produto nº 1044")}));
}

TEST_F(TrocaProdutosTest, AnImportWithACodeAlreadyTakenImportsEveryRecordUnderTheFreeCodes)
{
    const QString arquivo = raiz.filePath("produtos.txt");
    exporta(arquivo);
    const QStringList linhas = report::fromWindows1252(le(arquivo)).split('\n');

    // The next number was typed as a code in the product editor.
    TestDatabase segunda;
    segunda.exec("insert into CONFIG (SEQPROD) values (1041);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('1042', 'DIGITADO NO CADASTRO', 'A')");
    const ResultadoRecebimento r = RecebeProdutos(segunda.db(), linhas, "005", "BIA");
    EXPECT_TRUE(r.falhas.isEmpty()) << (r.falhas.isEmpty() ? std::string() : r.falhas.first().motivo.toStdString());
    // The sequence stands at 1041, but 1042 is occupied. The import moves on to 1043 instead of
    // failing the first record, and the later records follow from there.
    EXPECT_EQ(r.codigos, (QStringList{"1043", "1044", "1045"}));
    Query q(segunda.db());
    q.setSql("select DESCRMERC from MERCAD where CDMRC = '1042'");
    q.open();
    // The product that already held the code must keep its data.
    EXPECT_EQ(q.field(0).asString(), "DIGITADO NO CADASTRO");
}

TEST_F(TrocaProdutosTest, ImportListsTheBadRecordsAndImportsTheOthers)
{
    const QByteArray bom = registro20("  ");
    QByteArray custoRuim = bom;
    // Offset 113 is position 114, the cost. The replacement is also 15 bytes wide, so the record
    // keeps its length and only the number is wrong.
    custoRuim.replace(113, 15, Direita("12,3X"));
    const QByteArray curto = bom.left(200);
    const QString arquivo = arquivoRecepcao(bom + "\r\n\r\n" + custoRuim + "\r\n" + curto + "\r\n" + bom + "\r\n");
    importa();
    ASSERT_EQ(script.texts().size(), 2);   // the question and the list
    const QString lista = script.texts().at(1);
    EXPECT_TRUE(lista.startsWith("2 produto(s) importado(s).")) << lista.toStdString();
    EXPECT_TRUE(lista.contains(QString::fromUtf8("Linha 3: o custo \"12,3X\" não é um número."))) << lista.toStdString();
    EXPECT_TRUE(lista.contains(QString::fromUtf8("Linha 4: o registro tem 200 caracteres, e não 283."))) << lista.toStdString();
    // The success sentence must not appear when some records failed.
    EXPECT_FALSE(lista.contains(QString::fromUtf8("êxito")));
    // Codes are compared as text, so the range '1000' to '2' takes in 1042 and 1043 but leaves out
    // the constructor's '10', '20' and '30' to '33'. The consecutive codes show that the bad
    // records used up no number.
    EXPECT_EQ(gravado("select M.CDMRC, L.LOJA from MERCAD M join MERLOJ L on L.CDMRC = M.CDMRC where M.CDMRC > '1000'"
                      " and M.CDMRC < '2' order by 1"),
              (QStringList{"1042|002", "1043|002"}));
    // The file read is not left to be imported again; the failed records wait in the renamed one.
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(QFile::exists(arquivo + ".lido"));
}

TEST_F(TrocaProdutosTest, ASuccessfulImportRemovesTheFileItRead)
{
    const QString arquivo = arquivoRecepcao(registro20("  ") + "\r\n");
    importa();
    EXPECT_EQ(script.texts(), (QStringList{"Deseja iniciar o processo ?", QString::fromUtf8("Processo concluído com êxito.")}));
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(gravado("select CDMRC, DESCRMERC from MERCAD where CDMRC = '1042'"), QStringList{"1042|FITA"});

    // No file: said in Portuguese, nothing written.
    script.clearMessages();
    // The first import removed the file, so this second run finds none.
    importa();
    // Entry 0 is the question, which is asked before the file is read. The message shows the path
    // in its Windows form, not the local one used on disk.
    EXPECT_EQ(script.texts().value(1),
              QString::fromUtf8("Não foi possível ler o arquivo C:\\TOLVAR\\TODASEMPRESAS\\RECEP\\PRODS.TXT."));
    // Six products from the constructor plus the one imported above; the failed run adds none.
    EXPECT_EQ(gravado("select count(*) from MERCAD"), QStringList{"7"});
}

TEST_F(TrocaProdutosTest, TheProductListSendsAndReceivesThroughTheExchangeWindows)
{
    naLista<TFrm_Produtos>(QStringLiteral("Produtos"), [&](TFrm_Produtos& l) {
        // Handlers are nested in the order the windows open: each one is queued just before the
        // click that opens its window.
        script.onForm<TFrm_RelMercad>([&](TFrm_RelMercad& w) {
            EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Gerar arquivo txt produtos do local: 002   -  LOJA DOIS"));
            EXPECT_EQ(w.TFrame11->Label1->text(), QStringLiteral("Gerar arquivo txt produtos  "));
            // The rate code's lookup: the rates, without "Incluir".
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_EQ(t.windowTitle(), QStringLiteral("ALIQUOTAS"));
                EXPECT_FALSE(t.spdIncluir->isVisibleTo(&t));
                EXPECT_EQ(t.IBQuery1->recordCount(), 2);
                // Moves the lookup to the T1 row, since `Escolha` takes the current row and its
                // code then goes into the rate field.
                EXPECT_TRUE(t.IBQuery1->locate(t.CampoChave, QStringLiteral("T1")));
                t.Escolha();
            });
            QTest::mouseClick(w.btnBtnProduto, Qt::LeftButton);
            EXPECT_EQ(w.Edt_Aliq->text(), QStringLiteral("T1"));
            w.TFrame11->TBFECHAR->click();
        });
        QTest::mouseClick(l.BitBtn7, Qt::LeftButton);
        script.onForm<TFrm_Recebprod>([&](TFrm_Recebprod& w) {
            EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Incluir produtos na Pardumix: 002   -  LOJA DOIS"));
            EXPECT_EQ(w.TFrame11->Label1->text(), QStringLiteral("Incluir produtos na Pardumix "));
            w.TFrame11->TBFECHAR->click();
        });
        QTest::mouseClick(l.BitBtn8, Qt::LeftButton);
        // Both exchange windows were opened from the list, and closed without exporting or
        // importing anything.
        EXPECT_EQ(script.pendingForms(), 0);
        l.close();
    });
}

TEST_F(TrocaProdutosTest, ARecordThatFailsMidwayLeavesNothingOfItAndTheOthersAreImported)
{
    // The database refuses the tax row of one record, after its product and store rows were written.
    tdb.exec("create exception E_RECUSA_IMPOSTO 'imposto recusado';"
             "set term ^ ;"
             "create trigger T_RECUSA_IMPOSTO for IMPOSTOMERC before insert as begin"
             " if (new.NCM = '99999999') then exception E_RECUSA_IMPOSTO; end^"
             "set term ; ^");
    QByteArray recusado = registro20("  ");
    // Offset 165 is position 166, the 8-character NCM, set to the one value the trigger refuses.
    // The record is otherwise valid, so it passes the format checks and fails only in the
    // database.
    recusado.replace(165, 8, "99999999");
    arquivoRecepcao(registro20("  ") + "\r\n" + recusado + "\r\n" + registro20("  ") + "\r\n");
    importa();
    ASSERT_EQ(script.texts().size(), 2);
    EXPECT_TRUE(script.texts().at(1).startsWith("2 produto(s) importado(s).")) << script.texts().at(1).toStdString();
    EXPECT_TRUE(script.texts().at(1).contains("Linha 2:")) << script.texts().at(1).toStdString();
    // Its number went back with it: the two products imported take the next two numbers.
    EXPECT_EQ(gravado("select M.CDMRC, L.LOJA, I.NCM from MERCAD M join MERLOJ L on L.CDMRC = M.CDMRC"
                      " left join IMPOSTOMERC I on I.CDMRC = M.CDMRC where M.CDMRC > '1000' and M.CDMRC < '2' order by 1"),
              (QStringList{"1042|002|", "1043|002|"}));
    EXPECT_EQ(gravado("select count(*) from MERCAD where CDMRC = '1044'"), QStringList{"0"});
    // One audit row for each product imported, and none left by the refused record.
    EXPECT_EQ(gravado("select count(*) from USUARIOFEZ"), QStringList{"2"});
    // SEQPROD holds the last number used: 1041 plus the two products that were kept.
    EXPECT_EQ(gravado("select SEQPROD from CONFIG"), QStringList{"1043"});
}

} // namespace
