#pragma once

#include "data/ProductStore.h"
#include "report/ReportData.h"

#include <QString>

#include <functional>
#include <optional>

namespace karven {

inline const QString ProductChangeTitle = QStringLiteral("Ürün Bilgileri Değişikliği");
inline const QString FilterNeedsAValue = QStringLiteral("Filtreleme için en az bir değer seçilmeli.");
inline const QString BarcodeNotFound = QStringLiteral("Belirtilen Seri Numarasına Sahip Bir Ürün Bulunamadı.");

// The quantity typed for "Ekle": nothing to do (an empty box or 0), a quantity to add (negative lowers the stock),
// or a message refusing the text.
struct StockAddition
{
    std::optional<Currency> quantity;
    QString refusal;
};
StockAddition readStockAddition(const QString& typed);

// The question "Ekle" asks, with the quantity as typed.
QString stockAdditionQuestion(const QString& typed);

// The report of the products listed, grouped by group and then by name as listing orders them, under the shop's
// name: the data sets of the inventory report, with the columns it prints.
ReportData inventoryReportData(const QList<Product>& products, const QString& shopName);
// The same read from the shop's database, the listing by group and then by name, each product made into its row as
// it is read; keepGoing is asked with each one. Nothing when the read fails (*error) or keepGoing stopped it; the
// rows read by then go a slice at a time, between (else keepGoing) called after each.
std::optional<ReportData> inventoryReportData(const QSqlDatabase& db, ProductListing listing, QString* error,
                                              const std::function<bool()>& keepGoing = {},
                                              const std::function<void()>& between = {});

} // namespace karven
