// The settings store beside the open shop database: a settings file that is another name of one of the
// database's files is never opened, because closing it would drop the locks SQLite holds on that file.
#include "data/Database.h"
#include "platform/SettingsStore.h"
#include "support/ProcessLocks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using karven::Database;
using karven::OpenResult;
using karven::SettingsStore;
using karven::test::locksHeld;

namespace {

class SettingsBesideTheDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_shop.isValid());
        // The settings beside the database, on its disk, so a second hard link to it can be made.
        m_previousConfig = SettingsStore::configDirectory();
        SettingsStore::setConfigDirectory(m_shop.filePath(QStringLiteral("ayarlar")));
        ASSERT_TRUE(QDir().mkpath(m_shop.filePath(QStringLiteral("ayarlar/KUVO"))));
        QString error;
        ASSERT_TRUE(Database::create(m_database, &error)) << error.toStdString();
        const OpenResult opened = Database::open(m_database);
        ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
    }

    void TearDown() override
    {
        Database::close();
        SettingsStore::setConfigDirectory(m_previousConfig);
    }

    QTemporaryDir m_shop;
    QString m_database = m_shop.filePath(QStringLiteral("veritabani.db"));
    QString m_previousConfig;
};

} // namespace

TEST_F(SettingsBesideTheDatabase, ASettingsFileThatIsTheDatabaseByAnotherNameIsNeverOpened)
{
    // A read in progress: SQLite holds locks on the database file and on its -shm.
    QSqlQuery reading(Database::connection());
    ASSERT_TRUE(reading.exec(QStringLiteral("BEGIN")));
    ASSERT_TRUE(reading.exec(QStringLiteral("SELECT COUNT(*) FROM Urunler")) && reading.next());
    const QString shm = m_database + QStringLiteral("-shm");
    const int databaseLocks = locksHeld(::getpid(), m_database);
    const int shmLocks = locksHeld(::getpid(), shm);
    ASSERT_GT(databaseLocks, 0);
    ASSERT_GT(shmLocks, 0);

    enum class Name { SymbolicLink, HardLink };
    const struct
    {
        SettingsStore::Application application;
        QString target;
        Name name;
    } cases[] = {
        // The bulk price change writes its undo question to System.ini.
        {SettingsStore::Application::System, m_database, Name::SymbolicLink},
        {SettingsStore::Application::Karven, shm, Name::SymbolicLink},
        {SettingsStore::Application::Lantika, m_database, Name::HardLink},
    };
    for (const auto& c : cases) {
        SettingsStore store(c.application);
        SCOPED_TRACE(store.filePath().toStdString());
        const QByteArray name = QFile::encodeName(store.filePath());
        const QByteArray target = QFile::encodeName(c.target);
        ASSERT_EQ(c.name == Name::SymbolicLink ? ::symlink(target.constData(), name.constData())
                                               : ::link(target.constData(), name.constData()),
                  0);
        struct stat before;
        ASSERT_EQ(::stat(target.constData(), &before), 0);

        EXPECT_EQ(store.value(QStringLiteral("YKullaniciAdi")), QString());
        EXPECT_FALSE(store.contains(QStringLiteral("YKullaniciAdi")));
        EXPECT_EQ(store.names(), QStringList());
        const QString refused =
            QStringLiteral("\"%1\" programın kullandığı veritabanının dosyasıdır; bu dosya açılamaz "
                           "ya da üzerine yazılamaz. Lütfen başka bir dosya seçiniz.")
                .arg(store.filePath());
        QString error;
        EXPECT_FALSE(store.checkReadable(&error));
        EXPECT_EQ(error, refused);
        error.clear();
        EXPECT_FALSE(store.setValue(QStringLiteral("FiyatGeriAl"), QStringLiteral("Evet"), &error));
        EXPECT_EQ(error, QStringLiteral("Ayarlar kaydedilemedi. ") + refused);
        error.clear();
        EXPECT_FALSE(store.remove(QStringLiteral("FiyatGeriAl"), &error));
        EXPECT_EQ(error, QStringLiteral("Ayarlar kaydedilemedi. ") + refused);

        EXPECT_EQ(locksHeld(::getpid(), m_database), databaseLocks);
        EXPECT_EQ(locksHeld(::getpid(), shm), shmLocks);
        // The name still leads to the database's file, which is as it was.
        struct stat after;
        ASSERT_EQ(::stat(name.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(QFileInfo(store.filePath()).isSymLink(), c.name == Name::SymbolicLink);
    }

    reading.finish();
    ASSERT_TRUE(reading.exec(QStringLiteral("COMMIT")));
    ASSERT_TRUE(reading.exec(QStringLiteral("PRAGMA quick_check")) && reading.next());
    EXPECT_EQ(reading.value(0).toString(), QStringLiteral("ok"));
}
