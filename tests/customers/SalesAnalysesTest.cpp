/*
 * Tests the two sales analyses against a scratch database: productSalesByDay adds one product's
 * receipt lines per calendar day, and groupSalesByProduct adds a group's lines per product. The
 * fixture's product and sell helpers write rows straight into Urunler, Satislar and
 * SatilanUrunler. Money and quantities are raw values where 10000 is one, so 120000 reads back as
 * tl("12"). Each test fills the tables, calls an analysis with no period or with an inclusive
 * DateRange, and checks the totals. profitRatioText is checked both on computed results and on
 * hand-filled ones.
 */
#include "customers/logic/SalesAnalyses.h"

#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

namespace karven {
namespace {

// Parses a decimal text such as "12.99" into Currency, so the expectations read in whole units
// instead of raw values.
Currency tl(const char* text)
{
    return Currency::fromDecimalText(QString::fromLatin1(text));
}

class SalesAnalysesTest : public ::testing::Test
{
protected:
    // Every test needs the scratch database open; an error text from TestDatabase stops the test
    // before any insert runs.
    void SetUp() override { ASSERT_TRUE(m_db.error().isEmpty()) << m_db.error().toStdString(); }

    // Sale and purchase are raw prices, so 120000 and 100000 are 12,00 and 10,00. The two-argument
    // arg fills %2 and %3 together with the name and the group.
    void product(int urunNo, const char* name, const char* group, qint64 sale, qint64 purchase)
    {
        m_db.exec(QStringLiteral("INSERT INTO Urunler (UrunNo, UrunAdi, GrupAdi, BirimSatisFiyati, BirimAlisFiyati) "
                                 "VALUES (%1, '%2', '%3', %4, %5)")
                      .arg(urunNo)
                      .arg(QString::fromUtf8(name), QString::fromUtf8(group))
                      .arg(sale)
                      .arg(purchase));
    }

    // One receipt of one line.
    void sell(int satisNo, const char* day, int urunNo, const char* name, qint64 quantity, qint64 amount)
    {
        // The receipt's total is the line's amount, since each receipt carries exactly this one
        // line, and its payment type is always NAKIT.
        m_db.exec(QStringLiteral("INSERT INTO Satislar (SatisNo, SatisTarihi, ToplamTutar, SatisTipi) "
                                 "VALUES (%1, '%2', %3, 'NAKIT')")
                      .arg(satisNo)
                      .arg(QString::fromLatin1(day))
                      .arg(amount));
        // The line repeats the receipt's day text as given, so a day with a time of day such as
        // "2024-03-10 17:45:00" is stored with it.
        m_db.exec(QStringLiteral("INSERT INTO SatilanUrunler (SatisNo, UrunNo, UrunAdi, BirimAdedi, UrunSatisTutari, "
                                 "SatisTarihi) VALUES (%1, %2, '%3', %4, %5, '%6')")
                      .arg(satisNo)
                      .arg(urunNo)
                      .arg(QString::fromUtf8(name))
                      .arg(quantity)
                      .arg(amount)
                      .arg(QString::fromLatin1(day)));
    }

    test::TestDatabase m_db;
};

TEST_F(SalesAnalysesTest, ProductSalesAddUpPerDayOfTheirReceipts)
{
    product(1, "Çay", "İÇECEK", 120000, 100000);
    product(2, "Şeker", "GIDA", 40000, 30000);
    sell(1, "2024-03-10", 1, "Çay", 10000, 120000);
    sell(2, "2024-03-10 17:45:00", 1, "Çay", 10000, 120000);
    sell(3, "2024-03-11", 2, "Şeker", 10000, 40000); // a day with other sales only
    sell(4, "2024-03-12", 1, "Çay", 30000, 360000);
    sell(5, "2024-03-12", 0, "Serbest", 10000, 50000); // a free-price line is no product's

    QString error;
    // Product 1 sells 1 + 1 on the 10th and 3 on the 12th, giving two day rows of 2 and 3; the
    // 11th has no row. Total 5, turnover 5 × 12 = 60, profit 60 − 5 × 10 = 10, ratio (12 − 10) /
    // 10 = 20%.
    const std::optional<ProductSalesByDay> all = productSalesByDay(m_db.db(), 1, std::nullopt, &error);
    ASSERT_TRUE(all) << error.toStdString();
    ASSERT_EQ(all->days.size(), 2);
    EXPECT_EQ(all->days[0].day, QDate(2024, 3, 10));
    EXPECT_EQ(all->days[0].quantity, tl("2"));
    EXPECT_EQ(all->days[1].day, QDate(2024, 3, 12));
    EXPECT_EQ(all->days[1].quantity, tl("3"));
    EXPECT_EQ(all->total, tl("5"));
    EXPECT_EQ(all->turnover, tl("60"));
    EXPECT_EQ(all->profit, tl("10"));
    EXPECT_EQ(profitRatioText(*all), QStringLiteral("20%"));

    // Both end days count; the day before the start does not.
    const std::optional<ProductSalesByDay> period =
        productSalesByDay(m_db.db(), 1, DateRange{QDate(2024, 3, 11), QDate(2024, 3, 12)}, &error);
    // From the 11th to the 12th only the 12th has a line of product 1, so there is one row and a
    // total of 3.
    ASSERT_TRUE(period);
    ASSERT_EQ(period->days.size(), 1);
    EXPECT_EQ(period->total, tl("3"));

    // No receipt at all in the period: no rows, zero figures, the prices, ratio 0%.
    const std::optional<ProductSalesByDay> none =
        productSalesByDay(m_db.db(), 1, DateRange{QDate(2023, 1, 1), QDate(2023, 1, 2)}, &error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->days.isEmpty());
    EXPECT_EQ(none->total, Currency());
    EXPECT_EQ(none->turnover, Currency());
    EXPECT_EQ(none->salePrice, tl("12"));
    // The prices alone would give 20%, yet with no sale the text is 0%.
    EXPECT_EQ(profitRatioText(*none), QStringLiteral("0%"));
}

TEST_F(SalesAnalysesTest, ProfitRatioIsCutToWholePercentAndHasNoValueWithoutAPurchasePrice)
{
    struct Case
    {
        const char* sale;
        const char* purchase;
        const char* ratio;
    };
    // Traced: 2 / 10 = 20%; 2,99 / 10 = 29,9% cut to 29%; −2 / 10 = −20%; 0,01 / 10 = 0,1% cut to
    // 0%; a purchase price of 0 gives the dash instead of a division.
    const Case cases[] = {
        {"12", "10", "20%"}, {"12.99", "10", "29%"}, {"8", "10", "-20%"}, {"10.01", "10", "0%"}, {"5", "0", "—"},
    };
    for (const Case& c : cases) {
        ProductSalesByDay sales;
        // anySale is set by hand, so the ratio comes from the two prices alone, without any query.
        sales.anySale = true;
        sales.salePrice = tl(c.sale);
        sales.purchasePrice = tl(c.purchase);
        EXPECT_EQ(profitRatioText(sales), QString::fromUtf8(c.ratio)) << c.sale << " / " << c.purchase;
    }
}

TEST_F(SalesAnalysesTest, GroupSalesByProductUseRecordedAmountsAndTheLastName)
{
    product(1, "Çay Yeni", "İÇECEK", 120000, 70000);
    product(2, "Kahve", "İÇECEK", 200000, 150000);
    product(3, "Şeker", "GIDA", 40000, 30000);
    // Four one-unit sales of product 1 at 10,00 each: three on the 10th named "Çay", the fourth on
    // the 12th named "Çay Eski". The product row's own name, "Çay Yeni", is never sold.
    for (int n = 1; n <= 4; ++n)
        sell(n, n < 4 ? "2024-03-10" : "2024-03-12", 1, n < 4 ? "Çay" : "Çay Eski", 10000, 100000);
    sell(5, "2024-03-12", 3, "Şeker", 10000, 40000);

    QString error;
    const std::optional<GroupSalesByProduct> all =
        groupSalesByProduct(m_db.db(), QStringLiteral("İÇECEK"), std::nullopt, &error);
    ASSERT_TRUE(all) << error.toStdString();
    ASSERT_EQ(all->products.size(), 1); // Kahve has no lines
    // The name shown is the last one sold, not the product row's.
    EXPECT_EQ(all->products[0].name, QStringLiteral("Çay Eski"));
    EXPECT_EQ(all->products[0].quantity, tl("4"));
    EXPECT_EQ(all->total, tl("4"));
    // Turnover 40 adds the recorded amounts, 4 × 10,00, not 4 × the current 12,00. Profit 20 is
    // (12,00 − 7,00) × 4, from the product's current prices.
    EXPECT_EQ(all->turnover, tl("40"));
    EXPECT_EQ(all->profit, tl("20"));

    // The lines' own dates: the period ending on the 10th leaves out the 12th and the name sold then.
    const std::optional<GroupSalesByProduct> period = groupSalesByProduct(
        m_db.db(), QStringLiteral("İÇECEK"), DateRange{QDate(2024, 3, 10), QDate(2024, 3, 10)}, &error);
    ASSERT_TRUE(period);
    ASSERT_EQ(period->products.size(), 1);
    EXPECT_EQ(period->products[0].name, QStringLiteral("Çay"));
    EXPECT_EQ(period->total, tl("3"));
    EXPECT_EQ(period->turnover, tl("30"));

    // A group with no products gives a result, not a failure: an empty list and zero figures.
    const std::optional<GroupSalesByProduct> empty =
        groupSalesByProduct(m_db.db(), QStringLiteral("YOK"), std::nullopt, &error);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->products.isEmpty());
    EXPECT_EQ(empty->turnover, Currency());
    EXPECT_EQ(empty->profit, Currency());
}

// A large group's lines take seconds to read: the read asks after each product as it comes, and a stop gives nothing
// (and no error to show).
TEST_F(SalesAnalysesTest, GroupSalesByProductAsksAfterEachProductAndStops)
{
    for (int n = 1; n <= 5; ++n) {
        product(n, "Çay", "İÇECEK", 120000, 70000);
        sell(n, "2024-03-10", n, "Çay", 10000, 100000);
        sell(10 + n, "2024-03-11", n, "Çay", 10000, 100000);
    }
    product(6, "Şeker", "GIDA", 40000, 30000);
    sell(20, "2024-03-12", 6, "Şeker", 10000, 40000);

    QString error;
    // The callback runs once per product read; true goes on, false stops.
    int asked = 0;
    const std::optional<GroupSalesByProduct> all =
        groupSalesByProduct(m_db.db(), QStringLiteral("İÇECEK"), std::nullopt, &error, [&] { return ++asked > 0; });
    ASSERT_TRUE(all) << error.toStdString();
    EXPECT_EQ(all->products.size(), 5);
    // There are five İÇECEK products, so there are five calls; the GIDA product is never asked
    // about.
    EXPECT_EQ(asked, 5);

    // Stop 1 quits at the first product. Stop 5 lets four pass and quits at the last, so even a
    // stop on the final product returns no result.
    for (const int stop : {1, 5}) {
        asked = 0;
        EXPECT_FALSE(groupSalesByProduct(m_db.db(), QStringLiteral("İÇECEK"), std::nullopt, &error, [&] {
            return ++asked < stop;
        })) << stop;
        // After a false answer no further call is made, so the count equals stop exactly.
        EXPECT_EQ(asked, stop);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
}

} // namespace
} // namespace karven
