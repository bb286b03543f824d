#pragma once

#include "data/CustomerStore.h"
#include "data/ProductStore.h"
#include "platform/Currency.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace karven::test {

// Puts the rows a test needs into a shop database through the stores, as the program itself writes them.
// A write that fails fails the test. Amounts are money texts ("12,50") or raw ten-thousandths.
class ShopSeed
{
public:
    explicit ShopSeed(const QSqlDatabase& db) : m_db(db) {}

    // One product, built up and then written by add().
    class ProductRow
    {
    public:
        ProductRow(const QSqlDatabase& db, const QString& name) : m_db(db) { m_product.UrunAdi = name; }

        ProductRow& barcode(const QString& value)
        {
            m_product.SeriNumarasi = value;
            return *this;
        }
        // Sets both sale prices; secondPrice() after it sets the second alone.
        ProductRow& price(Currency value)
        {
            m_product.BirimSatisFiyati = m_product.BirimSatisFiyati2 = value;
            return *this;
        }
        ProductRow& secondPrice(Currency value)
        {
            m_product.BirimSatisFiyati2 = value;
            return *this;
        }
        ProductRow& purchasePrice(Currency value)
        {
            m_product.BirimAlisFiyati = value;
            return *this;
        }
        ProductRow& stock(Currency value)
        {
            m_product.StoktakiBirimMiktari = value;
            return *this;
        }
        ProductRow& limit(Currency value)
        {
            m_product.LIMIT = value;
            return *this;
        }
        ProductRow& group(const QString& value)
        {
            m_product.GrupAdi = value;
            return *this;
        }
        ProductRow& button(const QString& value)
        {
            m_product.HIZLIBUTON_NO = value;
            return *this;
        }
        ProductRow& picture(const QString& value)
        {
            m_product.URUN_RESIM = value;
            return *this;
        }
        ProductRow& colour(const QString& value)
        {
            m_product.BUTON_RENK = value;
            return *this;
        }

        // Writes the product; its UrunNo, or 0 when the write failed.
        qint64 add();

    private:
        QSqlDatabase m_db;
        Product m_product;
    };

    ProductRow product(const QString& name) const { return ProductRow(m_db, name); }
    // A customer with a debt; their MusteriNo.
    qint64 customer(const QString& name, Currency debt = {}) const;
    // A product group (Kategoriler), with its free-price setting; its KategoriNo.
    qint64 group(const QString& name, bool freePrice = false, int margin = 0) const;
    void sizes(const QStringList& names) const;
    void colours(const QStringList& names) const;

private:
    QSqlDatabase m_db;
};

} // namespace karven::test
