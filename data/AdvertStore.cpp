/*
 * Keeps the advert picture paths in the REKLAM table. replaceAll swaps the whole list inside one
 * transaction, clear empties it, and paths reads the list back ordered by ResimNo.
 */
#include "data/AdvertStore.h"

#include "data/Database.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace karven {

bool AdvertStore::replaceAll(const QStringList& paths, QString* error)
{
    // Every length is checked before the transaction opens, so one path that is too long stops the
    // call before any row is deleted.
    for (const QString& path : paths) {
        if (!sql::checkLength(path, MaxPathLength, QStringLiteral("Reklam resminin konumu"), error))
            return false;
    }
    return Database::transaction(
        m_db,
        [&](QString* failure) {
            QSqlQuery q(m_db);
            // A single query object serves the delete and every insert inside the transaction.
            if (!sql::exec(q, QStringLiteral("DELETE FROM REKLAM"), {}, failure))
                return false;
            for (const QString& path : paths) {
                if (!sql::exec(q, QStringLiteral("INSERT INTO REKLAM (ResimKonum) VALUES (?)"), {path}, failure))
                    return false;
            }
            return true;
        },
        error);
}

bool AdvertStore::clear(QString* error)
{
    QSqlQuery q(m_db);
    // clear is a single statement run outside any transaction.
    return sql::exec(q, QStringLiteral("DELETE FROM REKLAM"), {}, error);
}

QStringList AdvertStore::paths(QString* error) const
{
    QStringList result;
    QSqlQuery q(m_db);
    if (!sql::exec(q, QStringLiteral("SELECT ResimKonum FROM REKLAM ORDER BY ResimNo"), {}, error))
        return result;
    while (q.next())
        result << q.value(0).toString();
    return result;
}

} // namespace karven
