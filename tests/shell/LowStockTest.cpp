/*
 * Tests LowStockList, which collects products at or below their limit. rebuild reads them through
 * an open connection, and stage reads them from a file path. The list is then read through
 * products(), size(), isEmpty() and reportData, which builds the lowStock and shop data sets. The
 * helper inserts rows with direct SQL, so each case can set a column to NULL. The cases fix the
 * rules: which limits count, how a NULL stock behaves, the order of groups, and that a staged list
 * stays as it was read.
 */
#include "ProgramDatabase.h"

#include "report/BuiltinReports.h"
#include "shell/logic/LowStock.h"

#include <QSqlQueryModel>

#include <optional>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

// Stores a product; money in whole units as text ("5.5"), nullopt for an empty column.
void addProduct(const QString& name, const QString& group, std::optional<double> limit, std::optional<double> stock)
{
    // Money is stored as whole units × 10000, so 5.5 becomes 55000 and nullopt becomes a NULL
    // column.
    auto raw = [](std::optional<double> value) { return value ? QVariant(qint64(*value * 10000)) : QVariant(); };
    // LIMIT is quoted because it is an SQL keyword; the purchase and sale prices are fixed at 1
    // and 2 units.
    ProgramDatabase::exec(QStringLiteral("INSERT INTO Urunler (UrunAdi, GrupAdi, SeriNumarasi, \"LIMIT\", "
                                         "StoktakiBirimMiktari, BirimAlisFiyati, BirimSatisFiyati) "
                                         "VALUES (?, ?, ?, ?, ?, 10000, 20000)"),
                          {name, group, QStringLiteral("869") + name, raw(limit), raw(stock)});
}

QStringList listedNames(const LowStockList& list)
{
    QStringList names;
    for (const LowStockProduct& p : list.products())
        names << p.UrunAdi;
    return names;
}

} // namespace

TEST(LowStock, ListsProductsAtOrBelowAPositiveLimit)
{
    ProgramDatabase db;
    struct Case
    {
        const char* name;
        std::optional<double> limit;
        std::optional<double> stock;
        bool listed;
    };
    // Listed only when the limit is positive and the stock is at or below it; a NULL stock is
    // listed, while a NULL, zero or negative limit never is.
    const Case cases[] = {
        {"esit", 5, 5, true},
        {"ustunde", 5, 5.5, false},
        {"altinda", 5, 4.9999, true},
        {"limitsiz", 0, 0, false},
        {"limitsiz eksi", 0, -3, false},
        {"eksi limit", -1, -5, false},
        {"bos limit", std::nullopt, 0, false},
        {"bos stok", 3, std::nullopt, true},
        {"eksi stok", 3, -2, true},
    };
    for (const Case& c : cases)
        addProduct(QString::fromUtf8(c.name), QStringLiteral("GENEL"), c.limit, c.stock);

    LowStockList list;
    QString error;
    ASSERT_TRUE(list.rebuild(Database::connection(), &error)) << error.toStdString();
    QStringList expected;
    for (const Case& c : cases) {
        if (c.listed)
            expected << QString::fromUtf8(c.name);
    }
    EXPECT_EQ(listedNames(list), expected);

    // The empty stock stays empty on the list; the report counts it as 0.
    const LowStockProduct& empty = list.products().at(expected.indexOf(QStringLiteral("bos stok")));
    EXPECT_FALSE(empty.StoktakiBirimMiktari.has_value());
    const ReportData data = list.reportData(QStringLiteral("KARVEN MARKET"));
    const ReportDataSet* rows = data.dataSet(reportNames::lowStock);
    ASSERT_NE(rows, nullptr);
    // The report row keeps the NULL; counting it as 0 is left to the report.
    EXPECT_TRUE(
        rows->value(expected.indexOf(QStringLiteral("bos stok")), QStringLiteral("StoktakiBirimMiktari")).isNull());
    EXPECT_EQ(data.dataSet(reportNames::shop)->value(0, QStringLiteral("UreticiAdi")).toString(),
              QStringLiteral("KARVEN MARKET"));
}

TEST(LowStock, GroupsComeInTurkishOrderAndEveryProductIsExamined)
{
    ProgramDatabase db;
    addProduct(QStringLiteral("Toz"), QStringLiteral("Şeker"), 5, 1);
    addProduct(QStringLiteral("Rize"), QStringLiteral("Çay"), 5, 1);
    addProduct(QStringLiteral("Sele"), QStringLiteral("Zeytin"), 5, 1);
    addProduct(QStringLiteral("Küp"), QStringLiteral("Şeker"), 5, 2);
    addProduct(QStringLiteral("Tuzlu"), QStringLiteral("Cips"), 5, 3);
    addProduct(QStringLiteral("Bol"), QStringLiteral("Çay"), 5, 50);
    addProduct(QStringLiteral("Grupsuz"), QString(), 5, 1);
    addProduct(QStringLiteral("Filiz"), QStringLiteral("Çay"), 5, 0);

    // Another window looking at one group only changes nothing of the list.
    QSqlQueryModel narrowed;
    // A second query on the same connection, filtered to one group, must not narrow what rebuild
    // reads.
    narrowed.setQuery(QStringLiteral("SELECT * FROM Urunler WHERE GrupAdi = 'Çay'"), Database::connection());
    ASSERT_EQ(narrowed.rowCount(), 3);

    LowStockList list;
    ASSERT_TRUE(list.rebuild(Database::connection()));
    // No group first; within a group, as entered.
    EXPECT_EQ(listedNames(list), (QStringList{QStringLiteral("Grupsuz"), QStringLiteral("Tuzlu"),
                                              QStringLiteral("Rize"), QStringLiteral("Filiz"), QStringLiteral("Toz"),
                                              QStringLiteral("Küp"), QStringLiteral("Sele")}));

    // A rebuild reads the products as they are now.
    ProgramDatabase::exec(QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = 990000 WHERE UrunAdi = 'Toz'"));
    ASSERT_TRUE(list.rebuild(Database::connection()));
    // Toz is now at 99 units, above its limit, so 6 of the 7 products remain.
    EXPECT_EQ(list.size(), 6);
    list.clear();
    EXPECT_TRUE(list.isEmpty());
}

TEST(LowStock, AStagedListShowsTheProductsAsTheyStoodWhenItWasStaged)
{
    ProgramDatabase db;
    addProduct(QStringLiteral("Toz"), QStringLiteral("Şeker"), 5, 1);
    addProduct(QStringLiteral("Rize"), QStringLiteral("Çay"), 5, 1);
    addProduct(QStringLiteral("Bol"), QStringLiteral("Çay"), 5, 50);

    LowStockList list;
    QString error;
    // Staging reads from the file path, not from the program connection, and holds the rows it
    // read.
    ASSERT_TRUE(list.stage(db.path(), &error)) << error.toStdString();
    EXPECT_FALSE(list.isEmpty());
    // Written after the staging: the list read beside the window does not see it.
    ProgramDatabase::exec(QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = 990000 WHERE UrunAdi = 'Toz'"));
    ProgramDatabase::exec(QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = 0 WHERE UrunAdi = 'Bol'"));
    // Rize (Çay) sorts before Toz (Şeker); Bol, set to 0 only after staging, is not on the list.
    EXPECT_EQ(listedNames(list), (QStringList{QStringLiteral("Rize"), QStringLiteral("Toz")}));
    EXPECT_EQ(list.reportData(QString()).dataSet(reportNames::lowStock)->rows.size(), 2);

    // Nothing at or below its limit: empty at once.
    ProgramDatabase::exec(QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = 990000"));
    // Every stock is now far above its limit, so a fresh stage leaves the list empty.
    ASSERT_TRUE(list.stage(db.path()));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.size(), 0);

    // A file that cannot be read says so and leaves the list empty.
    EXPECT_FALSE(list.stage(db.folder() + QStringLiteral("/yok.db"), &error));
    // In Turkish: SQLite's English text goes only to the log.
    EXPECT_EQ(error, QStringLiteral("Veritabanı işlemi yapılamadı. Veritabanı dosyası ya da yanındaki geçici "
                                    "dosyaları açılamadı."));
    // The failed stage leaves no rows from the earlier stage.
    EXPECT_TRUE(list.isEmpty());
}
