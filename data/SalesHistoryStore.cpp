/*
 * Reads receipts and their lines for the sales figures windows through bound SQL on m_db. Each
 * read that takes days builds its WHERE piece with daysCondition, which appends its values to the
 * same list the query binds, so values must be pushed in the order their placeholders appear. Grid
 * reads go through show, which hands the run query to a QSqlQueryModel. The other reads use
 * forward-only queries and give std::nullopt on failure, with the text sql::exec left in *error.
 */
#include "data/SalesHistoryStore.h"

#include "data/Sql.h"

#include <QSqlQuery>
#include <QSqlQueryModel>

namespace karven {

namespace {

// "column >= first AND column < the day after last": a stored time of day still falls on its day.
QString daysCondition(const QString& column, const std::optional<DayRange>& days, QVariantList& values)
{
    // With no range, "1" makes the WHERE true for every row and binds no value.
    if (!days)
        return QStringLiteral("1");
    values << isoDate(days->first);
    // An invalid last day leaves the range open above, so only the lower bound is bound.
    if (!days->last.isValid())
        return QStringLiteral("%1 >= ?").arg(column);
    // The upper bound is exclusive: a range from day D to day D+2 binds D and D+3.
    values << isoDate(days->last.addDays(1));
    // Both %1 markers take column, so one arg fills the two comparisons.
    return QStringLiteral("%1 >= ? AND %1 < ?").arg(column);
}

} // namespace

bool SalesHistoryStore::showReceipts(QSqlQueryModel& model, const std::optional<DayRange>& days, QString* error) const
{
    QVariantList values;
    // values starts empty, so the day values are the only ones bound.
    const QString where = daysCondition(QStringLiteral("SatisTarihi"), days, values);
    return show(model,
                QStringLiteral("SELECT SatisNo, MusteriNo, SatisTarihi, ToplamTutar, Kazanc FROM Satislar WHERE %1 "
                               "ORDER BY SatisNo")
                    .arg(where),
                values, error);
}

bool SalesHistoryStore::showReceiptLines(QSqlQueryModel& model, qint64 satisNo, QString* error) const
{
    // satisNo is the only bound value.
    return show(model,
                QStringLiteral("SELECT UrunNo, UrunAdi, BirimAdedi, UrunSatisTutari FROM SatilanUrunler "
                               "WHERE SatisNo = ? ORDER BY UrunSatisNo"),
                {satisNo}, error);
}

bool SalesHistoryStore::show(QSqlQueryModel& model, const QString& sql, const QVariantList& values,
                             QString* error) const
{
    // Not forward-only: the model moves back and forth over the rows it has fetched.
    QSqlQuery q(m_db);
    // On failure this returns before setQuery, so the model keeps whatever query it held.
    if (!sql::exec(q, sql, values, error))
        return false;
    // The model takes over the query and fetches its rows from it.
    model.setQuery(std::move(q));
    return true;
}

// std::nullopt means the query failed, which is distinct from false, meaning no receipt matched.
std::optional<bool> SalesHistoryStore::anyReceipt(const std::optional<DayRange>& days, QString* error) const
{
    QVariantList values;
    const QString where = daysCondition(QStringLiteral("SatisTarihi"), days, values);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!sql::exec(q, QStringLiteral("SELECT EXISTS (SELECT 1 FROM Satislar WHERE %1)").arg(where), values, error))
        return std::nullopt;
    // EXISTS yields one row holding 0 or 1. A missing row also reads as false.
    return q.next() && q.value(0).toBool();
}

std::optional<QList<DayQuantity>>
SalesHistoryStore::productQuantityByDay(qint64 urunNo, const std::optional<DayRange>& days, QString* error) const
{
    // urunNo goes first because its placeholder comes before the day condition's in the SQL.
    QVariantList values = {urunNo};
    const QString linesDays = daysCondition(QStringLiteral("s.SatisTarihi"), days, values);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // substr keeps the first 10 characters, the date part of SatisTarihi, so lines at different
    // times of one day are summed into a single row.
    if (!sql::exec(q,
                   QStringLiteral("SELECT substr(s.SatisTarihi, 1, 10) AS day, SUM(l.BirimAdedi) "
                                  "FROM SatilanUrunler l JOIN Satislar s ON s.SatisNo = l.SatisNo "
                                  "WHERE l.UrunNo = ? AND %1 GROUP BY day ORDER BY day")
                       .arg(linesDays),
                   values, error)) {
        return std::nullopt;
    }
    QList<DayQuantity> result;
    // A day text that is not an ISO date gives an invalid QDate rather than dropping the row.
    while (q.next())
        result.append({QDate::fromString(q.value(0).toString(), Qt::ISODate), sql::readMoney(q.value(1))});
    return result;
}

std::optional<QList<ProductLineSums>> SalesHistoryStore::groupLines(const QString& group,
                                                                    const std::optional<DayRange>& days, QString* error,
                                                                    const std::function<bool()>& keepGoing) const
{
    // group is bound first, matching u.GrupAdi = ? ahead of the day condition.
    QVariantList values = {group};
    const QString linesDays = daysCondition(QStringLiteral("l.SatisTarihi"), days, values);
    // MAX(l.UrunSatisNo) makes the bare UrunAdi that of the product's last line.
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // Because of the inner join, only products with at least one line in range appear. Lines of
    // product number 0 are excluded.
    if (!sql::exec(q,
                   QStringLiteral("SELECT u.UrunNo, MAX(l.UrunSatisNo), l.UrunAdi, SUM(l.BirimAdedi), "
                                  "SUM(l.UrunSatisTutari), u.BirimSatisFiyati, u.BirimAlisFiyati "
                                  "FROM Urunler u JOIN SatilanUrunler l ON l.UrunNo = u.UrunNo "
                                  "WHERE u.GrupAdi = ? AND u.UrunNo <> 0 AND %1 GROUP BY u.UrunNo ORDER BY u.UrunNo")
                       .arg(linesDays),
                   values, error)) {
        return std::nullopt;
    }
    // The products come in number order, each as soon as its lines are summed: no step reads the whole group.
    QList<ProductLineSums> result;
    while (q.next()) {
        // Column 1, the MAX, is skipped. It only decides which row's UrunAdi column 2 carries.
        result.append({q.value(0).toLongLong(), q.value(2).toString(), sql::readMoney(q.value(3)),
                       sql::readMoney(q.value(4)), sql::readMoney(q.value(5)), sql::readMoney(q.value(6))});
        // The check runs after each product is appended. A false drops everything read so far and
        // leaves *error untouched.
        if (keepGoing && !keepGoing())
            return std::nullopt;
    }
    return result;
}

} // namespace karven
