#pragma once

#include "report/ReportData.h"
#include "report/ReportLayout.h"
#include "report/ReportPictures.h"
#include "report/ReportTemplate.h"

#include <QDateTime>
#include <QString>

namespace karven {

// The usual run of a report to a file: lay it out now and write it as PDF. false and a Turkish error text
// when the layout or the output fails. The template's pictures not ready yet are made ready first by prepare (see
// layoutReportWithPictures), so the PDF has them the first time.
bool saveReportPdf(const ReportTemplate& report, const ReportData& data, const QString& path, QString* error,
                   const ReportPicturesPrepare& prepare = {});

} // namespace karven
