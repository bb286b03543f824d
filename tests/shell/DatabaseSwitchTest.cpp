/*
 * Checks that the program's database can be moved to another file: directly with
 * Database::switchTo, from a typed path with connectDatabase, and at start with
 * connectStoredDatabase. Each test builds a ProgramDatabase and seeds a product on
 * Database::connection(). It then reads Database::filePath and the product table to see which file
 * is live. Failing cases check the error text and that the file in use before stays in use. The
 * VeritabaniYOLU setting is checked to change only on success. Lock files named path + ".lock",
 * taken through SingleInstance, play another running program.
 */
#include "ProgramDatabase.h"

#include "data/ProductStore.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "shell/logic/DatabaseConnection.h"
#include "support/db/ShopSeed.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

void addNamedProduct(const QString& name)
{
    // Seeds through whichever connection is current when called, so the product lands in the file
    // in use at that moment.
    ShopSeed(Database::connection()).product(name).add();
}

QString firstProductName()
{
    // IFNULL turns the NULL that MAX gives on an empty table into an empty string, so an empty
    // file reads as QString().
    return ProgramDatabase::scalar(QStringLiteral("SELECT IFNULL(MAX(UrunAdi), '') FROM Urunler")).toString();
}

} // namespace

TEST(DatabaseSwitch, MovesTheProgramConnectionAndTheStoresWithIt)
{
    ProgramDatabase db;
    addNamedProduct(QStringLiteral("Asıl"));
    // The test relies on this copy holding no products, which the empty name after the switch
    // confirms.
    const QString copy = db.makeDatabase(QStringLiteral("kopya.db"));
    // A store built on the old connection must read the new file after the switch; the checks
    // below expect the store to follow the program connection.
    const ProductStore store(Database::connection()); // made before the switch

    QString error;
    ASSERT_TRUE(Database::switchTo(copy, &error)) << error.toStdString();
    EXPECT_EQ(Database::filePath(), QFileInfo(copy).absoluteFilePath());
    EXPECT_EQ(firstProductName(), QString());
    Product product;
    product.UrunAdi = QStringLiteral("Kopyada");
    ASSERT_TRUE(ProductStore(Database::connection()).insert(product));
    EXPECT_EQ(store.allNames(), QStringList{QStringLiteral("Kopyada")});
    // Turkish name matching works on the new file too.
    EXPECT_TRUE(store.byName(QStringLiteral("KOPYADA")).has_value());
    // No connection with this suffix may stay registered once the switch has finished.
    EXPECT_FALSE(QSqlDatabase::contains(Database::programConnectionName() + QStringLiteral("-deneme")));
}

TEST(DatabaseSwitch, AFileThatFailsTheCheckLeavesTheDatabaseInUse)
{
    ProgramDatabase db;
    addNamedProduct(QStringLiteral("Asıl"));
    // A plain text file with a .db name, to fail the database check rather than the existence
    // check.
    const QString text = QDir(db.folder()).filePath(QStringLiteral("notlar.db"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kasa notları\n");
    file.close();
    const QString wrongVersion = db.makeDatabase(QStringLiteral("eski.db"));
    {
        // Opened under its own connection name so the program connection stays on db.path(); the
        // block ends before close so that nothing still holds the connection.
        const OpenResult opened = Database::open(wrongVersion, QStringLiteral("eski"));
        ASSERT_TRUE(opened.ok());
        QSqlQuery(opened.db).exec(QStringLiteral("PRAGMA user_version = 99"));
    }
    Database::close(QStringLiteral("eski"));

    struct Case
    {
        QString path;
        const char* message;
    };
    // One case per failure: a missing file, a file that is not a database, and a user_version of
    // 99; each pairs a path with a fragment of its expected message.
    const Case cases[] = {{QDir(db.folder()).filePath(QStringLiteral("yok.db")), "bulunamadı"},
                          {text, "KARVEN veritabanı değil"},
                          {wrongVersion, "sürümü (99)"}};
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(Database::switchTo(c.path, &error)) << c.message;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
        EXPECT_EQ(Database::filePath(), QFileInfo(db.path()).absoluteFilePath());
        EXPECT_EQ(firstProductName(), QStringLiteral("Asıl"));
    }
    // A failed switch to a missing path must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(QDir(db.folder()).filePath(QStringLiteral("yok.db"))));
}

TEST(DatabaseSwitch, TheEditorStoresOnlyAPathThatConnected)
{
    ProgramDatabase db;
    // Stored beforehand, so the checks can show that failed attempts leave it untouched.
    ASSERT_TRUE(settings::VeritabaniYOLU.set(QStringLiteral("onceki.db")));

    QString error;
    EXPECT_FALSE(connectDatabase(QString(), &error));
    EXPECT_EQ(error.toStdString(), "Veritabanı Yolu Boş Olamaz..");
    // A path in a folder that does not exist must also fail.
    EXPECT_FALSE(connectDatabase(QStringLiteral("yok\\yok.db"), &error));
    EXPECT_EQ(settings::VeritabaniYOLU.value(), QStringLiteral("onceki.db"));

    // A relative path with Windows separators is taken from the working folder.
    ASSERT_TRUE(QDir::current().mkpath(QStringLiteral("yedek")));
    const QString copy = QDir::current().filePath(QStringLiteral("yedek/kopya.db"));
    ASSERT_TRUE(Database::create(copy, &error)) << error.toStdString();
    // The setting keeps the path as typed, backslashes included, while filePath resolves it
    // against the working folder.
    ASSERT_TRUE(connectDatabase(QStringLiteral("yedek\\kopya.db"), &error)) << error.toStdString();
    EXPECT_EQ(Database::filePath(), QFileInfo(copy).absoluteFilePath());
    EXPECT_EQ(settings::VeritabaniYOLU.value(), QStringLiteral("yedek\\kopya.db"));
    // Made in the working folder, outside db.folder(), so it is removed here.
    QFile::remove(copy);
}

TEST(DatabaseSwitch, AtStartAStoredPathThatFailsFallsBackWithAWarning)
{
    ProgramDatabase db;
    ASSERT_TRUE(settings::VeritabaniYOLU.remove());
    // An empty return means no warning.
    EXPECT_EQ(connectStoredDatabase().toStdString(), ""); // nothing stored

    // A file that was never made, so the stored path fails and the program falls back to
    // db.path().
    ASSERT_TRUE(settings::VeritabaniYOLU.set(QDir(db.folder()).filePath(QStringLiteral("tasindi.db"))));
    const QString warning = connectStoredDatabase();
    EXPECT_TRUE(
        warning.startsWith(QStringLiteral("Kayıtlı veritabanı açılamadı, \"veritabani.db\" ile devam ediliyor.")))
        << warning.toStdString();
    EXPECT_EQ(Database::filePath(), QFileInfo(db.path()).absoluteFilePath());
    EXPECT_FALSE(settings::VeritabaniYOLU.value().isEmpty()); // kept for when the file is back

    const QString copy = db.makeDatabase(QStringLiteral("kopya.db"));
    ASSERT_TRUE(settings::VeritabaniYOLU.set(copy));
    EXPECT_EQ(connectStoredDatabase().toStdString(), "");
    EXPECT_EQ(Database::filePath(), QFileInfo(copy).absoluteFilePath());
}

TEST(DatabaseSwitch, ADatabaseAnotherProgramWorksOnIsNotTakenOver)
{
    ProgramDatabase db;
    addNamedProduct(QStringLiteral("Asıl"));
    const QString copy = db.makeDatabase(QStringLiteral("kasa2.db"));
    // Holding the copy's lock file stands for another program that is working on it.
    SingleInstance otherProgram(copy + QStringLiteral(".lock"));
    ASSERT_TRUE(otherProgram.tryLock());

    QString error;
    EXPECT_FALSE(Database::switchTo(copy, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Bu veritabanını başka bir KARVEN kullanıyor"))) << error.toStdString();
    EXPECT_EQ(Database::filePath(), QFileInfo(db.path()).absoluteFilePath());
    EXPECT_EQ(firstProductName(), QStringLiteral("Asıl"));

    // Once it is free the switch goes through, and the database left behind is free for others.
    otherProgram.unlock();
    ASSERT_TRUE(Database::switchTo(copy, &error)) << error.toStdString();
    // After the switch the lock on the old file is released and can be taken; the new file's lock
    // is held by this program.
    EXPECT_TRUE(SingleInstance(db.path() + QStringLiteral(".lock")).tryLock());
    EXPECT_FALSE(SingleInstance(copy + QStringLiteral(".lock")).tryLock());
}
