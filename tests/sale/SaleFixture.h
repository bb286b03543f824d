#pragma once

#include "data/CartStore.h"
#include "data/CatalogueListStore.h"
#include "data/CustomerStore.h"
#include "data/ProductStore.h"
#include "data/SaleStore.h"
#include "sale/logic/CashierSale.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/db/TestDatabase.h"

#include "support/Money.h"

#include <gtest/gtest.h>

#include <memory>

namespace karven::test {

// A shop with tea (10,00), sugar (70,00), cheese sold by weight (10,00), bread with a second price and on
// quick-sale button 5, a customer owing 50, nobody signed in and a fresh cashier sale.
class SaleFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_t.error().isEmpty()) << m_t.error().toStdString();
        m_tea = product("Çay", "8690001", "10", "20");
        m_sugar = product("Şeker", "8690002", "70", "1");
        m_cheese = product("Kaşar Peyniri", "2700001", "10", "5");
        m_cheese.GrupAdi = WeighedGoodsGroup;
        ASSERT_TRUE(m_products.update(m_cheese));
        m_bread = product("Ekmek", "8690003", "2.5", "100");
        m_bread.BirimSatisFiyati2 = money("3");
        m_bread.HIZLIBUTON_NO = QStringLiteral("5");
        ASSERT_TRUE(m_products.update(m_bread));
        m_customer.AdiSoyadi = QStringLiteral("Ayşe Yılmaz");
        m_customer.ToplamBorc = money("50");
        ASSERT_TRUE(m_customers.insert(m_customer));
        m_sale = std::make_unique<CashierSale>(m_t.db(), m_session);
    }

    void TearDown() override { m_sale.reset(); }

    Product product(const char* name, const char* barcode, const char* price, const char* stock)
    {
        Product p;
        p.UrunAdi = QString::fromUtf8(name);
        p.SeriNumarasi = QString::fromLatin1(barcode);
        p.BirimSatisFiyati = money(price);
        p.BirimAlisFiyati = money(price).scaledBy(1, 2);
        p.StoktakiBirimMiktari = money(stock);
        EXPECT_TRUE(m_products.insert(p));
        return p;
    }

    // A scan at a till without a scale.
    AddResult scan(const Product& p) { return m_sale->addByBarcode(p.SeriNumarasi); }
    // A scan while a scale is set up and shows gramaj.
    AddResult weigh(const Product& p, const QString& gramaj)
    {
        return m_sale->addByBarcode(p.SeriNumarasi, ScaleReading{true, gramaj});
    }

    Currency stockOf(const Product& p) { return m_products.byId(p.UrunNo)->StoktakiBirimMiktari; }
    Currency debt() { return m_customers.byId(m_customer.MusteriNo)->ToplamBorc; }
    int count(const char* table)
    {
        return m_t.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }

    TestDatabase m_t;
    Session m_session; // nobody signed in unless a test says so
    RecordingBeeper& m_beeper = testBeeper();
    ProductStore m_products{m_t.db()};
    CustomerStore m_customers{m_t.db()};
    CartStore m_cart{m_t.db()};
    SaleStore m_sales{m_t.db()};
    Product m_tea;
    Product m_sugar;
    Product m_cheese;
    Product m_bread;
    Customer m_customer;
    std::unique_ptr<CashierSale> m_sale;
};

} // namespace karven::test
