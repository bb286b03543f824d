/*
 * Adds, removes and sums rows of MasrafGiderler on one connection, each call running one statement
 * with bound values through sql::exec. Failures come back as false or nullopt, with the message
 * left in *error.
 */
#include "data/ExpenseStore.h"

#include "data/Sql.h"

#include <QSqlQuery>

namespace karven {

bool ExpenseStore::insert(Expense& expense, QString* error)
{
    // Both texts are checked before any statement runs, so an over-long name or note leaves the
    // table untouched.
    if (!sql::checkLength(expense.GiderAdi, 255, QStringLiteral("Gider"), error) ||
        !sql::checkLength(expense.GiderAciklamasi, 255, QStringLiteral("Not"), error)) {
        return false;
    }
    QSqlQuery q(m_db);
    if (!sql::exec(
            q,
            QStringLiteral("INSERT INTO MasrafGiderler (Tarih, Miktar, GiderAciklamasi, GiderAdi) VALUES (?, ?, ?, ?)"),
            {sql::date(expense.Tarih), sql::money(expense.Miktar), expense.GiderAciklamasi, expense.GiderAdi}, error)) {
        return false;
    }
    // The number the insert gave the row goes back into the caller's Expense, so it names the
    // stored row afterwards.
    expense.Kimlik = q.lastInsertId().toLongLong();
    return true;
}

bool ExpenseStore::remove(qint64 kimlik, QString* error)
{
    QSqlQuery q(m_db);
    if (!sql::exec(q, QStringLiteral("DELETE FROM MasrafGiderler WHERE Kimlik = ?"), {kimlik}, error))
        return false;
    // A delete that matches no row still succeeds as SQL, so counting the affected rows turns an
    // already-removed expense into a failure.
    if (q.numRowsAffected() != 1) {
        sql::setError(error, QStringLiteral("Bu gider artık kayıtlı değil."));
        return false;
    }
    return true;
}

std::optional<Currency> ExpenseStore::total(const QDate& first, const QDate& last, QString* error) const
{
    // Up to, not including, the day after the last, so that a date written with a time still counts.
    QString statement = QStringLiteral("SELECT SUM(Miktar) FROM MasrafGiderler WHERE Tarih >= ?");
    QVariantList values = {isoDate(first)};
    if (last.isValid()) {
        statement += QStringLiteral(" AND Tarih < ?");
        // Example: first 1 March and last 31 March bind 1 March and 1 April.
        values << isoDate(last.addDays(1));
    }
    QSqlQuery q(m_db);
    if (!sql::exec(q, statement, values, error) || !q.next())
        return std::nullopt;
    return sql::readMoney(q.value(0));
}

} // namespace karven
