/*
 * Reads finished pages back and lists the texts a reader would misread. One search turns each
 * drawn line into the rectangle its characters cover and compares the rectangles of one band in
 * pairs; the other compares the value of each text with the lines drawn for it. Both walk pages,
 * then bands, then texts, so findings come out in print order, and both leave the document
 * untouched. The describe overloads turn either list of findings into message lines through one
 * shared helper.
 */
#include "platform/ReportCheck.h"
#include "platform/ReportLayout.h"

#include <algorithm>

namespace report {

namespace {

// The inked part of one drawn line, in millimetres on the page.
struct Ink {
    QString text;
    double left, right, top, bottom;
};

// Finds where each line of a text falls from its alignment, as the box's own width says nothing of
// the characters in it. A right-aligned line wider than its box therefore starts left of the box.
std::vector<Ink> inkOf(const TextBox& t, MetricsCache& cache)
{
    std::vector<Ink> r;
    const TextMetrics& m = cache.of(t.font);
    const double step = t.lineHeight > 0 ? t.lineHeight : m.lineHeight();
    for (int i = 0; i < t.lines.size(); ++i) {
        const QString& line = t.lines[i];
        const QString inner = line.trimmed();
        if (inner.isEmpty())
            continue;
        // The line is placed with its blanks, since they shift an aligned text; only then are the
        // blanks at its ends taken off the extent.
        const double whole = m.width(line);
        double x = t.rect.left();
        if (t.align == Align::Right)
            x = t.rect.right() - whole;
        else if (t.align == Align::Center)
            x = t.rect.center().x() - whole / 2;
        const int lead = static_cast<int>(line.indexOf(inner));
        const double start = x + m.width(line.left(lead));
        const double end = start + m.width(inner);
        // The drop of a shrunk figure counts here, so that its line is compared at the height
        // where it prints.
        const double top = t.rect.top() + t.drop + i * step;
        r.push_back({inner, start, end, top, top + step});
    }
    return r;
}

} // namespace

std::vector<TextOverlap> overlappingTexts(const Document& doc)
{
    // Below this the widths only differ in their rounding.
    constexpr double kTolerance = 0.01;
    std::vector<TextOverlap> found;
    MetricsCache cache;
    for (const Page& page : doc.pages) {
        for (const PrintedBand& band : page.bands) {
            std::vector<Ink> inks;
            for (const TextBox& t : band.texts)
                for (Ink& i : inkOf(t, cache))
                    inks.push_back(std::move(i));
            // Each pair is met once, b starting after a; lines of the same text are compared too.
            for (size_t a = 0; a < inks.size(); ++a) {
                for (size_t b = a + 1; b < inks.size(); ++b) {
                    const Ink& p = inks[a];
                    const Ink& q = inks[b];
                    const double shared = std::min(p.bottom, q.bottom) - std::max(p.top, q.top);
                    if (shared < std::min(p.bottom - p.top, q.bottom - q.top) / 2)
                        continue;
                    // A negative value is the gap between two texts that do not meet.
                    const double cross = std::min(p.right, q.right) - std::max(p.left, q.left);
                    if (cross <= kTolerance)
                        continue;
                    const bool pFirst = p.left <= q.left;
                    found.push_back({page.number, band.name, pFirst ? p.text : q.text, pFirst ? q.text : p.text, cross});
                }
            }
        }
    }
    return found;
}

// One line per finding, for a failure's message.
template <class Finding, class Line>
static QString reportCheckLines(const std::vector<Finding>& findings, Line line)
{
    QStringList l;
    for (const Finding& f : findings)
        l << line(f);
    return l.join(QLatin1Char('\n'));
}

QString describe(const std::vector<TextOverlap>& overlaps)
{
    return reportCheckLines(overlaps, [](const TextOverlap& o) {
        return QStringLiteral("page %1, %2: \"%3\" runs into \"%4\" (%5 mm)")
            .arg(o.page)
            .arg(o.band, o.first, o.second)
            .arg(o.millimetres, 0, 'f', 2);
    });
}

// A text from its first character that is not a blank (a memo's lines start at a word).
static QStringView reportCheckStart(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return QStringView(s).mid(i);
}

// The characters of a text that leave ink, in their order.
static QString reportCheckInk(QString s)
{
    s.removeIf([](QChar c) { return c.isSpace(); });
    return s;
}

// A figure must show each of its characters, while another text may lose its end but not its
// start. "1.234,56" drawn as "1.234" is reported; "Desconto" drawn as "Descon" is not.
std::vector<ClippedText> clippedTexts(const Document& doc)
{
    std::vector<ClippedText> found;
    for (const Page& page : doc.pages) {
        for (const PrintedBand& band : page.bands) {
            for (const TextBox& t : band.texts) {
                if (t.text.trimmed().isEmpty())
                    continue;
                const bool figure = isFigure(t.text);
                bool whole;
                // A figure drawn in lines (a memo of figures) is whole when every character is drawn.
                if (figure)
                    whole = reportCheckInk(t.lines.join(QString())) == reportCheckInk(t.text);
                else
                    whole = !t.lines.isEmpty() && !t.lines.front().trimmed().isEmpty() &&
                            reportCheckStart(t.text).startsWith(reportCheckStart(t.lines.front()));
                if (!whole)
                    found.push_back({page.number, band.name, t.text, t.lines.join(QLatin1Char(' ')), figure});
            }
        }
    }
    return found;
}

QString describe(const std::vector<ClippedText>& clipped)
{
    // The last arg call fills its four markers in one pass, so a percent sign in a printed value
    // is not taken for a marker.
    return reportCheckLines(clipped, [](const ClippedText& c) {
        return QStringLiteral("page %1, %2: %3 \"%4\" drawn as \"%5\"")
            .arg(c.page)
            .arg(c.band, c.figure ? QStringLiteral("figure") : QStringLiteral("text"), c.text, c.drawn);
    });
}

} // namespace report
