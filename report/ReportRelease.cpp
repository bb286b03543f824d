#include "report/ReportRelease.h"

#include "platform/ListRelease.h"

namespace karven {

void releaseReportData(ReportData& data, const std::function<void()>& between)
{
    // The copies share the rows; once data lets go of them they are the only holders.
    QList<ReportDataSet> sets = data.dataSets();
    data = ReportData();
    for (ReportDataSet& set : sets)
        releaseInSlices(set.rows, between);
}

} // namespace karven
