#pragma once
// The pages a report lays out into: placed texts, lines, frames and pictures, in millimetres from
// the paper's top-left corner. One painter draws them on the preview, the printer and the PDF, and
// the text export reads them; tests assert on them.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QStringList>

#include <vector>

namespace report {

enum class BandKind {
    Title, PageHeader, ColumnHeader, SectionHeader, GroupHeader, Detail, SubDetail, Child,
    GroupFooter, SectionFooter, Summary, PageFooter
};

enum class Align { Left, Right, Center };

struct TextBox {
    QRectF rect;              // the box the text stands in
    QString text;             // the whole value, never cut (the text export reads it)
    // What is drawn: the value, a text cut at its end to a fixed width, or a memo's lines. A figure
    // is never cut: it prints in a smaller font to fit, and past that whole over its box's free side.
    QStringList lines;
    double lineHeight = 0;    // millimetres from one line to the next
    double drop = 0;          // millimetres the drawn lines sit below the box's top (a smaller font's baseline)
    QFont font;
    QColor color = Qt::black;
    Align align = Align::Left;
    QString item;             // the name of the item that printed it
    bool operator==(const TextBox&) const = default;
};

struct LineSeg {
    QPointF from, to;
    double width = 0.25;      // millimetres
    QColor color = Qt::black;
    bool operator==(const LineSeg&) const = default;
};

struct FrameBox {
    QRectF rect;
    double width = 0.25;
    QColor color = Qt::black;
    QColor fill;              // invalid: not filled
    bool operator==(const FrameBox&) const = default;
};

struct PictureBox {
    QRectF rect;
    QImage image;
    bool keepAspect = true;
    bool operator==(const PictureBox&) const = default;
};

// One printed occurrence of a band.
struct PrintedBand {
    QString name;
    BandKind kind = BandKind::Detail;
    QRectF rect;
    std::vector<TextBox> texts;
    std::vector<LineSeg> lines;
    std::vector<FrameBox> frames;
    std::vector<PictureBox> pictures;

    QStringList textList() const;                       // the texts in the order printed
    const TextBox* text(const QString& item) const;     // by item name
    bool operator==(const PrintedBand&) const = default;
};

struct Page {
    int number = 0;
    QSizeF size;                                        // the paper as printed (orientation applied)
    std::vector<PrintedBand> bands;

    QStringList texts() const;
    bool contains(const QString& text) const;
    QStringList bandNames() const;
    std::vector<const PrintedBand*> bandsNamed(const QString& name) const;
    bool operator==(const Page&) const = default;
};

struct Document {
    QString title;
    QSizeF paper;            // portrait size in millimetres
    bool landscape = false;
    QFont font;              // the report's font, which sets the text export's character grid
    std::vector<Page> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    QStringList texts() const;
    std::vector<const PrintedBand*> bandsNamed(const QString& name) const;
    bool operator==(const Document&) const = default;
};

} // namespace report
