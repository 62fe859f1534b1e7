#pragma once
// The one painter of report pages: the preview, the printer and the PDF draw the same page model.
#include "platform/ReportPage.h"

#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace report {

// Draws a page with its top-left corner at origin (device pixels), at the given device pixels per
// millimetre.
void drawPage(QPainter& painter, const Page& page, double pixelsPerMm, QPointF origin = {});

// Prints the document's pages (the printer's page range when it has one) on the report's paper.
bool printDocument(const Document& doc, QPrinter& printer);
// The system's print dialog (through the modal door), then the printer it chose.
bool printWithDialog(const Document& doc, QWidget* parent = nullptr);

// Told before each page is drawn: its number (from 1) and the page count.
using PageProgress = std::function<void(int page, int pages)>;

// A PDF of the pages, with their texts as text, on the report's paper.
bool writePdf(const Document& doc, const QString& localFile, QString* error = nullptr,
              const PageProgress& progress = {});

} // namespace report
