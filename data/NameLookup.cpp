#include "data/NameLookup.h"

#include "data/Sql.h"

#include <QSqlQuery>

namespace karven {

std::optional<QString> NameLookup::first(const QString& table, const QString& column, const QString& key,
                                         const QString& text, QString* error) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!sql::exec(q,
                   QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1 COLLATE TURKCE, %4 LIMIT 1")
                       .arg(column, table, sql::likeClause(column), key),
                   {sql::likePattern(text, sql::NameMatch::Contains)}, error) ||
        !q.next()) {
        return std::nullopt;
    }
    return q.value(0).toString();
}

std::optional<QString> NameLookup::firstProductName(const QString& text, QString* error) const
{
    return first(QStringLiteral("Urunler"), QStringLiteral("UrunAdi"), QStringLiteral("UrunNo"), text, error);
}

std::optional<QString> NameLookup::firstCustomerName(const QString& text, QString* error) const
{
    return first(QStringLiteral("Musteriler"), QStringLiteral("AdiSoyadi"), QStringLiteral("MusteriNo"), text, error);
}

} // namespace karven
