#include "report/ReportRelease.h"

#include <algorithm>

namespace karven {

void releaseRows(QList<QVariantMap>& rows, const std::function<void()>& between)
{
    constexpr qsizetype Slice = 4096;
    QList<QVariantMap> held = std::move(rows);
    rows = QList<QVariantMap>();
    if (!held.isDetached())
        return;
    while (!held.isEmpty()) {
        held.resize(std::max<qsizetype>(0, held.size() - Slice));
        between();
    }
}

void releaseReportData(ReportData& data, const std::function<void()>& between)
{
    // The copies share the rows; once data lets go of them they are the only holders.
    QList<ReportDataSet> sets = data.dataSets();
    data = ReportData();
    for (ReportDataSet& set : sets)
        releaseRows(set.rows, between);
}

} // namespace karven
