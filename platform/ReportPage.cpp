/*
 * Look-ups over the laid-out pages, in which a document gathers from its pages and a page from its
 * bands, in the order they are stored.
 */
#include "platform/ReportPage.h"

namespace report {

QStringList PrintedBand::textList() const
{
    QStringList out;
    for (const TextBox& t : texts)
        out << t.text;
    return out;
}

// The first match wins when two texts carry the same item name, and nullptr comes back when none
// does. The pointer goes into texts and dies when that vector changes.
const TextBox* PrintedBand::text(const QString& item) const
{
    for (const TextBox& t : texts)
        if (t.item == item)
            return &t;
    return nullptr;
}

QStringList Page::texts() const
{
    QStringList out;
    for (const PrintedBand& b : bands)
        out << b.textList();
    return out;
}

// Matches a whole text, not a part of one: "Total" is not found in "Total: 5".
bool Page::contains(const QString& text) const
{
    return texts().contains(text);
}

QStringList Page::bandNames() const
{
    QStringList out;
    for (const PrintedBand& b : bands)
        out << b.name;
    return out;
}

std::vector<const PrintedBand*> Page::bandsNamed(const QString& name) const
{
    std::vector<const PrintedBand*> out;
    for (const PrintedBand& b : bands)
        if (b.name == name)
            out.push_back(&b);
    return out;
}

QStringList Document::texts() const
{
    QStringList out;
    for (const Page& p : pages)
        out << p.texts();
    return out;
}

std::vector<const PrintedBand*> Document::bandsNamed(const QString& name) const
{
    std::vector<const PrintedBand*> out;
    for (const Page& p : pages)
        for (const PrintedBand* b : p.bandsNamed(name))
            out.push_back(b);
    return out;
}

} // namespace report
