/*
 * Builds small generated shop databases in temporary folders and checks them through the program's
 * own opening path. GeneratedShop runs generateShop with a seed, a scale and a fixed last day;
 * onShop opens the result with Database::open and hands the connection to a check. The checks
 * compare row counts with shopSize, test that sale totals agree with their lines, test that sales
 * cover the 730 days from 2023-07-02 to 2025-06-30, and compare SHA-256 hashes of every row to
 * show that the seed alone decides the contents.
 */
#include "bench/ShopGenerator.h"

#include "data/Database.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace karven::bench {
namespace {

// The database file lives in dir, so it is deleted when the shop goes out of scope.
struct GeneratedShop
{
    QTemporaryDir dir;
    // dir must stay declared above path, because members are initialised in declaration order and
    // path is taken from it.
    QString path = dir.filePath(QStringLiteral("veritabani.db"));
    QString error;
    bool ok = false;

    explicit GeneratedShop(quint64 seed, double scale = 0.001)
    {
        ShopOptions options;
        options.seed = seed;
        options.scale = scale;
        options.lastDay = QDate(2025, 6, 30);
        // On failure generateShop fills error; each test asserts ok before opening the file.
        ok = generateShop(path, options, &error);
    }
};

// Opens the shop as the program does and runs check on it.
template <typename Check> void onShop(const GeneratedShop& shop, const QString& connection, Check check)
{
    {
        // The inner scope ends the life of opened and its handle before Database::close runs for
        // the same connection name.
        const OpenResult opened = Database::open(shop.path, connection);
        ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
        check(opened.db);
    }
    Database::close(connection);
}

// Returns the first column of the first row; a failed query or an empty result is recorded as a
// test failure and reads as 0.
qint64 scalar(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
    return q.value(0).toLongLong();
}

// A hash of every row of the tables that hold the shop.
QByteArray contentHash(const QSqlDatabase& db)
{
    // A 0x1f byte ends each field and a newline ends each row, so text moved from one field into
    // the next still changes the hash. ORDER BY 1 makes row order follow the first column rather
    // than storage order.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char* table :
         {"Kategoriler", "Urunler", "Musteriler", "Satislar", "SatilanUrunler", "Odemeler", "MasrafGiderler"}) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table))));
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                hash.addData(q.value(i).toString().toUtf8() + '\x1f');
            hash.addData("\n");
        }
    }
    return hash.result();
}

TEST(ShopGenerator, TinyShopHasItsCountsAndOpensAsAShopDatabase)
{
    GeneratedShop shop(1);
    ASSERT_TRUE(shop.ok) << shop.error.toStdString();
    const ShopSize size = shopSize(0.001);
    EXPECT_EQ(size.products, 100);
    EXPECT_EQ(size.lines, 1000);
    onShop(shop, QStringLiteral("gen-counts"), [&](const QSqlDatabase& db) {
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Urunler"), size.products);
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Urunler WHERE HIZLIBUTON_NO <> ''"), size.buttons);
        EXPECT_GT(scalar(db, "SELECT COUNT(*) FROM Urunler WHERE GrupAdi = 'Terazili Ürün Grubu'"), 0);
        // COUNT DISTINCT equal to the product count means no two products share a SeriNumarasi.
        EXPECT_EQ(scalar(db, "SELECT COUNT(DISTINCT SeriNumarasi) FROM Urunler"), size.products);
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Musteriler"), size.customers);
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Satislar"), size.sales);
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM SatilanUrunler"), size.lines);
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Odemeler"), size.payments);
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM MasrafGiderler"), size.expenses);
        // Every sale has lines, and its total is its lines' total less its discount.
        EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Satislar s WHERE ToplamTutar + Kazanc <> "
                             "(SELECT SUM(UrunSatisTutari) FROM SatilanUrunler l WHERE l.SatisNo = s.SatisNo)"),
                  0);
        // SQLite gives 1 for a true comparison, so this reads 1 only when the first and last sale
        // days both match.
        EXPECT_EQ(scalar(db, "SELECT MAX(SatisTarihi) = '2025-06-30' AND MIN(SatisTarihi) = '2023-07-02' "
                             "FROM Satislar"),
                  1);
    });
}

TEST(ShopGenerator, TheLastDayIsAFullDay)
{
    // With more sales than days every day gets its share, the last one (the day summary's) too.
    GeneratedShop shop(1, 0.005);
    ASSERT_TRUE(shop.ok) << shop.error.toStdString();
    onShop(shop, QStringLiteral("gen-days"), [&](const QSqlDatabase& db) {
        const qint64 sales = scalar(db, "SELECT COUNT(*) FROM Satislar");
        // With 730 days, sales / 730 is the whole-number average per day, and the last day must
        // reach it.
        EXPECT_GE(scalar(db, "SELECT COUNT(*) FROM Satislar WHERE SatisTarihi = '2025-06-30'"), sales / 730);
        EXPECT_EQ(scalar(db, "SELECT COUNT(DISTINCT SatisTarihi) FROM Satislar"), 730);
        EXPECT_EQ(scalar(db, "SELECT MIN(SatisTarihi) = '2023-07-02' FROM Satislar"), 1);
    });
}

TEST(ShopGenerator, SameSeedGivesTheSameShopAndAnotherSeedAnother)
{
    // Two shops share seed 7 and one uses seed 8. Each shop is opened under its own connection
    // name.
    GeneratedShop first(7), second(7), other(8);
    ASSERT_TRUE(first.ok && second.ok && other.ok) << first.error.toStdString();
    QByteArray a, b, c;
    onShop(first, QStringLiteral("gen-a"), [&](const QSqlDatabase& db) { a = contentHash(db); });
    onShop(second, QStringLiteral("gen-b"), [&](const QSqlDatabase& db) { b = contentHash(db); });
    onShop(other, QStringLiteral("gen-c"), [&](const QSqlDatabase& db) { c = contentHash(db); });
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

} // namespace
} // namespace karven::bench
