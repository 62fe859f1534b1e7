#pragma once
// A look at laid-out pages as a reader sees them: two texts of one printed band on the same line
// whose inked extents cross run into each other ("ICMSValor"), whatever the widths the layout gave
// them; an amount that lost a digit to its box or a caption that lost its start ("esconto
// Unitário") reads as another value. Texts are measured as the engine measures them, at the
// program's own fonts.
#include "platform/ReportPage.h"

#include <QString>

#include <vector>

namespace report {

struct TextOverlap {
    int page = 0;             // 1-based
    QString band;
    QString first, second;    // the lines that meet, the left one first
    double millimetres = 0;   // how far they cross
};

// Every pair of texts that cross, page by page and band by band. Blanks at either end of a text
// do not count; nor do two lines that share less than half a line's height.
std::vector<TextOverlap> overlappingTexts(const Document& doc);
// One line per overlap, for a failure's message.
QString describe(const std::vector<TextOverlap>& overlaps);

// A text drawn otherwise than a reader must find it: a figure (an amount, a quantity, a date) drawn
// without some of its characters, or a text whose drawn line does not begin as the text does.
struct ClippedText {
    int page = 0;             // 1-based
    QString band;
    QString text;             // the value
    QString drawn;            // what was drawn of it, lines joined by a blank
    bool figure = false;
};

std::vector<ClippedText> clippedTexts(const Document& doc);
QString describe(const std::vector<ClippedText>& clipped);

} // namespace report
