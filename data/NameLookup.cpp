/*
 * Finds the one first name that contains a typed text. NameSearch supplies the table, name column,
 * condition and order, so the lookup matches and orders names as the lists do.
 */
#include "data/NameLookup.h"

#include "data/Sql.h"

#include <QSqlQuery>

namespace karven {

std::optional<QString> NameLookup::first(const NameSearch& names, const QString& text, QString* error) const
{
    // This runs before the condition is built, so for products the stored name columns are brought
    // up to date before the search reads them.
    names.prepare(m_db);
    const sql::SqlCondition where = names.condition(text, sql::NameMatch::Contains);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!sql::exec(q,
                   QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                       .arg(names.nameColumn(), names.table(), where.sql, names.order()),
                   where.values, error) ||
        !q.next()) {
        return std::nullopt;
    }
    return q.value(0).toString();
}

std::optional<QString> NameLookup::firstProductName(const QString& text, QString* error) const
{
    return first(NameSearch::products(), text, error);
}

std::optional<QString> NameLookup::firstCustomerName(const QString& text, QString* error) const
{
    return first(NameSearch::customers(), text, error);
}

} // namespace karven
