// The shop database as other programs see it: the stock sqlite3 shell reads, checks and changes it, and a file of
// the first version is brought up to date when the program opens it.
#include "data/CustomerStore.h"
#include "data/DailyTotalsStore.h"
#include "data/Database.h"
#include "data/PriceChangeStore.h"
#include "data/ProductStore.h"
#include "data/SaleStore.h"
#include "platform/Settings.h"
#include "platform/TurkishText.h"
#include "support/Money.h"
#include "support/db/CartLines.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace karven {
namespace {

// The file's Turkish literals are UTF-8, so they are read as such.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

struct ShellRun
{
    // Stays -1 when the shell did not start or did not end in time.
    int exitCode = -1;
    QString out;
    QString err;
};

// The stock sqlite3 shell on path, given statements on its standard input.
ShellRun sqliteShell(const QString& path, const QString& statements)
{
    // Runs sqlite3 in batch mode on the file, outside this process.
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), path});
    ShellRun run;
    if (!shell.waitForStarted(10000)) {
        ADD_FAILURE() << "sqlite3 did not start (tools/install-deps.sh installs it)";
        return run;
    }
    shell.write(statements.toUtf8());
    // Closing standard input gives the shell end of input, so it runs the statements and exits.
    shell.closeWriteChannel();
    if (!shell.waitForFinished(30000)) {
        // A shell that does not end within 30 seconds is killed so the test does not hang.
        shell.kill();
        ADD_FAILURE() << "sqlite3 did not end";
        return run;
    }
    run.exitCode = shell.exitCode();
    // Trimmed so a single result compares equal to its bare text.
    run.out = QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
    run.err = QString::fromUtf8(shell.readAllStandardError()).trimmed();
    return run;
}

// Opens path as the program does for the test's checks; closed with the object.
struct Opened
{
    // Uses its own connection name, so it does not touch the program's default connection.
    explicit Opened(const QString& path) : result(Database::open(path, QStringLiteral("stock-tools"))) {}
    ~Opened()
    {
        // Releases this object's handle first, so no copy of the connection is still in use when
        // Database::close drops it.
        result.db = QSqlDatabase();
        Database::close(QStringLiteral("stock-tools"));
    }
    QSqlDatabase db() const { return result.db; }
    OpenResult result;
};

// Returns the first column of the first row. A failed query is reported and yields 0, from an
// invalid value.
qint64 scalar(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
    return q.value(0).toLongLong();
}

// The program fills the file, the shell checks and changes it, and the program then finds the
// shell's rows.
TEST(StockTools, ShellChecksCountsAndAddsAProductTheProgramThenFinds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(Database::fileName());
    QString error;
    ASSERT_TRUE(Database::create(path, &error)) << error.toStdString();
    {
        // Filled and sold from by the program.
        Opened shop(path);
        // Scoped so the program's connection is closed before the shell opens the file.
        ASSERT_TRUE(shop.result.ok()) << shop.result.error.toStdString();
        ProductStore products(shop.db());
        for (const char* name : {"Çay", "ŞEKER", "Işık Ampul", "İnce Belli Bardak", "süt"}) {
            Product p;
            p.UrunAdi = u8(name);
            // The number of products so far makes each serial unique: 8690000000000, then ...01,
            // and so on.
            p.SeriNumarasi = QString::number(8690000000000LL + products.searchByName(QString()).size());
            p.BirimSatisFiyati = test::money("12.5");
            p.BirimAlisFiyati = test::money("9");
            ASSERT_TRUE(products.insert(p, &error)) << error.toStdString();
        }
        Customer customer;
        customer.AdiSoyadi = u8("Ayşe Yılmaz");
        ASSERT_TRUE(CustomerStore(shop.db()).insert(customer, &error)) << error.toStdString();
        test::addCartLine(shop.db(), 1, u8("Çay"), "2", "12.5");
        SaleRequest credit;
        credit.payment = PaymentType::Veresiye;
        credit.MusteriNo = customer.MusteriNo;
        // A credit sale, so the sale tables and the customer's debt hold rows the shell must read
        // back.
        ASSERT_TRUE(SaleStore(shop.db()).post(credit, nullptr, &error)) << error.toStdString();
        QSqlQuery q(shop.db());
        // Amounts are stored as whole numbers; the day totals below read 40000 as 4, so one unit
        // is a ten-thousandth.
        ASSERT_TRUE(q.exec("INSERT INTO Odemeler (MusteriNo, OdemeMiktari, OdemeTarihi) VALUES (1, 100000, "
                           "'2024-05-01')"));
        ASSERT_TRUE(q.exec("INSERT INTO MasrafGiderler (Tarih, Miktar, GiderAdi) VALUES ('2024-05-01', 5000, 'Su')"));
    }

    EXPECT_EQ(sqliteShell(path, QStringLiteral("PRAGMA integrity_check;\n")).out, QStringLiteral("ok"));
    EXPECT_EQ(sqliteShell(path, QStringLiteral("SELECT count(*) FROM Urunler;\n")).out, QStringLiteral("5"));
    // Rows written by the shell bypass the program's stores and get none of their extra handling.
    const ShellRun added = sqliteShell(
        path, u8("INSERT INTO Urunler (UrunAdi, SeriNumarasi, BirimSatisFiyati) VALUES ('IŞIKLI ÇAY BARDAĞI', "
                 "'8691234567890', 250000);\n"
                 "UPDATE Urunler SET UrunAdi = 'Süt Tam Yağlı' WHERE UrunAdi = 'süt';\n"
                 "INSERT INTO Satislar (SatisTarihi, ToplamTutar, SatisTipi) VALUES ('2024-05-02', 40000, 'NAKIT');\n"
                 "PRAGMA integrity_check;\n"));
    EXPECT_EQ(added.exitCode, 0) << added.err.toStdString();
    // The shell prints nothing for the INSERTs and the UPDATE, so "ok" from the check is the whole
    // output.
    EXPECT_EQ(added.out, QStringLiteral("ok")) << added.err.toStdString();

    Opened shop(path);
    ASSERT_TRUE(shop.result.ok()) << shop.result.error.toStdString();
    EXPECT_EQ(scalar(shop.db(), QStringLiteral("SELECT COUNT(*) FROM UrunAdiYenilenecek")), 0);
    ProductStore products(shop.db());
    const std::optional<Product> byBarcode = products.byBarcode(QStringLiteral("8691234567890"));
    ASSERT_TRUE(byBarcode);
    // Lower-case Turkish, with dotless ı, finds the upper-case name the shell inserted.
    const std::optional<Product> byName = products.byName(u8("ışıklı çay bardağı"));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->UrunNo, byBarcode->UrunNo);
    QStringList found;
    for (const Product& p : products.searchByName(u8("ÇAY")))
        found << p.UrunAdi;
    // "ÇAY" matches both names that hold the word, and not "İnce Belli Bardak".
    EXPECT_EQ(found, (QStringList{u8("Çay"), u8("IŞIKLI ÇAY BARDAĞI")}));
    // The shell's renamed row is found by part of its new name.
    EXPECT_EQ(products.searchByName(u8("tam yağ")).size(), 1);
    // No product is named just "süt" any more once the shell has renamed it.
    EXPECT_TRUE(products.searchByName(u8("süt"), sql::NameMatch::Whole).isEmpty());
    // The shell's sale counts in the totals too.
    const std::optional<SalesTotals> day =
        DailyTotalsStore(shop.db()).sales(DayRange{QDate(2024, 5, 2), QDate(2024, 5, 2)});
    ASSERT_TRUE(day);
    ASSERT_EQ(day->groups.size(), 1);
    // The shell's cash sale of 40000 counts as 4 in that day's turnover.
    EXPECT_EQ(day->groups[0].turnover, test::money("4"));
}

// A version 1 file, made from its schema as the program made it then (the collation on the name index was the
// program's own), with a few rows.
void makeVersion1File(const QString& path, const char* extraSql = "")
{
    // The version 1 schema is read from the tests' data directory.
    QFile schema(QStringLiteral(KARVEN_TEST_DATA_DIR "/schema-version1.sql"));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &handle), SQLITE_OK);
    // The old schema names a TURKCE collation, so one is registered to let its index be built and
    // filled. It compares UTF-16 text with turkishCompare, and the byte lengths are halved to
    // character counts.
    sqlite3_create_collation(handle, "TURKCE", SQLITE_UTF16, nullptr,
                             [](void*, int an, const void* a, int bn, const void* b) {
                                 return turkishCompare(QString::fromRawData(static_cast<const QChar*>(a), an / 2),
                                                       QString::fromRawData(static_cast<const QChar*>(b), bn / 2));
                             });
    // Schema, sample rows and any extra SQL from the caller run in one transaction. The rows
    // include a product with no name and a sale line with no purchase price.
    const QByteArray script = "BEGIN;" + schema.readAll() + QByteArray(R"(;
        INSERT INTO Urunler (UrunNo, UrunAdi, SeriNumarasi, BirimAlisFiyati) VALUES
            (1, 'Çikolata', '1', 60000), (2, 'ıspanak', '2', 20000), (3, 'ISPANAK', '3', 20000), (4, NULL, '4', 0),
            (5, 'İncir', '5', 10000);
        INSERT INTO Satislar (SatisNo, SatisTarihi, ToplamTutar, Kazanc, KullaniciTipi, SatisTipi) VALUES
            (1, '2024-03-10', 200000, 0, 'Kasiyer 1', 'NAKIT'), (2, '2024-03-11', 50000, 1000, 'Yönetici', 'KART');
        INSERT INTO SatilanUrunler (SatisNo, UrunNo, BirimAdedi, UrunSatisTutari, BirimAlisFiyati) VALUES
            (1, 1, 20000, 200000, NULL), (2, 2, 10000, 51000, 15000);
        INSERT INTO Odemeler (MusteriNo, OdemeMiktari, OdemeTarihi) VALUES (1, 30000, '2024-03-10');
        INSERT INTO MasrafGiderler (Tarih, Miktar) VALUES ('2024-03-11', 7000);
        )") + extraSql + "; COMMIT;";
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(handle, script.constData(), nullptr, nullptr, &message), SQLITE_OK) << message;
    // sqlite3_free accepts the null message left by a run without errors.
    sqlite3_free(message);
    sqlite3_close(handle);
}

// Opening must raise user_version to the current schema, leave no TURKCE in the schema, add the
// newer tables, and fill both name columns for every named product.
TEST(SchemaUpgrade, AVersion1FileIsBroughtUpToDateWhenOpened)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(Database::fileName());
    makeVersion1File(path);
    Opened shop(path);
    ASSERT_TRUE(shop.result.ok()) << shop.result.error.toStdString();
    EXPECT_EQ(scalar(shop.db(), QStringLiteral("PRAGMA user_version")), Database::SchemaVersion);
    EXPECT_EQ(scalar(shop.db(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%TURKCE%'")), 0);
    // Tables the schema gained since that file was made are there too.
    EXPECT_EQ(scalar(shop.db(), QStringLiteral("SELECT COUNT(*) FROM FiyatDegisikligi")), 0);
    EXPECT_EQ(scalar(shop.db(), QStringLiteral("SELECT COUNT(*) FROM Urunler WHERE UrunAdi IS NOT NULL AND "
                                               "(UrunAdiSira IS NULL OR UrunAdiArama IS NULL)")),
              0);

    QStringList names;
    for (const Product& p : ProductStore(shop.db()).searchByName(u8("ıspa")))
        names << p.UrunAdi;
    // "ıspa" finds both spellings of the name, in the order shown.
    EXPECT_EQ(names, (QStringList{u8("ISPANAK"), u8("ıspanak")}));
    EXPECT_EQ(ProductStore(shop.db()).searchByName(u8("inc")).size(), 1);

    const DailyTotalsStore totals(shop.db());
    const std::optional<SalesTotals> all = totals.sales(std::nullopt);
    ASSERT_TRUE(all);
    // One group for each of the two payment types, NAKIT and KART.
    EXPECT_EQ(all->groups.size(), 2);
    // 25,00 − (2 × 6,00 + 1 × 1,50): the line without a price costs its product's.
    EXPECT_EQ(all->profit, test::money("11.5"));
    // One payment of 30000 on that day is 3.
    EXPECT_EQ(totals.payments(DayRange{QDate(2024, 3, 10), QDate(2024, 3, 10)}), test::money("3"));
    // The single expense of 7000 is 0.7.
    EXPECT_EQ(totals.expenses(std::nullopt), test::money("0.7"));

    // What the stock shell now makes of it.
    EXPECT_EQ(sqliteShell(path, QStringLiteral("PRAGMA integrity_check;\nSELECT count(*) FROM Urunler;\n")).out,
              QStringLiteral("ok\n5"));
}

// Version 2 kept the last price change's question only in the settings: a change still waiting there is taken
// into the database, one already undone (no rows left) is not.
TEST(SchemaUpgrade, AVersion2FileTakesThePriceUndoQuestionFromTheSettings)
{
    // Each pass makes a current file and lowers it to version 2 by dropping FiyatDegisikligiKaydi.
    // The settings hold a scope and rate, and the price change row is present only in the first
    // pass.
    for (const bool rowsWaiting : {true, false}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(Database::fileName());
        QString error;
        ASSERT_TRUE(Database::create(path, &error)) << error.toStdString();
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &handle), SQLITE_OK);
        const QByteArray script =
            QByteArray("DROP TABLE FiyatDegisikligiKaydi; PRAGMA user_version = 2;") +
            (rowsWaiting ? "INSERT INTO FiyatDegisikligi VALUES (1, 10000, 10000, 11000, 11000);" : "");
        ASSERT_EQ(sqlite3_exec(handle, script.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(handle);
        // The same values are written before each pass, so the second pass does not depend on what
        // the first one left.
        ASSERT_TRUE(SettingsWrite()
                        .set(settings::PriceUndoScope, QStringLiteral("GIDA"))
                        .set(settings::PriceUndoRate, QStringLiteral("10"))
                        .commit());

        Opened shop(path);
        ASSERT_TRUE(shop.result.ok()) << shop.result.error.toStdString();
        EXPECT_EQ(scalar(shop.db(), QStringLiteral("PRAGMA user_version")), Database::SchemaVersion);
        const std::optional<PriceChangeQuestion> question = PriceChangeStore(shop.db()).question();
        // A question comes from the settings only when price change rows are still waiting.
        EXPECT_EQ(question.has_value(), rowsWaiting);
        if (question) {
            EXPECT_EQ(question->scope, QStringLiteral("GIDA"));
            EXPECT_EQ(question->rate, QStringLiteral("10"));
        }
    }
}

// An existing GunlukGiderler table blocks the upgrade. The open must fail, name the file, and
// leave version, table and index as they were.
TEST(SchemaUpgrade, AFailedUpgradeLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(Database::fileName());
    // A table in the way of the new ones.
    makeVersion1File(path, "CREATE TABLE GunlukGiderler (x)");
    {
        // Scoped so the failed connection is closed before the file is opened raw.
        Opened shop(path);
        EXPECT_FALSE(shop.result.ok());
        // The error holds the file's absolute path with native separators.
        EXPECT_TRUE(shop.result.error.contains(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())))
            << shop.result.error.toStdString();
    }
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &handle), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(handle,
                                 "SELECT (SELECT user_version FROM pragma_user_version), "
                                 "(SELECT COUNT(*) FROM pragma_table_info('Urunler')), "
                                 "(SELECT COUNT(*) FROM sqlite_master WHERE name = 'Urunler_UrunAdi')",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The version is still 1, Urunler keeps its version 1 column count, and the old name index is
    // still there.
    EXPECT_EQ(sqlite3_column_int(statement, 0), 1);
    EXPECT_EQ(sqlite3_column_int(statement, 1), 22);
    EXPECT_EQ(sqlite3_column_int(statement, 2), 1);
    sqlite3_finalize(statement);
    sqlite3_close(handle);
}

} // namespace
} // namespace karven
