#pragma once

#include "customers/logic/SalesStatistics.h"
#include "report/ReportData.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace karven {

// The rows of the reports window's three A4 reports, every row of the shop read (no list filter left standing
// decides what is printed), with the shop's name.

// customerDebtsReport(): every customer, by number.
std::optional<ReportData> customerDebtsReportData(const QSqlDatabase& db, QString* error = nullptr);

// productsReport(): every product, by number; keepGoing, when given, is asked with each row read: false stops the read
// (nothing, no error).
std::optional<ReportData> productsReportData(const QSqlDatabase& db, QString* error = nullptr,
                                             const std::function<bool()>& keepGoing = {});

// customerSalesReport(): the lines sold to customer musteriNo whose own SatisTarihi lies in period, by receipt,
// each carrying its receipt's discount (Kazanc).
std::optional<ReportData> customerSalesReportData(const QSqlDatabase& db, qint64 musteriNo, const DateRange& period,
                                                  QString* error = nullptr);

} // namespace karven
