#pragma once

#include "data/SaleStore.h"
#include "data/ShopStore.h"
#include "report/ReportData.h"

#include <QSqlDatabase>
#include <QString>

namespace karven {

// What the reprinted receipt of a past sale reads: the sale's lines, the shop row, its discount and the total
// paid after it.
ReportData pastReceiptData(const Sale& sale, const ShopInfo& shop);
// The same read from the database; false and a Turkish *error when the sale is gone or a read fails.
bool pastReceiptData(const QSqlDatabase& db, qint64 satisNo, ReportData* data, QString* error);

} // namespace karven
