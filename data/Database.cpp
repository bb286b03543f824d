#include "data/Database.h"

#include "data/LikeMatch.h"
#include "data/NameSearch.h"
#include "data/SchemaUpgrade.h"
#include "data/Sql.h"
#include "platform/TurkishText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

#include <exception>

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

    QSqlQuery query(db);
    QString detail;
    // The first read finds out whether the file is an SQLite database at all.
    if (!sql::exec(query, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {}, &detail))
        return QStringLiteral("Bu dosya bir KARVEN veritabanı değil:\n%1").arg(file);

    if (!sql::exec(query, QStringLiteral("PRAGMA user_version"), {}, &detail) || !query.next())
        return QStringLiteral("Bu dosya bir KARVEN veritabanı değil:\n%1").arg(file);
    const int version = query.value(0).toInt();
    query.finish();
    if (version == 0)
        return QStringLiteral("Bu dosya bir KARVEN veritabanı değil:\n%1").arg(file);
    if (version == 1) {
        if (sqlite3_db_readonly(handle, "main") == 1)
            return QStringLiteral("Veritabanı dosyasına yazılamıyor:\n%1").arg(file);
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
        return detail;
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
            return detail;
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

    if (sqlite3_db_readonly(handle, "main") == 1)
        return QStringLiteral("Veritabanı dosyasına yazılamıyor:\n%1").arg(file);
    // WAL keeps readers and the writer apart; FULL makes a committed sale survive a power cut.
    if (!sql::exec(query, QStringLiteral("PRAGMA journal_mode = WAL"), {}, &detail) || !query.next() ||
        query.value(0).toString().compare(u"wal", Qt::CaseInsensitive) != 0) {
        return QStringLiteral("Veritabanı günlük kipi ayarlanamadı:\n%1\n%2").arg(file, detail);
    }
    if (!sql::exec(query, QStringLiteral("PRAGMA synchronous = FULL"), {}, &detail))
        return detail;
    // Reads straight from the file's pages in memory: a search looks rows up all over a large catalogue, and each
    // look-up would otherwise be a read call. Writes still go through the journal.
    if (!sql::exec(query, QStringLiteral("PRAGMA mmap_size = 1073741824"), {}, &detail))
        return detail;
    // A statement that fires triggers inside a transaction (every line of a posting) keeps a journal of its own,
    // and a search sorts its rows: both in memory, not in temporary files.
    if (!sql::exec(query, QStringLiteral("PRAGMA temp_store = MEMORY"), {}, &detail))
        return detail;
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
        sql::setError(error,
                      QStringLiteral("Veritabanı dosyası oluşturulamadı:\n%1\n%2").arg(file, empty.errorString()));
        return false;
    }
    empty.close();

    sqlite3* handle = nullptr;
    QString failure;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        failure = QString::fromUtf8(sqlite3_errmsg(handle));
    } else if (!registerTurkishText(handle)) {
        failure = QStringLiteral("Türkçe sıralama kuralı eklenemedi.");
    } else {
        const QByteArray all = "BEGIN IMMEDIATE;\n" + script.toUtf8() + "\nCOMMIT;";
        char* message = nullptr;
        if (sqlite3_exec(handle, all.constData(), nullptr, nullptr, &message) != SQLITE_OK ||
            sqlite3_exec(handle, "PRAGMA journal_mode = WAL", nullptr, nullptr, &message) != SQLITE_OK) {
            failure = QString::fromUtf8(message ? message : sqlite3_errmsg(handle));
        }
        sqlite3_free(message);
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
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(connectionUri(info));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            result.error = QStringLiteral("Veritabanı dosyası açılamadı:\n%1\n%2")
                               .arg(shownPath(path), db.lastError().databaseText());
        } else {
            result.error = prepareConnection(db, path);
        }
        if (result.ok())
            result.db = db;
        else
            db.close();
    }
    if (!result.ok())
        QSqlDatabase::removeDatabase(connectionName);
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
    const QString probeName = programConnectionName() + QStringLiteral("-deneme");
    QString probeError;
    {
        const OpenResult probe = open(path, probeName);
        probeError = probe.error;
    }
    close(probeName);
    if (!probeError.isEmpty()) {
        sql::setError(error, probeError);
        return false;
    }

    QSqlDatabase db = connection();
    if (!db.isValid()) {
        const OpenResult opened = open(path);
        sql::setError(error, opened.error);
        return opened.ok();
    }
    // The same connection object is reopened, so copies of it held by stores follow it to the new file.
    const QString previousName = db.databaseName();
    const QString previousPath = filePath();
    db.close();
    db.setDatabaseName(connectionUri(QFileInfo(path)));
    QString failure;
    if (!db.open())
        failure =
            QStringLiteral("Veritabanı dosyası açılamadı:\n%1\n%2").arg(shownPath(path), db.lastError().databaseText());
    else
        failure = prepareConnection(db, path);
    if (failure.isEmpty())
        return true;

    // The file changed between the check and the switch: go back to the one in use.
    db.close();
    db.setDatabaseName(previousName);
    if (!db.open() || !prepareConnection(db, previousPath).isEmpty())
        failure += QStringLiteral("\nÖnceki veritabanı da yeniden açılamadı:\n%1").arg(shownPath(previousPath));
    sql::setError(error, failure);
    return false;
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
    if (!run(outermost ? "BEGIN IMMEDIATE" : "SAVEPOINT karven")) {
        sql::setError(
            error,
            QStringLiteral("Veritabanı işlemi başlatılamadı: %1").arg(QString::fromUtf8(sqlite3_errmsg(handle))));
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
        workError =
            QStringLiteral("Veritabanı işlemi kaydedilemedi: %1").arg(QString::fromUtf8(sqlite3_errmsg(handle)));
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

} // namespace karven
