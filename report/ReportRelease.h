#pragma once

#include "report/ReportData.h"

#include <QList>
#include <QVariantMap>

#include <functional>

namespace karven {

// Lets go of a report's rows a slice at a time, with between called after each slice: the rows of a whole catalogue
// take seconds to free, and the window answers meanwhile. Rows another copy still holds go with that copy.
void releaseRows(QList<QVariantMap>& rows, const std::function<void()>& between);
// The same for every data set of data, which is empty afterwards.
void releaseReportData(ReportData& data, const std::function<void()>& between);

} // namespace karven
