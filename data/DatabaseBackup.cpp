#include "data/Database.h"
#include "data/DatabaseBackupHook.h"
#include "data/DatabaseCommitHook.h"

#include "data/DatabaseFiles.h"
#include "data/Sql.h"
#include "data/TurkishSqlFunctions.h"
#include "platform/FileWriter.h"
#include "platform/TurkishText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <future>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace karven {

namespace {

// What went wrong with a file, in the user's words; SQLite's own texts are English.
QString fileFailureText(int resultCode)
{
    switch (resultCode & 0xFF) {
    case SQLITE_FULL:
        return QStringLiteral("Diskte yer kalmadı.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Dosya açılamadı ya da oluşturulamadı.");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Dosyaya yazma izni yok.");
    case SQLITE_IOERR:
        return QStringLiteral("Diske okuma ya da yazma sırasında hata oluştu.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Veritabanı başka bir işlem tarafından kullanılıyor.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("Veritabanı dosyası bozuk.");
    case SQLITE_NOMEM:
        return QStringLiteral("Bellek yetersiz.");
    default:
        return QStringLiteral("Veritabanı hata kodu %1.").arg(resultCode);
    }
}

// A failed file operation's errno as a sentence of its own under the path.
QString fileCauseSentence(int errorNumber)
{
    const QString cause = fileErrorCause(errorNumber);
    return turkishUpper(cause.left(1)) + cause.mid(1) + QLatin1Char('.');
}

// Pages copied between two questions to the progress: 16 MB of 4 KB pages.
constexpr int PagesPerStep = 4096;
// How long the window waits for the copy's check between two questions to the progress.
constexpr std::chrono::milliseconds CheckWait(50);

std::function<void()>& checkStartHook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& checkEndHook()
{
    static std::function<void()> hook;
    return hook;
}

// Copies every page of source into dest; busy pages (a write of this program in progress) are waited for.
// SQLITE_INTERRUPT when progress stopped it. pages: how many the database has.
int copyPages(sqlite3* source, sqlite3* dest, const Database::BackupProgress& progress, qint64* pages)
{
    sqlite3_backup* run = sqlite3_backup_init(dest, "main", source, "main");
    if (!run)
        return sqlite3_errcode(dest);
    int rc = SQLITE_OK;
    int busy = 0;
    for (;;) {
        rc = sqlite3_backup_step(run, progress ? PagesPerStep : -1);
        if (rc == SQLITE_OK || rc == SQLITE_DONE) {
            const qint64 total = sqlite3_backup_pagecount(run);
            *pages = total;
            if (progress && !progress(total - sqlite3_backup_remaining(run), total)) {
                rc = SQLITE_INTERRUPT;
                break;
            }
            if (rc == SQLITE_DONE)
                break;
            continue;
        }
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || ++busy >= 100)
            break;
        sqlite3_sleep(50);
    }
    const int finished = sqlite3_backup_finish(run);
    if (rc != SQLITE_DONE)
        return rc;
    return finished;
}

// The copy reads as a whole database of the same version as its source.
int checkCopy(sqlite3* dest, int expectedVersion)
{
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(dest, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        rc = rc == SQLITE_ROW && text && qstrcmp(text, "ok") == 0 ? SQLITE_OK : SQLITE_CORRUPT;
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_prepare_v2(dest, "PRAGMA user_version", -1, &check, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(check) == SQLITE_ROW && sqlite3_column_int(check, 0) == expectedVersion ? SQLITE_OK
                                                                                                  : SQLITE_CORRUPT;
    sqlite3_finalize(check);
    return rc;
}

// What follows the copy, on the thread that runs it: the copy made one file (no write-ahead log of its own),
// checked and put on the disk (file is its descriptor). A stop (stop set, and the check interrupted) ends it with
// SQLITE_INTERRUPT. dest stays open: an interrupt may still reach it.
int finishCopy(sqlite3* dest, int file, int expectedVersion, const std::atomic<bool>& stop)
{
    if (checkStartHook())
        checkStartHook()();
    // Between the machine's steps; an interrupt alone is lost when it comes before a statement starts.
    sqlite3_progress_handler(
        dest, 1000, [](void* flag) { return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0; },
        const_cast<std::atomic<bool>*>(&stop));
    int rc = sqlite3_exec(dest, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = checkCopy(dest, expectedVersion);
    // The copy was written without waiting for the disk (seconds for a large shop): it waits here, before the copy
    // takes the backup's name.
    if (rc == SQLITE_OK && ::fsync(file) != 0)
        rc = SQLITE_IOERR;
    if (rc == SQLITE_OK && stop.load())
        rc = SQLITE_INTERRUPT;
    sqlite3_progress_handler(dest, 0, nullptr, nullptr);
    return rc;
}

int userVersion(sqlite3* handle)
{
    sqlite3_stmt* read = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(handle, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW) {
        version = sqlite3_column_int(read, 0);
    }
    sqlite3_finalize(read);
    return version;
}

// A backup's copy while it is written: a temporary of this name in the backup's folder, held as the file writer
// holds its own (".yedek.yaziliyor-" and 16 hex digits), so that a copy a killed backup left is told from one that
// a running backup writes, and neither from a file of the shop's (".yedek-notlar").
const QString CopyBase = QStringLiteral(".yedek");
// SQLite's side files of the copy carry its name and one of these.
constexpr const char* SideSuffixes[] = {"-journal", "-wal", "-shm"};

// Removes the side files whose copy is gone: a killed backup's, whose copy the making of the next one removed.
void removeOrphanSideFiles(const QDir& folder)
{
    const QString prefix = CopyBase + PreparedFile::temporaryMark();
    const QStringList names = folder.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        for (const char* suffix : SideSuffixes) {
            if (!name.endsWith(QLatin1String(suffix)))
                continue;
            const QString copy = folder.filePath(name.chopped(qsizetype(qstrlen(suffix))));
            if (PreparedFile::isTemporaryName(copy) && !QFileInfo(copy).isSymLink() && !QFileInfo::exists(copy))
                removeUnheldFile(folder.filePath(name));
        }
    }
}

} // namespace

void database_detail::setBackupCheckStart(std::function<void()> hook)
{
    checkStartHook() = std::move(hook);
}

void database_detail::setBackupCheckEnd(std::function<void()> hook)
{
    checkEndHook() = std::move(hook);
}

bool Database::backup(const QSqlDatabase& db, const QString& target, QString* error, const BackupProgress& progress)
{
    sqlite3* source = sql::handle(db);
    if (!source || !db.isOpen()) {
        sql::setError(error, QStringLiteral("Veritabanı açık değil."));
        return false;
    }
    const QFileInfo targetInfo(target);
    const QString shown = shownPath(target);
    const QString sourcePath = QUrl(db.databaseName().section(QLatin1Char('?'), 0, 0)).toLocalFile();
    if (targetInfo.exists() && QFileInfo(sourcePath).canonicalFilePath() == targetInfo.canonicalFilePath()) {
        sql::setError(error, QStringLiteral("Yedek, kullanılan veritabanının üzerine yazılamaz:\n%1").arg(shown));
        return false;
    }
    if (!targetInfo.absoluteDir().exists()) {
        sql::setError(error,
                      QStringLiteral("Yedekleme klasörü bulunamadı:\n%1").arg(shownPath(targetInfo.absolutePath())));
        return false;
    }
    if (targetInfo.isDir()) {
        sql::setError(error, QStringLiteral("Bu adda bir klasör var, yedek yazılamaz:\n%1").arg(shown));
        return false;
    }

    // Copies killed backups left go as the new one is made; the hold lasts until the copy has its final name.
    QString copyName;
    const int copyFile = createHeldTemporary(targetInfo.absoluteDir().filePath(CopyBase), &copyName);
    if (copyFile < 0) {
        const int failure = errno;
        sql::setError(error,
                      QStringLiteral("Yedek dosyası oluşturulamadı:\n%1\n%2").arg(shown, fileCauseSentence(failure)));
        return false;
    }
    // The shop's data is for the shop's user alone.
    ::fchmod(copyFile, 0600);
    removeOrphanSideFiles(targetInfo.absoluteDir());
    const QByteArray copyPath = QFile::encodeName(copyName);
    bool renamed = false;
    const auto removeCopy = qScopeGuard([&] {
        if (!renamed)
            QFile::remove(copyName);
        ::close(copyFile);
    });

    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(copyPath.constData(), &dest, SQLITE_OPEN_READWRITE, nullptr);
    // The check reads the name index in Turkish order.
    if (rc == SQLITE_OK && !registerTurkishText(dest))
        rc = SQLITE_ERROR;
    // The copy is put on the disk once, after its check (see finishCopy).
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(dest, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    qint64 pages = 0;
    if (rc == SQLITE_OK)
        rc = copyPages(source, dest, progress, &pages);
    bool stopped = rc == SQLITE_INTERRUPT;
    if (rc == SQLITE_OK) {
        // SQLite checks a table's pages in one step of its machine, which no progress handler sees: seconds for a
        // large shop. The check runs on a thread of its own with the copy's connection, which nothing else uses,
        // while the progress goes on being asked; a stop interrupts it (and the window answers until it has).
        std::atomic<bool> stop = false;
        const int version = userVersion(source);
        // A thread that cannot start ends the backup as a failed one: the copy closed and gone.
        try {
            if (progress)
                database_detail::startingThread();
            auto finishing =
                std::async(progress ? std::launch::async : std::launch::deferred,
                           [dest, copyFile, version, &stop] { return finishCopy(dest, copyFile, version, stop); });
            while (progress && finishing.wait_for(CheckWait) != std::future_status::ready) {
                if (!progress(pages, pages) && !stop.exchange(true))
                    sqlite3_interrupt(dest);
            }
            rc = finishing.get();
            if (checkEndHook())
                checkEndHook()();
            // The last question comes before the copy takes the backup's name.
            stopped = stop.load() || (rc == SQLITE_OK && progress && !progress(pages, pages));
        } catch (const std::system_error&) {
            rc = SQLITE_NOMEM;
        }
    }
    const int closed = sqlite3_close(dest);
    if (rc == SQLITE_OK)
        rc = closed;
    QString cause;
    if (stopped) {
        // Stopped: the copy goes as a failed one does, and nothing is said.
    } else if (rc == SQLITE_OK) {
        renamed = std::rename(copyPath.constData(), QFile::encodeName(targetInfo.absoluteFilePath())) == 0;
        const int failure = errno;
        if (!renamed)
            cause = fileCauseSentence(failure);
    } else {
        cause = fileFailureText(rc);
    }
    if (!renamed) {
        for (const char* suffix : SideSuffixes)
            QFile::remove(copyName + QLatin1String(suffix));
        if (stopped) {
            if (error)
                error->clear();
        } else {
            sql::setError(error, QStringLiteral("Veritabanı yedeklenemedi:\n%1\n%2").arg(shown, cause));
        }
        return false;
    }
    return true;
}

} // namespace karven
