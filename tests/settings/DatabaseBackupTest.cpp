#include "settings/logic/DatabaseBackup.h"

#include "data/Database.h"
#include "data/DatabaseBackupHook.h"
#include "data/DatabaseCommitHook.h"
#include "sale/SaleFixture.h"
#include "support/Hang.h"
#include "support/ReadOnlyPath.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <system_error>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

QVariant scalarIn(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) {
        ADD_FAILURE() << sql.toStdString();
        return {};
    }
    return q.value(0);
}

const QDate fifthOfDecember(2026, 12, 5);

class DatabaseBackupTest : public SaleFixture
{
protected:
    QString chosen(const QString& name) const { return QDir(m_target.path()).filePath(name); }

    QTemporaryDir m_target;
};

} // namespace

TEST(BackupFileNameTest, TheDayFollowsTheChosenNameAndADotDbIsNotDoubled)
{
    struct Case
    {
        const char* chosen;
        const char* expected;
    };
    for (const Case& c :
         {Case{"/yedek/yedek", "/yedek/yedek05.12.2026.db"}, Case{"/yedek/yedek.db", "/yedek/yedek05.12.2026.db"},
          Case{"/yedek/YEDEK.DB", "/yedek/YEDEK05.12.2026.db"},
          Case{"/yedek/veritabani.mdb", "/yedek/veritabani.mdb05.12.2026.db"},
          Case{"/yedek/ay.db.eski", "/yedek/ay.db.eski05.12.2026.db"}}) {
        EXPECT_EQ(backup::fileName(QString::fromLatin1(c.chosen), fifthOfDecember), QString::fromLatin1(c.expected))
            << c.chosen;
    }
}

TEST_F(DatabaseBackupTest, ABackupRightAfterASaleHoldsThatSaleOnItsOwn)
{
    scan(m_tea);
    scan(m_sugar);
    Sale posted;
    ASSERT_TRUE(m_sale->post(PaymentType::Nakit, &posted).ok);
    // The sale is still in the write-ahead log: a plain copy of the database file would miss it.
    ASSERT_GT(QFileInfo(m_t.path() + QStringLiteral("-wal")).size(), 0);

    const backup::Result result = backup::run(m_t.db(), chosen(QStringLiteral("yedek")), fifthOfDecember);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.target, chosen(QStringLiteral("yedek05.12.2026.db")));
    // The file is named: the shop typed another name.
    EXPECT_EQ(result.message, QStringLiteral(" Veritabanınız başarılı bir şekilde yedeklendi.\nYedek dosyası:\n") +
                                  QDir::toNativeSeparators(result.target));
    // One file, no log or leftovers beside it.
    EXPECT_EQ(QDir(m_target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"yedek05.12.2026.db"});

    {
        const OpenResult copy = Database::open(result.target, QStringLiteral("yedek"));
        ASSERT_TRUE(copy.ok()) << copy.error.toStdString();
        EXPECT_EQ(scalarIn(copy.db, QStringLiteral("SELECT COUNT(*) FROM Satislar")).toInt(), 1);
        EXPECT_EQ(
            scalarIn(copy.db,
                     QStringLiteral("SELECT ToplamTutar FROM Satislar WHERE SatisNo = %1").arg(posted.header.SatisNo))
                .toLongLong(),
            800000);
        EXPECT_EQ(scalarIn(copy.db, QStringLiteral("SELECT COUNT(*) FROM SatilanUrunler")).toInt(), 2);
        EXPECT_EQ(
            scalarIn(copy.db,
                     QStringLiteral("SELECT StoktakiBirimMiktari FROM Urunler WHERE UrunNo = %1").arg(m_tea.UrunNo))
                .toLongLong(),
            190000);
    }
    Database::close(QStringLiteral("yedek"));

    // The shop goes on selling in its own database.
    scan(m_tea);
    EXPECT_TRUE(m_sale->post(PaymentType::Kart).ok);
    EXPECT_EQ(count("Satislar"), 2);
}

TEST_F(DatabaseBackupTest, ASecondBackupOnTheSameDayUnderTheSameNameReplacesTheFirst)
{
    ASSERT_TRUE(backup::run(m_t.db(), chosen(QStringLiteral("yedek")), fifthOfDecember).ok);
    scan(m_tea);
    ASSERT_TRUE(m_sale->post(PaymentType::Nakit).ok);
    const backup::Result second = backup::run(m_t.db(), chosen(QStringLiteral("yedek.db")), fifthOfDecember);
    ASSERT_TRUE(second.ok) << second.message.toStdString();
    EXPECT_EQ(QDir(m_target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"yedek05.12.2026.db"});
    {
        const OpenResult copy = Database::open(second.target, QStringLiteral("yedek"));
        ASSERT_TRUE(copy.ok()) << copy.error.toStdString();
        EXPECT_EQ(scalarIn(copy.db, QStringLiteral("SELECT COUNT(*) FROM Satislar")).toInt(), 1);
    }
    Database::close(QStringLiteral("yedek"));
}

// The backup reports its pages as it copies and checks them; stopped at its first question or at its last (the one
// that follows the check of the copy) it writes nothing and leaves an earlier backup of that name as it was.
TEST_F(DatabaseBackupTest, AStoppedBackupLeavesNothingAndKeepsTheEarlierOne)
{
    QList<std::pair<qint64, qint64>> steps;
    const backup::Result first =
        backup::run(m_t.db(), chosen(QStringLiteral("yedek")), fifthOfDecember, [&](qint64 done, qint64 total) {
            steps << std::pair{done, total};
            return true;
        });
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    ASSERT_GE(steps.size(), 2);
    EXPECT_GT(steps.last().second, 0);
    EXPECT_EQ(steps.last().first, steps.last().second);

    // How often the progress is asked while the check runs follows the clock; the last question follows the check.
    bool checked = false;
    database_detail::setBackupCheckEnd([&] { checked = true; });
    const auto unhook = qScopeGuard([] { database_detail::setBackupCheckEnd({}); });
    scan(m_tea);
    ASSERT_TRUE(m_sale->post(PaymentType::Nakit).ok);
    for (const bool atTheLast : {false, true}) {
        SCOPED_TRACE(atTheLast ? "at the last question" : "at the first question");
        qsizetype asked = 0;
        qsizetype askedAfterTheCheck = 0;
        checked = false;
        const backup::Result stopped =
            backup::run(m_t.db(), chosen(QStringLiteral("yedek")), fifthOfDecember, [&](qint64, qint64) {
                ++asked;
                askedAfterTheCheck += checked ? 1 : 0;
                return atTheLast && !checked;
            });
        EXPECT_FALSE(stopped.ok);
        EXPECT_TRUE(stopped.cancelled);
        if (atTheLast) {
            EXPECT_TRUE(checked);
            EXPECT_EQ(askedAfterTheCheck, 1);
        } else {
            EXPECT_EQ(asked, 1);
        }
        EXPECT_EQ(stopped.message, QStringLiteral("Yedekleme iptal edildi: yedek dosyası yazılmadı."));
        EXPECT_EQ(QDir(m_target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"yedek05.12.2026.db"});
        {
            const OpenResult copy = Database::open(first.target, QStringLiteral("yedek"));
            ASSERT_TRUE(copy.ok()) << copy.error.toStdString();
            EXPECT_EQ(scalarIn(copy.db, QStringLiteral("SELECT COUNT(*) FROM Satislar")).toInt(), 0);
        }
        Database::close(QStringLiteral("yedek"));
    }
}

// SQLite checks a table's pages in one step, which its progress handler never sees (seconds for a large shop): the
// copy is checked apart while the progress goes on being asked, and a stop asked then ends the backup with nothing
// written. The check is held here until the progress has been asked a few times.
TEST_F(DatabaseBackupTest, TheProgressIsAskedWhileTheCopyIsChecked)
{
    ASSERT_TRUE(backup::run(m_t.db(), chosen(QStringLiteral("yedek")), fifthOfDecember).ok);
    std::atomic<int> asked = 0;
    std::atomic<bool> checking = false;
    std::atomic<int> askedWhileHeld = 0;
    database_detail::setBackupCheckStart([&] {
        checking = true;
        const int before = asked.load();
        QElapsedTimer held;
        held.start();
        while (asked.load() < before + 3 && held.elapsed() < HangMs)
            QThread::msleep(5);
        askedWhileHeld = asked.load() - before;
    });
    const auto unhook = qScopeGuard([] { database_detail::setBackupCheckStart({}); });

    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        asked = 0;
        checking = false;
        askedWhileHeld = 0;
        scan(m_tea);
        ASSERT_TRUE(m_sale->post(PaymentType::Nakit).ok);
        const backup::Result result =
            backup::run(m_t.db(), chosen(QStringLiteral("yedek")), fifthOfDecember, [&](qint64 done, qint64 total) {
                ++asked;
                if (checking) {
                    EXPECT_EQ(done, total);
                }
                return !(stop && checking);
            });
        EXPECT_GE(askedWhileHeld.load(), 3) << "the progress was not asked while the copy was checked";
        EXPECT_EQ(result.ok, !stop) << result.message.toStdString();
        EXPECT_EQ(result.cancelled, stop);
        EXPECT_EQ(QDir(m_target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"yedek05.12.2026.db"});
        {
            const OpenResult copy = Database::open(result.target, QStringLiteral("yedek"));
            ASSERT_TRUE(copy.ok()) << copy.error.toStdString();
            // The stopped backup left the first one as it was.
            EXPECT_EQ(scalarIn(copy.db, QStringLiteral("SELECT COUNT(*) FROM Satislar")).toInt(), 1);
        }
        Database::close(QStringLiteral("yedek"));
    }
}

// A damaged database is not backed up: its copy, made page by page, holds the same damage, which the copy's check
// finds before the copy takes the backup's name. With or without the progress (the check then runs on a thread).
TEST_F(DatabaseBackupTest, ADamagedDatabaseIsNotBackedUp)
{
    QTemporaryDir shop;
    const QString path = QDir(shop.path()).filePath(QStringLiteral("veritabani.db"));
    QString error;
    ASSERT_TRUE(Database::create(path, &error)) << error.toStdString();
    {
        const OpenResult opened = Database::open(path, QStringLiteral("hasarli"));
        ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
        QSqlQuery q(opened.db);
        ASSERT_TRUE(
            q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                  "INSERT INTO Tablo1 (Alan1) SELECT printf('%.300c', 97 + i % 26) FROM n")));
    }
    Database::close(QStringLiteral("hasarli"));
    // A page of the table's rows, well past the schema, overwritten.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(file.size() - 3 * 4096));
        ASSERT_EQ(file.write(QByteArray(4096, '\x5a')), 4096);
    }
    {
        const OpenResult opened = Database::open(path, QStringLiteral("hasarli"));
        ASSERT_TRUE(opened.ok()) << "the schema still reads: " << opened.error.toStdString();
        for (const bool withProgress : {false, true}) {
            SCOPED_TRACE(withProgress);
            const backup::Result result =
                backup::run(opened.db, chosen(QStringLiteral("yedek")), fifthOfDecember,
                            withProgress ? Database::BackupProgress([](qint64, qint64) { return true; })
                                         : Database::BackupProgress());
            EXPECT_FALSE(result.ok);
            EXPECT_FALSE(result.cancelled);
            EXPECT_EQ(result.message, QStringLiteral("HATA! Şuanda işleminizi gerçekleştiremiyoruz.\nVeritabanı "
                                                     "yedeklenemedi:\n%1\nVeritabanı dosyası bozuk.")
                                          .arg(chosen(QStringLiteral("yedek05.12.2026.db"))));
            EXPECT_TRUE(
                QDir(m_target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        }
    }
    Database::close(QStringLiteral("hasarli"));
}

// A check whose thread cannot be started (the system's threads or memory spent) ends the backup as a failed one: the
// copy's connection closed, the copy gone, and the next backup runs.
TEST_F(DatabaseBackupTest, ACheckWhoseThreadCannotStartLeavesNothingOpen)
{
    const auto openFiles = [] {
        return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList before = openFiles();
    database_detail::setThreadStart(
        [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); });
    const auto unhook = qScopeGuard([] { database_detail::setThreadStart({}); });
    const backup::Result result =
        backup::run(m_t.db(), chosen(QStringLiteral("yedek")), fifthOfDecember, [](qint64, qint64) { return true; });
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    EXPECT_TRUE(result.message.endsWith(QStringLiteral("\nBellek yetersiz."))) << result.message.toStdString();
    EXPECT_EQ(openFiles(), before) << "the copy's connection was left open";
    EXPECT_TRUE(QDir(m_target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    database_detail::setThreadStart({});
    const backup::Result next =
        backup::run(m_t.db(), chosen(QStringLiteral("yedek")), fifthOfDecember, [](qint64, qint64) { return true; });
    EXPECT_TRUE(next.ok) << next.message.toStdString();
}

TEST_F(DatabaseBackupTest, AFailedBackupSaysSoAndLeavesNothingBehind)
{
    ASSERT_TRUE(QDir(m_target.path()).mkdir(QStringLiteral("klasor05.12.2026.db")));
    struct Case
    {
        const char* what;
        QString chosen;
        const char* reason;
    };
    const Case cases[] = {
        {"missing folder", chosen(QStringLiteral("yok/yedek")), "Yedekleme klasörü bulunamadı"},
        {"a folder of that name", chosen(QStringLiteral("klasor")), "Bu adda bir klasör var"},
        // The copy is written under a short name; only the last step, the rename to this name, is refused.
        {"a name too long for the disk", chosen(QString(250, u'y')), "\nDosya adı çok uzun."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const backup::Result result = backup::run(m_t.db(), c.chosen, fifthOfDecember);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.startsWith(QStringLiteral("HATA! Şuanda işleminizi gerçekleştiremiyoruz.\n")))
            << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.reason))) << result.message.toStdString();
    }
    EXPECT_EQ(QDir(m_target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"klasor05.12.2026.db"});

    EXPECT_TRUE(backup::run(m_t.db(), QString(), fifthOfDecember).message.isEmpty()) << "cancelled: nothing said";
}

// A folder the backup may not write to is named with the system's cause in Turkish, and nothing is left in it.
TEST_F(DatabaseBackupTest, AReadOnlyFolderGivesTheCauseInTurkish)
{
    backup::Result result;
    {
        const ReadOnlyPath readOnly(m_target.path());
        result = backup::run(m_t.db(), chosen(QStringLiteral("yedek")), fifthOfDecember);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, QStringLiteral("HATA! Şuanda işleminizi gerçekleştiremiyoruz.\nYedek dosyası "
                                             "oluşturulamadı:\n%1\nBu klasöre ya da dosyaya yazma izniniz yok.")
                                  .arg(chosen(QStringLiteral("yedek05.12.2026.db"))));
    EXPECT_TRUE(QDir(m_target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(DatabaseBackupTest, TheDatabaseInUseIsNeverTheBackupsTarget)
{
    const QString live = chosen(QStringLiteral("dukkan05.12.2026.db"));
    QString error;
    ASSERT_TRUE(Database::create(live, &error)) << error.toStdString();
    {
        const OpenResult opened = Database::open(live, QStringLiteral("dukkan"));
        ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
        const backup::Result result = backup::run(opened.db, chosen(QStringLiteral("dukkan")), fifthOfDecember);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.contains(QStringLiteral("kullanılan veritabanının üzerine yazılamaz")))
            << result.message.toStdString();
        EXPECT_EQ(scalarIn(opened.db, QStringLiteral("SELECT UreticiNo FROM Ureticiler")).toInt(), 1);
    }
    Database::close(QStringLiteral("dukkan"));
}
