#pragma once

#include "report/ReportLayout.h"

#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace karven {

// Paints one laid-out page; the painter's unit is one pixel at 96 per inch (1/96 inch).
void paintReportPage(QPainter& painter, const ReportPage& page);
// Paints one object as a page would; the template editor draws its objects one by one.
void paintReportObject(QPainter& painter, const PlacedObject& object);

// Paints every page onto a paged device (a PDF writer or a printer), each page at its own size.
bool paintReportDocument(QPagedPaintDevice& device, const ReportDocument& document, QString* error);

// Writes the pages to a PDF file.
bool writeReportPdf(const ReportDocument& document, const QString& path, QString* error);

} // namespace karven
