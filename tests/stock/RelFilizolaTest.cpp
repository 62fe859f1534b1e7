// The shop-scale export from its menu entry: the three files byte for byte, the old files kept
// when there is no product or a price does not fit.
#include "tests/registers/AmbienteCadastros.h"

#include "stock/JanelasEstoque.h"
#include "stock/Unt_RelFilizola.h"
#include "core/UntFrameRelatorios.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

namespace {

class RelFilizolaTest : public AmbienteCadastros {
protected:
    RelFilizolaTest()
    {
        RegistraJanelasEstoque();
        // The export writes to c:\filizola, which the tests find under C/filizola in their own
        // root folder.
        QDir().mkpath(raiz.path() + "/C/filizola");
    }
    // A file that cannot be opened reads as a marker text, so a missing file is told apart from an
    // empty one.
    QByteArray arquivo(const char* nome)
    {
        QFile f(raiz.path() + "/C/filizola/" + nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nenhum>");
    }
    // Runs one whole export from the menu entry. The optional callback runs after the export but
    // before the window closes, while its widgets can still be read.
    void exporta(std::function<void(TFrm_RelFilizola&)> depois = {})
    {
        script.onForm<TFrm_RelFilizola>([&](TFrm_RelFilizola& r) {
            EXPECT_EQ(r.windowTitle(), "Gerar arquivo txt produtos para balança filizola ");
            // The confirmation appears during the click, so its answer is queued first.
            script.answer(ui::Button::Yes);
            r.TFrame11->TBLISTAR->click();
            if (depois)
                depois(r);
            r.TFrame11->TBFECHAR->click();
        });
        script.clearMessages();
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, "BalancaFilizola"));
        EXPECT_EQ(script.pendingForms(), 0);
    }
};

TEST_F(RelFilizolaTest, TheScaleProductsGoToTheThreeFilesByteForByte)
{
    // Two products qualify. The other two differ from them in one respect each, one not marked for
    // the scale and one inactive.
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, PRVENDA1, STATUS, TIPOPRODUTO, BALANCA) "
             "values ('2000123', 'QUEIJO MINAS', 39.9, 'A', 'P', 'S');"
             "insert into MERCAD (CDMRC, DESCRMERC, PRVENDA1, STATUS, TIPOPRODUTO, BALANCA) "
             "values ('25', 'PRESUNTO COZIDO SEM CAPA FATIADO', 1234.5, 'A', 'P', 'S');"
             "insert into MERCAD (CDMRC, DESCRMERC, PRVENDA1, STATUS, TIPOPRODUTO, BALANCA) "
             "values ('2000999', 'FORA DA BALANCA', 1, 'A', 'P', 'N');"
             "insert into MERCAD (CDMRC, DESCRMERC, PRVENDA1, STATUS, TIPOPRODUTO, BALANCA) "
             "values ('2000998', 'INATIVO', 1, 'I', 'P', 'S')");
    exporta([&](TFrm_RelFilizola& r) {
        // The code loses its first digit and is padded to six, so 25 becomes 000005. The
        // description is cut or padded to 22 characters, and the price is written in cents over
        // seven digits: 1234.5 becomes 0123450.
        EXPECT_EQ(r.memoCad->toPlainText(), "000123PQUEIJO MINAS          0003990\n000005PPRESUNTO COZIDO SEM CA0123450\n");
    });
    EXPECT_EQ(script.messages().front().message.text,
              "Confirma a exportação dos Produtos para Balanca Filizola?\rPasta destino = c:\\filizola\\\r");
    EXPECT_EQ(script.lastText(), "Exportacao de Produtos para Balanca Encerrada\rDestino = c:\\filizola\\cadtxt.txt\r"
                                 "Verifique sistema na Balanca");
    // The memo shows the same lines with a bare \n, while the file needs \r\n, hence the separate
    // byte comparison.
    EXPECT_EQ(arquivo("cadtxt.txt"),
              "000123PQUEIJO MINAS          0003990\r\n000005PPRESUNTO COZIDO SEM CA0123450\r\n");
    EXPECT_EQ(arquivo("setortxt.txt"), "FRIOS       000123001000\r\nFRIOS       000005002000\r\n");
    EXPECT_EQ(arquivo("rec_ass.txt"), "FRIOS       000123000123KG    @\r\nFRIOS       000005000005KG    @\r\n");

    // A price the field cannot hold is told, and the files already there stay.
    tdb.exec("update MERCAD set PRVENDA1 = 100000 where CDMRC = '25'");
    // 100000 is 10000000 in cents, eight digits for a field of seven. The cheese still fits, but
    // one bad price must leave the whole file as it was.
    const QByteArray antes = arquivo("cadtxt.txt");
    exporta();
    EXPECT_TRUE(script.lastText().contains("não cabe no arquivo da balança")) << script.lastText().toStdString();
    EXPECT_EQ(arquivo("cadtxt.txt"), antes);

    // Without scale products nothing is deleted.
    tdb.exec("update MERCAD set BALANCA = 'N'");
    exporta();
    EXPECT_EQ(script.lastText(), "Não foram encontrados Produtos.");
    EXPECT_EQ(arquivo("cadtxt.txt"), antes);
}

} // namespace
