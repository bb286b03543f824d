#include "support/db/ShopSeed.h"

#include "data/CatalogueListStore.h"
#include "data/GroupStore.h"

#include <gtest/gtest.h>

namespace karven::test {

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

qint64 ShopSeed::group(const QString& name, bool freePrice, int margin) const
{
    CatalogueEntry entry{0, name, Currency()};
    QString error;
    GroupStore groups(m_db);
    if (!CatalogueListStore(m_db, CatalogueList::Groups).add(entry, &error) ||
        !groups.setFiyatlaSat(entry.key, freePrice ? 1 : 0, &error) ||
        !groups.setKar(entry.key, Currency::fromUnits(margin), &error)) {
        ADD_FAILURE() << name.toStdString() << ": " << error.toStdString();
        return 0;
    }
    return entry.key;
}

void ShopSeed::add(CatalogueList list, const QStringList& names) const
{
    for (const QString& name : names) {
        CatalogueEntry entry{0, name, std::nullopt};
        QString error;
        if (!CatalogueListStore(m_db, list).add(entry, &error))
            ADD_FAILURE() << name.toStdString() << ": " << error.toStdString();
    }
}

void ShopSeed::sizes(const QStringList& names) const
{
    add(CatalogueList::Sizes, names);
}

void ShopSeed::colours(const QStringList& names) const
{
    add(CatalogueList::Colours, names);
}

} // namespace karven::test
