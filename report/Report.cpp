#include "report/Report.h"

#include "report/ReportPainter.h"

namespace karven {

bool saveReportPdf(const ReportTemplate& report, const ReportData& data, const QString& path, QString* error)
{
    ReportDocument document;
    return layoutReport(report, data, QDateTime::currentDateTime(), &document, error) &&
           writeReportPdf(document, path, error);
}

} // namespace karven
