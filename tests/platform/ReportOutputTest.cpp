// The outputs of the laid-out pages: the PDF (read back by a PDF reader), the modal preview and
// the printer.
#include "db/MemTable.h"
#include "platform/Report.h"
#include "platform/ReportPaint.h"
#include "platform/ReportPreview.h"
#include "platform/ReportText.h"
#include "tests/support/UiScript.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QScrollBar>
#include <QScrollArea>

#include <gtest/gtest.h>
#include "tests/support/Impressao.h"

#include <algorithm>
#include <functional>

// Texts read as texts in a failure's report.

namespace {

// The text a PDF reader finds in a file, pages ended by form feeds; empty without poppler-utils.
QString pdfText(const QString& file)
{
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (tool.isEmpty())
        return QString();
    QProcess p;
    p.start(tool, {"-layout", "-enc", "UTF-8", file, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ReportOutputTest : public ::testing::Test {
protected:
    ReportOutputTest()
    {
        itens.addFieldDef("CODIGO", FieldType::Integer);
        itens.addFieldDef("DESCRICAO", FieldType::String, 40);
        itens.addFieldDef("VALOR", FieldType::Float);
        itens.createDataSet();
        for (int n = 1; n <= 60; ++n) {
            itens.append();
            itens.fieldByName("CODIGO").setValue(n);
            itens.fieldByName("DESCRICAO").setValue(QStringLiteral("Produto nº %1 ação").arg(n));
            itens.fieldByName("VALOR").setValue(n * 1000.5);
            itens.post();
        }
        rel.documentTitle = "Relatório de produtos";
        rel.pageHeader(40).addLabel("Relatório de produtos", 0, 10).fullWidth().alignCenter().bold().fontSize(14);
        rel.pageFooter(20).addSystemData(report::SysKind::PageNumber, 600, 2).prefix = "Página ";
        report::Band& det = rel.detail(itens, 40);
        det.addField("CODIGO", 0, 0, 60).alignRight();
        det.addField("DESCRICAO", 80, 0, 300);
        det.addField("VALOR", 400, 0, 150).format(",0.00").alignRight();
        rel.summary(30).addLabel("Total Geral", 0, 0);
    }
    static int pages(const QString& text) { return static_cast<int>(text.count(QLatin1Char('\f'))); }

    QTemporaryDir dir;
    MemTable itens;
    report::Report rel;
};

TEST_F(ReportOutputTest, APdfOpensInAReaderWithItsTextsAndPages)
{
    const QString file = dir.filePath("produtos.pdf");
    QString error;
    ASSERT_TRUE(rel.exportPdf(file, &error)) << error.toStdString();
    const int count = rel.document().pageCount();
    ASSERT_GT(count, 1);
    const QString text = pdfText(file);
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    EXPECT_EQ(pages(text), count);
    EXPECT_TRUE(text.contains("Relatório de produtos"));
    EXPECT_TRUE(text.contains("Produto nº 1 ação"));
    EXPECT_TRUE(text.contains("60.030,00"));
    EXPECT_TRUE(text.contains(QStringLiteral("Página %1").arg(count)));
    EXPECT_TRUE(text.contains("Total Geral"));
}

// A sheet of tags on a paper of its own: the PDF's pages take its size, and the text export puts
// the tags of one line of columns on the same text line.
TEST_F(ReportOutputTest, ACustomPaperSizesThePdfAndColumnsShareTheTextLines)
{
    rel.paper = report::Paper::Custom;
    rel.customPaper = QSizeF(93, 65);
    rel.margins = {1, 1, 2, 2};
    rel.columns = 2;
    rel.columnGap = 3;
    const QString file = dir.filePath("etiquetas.pdf");
    QString error;
    ASSERT_TRUE(rel.exportPdf(file, &error)) << error.toStdString();
    EXPECT_EQ(rel.document().pages[0].size, QSizeF(93, 65));
    const QStringList lines = report::textLines(rel.document());
    const auto first = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains("nº 1 "); });
    ASSERT_NE(first, lines.end());
    EXPECT_TRUE(first->contains("Produto nº 2 ação")) << first->toStdString();
    EXPECT_FALSE(first->contains("Produto nº 3 ação")) << first->toStdString();

    const QString tool = QStandardPaths::findExecutable("pdfinfo");
    if (tool.isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    QProcess p;
    p.start(tool, {file});
    p.waitForFinished(30000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    // 93 x 65 mm in whole points (263.6 x 184.3), wider than tall as given.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+264 x 184 pts"))) << info.toStdString();
}

TEST_F(ReportOutputTest, APdfThatCannotBeWrittenIsReported)
{
    QString error;
    EXPECT_FALSE(rel.exportPdf(dir.path(), &error));   // a folder, not a file
    EXPECT_FALSE(error.isEmpty());
}

// What a PDF reader gets back of each text: the characters the database holds come back as written,
// in every face; one outside them falls back to a visible mark; a text cut at its width comes back cut.
TEST(ReportPdfTextTest, EveryTextComesBackFromTheReaderAsItWasWritten)
{
    struct Case {
        const char* text;
        const char* family;
        bool bold, italic;
        const char* read;   // what the reader must find (empty: the text itself)
    };
    const std::vector<Case> cases = {
        {"Relatório de reposição de estoque", "Arial", false, false, ""},
        {"Descrição Município Endereço Crédito Pré-venda Nº", "Arial", true, false, ""},
        {"AÇÚCAR ÂNGULO ÉPOCA ÍNDIO ÓCULOS ÚNICO Ü Ç À Õ", "Times New Roman", false, false, ""},
        {"1º lugar, 2ª via, 5 µm, € 10,00", "Courier New", false, false, ""},
        {"“aspas” ‘simples’ – travessão — fim… † ‰ • ™ Š š Ž ž Œ œ Ÿ ƒ", "Verdana", false, true, ""},
        {"São Paulo ½ ¼ ¾ ° ± × ÷ § ¶ © ®", "Tahoma", true, true, ""},
        {"Seta → fim Ω", "Arial", false, false, "Seta ? fim ?"},
    };
    const QString longText = QStringLiteral("Observação muito comprida que não cabe na largura da sua caixa de texto");
    MemTable vazio;
    vazio.addFieldDef("N", FieldType::Integer);
    vazio.createDataSet();
    report::Report rel;
    report::Band& titulo = rel.title(30 * int(cases.size()) + 40);
    int top = 0;
    for (const Case& c : cases) {
        report::Label& l = titulo.addLabel(QString::fromUtf8(c.text), 0, top);
        l.fontFamily(c.family).bold(c.bold).italic(c.italic);
        top += 30;
    }
    titulo.addLabel(longText, 0, top, 200).named("Longo");
    QTemporaryDir dir;
    const QString file = dir.filePath("textos.pdf");
    QString error;
    ASSERT_TRUE(rel.exportPdf(file, &error)) << error.toStdString();
    const report::TextBox* longo = rel.document().pages.front().bands.front().text("Longo");
    ASSERT_NE(longo, nullptr);
    ASSERT_EQ(longo->lines.size(), 1);
    ASSERT_LT(longo->lines.front().size(), longText.size());
    const QString read = pdfText(file);
    if (read.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(read.contains(QString::fromUtf8(*c.read ? c.read : c.text))) << read.toStdString();
    }
    EXPECT_TRUE(read.contains(longo->lines.front().trimmed())) << read.toStdString();
    EXPECT_FALSE(read.contains(longText)) << read.toStdString();
}

// The PDF's first page, rendered by a PDF reader, against the same page drawn as the preview draws
// it: texts, right-aligned figures, filled frames, lines and a picture stand in the same places.
TEST_F(ReportOutputTest, ThePdfsFirstPageLooksLikeThePreviews)
{
    QImage logo(120, 60, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    {
        QPainter p(&logo);
        p.fillRect(0, 0, 60, 60, QColor(200, 30, 30));
        p.fillRect(60, 15, 60, 30, QColor(30, 30, 200));
    }
    report::Band& cab = rel.pageHeader();
    cab.addPicture(logo, 0, 0, 120, 36);
    cab.addFrame(560, 0, 150, 36).fill = QColor(230, 230, 120);
    cab.addLabel("Sublinhado", 570, 8).underline().textColor(QColor(0, 110, 0));
    cab.addHLine(0, 38).penWidth = 0.8;
    rel.prepare();
    const QString file = dir.filePath("pagina.pdf");
    QString why;
    ASSERT_TRUE(rel.exportPdf(file, &why)) << why.toStdString();
    const QString tool = QStandardPaths::findExecutable("pdftoppm");
    if (tool.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    constexpr int kDpi = 72;
    QProcess p;
    p.start(tool, {"-r", QString::number(kDpi), "-f", "1", "-l", "1", "-singlefile", "-png", file,
                   dir.filePath("pagina")});
    ASSERT_TRUE(p.waitForFinished(30000));
    QImage pdf(dir.filePath("pagina.png"));
    ASSERT_FALSE(pdf.isNull());
    pdf = pdf.convertToFormat(QImage::Format_RGB32);

    // The share of the page's cells whose ink differs: the page in cells of about 1,4 mm.
    const auto differing = [&](QPointF shiftMm) {
        QImage preview(pdf.size(), QImage::Format_RGB32);
        preview.fill(Qt::white);
        {
            QPainter painter(&preview);
            report::drawPage(painter, rel.document().pages.front(), kDpi / 25.4, shiftMm * (kDpi / 25.4));
        }
        const QImage a = pdf.scaled(pdf.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage b = preview.scaled(pdf.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int cells = 0, differ = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
                if (qGray(pa) > 250 && qGray(pb) > 250)
                    continue;   // blank paper on both
                ++cells;
                differ += std::abs(qRed(pa) - qRed(pb)) > 40 || std::abs(qGreen(pa) - qGreen(pb)) > 40 ||
                          std::abs(qBlue(pa) - qBlue(pb)) > 40;
            }
        return cells ? double(differ) / cells : 1.0;
    };
    const double same = differing({});
    EXPECT_LT(same, 0.05) << "the PDF differs from the preview in " << same * 100 << "% of the inked cells";
    // The same comparison tells a page whose contents moved by a millimetre.
    EXPECT_GT(differing({1, 0}), 3 * std::max(same, 0.02));
}

// A script that lets the preview show while its pages are still being laid out, as the program's
// dialogs do, and looks at it then.
class PreviaAntecipada : public UiScript {
public:
    std::function<void(report::ReportPreview&)> aoMostrar;
    bool showEarly(QDialog* form) override
    {
        form->show();
        if (auto* p = dynamic_cast<report::ReportPreview*>(form); p && aoMostrar)
            aoMostrar(*p);
        return true;
    }
};

// The preview opens with the first page laid out and takes the rest as it comes; its page count
// texts are put right at the end. Closed before the last page, the layout stops there.
TEST_F(ReportOutputTest, ThePreviewOpensWithTheFirstPageAndTakesTheRestAsItComes)
{
    rel.pageFooter().addSystemData(report::SysKind::PageCount, 700, 2).named("Total");
    const int inteiro = rel.prepare().pageCount();
    ASSERT_GE(inteiro, 3);
    for (const bool fecha : {false, true}) {
        SCOPED_TRACE(fecha ? "closed at once" : "left open");
        PreviaAntecipada script;
        int naAbertura = -1;
        script.aoMostrar = [&](report::ReportPreview& p) {
            naAbertura = p.pageCount();
            EXPECT_EQ(p.LblPagina->text(), QStringLiteral("Página 1 de 1"));
            EXPECT_FALSE(p.BtnPdf->isEnabled()) << "saving waits for every page";
            EXPECT_LT(rel.document().pageCount(), inteiro) << "the first page did not wait for the last";
            if (fecha)
                p.BtnFechar->click();
        };
        int paginas = 0;
        if (!fecha)
            script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
                paginas = p.pageCount();
                EXPECT_EQ(p.LblPagina->text(), QStringLiteral("Página 1 de %1").arg(inteiro));
                EXPECT_TRUE(p.BtnPdf->isEnabled());
                p.BtnUltima->click();
                EXPECT_EQ(p.pageIndex(), inteiro - 1);
                p.BtnFechar->click();
            });
        EXPECT_EQ(rel.preview(), fecha ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_EQ(naAbertura, 1);
        EXPECT_EQ(script.pendingForms(), 0);
        if (fecha) {
            EXPECT_LT(rel.document().pageCount(), inteiro);
            EXPECT_FALSE(rel.prepared());
        } else {
            EXPECT_EQ(paginas, inteiro);
            const report::PrintedBand* rodape = rel.document().pages.front().bandsNamed("RodapePagina").front();
            ASSERT_NE(rodape->text("Total"), nullptr);
            EXPECT_EQ(rodape->text("Total")->text, QString::number(inteiro));
        }
    }
}

TEST_F(ReportOutputTest, ThePreviewPagesThroughZoomsSavesAndPrintsTheSamePages)
{
    const QString pdf = dir.filePath("previa");
    const QString txt = dir.filePath("previa.txt");
    const QString printed = dir.filePath("impresso.pdf");
    UiScript script;
    script.chooseFile(pdf);
    script.chooseFile(txt);
    int count = 0;
    script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
        count = rel.document().pageCount();
        EXPECT_EQ(p.zoomPercent(), 75);
        EXPECT_EQ(p.LblPagina->text(), QStringLiteral("Página 1 de %1").arg(count));
        EXPECT_FALSE(p.BtnAnterior->isEnabled());
        p.BtnProxima->click();
        EXPECT_EQ(p.pageIndex(), 1);
        EXPECT_EQ(p.LblPagina->text(), QStringLiteral("Página 2 de %1").arg(count));
        p.BtnUltima->click();
        EXPECT_EQ(p.pageIndex(), count - 1);
        EXPECT_FALSE(p.BtnProxima->isEnabled());
        p.BtnPrimeira->click();
        EXPECT_EQ(p.pageIndex(), 0);
        p.setZoom(150);
        EXPECT_EQ(p.zoomPercent(), 150);
        EXPECT_EQ(p.CbZoom->currentText(), "150%");
        EXPECT_TRUE(p.savePdf());
        EXPECT_TRUE(p.saveText());
        p.BtnImprimir->click();
        p.BtnFechar->click();
    });
    script.onForm<QPrintDialog>([&](QPrintDialog& d) {
        d.printer()->setOutputFormat(QPrinter::PdfFormat);
        d.printer()->setOutputFileName(printed);
        d.setResult(QDialog::Accepted);
    });
    rel.zoom = 75;
    EXPECT_EQ(rel.preview(), QDialog::Accepted);
    EXPECT_EQ(script.pendingForms(), 0);
    EXPECT_TRUE(QFile::exists(pdf + ".pdf"));
    EXPECT_TRUE(QFile::exists(txt));
    ASSERT_TRUE(QFile::exists(printed));
    const QString text = pdfText(printed);
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    EXPECT_EQ(pages(text), count);
    EXPECT_EQ(pdfText(pdf + ".pdf"), text);
}

// A portrait page opens as wide as the preview, its right column in sight without scrolling, and
// stays so when the window is resized; a zoom chosen then scrolls.
TEST_F(ReportOutputTest, ThePreviewOpensAtThePagesWidthAndKeepsItWhenResized)
{
    UiScript script;
    script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
        p.show();
        QCoreApplication::processEvents();
        auto* rolagem = p.findChild<QScrollArea*>();
        ASSERT_NE(rolagem, nullptr);
        const auto cabe = [&] {
            QCoreApplication::processEvents();
            EXPECT_EQ(p.CbZoom->currentText(), "Largura da página");
            EXPECT_LE(rolagem->widget()->width(), rolagem->viewport()->width());
            EXPECT_EQ(rolagem->horizontalScrollBar()->maximum(), 0);
            // Not a sliver either: the page takes most of the width.
            EXPECT_GT(rolagem->widget()->width(), rolagem->viewport()->width() * 8 / 10);
        };
        cabe();
        p.resize(640, 600);
        cabe();
        p.resize(1400, 900);
        cabe();
        p.setZoom(200);
        QCoreApplication::processEvents();
        EXPECT_EQ(p.CbZoom->currentText(), "200%");
        EXPECT_GT(rolagem->horizontalScrollBar()->maximum(), 0);
        p.BtnFechar->click();
    });
    rel.preview();
    EXPECT_EQ(script.pendingForms(), 0);
}

// A column placed past the paper's right edge (a sales list's "Pr.Venda") is not hidden: the
// preview's page reaches it and scrolls to it. "Salvar texto" writes what the desktop's editor reads.
TEST_F(ReportOutputTest, ThePreviewScrollsToAColumnPastThePaperAndSavesItsTextInUtf8)
{
    rel.pageHeader(40).addLabel("Pr.Venda", 2000, 20, 200);
    const QString txt = dir.filePath("largo.txt");
    UiScript script;
    script.chooseFile(txt);
    script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
        p.resize(900, 700);
        p.setZoom(100);
        QCoreApplication::processEvents();
        auto* rolagem = p.findChild<QScrollArea*>();
        ASSERT_NE(rolagem, nullptr);
        ASSERT_NE(rolagem->widget(), nullptr);
        const double porMm = p.logicalDpiX() / 25.4;
        const double papel = rel.document().pages.front().size.width() * porMm;
        EXPECT_GT(rolagem->widget()->width(), papel + 24);
        EXPECT_GT(rolagem->horizontalScrollBar()->maximum(), 0);
        EXPECT_TRUE(p.saveText());
        p.BtnFechar->click();
    });
    rel.preview();
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("Produto n\xC2\xBA 1 a\xC3\xA7\xC3\xA3o")) << bytes.left(300).toStdString();
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(QStringLiteral("Pr.Venda")));
}

TEST_F(ReportOutputTest, ACancelledPrintDialogPrintsNothing)
{
    UiScript script;
    script.onForm<QPrintDialog>([](QPrintDialog&) {});
    EXPECT_FALSE(rel.print());
    EXPECT_EQ(script.pendingForms(), 0);
}

TEST_F(ReportOutputTest, ThePrinterGetsTheReportsPaperAndThePagesOfItsRange)
{
    rel.paper = report::Paper::Letter;
    rel.orientation = report::Orientation::Landscape;
    const report::Document& doc = rel.prepare();
    ASSERT_GT(doc.pageCount(), 2);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("faixa.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    ASSERT_TRUE(report::printDocument(doc, printer));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    const QString text = pdfText(dir.filePath("faixa.pdf"));
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    EXPECT_EQ(pages(text), 2);
    EXPECT_TRUE(text.contains("Página 2"));
    EXPECT_FALSE(text.contains(QRegularExpression("Página 1(?!\\d)")));
}

} // namespace
