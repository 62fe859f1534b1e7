/*
 * Draws laid-out pages in two ways: through a QPainter for Qt devices, and as PDF operators
 * through libharu. Both go band by band, pictures first, then frames, lines and texts, so that a
 * text stands over its frame's fill. Printing sets up the paper, then scales millimetres to device
 * pixels page by page. The PDF path opens the target file, builds the document in memory with
 * fonts and images shared across pages, and writes it out last. Library errors end up in one code,
 * which is checked before saving.
 */
#include "platform/ReportPaint.h"

#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "platform/ReportLayout.h"

#include <QFile>
#include <QFontInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <fontconfig/fontconfig.h>
#include <hpdf.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace report {

namespace {

// Compares the portrait size, as the orientation is applied apart. Half a millimetre of slack lets
// rounded sizes through: 216 by 279 is still Letter (0.1 and 0.4 off), while 210 by 296 is a
// custom size.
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
    // No margins, since positions in the page model count from the paper's corner.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void setUpPrinter(const Document& doc, QPrinter& printer)
{
    // Full page comes first: it puts the origin at the paper's corner and lets the margins of 0
    // through where the printer has a minimum of its own.
    printer.setFullPage(true);
    setUpPaper(doc, printer);
    if (!doc.title.isEmpty())
        printer.setDocName(doc.title);
}

} // namespace

// s is device units per millimetre and o the place of the paper's corner in device units. The
// painter's state is saved and restored, so a caller can go on drawing with its own pen and font.
void drawPage(QPainter& p, const Page& page, double s, QPointF o)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto at = [&](QPointF q) { return o + q * s; };
    const auto box = [&](const QRectF& r) { return QRectF(at(r.topLeft()), r.size() * s); };
    const auto pen = [&](const QColor& c, double mm) {
        // At least one device unit, or thin lines would fade: at 96 dpi s is 3.78 and a 0.25 mm
        // line would be 0.94 pixels wide. At 600 dpi the same line is 5.9. Flat caps end a line
        // exactly at its end points.
        QPen pn(c, std::max(mm * s, 1.0));
        pn.setCapStyle(Qt::FlatCap);
        return pn;
    };
    // Qt turns points into pixels by this resolution, so the font size below is corrected by s *
    // 25.4 / dpi: at 96 dpi and 7.56 pixels to the millimetre, 10 points become 20.
    const double dpi = p.device() ? p.device()->logicalDpiY() : 96.0;

    for (const PrintedBand& band : page.bands) {
        for (const PictureBox& pic : band.pictures) {
            QRectF target = box(pic.rect);
            if (pic.keepAspect) {
                // The largest size of the picture's own shape that fits, centred in the box: 200
                // by 100 pixels in a 60 by 60 box become 60 by 30, with 15 free above and below.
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
                // With the box's top at 20, a drop of 0.5 and lines of 4 mm, the third line (i =
                // 2) starts at 28.5.
                const QRectF line(t.rect.x(), t.rect.y() + t.drop + i * t.lineHeight, t.rect.width(), t.lineHeight);
                // The lines were cut to their width when laid out, and a figure prints whole: nothing is clipped here.
                p.drawText(box(line), int(h | Qt::AlignTop) | Qt::TextDontClip | Qt::TextSingleLine, t.lines[i]);
            }
        }
    }
    p.restore();
}

// False for a document without pages, a printer that cannot begin, or a page that cannot be
// started. The paper is set up before the painter begins, because the first page opens at that
// point.
bool printDocument(const Document& doc, QPrinter& printer)
{
    if (doc.pages.empty())
        return false;
    setUpPrinter(doc, printer);
    int from = 1, to = doc.pageCount();
    // Page numbers count from 1, and 0 means not set. The end is held to the document: a range of
    // 2 to 9 in a report of 5 pages prints 2 to 5.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    QPainter p;
    if (!p.begin(&printer))
        return false;
    // Dots per inch to dots per millimetre: 600 dpi gives 23.62.
    const double s = printer.resolution() / 25.4;
    for (int i = from; i <= to; ++i) {
        // The painter has already opened the first page, so a new one is asked for from the second
        // on; otherwise a blank sheet would lead.
        if (i > from && !printer.newPage())
            return false;
        drawPage(p, doc.pages[static_cast<size_t>(i - 1)], s);
    }
    return p.end();
}

// False when the user cancels as well as when printing fails, so a caller cannot tell the two
// apart.
bool printWithDialog(const Document& doc, QWidget* parent)
{
    if (doc.pages.empty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // Before the dialog, so that it opens with the document's paper and orientation. printDocument
    // sets them again afterwards, so the document's paper holds over one picked in the dialog,
    // while the page range is taken from it.
    setUpPrinter(doc, printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setMinMax(1, doc.pageCount());
    if (ui::modal(&dialog) != QDialog::Accepted)
        return false;
    return printDocument(doc, printer);
}

// --- the PDF ------------------------------------------------------------------------------------

namespace reportpaint {

// PDF lengths are in points, 72 to the inch: one millimetre is about 2.83.
constexpr double kPtPerMm = 72.0 / 25.4;
constexpr size_t kCopiesKept = 64;   // font objects remembered by identity

// Windows-1252, the characters the database holds: what its codes 0x80 to 0x9F stand for (the
// rest of its upper half is Latin-1).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// The single-byte code of each of the first 256 characters: itself where Windows-1252 has it, a
// blank for a control character, "?" for the rest.
constexpr std::array<char, 256> kLatinCodes = [] {
    std::array<char, 256> codes{};
    for (int u = 0; u < 256; ++u)
        codes[size_t(u)] = u < 0x20 ? ' ' : (u < 0x7F || u >= 0xA0) ? char(u) : '?';
    return codes;
}();

// A line in the fonts' single-byte encoding, into a buffer kept from line to line; a character
// outside it prints as "?", never dropped.
void toCp1252(const QString& s, QByteArray& out)
{
    // One byte for each UTF-16 unit, so a character held as a surrogate pair gives two "?". A null
    // character becomes a blank in the table, which matters because libharu reads the result as a
    // C string and would stop there.
    out.resize(s.size());
    char* o = out.data();
    for (QChar c : s) {
        const char16_t u = c.unicode();
        char b = '?';
        if (u < 0x100)
            b = kLatinCodes[u];
        else
            for (int i = 0; i < 32; ++i)
                if (kCp1252High[i] == u) {
                    // The euro sign, 0x20AC, is entry 0 and so code 0x80. The zeros in the table
                    // mark codes without a character and cannot match, as u is 0x100 or more here.
                    b = char(0x80 + i);
                    break;
                }
        *o++ = b;
    }
}

// libharu calls this on an error and then returns to its caller. The first code is kept, as later
// ones are often only its consequences; user is the address of PdfDocument's error_.
void onHaruError(HPDF_STATUS code, HPDF_STATUS, void* user)
{
    auto* first = static_cast<HPDF_STATUS*>(user);
    if (!*first)
        *first = code;
}

// The page model in PDF operators through libharu: whole lines of text in one operator each, in the
// font file the layout measured (fontconfig's face for the family Qt resolved), embedded.
class PdfDocument {
public:
    // Its objects from pools of their own rather than a call to malloc each.
    PdfDocument() : pdf_(HPDF_NewEx(onHaruError, nullptr, nullptr, 1 << 18, &error_))
    {
        if (pdf_)
            HPDF_SetCompressionMode(pdf_, HPDF_COMP_ALL);
    }
    ~PdfDocument() { HPDF_Free(pdf_); }
    // Not copyable: the library holds the address of this object's error_, and a copy would free
    // the same document twice.
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // True if the library could not start or an error has been recorded. Drawing calls go
    // unchecked for the most part, so this is where their failures show.
    bool failed() const { return !pdf_ || error_; }
    HPDF_STATUS errorCode() const { return error_; }
    void setInfo(const QString& title);
    void addPage(const Page& page);
    bool save(QFile& file);

private:
    // A font ready for the page: libharu's handle with the layout's measurements, so that the PDF
    // places text where the layout expected it.
    struct Font {
        HPDF_Font font = nullptr;
        double size = 0;           // points
        double ascent = 0;         // millimetres, as the layout measured them
        double underline = 0, strikeOut = 0, lineWidth = 0;
        bool fakeBold = false;     // the family has no bold face: the outline is stroked too
        // Each code's advance as the layout measured it (millimetres): a line is placed from its
        // width as measured, not from the rounded widths the PDF stores.
        std::array<double, 256> advance{};
    };
    const Font& fontOf(const QFont& f);
    HPDF_Font fileFont(const QFont& f, bool* fakeBold);
    HPDF_Font standardFont(const QFont& f);
    HPDF_Image imageOf(const QImage& image);
    void setFill(const QColor& c);
    void setStroke(const QColor& c, double widthMm);
    void drawBand(const PrintedBand& band);

    // Declared before pdf_, because members are initialised in this order: an error reported while
    // the document is being created would otherwise be reset to 0.
    HPDF_STATUS error_ = 0;
    HPDF_Doc pdf_;
    HPDF_Page page_ = nullptr;
    double height_ = 0;            // the page's height in points: PDF counts upwards
    // The colours and line width last sent to the current page, so that setFill and setStroke
    // write out changes only.
    QRgb fill_ = 0, stroke_ = 0;
    double strokeWidth_ = -1;
    // The font in force on the current page, null until its first text. It points into fonts_,
    // whose entries are allocated one by one and so stay in place as the vector grows.
    const Font* font_ = nullptr;
    MetricsCache metrics_;
    // The encoding buffer that drawBand reuses; its contents last until the next line is encoded.
    QByteArray line_;
    // The fonts met so far: few in a report, and the texts of one item share theirs.
    std::vector<std::pair<QFont, std::unique_ptr<Font>>> fonts_;
    // Holding a copy of the QFont keeps its shared data alive, so an identity match cannot hit
    // memory taken over by another font.
    std::vector<std::pair<QFont, const Font*>> copies_;
    std::unordered_map<QByteArray, HPDF_Font> fontFiles_;     // by file and face
    std::unordered_map<qint64, HPDF_Image> images_;           // a logo on every page is stored once

    // A plain scale, so it serves for widths and heights as well as for x positions.
    float X(double mm) const { return float(mm * kPtPerMm); }
    // For positions only, as it counts from the page's bottom: on a page 842 points high, 10 mm
    // down is 842 - 28.35 = 813.65.
    float Y(double mm) const { return float(height_ - mm * kPtPerMm); }
};

void PdfDocument::setInfo(const QString& title)
{
    if (!title.isEmpty()) {
        QByteArray text;
        toCp1252(title, text);
        HPDF_SetInfoAttr(pdf_, HPDF_INFO_TITLE, text.constData());
    }
    HPDF_SetInfoAttr(pdf_, HPDF_INFO_CREATOR, "Tolvar");
}

// Asks fontconfig for the file behind the family Qt settled on and loads it, embedded, into the
// document. Returns null when no usable file is found, and fontOf then turns to standardFont.
HPDF_Font PdfDocument::fileFont(const QFont& f, bool* fakeBold)
{
    const QFontInfo info(f);
    FcPattern* want = FcPatternCreate();
    const QByteArray family = info.family().toUtf8();
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcPatternAddInteger(want, FC_WEIGHT, f.bold() ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(want, FC_SLANT, f.italic() ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result;
    FcPattern* got = FcFontMatch(nullptr, want, &result);
    FcPatternDestroy(want);
    if (!got)
        return nullptr;
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR;
    FcPatternGetString(got, FC_FILE, 0, &file);
    FcPatternGetInteger(got, FC_INDEX, 0, &index);
    // The weight of the face found, not of the one asked for: fontconfig gives its nearest match,
    // so a bold request can come back regular, and fakeBold is set from that.
    FcPatternGetInteger(got, FC_WEIGHT, 0, &weight);
    // Copied now, because file points into the pattern destroyed next.
    const QByteArray path = file ? QByteArray(reinterpret_cast<const char*>(file)) : QByteArray();
    FcPatternDestroy(got);
    *fakeBold = f.bold() && weight < FC_WEIGHT_DEMIBOLD;
    if (path.isEmpty())
        return nullptr;
    // The index is part of the key, since one collection file holds several faces.
    const QByteArray key = path + '#' + QByteArray::number(index);
    if (const auto it = fontFiles_.find(key); it != fontFiles_.end())
        return it->second;
    // libharu reads TrueType outlines only; another kind of file falls back to a standard font.
    const bool collection = path.endsWith(".ttc") || path.endsWith(".TTC");
    // Remembered so that a font that fails to load can be forgotten without losing an error
    // recorded earlier.
    const HPDF_STATUS before = error_;
    const char* name = collection ? HPDF_LoadTTFontFromFile2(pdf_, path.constData(), HPDF_UINT(index), HPDF_TRUE)
                                  : HPDF_LoadTTFontFromFile(pdf_, path.constData(), HPDF_TRUE);
    HPDF_Font font = name ? HPDF_GetFont(pdf_, name, "CP1252") : nullptr;
    if (!font) {
        // Not a failure of the document: the text goes out in the standard font instead.
        HPDF_ResetError(pdf_);
        error_ = before;
    }
    // A failed face is stored as null too, so the next font from the same file goes to the
    // standard font without another try.
    fontFiles_[key] = font;
    return font;
}

// Builds one of the PDF standard font names, which are irregular: Times slants as "Italic" where
// the others say "Oblique", and plain Times is "Times-Roman". Bold italic in a proportional sans
// family gives "Helvetica-BoldOblique".
HPDF_Font PdfDocument::standardFont(const QFont& f)
{
    const QFontInfo info(f);
    const char* base = info.fixedPitch() ? "Courier" : info.styleHint() == QFont::Serif ? "Times" : "Helvetica";
    QByteArray name(base);
    const bool times = name == "Times";
    if (f.bold() && f.italic())
        name += times ? "-BoldItalic" : "-BoldOblique";
    else if (f.bold())
        name += "-Bold";
    else if (f.italic())
        name += times ? "-Italic" : "-Oblique";
    else if (times)
        name += "-Roman";
    return HPDF_GetFont(pdf_, name.constData(), "CP1252");
}

// Finds or builds the entry for a font, first by identity, then by value, and last by loading it.
// The reference stays good as long as the document.
const PdfDocument::Font& PdfDocument::fontOf(const QFont& f)
{
    // The texts of one item share one font object: found by identity before by value.
    for (const auto& [copy, known] : copies_)
        if (f.isCopyOf(copy))
            return *known;
    for (const auto& [font, known] : fonts_)
        if (font == f) {
            // An equal font held in another object: this copy is remembered, so its next text is
            // found by the quick test. Past kCopiesKept the value comparison still finds it.
            if (copies_.size() < kCopiesKept)
                copies_.emplace_back(f, known.get());
            return *known;
        }
    // Stored before it is filled in. The reference goes to the allocated Font, not into the
    // vector, so later insertions leave it valid.
    Font& slot = *fonts_.emplace_back(f, std::make_unique<Font>()).second;
    if (copies_.size() < kCopiesKept)
        copies_.emplace_back(f, &slot);
    slot.font = fileFont(f, &slot.fakeBold);
    if (!slot.font) {
        slot.font = standardFont(f);
        // The standard name already carries the bold, so stroking the outline too would thicken it
        // twice.
        slot.fakeBold = false;
    }
    const TextMetrics& m = metrics_.of(f);
    // The size the text was measured at, which can differ from the one the QFont asks for; with
    // another size the advances below would not match the drawn glyphs.
    slot.size = m.pointSize();
    slot.ascent = m.ascent();
    slot.underline = m.underlinePos();
    slot.strikeOut = m.strikeOutPos();
    slot.lineWidth = m.lineWidth();
    // Codes below 0x20 keep an advance of 0, as toCp1252 turns those characters into blanks. Codes
    // without a character take the width of "?".
    for (int code = 0x20; code < 0x100; ++code) {
        const char16_t u = code >= 0x80 && code < 0xA0 ? kCp1252High[code - 0x80] : char16_t(code);
        slot.advance[size_t(code)] = u ? m.width(QString(QChar(u))) : m.width(QStringLiteral("?"));
    }
    return slot;
}

// Turns a picture into raw 8-bit samples and stores it in the document once, keyed by QImage's
// cache key, which copies of the same image share.
HPDF_Image PdfDocument::imageOf(const QImage& image)
{
    if (const auto it = images_.find(image.cacheKey()); it != images_.end())
        return it->second;
    // Transparent parts show the paper: the picture is laid on white, as on the page.
    const bool gray = image.isGrayscale() && !image.hasAlphaChannel();
    // One byte a pixel for grey pictures and three for the rest. A picture with an alpha channel
    // takes the colour path even if grey, because it has to be laid on white.
    QImage flat(image.size(), gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    if (gray) {
        flat = image.convertToFormat(QImage::Format_Grayscale8);
    } else {
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    const int rowBytes = flat.width() * (gray ? 1 : 3);
    QByteArray packed(qsizetype(rowBytes) * flat.height(), Qt::Uninitialized);
    // Row by row, because QImage pads its rows to 4 bytes and libharu expects none: 5 RGB pixels
    // are 15 bytes of samples in a row of 16.
    for (int y = 0; y < flat.height(); ++y)
        std::memcpy(packed.data() + qsizetype(y) * rowBytes, flat.constScanLine(y), size_t(rowBytes));
    HPDF_Image img = HPDF_LoadRawImageFromMem(pdf_, reinterpret_cast<const HPDF_BYTE*>(packed.constData()),
                                              HPDF_UINT(flat.width()), HPDF_UINT(flat.height()),
                                              gray ? HPDF_CS_DEVICE_GRAY : HPDF_CS_DEVICE_RGB, 8);
    images_[image.cacheKey()] = img;
    return img;
}

// Sends the colour only when it differs from the last one on this page. Alpha is dropped, so fills
// come out opaque.
void PdfDocument::setFill(const QColor& c)
{
    const QRgb rgb = c.rgb();
    if (rgb == fill_)
        return;
    fill_ = rgb;
    HPDF_Page_SetRGBFill(page_, qRed(rgb) / 255.0f, qGreen(rgb) / 255.0f, qBlue(rgb) / 255.0f);
}

void PdfDocument::setStroke(const QColor& c, double widthMm)
{
    const QRgb rgb = c.rgb();
    if (rgb != stroke_) {
        stroke_ = rgb;
        HPDF_Page_SetRGBStroke(page_, qRed(rgb) / 255.0f, qGreen(rgb) / 255.0f, qBlue(rgb) / 255.0f);
    }
    // The width is compared in millimetres as given and turned into points only when sent.
    if (widthMm != strokeWidth_) {
        strokeWidth_ = widthMm;
        HPDF_Page_SetLineWidth(page_, float(widthMm * kPtPerMm));
    }
}

void PdfDocument::addPage(const Page& page)
{
    // On failure the page is skipped here; the error handler has the code, so save refuses the
    // document.
    page_ = HPDF_AddPage(pdf_);
    if (!page_)
        return;
    // Whole points, as printers' page sizes are given.
    height_ = std::round(page.size.height() * kPtPerMm);
    // A4 is 595.28 by 841.89 points and becomes 595 by 842. Y counts from this rounded height, so
    // the top edge of the model stays the top edge of the page.
    HPDF_Page_SetWidth(page_, float(std::round(page.size.width() * kPtPerMm)));
    HPDF_Page_SetHeight(page_, float(height_));
    HPDF_Page_SetLineJoin(page_, HPDF_BEVEL_JOIN);
    // A new page starts from the defaults: black, a line of one point, no font.
    fill_ = stroke_ = qRgb(0, 0, 0);
    strokeWidth_ = 1.0 / kPtPerMm;
    font_ = nullptr;
    for (const PrintedBand& band : page.bands)
        drawBand(band);
}

// Paints one band in PDF terms, from back to front. Texts go into one text object, where path
// operators are not allowed, so underlines and strike-outs wait in a list until it is closed.
void PdfDocument::drawBand(const PrintedBand& band)
{
    for (const PictureBox& pic : band.pictures) {
        if (pic.image.isNull())
            continue;
        QRectF target = pic.rect;
        if (pic.keepAspect) {
            const QSizeF fitted = QSizeF(pic.image.size()).scaled(target.size(), Qt::KeepAspectRatio);
            target = QRectF(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        }
        if (HPDF_Image img = imageOf(pic.image))
            HPDF_Page_DrawImage(page_, img, X(target.left()), Y(target.bottom()), X(target.width()),
                                X(target.height()));
    }
    for (const FrameBox& f : band.frames) {
        // Colours and widths before the path: inside it only painting may follow.
        setStroke(f.color, f.width);
        if (f.fill.isValid())
            setFill(f.fill);
        // A PDF rectangle starts at its lower left corner, hence the bottom edge for y.
        HPDF_Page_Rectangle(page_, X(f.rect.left()), Y(f.rect.bottom()), X(f.rect.width()), X(f.rect.height()));
        if (f.fill.isValid()) {
            HPDF_Page_FillStroke(page_);
        } else {
            HPDF_Page_Stroke(page_);
        }
    }
    for (const LineSeg& l : band.lines) {
        setStroke(l.color, l.width);
        HPDF_Page_MoveTo(page_, X(l.from.x()), Y(l.from.y()));
        HPDF_Page_LineTo(page_, X(l.to.x()), Y(l.to.y()));
        HPDF_Page_Stroke(page_);
    }
    if (band.texts.empty())
        return;
    struct Rule { QColor color; double x1, x2, y, width; };
    std::vector<Rule> rules;   // underlines and strike-outs, drawn once the texts are out
    HPDF_Page_BeginText(page_);
    for (const TextBox& t : band.texts) {
        const Font& f = fontOf(t.font);
        // Comparing addresses is enough, since fontOf gives equal fonts the same entry. The font
        // and the rendering mode outlive the text object, so a band can go on with those of the
        // band before.
        if (font_ != &f) {
            // Sent for the first text of a page and whenever real and imitated bold change over.
            if (!font_ || font_->fakeBold != f.fakeBold) {
                HPDF_Page_SetTextRenderingMode(page_, f.fakeBold ? HPDF_FILL_THEN_STROKE : HPDF_FILL);
                if (f.fakeBold)
                    setStroke(t.color, f.size / 30 / kPtPerMm);
            }
            font_ = &f;
            HPDF_Page_SetFontAndSize(page_, f.font, float(f.size));
        }
        setFill(t.color);
        // The stroke follows the text's colour and is a thirtieth of the size: 0.4 points at 12.
        // setStroke takes millimetres, hence the division. It is repeated for each text, as the
        // colour can change while the font stays.
        if (f.fakeBold)
            setStroke(t.color, f.size / 30 / kPtPerMm);
        for (int i = 0; i < t.lines.size(); ++i) {
            toCp1252(t.lines[i], line_);
            const QByteArray& line = line_;
            if (line.isEmpty())
                continue;
            double x = t.rect.x();
            double width = 0;
            // The width is needed for alignment and for the rules; a plain left-aligned text skips
            // the sum.
            if (t.align != Align::Left || t.font.underline() || t.font.strikeOut()) {
                for (const char b : line)
                    width += f.advance[uchar(b)];
                if (t.align == Align::Right)
                    x = t.rect.right() - width;
                else if (t.align == Align::Center)
                    x = t.rect.x() + (t.rect.width() - width) / 2;
            }
            // PDF places text by its baseline, while the model gives the top of the line, so the
            // measured ascent is added.
            const double baseline = t.rect.y() + t.drop + i * t.lineHeight + f.ascent;
            HPDF_Page_TextOut(page_, X(x), Y(baseline), line.constData());
            if (t.font.underline())
                rules.push_back({t.color, x, x + width, baseline + f.underline, f.lineWidth});
            if (t.font.strikeOut())
                rules.push_back({t.color, x, x + width, baseline - f.strikeOut, f.lineWidth});
        }
    }
    HPDF_Page_EndText(page_);
    for (const Rule& r : rules) {
        setStroke(r.color, r.width);
        HPDF_Page_MoveTo(page_, X(r.x1), Y(r.y));
        HPDF_Page_LineTo(page_, X(r.x2), Y(r.y));
        HPDF_Page_Stroke(page_);
    }
}

// Has libharu build the file in memory, then copies it out in pieces of 64 KB. Returns false for
// an earlier error, a failed build, a short write or a failed read.
bool PdfDocument::save(QFile& file)
{
    if (failed() || HPDF_SaveToStream(pdf_) != HPDF_OK)
        return false;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        // Goes in as the room in the buffer and comes back as the bytes read, so it is set anew on
        // every round.
        HPDF_UINT32 n = HPDF_UINT32(chunk.size());
        const HPDF_STATUS status = HPDF_ReadFromStream(pdf_, reinterpret_cast<HPDF_BYTE*>(chunk.data()), &n);
        // Written before the status is looked at, because the last piece arrives together with the
        // end-of-stream status and would otherwise be lost.
        if (n && file.write(chunk.constData(), n) != qint64(n))
            return false;
        if (status == HPDF_STREAM_EOF)
            return true;
        if (status != HPDF_OK)
            return false;
    }
}

} // namespace reportpaint

// Writes the document to localFile, calling progress, if given, before each page with its number
// from 1 and the total. On failure it returns false and puts a message for the user in error,
// which may be null.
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
    // Opened before anything is drawn, so a path that cannot be written fails at once.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(file.errorString());
    reportpaint::PdfDocument pdf;
    if (pdf.failed())
        return fail(QStringLiteral("O PDF não pôde ser iniciado."));
    pdf.setInfo(doc.title);
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (progress)
            progress(int(i) + 1, int(doc.pages.size()));
        pdf.addPage(doc.pages[i]);
    }
    // Saving can fail in the file or in the library. The file's own message is used if it has one;
    // otherwise the library's code is shown in hexadecimal, as libharu's error codes are listed.
    if (!pdf.save(file))
        return fail(file.error() != QFileDevice::NoError
                        ? file.errorString()
                        : QStringLiteral("O PDF não pôde ser gravado (erro %1 da biblioteca de PDF).")
                              .arg(QString::number(pdf.errorCode(), 16).toUpper()));
    // QFile buffers its writes, so a full disk may show only when closing flushes the rest; the
    // error is therefore checked once more.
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
