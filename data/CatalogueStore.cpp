/*
 * Reads the catalogue's small lists (groups, sizes and colours from Kategoriler, Bedenler and
 * Renkler), finds a group's number by its name, searches products by name or barcode and tells
 * whether any product exists. Each reader runs one query through sql::exec and collects its rows.
 * When the query fails, it returns what it has so far, which is an empty result.
 */
#include "data/CatalogueStore.h"

#include "data/NameSearch.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace karven {

QList<ProductGroup> CatalogueStore::groups(QString* error) const
{
    QList<ProductGroup> result;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // A failed query gives the same empty list as a table with no groups, so a caller has to look
    // at error to tell the two apart.
    if (!sql::exec(q, QStringLiteral("SELECT KategoriNo, KategoriAdi FROM Kategoriler ORDER BY KategoriNo"), {},
                   error)) {
        return result;
    }
    while (q.next())
        result << ProductGroup{q.value(0).toInt(), q.value(1).toString()};
    return result;
}

// Shared by the three name readers: it returns the first column of each row as text, in the order
// the given SQL sorts them.
QStringList CatalogueStore::names(const QString& sql, QString* error) const
{
    QStringList result;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!sql::exec(q, sql, {}, error))
        return result;
    while (q.next())
        result << q.value(0).toString();
    return result;
}

QStringList CatalogueStore::groupNames(QString* error) const
{
    return names(QStringLiteral("SELECT KategoriAdi FROM Kategoriler ORDER BY KategoriNo"), error);
}

QStringList CatalogueStore::sizeNames(QString* error) const
{
    return names(QStringLiteral("SELECT BedenAdi FROM Bedenler ORDER BY Beden_No"), error);
}

QStringList CatalogueStore::colourNames(QString* error) const
{
    return names(QStringLiteral("SELECT RenkAdi FROM Renkler ORDER BY Renk_No"), error);
}

std::optional<int> CatalogueStore::groupNumberByName(const QString& name, QString* error) const
{
    QSqlQuery q(m_db);
    // ORDER BY with LIMIT 1 picks the lowest KategoriNo when two groups share the name; both a
    // missing name and a failed query give nullopt.
    if (!sql::exec(q,
                   QStringLiteral("SELECT KategoriNo FROM Kategoriler WHERE KategoriAdi = ? ORDER BY KategoriNo "
                                  "LIMIT 1"),
                   {name}, error) ||
        !q.next()) {
        return std::nullopt;
    }
    return q.value(0).toInt();
}

QList<qint64> CatalogueStore::findProducts(ProductColumn column, const QString& text, int limit, QString* error) const
{
    const NameSearch names = NameSearch::products();
    names.prepare(m_db);
    // A name search takes its condition and order from NameSearch; a barcode search matches
    // SeriNumarasi with a LIKE pattern built from text.
    const sql::SqlCondition where =
        column == ProductColumn::Name
            ? names.condition(text)
            : sql::SqlCondition{sql::likeClause(QStringLiteral("SeriNumarasi")), {sql::likePattern(text)}};
    const QString order =
        column == ProductColumn::Name ? names.order() : QStringLiteral("SeriNumarasi COLLATE TURKCE, UrunNo");
    QList<qint64> found;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // The limit is bound as the last placeholder, after the condition's own values, so it must
    // stay at the end of the list.
    if (!sql::exec(q, QStringLiteral("SELECT UrunNo FROM Urunler WHERE %1 ORDER BY %2 LIMIT ?").arg(where.sql, order),
                   where.values + QVariantList{limit}, error)) {
        return found;
    }
    while (q.next())
        found << q.value(0).toLongLong();
    return found;
}

bool CatalogueStore::hasProducts(QString* error) const
{
    QSqlQuery q(m_db);
    // True only when the query runs and returns a row, so a failed query reads as an empty table.
    return sql::exec(q, QStringLiteral("SELECT 1 FROM Urunler LIMIT 1"), {}, error) && q.next();
}

} // namespace karven
