#include "customers/logic/SalesSummary.h"

#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

namespace karven {
namespace {

// Five sales over two days as the panels show them: every payment type and a lower-case "nakit" that matches none,
// cashiers and the administrator, a line of a deleted product, a free-price line, recorded and missing purchase
// prices, expenses and payments on both days.
class SalesFiguresTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_db.error().isEmpty()) << m_db.error().toStdString();
        m_db.exec("INSERT INTO Urunler (UrunNo, UrunAdi, BirimAlisFiyati) VALUES (1, 'Çay', 60000), "
                  "(2, 'Şeker', 25000)");
        m_db.exec("INSERT INTO Satislar (SatisNo, SatisTarihi, ToplamTutar, Kazanc, KullaniciTipi, SatisTipi) VALUES "
                  "(1, '2024-03-10', 200000, 0, 'Kasiyer 1', 'NAKIT'), "
                  "(2, '2024-03-10', 135000, 15000, 'Kasiyer 2', 'KART'), "
                  "(3, '2024-03-10', 40000, 0, 'Kasiyer 1', 'nakit'), "
                  "(4, '2024-03-11', 90000, 0, 'Yönetici', 'VERESIYE'), "
                  "(5, '2024-03-11', 150000, 0, 'Kasiyer 5', 'NAKIT')");
        // Costs: sale 1 2 × 4,00 recorded; sale 2 a deleted product and a free-price line, nothing; sale 3 the
        // current 2,50; sale 4 3 × 2,00 recorded; sale 5 1,5 × the current 6,00.
        m_db.exec("INSERT INTO SatilanUrunler (SatisNo, UrunNo, BirimAdedi, UrunSatisTutari, BirimAlisFiyati) VALUES "
                  "(1, 1, 20000, 200000, 40000), "
                  "(2, 3, 10000, 100000, NULL), (2, 0, 10000, 50000, NULL), "
                  "(3, 2, 10000, 40000, NULL), "
                  "(4, 2, 30000, 90000, 20000), "
                  "(5, 1, 15000, 150000, NULL)");
        m_db.exec("INSERT INTO MasrafGiderler (Tarih, Miktar) VALUES ('2024-03-10', 123400), ('2024-03-11', 10000)");
        m_db.exec("INSERT INTO Odemeler (MusteriNo, OdemeMiktari, OdemeTarihi) VALUES (1, 70000, '2024-03-10'), "
                  "(1, 30000, '2024-03-11')");
    }

    test::TestDatabase m_db;
};

TEST_F(SalesFiguresTableTest, DaySummaryAndHistoryShowTheExpectedFigures)
{
    const QDate dayA(2024, 3, 10);
    const QDate dayB(2024, 3, 11);
    struct Row
    {
        const char* scope;
        std::optional<SalesFigures> figures;
        // turnover, count, profit, discounts, expenses, cash, card, credit, payments
        std::array<const char*, 9> panel;
        std::array<const char*, 5> cashierCounts;
        std::array<const char*, 5> cashierTotals;
    };
    QString error;
    const Row rows[] = {
        {"day summary of day A",
         daySummaryStatistics(m_db.db(), dayA, &error),
         {"37,50", "3", "27,00", "1,50", "12,34", "20,00", "13,50", "0,00", "7,00"},
         {"2", "1", "0", "0", "0"},
         {"24,00", "13,50", "0,00", "0,00", "0,00"}},
        {"history over all records",
         salesHistoryStatistics(m_db.db(), std::nullopt, &error),
         {"61,50", "5", "36,00", "1,50", "13,34", "35,00", "13,50", "9,00", "10,00"},
         {"2", "1", "0", "0", "1"},
         {"24,00", "13,50", "0,00", "0,00", "15,00"}},
        {"history over day B",
         salesHistoryStatistics(m_db.db(), DateRange{dayB, dayB}, &error),
         {"24,00", "2", "9,00", "0,00", "1,00", "15,00", "0,00", "9,00", "3,00"},
         {"0", "0", "0", "0", "1"},
         {"0,00", "0,00", "0,00", "0,00", "15,00"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scope);
        ASSERT_TRUE(row.figures) << error.toStdString();
        const SummaryTexts t = summaryTexts(*row.figures);
        const std::array<QString, 9> shown{t.turnover, t.saleCount, t.profit, t.discounts, t.expenses,
                                           t.cash,     t.card,      t.credit, t.payments};
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], QString::fromLatin1(row.panel[i])) << "figure " << i;
        for (std::size_t n = 0; n < 5; ++n) {
            EXPECT_EQ(t.cashierCounts[n], QString::fromLatin1(row.cashierCounts[n])) << "Kasiyer " << n + 1;
            EXPECT_EQ(t.cashierTotals[n], QString::fromLatin1(row.cashierTotals[n])) << "Kasiyer " << n + 1;
        }
    }
}

} // namespace
} // namespace karven
