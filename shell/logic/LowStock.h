#pragma once

#include "data/LowStockQuery.h"
#include "report/ReportData.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <future>

namespace karven {

// The low-stock list behind the main window's banner: built from the products when the sale screen closes
// or the banner is clicked, and dropped once the banner's report has shown it. Kept in memory.
class LowStockList
{
public:
    ~LowStockList();

    // Drops the list and reads every qualifying product anew. false and *error when the read fails; the list
    // is empty then.
    bool rebuild(const QSqlDatabase& db, QString* error = nullptr);
    // As rebuild, from the products as they stand now in databaseFile, but only whether any qualifies is read
    // at once: the list of that moment is read on a worker thread and waited for when it is first used.
    bool stage(const QString& databaseFile, QString* error = nullptr);
    void clear();

    bool isEmpty() const;
    qsizetype size() const { return products().size(); }
    const QList<LowStockProduct>& products() const;

    // The data sets of the low-stock report: the list (reportNames::lowStock) and the shop row with its name.
    ReportData reportData(const QString& shopName) const;

private:
    mutable QList<LowStockProduct> m_products;
    // The staged list still being read, and whether it has any product.
    mutable std::future<QList<LowStockProduct>> m_staged;
    bool m_stagedAny = false;
};

} // namespace karven
