/*
 * Writes test rows into a shop database. Products and customers go through their stores, while
 * groups, sizes and colours go in as plain INSERTs through sql::exec. Each failed write is
 * reported with ADD_FAILURE, which marks the test failed but lets it go on, and the id returned is
 * then 0.
 */
#include "support/db/ShopSeed.h"

#include "data/Sql.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace karven::test {

namespace {

// Returns the new row's id from the query's last insert id; when the statement fails, it reports
// the statement and the error and returns 0.
qint64 insert(const QSqlDatabase& db, const QString& statement, const QVariantList& values)
{
    QSqlQuery q(db);
    QString error;
    if (!sql::exec(q, statement, values, &error)) {
        ADD_FAILURE() << statement.toStdString() << ": " << error.toStdString();
        return 0;
    }
    return q.lastInsertId().toLongLong();
}

} // namespace

qint64 ShopSeed::ProductRow::add()
{
    QString error;
    if (!ProductStore(m_db).insert(m_product, &error)) {
        ADD_FAILURE() << m_product.UrunAdi.toStdString() << ": " << error.toStdString();
        return 0;
    }
    return m_product.UrunNo;
}

qint64 ShopSeed::customer(const QString& name, Currency debt) const
{
    Customer customer;
    customer.AdiSoyadi = name;
    customer.ToplamBorc = debt;
    QString error;
    if (!CustomerStore(m_db).insert(customer, &error)) {
        ADD_FAILURE() << name.toStdString() << ": " << error.toStdString();
        return 0;
    }
    return customer.MusteriNo;
}

// The group editors are not built yet, so groups, sizes and colours go in directly.
qint64 ShopSeed::group(const QString& name, bool freePrice, int margin) const
{
    // freePrice is stored as 1 or 0.
    return insert(m_db, QStringLiteral("INSERT INTO Kategoriler (KategoriAdi, FiyatlaSat, Kar) VALUES (?, ?, ?)"),
                  {name, freePrice ? 1 : 0, margin});
}

void ShopSeed::sizes(const QStringList& names) const
{
    // One insert per name; a failed one is reported, the rest still go in, and the ids are not
    // kept.
    for (const QString& name : names)
        insert(m_db, QStringLiteral("INSERT INTO Bedenler (BedenAdi) VALUES (?)"), {name});
}

void ShopSeed::colours(const QStringList& names) const
{
    for (const QString& name : names)
        insert(m_db, QStringLiteral("INSERT INTO Renkler (RenkAdi) VALUES (?)"), {name});
}

} // namespace karven::test
