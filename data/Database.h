#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <mutex>

struct sqlite3;

namespace karven {

// Stops a Database::quickCheck() that runs on another thread. SQLite's walk of the file's pages asks no progress
// handler, so a flag alone is seen only once the walk is done (seconds at a large shop, more when the file is not
// cached): stop() interrupts the check's connection itself (sqlite3_interrupt), and the check returns within a few
// pages. Any thread may call stop(), as often as it likes.
class QuickCheckStop
{
public:
    void stop();
    bool stopped() const;

private:
    friend class Database;
    // The check's connection while it runs; false when the stop came first.
    bool attach(sqlite3* handle);
    void detach();

    mutable std::mutex m_mutex;
    sqlite3* m_handle = nullptr;
    bool m_stopped = false;
};

struct OpenResult
{
    QSqlDatabase db;
    QString error;      // Turkish, names the file or the missing table/column; empty when the database is open
    bool inUse = false; // another program works on this database (its lock is held)
    bool ok() const { return error.isEmpty(); }
};

// The shop database: one SQLite file, created from data/schema.sql and opened read-write without creating.
// Every connection it opens compares names Turkish-aware: LIKE folds case by Turkish rules ("i" finds "İ",
// "ı" finds "I") and the collation TURKCE orders by the Turkish alphabet (turkishCompare). The schema itself needs
// neither, so stock SQLite tools read and change the file too; opening writes what they left for the program
// (see SchemaUpgrade.h).
// One unit per concern: Database.cpp opens and checks, DatabaseCreation.cpp makes a new file from the schema,
// DatabaseBackup.cpp, DatabaseTransaction.cpp and DatabaseQuickCheck.cpp do what they say; the lock beside the file
// and the Turkish text functions have units of their own (DatabaseLock.h, TurkishSqlFunctions.h).
class Database
{
public:
    // 2: product names with their order key, lower-case form and trigram index; per-day totals. 3: the question
    // of the last bulk price change kept with its rows. Files of an earlier version are brought up to date when
    // they are opened.
    static constexpr int SchemaVersion = 3;
    static QString fileName() { return QStringLiteral("veritabani.db"); }
    static QString programConnectionName() { return QStringLiteral("karven"); }

    // The schema script built into the program: data/schema.sql, then data/schema-derived.sql.
    static QString schemaScript();
    // data/schema.sql alone: the tables and the rows that must exist.
    static QString tablesSchemaScript();
    // data/schema-derived.sql alone: the data kept from the rows, and the version.
    static QString derivedSchemaScript();

    // Creates a new empty shop database at path, with the rows that must exist. Never touches an existing file.
    static bool create(const QString& path, QString* error);

    // Opens an existing shop database and checks its version, tables and columns. On failure nothing stays
    // open and no file is created. The program's connection also takes the lock beside the file
    // ("veritabani.db.lock"), so that no second program, of this user or another, works on it meanwhile; it
    // is let go when the connection closes.
    static OpenResult open(const QString& path, const QString& connectionName = programConnectionName());

    // Closes and forgets a connection made by open().
    static void close(const QString& connectionName = programConnectionName());

    // The program's connection.
    static QSqlDatabase connection() { return QSqlDatabase::database(programConnectionName(), false); }

    // The absolute path of the file a connection made by open() reads; empty when it is not open.
    static QString filePath(const QString& connectionName = programConnectionName());

    // Moves the program's connection to another shop database. The new file is opened and checked on a
    // connection of its own first; only when it passes is the program's connection closed and reopened on it,
    // so every store made from connection() reads the new file from then on. On failure the database in use
    // stays in use and *error says why (Turkish).
    static bool switchTo(const QString& path, QString* error = nullptr);

    // Copies the database of a connection to target with SQLite's online backup: the last committed state,
    // whole and consistent (what is still in the write-ahead log included) while the program goes on using
    // it. The copy is a single file, written beside target under a temporary name, checked, and only then
    // put in target's place; a backup that fails leaves nothing behind and an earlier file of that name as
    // it was. The error text is Turkish.
    //
    // progress, when given, is asked now and then with the pages copied and all pages (and, while the copy is
    // checked, with all pages twice); false stops the backup, which then leaves nothing behind and no error text.
    using BackupProgress = std::function<bool(qint64 done, qint64 total)>;
    static bool backup(const QSqlDatabase& db, const QString& target, QString* error = nullptr,
                       const BackupProgress& progress = {});

    // Runs work in one transaction (a savepoint inside an open one): keeps its writes when work returns true,
    // undoes all of them when it returns false, throws or the commit fails. The error text is work's own, or
    // a Turkish text of the failure.
    static bool transaction(const QSqlDatabase& db, const std::function<bool(QString* error)>& work,
                            QString* error = nullptr);

    // As transaction(), for work that writes much of the file (a bulk price change over a whole catalogue: a second
    // or more to put on the disk and as long to fold back into it), asking answer all along so that the window
    // answers. An outermost transaction on a file runs on a connection of its own to db's file, opened for it and
    // closed after, which nothing else uses: its commit can run beside the window while the window goes on (reading
    // through db, say). After work, the log is put on the disk, the transaction commits and the log is folded back
    // into the file, each on a thread of its own, answer asked meanwhile. work writes through the connection it is
    // given (within), never through db. answer false before the commit undoes the work as a false from work does.
    // committing, when given, is called on this thread just before the commit: from then on the work is kept whole,
    // or fails whole with an error, whatever answer says. With no answer (or inside an open transaction) work runs
    // on db and commits on this thread.
    static bool longTransaction(const QSqlDatabase& db,
                                const std::function<bool(const QSqlDatabase& within, QString* error)>& work,
                                QString* error, const std::function<bool()>& answer,
                                const std::function<void()>& committing = {});

    // SQLite's quick check of the file at path, on a read-only connection of its own (any thread may run it):
    // the Turkish message pointing to the backup when a page is damaged, else an empty text. A check that
    // cannot run, or is stopped through *stop, finds nothing.
    static QString quickCheck(const QString& path, QuickCheckStop* stop = nullptr);
};

} // namespace karven
