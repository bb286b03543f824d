/*
 * Tests DailyTotalsStore, which keeps per-day totals tables up to date under plain SQL writes and
 * can also count the same figures straight from the sale, line, payment and expense rows. The
 * fixture owns a TestDatabase and offers four helpers: run executes a statement and accepts only
 * UNIQUE refusals, keys lists a table's keys, dailyRows snapshots every per-day table as text, and
 * expectSameFiguresAsTheRows compares the per-day figures with the recount. The tests cover a
 * seeded random walk of raw writes followed by a rebuild that must reproduce the same rows, range
 * reads that must use indexes, cost taken from the product's current price when a line records
 * none, round-half-even profit, and a sale posted through SaleStore and then partly and fully
 * taken back.
 */
#include "data/DailyTotalsStore.h"

#include "data/SaleStore.h"
#include "data/Sql.h"
#include "support/Money.h"
#include "support/db/CartLines.h"
#include "support/db/TestDatabase.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace karven {
namespace {

// These per-day tables are compared across a rebuild and must all be empty once every sale is
// gone.
const QStringList DailyTables = {QStringLiteral("GunlukSatislar"), QStringLiteral("GunlukMaliyet"),
                                 QStringLiteral("GunlukFiyatsizSatirlar"), QStringLiteral("GunlukOdemeler"),
                                 QStringLiteral("GunlukGiderler")};

class DailyTotalsTest : public ::testing::Test
{
protected:
    // A database that failed to open reports it through error(); an ASSERT in SetUp stops the test
    // before its body runs.
    void SetUp() override { ASSERT_TRUE(m_db.error().isEmpty()) << m_db.error().toStdString(); }

    // Runs sql with values; false (and no failure) when a constraint refuses it, as a tool would see it.
    bool run(const QString& sql, const QVariantList& values = {}) const
    {
        QSqlQuery q(m_db.db());
        // A statement that does not prepare is always a test failure, because only the SQL itself
        // can be at fault.
        if (!q.prepare(sql)) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return false;
        }
        for (const QVariant& v : values)
            q.addBindValue(v);
        // Only a UNIQUE refusal is an expected outcome of the random writes; any other error fails
        // the test but still returns false so the walk goes on.
        if (!q.exec()) {
            EXPECT_TRUE(q.lastError().text().contains(QStringLiteral("UNIQUE")))
                << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return false;
        }
        return true;
    }

    // Reads the first column of every row; the random walk uses this to aim updates and deletes at
    // rows that exist.
    QList<qint64> keys(const QString& sql) const
    {
        QList<qint64> out;
        QSqlQuery q(m_db.db());
        EXPECT_TRUE(q.exec(sql));
        while (q.next())
            out << q.value(0).toLongLong();
        return out;
    }

    // Every row of every per-day table, as text.
    QStringList dailyRows() const
    {
        QStringList rows;
        for (const QString& table : DailyTables) {
            QSqlQuery q(m_db.db());
            // Sorting by the first three columns makes the snapshot independent of insertion
            // order, so a rebuild that writes rows in another order still compares equal.
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(table)));
            while (q.next()) {
                QStringList fields{table};
                for (int i = 0; i < q.record().count(); ++i)
                    fields << QStringLiteral("%1:%2").arg(q.value(i).typeName(), q.value(i).toString());
                rows << fields.join(u'|');
            }
        }
        return rows;
    }

    // The per-day path and the recount must agree group by group in the same order, on profit, and
    // on expenses and payments.
    void expectSameFiguresAsTheRows(const std::optional<DayRange>& range) const
    {
        const DailyTotalsStore store(m_db.db());
        QString error;
        const std::optional<SalesTotals> fast = store.sales(range, &error);
        const std::optional<SalesTotals> slow = store.salesFromRows(range, &error);
        // Both calls share one error string, so the message shows whichever failed last.
        ASSERT_TRUE(fast && slow) << error.toStdString();
        ASSERT_EQ(fast->groups.size(), slow->groups.size());
        for (qsizetype i = 0; i < fast->groups.size(); ++i) {
            EXPECT_EQ(fast->groups[i].paymentType, slow->groups[i].paymentType);
            EXPECT_EQ(fast->groups[i].userType, slow->groups[i].userType);
            EXPECT_EQ(fast->groups[i].count, slow->groups[i].count);
            EXPECT_EQ(fast->groups[i].turnover, slow->groups[i].turnover);
            EXPECT_EQ(fast->groups[i].discounts, slow->groups[i].discounts);
        }
        EXPECT_EQ(fast->profit, slow->profit);
        EXPECT_EQ(store.expenses(range), store.expensesFromRows(range));
        EXPECT_EQ(store.payments(range), store.paymentsFromRows(range));
    }

    test::TestDatabase m_db;
};

TEST_F(DailyTotalsTest, PlainSqlWritesKeepEveryDayAsARecountMakesIt)
{
    // Another tool's writes, in every order: lines before their sale, sales renumbered and redated, lines moved,
    // products repriced, renumbered and deleted, payments and expenses changed.
    const QVariantList days = {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-02"),
                               QStringLiteral("2024-03-02 18:30:00"), QStringLiteral("2024-03-03"), QVariant()};
    // Upper-case, lower-case and NULL payment types all appear; both paths must group them the
    // same way.
    const QVariantList types = {QStringLiteral("NAKIT"), QStringLiteral("KART"), QStringLiteral("VERESIYE"),
                                QStringLiteral("nakit"), QVariant()};
    const QVariantList users = {QStringLiteral("Yönetici"), QStringLiteral("Kasiyer 1"), QStringLiteral("Kasiyer 2"),
                                QVariant()};
    // Two of the four picks leave a line without a purchase price, so cost often falls back to the
    // product's price.
    const QVariantList prices = {QVariant(), QVariant(), 20000, 45000};
    // With a fixed starting state, every run makes the same sequence of writes and a failure can
    // be reproduced.
    quint64 state = 3;
    // Advances the state by a wrapping multiply-add and returns its high bits modulo n, a value
    // from 0 to n − 1.
    const auto below = [&state](int n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((state >> 33) % quint64(n));
    };
    const auto pick = [&](const QVariantList& from) { return from.at(below(int(from.size()))); };
    const auto pickKey = [&](const QList<qint64>& from) {
        // With no rows to choose from, the statement still runs against key 999, which usually
        // matches nothing.
        return from.isEmpty() ? 999 : from.at(below(int(from.size())));
    };

    for (int urunNo = 1; urunNo <= 6; ++urunNo)
        run(QStringLiteral("INSERT INTO Urunler (UrunNo, UrunAdi, BirimAlisFiyati) VALUES (?, 'x', ?)"),
            {urunNo, pick({QVariant(), 10000, 25000})});
    // One transaction around the whole walk keeps each of the 2500 statements from committing on
    // its own.
    ASSERT_TRUE(m_db.db().transaction());
    for (int step = 0; step < 2500; ++step) {
        const QList<qint64> sales = keys(QStringLiteral("SELECT SatisNo FROM Satislar"));
        const QList<qint64> lines = keys(QStringLiteral("SELECT UrunSatisNo FROM SatilanUrunler"));
        // Thirteen branches weight the walk: three for sale inserts, three for line inserts, one
        // each for the other sale, line, product and payment changes, and the default for
        // expenses.
        switch (below(13)) {
        case 0:
        case 1:
        case 2:
            // Half the sales let the database choose SatisNo; the rest take 1 to 80, so repeats
            // hit UNIQUE and return false.
            run(QStringLiteral("INSERT INTO Satislar (SatisNo, SatisTarihi, ToplamTutar, Kazanc, SatisTipi, "
                               "KullaniciTipi) VALUES (?, ?, ?, ?, ?, ?)"),
                {below(2) ? QVariant() : QVariant(1 + below(80)), pick(days), below(100000), pick({0, 500, QVariant()}),
                 pick(types), pick(users)});
            break;
        case 3:
        case 4:
        case 5:
            // One line in eight points at sale 999, making a line that arrives before, or without,
            // its sale. Product numbers 0, 9 and NULL name no seeded product.
            run(QStringLiteral("INSERT INTO SatilanUrunler (SatisNo, UrunNo, BirimAdedi, BirimAlisFiyati) "
                               "VALUES (?, ?, ?, ?)"),
                {below(8) ? pickKey(sales) : 999, pick({0, 1, 2, 3, 4, 5, 6, 9, QVariant()}),
                 pick({10000, 15000, 30000, QVariant()}), pick(prices)});
            break;
        case 6:
            run(QStringLiteral("DELETE FROM SatilanUrunler WHERE UrunSatisNo = ?"), {pickKey(lines)});
            break;
        case 7:
            run(QStringLiteral("DELETE FROM Satislar WHERE SatisNo = ?"), {pickKey(sales)});
            break;
        case 8: {
            const char* columns[] = {"SatisTarihi", "ToplamTutar", "Kazanc", "SatisTipi", "KullaniciTipi", "SatisNo"};
            // Each value lines up with its column; the SatisNo entry renumbers a sale away from
            // its lines.
            const QVariantList values = {pick(days), below(1000), 250, pick(types), pick(users), 1 + below(90)};
            const int c = below(6);
            run(QStringLiteral("UPDATE Satislar SET %1 = ? WHERE SatisNo = ?").arg(QLatin1String(columns[c])),
                {values[c], pickKey(sales)});
            break;
        }
        case 9: {
            const char* columns[] = {"SatisNo", "UrunNo", "BirimAdedi", "BirimAlisFiyati"};
            // Setting SatisNo moves a line to another sale; setting UrunNo points it at a product
            // that may not exist.
            const QVariantList values = {pickKey(sales), 1 + below(8), pick({20000, QVariant()}), pick(prices)};
            const int c = below(4);
            run(QStringLiteral("UPDATE SatilanUrunler SET %1 = ? WHERE UrunSatisNo = ?").arg(QLatin1String(columns[c])),
                {values[c], pickKey(lines)});
            break;
        }
        case 10: {
            // Numbers 7 and 8 were never seeded, so these changes can also bring in new products
            // or reach missing ones.
            const int urunNo = 1 + below(8);
            switch (below(4)) {
            case 0:
                run(QStringLiteral("UPDATE Urunler SET BirimAlisFiyati = ? WHERE UrunNo = ?"),
                    {pick({QVariant(), 30000, 7}), urunNo});
                break;
            case 1:
                run(QStringLiteral("DELETE FROM Urunler WHERE UrunNo = ?"), {urunNo});
                break;
            case 2:
                // Renumbering onto a number already taken is refused by UNIQUE.
                run(QStringLiteral("UPDATE Urunler SET UrunNo = ? WHERE UrunNo = ?"), {1 + below(9), urunNo});
                break;
            default:
                run(QStringLiteral("INSERT INTO Urunler (UrunNo, UrunAdi, BirimAlisFiyati) VALUES (?, 'y', ?)"),
                    {urunNo, pick({QVariant(), 3})});
                break;
            }
            break;
        }
        case 11: {
            run(QStringLiteral("INSERT INTO Odemeler (MusteriNo, OdemeMiktari, OdemeTarihi) VALUES (1, ?, ?)"),
                {pick({100, 5, QVariant()}), pick(days)});
            const QList<qint64> payments = keys(QStringLiteral("SELECT OdemeNo FROM Odemeler"));
            if (below(3) == 0)
                run(QStringLiteral("DELETE FROM Odemeler WHERE OdemeNo = ?"), {pickKey(payments)});
            // Each watched column changes alone too: a trigger that watches only one of them must show.
            if (below(3) == 0) {
                const char* columns[] = {"OdemeTarihi", "OdemeMiktari"};
                const QVariantList values = {pick(days), pick({7, 250, QVariant()})};
                // Drawing from three while only two columns are named makes c == 2 a change to
                // both columns at once.
                const int c = below(3);
                if (c == 2)
                    run(QStringLiteral("UPDATE Odemeler SET OdemeTarihi = ?, OdemeMiktari = 7 WHERE OdemeNo = ?"),
                        {pick(days), pickKey(payments)});
                else
                    run(QStringLiteral("UPDATE Odemeler SET %1 = ? WHERE OdemeNo = ?").arg(QLatin1String(columns[c])),
                        {values[c], pickKey(payments)});
            }
            break;
        }
        default: {
            run(QStringLiteral("INSERT INTO MasrafGiderler (Tarih, Miktar) VALUES (?, ?)"),
                {pick(days), pick({100, 5, QVariant()})});
            const QList<qint64> expenses = keys(QStringLiteral("SELECT Kimlik FROM MasrafGiderler"));
            if (below(3) == 0)
                run(QStringLiteral("DELETE FROM MasrafGiderler WHERE Kimlik = ?"), {pickKey(expenses)});
            if (below(3) == 0) {
                const char* columns[] = {"Tarih", "Miktar"};
                const QVariantList values = {pick(days), pick({9, 300, QVariant()})};
                const int c = below(2);
                run(QStringLiteral("UPDATE MasrafGiderler SET %1 = ? WHERE Kimlik = ?").arg(QLatin1String(columns[c])),
                    {values[c], pickKey(expenses)});
            }
            break;
        }
        }
    }
    ASSERT_TRUE(m_db.db().commit());
    // Over 300 lines must survive the walk, so the comparison below cannot pass on nearly empty
    // tables.
    ASSERT_GT(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM SatilanUrunler")).toInt(), 300);

    const QStringList kept = dailyRows();
    // The ranges are the whole history, a single day, a day with a null last date, and three days.
    for (const std::optional<DayRange>& range :
         {std::optional<DayRange>(), std::optional<DayRange>(DayRange{QDate(2024, 3, 2), QDate(2024, 3, 2)}),
          std::optional<DayRange>(DayRange{QDate(2024, 3, 2), QDate()}),
          std::optional<DayRange>(DayRange{QDate(2024, 3, 1), QDate(2024, 3, 3)})}) {
        expectSameFiguresAsTheRows(range);
    }
    QString error;
    // rebuild recounts every day from the rows; equal snapshots show the per-day tables already
    // held exactly that after every write.
    ASSERT_TRUE(DailyTotalsStore(m_db.db()).rebuild(&error)) << error.toStdString();
    EXPECT_EQ(kept, dailyRows());
}

// Counted from the rows, a range's figures take its rows from the date columns' indexes instead of reading every row
// (seconds for a large shop's day summary), and stay the ones the per-day totals give: a time of day counts on its
// day, and a text that sorts between a range's last day and the next is no day of it.
TEST_F(DailyTotalsTest, TheFiguresCountedFromTheRowsOfARangeReadOnlyItsRows)
{
    m_db.exec("INSERT INTO Urunler (UrunNo, UrunAdi, BirimAlisFiyati) VALUES (1, 'Çay', 60000)");
    // Besides valid days, these include a time of day, day 32, an unpadded day, a month alone, day
    // 00, NULL and a one-byte blob, each stored raw in the date columns.
    const QVariantList dates = {
        QStringLiteral("2024-03-30"), QStringLiteral("2024-03-31"), QStringLiteral("2024-03-31 23:59:59"),
        QStringLiteral("2024-03-32"), QStringLiteral("2024-03-4"),  QStringLiteral("2024-04"),
        QStringLiteral("2024-04-00"), QStringLiteral("2024-04-01"), QVariant(),
        QByteArray("\x01", 1)};
    // Row n + 1 has turnover (n + 1) × 1,00 and a line of n + 1 units that records 2,00 on even n
    // and no price on odd n.
    for (int n = 0; n < dates.size(); ++n) {
        const QVariant date = dates.at(n);
        ASSERT_TRUE(run(QStringLiteral("INSERT INTO Satislar (SatisNo, SatisTarihi, ToplamTutar, Kazanc, SatisTipi, "
                                       "KullaniciTipi) VALUES (?, ?, ?, 100, 'NAKIT', 'Kasiyer 1')"),
                        {n + 1, date, 10000 * (n + 1)}));
        ASSERT_TRUE(run(QStringLiteral("INSERT INTO SatilanUrunler (SatisNo, UrunNo, BirimAdedi, BirimAlisFiyati) "
                                       "VALUES (?, 1, ?, ?)"),
                        {n + 1, 10000 * (n + 1), n % 2 ? QVariant() : QVariant(20000)}));
        ASSERT_TRUE(run(QStringLiteral("INSERT INTO Odemeler (MusteriNo, OdemeMiktari, OdemeTarihi) VALUES (1, ?, ?)"),
                        {100 * (n + 1), date}));
        ASSERT_TRUE(
            run(QStringLiteral("INSERT INTO MasrafGiderler (Tarih, Miktar) VALUES (?, ?)"), {date, 1000 * (n + 1)}));
    }

    // Every statement's steps through a whole table, added up as each ends.
    qint64 scanned = 0;
    // The raw SQLite handle is needed to attach a profiling callback.
    sqlite3* handle = sql::handle(m_db.db());
    // The profile callback runs as each statement finishes and reads its full-scan step counter;
    // the reset flag 1 clears it, so no statement is counted twice.
    sqlite3_trace_v2(
        handle, SQLITE_TRACE_PROFILE,
        [](unsigned, void* total, void* statement, void*) {
            *static_cast<qint64*>(total) +=
                sqlite3_stmt_status(static_cast<sqlite3_stmt*>(statement), SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
            return 0;
        },
        &scanned);
    // The guard detaches the callback on every exit, including a failed ASSERT, so it never writes
    // to scanned after that local is gone.
    const auto untrace = qScopeGuard([handle] { sqlite3_trace_v2(handle, 0, nullptr, nullptr); });

    const DailyTotalsStore store(m_db.db());
    for (const DayRange& range :
         {DayRange{QDate(2024, 3, 31), QDate(2024, 3, 31)}, DayRange{QDate(2024, 3, 30), QDate(2024, 3, 31)},
          DayRange{QDate(2024, 3, 31), QDate()}, DayRange{QDate(2024, 4, 1), QDate(2024, 4, 1)}}) {
        SCOPED_TRACE(range.first.toString(Qt::ISODate).toStdString() + " " +
                     range.last.toString(Qt::ISODate).toStdString());
        // Cleared per range, so a count can be traced to the range that caused it.
        scanned = 0;
        QString error;
        ASSERT_TRUE(store.salesFromRows(range, &error)) << error.toStdString();
        ASSERT_TRUE(store.expensesFromRows(range, &error)) << error.toStdString();
        ASSERT_TRUE(store.paymentsFromRows(range, &error)) << error.toStdString();
        EXPECT_EQ(scanned, 0) << "every row was read";
        // Runs after the scan check, so the fast path's own reads do not count toward it.
        expectSameFiguresAsTheRows(range);
    }
    // The last day of March: two sales (2,00 and 3,00) whose lines cost 2 × 6,00 (none recorded: the product's price
    // now) and 3 × 2,00.
    const std::optional<SalesTotals> march31 = store.salesFromRows(DayRange{QDate(2024, 3, 31), QDate(2024, 3, 31)});
    ASSERT_TRUE(march31);
    // Every sale here shares one payment and user type, so there is a single group.
    ASSERT_EQ(march31->groups.size(), 1);
    EXPECT_EQ(march31->groups.first().count, 2);
    // 5,00 turnover less 18,00 cost gives −13.
    EXPECT_EQ(march31->profit, test::money("-13"));
}

TEST_F(DailyTotalsTest, ALineWithoutAPurchasePriceCostsThePricesProductHasNow)
{
    // Product 1 costs 6,00 now; its line of day 10 records no price, product 2's line records 2,00.
    m_db.exec("INSERT INTO Urunler (UrunNo, UrunAdi, BirimAlisFiyati) VALUES (1, 'Çay', 60000), (2, 'Şeker', 25000)");
    // The two sales total 30,00 and 10,00.
    m_db.exec("INSERT INTO Satislar (SatisNo, SatisTarihi, ToplamTutar, SatisTipi) VALUES "
              "(1, '2024-03-10', 300000, 'NAKIT'), (2, '2024-03-11', 100000, 'KART')");
    m_db.exec("INSERT INTO SatilanUrunler (SatisNo, UrunNo, BirimAdedi, UrunSatisTutari, BirimAlisFiyati) VALUES "
              "(1, 1, 15000, 150000, NULL), (1, 2, 30000, 150000, 20000), (2, 1, 10000, 100000, NULL)");
    const DailyTotalsStore store(m_db.db());
    const DayRange day10{QDate(2024, 3, 10), QDate(2024, 3, 10)};
    const auto profit = [&](const std::optional<DayRange>& range) {
        const std::optional<SalesTotals> totals = store.sales(range);
        EXPECT_TRUE(totals);
        return totals ? totals->profit : Currency();
    };
    // 30,00 − (1,5 × 6,00 + 3 × 2,00).
    EXPECT_EQ(profit(day10), test::money("15"));
    m_db.exec("UPDATE Urunler SET BirimAlisFiyati = 80000 WHERE UrunNo = 1");
    // 30,00 − (1,5 × 8,00 + 3 × 2,00) = 12.
    EXPECT_EQ(profit(day10), test::money("12"));
    EXPECT_EQ(profit(std::nullopt), test::money("14")); // 40,00 − (1,5 × 8,00 + 3 × 2,00 + 1 × 8,00)
    // The recorded price stays whatever product 2 costs now.
    m_db.exec("UPDATE Urunler SET BirimAlisFiyati = 1 WHERE UrunNo = 2");
    // Product 2's line recorded 2,00, so its new price changes nothing.
    EXPECT_EQ(profit(day10), test::money("12"));
    // A product that is gone costs nothing; back under its number, it costs its price again.
    m_db.exec("DELETE FROM Urunler WHERE UrunNo = 1");
    // 30,00 − (0 + 3 × 2,00) = 24.
    EXPECT_EQ(profit(day10), test::money("24"));
    m_db.exec("INSERT INTO Urunler (UrunNo, UrunAdi, BirimAlisFiyati) VALUES (1, 'Çay', 50000)");
    // 30,00 − (1,5 × 5,00 + 3 × 2,00) = 16,5.
    EXPECT_EQ(profit(day10), test::money("16.5"));
    // A line given its price later keeps that one.
    m_db.exec("UPDATE SatilanUrunler SET BirimAlisFiyati = 40000 WHERE SatisNo = 1 AND UrunNo = 1");
    m_db.exec("UPDATE Urunler SET BirimAlisFiyati = 90000 WHERE UrunNo = 1");
    // 30,00 − (1,5 × 4,00 + 3 × 2,00) = 18; product 1's new 9,00 is ignored.
    EXPECT_EQ(profit(day10), test::money("18"));
    // The recount must agree after products were repriced, deleted and added again.
    expectSameFiguresAsTheRows(std::nullopt);
}

// Profit is exact to 1/10⁸ and rounded once: a half at the fifth decimal goes to the even neighbour, on either
// side of zero.
TEST_F(DailyTotalsTest, ProfitHalvesAtTheFifthDecimalRoundToEven)
{
    struct Case
    {
        qint64 turnover; // ten-thousandths
        qint64 quantity; // ten-thousandths, at a purchase price of 0,0001
        qint64 profit;   // ten-thousandths
    };
    // A quantity of 5000 at price 1 is a cost of 0,00005 and 15000 one of 0,00015; profit is
    // turnover less that cost, rounded to four decimals.
    const Case cases[] = {
        {10000, 5000, 10000}, // 0,99995 → 1,0000 (9999 is odd)
        {10001, 5000, 10000}, // 1,00005 → 1,0000 (10000 is even)
        {0, 5000, 0},         // −0,00005 → 0
        {0, 15000, -2},       // −0,00015 → −0,0002
    };
    m_db.exec("INSERT INTO Urunler (UrunNo, UrunAdi, BirimAlisFiyati) VALUES (1, 'Çay', 1)");
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        // Each case gets a day of its own, so its single-day range sees only its own sale.
        const QString day = QDate(2024, 4, 1 + i).toString(Qt::ISODate);
        ASSERT_TRUE(run(QStringLiteral("INSERT INTO Satislar (SatisNo, SatisTarihi, ToplamTutar, SatisTipi) "
                                       "VALUES (?, ?, ?, 'NAKIT')"),
                        {i + 1, day, c.turnover}));
        ASSERT_TRUE(run(QStringLiteral("INSERT INTO SatilanUrunler (SatisNo, UrunNo, BirimAdedi, UrunSatisTutari, "
                                       "BirimAlisFiyati) VALUES (?, 1, ?, ?, 1)"),
                        {i + 1, c.quantity, c.turnover}));
        const std::optional<SalesTotals> totals =
            DailyTotalsStore(m_db.db()).sales(DayRange{QDate(2024, 4, 1 + i), QDate(2024, 4, 1 + i)});
        ASSERT_TRUE(totals);
        // fromRaw takes the expected figure in ten-thousandths, matching the cases' units.
        EXPECT_EQ(totals->profit, Currency::fromRaw(c.profit)) << "case " << i;
    }
}

TEST_F(DailyTotalsTest, PostingAndReturningThroughTheProgramMoveTheDaysTotals)
{
    m_db.exec("INSERT INTO Urunler (UrunNo, UrunAdi, BirimAlisFiyati) VALUES (1, 'Çay', 60000)");
    // The two cart lines come to four units at 10,00, as the turnover and profit below bear out.
    test::addCartLine(m_db.db(), 1, QStringLiteral("Çay"), "2", "10");
    test::addCartLine(m_db.db(), 1, QStringLiteral("Çay"), "2", "10");
    QString error;
    SaleRequest request;
    request.payment = PaymentType::Kart;
    request.discount = test::money("5");
    request.KullaniciTipi = QStringLiteral("Kasiyer 2");
    request.KullaniciAdi = QStringLiteral("Serkan");
    request.SatisTarihi = QDate(2024, 5, 1);
    Sale sale;
    ASSERT_TRUE(SaleStore(m_db.db()).post(request, &sale, &error)) << error.toStdString();

    const DailyTotalsStore store(m_db.db());
    const DayRange day{QDate(2024, 5, 1), QDate(2024, 5, 1)};
    std::optional<SalesTotals> totals = store.sales(day);
    ASSERT_TRUE(totals && totals->groups.size() == 1);
    EXPECT_EQ(totals->groups[0].paymentType, QStringLiteral("KART"));
    EXPECT_EQ(totals->groups[0].userType, QStringLiteral("Kasiyer 2"));
    // 40,00 of lines less the 5,00 discount.
    EXPECT_EQ(totals->groups[0].turnover, test::money("35"));
    EXPECT_EQ(totals->groups[0].discounts, test::money("5"));
    EXPECT_EQ(totals->profit, test::money("11")); // 35 − 4 × 6

    // A line taken back: the receipt's total lowered and the line deleted, in one transaction.
    ASSERT_TRUE(m_db.db().transaction());
    // 200000 is 20,00, one cart line's two units at 10,00; afterwards turnover is 15 and profit 15
    // − 2 × 6,00 = 3.
    m_db.exec(QStringLiteral("UPDATE Satislar SET ToplamTutar = ToplamTutar - 200000 WHERE SatisNo = %1")
                  .arg(sale.header.SatisNo));
    m_db.exec(QStringLiteral("DELETE FROM SatilanUrunler WHERE UrunSatisNo = %1").arg(sale.lines[0].UrunSatisNo));
    ASSERT_TRUE(m_db.db().commit());
    totals = store.sales(day);
    ASSERT_TRUE(totals && totals->groups.size() == 1);
    EXPECT_EQ(totals->groups[0].turnover, test::money("15"));
    EXPECT_EQ(totals->profit, test::money("3"));

    // The receipt cancelled: its lines, then the header.
    m_db.exec(QStringLiteral("DELETE FROM SatilanUrunler WHERE SatisNo = %1").arg(sale.header.SatisNo));
    m_db.exec(QStringLiteral("DELETE FROM Satislar WHERE SatisNo = %1").arg(sale.header.SatisNo));
    totals = store.sales(day);
    ASSERT_TRUE(totals);
    EXPECT_TRUE(totals->groups.isEmpty());
    EXPECT_EQ(totals->profit, Currency());
    // Empty per-day tables show that a day whose sales are all gone leaves no zero rows behind.
    for (const QString& table : DailyTables)
        EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0) << table.toStdString();
}

} // namespace
} // namespace karven
