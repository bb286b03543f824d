#pragma once

#include "report/ReportData.h"

#include <functional>

namespace karven {

// Lets go of every data set of data a slice at a time (releaseInSlices), with between called after each slice;
// data is empty afterwards.
void releaseReportData(ReportData& data, const std::function<void()>& between);

} // namespace karven
