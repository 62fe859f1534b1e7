// The text export's character grid: lines and columns from the printed positions, nothing cut,
// neighbours a blank apart.
#include "db/Query.h"
#include "platform/Report.h"
#include "platform/ReportText.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "tests/support/Impressao.h"

// Texts read as texts in a failure's report.

namespace {

// A text layout as the client sheet's: Letter, no side margins, report font 10 pt (cells of
// 3.5278 x 2.0752 mm), items in Courier 8 pt placed in millimetres.
class ReportTextTest : public ::testing::Test {
protected:
    ReportTextTest()
    {
        rel.paper = report::Paper::Letter;
        rel.units = report::Units::Millimetres;
        rel.margins = {0, 0, 0, 0};
        rel.font = QFont("Arial", 10);
    }
    report::TextItem& put(report::Band& b, const QString& text, double left, double width = 0)
    {
        report::TextItem& t = b.addLabel(text, left, 0, width);
        t.fontFamily("Courier New").fontSize(8);
        return t;
    }
    static int column(const QString& line, const QString& text) { return line.indexOf(text) + 1; }

    report::Report rel;
};

TEST_F(ReportTextTest, EveryColumnOfALayoutWiderThanThePageInItsCharacterColumn)
{
    struct Col { const char* caption; double left; int column; };
    // Lefts and columns of the client sheet's text layout (columns counted from 1).
    const Col cols[] = {
        {"Nome", 0, 1}, {"Endereco", 110.07, 53}, {"Bairro", 285.75, 138}, {"Cidade", 351.90, 170},
        {"Estado", 429.15, 207}, {"Cep", 447.94, 216}, {"Tipo", 468.05, 226}, {"Fantasia", 480.75, 232},
        {"Codigo", 593.20, 286}, {"CNPJ", 622.83, 300}, {"INSCRICAO", 677.86, 327}, {"CPF", 737.13, 355},
        {"EMAIL", 796.40, 384}, {"SITE", 927.63, 447}, {"TELEFONE", 1056.75, 509}, {"CELULAR", 1128.71, 544},
        {"FAX", 1202.80, 580},
    };
    report::Band& title = rel.title(4);
    for (const Col& c : cols)
        put(title, c.caption, c.left, 20);
    const QStringList lines = report::textLines(rel.prepare());
    ASSERT_EQ(lines.size(), 1);
    for (const Col& c : cols)
        EXPECT_EQ(column(lines[0], c.caption), c.column) << c.caption;
}

TEST_F(ReportTextTest, LongValuesAndAmountsStayWhole)
{
    report::Band& det = rel.title(4);
    // A long address written after the district it runs into, and an amount wider than its cell:
    // each follows the one before it, one blank apart, and a column further on keeps its place.
    put(det, "BAIRRO", 30, 20);
    put(det, "RUA DAS PALMEIRAS IMPERIAIS 1234 FUNDOS", 0, 25);
    put(det, "1.234.567,89", 60, 8).alignRight();
    put(det, "X", 150, 5);
    const QStringList lines = report::textLines(rel.prepare());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], "RUA DAS PALMEIRAS IMPERIAIS 1234 FUNDOS BAIRRO 1.234.567,89" + QString(12, ' ') + "X");
    EXPECT_EQ(column(lines[0], "X"), 72);
}

// A label and the value placed right after it on paper stay a blank apart; a value wider than its
// place moves left into the blanks before it, so the column after it stays under its heading.
TEST_F(ReportTextTest, NeighboursStayApartAndAWideValueTakesTheBlanksBeforeIt)
{
    // Three lines of one band, a text line (3.5278 mm) apart.
    report::Band& b = rel.title(12);
    const auto em = [&](const char* texto, double left, int linha, double width = 0) -> report::TextItem& {
        report::TextItem& t = put(b, texto, left, width);
        t.top = linha * 3.5278;
        return t;
    };
    em("Data", 0, 0);
    em("17/12/2026", 6.8, 0);
    em("Hora", 40, 0);
    em("12:22:59", 46.8, 0);
    em("Cod", 0, 1);
    em("Nome", 21, 1);
    em("Valor", 60, 1, 20).alignRight();
    em("A", 0, 2);
    em("RUA DAS PALMEIRAS", 21, 2, 20);
    em("1.524.024.565,21", 60, 2, 20).alignRight();
    const QStringList lines = report::textLines(rel.prepare());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("Data 17/12/2026")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("Hora 12:22:59")) << lines[0].toStdString();
    // The amount ends where its heading ends; the long street took the blanks before it.
    EXPECT_EQ(column(lines[2], "1.524.024.565,21") + 16, column(lines[1], "Valor") + 5) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].startsWith("A ")) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains("RUA DAS PALMEIRAS 1.524")) << lines[2].toStdString();
}

TEST_F(ReportTextTest, LinesComeFromTopsAndEmptyLinesAreLeftOut)
{
    for (int n = 1; n <= 3; ++n)
        rel.title(12).addLabel(QString(), 0, 0);   // an empty value gives no line
    report::Band& b = rel.title();
    put(b, "primeira", 0).top = 0;
    put(b, "mesma linha", 50).top = 1;             // within half a line of the first
    put(b, "terceira", 0).top = 2 * 3.5278;
    put(b, "direita", 100, 20).alignRight().top = 2 * 3.5278;
    const QStringList lines = report::textLines(rel.prepare());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(column(lines[0], "primeira"), 1);
    EXPECT_EQ(column(lines[0], "mesma linha"), 24);
    // A right-aligned value ends at the column of its right edge: 120 mm / 2.0752 = 58.
    EXPECT_EQ(column(lines[1], "direita") + 7 - 1, 57);
}

// The clerk opens the export in the desktop's editor, which reads UTF-8: the accents and the euro
// sign come out as typed, not as the Windows code page's bytes.
TEST_F(ReportTextTest, RowsOfAQueryBecomeUtf8LinesTheDesktopEditorReads)
{
    TestDatabase tdb;
    tdb.exec("insert into CLIENTES (CDCLIE, NOME, ENDRES) values (1, 'JOSÉ AÇÃO', 'Rua €uro');"
             "insert into CLIENTES (CDCLIE, NOME, ENDRES) values (2, 'MARIA', 'Praça');");
    Query q(tdb.db());
    q.setSql("select CDCLIE, NOME, ENDRES from CLIENTES order by CDCLIE");
    q.open();
    put(rel.title(4), "Nome", 0);
    report::Band& det = rel.detail(q, 4);
    det.addField("NOME", 0, 0, 40).fontFamily("Courier New").fontSize(8);
    det.addField("ENDRES", 50, 0, 40).fontFamily("Courier New").fontSize(8);
    const QByteArray bytes = report::textFile(rel.prepare());
    // The byte-order mark first, so that a spreadsheet reads the accents as the editor does.
    QByteArray expected = "\xEF\xBB\xBF" "Nome\r\n";
    expected += QByteArray("JOS\xC3\x89 A\xC3\x87\xC3\x83O") + QByteArray(24 - 10, ' ') + "Rua \xE2\x82\xACuro\r\n";
    expected += "MARIA" + QByteArray(24 - 6, ' ') + "Pra\xC3\xA7" "a\r\n";
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n")).value(1).left(9), QStringLiteral("JOSÉ AÇÃO"));
    // A file for another program's fixed layout carries no mark.
    EXPECT_TRUE(report::textFile(rel.document(), true).startsWith("Nome\r\n"));
}

TEST_F(ReportTextTest, ExportAsAsksForTheFileAndBeforeReplacingOne)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath("existente.txt");
    put(rel.title(4), "conteudo", 0);
    struct Case { const char* what; QString chosen; bool exists; ui::Button answer; bool written; QString file; };
    const Case cases[] = {
        {"cancelled", QString(), false, ui::Button::None, false, QString()},
        {"new file, extension added", dir.filePath("novo"), false, ui::Button::None, true, dir.filePath("novo.txt")},
        {"existing, kept", existing, true, ui::Button::No, false, existing},
        {"existing, replaced", existing, true, ui::Button::Yes, true, existing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.exists) {
            QFile f(existing);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("antigo");
        }
        UiScript script;
        script.chooseFile(c.chosen);
        if (c.answer != ui::Button::None)
            script.answer(c.answer);
        EXPECT_EQ(report::exportTextAs(rel), c.written);
        ASSERT_EQ(script.fileRequests().size(), 1u);
        EXPECT_EQ(script.fileRequests()[0].caption, "Exportar relatório para :");
        EXPECT_EQ(script.fileRequests()[0].filter, "*.txt");
        if (c.exists) {
            ASSERT_EQ(script.messages().size(), 1u);
            EXPECT_EQ(script.messages()[0].message.title, "Aviso");
            EXPECT_EQ(script.lastText(), "Atenção esse arquivo já exite deseja substituir?\r\r" + existing);
        } else {
            EXPECT_TRUE(script.messages().empty());
        }
        if (!c.file.isEmpty()) {
            QFile f(c.file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.written ? QByteArray("\xEF\xBB\xBF" "conteudo\r\n") : QByteArray("antigo"));
        }
    }
}

} // namespace
