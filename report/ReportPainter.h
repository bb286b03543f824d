#pragma once

#include "report/ReportLayout.h"
#include "report/ReportPages.h"

#include <QByteArray>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace karven {

// Paints one laid-out page; the painter's unit is one pixel at 96 per inch (1/96 inch).
void paintReportPage(QPainter& painter, const ReportPage& page);
// Paints one object as a page would; the template editor draws its objects one by one.
void paintReportObject(QPainter& painter, const PlacedObject& object);

// Paints packed pages onto a paged device (a PDF writer or a printer), each page at its own size, asking keepGoing
// after each page; its false stops the painting: false with an empty error text.
bool paintReportPages(QPagedPaintDevice& device, const ReportPages& pages, QString* error,
                      const ReportKeepGoing& keepGoing = {});

// Writes the pages to a PDF file, whole or not at all.
bool writeReportPdf(const ReportDocument& document, const QString& path, QString* error);
// The same for packed pages, asking keepGoing after each page: its false leaves no file and nothing half written
// (false with an empty error text).
bool writeReportPdf(const ReportPages& pages, const QString& path, QString* error,
                    const ReportKeepGoing& keepGoing = {});

// Paints the pages into a PDF in memory, as writeReportPdf writes it: what is handed to the print service.
bool paintReportPdf(const ReportPages& pages, QByteArray* pdf, QString* error, const ReportKeepGoing& keepGoing = {});

} // namespace karven
