/*
 * Reads and writes the quick-sale button columns of Urunler products. Every row read goes through
 * readAll, which appends a condition to one shared SELECT and orders by UrunNo, so the single-row
 * reads take the lowest-numbered match. write checks the three text lengths before one UPDATE and
 * treats an update that touched no row as a missing product.
 */
#include "data/QuickSaleButtonStore.h"

#include "data/Sql.h"

#include <QSqlQuery>

namespace karven {

namespace {

// The column order is the one readFields reads by index 0..3, and a caller's condition is appended
// straight after "WHERE ".
const QString Select = QStringLiteral("SELECT UrunNo, HIZLIBUTON_NO, URUN_RESIM, BUTON_RENK FROM Urunler WHERE ");

ButtonFields readFields(const QSqlQuery& q)
{
    // The braced values follow the member order of ButtonFields: UrunNo, HIZLIBUTON_NO,
    // URUN_RESIM, BUTON_RENK.
    return {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

QList<ButtonFields> readAll(const QSqlDatabase& db, const QString& where, const QVariantList& values, QString* error)
{
    QSqlQuery q(db);
    QList<ButtonFields> rows;
    // A failed query returns the same empty list as no match, so only error tells the two apart.
    if (!sql::exec(q, Select + where + QStringLiteral(" ORDER BY UrunNo"), values, error))
        return rows;
    while (q.next())
        rows.append(readFields(q));
    return rows;
}

} // namespace

std::optional<ButtonFields> QuickSaleButtonStore::byId(qint64 urunNo, QString* error) const
{
    const QList<ButtonFields> rows = readAll(m_db, QStringLiteral("UrunNo = ?"), {urunNo}, error);
    // Only the first row is kept; ordered by UrunNo, that is the lowest number when several match.
    return rows.isEmpty() ? std::nullopt : std::optional(rows.first());
}

std::optional<ButtonFields> QuickSaleButtonStore::onButton(const QString& number, QString* error) const
{
    // The condition of the unique index, so that the index serves it.
    const QList<ButtonFields> rows =
        readAll(m_db, QStringLiteral("HIZLIBUTON_NO = ? AND HIZLIBUTON_NO <> ''"), {number}, error);
    return rows.isEmpty() ? std::nullopt : std::optional(rows.first());
}

QList<ButtonFields> QuickSaleButtonStore::picturesNamed(const QString& fileName, QString* error) const
{
    // The file name reaches the query as a bound value, not as part of the SQL text.
    return readAll(m_db, sql::likeClause(QStringLiteral("URUN_RESIM")), {sql::likePattern(fileName)}, error);
}

QStringList QuickSaleButtonStore::picturePaths(QString* error) const
{
    QSqlQuery q(m_db);
    QStringList paths;
    // DISTINCT gives each path once, and the condition drops empty and NULL pictures alike.
    if (!sql::exec(q, QStringLiteral("SELECT DISTINCT URUN_RESIM FROM Urunler WHERE URUN_RESIM <> ''"), {}, error))
        return paths;
    while (q.next())
        paths.append(q.value(0).toString());
    return paths;
}

bool QuickSaleButtonStore::write(const ButtonFields& fields, QString* error)
{
    // The checks run in order and stop at the first too-long column, so nothing is written and
    // error names only that column.
    if (!sql::checkLength(fields.HIZLIBUTON_NO, 255, QStringLiteral("Hızlı buton numarası"), error) ||
        !sql::checkLength(fields.URUN_RESIM, 255, QStringLiteral("Ürün resmi"), error) ||
        !sql::checkLength(fields.BUTON_RENK, 255, QStringLiteral("Buton rengi"), error)) {
        return false;
    }
    QSqlQuery q(m_db);
    // A null URUN_RESIM is sent as the empty literal because a null QString binds as SQL NULL; the
    // other two columns are bound as they come.
    if (!sql::exec(q,
                   QStringLiteral("UPDATE Urunler SET HIZLIBUTON_NO = ?, URUN_RESIM = ?, BUTON_RENK = ? "
                                  "WHERE UrunNo = ?"),
                   {fields.HIZLIBUTON_NO, fields.URUN_RESIM.isNull() ? QStringLiteral("") : fields.URUN_RESIM,
                    fields.BUTON_RENK, fields.UrunNo},
                   error)) {
        return false;
    }
    // An unknown UrunNo updates 0 rows, so the product is reported missing by its number, e.g.
    // "Ürün No 12".
    if (q.numRowsAffected() != 1) {
        sql::setError(error, QStringLiteral("Ürün bulunamadı (Ürün No %1).").arg(fields.UrunNo));
        return false;
    }
    return true;
}

} // namespace karven
