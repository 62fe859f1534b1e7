#pragma once
// The text export of a report's pages on a character grid: every printed text goes to the line of
// its top and the column of its left edge (its right edge when right-aligned), in cells of the
// report font's size (height: points x 0.35278 mm; width: the height / 1.7). Lines that received
// no text are left out. A value is never cut, and two values stand at least one blank apart: one
// wider than its place moves left into the blanks before it, and only where those do not suffice
// does the rest of its line move right, so the columns stay under their headings.
#include "platform/ReportPage.h"
#include "platform/Windows1252.h"

#include <QByteArray>
#include <QStringList>

class QWidget;

namespace report {

class Report;

// The lines of the text file, page after page.
QStringList textLines(const Document& doc);
// The file's bytes as the clerk opens them in the desktop's editor or a spreadsheet: UTF-8 after a
// byte-order mark, each line ended by CR LF;
// `windows1252` for a fixed-layout file another program reads in that code page (the products
// sent to the stores).
QByteArray textFile(const Document& doc, bool windows1252 = false);
bool writeText(const Document& doc, const QString& localFile, QString* error = nullptr, bool windows1252 = false);

// The report windows' text export: the save dialog "Exportar relatório para :" (default extension
// "txt"), the question before replacing a file, then the report laid out and written. True when a
// file was written; a write that fails is reported.
bool exportTextAs(Report& report, QWidget* parent = nullptr, bool windows1252 = false);
// The file of that export: the save dialog and the question before replacing a file; empty when
// the user cancelled or kept the existing file.
QString chooseTextFile(QWidget* parent = nullptr);

} // namespace report
