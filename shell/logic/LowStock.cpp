#include "shell/logic/LowStock.h"

#include "report/BuiltinReports.h"

#include <QVariantMap>

namespace karven {

namespace {

// An empty column stays empty on the list.
QVariant column(const std::optional<Currency>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

bool LowStockList::rebuild(const QSqlDatabase& db, QString* error)
{
    m_products.clear();
    QString failure;
    QList<LowStockProduct> products = lowStockProducts(db, &failure);
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    m_products = std::move(products);
    return true;
}

ReportData LowStockList::reportData(const QString& shopName) const
{
    QList<QVariantMap> rows;
    rows.reserve(m_products.size());
    for (const LowStockProduct& p : m_products) {
        rows.append({{QStringLiteral("SeriNumarasi"), p.SeriNumarasi},
                     {QStringLiteral("UrunAdi"), p.UrunAdi},
                     {QStringLiteral("GrupAdi"), p.GrupAdi},
                     {QStringLiteral("StoktakiBirimMiktari"), column(p.StoktakiBirimMiktari)},
                     {QStringLiteral("BirimAlisFiyati"), column(p.BirimAlisFiyati)},
                     {QStringLiteral("BirimSatisFiyati"), column(p.BirimSatisFiyati)},
                     {QStringLiteral("BirimSatisFiyati2"), column(p.BirimSatisFiyati2)},
                     {QStringLiteral("LIMIT"), QVariant::fromValue(p.LIMIT)}});
    }
    ReportData data;
    data.addDataSet(reportNames::lowStock, rows);
    data.addDataSet(reportNames::shop, {{{QStringLiteral("UreticiAdi"), shopName}}});
    return data;
}

} // namespace karven
