/*
 * Holds the low-stock product list, read in one of two ways. rebuild reads the list at once
 * through lowStockProducts. stage asks a snapshot right away whether anything qualifies and reads
 * its rows in a std::async task. Readers such as products, size and reportData take the task's
 * result on first use. clear waits for a pending read before dropping it, so no read outlives the
 * list it fills.
 */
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

LowStockList::~LowStockList()
{
    clear();
}

void LowStockList::clear()
{
    // A pending read is waited for before its future is reset, so it never finishes into a list
    // that was already cleared or replaced.
    if (m_staged.valid())
        m_staged.wait();
    m_staged = {};
    m_products.clear();
}

bool LowStockList::isEmpty() const
{
    // While a read is pending, the answer comes from the snapshot's any() flag, so the banner can
    // decide without waiting for the rows.
    return m_staged.valid() ? !m_stagedAny : m_products.isEmpty();
}

const QList<LowStockProduct>& LowStockList::products() const
{
    // A std::future gives its result once, and get() leaves it invalid. Later calls therefore
    // return the m_products filled here.
    if (m_staged.valid())
        m_products = m_staged.get();
    return m_products;
}

bool LowStockList::stage(const QString& databaseFile, QString* error)
{
    clear();
    std::shared_ptr<LowStockSnapshot> snapshot = LowStockSnapshot::open(databaseFile, error);
    if (!snapshot)
        return false;
    // When nothing qualifies, no task is started. m_staged stays invalid, and isEmpty and products
    // fall back to the empty m_products.
    m_stagedAny = snapshot->any();
    if (m_stagedAny) {
        // A failed read leaves the list empty; the banner's click then reads it again.
        m_staged = std::async(std::launch::async, [snapshot] { return snapshot->products(); });
    }
    return true;
}

bool LowStockList::rebuild(const QSqlDatabase& db, QString* error)
{
    clear();
    QString failure;
    QList<LowStockProduct> products = lowStockProducts(db, &failure);
    // Failure is recognised by a non-empty failure text, not by an empty list, because an empty
    // list is a valid answer.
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
    const QList<LowStockProduct>& products = this->products();
    rows.reserve(products.size());
    for (const LowStockProduct& p : products) {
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
    // The shop data set is a single row that holds the shop name under UreticiAdi.
    data.addDataSet(reportNames::shop, {{{QStringLiteral("UreticiAdi"), shopName}}});
    return data;
}

} // namespace karven
