#pragma once
// Lines in the code page the system's fixed-layout files and the printer ports take (Windows-1252),
// apart from the report engine, so that the file writers among the rules use them without it.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace report {

// Each line, the last too, ended by CR LF; a character the code page lacks as "?".
QByteArray windows1252Lines(const QStringList& lines);
// The text of bytes in that code page (the system's text files as they are read back).
QString fromWindows1252(const QByteArray& bytes);

} // namespace report
