#include "data/Database.h"

#include "data/Sql.h"

#include <sqlite3.h>

#include <exception>

namespace karven {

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

} // namespace karven
