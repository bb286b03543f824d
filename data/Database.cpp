#include "data/Database.h"

#include "data/LikeMatch.h"
#include "data/NameSearch.h"
#include "data/SchemaUpgrade.h"
#include "data/Sql.h"
#include "platform/ShopDatabaseFiles.h"
#include "platform/SingleInstance.h"
#include "platform/TurkishText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUrl>

#include <sqlite3.h>

#include <cstdio>
#include <exception>
#include <memory>

// Resources of a static library are registered by hand.
static void initSchemaResource()
{
    Q_INIT_RESOURCE(schema);
}

namespace karven {

namespace {

struct TableColumns
{
    QString table;
    QStringList columns;
};

QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Whether a file can be made in folder: SQLite keeps its side files ("-wal", "-shm") beside the database.
// Tried rather than judged from the permissions, which a read-only mount or an ACL do not show.
bool folderWritable(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".karven-XXXXXX")));
    return probe.open();
}

QString folderNotWritableText(const QString& path)
{
    return QStringLiteral("Veritabanının klasörüne yazılamıyor:\n%1\nProgram veritabanının yanında geçici "
                          "dosyalar oluşturur; klasörün yazma iznini kontrol ediniz.")
        .arg(shownPath(QFileInfo(path).absolutePath()));
}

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

// The lock beside the program's database, held while the program's connection is open on it.
std::unique_ptr<SingleInstance>& programLock()
{
    static std::unique_ptr<SingleInstance> lock;
    return lock;
}

QString lockPathOf(const QString& databasePath)
{
    const QFileInfo info(databasePath);
    const QString canonical = info.canonicalFilePath();
    return (canonical.isEmpty() ? info.absoluteFilePath() : canonical) + QStringLiteral(".lock");
}

// Takes the lock beside path; null with the Turkish text, and *inUse when another program holds it.
std::unique_ptr<SingleInstance> lockDatabase(const QString& path, QString* error, bool* inUse)
{
    auto lock = std::make_unique<SingleInstance>(lockPathOf(path));
    switch (lock->lock()) {
    case SingleInstance::Result::Locked:
        return lock;
    case SingleInstance::Result::Busy:
        *inUse = true;
        *error = QStringLiteral("Bu veritabanını başka bir KARVEN kullanıyor:\n%1").arg(shownPath(path));
        return nullptr;
    case SingleInstance::Result::Unavailable:
        break;
    }
    *error = folderNotWritableText(path);
    return nullptr;
}

// Lets go of a lock taken for a file that then failed; a lock file made only for it goes too.
void dropLock(std::unique_ptr<SingleInstance>& lock)
{
    if (lock && lock->createdFile())
        QFile::remove(lock->lockFilePath());
    lock.reset();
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

QString textArgument(sqlite3_value* value)
{
    const void* data = sqlite3_value_text16(value);
    const int bytes = sqlite3_value_bytes16(value);
    return QString(static_cast<const QChar*>(data), bytes / 2);
}

// like(pattern, text[, escape]): what "text LIKE pattern [ESCAPE e]" calls. The compiled pattern is kept with
// the statement for as long as its pattern stays the same (SQLite's auxiliary data), so each row only folds its
// own text.
void turkishLike(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    const auto* kept = static_cast<const sqltext::LikePattern*>(sqlite3_get_auxdata(context, 0));
    if (argc == 3 && kept && !sqlite3_get_auxdata(context, 2))
        kept = nullptr; // the escape is no longer the one the pattern was compiled with
    const void* data = sqlite3_value_text16(argv[1]);
    const QStringView text(static_cast<const QChar*>(data), sqlite3_value_bytes16(argv[1]) / 2);
    if (kept) {
        sqlite3_result_int(context, kept->matches(text) ? 1 : 0);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        const std::u32string e = textArgument(argv[2]).toStdU32String();
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.front();
    }
    auto* pattern = new sqltext::LikePattern(textArgument(argv[0]), escape);
    sqlite3_result_int(context, pattern->matches(text) ? 1 : 0);
    // SQLite may drop the data at once; the pattern is not used after this.
    if (argc == 3)
        sqlite3_set_auxdata(context, 2, reinterpret_cast<void*>(1), nullptr);
    sqlite3_set_auxdata(context, 0, pattern, [](void* p) { delete static_cast<sqltext::LikePattern*>(p); });
}

int turkishCollation(void*, int aBytes, const void* a, int bBytes, const void* b)
{
    return turkishCompare(QString::fromRawData(static_cast<const QChar*>(a), aBytes / 2),
                          QString::fromRawData(static_cast<const QChar*>(b), bBytes / 2));
}

bool registerTurkishText(sqlite3* handle)
{
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    return sqlite3_create_function_v2(handle, "like", 2, flags, nullptr, turkishLike, nullptr, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_function_v2(handle, "like", 3, flags, nullptr, turkishLike, nullptr, nullptr, nullptr) ==
               SQLITE_OK &&
           sqlite3_create_collation_v2(handle, "TURKCE", SQLITE_UTF16, nullptr, turkishCollation, nullptr) == SQLITE_OK;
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
    if (version == 1) {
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

// Copies every page of source into dest; busy pages (a write of this program in progress) are waited for.
int copyPages(sqlite3* source, sqlite3* dest)
{
    sqlite3_backup* run = sqlite3_backup_init(dest, "main", source, "main");
    if (!run)
        return sqlite3_errcode(dest);
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < 100; ++attempt) {
        rc = sqlite3_backup_step(run, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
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

void removeFileSet(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

namespace {

QString resourceText(const QString& name)
{
    initSchemaResource();
    QFile file(QStringLiteral(":/karven/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString Database::schemaScript()
{
    const QString tables = tablesSchemaScript();
    const QString derived = derivedSchemaScript();
    if (tables.isEmpty() || derived.isEmpty())
        return QString();
    return tables + QLatin1Char('\n') + derived;
}

QString Database::tablesSchemaScript()
{
    return resourceText(QStringLiteral("schema.sql"));
}

QString Database::derivedSchemaScript()
{
    return resourceText(QStringLiteral("schema-derived.sql"));
}

bool Database::create(const QString& path, QString* error)
{
    const QString file = shownPath(path);
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        sql::setError(error, QStringLiteral("Bu dosya zaten var, üzerine yazılmaz:\n%1").arg(file));
        return false;
    }
    const QString script = schemaScript();
    if (script.isEmpty()) {
        sql::setError(error, QStringLiteral("Programın veritabanı şeması okunamadı."));
        return false;
    }
    // NewOnly: a file that appeared since the check above is not taken over either.
    QFile empty(path);
    if (!empty.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        sql::logFailure(QStringLiteral("create"), -1, empty.errorString());
        sql::setError(error, folderWritable(info.absolutePath())
                                 ? QStringLiteral("Veritabanı dosyası oluşturulamadı:\n%1").arg(file)
                                 : folderNotWritableText(path));
        return false;
    }
    empty.close();

    sqlite3* handle = nullptr;
    QString failure;
    const auto failed = [&handle](int code) {
        sql::logFailure(QStringLiteral("create"), code, QString::fromUtf8(sqlite3_errmsg(handle)));
        return sql::resultCodeText(code);
    };
    if (const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
        code != SQLITE_OK) {
        failure = failed(code);
    } else if (!registerTurkishText(handle)) {
        failure = QStringLiteral("Türkçe sıralama kuralı eklenemedi.");
    } else {
        const QByteArray all = "BEGIN IMMEDIATE;\n" + script.toUtf8() + "\nCOMMIT;";
        if (sqlite3_exec(handle, all.constData(), nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(handle, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            failure = failed(sqlite3_extended_errcode(handle));
        }
    }
    sqlite3_close(handle);
    if (!failure.isEmpty()) {
        removeFileSet(path);
        sql::setError(error, QStringLiteral("Veritabanı oluşturulamadı:\n%1\n%2").arg(file, failure));
        return false;
    }
    return true;
}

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

bool Database::backup(const QSqlDatabase& db, const QString& target, QString* error)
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

    QTemporaryFile copy(targetInfo.absoluteDir().filePath(QStringLiteral(".yedek-XXXXXX")));
    if (!copy.open()) {
        sql::setError(error, QStringLiteral("Yedek dosyası oluşturulamadı:\n%1\n%2").arg(shown, copy.errorString()));
        return false;
    }
    copy.close();
    const QByteArray copyPath = QFile::encodeName(copy.fileName());

    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(copyPath.constData(), &dest, SQLITE_OPEN_READWRITE, nullptr);
    // The check reads the name index in Turkish order.
    if (rc == SQLITE_OK && !registerTurkishText(dest))
        rc = SQLITE_ERROR;
    if (rc == SQLITE_OK)
        rc = copyPages(source, dest);
    // One self-contained file: the copy keeps no write-ahead log of its own.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(dest, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = checkCopy(dest, userVersion(source));
    const int closed = sqlite3_close(dest);
    if (rc == SQLITE_OK)
        rc = closed;
    if (rc == SQLITE_OK && std::rename(copyPath.constData(), QFile::encodeName(targetInfo.absoluteFilePath())) != 0)
        rc = SQLITE_CANTOPEN;
    if (rc != SQLITE_OK) {
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(copy.fileName() + QLatin1String(suffix));
        sql::setError(error, QStringLiteral("Veritabanı yedeklenemedi:\n%1\n%2").arg(shown, fileFailureText(rc)));
        return false;
    }
    return true;
}

bool Database::transaction(const QSqlDatabase& db, const std::function<bool(QString* error)>& work, QString* error)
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
    QString workError;
    bool ok = false;
    try {
        ok = work(&workError);
    } catch (const std::exception& e) {
        workError = QStringLiteral("Beklenmeyen hata: %1").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        workError = QStringLiteral("Beklenmeyen hata.");
    }
    if (ok) {
        if (run(outermost ? "COMMIT" : "RELEASE karven"))
            return true;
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

QString Database::quickCheck(const QString& path, const std::atomic<bool>* cancel)
{
    sqlite3* handle = nullptr;
    QStringList problems;
    int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    if (code == SQLITE_OK && registerTurkishText(handle)) {
        sqlite3_busy_timeout(handle, 5000);
        if (cancel) {
            sqlite3_progress_handler(
                handle, 1000, [](void* flag) { return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0; },
                const_cast<std::atomic<bool>*>(cancel));
        }
        sqlite3_stmt* statement = nullptr;
        code = sqlite3_prepare_v2(handle, "PRAGMA quick_check(20)", -1, &statement, nullptr);
        while (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
            const QString line = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            if (line != QLatin1String("ok"))
                problems << line;
            code = SQLITE_OK;
        }
        sqlite3_finalize(statement);
    }
    const int primary = code & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        problems << QString::fromUtf8(sqlite3_errmsg(handle));
    else if (code != SQLITE_DONE && code != SQLITE_OK)
        sql::logFailure(QStringLiteral("quick_check"), code, QString::fromUtf8(sqlite3_errmsg(handle)));
    sqlite3_close(handle);
    if (problems.isEmpty())
        return QString();
    sql::logFailure(QStringLiteral("quick_check"), SQLITE_CORRUPT, problems.join(QLatin1String("; ")));
    return QStringLiteral("Veritabanı dosyasında hasar bulundu:\n%1\nProgramı kapatıp son yedeğinizi bu dosyanın "
                          "yerine kopyalayarak geri yükleyiniz; hasarlı dosyayı silmeyip saklayınız.")
        .arg(shownPath(path));
}

} // namespace karven
