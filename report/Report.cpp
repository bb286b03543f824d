#include "report/Report.h"

#include "report/ReportPainter.h"

namespace karven {

bool saveReportPdf(const ReportTemplate& report, const ReportData& data, const QString& path, QString* error)
{
    ReportPages pages;
    return layoutReport(report, data, QDateTime::currentDateTime(), &pages, error) &&
           writeReportPdf(pages, path, error);
}

} // namespace karven
