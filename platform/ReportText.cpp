#include "platform/ReportText.h"

#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace report {

namespace {

// Millimetres to the grid's tenths of a millimetre.
constexpr double kTenths = 10.0;

struct Cell {
    int start;
    int order;
    QString text;
};

// The cells of one line, each at its column where it fits between its neighbours. A value wider
// than its place moves left into the blanks before it, as far as the value before it allows, one
// blank apart; only where those blanks do not suffice does the rest of the line move right. So the
// columns stay under their headings and every value stays whole.
QString placeCells(std::vector<Cell>& cells)
{
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return a.start != b.start ? a.start < b.start : a.order < b.order;
    });
    QString line;
    int end = -1;   // past the last character written, -1 before the first
    for (size_t i = 0; i < cells.size(); ++i) {
        const int len = static_cast<int>(cells[i].text.size());
        const int least = end < 0 ? 0 : end + 1;
        int at = cells[i].start;
        if (i + 1 < cells.size() && at + len >= cells[i + 1].start)
            at = cells[i + 1].start - 1 - len;
        at = std::max(at, least);
        line += QString(at - static_cast<int>(line.size()), QLatin1Char(' '));
        line += cells[i].text;
        end = static_cast<int>(line.size());
    }
    return line;
}

} // namespace

// The database's code page is the one reader and writer of these bytes too.
QStringList textLines(const Document& doc)
{
    const double points = doc.font.pointSizeF() > 0 ? doc.font.pointSizeF() : 10.0;
    const double cellHeight = points * 3.5278;   // tenths of a millimetre
    const double cellWidth = cellHeight / 1.7;
    QStringList out;
    for (const Page& page : doc.pages) {
        std::map<int, std::vector<Cell>> lines;
        int order = 0;
        for (const PrintedBand& band : page.bands) {
            for (const TextBox& t : band.texts) {
                QString value = t.text;
                value.replace(QLatin1String("\r\n"), QLatin1String(" "))
                    .replace(QLatin1Char('\r'), QLatin1Char(' '))
                    .replace(QLatin1Char('\n'), QLatin1Char(' '));
                // Blanks after a value are not ink: they hold no place.
                while (!value.isEmpty() && value.back() == QLatin1Char(' '))
                    value.chop(1);
                if (value.isEmpty())
                    continue;
                const int line = qRound(t.rect.top() * kTenths / cellHeight);
                const int len = static_cast<int>(value.size());
                int start = 0;
                switch (t.align) {
                case Align::Left: start = qRound(t.rect.left() * kTenths / cellWidth) - 1; break;
                case Align::Right: start = qRound(t.rect.right() * kTenths / cellWidth) - 1 - len; break;
                case Align::Center: start = qRound(t.rect.center().x() * kTenths / cellWidth) - 1 - len / 2; break;
                }
                lines[line].push_back({std::max(0, start), order++, value});
            }
        }
        for (auto& [number, cells] : lines)
            out << placeCells(cells);
    }
    return out;
}

QByteArray textFile(const Document& doc, bool windows1252)
{
    if (windows1252)
        return windows1252Lines(textLines(doc));
    // The byte-order mark lets a spreadsheet read the accents as UTF-8 too, not only the desktop's editor.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : textLines(doc))
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

bool writeText(const Document& doc, const QString& localFile, QString* error, bool windows1252)
{
    QFile file(localFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = textFile(doc, windows1252);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString chooseTextFile(QWidget* parent)
{
    QString file = ui::saveFileName(parent, QStringLiteral("Exportar relatório para :"), QString(),
                                    QStringLiteral("*.txt"));
    if (file.isEmpty())
        return QString();
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".txt");
    if (QFileInfo::exists(file) &&
        ui::message(QStringLiteral("Aviso"),
                    QStringLiteral("Atenção esse arquivo já exite deseja substituir?\r\r") + file,
                    ui::Icon::Question, ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return QString();
    return file;
}

bool exportTextAs(Report& report, QWidget* parent, bool windows1252)
{
    const QString file = chooseTextFile(parent);
    if (file.isEmpty())
        return false;
    QString error;
    if (!(windows1252 ? writeText(report.prepare(), file, &error, true) : report.exportText(file, &error))) {
        ui::message(QStringLiteral("Aviso"),
                    QStringLiteral("Não foi possível gravar o arquivo %1.\r%2").arg(file, error),
                    ui::Icon::Warning);
        return false;
    }
    return true;
}

bool Report::exportText(const QString& localFile, QString* error)
{
    return writeText(prepare(), localFile, error);
}

} // namespace report
