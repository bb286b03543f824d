/*
 * Tests the program's start: opening the shop database in the working folder, refusing a missing
 * or foreign file, the locks that keep a second copy out, the damaged-settings stop and the
 * database check. Some tests call the start logic in this process (openProgramDatabase,
 * DatabaseCheck); others run the built programs as child processes through startProgram and
 * runProgram and judge them by exit code and standard error. lockHeld reads the kernel's lock list
 * so a test can wait for a running program without taking its lock. SlowReads wraps SQLite's
 * default file layer to slow down and count reads, so the last check test can measure how soon the
 * database check stops.
 */
#include "shell/logic/ProgramStart.h"

#include "shell/logic/DatabaseCheck.h"

#include "data/Database.h"
#include "data/ShopStore.h"
#include "platform/SingleInstance.h"

#include "support/X11Display.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/stat.h>

using karven::Database;

namespace {

// ASSERT_TRUE in a void helper only returns from the helper: a failed open marks the test failed,
// but the caller goes on.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// exitCode stays -1 when the program hung or did not end normally, so a test expecting 0 or 1
// fails in those cases too.
struct ProcessRun
{
    int exitCode = -1;
    QString stderrText;
};

// The settings folder of the programs these tests start, never the user's own.
QString configFolder()
{
    // Made once, on the first call, and removed when the test process ends, so every program
    // started here shares it; a test that writes into it must remove what it wrote.
    static QTemporaryDir folder;
    return folder.path();
}

// Starts one of the built programs in folder, headless, with a runtime folder of its own for the lock.
void startProgram(QProcess& process, const QString& program, const QStringList& arguments, const QString& folder,
                  const QString& runtimeFolder)
{
    // The programs look for veritabani.db in their working folder, which is what the tests place
    // there.
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The tests pass a fresh temporary folder here, so karven.lock from another test or a real run
    // is never seen.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder());
    process.setProcessEnvironment(env);
    // KARVEN_BIN_DIR is a string literal joined to "/" at compile time.
    process.start(QStringLiteral(KARVEN_BIN_DIR "/") + program, arguments);
}

// Runs one of the built programs to its end (see startProgram).
ProcessRun runProgram(const QString& program, const QStringList& arguments, const QString& folder,
                      const QString& runtimeFolder)
{
    QProcess process;
    startProgram(process, program, arguments, folder, runtimeFolder);
    ProcessRun run;
    // Waits up to 60 s; on a hang the child is killed and reaped so it cannot outlive the test,
    // and the failure is non-fatal so the caller's checks still run.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not end";
        return run;
    }
    // A crash or kill gives -1 rather than whatever exit code Qt reports for it.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Standard error is read only after the end, when the whole message is there.
    run.stderrText = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Whether some process holds a flock on path, from the kernel's list of locks.
bool lockHeld(const QString& path)
{
    struct stat info;
    // A missing file gives false, so a polling caller keeps waiting until its own limit.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    // /proc/locks names a file as major:minor:inode; with inode 1234 the suffix is ":1234", which
    // matches "08:02:1234" but not "08:02:11234".
    const QByteArray inode = ':' + QByteArray::number(quint64(info.st_ino));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        // simplified() folds runs of spaces, so the fields are index, lock type (FLOCK or POSIX),
        // mode, access, pid and device:inode at index 5.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 5 && fields.at(1) == "FLOCK" && fields.at(5).endsWith(inode))
            return true;
    }
    return false;
}

} // namespace

// A signed-in cashier flag left in the file must be cleared by the start; an empty returned string
// means the start succeeded.
TEST(ProgramStart, OpensTheWorkingFoldersDatabaseAndClearsCashierFlags)
{
    QTemporaryDir folder;
    QString error;
    ASSERT_TRUE(Database::create(QDir(folder.path()).filePath(QStringLiteral("veritabani.db")), &error));
    {
        const karven::OpenResult opened = Database::open(QDir(folder.path()).filePath(QStringLiteral("veritabani.db")));
        ASSERT_TRUE(opened.ok());
        ASSERT_TRUE(karven::ShopStore(opened.db).setCashierSignedIn(3, true)); // left by a crashed run
    }
    // The braces end the OpenResult's copy of the connection before it is closed.
    Database::close();
    EXPECT_EQ(karven::openProgramDatabase(folder.path()), QString());
    EXPECT_FALSE(karven::ShopStore(Database::connection()).cashierSignedIn(3));
    // Closes the program connection so later tests start without it.
    Database::close();
}

// With nothing in the folder the start must fail without creating a file and without leaving its
// named connection registered.
TEST(ProgramStart, RefusesAFolderWithoutAUsableDatabase)
{
    QTemporaryDir folder;
    const QString error = karven::openProgramDatabase(folder.path());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Veritabanı dosyası bulunamadı"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("veritabani.db"))));
    EXPECT_FALSE(QSqlDatabase::contains(Database::programConnectionName()));
}

TEST(ProgramStart, TheProgramEndsWithAMessageOnABadDataFolder)
{
    struct Case
    {
        const char* name;
        const char* content; // nullptr: no file at all
        const char* message;
    };
    // One case with no file, one with a text file that is not an SQLite database.
    const Case cases[] = {
        {"missing file", nullptr, "Veritabanı dosyası bulunamadı"},
        {"text file", "kasa notları\n", "KARVEN veritabanı değil"},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        QTemporaryDir runtime;
        const QString dbPath = QDir(folder.path()).filePath(QStringLiteral("veritabani.db"));
        if (c.content)
            writeFile(dbPath, c.content);
        const ProcessRun run = runProgram(QStringLiteral("karven"), {}, folder.path(), runtime.path());
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.stderrText.contains(QString::fromUtf8(c.message)))
            << c.name << ": " << run.stderrText.toStdString();
        // The message must name the full path the program looked at.
        EXPECT_TRUE(run.stderrText.contains(dbPath)) << c.name;
        QStringList expected;
        if (c.content)
            expected << QStringLiteral("veritabani.db");
        // The folder must be left as it was: empty for the missing file, the text file alone
        // otherwise, with no new database or side file.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), expected) << c.name;
    }
}

// karven-newdb takes the path as its argument: the first run exits 0 and leaves a file that opens;
// a second run on the same path exits 1 with "zaten var".
TEST(ProgramStart, NewDbCommandCreatesOnceAndNeverOverwrites)
{
    QTemporaryDir folder;
    QTemporaryDir runtime;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("veritabani.db"));
    EXPECT_EQ(runProgram(QStringLiteral("karven-newdb"), {path}, folder.path(), runtime.path()).exitCode, 0);
    // Its own connection name, closed by that name, keeps the program connection untouched.
    EXPECT_TRUE(Database::open(path, QStringLiteral("newdb")).ok());
    Database::close(QStringLiteral("newdb"));

    const ProcessRun again = runProgram(QStringLiteral("karven-newdb"), {path}, folder.path(), runtime.path());
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.stderrText.contains(QStringLiteral("zaten var"))) << again.stderrText.toStdString();
}

TEST(ProgramStart, ASecondCopyEndsWithTheMessageAndAKilledCopyDoesNotBlock)
{
    QTemporaryDir folder;
    QTemporaryDir runtime;
    QString error;
    ASSERT_TRUE(Database::create(QDir(folder.path()).filePath(QStringLiteral("veritabani.db")), &error));

    QProcess first;
    startProgram(first, QStringLiteral("karven"), {}, folder.path(), runtime.path());
    ASSERT_TRUE(first.waitForStarted());
    const QString lockPath = QDir(runtime.path()).filePath(QStringLiteral("karven.lock"));
    // Polls up to 600 × 50 ms = 30 s for karven.lock, which marks that the first program has
    // reached its lock.
    for (int i = 0; i < 600 && !QFile::exists(lockPath); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(lockPath));

    // Same runtime folder, so the second copy meets the same lock file.
    const ProcessRun second = runProgram(QStringLiteral("karven"), {}, folder.path(), runtime.path());
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.stderrText.contains(QStringLiteral("UYARI ! Program kullanımda... ")))
        << second.stderrText.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    // The kill leaves karven.lock on disk; tryLock is expected to succeed anyway, so a leftover
    // file must not count as held.
    first.kill();
    first.waitForFinished();
    karven::SingleInstance next(lockPath);
    EXPECT_TRUE(next.tryLock());
}

TEST(ProgramStart, TwoProgramsOnOneShopFolderDoNotShareTheCart)
{
    // Two users (or two runtime folders) on one shop folder: the per-user lock does not see the other.
    QTemporaryDir folder;
    // Separate runtime folders: karven.lock cannot refuse the second program, only the lock beside
    // the database can.
    QTemporaryDir firstRuntime;
    QTemporaryDir secondRuntime;
    const QString dbPath = QDir(folder.path()).filePath(QStringLiteral("veritabani.db"));
    QString error;
    ASSERT_TRUE(Database::create(dbPath, &error));
    {
        // A line the first till has scanned.
        const karven::OpenResult opened = Database::open(dbPath, QStringLiteral("kasa"));
        ASSERT_TRUE(opened.ok());
        QSqlQuery insert(opened.db);
        ASSERT_TRUE(insert.exec(QStringLiteral("INSERT INTO GeciciSatilanUrunler (UrunAdi, BirimAdedi) "
                                               "VALUES ('Çay', 10000)")));
    }
    Database::close(QStringLiteral("kasa"));
    // Opens, counts and closes a connection of its own on each call; -1 means the count failed.
    const auto cartLines = [&] {
        int lines = -1;
        {
            const karven::OpenResult opened = Database::open(dbPath, QStringLiteral("sayim"));
            QSqlQuery count(opened.db);
            if (count.exec(QStringLiteral("SELECT COUNT(*) FROM GeciciSatilanUrunler")) && count.next())
                lines = count.value(0).toInt();
        }
        Database::close(QStringLiteral("sayim"));
        return lines;
    };

    QProcess first;
    startProgram(first, QStringLiteral("karven"), {}, folder.path(), firstRuntime.path());
    ASSERT_TRUE(first.waitForStarted());
    // Running once it holds the database (looked up without taking the lock, which would refuse it).
    const QString lockPath = dbPath + QStringLiteral(".lock");
    bool held = false;
    // The assignment keeps the last result for the assertion; the limit is again 30 s.
    for (int i = 0; i < 600 && !(held = lockHeld(lockPath)); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(held) << "the first program never took the database";

    const ProcessRun second = runProgram(QStringLiteral("karven"), {}, folder.path(), secondRuntime.path());
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.stderrText.contains(QStringLiteral("UYARI ! Program kullanımda... ")))
        << second.stderrText.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    // The refused second program must not have emptied the row the first till holds.
    EXPECT_EQ(cartLines(), 1) << "the first program keeps its cart";

    first.kill();
    first.waitForFinished();
    // A lock left by a killed program does not block the next one.
    EXPECT_TRUE(karven::SingleInstance(lockPath).tryLock());
}

TEST(ProgramStart, ADamagedSettingsFileStopsTheStartInsteadOfSkippingTheSignIn)
{
    QTemporaryDir folder;
    QTemporaryDir runtime;
    QString error;
    ASSERT_TRUE(Database::create(QDir(folder.path()).filePath(QStringLiteral("veritabani.db")), &error));
    // configFolder is shared by every program these tests start, so this file is removed right
    // after the run.
    const QString settingsFolder = QDir(configFolder()).filePath(QStringLiteral("KUVO"));
    ASSERT_TRUE(QDir().mkpath(settingsFolder));
    const QString settingsFile = QDir(settingsFolder).filePath(QStringLiteral("KARVEN1_5.ini"));
    // The explicit length of 13 keeps the bytes after the embedded NUL, where the const char*
    // constructor would stop.
    writeFile(settingsFile, QByteArray("\x1f\x8b\x08\0garbled\xff\xfe", 13));
    const ProcessRun run = runProgram(QStringLiteral("karven"), {}, folder.path(), runtime.path());
    QFile::remove(settingsFile);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.stderrText.contains(QStringLiteral("Ayar dosyası bozuk"))) << run.stderrText.toStdString();
    EXPECT_TRUE(run.stderrText.contains(settingsFile)) << run.stderrText.toStdString();
}

TEST(ProgramStart, TheDatabaseCheckReportsADamagedPageAtOnceOrInTheBackground)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("veritabani.db"));
    QString error;
    ASSERT_TRUE(Database::create(path, &error));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The last page holds a table's root; the schema on page 1 still reads.
        ASSERT_TRUE(file.seek(file.size() - 4096));
        file.write(QByteArray(4096, '\x5a'));
    }
    // With the library's threshold the small file is checked at once; with 0 every file is checked
    // on a thread, and damaged must come either way.
    for (const qint64 backgroundFrom : {karven::DatabaseCheck::kBackgroundFromBytes, qint64(0)}) {
        karven::DatabaseCheck check;
        QSignalSpy damaged(&check, &karven::DatabaseCheck::damaged);
        check.start(path, backgroundFrom);
        EXPECT_EQ(check.isRunning(), backgroundFrom == 0) << "a small file is checked at once";
        ASSERT_TRUE(damaged.wait(30000)) << backgroundFrom;
        // The first emission's first argument is the message.
        EXPECT_TRUE(damaged.first().first().toString().contains(QStringLiteral("yedeğinizi")));
    }
}

namespace {

// While it lives, SQLite reads every file it opens through it, each read taking a millisecond: a walk of a whole file
// lasts seconds on any machine. It counts the reads.
class SlowReads
{
public:
    SlowReads()
    {
        // The default VFS is the one every connection here would use; the copy below keeps all its
        // methods but xOpen.
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        // sqlite3_vfs_register links the copy itself, so no link from the original may remain.
        m_vfs.pNext = nullptr;
        m_vfs.zName = "karven-slow-reads";
        // Each open file gets room for File followed by the real layer's own file struct.
        m_vfs.szOsFile = int(sizeof(File)) + s_real->szOsFile;
        m_vfs.xOpen = &SlowReads::open;
        s_reads = 0;
        // Registered as the default, so every open after this, on any thread, goes through it
        // until the destructor unregisters it.
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~SlowReads() { sqlite3_vfs_unregister(&m_vfs); }
    SlowReads(const SlowReads&) = delete;
    SlowReads& operator=(const SlowReads&) = delete;

    // Atomic because the reads happen on the check's thread while the test reads the count.
    static int reads() { return s_reads.load(); }

private:
    // The real file's own memory follows it.
    struct File
    {
        sqlite3_file base;
        sqlite3_file* real;
    };

    // The cast holds because base is File's first member.
    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        // Version 2 covers the members up to xShmUnmap; the two trailing nulls fill the version-3
        // slots, which SQLite does not use at version 2.
        static const sqlite3_io_methods methods = {
            2,
            [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
            [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
                // Counted first, then each read is delayed 1 ms before the real read.
                ++s_reads;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return real(f)->pMethods->xRead(real(f), data, amount, offset);
            },
            [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
                return real(f)->pMethods->xWrite(real(f), data, amount, offset);
            },
            [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
            [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
            [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
            [](sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); },
            [](sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); },
            [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
            [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
            [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
            [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
            [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
                return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
            },
            [](sqlite3_file* f, int offset, int n, int flags) {
                return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
            },
            [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
            [](sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); },
            nullptr,
            nullptr,
        };
        auto* own = reinterpret_cast<File*>(file);
        // Left null when the real open fails, so SQLite does not call xClose on a file that never
        // opened.
        own->base.pMethods = nullptr;
        // The real file lives in the space szOsFile reserved right after File.
        own->real = reinterpret_cast<sqlite3_file*>(own + 1);
        const int code = s_real->xOpen(s_real, name, own->real, flags, outFlags);
        if (own->real->pMethods)
            own->base.pMethods = &methods;
        return code;
    }

    sqlite3_vfs m_vfs{};
    static inline sqlite3_vfs* s_real = nullptr;
    static inline std::atomic<int> s_reads = 0;
};

} // namespace

// A large file is checked beside the window from the start. The program's end stops the check within a few of the
// pages SQLite's walk reads, not after the whole file (seconds at a million products, half a minute when the file is
// not cached, while the shop's lock stays held and a restart is refused).
TEST(ProgramStart, TheProgramsEndStopsTheDatabaseCheckWithinAFewPages)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("veritabani.db"));
    QString error;
    ASSERT_TRUE(Database::create(path, &error)) << error.toStdString();
    {
        const karven::OpenResult opened = Database::open(path, QStringLiteral("doldur"));
        ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
        QSqlQuery fill(opened.db);
        // 20000 rows of i zero-padded to 400 digits: 8,000,000 bytes of text, about 1950 pages,
        // before row overhead; the check below asserts the result tops 2000 pages.
        ASSERT_TRUE(
            fill.exec(QStringLiteral("INSERT INTO Tablo1 (Alan1) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                     "SELECT i + 1 FROM n WHERE i < 20000) SELECT printf('%.400d', i) FROM n")));
    }
    Database::close(QStringLiteral("doldur"));
    const qint64 pages = QFileInfo(path).size() / 4096;
    ASSERT_GT(pages, 2000);

    // Installed after the fill, so only the check's reads are slowed and counted.
    const SlowReads slow;
    int atTheEnd = 0;
    {
        karven::DatabaseCheck check;
        check.start(path, 0);
        // 100 reads at 1 ms or more each mean the walk is under way; the check is then destroyed
        // at the end of the braces.
        ASSERT_TRUE(karven::test::waitFor([] { return SlowReads::reads() >= 100; }, 60000)) << "no check";
        atTheEnd = SlowReads::reads();
    }
    // Fewer than 20 further reads: a full walk of over 2000 pages would add thousands of reads and
    // seconds of waiting.
    EXPECT_LT(SlowReads::reads() - atTheEnd, 20) << "pages read after the end, of " << pages;
}

TEST(ProgramStart, WithoutADesktopSaysSoInTurkish)
{
    QTemporaryDir folder;
    QTemporaryDir runtime;
    QProcess process;
    process.setWorkingDirectory(folder.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, so offscreen cannot be chosen and the program finds no desktop.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder());
    process.setProcessEnvironment(env);
    // Started directly rather than through startProgram, which would set offscreen.
    process.start(QStringLiteral(KARVEN_BIN_DIR "/karven"), {});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(
        QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("Grafik masaüstü bulunamadı")));
}
