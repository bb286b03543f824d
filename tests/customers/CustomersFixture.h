/*
 * Gives each customer test a fresh shop database and the helpers to use it. Tests seed customers
 * and products through ShopSeed, post sales through a CartStore and SaleStore the way the till
 * does, then read debts, stock and sales back through the stores. snapshot dumps every row of
 * every table, so a test can compare the database before and after a write that was made to fail.
 * Every helper goes through db(), so SetUp must pass first.
 */
#pragma once

#include "data/CartStore.h"
#include "data/CustomerStore.h"
#include "data/ProductStore.h"
#include "data/SaleStore.h"
#include "support/Money.h"
#include "support/db/ShopSeed.h"
#include "support/db/TestDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <initializer_list>

namespace karven::test {

// A fresh shop database with helpers to post sales as the till does and to read back what changed.
class CustomersTest : public ::testing::Test
{
protected:
    // Stops the test early with the database's own error text, so a failed open is not mistaken
    // for a fault in the logic under test.
    void SetUp() override { ASSERT_TRUE(database.error().isEmpty()) << database.error().toStdString(); }

    QSqlDatabase db() const { return database.db(); }
    ShopSeed seed() const { return ShopSeed(db()); }

    // Price and stock are decimal strings parsed by money. Stock defaults to 10, which the return
    // tests count back to.
    qint64 product(const QString& name, const char* price, const char* stock = "10")
    {
        return seed().product(name).price(money(price)).stock(money(stock)).add();
    }

    // One cart line for sell. urunNo 0 stands for a line with no product.
    struct Line
    {
        qint64 urunNo;
        const char* quantity;
        const char* price;
    };

    // Posts a sale of lines through the cart, as the till does; its header and lines as stored.
    Sale sell(PaymentType type, qint64 musteriNo, std::initializer_list<Line> lines, const char* discount = "0")
    {
        CartStore cart(db());
        for (const Line& l : lines) {
            CartLine line;
            line.UrunNo = l.urunNo;
            const std::optional<Product> p = ProductStore(db()).byId(l.urunNo);
            // If the product does not exist, as with urunNo 0 or a deleted row, the line still
            // gets a name and can be added.
            line.UrunAdi = p ? p->UrunAdi : QStringLiteral("Serbest Fiyat");
            // The sale number is asked for at each add. All lines of one call share it because
            // nothing is posted until after the loop.
            line.SatisNo = SaleStore(db()).nextSaleNumber();
            line.BirimAdedi = money(l.quantity);
            line.BirimSatisFiyati = money(l.price);
            QString error;
            // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
            // returns a value. A failed add is reported and the post still runs.
            EXPECT_TRUE(cart.add(line, &error)) << error.toStdString();
        }
        SaleRequest request;
        request.payment = type;
        request.MusteriNo = musteriNo;
        request.discount = money(discount);
        Sale posted;
        QString error;
        // posted receives the header and lines as they were stored, so tests read totals and line
        // numbers from it.
        EXPECT_TRUE(SaleStore(db()).post(request, &posted, &error)) << error.toStdString();
        return posted;
    }

    Currency debtOf(qint64 musteriNo) const
    {
        const std::optional<Customer> c = CustomerStore(db()).byId(musteriNo);
        // A missing customer is recorded as a failure, and a zero Currency is returned so the
        // caller's comparison still runs.
        EXPECT_TRUE(c) << musteriNo;
        return c ? c->ToplamBorc : Currency();
    }
    // Dereferences without a check, so the product must exist.
    Currency stockOf(qint64 urunNo) const { return ProductStore(db()).byId(urunNo)->StoktakiBirimMiktari; }
    std::optional<Sale> saleOf(qint64 satisNo) const { return SaleStore(db()).sale(satisNo); }
    int count(const QString& sql) const { return database.scalar(sql).toInt(); }

    // Every row of every table, for "nothing changed" checks (the per-day totals included).
    QStringList snapshot() const
    {
        QStringList rows;
        QSqlQuery tables(db());
        // Table names are sorted so that two snapshots list their tables in the same order.
        tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                   "ORDER BY name"));
        QStringList names;
        while (tables.next())
            names << tables.value(0).toString();
        for (const QString& table : names) {
            QSqlQuery q(db());
            if (!q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table)))
                continue; // a virtual table's shadow the plain reader cannot read
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i)
                    values << q.value(i).toString();
                // Each row becomes "table:v1|v2|…". Comparing two lists of these catches any row
                // that was added, removed or changed.
                rows << table + QLatin1Char(':') + values.join(u'|');
            }
        }
        return rows;
    }

    TestDatabase database;
};

} // namespace karven::test
