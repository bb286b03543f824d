/*
 * Builds a new shop database from the two schema scripts compiled into the program's resources.
 * schemaScript joins the table and derived scripts, and is empty when either cannot be read.
 * create refuses any existing path, makes the empty file itself, then opens it with SQLite,
 * registers the Turkish text functions, runs the whole script in one immediate transaction and
 * switches the file to write-ahead logging. Any failure after the file is made removes the file
 * and its side files and puts the reason in error.
 */
#include "data/Database.h"

#include "data/DatabaseFiles.h"
#include "data/Sql.h"
#include "data/TurkishSqlFunctions.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

// Resources of a static library are registered by hand.
static void initSchemaResource()
{
    Q_INIT_RESOURCE(schema);
}

namespace karven {

namespace {

QString resourceText(const QString& name)
{
    initSchemaResource();
    QFile file(QStringLiteral(":/karven/") + name);
    // A resource that cannot be opened comes back empty, which the callers take as an unreadable
    // schema.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString Database::schemaScript()
{
    const QString tables = tablesSchemaScript();
    const QString derived = derivedSchemaScript();
    // Either part missing makes the whole script empty, so create never builds half a schema.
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
    // isSymLink catches a dangling link, which exists() reports as absent because it follows the
    // link.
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
        // A folder that cannot be written gets its own message; otherwise the file is named.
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
        // The script runs inside one transaction: a failing statement leaves it uncommitted, and
        // the file is removed below anyway.
        const QByteArray all = "BEGIN IMMEDIATE;\n" + script.toUtf8() + "\nCOMMIT;";
        if (sqlite3_exec(handle, all.constData(), nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(handle, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            failure = failed(sqlite3_extended_errcode(handle));
        }
    }
    // Reached on every path, including a failed open, which may still hand back a handle.
    sqlite3_close(handle);
    if (!failure.isEmpty()) {
        // The file was made by this call, so removing it and its side files takes back nothing of
        // the user's.
        removeFileSet(path);
        sql::setError(error, QStringLiteral("Veritabanı oluşturulamadı:\n%1\n%2").arg(file, failure));
        return false;
    }
    return true;
}

} // namespace karven
