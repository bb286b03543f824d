#pragma once

#include "report/ReportData.h"
#include "report/ReportLayout.h"
#include "report/ReportTemplate.h"

#include <QDateTime>
#include <QString>

namespace karven {

// The usual runs of a report: lay it out now, then print it (without a dialog, through the printer sink)
// or write it as PDF. false and a Turkish error text when the layout or the output fails; nothing is
// printed then.
bool printReport(const ReportTemplate& report, const ReportData& data, const QString& printerName, QString* error);
bool saveReportPdf(const ReportTemplate& report, const ReportData& data, const QString& path, QString* error);

} // namespace karven
