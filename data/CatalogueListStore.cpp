/*
 * Maintains three catalogue name lists, product groups, sizes and colours, each in its own table.
 * One store serves all three by picking the table, key column, name column and the Urunler column
 * that holds a copy of the name. Lookups find entries by typed prefix or by key, and groups also
 * carry a VAT rate. Renames and removals run in a transaction and keep Urunler in step with the
 * list: a rename rewrites the products' copy of the old name unless another entry still bears it,
 * and a removal is refused while any product uses the entry. Outcome tells a missing entry, an
 * entry in use and a failure apart.
 */
#include "data/CatalogueListStore.h"

#include "data/Database.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace karven {

namespace {

// Holds the names of one list's table and columns, which are filled into the query texts.
struct ListTable
{
    QString table;
    QString key;
    QString name;
    QString productColumn; // the product's copy of the name
};

// Colours is reached after the switch, and so is any other value of list.
const ListTable& tableOf(CatalogueList list)
{
    // Built once, at the first call, so the returned reference stays valid.
    static const ListTable groups{QStringLiteral("Kategoriler"), QStringLiteral("KategoriNo"),
                                  QStringLiteral("KategoriAdi"), QStringLiteral("GrupAdi")};
    static const ListTable sizes{QStringLiteral("Bedenler"), QStringLiteral("Beden_No"), QStringLiteral("BedenAdi"),
                                 QStringLiteral("beden")};
    static const ListTable colours{QStringLiteral("Renkler"), QStringLiteral("Renk_No"), QStringLiteral("RenkAdi"),
                                   QStringLiteral("renk")};
    switch (list) {
    case CatalogueList::Groups:
        return groups;
    case CatalogueList::Sizes:
        return sizes;
    case CatalogueList::Colours:
        break;
    }
    return colours;
}

// The name without regard to Turkish letter case, "%" and "_" literal.
QString sameName(const QString& column)
{
    return sql::likeClause(column);
}

// The bound value for each sameName clause below, matched against the whole name.
QVariant namePattern(const QString& name)
{
    return sql::likePattern(name, sql::NameMatch::Whole);
}

} // namespace

QList<CatalogueEntry> CatalogueListStore::startingWith(const QString& typed, QString* error) const
{
    const ListTable& t = tableOf(m_list);
    const bool groups = m_list == CatalogueList::Groups;
    QList<CatalogueEntry> entries;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // The typed text followed by "%" finds names that start with it. Results sort by name in the
    // TURKCE collation, then by key, and groups read KategoriKDVorani as a third column.
    if (!sql::exec(q,
                   QStringLiteral("SELECT %1, %2%3 FROM %4 WHERE %2 LIKE ? ORDER BY %2 COLLATE TURKCE, %1")
                       .arg(t.key, t.name, groups ? QStringLiteral(", KategoriKDVorani") : QString(), t.table),
                   {typed + u'%'}, error)) {
        return entries;
    }
    while (q.next()) {
        // vatRate stays nullopt for sizes and colours.
        CatalogueEntry entry{q.value(0).toLongLong(), q.value(1).toString(), std::nullopt};
        if (groups)
            entry.vatRate = sql::readOptionalMoney(q.value(2));
        entries << entry;
    }
    return entries;
}

// Returns nullopt both when the query fails and when no row has this key. Only the first case sets
// error, and change and remove rely on that to tell the two apart.
std::optional<CatalogueEntry> CatalogueListStore::byKey(qint64 key, QString* error) const
{
    const ListTable& t = tableOf(m_list);
    const bool groups = m_list == CatalogueList::Groups;
    QSqlQuery q(m_db);
    if (!sql::exec(q,
                   QStringLiteral("SELECT %1, %2%3 FROM %4 WHERE %1 = ?")
                       .arg(t.key, t.name, groups ? QStringLiteral(", KategoriKDVorani") : QString(), t.table),
                   {key}, error) ||
        !q.next()) {
        return std::nullopt;
    }
    CatalogueEntry entry{q.value(0).toLongLong(), q.value(1).toString(), std::nullopt};
    if (groups)
        entry.vatRate = sql::readOptionalMoney(q.value(2));
    return entry;
}

bool CatalogueListStore::nameTaken(const QString& name, qint64 exceptKey, QString* error) const
{
    const ListTable& t = tableOf(m_list);
    QSqlQuery q(m_db);
    // True only when the query ran and found a row other than exceptKey with the same name; a
    // failed query gives false with error set.
    return sql::exec(
               q, QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND %3 <> ? LIMIT 1").arg(t.table, sameName(t.name), t.key),
               {namePattern(name), exceptKey}, error) &&
           q.next();
}

// Counts the products whose copy of the name matches the entry's name, and for groups also those
// with its KategoriNo. A missing entry gives nullopt with error unset.
std::optional<int> CatalogueListStore::productsUsing(qint64 key, QString* error) const
{
    const std::optional<CatalogueEntry> entry = byKey(key, error);
    if (!entry)
        return std::nullopt;
    const ListTable& t = tableOf(m_list);
    QString where = sameName(t.productColumn);
    QVariantList values{namePattern(entry->name)};
    if (m_list == CatalogueList::Groups) {
        where = QStringLiteral("KategoriNo = ? OR ") + where;
        // Prepended so that the key binds the first placeholder, KategoriNo = ?, ahead of the name
        // pattern.
        values.prepend(key);
    }
    QSqlQuery q(m_db);
    if (!sql::exec(q, QStringLiteral("SELECT COUNT(*) FROM Urunler WHERE %1").arg(where), values, error) || !q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

bool CatalogueListStore::add(CatalogueEntry& entry, QString* error)
{
    if (!sql::checkLength(entry.name, NameLength, QStringLiteral("Ad"), error))
        return false;
    const ListTable& t = tableOf(m_list);
    QSqlQuery q(m_db);
    // Groups also write the VAT rate; sizes and colours write only the name.
    const bool ok =
        m_list == CatalogueList::Groups
            ? sql::exec(q, QStringLiteral("INSERT INTO Kategoriler (KategoriAdi, KategoriKDVorani) VALUES (?, ?)"),
                        {entry.name, sql::money(entry.vatRate)}, error)
            : sql::exec(q, QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(t.table, t.name), {entry.name}, error);
    if (!ok)
        return false;
    entry.key = q.lastInsertId().toLongLong();
    return true;
}

CatalogueListStore::Outcome CatalogueListStore::change(const CatalogueEntry& entry, QString* error)
{
    if (!sql::checkLength(entry.name, NameLength, QStringLiteral("Ad"), error))
        return Outcome::Failed;
    const ListTable& t = tableOf(m_list);
    bool missing = false;
    const bool done = Database::transaction(
        m_db,
        [&](QString* failure) {
            QString readFailure;
            // An absent row with no read failure means the entry is missing: missing is set and
            // the empty failure fails the transaction.
            const std::optional<CatalogueEntry> old = byKey(entry.key, &readFailure);
            if (!old) {
                missing = readFailure.isEmpty();
                *failure = readFailure;
                return false;
            }
            QSqlQuery q(m_db);
            const bool written =
                m_list == CatalogueList::Groups
                    ? sql::exec(q,
                                QStringLiteral("UPDATE Kategoriler SET KategoriAdi = ?, KategoriKDVorani = ? "
                                               "WHERE KategoriNo = ?"),
                                {entry.name, sql::money(entry.vatRate), entry.key}, failure)
                    : sql::exec(q, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(t.table, t.name, t.key),
                                {entry.name, entry.key}, failure);
            if (!written)
                return false;
            // An unchanged name leaves the products as they are.
            if (old->name == entry.name)
                return true;
            QString sharedFailure;
            // Whether another entry still has the old name decides how far the products' copies
            // may change.
            const bool shared = nameTaken(old->name, entry.key, &sharedFailure);
            if (!sharedFailure.isEmpty()) {
                *failure = sharedFailure;
                return false;
            }
            if (shared && m_list != CatalogueList::Groups)
                return true; // the products' name still names an entry
            // Products that copy the old name take the new one. For a group whose old name another
            // group still has, only products with this KategoriNo change: with groups 3 and 7 both
            // named "İçecek", renaming group 3 to "Soğuk" rewrites GrupAdi only where KategoriNo
            // is 3.
            QString where = sameName(t.productColumn);
            // The new name binds SET, then comes the old name's pattern, then the key when it is
            // added.
            QVariantList values{entry.name, namePattern(old->name)};
            if (shared) {
                where += QStringLiteral(" AND KategoriNo = ?");
                values << entry.key;
            }
            return sql::exec(q, QStringLiteral("UPDATE Urunler SET %1 = ? WHERE %2").arg(t.productColumn, where),
                             values, failure);
        },
        error);
    if (done)
        return Outcome::Done;
    // A failed call is Missing only when byKey found no row and reported no error.
    return missing ? Outcome::Missing : Outcome::Failed;
}

CatalogueListStore::Outcome CatalogueListStore::remove(qint64 key, QString* error)
{
    const ListTable& t = tableOf(m_list);
    // Stays Failed unless a step sets another outcome, so a failed delete also reports Failed.
    Outcome outcome = Outcome::Failed;
    Database::transaction(
        m_db,
        [&](QString* failure) {
            QString readFailure;
            const std::optional<int> users = productsUsing(key, &readFailure);
            if (!users) {
                outcome = readFailure.isEmpty() ? Outcome::Missing : Outcome::Failed;
                *failure = readFailure;
                return false;
            }
            // An entry in use is refused with InUse and no error text.
            if (*users > 0) {
                outcome = Outcome::InUse;
                return false;
            }
            QSqlQuery q(m_db);
            if (!sql::exec(q, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.table, t.key), {key}, failure))
                return false;
            outcome = Outcome::Done;
            return true;
        },
        error);
    // Returns the outcome set inside the lambda, not the transaction's own result.
    return outcome;
}

} // namespace karven
