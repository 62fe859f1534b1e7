#pragma once
// Inside the report engine: text measured in millimetres, and a text item laid out into its box.
#include "platform/ReportPage.h"

#include <QHash>

#include <memory>
#include <unordered_map>

class QFontMetricsF;

namespace report {

// Where a text item stands in its band, in millimetres, before its text is known.
struct TextSpec {
    double x = 0, y = 0, w = 0, h = 0;   // a width of 0: as wide as the text
    Align align = Align::Left;
    bool wrap = false;
    bool stretch = false;
    bool autoSize = false;    // as wide as the text, anchored in the box by the alignment
};

class TextMetrics {
public:
    explicit TextMetrics(const QFont& font);
    ~TextMetrics();
    double width(const QString& s) const;
    double lineHeight() const;
    // From the baseline, as the painter places them: the ascent up, the underline down, the
    // strike-out up; and the width of those rules.
    double ascent() const;
    double underlinePos() const;
    double strikeOutPos() const;
    double lineWidth() const;
    // The size in points the text was measured at: the measuring device's whole pixels.
    double pointSize() const { return pointSize_; }

private:
    std::unique_ptr<QFontMetricsF> fm_;
    double pointSize_ = 0;
    // A report prints the same dates, names and amounts again and again: each is shaped once.
    mutable QHash<QString, double> widths_;
};

// The metrics of the fonts of one layout, kept while it runs.
class MetricsCache {
public:
    const TextMetrics& of(const QFont& font);

private:
    std::unordered_map<QString, std::unique_ptr<TextMetrics>> metrics_;
};

// The font as the engine measures and draws it (unhinted and unkerned, so that every device and the
// PDF, which places each character by its own advance, agree).
QFont printFont(QFont f);
TextBox layoutText(const QString& text, const QFont& font, const QColor& color, const TextSpec& textSpec,
                   const QString& itemName, MetricsCache& metrics);
TextBox layoutText(const QString& text, const QFont& font, const QColor& color, const TextSpec& textSpec,
                   const QString& itemName, const TextMetrics& metrics, MetricsCache& others);

// A text that is a figure (an amount, a quantity, a date, a number): never cut to its box.
bool isFigure(const QString& text);
// The smallest size a figure shrinks to in its box: 6 points, or 60% of its font's size.
constexpr double kFigureFloorPoints = 6.0;
double figureFloor(double points);

} // namespace report
