/*
 * Lays the report out at the current time into pages and, only when that layout succeeds, writes
 * those pages to path as PDF.
 */
#include "report/Report.h"

#include "report/ReportPainter.h"

namespace karven {

bool saveReportPdf(const ReportTemplate& report, const ReportData& data, const QString& path, QString* error,
                   const ReportPicturesPrepare& prepare)
{
    ReportPages pages;
    return layoutReportWithPictures(report, data, QDateTime::currentDateTime(), &pages, error, {}, prepare) &&
           writeReportPdf(pages, path, error);
}

} // namespace karven
