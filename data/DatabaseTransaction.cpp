#include "data/Database.h"
#include "data/DatabaseCommitHook.h"

#include "data/Sql.h"

#include <QScopeGuard>

#include <sqlite3.h>

#include <chrono>
#include <exception>
#include <future>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace karven {

namespace {

// How long the window waits for a step of a long commit between two questions.
constexpr std::chrono::milliseconds StepWait(20);

std::function<void()>& commitStepStartHook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& threadStartHook()
{
    static std::function<void()> hook;
    return hook;
}

// Thrown when a step's thread cannot be started (the system's threads or memory are spent).
struct ThreadNotStarted
{
};

// Runs step on a thread of its own, asking answer while it runs and once after it; whether answer said to go on
// every time.
bool runAnswering(const std::function<void()>& step, const std::function<bool()>& answer)
{
    std::future<void> running;
    try {
        database_detail::startingThread();
        running = std::async(std::launch::async, [&step] {
            if (commitStepStartHook())
                commitStepStartHook()();
            step();
        });
    } catch (const std::system_error&) {
        throw ThreadNotStarted{};
    }
    bool goOn = true;
    // Asked on after a stop too: the window answers until the step is done.
    while (running.wait_for(StepWait) != std::future_status::ready)
        goOn = answer() && goOn;
    running.get();
    return answer() && goOn;
}

// What the log holds so far goes on the disk, so that the commit's own sync finds little left.
void syncLog(const QByteArray& log)
{
    const int file = ::open(log.constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return;
    ::fdatasync(file);
    ::close(file);
}

// Folds the log back into the file and empties it, on a connection of its own (the program's is not used from two
// threads), so that the next commit (a sale's, at the till) neither folds it nor writes after it. A connection that
// has read nothing does not know the file keeps a log, and SQLite's checkpoint there folds nothing: it reads first.
// A reader that holds part of the log back makes the fold take what it can without waiting (SQLITE_BUSY): the next
// fold takes the rest.
void foldLog(const QByteArray& file)
{
    sqlite3* own = nullptr;
    if (sqlite3_open_v2(file.constData(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
        sqlite3_exec(own, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK) {
        int logFrames = 0;
        int foldedFrames = 0;
        sqlite3_wal_checkpoint_v2(own, "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &foldedFrames);
    }
    sqlite3_close(own);
}

int autocheckpointPages(sqlite3* handle)
{
    sqlite3_stmt* read = nullptr;
    int pages = 1000; // SQLite's own
    if (sqlite3_prepare_v2(handle, "PRAGMA wal_autocheckpoint", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW) {
        pages = sqlite3_column_int(read, 0);
    }
    sqlite3_finalize(read);
    return pages;
}

// Commits the open transaction: on a thread of its own while answer is asked, when given (nothing else may use the
// connection meanwhile), else here. What answer says no longer matters: the commit is under way.
bool commit(sqlite3* handle, const std::function<bool()>& answer)
{
    int result = SQLITE_OK;
    const std::function<void()> step = [&] { result = sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr); };
    if (!answer) {
        step();
        return result == SQLITE_OK;
    }
    try {
        runAnswering(step, answer);
    } catch (const ThreadNotStarted&) {
        step(); // the work is kept whole all the same, only without answering
    }
    return result == SQLITE_OK;
}

// The transaction of Database::transaction() and longTransaction() on db, a long commit when answer is given.
bool runTransaction(const QSqlDatabase& db, const std::function<bool(QString* error)>& work, QString* error,
                    const std::function<bool()>& answer, const std::function<void()>& committing)
{
    sqlite3* handle = sql::handle(db);
    if (!handle) {
        sql::setError(error, QStringLiteral("Veritabanı açık değil."));
        return false;
    }
    // Inside an open transaction a savepoint gives the same all-or-nothing for this part alone.
    const bool outermost = sqlite3_get_autocommit(handle) != 0;
    const auto run = [&](const char* statement) {
        return sqlite3_exec(handle, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    const auto failure = [handle](const QString& what) {
        const int code = sqlite3_extended_errcode(handle);
        sql::logFailure(what, code, QString::fromUtf8(sqlite3_errmsg(handle)));
        return QStringLiteral("%1 %2").arg(what, sql::resultCodeText(code));
    };
    if (!run(outermost ? "BEGIN IMMEDIATE" : "SAVEPOINT karven")) {
        sql::setError(error, failure(QStringLiteral("Veritabanı işlemi başlatılamadı.")));
        return false;
    }
    // A long commit's log is put on the disk, committed and folded back by threads of their own.
    const char* file = sqlite3_db_filename(handle, "main");
    const bool longCommit = outermost && answer && file && *file;
    const int foldAfter = longCommit ? autocheckpointPages(handle) : 0;
    if (longCommit)
        sqlite3_wal_autocheckpoint(handle, 0);
    const auto foldAgain = qScopeGuard([&] {
        if (longCommit)
            sqlite3_wal_autocheckpoint(handle, foldAfter);
    });
    QString workError;
    bool ok = false;
    // The thread that puts the log on the disk starts in here too: one that cannot start undoes the work.
    try {
        ok = work(&workError);
        if (ok && longCommit &&
            !runAnswering([log = QByteArray(sqlite3_filename_wal(file))] { syncLog(log); }, answer)) {
            ok = false;
            workError = QStringLiteral("İşlem durduruldu, hiçbir değişiklik yapılmadı.");
        }
    } catch (const ThreadNotStarted&) {
        ok = false;
        workError = QStringLiteral("İşlem tamamlanamadı, hiçbir değişiklik yapılmadı: %1")
                        .arg(sql::resultCodeText(SQLITE_NOMEM));
    } catch (const std::exception& e) {
        ok = false;
        workError = QStringLiteral("Beklenmeyen hata: %1").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ok = false;
        workError = QStringLiteral("Beklenmeyen hata.");
    }
    if (ok) {
        if (outermost && committing) {
            try {
                committing();
            } catch (...) { // the commit is what matters
            }
        }
        if (outermost ? commit(handle, longCommit ? answer : std::function<bool()>()) : run("RELEASE karven")) {
            if (longCommit) {
                try {
                    runAnswering([path = QByteArray(file)] { foldLog(path); }, answer);
                } catch (const ThreadNotStarted&) {
                    // Committed whole all the same; the log is folded by a later commit.
                }
            }
            return true;
        }
        workError = failure(QStringLiteral("Veritabanı işlemi kaydedilemedi."));
    }
    // A trigger's RAISE(ROLLBACK) may already have ended the transaction.
    if (outermost) {
        if (sqlite3_get_autocommit(handle) == 0)
            run("ROLLBACK");
    } else {
        run("ROLLBACK TO karven");
        run("RELEASE karven");
    }
    sql::setError(error, workError.isEmpty() ? QStringLiteral("İşlem tamamlanamadı, hiçbir değişiklik yapılmadı.")
                                             : workError);
    return false;
}

} // namespace

void database_detail::setCommitStepStart(std::function<void()> hook)
{
    commitStepStartHook() = std::move(hook);
}

void database_detail::setThreadStart(std::function<void()> hook)
{
    threadStartHook() = std::move(hook);
}

void database_detail::startingThread()
{
    if (threadStartHook())
        threadStartHook()();
}

bool Database::transaction(const QSqlDatabase& db, const std::function<bool(QString* error)>& work, QString* error)
{
    return runTransaction(db, work, error, {}, {});
}

bool Database::longTransaction(const QSqlDatabase& db,
                               const std::function<bool(const QSqlDatabase& within, QString* error)>& work,
                               QString* error, const std::function<bool()>& answer,
                               const std::function<void()>& committing)
{
    sqlite3* handle = sql::handle(db);
    const char* file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
    if (!answer || !file || !*file || sqlite3_get_autocommit(handle) == 0)
        return runTransaction(
            db, [&](QString* e) { return work(db, e); }, error, {}, committing);
    // A connection nothing else knows: its commit runs on another thread while the window answers, and whatever the
    // window reads meanwhile goes through db.
    static std::atomic<int> opened = 0;
    const QString name = QStringLiteral("%1-uzun-%2").arg(db.connectionName()).arg(++opened);
    const auto closeOwn = qScopeGuard([&] { close(name); });
    QSqlDatabase own;
    {
        const OpenResult result = open(QString::fromUtf8(file), name);
        if (!result.ok()) {
            sql::setError(error, QStringLiteral("Veritabanı işlemi başlatılamadı.\n%1").arg(result.error));
            return false;
        }
        own = result.db;
    }
    const bool done = runTransaction(
        own, [&](QString* e) { return work(own, e); }, error, answer, committing);
    own = QSqlDatabase();
    return done;
}

} // namespace karven
