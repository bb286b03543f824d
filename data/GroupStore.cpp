/*
 * Reads and updates the free-price settings of the rows of Kategoriler. Every read goes through
 * list, which puts an optional WHERE text into one fixed SELECT ordered by KategoriNo and turns
 * each row into a FreePriceGroup. Every write goes through write, which sets one named column of
 * one group and fails unless exactly one row changed.
 */
#include "data/GroupStore.h"

#include "data/Sql.h"

#include <QSqlQuery>

namespace karven {

QList<FreePriceGroup> GroupStore::list(const QString& where, const QVariantList& values, QString* error) const
{
    QList<FreePriceGroup> result;
    QSqlQuery q(m_db);
    // The rows are read once from start to end, so the query need not keep the rows already
    // passed.
    q.setForwardOnly(true);
    if (!sql::exec(q,
                   QStringLiteral("SELECT KategoriNo, KategoriAdi, FiyatlaSat, Kar FROM Kategoriler %1 "
                                  "ORDER BY KategoriNo")
                       .arg(where),
                   values, error)) {
        return result;
    }
    while (q.next()) {
        FreePriceGroup g;
        g.KategoriNo = q.value(0).toLongLong();
        g.KategoriAdi = q.value(1).toString();
        // A NULL FiyatlaSat stays nullopt instead of reading as 0, so a group with no setting and
        // a group set to 0 stay apart.
        if (!q.value(2).isNull())
            g.FiyatlaSat = q.value(2).toInt();
        g.Kar = sql::readOptionalMoney(q.value(3));
        result << g;
    }
    return result;
}

QList<FreePriceGroup> GroupStore::all(QString* error) const
{
    return list(QString(), {}, error);
}

QList<FreePriceGroup> GroupStore::freePriceGroups(QString* error) const
{
    return list(QStringLiteral("WHERE FiyatlaSat = 1"), {}, error);
}

std::optional<FreePriceGroup> GroupStore::byId(qint64 kategoriNo, QString* error) const
{
    // The first matching row is returned; a failed read gives an empty list and so nullopt as
    // well.
    const QList<FreePriceGroup> found = list(QStringLiteral("WHERE KategoriNo = ?"), {kategoriNo}, error);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

bool GroupStore::write(const QString& column, qint64 kategoriNo, const QVariant& value, QString* error)
{
    QSqlQuery q(m_db);
    // The column name is put into the statement text, since SQL binds only values. Only the fixed
    // names given by setFiyatlaSat and setKar reach it.
    if (!sql::exec(q, QStringLiteral("UPDATE Kategoriler SET %1 = ? WHERE KategoriNo = ?").arg(column),
                   {value, kategoriNo}, error)) {
        return false;
    }
    // An update of a missing KategoriNo changes no row and would otherwise pass as success.
    if (q.numRowsAffected() != 1) {
        sql::setError(error, QStringLiteral("Grup bulunamadı."));
        return false;
    }
    return true;
}

bool GroupStore::setFiyatlaSat(qint64 kategoriNo, std::optional<int> value, QString* error)
{
    return write(QStringLiteral("FiyatlaSat"), kategoriNo,
                 value ? QVariant(*value) : QVariant(QMetaType::fromType<int>()), error);
}

bool GroupStore::setKar(qint64 kategoriNo, std::optional<Currency> value, QString* error)
{
    return write(QStringLiteral("Kar"), kategoriNo, sql::money(value), error);
}

} // namespace karven
