#pragma once

#include <QString>
#include <QStringList>

#include <map>

namespace karven::bench {

// Runs karven-reportprobe (beside this program) on its own copy of the shop at shopPath, with arguments after the
// folder and the PDF (e.g. "--labels"): its figures by name ("pages", "longest_stretch_s", "peak_MiB", ...).
std::map<QString, double> runReportProbe(const QString& shopPath, const QStringList& arguments);

} // namespace karven::bench
