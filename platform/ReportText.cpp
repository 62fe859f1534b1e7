#include "platform/ReportText.h"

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

// The characters of Windows-1252 between 0x80 and 0x9F; the rest of Latin-1 is itself.
constexpr std::pair<char16_t, unsigned char> kWindows1252[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
    {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
    {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
};

char toWindows1252(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (const auto& [code, byte] : kWindows1252)
        if (code == u)
            return static_cast<char>(byte);
    return '?';
}

} // namespace

QString fromWindows1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        QChar ch(static_cast<char16_t>(b));
        if (b >= 0x80 && b <= 0x9F) {
            ch = QChar(0xFFFD);   // the five bytes Windows leaves undefined
            for (const auto& [code, byte] : kWindows1252)
                if (byte == b)
                    ch = QChar(code);
        }
        text += ch;
    }
    return text;
}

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

QByteArray windows1252Lines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        for (QChar ch : line)
            bytes.append(toWindows1252(ch));
        bytes.append("\r\n");
    }
    return bytes;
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
