#pragma once

#include "data/LowStockQuery.h"
#include "report/ReportData.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace karven {

// The low-stock list behind the main window's banner: built from the products when the sale screen closes
// or the banner is clicked, and dropped once the banner's report has shown it. Kept in memory.
class LowStockList
{
public:
    // Drops the list and reads every qualifying product anew. false and *error when the read fails; the list
    // is empty then.
    bool rebuild(const QSqlDatabase& db, QString* error = nullptr);
    void clear() { m_products.clear(); }

    bool isEmpty() const { return m_products.isEmpty(); }
    qsizetype size() const { return m_products.size(); }
    const QList<LowStockProduct>& products() const { return m_products; }

    // The data sets of the low-stock report: the list (reportNames::lowStock) and the shop row with its name.
    ReportData reportData(const QString& shopName) const;

private:
    QList<LowStockProduct> m_products;
};

} // namespace karven
