#include "data/Database.h"

#include "data/DatabaseFiles.h"
#include "data/DatabaseLock.h"
#include "data/NameSearch.h"
#include "data/SchemaUpgrade.h"
#include "data/Sql.h"
#include "data/TurkishSqlFunctions.h"
#include "platform/ShopDatabaseFiles.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

#include <memory>

namespace karven {

namespace {

struct TableColumns
{
    QString table;
    QStringList columns;
};

// Why a database could not be opened or read, by SQLite's result code: a good file that is locked, in a
// folder the program cannot write or on a full disk must not be taken for one that is not ours.
QString openFailureText(int code, const QString& path)
{
    const QString file = shownPath(path);
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return QStringLiteral("Bu dosya bir KARVEN veritabanı değil:\n%1").arg(file);
    case SQLITE_CORRUPT:
        return QStringLiteral("Veritabanı dosyası hasarlı:\n%1\nSon yedeğinizi bu dosyanın yerine kopyalayarak "
                              "geri yükleyiniz.")
            .arg(file);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return QStringLiteral("Veritabanı başka bir program tarafından kilitlenmiş:\n%1\nO programı kapatıp "
                              "tekrar deneyiniz.")
            .arg(file);
    case SQLITE_FULL:
        return QStringLiteral("Disk dolu, veritabanı açılamadı:\n%1\nDiskte yer açıp tekrar deneyiniz.").arg(file);
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_PERM:
        if (!folderWritable(QFileInfo(path).absolutePath()))
            return folderNotWritableText(path);
        break;
    default:
        break;
    }
    return QStringLiteral("Veritabanı dosyası açılamadı:\n%1\n%2").arg(file, sql::resultCodeText(code));
}

// The result code of a failed query (sql::exec has logged it), or of a connection that did not open.
int failureCode(const QSqlQuery& query)
{
    const int code = sql::resultCode(query.lastError());
    return code < 0 ? SQLITE_ERROR : code;
}

int connectionFailureCode(const QSqlDatabase& db)
{
    const int code = sql::resultCode(db.lastError());
    sql::logFailure(db.databaseName(), code, db.lastError().databaseText());
    return code < 0 ? SQLITE_CANTOPEN : code;
}

// SQLite matches table and column names without regard to ASCII case only.
QString asciiLower(const QString& name)
{
    QString out = name;
    for (QChar& c : out) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return out;
}

// Tables and columns as the schema script makes them, read from a database built from it in memory.
const QList<TableColumns>& expectedSchema()
{
    static const QList<TableColumns> schema = [] {
        QList<TableColumns> tables;
        sqlite3* memory = nullptr;
        if (sqlite3_open(":memory:", &memory) != SQLITE_OK || !registerTurkishText(memory)) {
            sqlite3_close(memory);
            return tables;
        }
        const QByteArray script = Database::schemaScript().toUtf8();
        if (sqlite3_exec(memory, script.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) {
            sqlite3_stmt* list = nullptr;
            sqlite3_prepare_v2(memory,
                               "SELECT name FROM sqlite_master WHERE type = 'table' "
                               "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY rowid",
                               -1, &list, nullptr);
            sqlite3_stmt* columns = nullptr;
            sqlite3_prepare_v2(memory, "SELECT name FROM pragma_table_info(?1) ORDER BY cid", -1, &columns, nullptr);
            while (sqlite3_step(list) == SQLITE_ROW) {
                TableColumns table;
                table.table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
                const QByteArray name = table.table.toUtf8();
                sqlite3_bind_text(columns, 1, name.constData(), -1, SQLITE_TRANSIENT);
                while (sqlite3_step(columns) == SQLITE_ROW)
                    table.columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(columns, 0)));
                sqlite3_reset(columns);
                tables << table;
            }
            sqlite3_finalize(columns);
            sqlite3_finalize(list);
        }
        sqlite3_close(memory);
        return tables;
    }();
    return schema;
}

// The checks and settings of open(), on a connection that is open; the error text when one fails.
QString prepareConnection(QSqlDatabase& db, const QString& path)
{
    const QString file = shownPath(path);
    sqlite3* handle = sql::handle(db);
    if (!handle || !registerTurkishText(handle))
        return QStringLiteral("Veritabanı sürücüsü hazırlanamadı:\n%1").arg(file);

    // A file the program may only read is refused before the first read, which would leave "-wal" and "-shm"
    // files behind.
    if (sqlite3_db_readonly(handle, "main") == 1)
        return QStringLiteral("Veritabanı dosyasına yazılamıyor:\n%1").arg(file);

    QSqlQuery query(db);
    QString detail;
    // The first read finds out whether the file is an SQLite database at all.
    if (!sql::exec(query, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {}, &detail))
        return openFailureText(failureCode(query), path);

    if (!sql::exec(query, QStringLiteral("PRAGMA user_version"), {}, &detail))
        return openFailureText(failureCode(query), path);
    if (!query.next())
        return QStringLiteral("Bu dosya bir KARVEN veritabanı değil:\n%1").arg(file);
    const int version = query.value(0).toInt();
    query.finish();
    if (version == 0)
        return QStringLiteral("Bu dosya bir KARVEN veritabanı değil:\n%1").arg(file);
    if (version >= 1 && version < Database::SchemaVersion) {
        const QString failure = upgradeSchema(db, version, file);
        if (!failure.isEmpty())
            return failure;
    } else if (version != Database::SchemaVersion) {
        return QStringLiteral("Veritabanının sürümü (%1) bu programın tanıdığı sürüm (%2) değil:\n%3")
            .arg(version)
            .arg(Database::SchemaVersion)
            .arg(file);
    }

    if (!sql::exec(query, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {}, &detail))
        return openFailureText(failureCode(query), path);
    QSet<QString> present;
    while (query.next())
        present.insert(asciiLower(query.value(0).toString()));
    const QList<TableColumns>& expected = expectedSchema();
    if (expected.isEmpty())
        return QStringLiteral("Programın veritabanı şeması okunamadı.");
    for (const TableColumns& table : expected) {
        if (!present.contains(asciiLower(table.table)))
            return QStringLiteral("Veritabanında %1 tablosu bulunamadı:\n%2").arg(table.table, file);
        if (!sql::exec(query, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table.table}, &detail))
            return openFailureText(failureCode(query), path);
        QSet<QString> columns;
        while (query.next())
            columns.insert(asciiLower(query.value(0).toString()));
        for (const QString& column : table.columns) {
            if (!columns.contains(asciiLower(column))) {
                return QStringLiteral("Veritabanında %1 tablosunun %2 sütunu bulunamadı:\n%3")
                    .arg(table.table, column, file);
            }
        }
    }

    // WAL keeps readers and the writer apart; FULL makes a committed sale survive a power cut.
    if (!sql::exec(query, QStringLiteral("PRAGMA journal_mode = WAL"), {}, &detail))
        return openFailureText(failureCode(query), path);
    if (!query.next() || query.value(0).toString().compare(u"wal", Qt::CaseInsensitive) != 0)
        return QStringLiteral("Veritabanı günlük kipi ayarlanamadı:\n%1").arg(file);
    if (!sql::exec(query, QStringLiteral("PRAGMA synchronous = FULL"), {}, &detail))
        return openFailureText(failureCode(query), path);
    // Reads straight from the file's pages in memory: a search looks rows up all over a large catalogue, and each
    // look-up would otherwise be a read call. Writes still go through the journal.
    if (!sql::exec(query, QStringLiteral("PRAGMA mmap_size = 1073741824"), {}, &detail))
        return openFailureText(failureCode(query), path);
    // A statement that fires triggers inside a transaction (every line of a posting) keeps a journal of its own,
    // and a search sorts its rows: both in memory, not in temporary files.
    if (!sql::exec(query, QStringLiteral("PRAGMA temp_store = MEMORY"), {}, &detail))
        return openFailureText(failureCode(query), path);
    // Products that other tools added or renamed get their name columns.
    QString failure;
    catchUpProductNameColumns(db, &failure);
    return failure;
}

// The name a connection is opened with: mode=rw, so a file removed meanwhile is reported, never created empty.
QString connectionUri(const QFileInfo& info)
{
    return QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
}

} // namespace

OpenResult Database::open(const QString& path, const QString& connectionName)
{
    close(connectionName);
    OpenResult result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.error = QStringLiteral("Veritabanı dosyası bulunamadı:\n%1").arg(shownPath(path));
        return result;
    }
    // One program per shop database: the lock is taken before anything reads the file.
    std::unique_ptr<SingleInstance> lock;
    if (connectionName == programConnectionName()) {
        lock = lockDatabase(path, &result.error, &result.inUse);
        if (!lock)
            return result;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(connectionUri(info));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            result.error = openFailureText(connectionFailureCode(db), path);
        else
            result.error = prepareConnection(db, path);
        if (result.ok())
            result.db = db;
        else
            db.close();
    }
    if (!result.ok()) {
        QSqlDatabase::removeDatabase(connectionName);
        dropLock(lock);
    } else if (lock) {
        programLock() = std::move(lock);
        setShopDatabasePath(path);
    }
    return result;
}

void Database::close(const QString& connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (connectionName == programConnectionName()) {
        programLock().reset();
        setShopDatabasePath(QString());
    }
}

QString Database::filePath(const QString& connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return QString();
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isOpen())
        return QString();
    return QUrl(db.databaseName().section(QLatin1Char('?'), 0, 0)).toLocalFile();
}

bool Database::switchTo(const QString& path, QString* error)
{
    QSqlDatabase db = connection();
    if (!db.isValid()) {
        const OpenResult opened = open(path);
        sql::setError(error, opened.error);
        return opened.ok();
    }

    // Another program's database is not even read; the lock of the file in use is kept when it is the same.
    std::unique_ptr<SingleInstance> lock;
    if (QFileInfo::exists(path) && (!programLock() || programLock()->lockFilePath() != lockPathOf(path))) {
        QString lockError;
        bool inUse = false;
        lock = lockDatabase(path, &lockError, &inUse);
        if (!lock) {
            sql::setError(error, lockError);
            return false;
        }
    }
    const QString probeName = programConnectionName() + QStringLiteral("-deneme");
    QString probeError;
    {
        const OpenResult probe = open(path, probeName);
        probeError = probe.error;
    }
    close(probeName);
    if (!probeError.isEmpty()) {
        dropLock(lock);
        sql::setError(error, probeError);
        return false;
    }

    // The same connection object is reopened, so copies of it held by stores follow it to the new file.
    const QString previousName = db.databaseName();
    const QString previousPath = filePath();
    db.close();
    db.setDatabaseName(connectionUri(QFileInfo(path)));
    QString failure;
    if (!db.open())
        failure = openFailureText(connectionFailureCode(db), path);
    else
        failure = prepareConnection(db, path);
    if (failure.isEmpty()) {
        if (lock)
            programLock() = std::move(lock);
        setShopDatabasePath(path);
        return true;
    }
    dropLock(lock);

    // The file changed between the check and the switch: go back to the one in use.
    db.close();
    db.setDatabaseName(previousName);
    if (!db.open() || !prepareConnection(db, previousPath).isEmpty())
        failure += QStringLiteral("\nÖnceki veritabanı da yeniden açılamadı:\n%1").arg(shownPath(previousPath));
    sql::setError(error, failure);
    return false;
}

} // namespace karven
