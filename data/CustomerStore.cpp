/*
 * Reads, adds, changes, charges and removes customers in Musteriler. The readers share one column
 * list and one row reader, and list() holds the single ordering rule: Turkish name first, then
 * MusteriNo. The debt is changed only by relative updates. takePayment reads it again and writes
 * inside one transaction, and removeSettled lets the DELETE itself check for a zero debt. Text
 * lengths are checked with checkLengths before any insert or card update.
 */
#include "data/CustomerStore.h"

#include "data/Database.h"
#include "platform/TurkishText.h"

#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace karven {

namespace {

// readCustomer reads these by position, so their order must match its indexes 0 to 7.
const QString Columns =
    QStringLiteral("MusteriNo, AdiSoyadi, BabaAdi, SirketAdi, FaturaAdresi, TelefonNumarasi, FaksNumarasi, ToplamBorc");

Customer readCustomer(const QSqlQuery& q)
{
    Customer c;
    c.MusteriNo = q.value(0).toLongLong();
    c.AdiSoyadi = q.value(1).toString();
    c.BabaAdi = q.value(2).toString();
    c.SirketAdi = q.value(3).toString();
    c.FaturaAdresi = q.value(4).toString();
    c.TelefonNumarasi = q.value(5).toString();
    c.FaksNumarasi = q.value(6).toString();
    // readMoney turns a NULL debt into 0.
    c.ToplamBorc = sql::readMoney(q.value(7));
    return c;
}

// A text column's value: an empty text stays the empty text, where a null string would be bound as NULL.
QVariant text(const QString& value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

} // namespace

// The where text is pasted into the SQL, and values fill its placeholders. Ordering by MusteriNo
// after the name puts the older of two customers with the same name first.
QList<Customer> CustomerStore::list(const QString& where, const QVariantList& values, QString* error) const
{
    QList<Customer> customers;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!sql::exec(q,
                   QStringLiteral("SELECT %1 FROM Musteriler WHERE %2 ORDER BY AdiSoyadi COLLATE TURKCE, MusteriNo")
                       .arg(Columns, where),
                   values, error)) {
        return customers;
    }
    while (q.next())
        customers << readCustomer(q);
    return customers;
}

std::optional<Customer> CustomerStore::byId(qint64 musteriNo, QString* error) const
{
    QSqlQuery q(m_db);
    if (!sql::exec(q, QStringLiteral("SELECT %1 FROM Musteriler WHERE MusteriNo = ?").arg(Columns), {musteriNo},
                   error) ||
        !q.next()) {
        return std::nullopt;
    }
    return readCustomer(q);
}

std::optional<Customer> CustomerStore::existing(qint64 musteriNo, QString* error) const
{
    QString failure;
    // byId gives nullopt with an empty failure when the row is missing. This turns that case into
    // goneText, so a caller sees an error both when the customer is gone and when the read fails.
    std::optional<Customer> customer = byId(musteriNo, &failure);
    if (!customer && failure.isEmpty())
        failure = goneText();
    sql::setError(error, failure);
    return customer;
}

QList<Customer> CustomerStore::byName(const QString& name, QString* error) const
{
    return list(sql::likeClause(QStringLiteral("AdiSoyadi")), {sql::likePattern(name, sql::NameMatch::Whole)}, error);
}

QList<Customer> CustomerStore::all(QString* error) const
{
    // The condition "1" matches every row.
    return list(QStringLiteral("1"), {}, error);
}

QStringList CustomerStore::allNames(QString* error) const
{
    // Ordered here, by each name's sort key: SQLite's sorter would convert both names for every one of the
    // comparisons the collation TURKCE makes. The order is the same (see turkishSortKey).
    struct Entry
    {
        // Set for a NULL name, so that it sorts apart from, and before, an empty name.
        bool missing;
        QByteArray key;
        QString name;
        qint64 musteriNo;
    };
    std::vector<Entry> entries;
    QStringList names;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!sql::exec(q, QStringLiteral("SELECT AdiSoyadi, MusteriNo FROM Musteriler"), {}, error))
        return names;
    while (q.next()) {
        const QVariant name = q.value(0);
        const QString text = name.toString();
        entries.push_back({name.isNull(), turkishSortKey(text), text, q.value(1).toLongLong()});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.missing != b.missing)
            return a.missing; // a missing name first, as SQL orders NULL
        if (a.key != b.key)
            return a.key < b.key;
        // When the sort keys are equal, the names are compared, and then MusteriNo decides, which
        // matches the order list() gives in SQL.
        if (const int byName = turkishCompare(a.name, b.name))
            return byName < 0;
        return a.musteriNo < b.musteriNo;
    });
    names.reserve(qsizetype(entries.size()));
    for (Entry& e : entries)
        names << std::move(e.name);
    return names;
}

QList<Customer> CustomerStore::searchByName(const QString& text, sql::NameMatch match, QString* error) const
{
    return list(sql::likeClause(QStringLiteral("AdiSoyadi")), {sql::likePattern(text, match)}, error);
}

bool CustomerStore::checkLengths(const Customer& c, QString* error)
{
    // The && chain stops at the first field that is too long, so the error names only that field.
    return sql::checkLength(c.AdiSoyadi, 50, QStringLiteral("Cari adı"), error) &&
           sql::checkLength(c.BabaAdi, 50, QStringLiteral("Baba adı"), error) &&
           sql::checkLength(c.SirketAdi, 50, QStringLiteral("Şirket adı"), error) &&
           sql::checkLength(c.FaturaAdresi, 255, QStringLiteral("Adres"), error) &&
           sql::checkLength(c.TelefonNumarasi, 30, QStringLiteral("Telefon numarası"), error) &&
           sql::checkLength(c.FaksNumarasi, 30, QStringLiteral("2. telefon numarası"), error);
}

bool CustomerStore::insert(Customer& customer, QString* error)
{
    if (!checkLengths(customer, error))
        return false;
    QSqlQuery q(m_db);
    if (!sql::exec(q,
                   QStringLiteral("INSERT INTO Musteriler (AdiSoyadi, BabaAdi, SirketAdi, FaturaAdresi, "
                                  "TelefonNumarasi, FaksNumarasi, ToplamBorc) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {text(customer.AdiSoyadi), text(customer.BabaAdi), text(customer.SirketAdi),
                    text(customer.FaturaAdresi), text(customer.TelefonNumarasi), text(customer.FaksNumarasi),
                    sql::money(customer.ToplamBorc)},
                   error)) {
        return false;
    }
    // The new row's MusteriNo, which the caller's Customer gets back.
    customer.MusteriNo = q.lastInsertId().toLongLong();
    return true;
}

bool CustomerStore::updateCard(const Customer& customer, QString* error)
{
    if (!checkLengths(customer, error))
        return false;
    QSqlQuery q(m_db);
    if (!sql::exec(q,
                   QStringLiteral("UPDATE Musteriler SET AdiSoyadi = ?, BabaAdi = ?, SirketAdi = ?, FaturaAdresi = ?, "
                                  "TelefonNumarasi = ?, FaksNumarasi = ? WHERE MusteriNo = ?"),
                   {customer.AdiSoyadi, customer.BabaAdi, customer.SirketAdi, customer.FaturaAdresi,
                    customer.TelefonNumarasi, customer.FaksNumarasi, customer.MusteriNo},
                   error)) {
        return false;
    }
    // No affected row means no customer has this MusteriNo any more, because it was removed
    // elsewhere.
    if (q.numRowsAffected() != 1) {
        sql::setError(error, QStringLiteral("Müşteri bulunamadı (Müşteri No %1).").arg(customer.MusteriNo));
        return false;
    }
    return true;
}

CustomerStore::Payment CustomerStore::takePayment(qint64 musteriNo, Currency amount, const QDate& day, QString* error)
{
    // Stays Failed unless the lambda sets a reason. NoCustomer and AboveDebt are set just before
    // the lambda returns false, so they survive the rollback.
    Payment outcome = Payment::Failed;
    const bool taken = Database::transaction(
        m_db,
        [&](QString* failure) {
            QSqlQuery q(m_db);
            if (!sql::exec(q, QStringLiteral("SELECT COALESCE(ToplamBorc, 0) FROM Musteriler WHERE MusteriNo = ?"),
                           {musteriNo}, failure)) {
                return false;
            }
            if (!q.next()) {
                outcome = Payment::NoCustomer;
                return false;
            }
            // With a debt of 100 and an amount of 150, the result is AboveDebt. An amount of
            // exactly 100 is allowed and leaves the debt at 0.
            if (amount > sql::readMoney(q.value(0))) {
                outcome = Payment::AboveDebt;
                return false;
            }
            // The update subtracts from the stored value instead of writing back the value read,
            // and COALESCE lets a NULL debt count as 0.
            if (!sql::exec(q,
                           QStringLiteral("UPDATE Musteriler SET ToplamBorc = COALESCE(ToplamBorc, 0) - ? "
                                          "WHERE MusteriNo = ?"),
                           {sql::money(amount), musteriNo}, failure) ||
                !sql::exec(
                    q, QStringLiteral("INSERT INTO Odemeler (MusteriNo, OdemeMiktari, OdemeTarihi) VALUES (?, ?, ?)"),
                    {musteriNo, sql::money(amount), sql::date(day)}, failure)) {
                return false;
            }
            outcome = Payment::Taken;
            return true;
        },
        error);
    if (!taken && outcome == Payment::Taken)
        outcome = Payment::Failed; // the commit itself failed
    return outcome;
}

CustomerStore::Removal CustomerStore::removeSettled(qint64 musteriNo, QString* error)
{
    QSqlQuery q(m_db);
    // The zero-debt condition sits in the DELETE itself, so a debt that changed after a window
    // read it still blocks the removal.
    if (!sql::exec(q, QStringLiteral("DELETE FROM Musteriler WHERE MusteriNo = ? AND COALESCE(ToplamBorc, 0) = 0"),
                   {musteriNo}, error)) {
        return Removal::Failed;
    }
    if (q.numRowsAffected() == 1)
        return Removal::Removed;
    // When no row was deleted, the customer is read again to tell why: it is gone, it still owes,
    // or it has credit.
    QString failure;
    const std::optional<Customer> customer = byId(musteriNo, &failure);
    // A non-empty failure means the read failed, which is different from a customer that is simply
    // gone.
    if (!failure.isEmpty()) {
        sql::setError(error, failure);
        return Removal::Failed;
    }
    if (!customer)
        return Removal::NoCustomer;
    // A debt of -20 gives HasCredit, and a debt of 20 gives HasDebt.
    return customer->ToplamBorc.isNegative() ? Removal::HasCredit : Removal::HasDebt;
}

} // namespace karven
