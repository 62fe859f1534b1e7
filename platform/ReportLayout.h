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

private:
    std::unique_ptr<QFontMetricsF> fm_;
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

// The font as the engine measures and draws it (unhinted, so that every device agrees).
QFont printFont(QFont f);
TextBox layoutText(const QString& text, const QFont& font, const QColor& color, const TextSpec& textSpec,
                   const QString& itemName, MetricsCache& metrics);
TextBox layoutText(const QString& text, const QFont& font, const QColor& color, const TextSpec& textSpec,
                   const QString& itemName, const TextMetrics& metrics);

} // namespace report
