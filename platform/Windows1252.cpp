/*
 * Converts text to and from Windows-1252 bytes through the br functions, joining each encoded line
 * with CR LF on writing.
 */
#include "platform/Windows1252.h"

#include "db/BrLocale.h"

namespace report {

QString fromWindows1252(const QByteArray& bytes)
{
    return br::deWindows1252(bytes);
}

QByteArray windows1252Lines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes.append(br::paraWindows1252(line));
        bytes.append("\r\n");
    }
    return bytes;
}

} // namespace report
