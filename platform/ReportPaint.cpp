#include "platform/ReportPaint.h"

#include "platform/Dialogs.h"
#include "platform/Report.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

namespace report {

namespace {

QPageSize pageSizeOf(const Document& doc)
{
    // The standard sizes by name, so that the printer's driver picks its own paper.
    const QSizeF p = doc.paper;
    auto near = [&](double w, double h) { return std::abs(p.width() - w) < 0.5 && std::abs(p.height() - h) < 0.5; };
    if (near(210.0, 297.0))
        return QPageSize(QPageSize::A4);
    if (near(215.9, 279.4))
        return QPageSize(QPageSize::Letter);
    if (near(215.9, 355.6))
        return QPageSize(QPageSize::Legal);
    return QPageSize(p, QPageSize::Millimeter);
}

void setUpPaper(const Document& doc, QPagedPaintDevice& device)
{
    device.setPageSize(pageSizeOf(doc));
    device.setPageOrientation(doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void setUpPrinter(const Document& doc, QPrinter& printer)
{
    printer.setFullPage(true);
    setUpPaper(doc, printer);
    if (!doc.title.isEmpty())
        printer.setDocName(doc.title);
}

} // namespace

void drawPage(QPainter& p, const Page& page, double s, QPointF o)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto at = [&](QPointF q) { return o + q * s; };
    const auto box = [&](const QRectF& r) { return QRectF(at(r.topLeft()), r.size() * s); };
    const auto pen = [&](const QColor& c, double mm) {
        QPen pn(c, std::max(mm * s, 1.0));
        pn.setCapStyle(Qt::FlatCap);
        return pn;
    };
    const double dpi = p.device() ? p.device()->logicalDpiY() : 96.0;

    for (const PrintedBand& band : page.bands) {
        for (const PictureBox& pic : band.pictures) {
            QRectF target = box(pic.rect);
            if (pic.keepAspect) {
                const QSizeF fitted = QSizeF(pic.image.size()).scaled(target.size(), Qt::KeepAspectRatio);
                target = QRectF(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
            }
            p.drawImage(target, pic.image);
        }
        for (const FrameBox& f : band.frames) {
            p.setPen(pen(f.color, f.width));
            p.setBrush(f.fill.isValid() ? QBrush(f.fill) : QBrush(Qt::NoBrush));
            p.drawRect(box(f.rect));
        }
        p.setBrush(Qt::NoBrush);
        for (const LineSeg& l : band.lines) {
            p.setPen(pen(l.color, l.width));
            p.drawLine(at(l.from), at(l.to));
        }
        for (const TextBox& t : band.texts) {
            QFont f = t.font;
            // Points on the device at this scale, whatever resolution the device reports.
            f.setPointSizeF(std::max(0.1, t.font.pointSizeF() * s * 25.4 / dpi));
            p.setFont(f);
            p.setPen(t.color);
            const Qt::Alignment h = t.align == Align::Right ? Qt::AlignRight
                                  : t.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
            for (int i = 0; i < t.lines.size(); ++i) {
                const QRectF line(t.rect.x(), t.rect.y() + i * t.lineHeight, t.rect.width(), t.lineHeight);
                // The lines were cut to their width when laid out; nothing more is clipped here.
                p.drawText(box(line), int(h | Qt::AlignTop) | Qt::TextDontClip | Qt::TextSingleLine, t.lines[i]);
            }
        }
    }
    p.restore();
}

bool printDocument(const Document& doc, QPrinter& printer)
{
    if (doc.pages.empty())
        return false;
    setUpPrinter(doc, printer);
    int from = 1, to = doc.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    QPainter p;
    if (!p.begin(&printer))
        return false;
    const double s = printer.resolution() / 25.4;
    for (int i = from; i <= to; ++i) {
        if (i > from && !printer.newPage())
            return false;
        drawPage(p, doc.pages[static_cast<size_t>(i - 1)], s);
    }
    return p.end();
}

bool printWithDialog(const Document& doc, QWidget* parent)
{
    if (doc.pages.empty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(doc, printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setMinMax(1, doc.pageCount());
    if (ui::modal(&dialog) != QDialog::Accepted)
        return false;
    return printDocument(doc, printer);
}

bool writePdf(const Document& doc, const QString& localFile, QString* error, const PageProgress& progress)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (doc.pages.empty())
        return fail(QStringLiteral("O relatório não tem páginas."));
    QFile file(localFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(file.errorString());
    {
        constexpr int kDpi = 1200;
        QPdfWriter writer(&file);
        writer.setResolution(kDpi);
        setUpPaper(doc, writer);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("Tolvar"));
        QPainter p;
        if (!p.begin(&writer))
            return fail(QStringLiteral("O PDF não pôde ser iniciado."));
        for (size_t i = 0; i < doc.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            if (progress)
                progress(int(i) + 1, int(doc.pages.size()));
            drawPage(p, doc.pages[i], kDpi / 25.4);
        }
        p.end();
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    return true;
}

// --- the report's outputs -----------------------------------------------------------------------

bool Report::print(QWidget* parent)
{
    return printWithDialog(prepare(), parent);
}

bool Report::exportPdf(const QString& localFile, QString* error)
{
    return writePdf(prepare(), localFile, error);
}

} // namespace report
