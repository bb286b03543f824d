#include "customers/logic/SalesStatistics.h"

#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

namespace karven {
namespace {

Currency tl(const char* text)
{
    bool ok = false;
    const Currency value = Currency::fromDecimalText(QString::fromLatin1(text), &ok);
    EXPECT_TRUE(ok) << text;
    return value;
}

// A small shop over three days, 2024-03-09 .. 2024-03-11, with every case the figures must get right.
class SalesStatisticsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_db.error().isEmpty()) << m_db.error().toStdString();
        // Product 1 now costs 6,00; product 2 costs 2,50; product 3 was deleted.
        m_db.exec("INSERT INTO Urunler (UrunNo, UrunAdi, BirimAlisFiyati) VALUES (1, 'Çay', 60000), "
                  "(2, 'Şeker', 25000)");
        // Sale 1 (day 10, cash, cashier 1): 2 × product 1 bought at 4,00 recorded; 20,00 total.
        // Sale 2 (day 10, card, cashier 1, discount 1,50): 1,5 kg of product 1 without a recorded price
        //   (current 6,00 counts), one line of deleted product 3, one free-price line without a price.
        // Sale 3 (day 10, credit, administrator): 3 × product 2 recorded at 2,00.
        // Sale 4 (day 10, "nakit": no payment type matches, cashier 5): 1 × product 2, no recorded price.
        // Sale 5 (day 9, cash, cashier 2) and sale 6 (day 11 with a time of day, card, cashier 2).
        m_db.exec("INSERT INTO Satislar (SatisNo, SatisTarihi, ToplamTutar, Kazanc, KullaniciTipi, SatisTipi) VALUES "
                  "(1, '2024-03-10', 200000, 0, 'Kasiyer 1', 'NAKIT'), "
                  "(2, '2024-03-10', 285000, 15000, 'Kasiyer 1', 'KART'), "
                  "(3, '2024-03-10', 90000, 0, 'Yönetici', 'VERESIYE'), "
                  "(4, '2024-03-10', 40000, 0, 'Kasiyer 5', 'nakit'), "
                  "(5, '2024-03-09', 100000, 0, 'Kasiyer 2', 'NAKIT'), "
                  "(6, '2024-03-11 18:30:00', 50000, 5000, 'Kasiyer 2', 'KART')");
        m_db.exec("INSERT INTO SatilanUrunler (SatisNo, UrunNo, BirimAdedi, UrunSatisTutari, BirimAlisFiyati) VALUES "
                  "(1, 1, 20000, 200000, 40000), "
                  "(2, 1, 15000, 150000, NULL), (2, 3, 10000, 100000, NULL), (2, 0, 10000, 50000, NULL), "
                  "(3, 2, 30000, 90000, 20000), "
                  "(4, 2, 10000, 40000, NULL), "
                  "(5, 1, 10000, 100000, 50000), "
                  "(6, 2, 10000, 55000, 20000)");
        // A line whose sale is gone costs nothing.
        m_db.exec("INSERT INTO SatilanUrunler (SatisNo, UrunNo, BirimAdedi, UrunSatisTutari, BirimAlisFiyati) "
                  "VALUES (99, 1, 100000, 1000000, 60000)");
        m_db.exec("INSERT INTO MasrafGiderler (Tarih, Miktar) VALUES ('2024-03-10', 123400), ('2024-03-09', 10000)");
        m_db.exec("INSERT INTO Odemeler (MusteriNo, OdemeMiktari, OdemeTarihi) VALUES (1, 70000, '2024-03-10'), "
                  "(1, 30000, '2024-03-01')");
    }

    test::TestDatabase m_db;
};

TEST_F(SalesStatisticsTest, DaySummaryOpensOnlyOnADayWithSales)
{
    const QString none = QStringLiteral("Bugün Satışınız bulunmamaktadır.");
    const struct
    {
        QDate day;
        bool opens;
    } cases[] = {
        {QDate(2024, 3, 10), true},
        {QDate(2024, 3, 11), true}, // its one sale was written with a time of day
        {QDate(2024, 3, 8), false},
        {QDate(2024, 3, 12), false},
    };
    for (const auto& c : cases) {
        const DaySummaryOpening opening = daySummaryOpening(m_db.db(), c.day);
        EXPECT_EQ(opening.opens, c.opens) << c.day.toString().toStdString();
        EXPECT_EQ(opening.notice, c.opens ? QString() : none) << c.day.toString().toStdString();
        EXPECT_EQ(opening.error, QString()) << c.day.toString().toStdString();
    }

    m_db.exec("DROP TABLE Satislar");
    const DaySummaryOpening failed = daySummaryOpening(m_db.db(), QDate(2024, 3, 10));
    EXPECT_FALSE(failed.opens);
    EXPECT_EQ(failed.notice, QString());
    EXPECT_FALSE(failed.error.isEmpty());
}

TEST_F(SalesStatisticsTest, DaySummaryCountsTheDaysSalesExpensesAndPayments)
{
    QString error;
    const std::optional<SalesFigures> f = daySummaryStatistics(m_db.db(), QDate(2024, 3, 10), &error);
    ASSERT_TRUE(f) << error.toStdString();
    EXPECT_EQ(f->saleCount, 4);
    EXPECT_EQ(f->turnover, tl("61.5"));
    EXPECT_EQ(f->discounts, tl("1.5"));
    // Cost: 2 × 4,00 + 1,5 × 6,00 + 0 (deleted) + 0 (free price) + 3 × 2,00 + 1 × 2,50 = 25,50.
    EXPECT_EQ(f->profit, tl("36"));
    EXPECT_EQ(f->cash, tl("20"));
    EXPECT_EQ(f->card, tl("28.5"));
    EXPECT_EQ(f->credit, tl("9"));
    EXPECT_EQ(f->expenses, tl("12.34"));
    EXPECT_EQ(f->payments, tl("7"));
    const std::array<qint64, 5> counts = {2, 0, 0, 0, 1};
    const std::array<Currency, 5> totals = {tl("48.5"), Currency(), Currency(), Currency(), tl("4")};
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(f->cashiers[n].count, counts[n]) << "Kasiyer " << n + 1;
        EXPECT_EQ(f->cashiers[n].total, totals[n]) << "Kasiyer " << n + 1;
    }
}

TEST_F(SalesStatisticsTest, HistoryCountsAllOrThePeriod)
{
    QString error;
    const std::optional<SalesFigures> all = salesHistoryStatistics(m_db.db(), std::nullopt, &error);
    ASSERT_TRUE(all) << error.toStdString();
    EXPECT_EQ(all->saleCount, 6);
    EXPECT_EQ(all->turnover, tl("76.5"));
    EXPECT_EQ(all->discounts, tl("2"));
    EXPECT_EQ(all->profit, tl("76.5") - tl("25.5") - tl("5") - tl("2"));
    EXPECT_EQ(all->expenses, tl("13.34"));
    EXPECT_EQ(all->payments, tl("10"));
    EXPECT_EQ(all->cashiers[1].count, 2);
    EXPECT_EQ(all->cashiers[1].total, tl("15"));

    // Both end days are included; a stored time of day still counts on its day.
    const std::optional<SalesFigures> period =
        salesHistoryStatistics(m_db.db(), DateRange{QDate(2024, 3, 10), QDate(2024, 3, 11)}, &error);
    ASSERT_TRUE(period) << error.toStdString();
    EXPECT_EQ(period->saleCount, 5);
    EXPECT_EQ(period->turnover, tl("66.5"));
    EXPECT_EQ(period->expenses, tl("12.34"));
    // The payments follow the period as well: the one of 1 March is outside it.
    EXPECT_EQ(period->payments, tl("7"));
    EXPECT_EQ(period->cashiers[1].count, 1);

    const std::optional<SalesFigures> empty =
        salesHistoryStatistics(m_db.db(), DateRange{QDate(2023, 1, 1), QDate(2023, 1, 31)}, &error);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->saleCount, 0);
    EXPECT_EQ(empty->turnover, Currency());
    EXPECT_EQ(empty->profit, Currency());
}

TEST_F(SalesStatisticsTest, ProfitStaysExactBeyondSixtyFourBits)
{
    // 1 000 000 units at 1 000 000,0001 cost 10^12 + 100 in price × quantity: past 64 bits in 1/10^8.
    m_db.exec("INSERT INTO Satislar (SatisNo, SatisTarihi, ToplamTutar, SatisTipi) "
              "VALUES (7, '2020-01-01', 9223372036854775, 'NAKIT')");
    m_db.exec("INSERT INTO SatilanUrunler (SatisNo, UrunNo, BirimAdedi, BirimAlisFiyati) "
              "VALUES (7, 1, 10000000000, 10000000001)");
    QString error;
    const std::optional<SalesFigures> f =
        salesHistoryStatistics(m_db.db(), DateRange{QDate(2020, 1, 1), QDate(2020, 1, 1)}, &error);
    ASSERT_TRUE(f) << error.toStdString();
    EXPECT_EQ(f->profit, Currency::fromRaw(9223372036854775LL - 10000000001000000LL));
}

} // namespace
} // namespace karven
