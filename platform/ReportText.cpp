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

QString placeCell(const Cell& c, QString line)
{
    int at = c.start;
    int used = line.size();
    while (used > 0 && line[used - 1] == QLatin1Char(' '))
        --used;
    // Never over an earlier value: past its end, one blank between them.
    if (at < used)
        at = used + 1;
    if (line.size() > at)
        line.truncate(at);
    else
        line += QString(at - line.size(), QLatin1Char(' '));
    return line + c.text;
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
        for (auto& [number, cells] : lines) {
            std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
                return a.start != b.start ? a.start < b.start : a.order < b.order;
            });
            QString text;
            for (const Cell& c : cells)
                text = placeCell(c, std::move(text));
            out << text;
        }
    }
    return out;
}

QByteArray textFile(const Document& doc, bool windows1252)
{
    if (windows1252)
        return windows1252Lines(textLines(doc));
    QByteArray bytes;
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
