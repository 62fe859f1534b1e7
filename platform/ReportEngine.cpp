// Lays a report out into pages: walks the sections' rows, breaks the groups, runs the band events
// and places each printed band under the last one, starting new pages as the bands fill them.
#include "platform/Report.h"
#include "platform/ReportLayout.h"

#include "db/DataSet.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>


namespace report {

namespace {

// Text is measured on a fine device, so that widths do not depend on the screen.
constexpr int kMeasureDpi = 1200;
// Font metrics answer in dots of the measuring device; one dot is 25.4 / 1200, about 0.0212 mm.
constexpr double kMmPerDot = 25.4 / kMeasureDpi;
// Slack in millimetres for comparing sums of doubles, so that a text or band that fits exactly is
// not cut or moved by rounding.
constexpr double kEpsilon = 1e-6;

// One pixel is enough, as only the resolution is read from it: 1200 / 0.0254 rounds to 47244 dots
// per metre.
const QImage& measureDevice()
{
    static const QImage device = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(kMeasureDpi / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return device;
}

QStringList paragraphs(const QString& text)
{
    // Most texts are one line: no expression search for them.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return QStringList{text};
    // The pair \r\n comes first in the pattern; otherwise a Windows line end would count as two
    // breaks and add an empty line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

// The widths kept of one font before they are dropped and measured again.
constexpr qsizetype kWidthsKept = 20000;

} // namespace

// Without hinting and kerning, widths follow the plain advances of the characters and do not bend
// to the grid of a device. Measure with the font returned here, or the widths will not match the
// print.
QFont printFont(QFont f)
{
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

// The size kept is the one really measured: 10 points are 166.67 dots, rounded to 167, which is
// 10.02 points.
TextMetrics::TextMetrics(const QFont& font) : fm_(std::make_unique<QFontMetricsF>(font, &measureDevice()))
{
    // The font engine takes a whole pixel size on the device.
    pointSize_ = font.pixelSize() > 0 ? font.pixelSize() * 72.0 / kMeasureDpi
                                      : qRound(font.pointSizeF() * kMeasureDpi / 72.0) * 72.0 / kMeasureDpi;
}
TextMetrics::~TextMetrics() = default;
// Returns millimetres and remembers each text, since wrapping and fitting ask for the same ones
// again. When the store is full it is emptied whole, which costs new measuring but changes no
// result.
double TextMetrics::width(const QString& s) const
{
    if (const auto it = widths_.constFind(s); it != widths_.cend())
        return *it;
    if (widths_.size() >= kWidthsKept)
        widths_.clear();
    const double w = fm_->horizontalAdvance(s) * kMmPerDot;
    widths_.insert(s, w);
    return w;
}
double TextMetrics::lineHeight() const { return fm_->lineSpacing() * kMmPerDot; }
double TextMetrics::ascent() const { return fm_->ascent() * kMmPerDot; }
double TextMetrics::underlinePos() const { return fm_->underlinePos() * kMmPerDot; }
double TextMetrics::strikeOutPos() const { return fm_->strikeOutPos() * kMmPerDot; }
double TextMetrics::lineWidth() const { return fm_->lineWidth() * kMmPerDot; }

// The metrics are made at the first request for a font and live on the heap, so references handed
// out stay good while further fonts are added. The engine's font slots keep such pointers.
const TextMetrics& MetricsCache::of(const QFont& font)
{
    auto& slot = metrics_[font.key()];
    if (!slot)
        slot = std::make_unique<TextMetrics>(font);
    return *slot;
}

// How many characters from the start (or from the end) of a text fit the width.
static int fitting(const QString& text, const TextMetrics& m, double width, bool fromEnd)
{
    // Binary search over the length, relying on a longer piece not being narrower. The result is 0
    // when not even one character fits.
    int lo = 0, hi = static_cast<int>(text.size());
    while (lo < hi) {
        // Rounding up matters: with lo 3 and hi 4, rounding down would try 3 again and never end.
        const int mid = (lo + hi + 1) / 2;
        if (m.width(fromEnd ? text.right(mid) : text.left(mid)) <= width + kEpsilon)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// The part of a text that fits the width: always its start, whatever its alignment, so that a
// caption cut short still reads as itself.
static QString cutToWidth(const QString& line, const TextMetrics& m, double width)
{
    if (m.width(line) <= width + kEpsilon)
        return line;
    return line.left(fitting(line, m, width, false));
}

// Breaks one paragraph into lines within the width: at blanks, and inside a word too long for it.
static QStringList wrapParagraph(const QString& para, const TextMetrics& m, double width)
{
    QStringList lines;
    QString line;
    // Splitting keeps the empty parts between repeated blanks, so blanks inside a line survive;
    // those at the start of a line are lost because an empty line takes the next word alone.
    for (const QString& word : para.split(QLatin1Char(' '))) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (m.width(candidate) <= width + kEpsilon) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line = word;
        // A word too long for a line is cut into pieces. If three characters fit, "ABCDEFG" gives
        // "ABC" and "DEF", and "G" stays open for the next word to join. At least one character
        // leaves per turn, so a very narrow width still ends the loop.
        while (line.size() > 1 && m.width(line) > width + kEpsilon) {
            const int n = std::max(1, fitting(line, m, width, false));
            lines << line.left(n);
            line = line.mid(n);
        }
    }
    // An empty paragraph also adds its one empty line, which keeps blank lines of a memo in the
    // height.
    lines << line;
    return lines;
}

// layoutText shrinks what passes here instead of cutting it, and clippedTexts demands it whole.
// "R$ 1.234,56" and "12/03" pass; "10 kg" fails on its letters.
bool isFigure(const QString& text)
{
    // An amount, a quantity, a percentage, a date, a time or a number of a document: digits with
    // their signs and separators, a currency sign before them at most.
    QStringView v = QStringView(text).trimmed();
    if (v.startsWith(QLatin1String("R$")))
        v = v.mid(2).trimmed();
    // Signs alone, such as "-" or "--/--", and an empty text are not figures.
    bool digit = false;
    for (const QChar c : v) {
        if (c.isDigit())
            digit = true;
        else if (!QStringView(u".,-+/:%() ").contains(c))
            return false;
    }
    return digit;
}

// Sixty per cent of the size, but not under the fixed floor, and not above the size itself: a font
// already smaller than the floor is left as it is.
double figureFloor(double points)
{
    return std::min(points, std::max(kFigureFloorPoints, points * 0.6));
}

// The size of the font at which a figure fits the width, in quarter points, not below the floor.
static const TextMetrics& fitFigure(const QString& text, const QFont& font, double width, const TextMetrics& m,
                                    QFont& smaller, MetricsCache& cache)
{
    const double size = font.pointSizeF();
    if (size <= 0)
        return m;   // a font in pixels keeps its size
    const double least = figureFloor(size);
    // The first guess scales the size by the ratio of widths, rounded down to a quarter: 10
    // points, a text of 25 mm and a box of 19 mm give 7.6, so 7.5. The caller has found the text
    // wider than the box, so the divisor is not zero.
    double points = std::max(least, std::floor(size * width / m.width(text) * 4) / 4);
    // The device rounds font sizes to whole dots, so the guess can still be a little too wide.
    // Quarter steps go down until the text fits or the floor is reached.
    for (;;) {
        smaller.setPointSizeF(points);
        const TextMetrics& s = cache.of(smaller);
        if (s.width(text) <= width + kEpsilon || points <= least)
            return s;
        points = std::max(least, points - 0.25);
    }
}

// For callers without metrics at hand; the font must already be a print font.
TextBox layoutText(const QString& text, const QFont& font, const QColor& color, const TextSpec& textSpec,
                   const QString& itemName, MetricsCache& metrics)
{
    return layoutText(text, font, color, textSpec, itemName, metrics.of(font), metrics);
}

// Chooses the lines first, then the box around them, all in millimetres and in the coordinates of
// the spec. The metrics passed must be those of the font passed, as line height, cuts and baseline
// all come from them.
TextBox layoutText(const QString& text, const QFont& font, const QColor& color, const TextSpec& textSpec,
                   const QString& itemName, const TextMetrics& m, MetricsCache& cache)
{
    TextBox tb;
    tb.text = text;
    tb.font = font;
    tb.color = color;
    tb.align = textSpec.align;
    tb.item = itemName;
    tb.lineHeight = m.lineHeight();

    // A width of zero or an auto-sized text has no limit: nothing is wrapped or cut, and the box
    // is found from the text below.
    const bool fixedWidth = textSpec.w > kEpsilon && !textSpec.autoSize;
    QStringList lines;
    if (textSpec.wrap && fixedWidth) {
        for (const QString& p : paragraphs(text))
            lines << wrapParagraph(p, m, textSpec.w);
        if (!textSpec.stretch && textSpec.h > kEpsilon) {
            // Lines that do not fit whole in a fixed height are dropped, but the first stays. A
            // height of 10 over lines of 4 keeps two.
            const int fit = std::max(1, static_cast<int>((textSpec.h + kEpsilon) / tb.lineHeight));
            while (lines.size() > fit)
                lines.removeLast();
        }
    } else {
        lines = paragraphs(text);
        if (fixedWidth && lines.size() == 1 && m.width(text) > textSpec.w + kEpsilon && isFigure(text)) {
            // A figure is never cut: a smaller size of its font first, and past the floor it prints
            // whole over its box's free side, on the baseline its neighbours print on.
            QFont smaller = font;
            const TextMetrics& s = fitFigure(text, font, textSpec.w, m, smaller, cache);
            tb.font = smaller;
            // Baselines are matched by moving the small font down: ascents of 3.2 and 2.4 mm give
            // a drop of 0.8. The line height stays that of the original font.
            tb.drop = m.ascent() - s.ascent();
        } else if (fixedWidth) {
            for (QString& l : lines)
                l = cutToWidth(l, m, textSpec.w);
        }
    }
    tb.lines = lines;

    double w = textSpec.w;
    double x = textSpec.x;
    if (!fixedWidth) {
        w = 0;
        for (const QString& l : lines)
            w = std::max(w, m.width(l));
        // A text as wide as itself keeps its right edge when right-aligned, its centre when centred.
        const double box = textSpec.autoSize ? textSpec.w : 0;
        // A box from 100 to 130 with an auto-sized text of 40 starts at 90 and still ends at 130;
        // with no width given, the text ends at its left position instead.
        if (textSpec.align == Align::Right)
            x += box - w;
        else if (textSpec.align == Align::Center)
            x += (box - w) / 2;
    }
    const double natural = lines.size() * tb.lineHeight;
    // A given height wins over the text's own, unless a stretching text needs more.
    double h = textSpec.h > kEpsilon ? textSpec.h : natural;
    if (textSpec.stretch)
        h = std::max(h, natural);
    // A figure wider than its box keeps the box's rectangle here; whoever draws or checks it must
    // take the extent from the lines and the alignment.
    tb.rect = QRectF(x, textSpec.y, w, h);
    return tb;
}

// --- the engine ---------------------------------------------------------------------------------

// Thrown from a finished page when the one who watches the pages wants no more.
struct ReportLayoutStopped {};

// Serves a single layout: layOut makes it, runs it and drops it. Positions are millimetres from
// the page's top-left corner, with y_ as the place of the next band. Bands are measured first and
// only then put on a page, because the height decides which page that is.
class Engine {
public:
    Engine(Report& r, const std::function<bool(int)>& pageDone) : r_(r), doc_(*r.document_), pageDone_(pageDone) {}
    void run();
    int pageNumber() const { return static_cast<int>(doc_.pages.size()); }

private:
    // Only Body bands can start a new page. Top bands follow y_ without a check, and Bottom bands
    // hang from the lower margin.
    enum class Role { Top, Body, Bottom };
    // A page number or count still to be filled in, with the index of its text in the band and the
    // spec needed to lay it out again.
    struct Pending {
        int text;
        SysKind kind;
        QString prefix;
        TextSpec textSpec;
    };
    // A band laid out from its own corner at 0,0, until put moves it to the page.
    struct Measured {
        PrintedBand band;
        double height = 0;
        std::vector<Pending> pending;
    };
    // Zero-based indexes rather than pointers, since the vectors of pages and bands still grow
    // after this is stored.
    struct CountFix {
        int page, band;
        Pending p;
    };

    double k() const { return r_.millimetres(1); }
    double bandWidth() const { return pageSize_.width() - r_.margins.left - r_.margins.right; }
    // The lower limit for Body bands. The footer's set height is kept free on each page, whether
    // or not the footer prints there.
    double bottom() const
    {
        double b = pageSize_.height() - r_.margins.bottom;
        if (Band* f = r_.band(BandKind::PageFooter))
            b -= r_.millimetres(f->height);
        return b;
    }

    bool placeBand(Band& b, Role role, bool allowed = true, bool breakBefore = false);
    Measured measure(Band& b, double width);
    void put(Measured& m, double x, double y);
    bool inColumns(const Band& b) const { return r_.columns > 1 && b.kind() == BandKind::Detail; }
    void closeColumns();
    void startPage(bool first);
    void finishPage(bool last);
    void newPage();
    void runSection(Section& s);
    void printRow(Section& s);
    std::vector<QVariant> keys(Section& s);
    void openGroups(Section& s, size_t from);
    void closeGroups(Section& s, size_t from);
    void relayout(TextBox& tb, const Pending& p, const QString& value);

    Report& r_;
    Document& doc_;
    const std::function<bool(int)>& pageDone_;
    QSizeF pageSize_;
    double y_ = 0;
    // Set by Body bands only, so a page holding nothing but headers counts as fresh. A break is
    // refused there, which prevents blank pages and endless breaking for a band taller than the
    // page.
    bool pageHasBody_ = false;
    int column_ = 0;                  // the next column of the line of detail bands being filled
    double columnLine_ = 0;           // the height of that line: its tallest band so far
    std::vector<Group*> open_;        // groups whose header printed and whose footer has not
    std::vector<CountFix> countFixes_;
    MetricsCache metrics_;
    // Each text item's print font and its metrics, found again while its font stays the same.
    struct FontSlot {
        QFont source, print;
        const TextMetrics* metrics = nullptr;
    };
    std::unordered_map<const TextItem*, FontSlot> fonts_;
    const FontSlot& fontOf(const TextItem& t);
};

// Event code may change an item's font between rows, so the source font is compared each time; the
// print font and metrics are looked up again only when it differs.
const Engine::FontSlot& Engine::fontOf(const TextItem& t)
{
    FontSlot& slot = fonts_[&t];
    QFont f = t.effectiveFont();
    if (!slot.metrics || !(slot.source == f)) {
        slot.print = printFont(f);
        slot.metrics = &metrics_.of(slot.print);
        slot.source = std::move(f);
    }
    return slot;
}

// Order matters: the print time is fixed before any event or text can read it, the sections run
// before the summary, and page counts are filled in last.
void Engine::run()
{
    doc_ = Document();
    doc_.title = r_.documentTitle;
    pageSize_ = r_.paperSize();
    doc_.landscape = r_.orientation == Orientation::Landscape;
    doc_.paper = doc_.landscape ? pageSize_.transposed() : pageSize_;
    doc_.font = r_.font;
    r_.printTime_ = r_.fixedTime_ ? *r_.fixedTime_ : QDateTime::currentDateTime();
    r_.pendingNewPage_ = false;

    bool print = true;
    if (r_.beforePrint)
        r_.beforePrint(r_, print);
    // A report refused by its event ends with an empty document; layOut still counts it as laid
    // out.
    if (!print)
        return;

    startPage(true);
    runSection(r_.main());
    for (const auto& s : r_.sections())
        runSection(*s);
    if (Band* s = r_.band(BandKind::Summary))
        placeBand(*s, Role::Body);
    finishPage(true);

    // The count is known only now. Each waiting text is replaced in place, without moving its
    // band.
    const QString total = QString::number(doc_.pageCount());
    for (const CountFix& f : countFixes_)
        relayout(doc_.pages[static_cast<size_t>(f.page)].bands[static_cast<size_t>(f.band)]
                     .texts[static_cast<size_t>(f.p.text)], f.p, total);
}

// The page is added before its bands, because put writes to the last page and pageNumber counts
// the pages. The bands then follow from the top margin down.
void Engine::startPage(bool first)
{
    Page page;
    page.number = pageNumber() + 1;
    page.size = pageSize_;
    doc_.pages.push_back(std::move(page));
    y_ = r_.margins.top;
    pageHasBody_ = false;
    column_ = 0;
    columnLine_ = 0;

    if (Band* h = r_.band(BandKind::PageHeader); h && (!first || r_.firstPageHeader))
        placeBand(*h, Role::Top);
    if (first)
        if (Band* t = r_.band(BandKind::Title))
            placeBand(*t, Role::Top);
    if (Band* c = r_.band(BandKind::ColumnHeader))
        placeBand(*c, Role::Top);
    // open_ holds outer groups before inner ones, so repeated headers come back in their nesting
    // order.
    if (!first)
        for (Group* g : open_)
            if (g->repeatHeader && g->headerBand())
                placeBand(*g->headerBand(), Role::Top);
}

// Places the footer while its page is still the last in the document, which is why newPage calls
// this before startPage.
void Engine::finishPage(bool last)
{
    if (Band* f = r_.band(BandKind::PageFooter); f && (!last || r_.lastPageFooter))
        placeBand(*f, Role::Bottom);
}

// The watcher is told the number of pages finished so far. On its refusal the exception leaves all
// nested sections at once, and layOut catches it.
void Engine::newPage()
{
    finishPage(false);
    if (pageDone_ && !pageDone_(pageNumber()))
        throw ReportLayoutStopped();
    startPage(false);
}

// Runs one occurrence of a band: event, measuring, page break, placing, closing event, then its
// child. Returns whether the band was allowed to print, which is true even when its height came to
// zero.
bool Engine::placeBand(Band& b, Role role, bool allowed, bool breakBefore)
{
    // A child gets its parent's outcome through allowed; under a suppressed parent it starts
    // suppressed, but its events still run.
    bool print = allowed && b.visible;
    // The event comes before measuring, so its changes to texts and heights count. A page number
    // read in it is that of the page before any break this band causes.
    if (b.beforePrint)
        b.beforePrint(b, print);
    if (print) {
        const bool columned = role == Role::Body && inColumns(b);
        Measured m = measure(b, columned ? r_.columnWidth() : bandWidth());
        if (m.height > kEpsilon) {
            if (role == Role::Body) {
                // A band of full width must start under the tallest detail of the unfinished line,
                // so y_ has to move down before the fit is tested.
                if (!columned)
                    closeColumns();
                // Any of three requests forces the break. The report's pending one is used up here
                // even if the page is fresh and no break follows.
                const bool forced = breakBefore || b.forceNewPage || r_.pendingNewPage_;
                r_.pendingNewPage_ = false;
                // With the limit at 277 and y_ at 270, a band of 8 would end at 278 and goes to
                // the next page. newPage resets y_ and the columns, so the positions below are
                // read after it.
                if (pageHasBody_ && (forced || y_ + m.height > bottom() + kEpsilon))
                    newPage();
            }
            if (role == Role::Bottom) {
                // The footer grows upwards from the margin: on a page of 297 with a margin of 10,
                // a band of 8 starts at 279.
                put(m, r_.margins.left, pageSize_.height() - r_.margins.bottom - m.height);
            } else if (columned) {
                // Across the line first; the line ends at its last column.
                put(m, r_.margins.left + column_ * (r_.columnWidth() + r_.columnGap), y_);
                // y_ stays put while the line fills, so its bands share a top; closeColumns then
                // moves it by the tallest of them.
                columnLine_ = std::max(columnLine_, m.height);
                if (++column_ == r_.columns)
                    closeColumns();
            } else {
                put(m, r_.margins.left, y_);
                y_ += m.height;
            }
            if (role == Role::Body)
                pageHasBody_ = true;
        } else if (breakBefore) {
            // A suppressed group header still starts its group on a new page.
            r_.pendingNewPage_ = true;
        }
    } else if (breakBefore) {
        // A hidden header cannot carry the break itself, so it is left to the next Body band that
        // prints.
        r_.pendingNewPage_ = true;
    }
    if (b.afterPrint)
        b.afterPrint(b, print);
    // The child follows the closing event of its parent and takes the same role, so the child of a
    // page header or footer cannot break the page either.
    if (Band* c = b.childBand())
        placeBand(*c, role, print);
    return print;
}

// Does nothing when no line is being filled, so it can be called before any band of full width.
void Engine::closeColumns()
{
    if (column_ == 0)
        return;
    y_ += columnLine_;
    column_ = 0;
    columnLine_ = 0;
}

// Lays out the band's visible items without touching the pages, which lets printRow use it as a
// trial. Texts are evaluated here, so an Expression computes at each call.
Engine::Measured Engine::measure(Band& b, double width)
{
    Measured m;
    m.band.name = b.name;
    m.band.kind = b.kind();
    const double f = k();
    double height = std::max(0.0, b.height * f);

    std::vector<const Shape*> shapes;
    for (const auto& it : b.items()) {
        if (!it->visible)
            continue;
        if (auto* t = dynamic_cast<TextItem*>(it.get())) {
            TextSpec textSpec;
            // A spanning text ignores its own left and width and takes those of the band.
            textSpec.x = t->span ? 0 : t->left * f;
            textSpec.y = t->top * f;
            textSpec.w = t->span ? width : t->width * f;
            textSpec.h = t->height * f;
            textSpec.align = t->alignment;
            textSpec.wrap = t->wordWrap;
            // Stretching needs wrapping, and wrapping in turn switches automatic width off, so a
            // text follows one of the two rules.
            textSpec.stretch = t->wordWrap && t->stretch;
            textSpec.autoSize = t->autoSize && !t->wordWrap;
            const FontSlot& font = fontOf(*t);
            TextBox tb = layoutText(t->text(), font.print, t->color, textSpec, t->name, *font.metrics, metrics_);
            // Only stretching texts enlarge the band; other items may reach past its height
            // without changing it.
            if (textSpec.stretch)
                height = std::max(height, tb.rect.bottom());
            // Stored before the text is added, so the present size of the list is the index the
            // text is about to get.
            if (auto* s = dynamic_cast<SystemData*>(t);
                s && (s->kind == SysKind::PageNumber || s->kind == SysKind::PageCount))
                m.pending.push_back({static_cast<int>(m.band.texts.size()), s->kind, s->prefix, textSpec});
            m.band.texts.push_back(std::move(tb));
        } else if (auto* s = dynamic_cast<Shape*>(it.get())) {
            shapes.push_back(s);
        } else if (auto* p = dynamic_cast<Picture*>(it.get())) {
            if (!p->image.isNull())
                m.band.pictures.push_back({QRectF(p->left * f, p->top * f, p->width * f, p->height * f), p->image,
                                           p->keepAspect});
        }
    }

    // Lines and frames follow the band's final height.
    for (const Shape* s : shapes) {
        const double x = s->left * f, y = s->top * f;
        switch (s->kind) {
        case Shape::Kind::HorizontalLine: {
            // Without a width the line takes what is left: in a band of 190 mm, one starting at 10
            // is 180 long.
            const double w = s->width > 0 ? s->width * f : width - x;
            m.band.lines.push_back({QPointF(x, y), QPointF(x + w, y), s->penWidth, s->pen});
            break;
        }
        case Shape::Kind::VerticalLine: {
            const double h = s->height > 0 ? s->height * f : height - y;
            m.band.lines.push_back({QPointF(x, y), QPointF(x, y + h), s->penWidth, s->pen});
            break;
        }
        case Shape::Kind::Rectangle: {
            // A frame without a width or a height reaches the band's edge, as the band stretches.
            const double w = s->width > 0 ? s->width * f : width - x;
            const double h = s->height > 0 ? s->height * f : height - y;
            m.band.frames.push_back({QRectF(x, y, w, h), s->penWidth, s->pen, s->fill});
            break;
        }
        }
    }
    const Band::Frame& fr = b.frame;
    // The frame follows the measured width and height, so it encloses a stretched band whole and a
    // columned detail only in its column.
    if (fr.top)
        m.band.lines.push_back({QPointF(0, 0), QPointF(width, 0), fr.width, Qt::black});
    if (fr.bottom)
        m.band.lines.push_back({QPointF(0, height), QPointF(width, height), fr.width, Qt::black});
    if (fr.left)
        m.band.lines.push_back({QPointF(0, 0), QPointF(0, height), fr.width, Qt::black});
    if (fr.right)
        m.band.lines.push_back({QPointF(width, 0), QPointF(width, height), fr.width, Qt::black});

    m.height = height;
    m.band.rect = QRectF(0, 0, width, height);
    return m;
}

// Shifts everything in the band from its own corner to the given point and moves it into the
// current page. The contents of m are gone afterwards.
void Engine::put(Measured& m, double x, double y)
{
    const QPointF origin(x, y);
    PrintedBand& pb = m.band;
    pb.rect.translate(origin);
    for (TextBox& t : pb.texts)
        t.rect.translate(origin);
    for (LineSeg& l : pb.lines) {
        l.from += origin;
        l.to += origin;
    }
    for (FrameBox& f : pb.frames)
        f.rect.translate(origin);
    for (PictureBox& p : pb.pictures)
        p.rect.translate(origin);

    Page& page = doc_.pages.back();
    const int bandIndex = static_cast<int>(page.bands.size());
    // Worked on as a copy, with the spec shifted like the rest, because relayout places the text
    // in page coordinates.
    for (Pending p : m.pending) {
        p.textSpec.x += origin.x();
        p.textSpec.y += origin.y();
        TextBox& tb = pb.texts[static_cast<size_t>(p.text)];
        // The page number is settled once the band has its page; the count waits in countFixes_
        // until run has made all pages.
        if (p.kind == SysKind::PageNumber)
            relayout(tb, p, QString::number(page.number));
        else
            countFixes_.push_back({pageNumber() - 1, bandIndex, p});
    }
    // Added last, so that the index taken above is the one the band receives.
    page.bands.push_back(std::move(pb));
}

// Lays the text out anew instead of swapping characters, since the real number may have another
// width and a right-aligned or centred text must then move.
void Engine::relayout(TextBox& tb, const Pending& p, const QString& value)
{
    tb = layoutText(p.prefix + value, tb.font, tb.color, p.textSpec, tb.item, metrics_);
}

// --- sections and groups ------------------------------------------------------------------------

std::vector<QVariant> Engine::keys(Section& s)
{
    // One key per group, outermost first, read from the row the data set stands on. Fields of
    // "CDCOM;TERMINAL" become a list of two values; a computed key is kept as it comes.
    std::vector<QVariant> out;
    for (const auto& g : s.groups()) {
        if (g->expression) {
            out.push_back(g->expression());
            continue;
        }
        QVariantList values;
        for (const QString& f : g->fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            values << s.dataSet->fieldByName(f).value();
        out.push_back(values);
    }
    return out;
}

// Lists are compared value by value with the database comparison, so each field of a group follows
// the same rules as a single key.
static bool sameKey(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QVariantList && b.typeId() == QMetaType::QVariantList) {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size())
            return false;
        for (int i = 0; i < x.size(); ++i)
            if (dbvalue::compare(x[i], y[i]) != 0)
                return false;
        return true;
    }
    return dbvalue::compare(a, b) == 0;
}

// Opens the groups from the given level inwards; the data set must stand on the first row of the
// new group.
void Engine::openGroups(Section& s, size_t from)
{
    const auto& groups = s.groups();
    for (size_t i = from; i < groups.size(); ++i) {
        Group& g = *groups[i];
        if (Band* h = g.headerBand())
            placeBand(*h, Role::Body, true, g.forceNewPage);
        else if (g.forceNewPage)
            r_.pendingNewPage_ = true;
        // Entered after its header is placed: if that header starts a new page, startPage does not
        // yet know the group and will not print the header twice.
        open_.push_back(&g);
    }
}

// Closes from the innermost group out to the given level. With three groups and from at 1, the
// loop visits 2 and then 1, and the test before the decrement keeps the unsigned index from
// wrapping.
void Engine::closeGroups(Section& s, size_t from)
{
    const auto& groups = s.groups();
    for (size_t i = groups.size(); i-- > from;) {
        Group& g = *groups[i];
        if (Band* f = g.footerBand())
            placeBand(*f, Role::Body);
        // Removed only after the footer, so a page started by the footer still repeats the group's
        // header.
        std::erase(open_, &g);
    }
}

// Prints the detail of the current row, then each sub-detail in full before the caller moves to
// the next row.
void Engine::printRow(Section& s)
{
    if (Band* d = s.detailBand()) {
        Band* sumario = r_.band(BandKind::Summary);
        DataSet* ds = s.dataSet;
        // Asks whether this is the last row of the main section; recNo counts from 0, so in 20
        // rows it is 19. On a fresh page a break would gain nothing, so none is requested.
        if (r_.summaryWithLastDetail && sumario && sumario->visible && &s == &r_.main() && ds && d->visible
            && ds->recNo() == ds->recordCount() - 1 && pageHasBody_ && r_.columns <= 1) {
            const double alturas = measure(*d, bandWidth()).height + measure(*sumario, bandWidth()).height;
            // With y_ at 260, a detail of 5 and a summary of 15 end at 280, past a limit of 277;
            // the request makes placeBand move the detail to a new page.
            if (y_ + alturas > bottom() + kEpsilon)
                r_.pendingNewPage_ = true;
        }
        placeBand(*d, Role::Body);
    }
    // The data set is reopened before the section runs, because runSection goes straight to its
    // first row. A sub-detail may have its own, handled by the same recursion.
    for (const auto& sub : s.subDetails()) {
        if (sub->openForMaster && sub->dataSet)
            sub->openForMaster(*sub->dataSet);
        runSection(*sub);
    }
}

// Walks one section from header to footer. Keys are compared between neighbouring rows only, so
// the data must come sorted by the group fields, or a value that returns later opens a second
// group.
void Engine::runSection(Section& s)
{
    DataSet* ds = s.dataSet;
    if (!ds) {
        // No data: the section prints once, as a printed form does.
        if (s.master())
            return;
        // Groups are not opened on this path, as there is no row to read keys from.
        if (Band* h = s.headerBand())
            placeBand(*h, Role::Body);
        printRow(s);
        if (Band* f = s.footerBand())
            placeBand(*f, Role::Body);
        return;
    }
    if (!ds->active())
        return;
    // A list's query printed while its grid shows it: the grid catches up once, at the end.
    const DataSet::ControlsDisabled percurso(*ds);
    ds->first();
    const bool empty = ds->eof();
    if (empty && !s.printIfEmpty)
        return;
    if (Band* h = s.headerBand())
        placeBand(*h, Role::Body);
    if (!empty) {
        const size_t levels = s.groups().size();
        std::vector<QVariant> current = keys(s);
        openGroups(s, 0);
        for (;;) {
            printRow(s);
            // Remembered because the end of a group shows only after stepping past it, and the
            // cursor must then go back for the footers.
            const int row = ds->recNo();
            ds->next();
            if (ds->eof()) {
                // The last footers print standing on the last row.
                ds->moveTo(row);
                closeGroups(s, 0);
                break;
            }
            std::vector<QVariant> next = keys(s);
            // Finds the outermost level that changed. With CDCOM outside TERMINAL, a new terminal
            // gives 1 and breaks only the inner group; a new CDCOM gives 0 and breaks both, even
            // if the terminal is the same.
            size_t level = 0;
            while (level < levels && sameKey(current[level], next[level]))
                ++level;
            if (level < levels) {
                // Footers with the data on the group's last row, headers on the new group's first.
                ds->moveTo(row);
                closeGroups(s, level);
                ds->moveTo(row + 1);
                openGroups(s, level);
            }
            current = std::move(next);
        }
    }
    // After rows, the data set stands on the last one here; for an empty one the footer prints
    // with no row to read.
    if (Band* f = s.footerBand())
        placeBand(*f, Role::Body);
}

// --- the report's side --------------------------------------------------------------------------

const Document& Report::prepare()
{
    // Without a watcher nothing stops the layout, so the result needs no test. An exception from
    // an event passes through to the caller.
    layOut({});
    return *document_;
}

// Returns false only when the watcher stopped the layout; the pages made so far then stay in the
// document, prepared_ stays false and afterPrint does not run.
bool Report::layOut(const std::function<bool(int)>& pageDone)
{
    Engine engine(*this, pageDone);
    engine_ = &engine;
    prepared_ = false;
    try {
        engine.run();
    } catch (const ReportLayoutStopped&) {
        engine_ = nullptr;
        return false;
    } catch (...) {
        // The engine is local to this call, so each way out must clear the pointer, or pageNumber
        // would read an engine that is gone.
        engine_ = nullptr;
        throw;
    }
    engine_ = nullptr;
    prepared_ = true;
    // Runs with the engine pointer already cleared, so pageNumber gives the event the final page
    // count.
    if (afterPrint)
        afterPrint(*this);
    return true;
}

int Report::pageNumber() const
{
    if (engine_)
        return engine_->pageNumber();
    return document_->pageCount();
}

} // namespace report
