#include "data/SchemaUpgrade.h"

#include "data/DailyTotalsStore.h"
#include "data/Database.h"
#include "data/NameSearch.h"
#include "data/Sql.h"
#include "platform/Settings.h"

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

// The statements of a script, each without the comments and blanks before it.
QList<QByteArray> statements(const QByteArray& script)
{
    QList<QByteArray> out;
    qsizetype start = 0;
    for (qsizetype semicolon = script.indexOf(';'); semicolon >= 0; semicolon = script.indexOf(';', semicolon + 1)) {
        QByteArray text = script.mid(start, semicolon + 1 - start);
        // A semicolon inside a trigger's body or a string does not end the statement.
        if (!sqlite3_complete(text.constData()))
            continue;
        start = semicolon + 1;
        text = text.trimmed();
        while (text.startsWith("--")) {
            const qsizetype end = text.indexOf('\n');
            text = end < 0 ? QByteArray() : text.mid(end + 1).trimmed();
        }
        out << text;
    }
    return out;
}

// Runs the CREATE statements of data/schema.sql whose table or index the file lacks: files of version 1 were
// made by programs that knew fewer tables than schema.sql now holds.
bool createMissingTables(const QSqlDatabase& db, QString* error)
{
    sqlite3* handle = sql::handle(db);
    if (!handle)
        return false;
    for (const QByteArray& text : statements(Database::tablesSchemaScript().toUtf8())) {
        if (!text.startsWith("CREATE"))
            continue;
        sqlite3_stmt* statement = nullptr;
        // An object the file has already is refused here ("already exists"), and left alone.
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
            continue;
        const int stepped = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (stepped != SQLITE_DONE) {
            sql::setError(error, QString::fromUtf8(sqlite3_errmsg(handle)));
            return false;
        }
    }
    return true;
}

// Version 1 ordered names by an index on the program's own collation, which other tools cannot read; version 2
// keeps a key and a lower-case form beside each name instead, and the per-day totals.
bool fromVersion1(const QSqlDatabase& db, QString* error)
{
    if (!createMissingTables(db, error))
        return false;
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

// Version 3 keeps the question of the last bulk price change beside its rows. Until then it lived only in the
// settings: a change still waiting there keeps its undo.
bool fromVersion2(const QSqlDatabase& db, QString* error)
{
    QSqlQuery q(db);
    if (!sql::exec(q,
                   QStringLiteral("CREATE TABLE IF NOT EXISTS FiyatDegisikligiKaydi (KayitNo INTEGER PRIMARY KEY "
                                  "CHECK (KayitNo = 1), Kapsam TEXT NOT NULL, Oran TEXT NOT NULL)"),
                   {}, error)) {
        return false;
    }
    const QString scope = settings::PriceUndoScope.value();
    if (scope.isEmpty())
        return true;
    return sql::exec(q,
                     QStringLiteral("INSERT OR REPLACE INTO FiyatDegisikligiKaydi (KayitNo, Kapsam, Oran) "
                                    "SELECT 1, ?, ? WHERE EXISTS (SELECT 1 FROM FiyatDegisikligi)"),
                     {scope, settings::PriceUndoRate.value()}, error);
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
            if (version <= 2 && !fromVersion2(db, error))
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
