#include "data/SchemaUpgrade.h"

#include "data/DailyTotalsStore.h"
#include "data/Database.h"
#include "data/NameSearch.h"
#include "data/Sql.h"

#include <QSqlQuery>

#include <sqlite3.h>

namespace karven {

namespace {

bool execScript(const QSqlDatabase& db, const QString& script, QString* error)
{
    sqlite3* handle = sql::handle(db);
    char* message = nullptr;
    const QByteArray text = script.toUtf8();
    if (!handle || sqlite3_exec(handle, text.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        sql::setError(error, QString::fromUtf8(message ? message : (handle ? sqlite3_errmsg(handle) : "")));
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Version 1 ordered names by an index on the program's own collation, which other tools cannot read; version 2
// keeps a key and a lower-case form beside each name instead, and the per-day totals.
bool fromVersion1(const QSqlDatabase& db, QString* error)
{
    QSqlQuery q(db);
    for (const char* statement :
         {"DROP INDEX IF EXISTS Urunler_UrunAdi", "ALTER TABLE Urunler ADD COLUMN UrunAdiSira BLOB",
          "ALTER TABLE Urunler ADD COLUMN UrunAdiArama TEXT"}) {
        if (!sql::exec(q, QString::fromLatin1(statement), {}, error))
            return false;
    }
    // The columns first, then the index over them in one pass.
    return writeAllProductNameColumns(db, error) && execScript(db, Database::derivedSchemaScript(), error) &&
           sql::exec(q, QStringLiteral("INSERT INTO UrunAdiDizini (UrunAdiDizini) VALUES ('rebuild')"), {}, error) &&
           DailyTotalsStore(db).rebuild(error);
}

} // namespace

QString upgradeSchema(const QSqlDatabase& db, int version, const QString& file)
{
    QString failure;
    const bool ok = Database::transaction(
        db,
        [&](QString* error) {
            if (version == 1 && !fromVersion1(db, error))
                return false;
            QSqlQuery q(db);
            return sql::exec(q, QStringLiteral("PRAGMA user_version = %1").arg(Database::SchemaVersion), {}, error);
        },
        &failure);
    if (ok)
        return QString();
    return QStringLiteral("Veritabanı bu programın sürümüne getirilemedi:\n%1\n%2").arg(file, failure);
}

} // namespace karven
