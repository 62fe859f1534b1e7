// The shop scale's three files: the scale code, price and running number of a line, the files of
// the product list's export checked byte for byte, and failures that leave the old files whole.
#include "tests/registers/AmbienteCadastros.h"

#include "products/ArquivosBalanca.h"
#include "products/Produtos.h"
#include "products/TabelasProdutos.h"

#include <QDir>
#include <QFile>

namespace {

// Checks the scale export from its separate rules up to the finished files. Two plain tests pass
// values straight to the functions for the code, the price, the running number and the line
// layout; the ArquivosBalancaTest cases go through the product list's export button and read the
// files back as bytes. The fixture fills groups, units and products and makes the destination
// folder; escreveAntigos puts known content there, exporta answers the question and clicks, and
// arquivo reads the result. The old content has to be in place before a refused or failed export,
// or nothing would show that it was left alone.
TEST(ArquivosBalancaRegras, ScaleCodePriceAndRunningNumber)
{
    // The part picked is filled with zeros on the left to six digits. In 123452 the leading 2 is
    // dropped after the cut, not before: 2345, then 345, then 000345.
    const struct {
        const char* cdmrc;
        const char* codigo;
    } codigos[] = {
        {"12345", "001234"},           // the four characters before the last one
        {"2123", "000123"},            // a leading "2" is dropped
        {"123", "000123"},
        {"7891234567890", "006789"},   // 13 characters: its characters 9 to 12
        {"2987654321012", "009876"},   // 13 beginning with "2": its characters 2 to 5
        {"123452", "000345"},          // characters 1 to 4 begin with "2": that one is dropped too
    };
    for (const auto& c : codigos)
        EXPECT_EQ(CodigoBalancaProduto(QString::fromLatin1(c.cdmrc)), QString::fromLatin1(c.codigo)) << c.cdmrc;

    const struct {
        // Thousandths are rounded to cents, a half going up: 12505 is 12.505 and gives 1251. Seven
        // digits hold cents, so 99999.990 fills the field and 100000.000 would need an eighth.
        qint64 milesimos;
        const char* texto;   // null: does not fit
    } precos[] = {
        {12500, "0001250"},   {1234500, "0123450"},   // no thousands separator in the field
        {12505, "0001251"},   {0, "0000000"},         {99999990, "9999999"},
        {100000000, nullptr}, {-1000, nullptr},
    };
    for (const auto& p : precos) {
        const std::optional<QString> texto = PrecoBalanca(Decimal(p.milesimos, 3));
        if (p.texto)
            EXPECT_EQ(texto, QString::fromLatin1(p.texto)) << p.milesimos;
        else
            EXPECT_FALSE(texto.has_value()) << p.milesimos;
    }

    // Each number is made from the one before it, starting from 0. List positions count from 0, so
    // position 63 is the 64th item; the numbers 64 and 168 are passed over, which puts the 167th
    // item two ahead of its place.
    QList<int> indices;
    for (int i = 0, n = 0; i < 170; ++i)
        indices << (n = ProximoIndiceBalanca(n));
    EXPECT_EQ(indices.mid(61, 4), (QList<int>{62, 63, 65, 66}));       // the 64th item gets 65
    EXPECT_EQ(indices.mid(164, 4), (QList<int>{166, 167, 169, 170}));  // the 167th gets 169
}

TEST(ArquivosBalancaRegras, TheStockLayoutEndsTheItemLineAfterThePrice)
{
    QString erro;
    // The scale code comes in with the item and is written as given, not worked out from the
    // product code beside it.
    const auto c = MontaArquivosBalanca({{"2000123", "000123", "QUEIJO MINAS", Decimal(39900, 3), "FRIOS", "KG"}},
                                        LinhaItemBalanca::SemBrancosNoFim, &erro);
    ASSERT_TRUE(c.has_value()) << erro.toStdString();
    // Six digits of code, the letter P, the description filled to 22 places and seven digits of
    // price: 39900 thousandths become 0003990.
    EXPECT_EQ(c->cadtxt, QByteArray("000123PQUEIJO MINAS          0003990\r\n"));
    // The section is filled to 12 places, then come the code, the running number 001 and 000.
    EXPECT_EQ(c->setortxt, QByteArray("FRIOS       000123001000\r\n"));
    // The code stands twice here, and the unit is filled to six places before the @.
    EXPECT_EQ(c->recAss, QByteArray("FRIOS       000123000123KG    @\r\n"));
}

class ArquivosBalancaTest : public AmbienteCadastros {
protected:
    ArquivosBalancaTest()
    {
        RegistraJanelasTabelasProdutos();
        // The tests read and write at this local path, while the messages still quote the folder
        // as the user knows it.
        pasta = caminhos::local(QString::fromLatin1(kPastaBalancaProdutos));
        // The export does not make the folder itself: without it, it stops with a message, as the
        // failure test shows.
        QDir().mkpath(pasta);
        // Three products reach the files: 12345, 2123 and 2124. The others each miss one
        // condition, so a condition lost from the export's query would add a line to the files.
        tdb.exec(QString::fromUtf8(
            "insert into GRUPO (CDGRUPO, DESCRGRUPO, EXPORTABALANCA) values ('G1', 'FRIOS E LATICINIOS', 'S');"
            "insert into GRUPO (CDGRUPO, DESCRGRUPO, EXPORTABALANCA) values ('G2', 'AÇOUGUE', 'S');"
            "insert into GRUPO (CDGRUPO, DESCRGRUPO, EXPORTABALANCA) values ('G3', 'BAZAR', 'N');"
            "insert into UNIDADE (CDUND, DESCRUND) values ('KG', 'KG');"
            "insert into UNIDADE (CDUND, DESCRUND) values ('UN', 'UNIDADE');"
            "insert into MERCAD (CDMRC, DESCRMERC, CDGRUPO, CDUND, PRVENDA1, STATUS, TIPOPRODUTO) values"
            " ('12345', 'QUEIJO MUÇARELA FATIADO ESPECIAL', 'G1', 'KG', 39.9, 'A', 'P');"
            "insert into MERCAD (CDMRC, DESCRMERC, CDGRUPO, CDUND, PRVENDA1, STATUS, TIPOPRODUTO) values"
            " ('2123', 'PICANHA', 'G2', 'KG', 1234.5, 'A', 'P');"
            // Its own unit is not KG, its parent's is.
            "insert into MERCAD (CDMRC, DESCRMERC, CDGRUPO, CDUND, CDMRCPAI, PRVENDA1, STATUS, TIPOPRODUTO) values"
            " ('2124', 'PICANHA PEÇA', 'G2', 'UN', '2123', 0.5, 'A', 'P');"
            // Not exported: sold by the unit, inactive, a group not marked, a missing group.
            "insert into MERCAD (CDMRC, DESCRMERC, CDGRUPO, CDUND, PRVENDA1, STATUS, TIPOPRODUTO) values"
            " ('300', 'IOGURTE', 'G1', 'UN', 3, 'A', 'P');"
            "insert into MERCAD (CDMRC, DESCRMERC, CDGRUPO, CDUND, PRVENDA1, STATUS, TIPOPRODUTO) values"
            " ('301', 'PRESUNTO', 'G1', 'KG', 30, 'I', 'P');"
            "insert into MERCAD (CDMRC, DESCRMERC, CDGRUPO, CDUND, PRVENDA1, STATUS, TIPOPRODUTO) values"
            " ('302', 'PREGO', 'G3', 'KG', 20, 'A', 'P');"
            "insert into MERCAD (CDMRC, DESCRMERC, CDGRUPO, CDUND, PRVENDA1, STATUS, TIPOPRODUTO) values"
            " ('303', 'AVULSO', 'G9', 'KG', 20, 'A', 'P')"));
    }

    QByteArray arquivo(const char* nome) const
    {
        QFile f(QDir(pasta).filePath(QString::fromLatin1(nome)));
        // A missing file gives a marker instead of empty bytes, so that a test expecting an empty
        // file fails when none was written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    void escreveAntigos()
    {
        for (const char* nome : {kArquivoItensBalanca, kArquivoSetoresBalanca, kArquivoReceitasBalanca}) {
            QFile f(QDir(pasta).filePath(QString::fromLatin1(nome)));
            // A fatal check in a helper leaves the helper only; the calling test goes on.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("antigo\r\n");
        }
    }
    // The export from the product list, the question answered with `resposta`.
    void exporta(ui::Button resposta)
    {
        naLista<TFrm_Produtos>(QStringLiteral("Produtos"), [&](TFrm_Produtos& l) {
            // The answer is queued before the click, because the question comes up while click()
            // is still running.
            script.answer(resposta);
            l.btnExportar->click();
            l.close();
        });
    }
    QString pasta;
};

TEST_F(ArquivosBalancaTest, TheProductListWritesTheThreeFilesByteForByte)
{
    escreveAntigos();
    exporta(ui::Button::Yes);
    // Fatal, since the next line indexes the list: the question and the closing message must both
    // be there.
    ASSERT_GE(script.messages().size(), 2u);
    const ui::Message& pergunta = script.messages()[0].message;
    EXPECT_EQ(pergunta.title, QString::fromUtf8("Exporta para Balança"));
    EXPECT_EQ(pergunta.defaultButton, ui::Button::No);
    EXPECT_EQ(pergunta.text, QString::fromUtf8(
        "Confirma exportacao de Produtos para Balanca Filizola?\rPasta destino = c:\\filizola\\tsc\\\r"
        "Serão exportados grupos marcados com \"S\" no\rcadastro de Grupos e que tenham a unidade como KG\r"
        "Total de itens no estoque: 6\rTotal de itens a exportar: 4"));
    EXPECT_EQ(script.lastText(), QStringLiteral("Exportacao de Produtos para Balanca Encerrada\rDestino = "
                                                "c:\\filizola\\tsc\\cadtxt.txt\rVerifique sistema na Balanca"));

    // 12345 -> 001234, 2123 -> 000123, 2124 -> 000124; the description cut to 22 and in Windows-1252.
    EXPECT_EQ(arquivo(kArquivoItensBalanca),
              QByteArray("001234PQUEIJO MU\xC7" "ARELA FATIAD0003990   \r\n"
                         "000123PPICANHA               0123450   \r\n"
                         "000124PPICANHA PE\xC7" "A          0000050   \r\n"));
    // The running number goes on across sections, 001 to 003, without starting again at AÇOUGUE. Ç
    // is one byte, C7, so the name takes seven places and five blanks. The escape needs no split
    // literal here, as it does before the A of PEÇA, which would be read as another hex digit.
    EXPECT_EQ(arquivo(kArquivoSetoresBalanca),
              QByteArray("FRIOS E LATI001234001000\r\n"
                         "A\xC7OUGUE     000123002000\r\n"
                         "A\xC7OUGUE     000124003000\r\n"));
    // 2124 is written with KG although its own unit is UN: the parent's unit decides.
    EXPECT_EQ(arquivo(kArquivoReceitasBalanca),
              QByteArray("FRIOS E LATI001234001234KG    @\r\n"
                         "A\xC7OUGUE     000123000123KG    @\r\n"
                         "A\xC7OUGUE     000124000124KG    @\r\n"));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 3);   // no temporary file left behind
}

TEST_F(ArquivosBalancaTest, FailuresAndRefusalsLeaveTheOldFilesWhole)
{
    escreveAntigos();
    exporta(ui::Button::No);
    // The question alone was shown; a closing message would make it two.
    EXPECT_EQ(script.texts().size(), 1);
    EXPECT_EQ(arquivo(kArquivoItensBalanca), QByteArray("antigo\r\n"));

    // A price that does not fit its seven digits: the message, and nothing is replaced.
    script.clearMessages();
    // 12345 comes before 2123 and its price fits, so an export that wrote line by line would
    // already have spoiled the old files when it met this one.
    tdb.exec("update MERCAD set PRVENDA1 = 100000 where CDMRC = '2123'");
    exporta(ui::Button::Yes);
    EXPECT_EQ(script.lastText(), QString::fromUtf8("O preço do produto 2123 (100.000,00) não cabe no arquivo da "
                                                   "balança, que aceita de 0,00 a 99.999,99."));
    for (const char* nome : {kArquivoItensBalanca, kArquivoSetoresBalanca, kArquivoReceitasBalanca})
        EXPECT_EQ(arquivo(nome), QByteArray("antigo\r\n")) << nome;

    // No folder: a message instead of a file error.
    script.clearMessages();
    // The price fits again, so the missing folder is the only thing left to stop the export.
    tdb.exec("update MERCAD set PRVENDA1 = 10 where CDMRC = '2123'");
    QDir(pasta).removeRecursively();
    exporta(ui::Button::Yes);
    EXPECT_EQ(script.lastText(), QString::fromUtf8("Não foi possível gravar os arquivos da balança em "
                                                   "c:\\filizola\\tsc\\:\ra pasta não existe."));

    // Nothing to export: three empty files.
    QDir().mkpath(pasta);
    // The old files went with the folder, so empty content below means that the export created
    // them. AVULSO keeps its missing group and still stays out.
    tdb.exec("update GRUPO set EXPORTABALANCA = 'N'");
    exporta(ui::Button::Yes);
    for (const char* nome : {kArquivoItensBalanca, kArquivoSetoresBalanca, kArquivoReceitasBalanca})
        EXPECT_EQ(arquivo(nome), QByteArray()) << nome;
}

} // namespace
