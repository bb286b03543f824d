#include "data/DailyTotalsStore.h"

#include "data/Database.h"
#include "data/Sql.h"

#include <QSqlQuery>

#include <map>

namespace karven {

namespace {

// Exact sums of quantity × price, in 1/10⁸.
__extension__ typedef __int128 Int128;

// value / 10000 rounded to the nearest whole number, halves to even.
qint64 roundedTenThousandths(Int128 value)
{
    const bool negative = value < 0;
    const Int128 magnitude = negative ? -value : value;
    Int128 quotient = magnitude / Currency::Scale;
    const Int128 remainder = magnitude % Currency::Scale;
    if (remainder * 2 > Currency::Scale || (remainder * 2 == Currency::Scale && quotient % 2 != 0))
        ++quotient;
    return qint64(negative ? -quotient : quotient);
}

// The day of a row, as the per-day tables key it.
QString dayOf(const QString& column)
{
    return QStringLiteral("COALESCE(substr(%1, 1, 10), '')").arg(column);
}

// The rows of range by their day expression; every row without a range.
sql::SqlCondition dayCondition(const QString& day, const std::optional<DayRange>& range)
{
    if (!range)
        return {QStringLiteral("1"), {}};
    if (!range->last.isValid())
        return {QStringLiteral("%1 >= ?").arg(day), {isoDate(range->first)}};
    return {QStringLiteral("%1 BETWEEN ? AND ?").arg(day), {isoDate(range->first), isoDate(range->last)}};
}

// The rows of range by their date column, counted on their day as the per-day tables key it. The column's own bounds
// come with it: they hold every row whose day is in range (a text starting with a day sorts between that day and the
// next; a range without an end takes the blobs either way) and let SQLite take the rows from the column's index, not
// read every row (seconds for a large shop's day); the day's own condition leaves out what sorts between a range's
// last day and the next without being a day of it ("2024-03-32").
sql::SqlCondition rowsCondition(const QString& column, const std::optional<DayRange>& range)
{
    const sql::SqlCondition byDay = dayCondition(dayOf(column), range);
    if (!range)
        return byDay;
    QString bounds = QStringLiteral("%1 >= ?").arg(column);
    QVariantList values{isoDate(range->first)};
    if (range->last.isValid()) {
        bounds += QStringLiteral(" AND %1 < ?").arg(column);
        values << isoDate(range->last.addDays(1));
    }
    return {QStringLiteral("%1 AND %2").arg(bounds, byDay.sql), values + byDay.values};
}

// A whole number read from a sum; nothing when the sum is a fraction (or left 64 bits and became one).
std::optional<qint64> whole(const QVariant& value)
{
    if (value.isNull())
        return 0;
    if (value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Int)
        return std::nullopt;
    return value.toLongLong();
}

// SUM(expression) in two parts, so that a total past 64 bits becomes a fraction (which the readers then count
// from the rows) instead of failing the rebuild.
QString splitSum(const QString& expression)
{
    return QStringLiteral("(SUM((%1) / 1000000000) * 1000000000 + SUM((%1) % 1000000000))").arg(expression);
}

// The cost of one line l, exactly as the cost column of the per-day totals counts it.
const QString LineCost = QStringLiteral("COALESCE(l.BirimAdedi * COALESCE(l.BirimAlisFiyati, "
                                        "(SELECT u.BirimAlisFiyati FROM Urunler u WHERE u.UrunNo = l.UrunNo), 0), 0)");

using GroupKey = std::pair<QString, QString>;

SalesTotals totalsOf(const std::map<GroupKey, SalesGroupTotals>& groups, Int128 cost)
{
    SalesTotals totals;
    Currency turnover;
    for (const auto& [key, group] : groups) {
        totals.groups << group;
        turnover += group.turnover;
    }
    totals.profit = Currency::fromRaw(roundedTenThousandths(Int128(turnover.raw()) * Currency::Scale - cost));
    return totals;
}

void addGroup(std::map<GroupKey, SalesGroupTotals>& groups, const QString& paymentType, const QString& userType,
              qint64 count, Currency turnover, Currency discounts)
{
    SalesGroupTotals& g = groups[{paymentType, userType}];
    g.paymentType = paymentType;
    g.userType = userType;
    g.count += count;
    g.turnover += turnover;
    g.discounts += discounts;
}

} // namespace

std::optional<SalesTotals> DailyTotalsStore::sales(const std::optional<DayRange>& range, QString* error) const
{
    const sql::SqlCondition where = dayCondition(QStringLiteral("Tarih"), range);
    std::map<GroupKey, SalesGroupTotals> groups;
    bool whole64 = true;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // A sum past 64 bits fails the query; the rows then give the figures.
    if (sql::exec(q,
                  QStringLiteral("SELECT SatisTipi, KullaniciTipi, SUM(SatisSayisi), SUM(ToplamTutar), SUM(Kazanc) "
                                 "FROM GunlukSatislar WHERE %1 GROUP BY SatisTipi, KullaniciTipi")
                      .arg(where.sql),
                  where.values, nullptr)) {
        while (whole64 && q.next()) {
            const std::optional<qint64> count = whole(q.value(2));
            const std::optional<qint64> turnover = whole(q.value(3));
            const std::optional<qint64> discounts = whole(q.value(4));
            whole64 = count && turnover && discounts;
            if (whole64) {
                addGroup(groups, q.value(0).toString(), q.value(1).toString(), *count, Currency::fromRaw(*turnover),
                         Currency::fromRaw(*discounts));
            }
        }
    } else {
        whole64 = false;
    }
    std::optional<qint64> cost;
    if (whole64 &&
        sql::exec(q, QStringLiteral("SELECT SUM(Maliyet) FROM GunlukMaliyet WHERE %1").arg(where.sql), where.values,
                  nullptr) &&
        q.next()) {
        cost = whole(q.value(0));
    }
    if (!whole64 || !cost)
        return salesFromRows(range, error);
    return totalsOf(groups, *cost);
}

std::optional<SalesTotals> DailyTotalsStore::salesFromRows(const std::optional<DayRange>& range, QString* error) const
{
    const sql::SqlCondition where = rowsCondition(QStringLiteral("s.SatisTarihi"), range);
    std::map<GroupKey, SalesGroupTotals> groups;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!sql::exec(q,
                   QStringLiteral("SELECT s.SatisTipi, s.KullaniciTipi, COUNT(*), SUM(s.ToplamTutar), SUM(s.Kazanc) "
                                  "FROM Satislar s WHERE %1 GROUP BY s.SatisTipi, s.KullaniciTipi")
                       .arg(where.sql),
                   where.values, error)) {
        return std::nullopt;
    }
    while (q.next()) {
        addGroup(groups, q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong(),
                 sql::readMoney(q.value(3)), sql::readMoney(q.value(4)));
    }

    // The database sums the products in one pass; only when that sum leaves 64 bits (SQLite then answers in
    // floating point or fails) are the quantities summed per price there and multiplied here, in 128 bits.
    const QString lines =
        QStringLiteral("FROM Satislar s JOIN SatilanUrunler l ON l.SatisNo = s.SatisNo WHERE %1").arg(where.sql);
    Int128 cost = 0;
    QString sumError;
    if (sql::exec(q, QStringLiteral("SELECT SUM(%1) %2").arg(LineCost, lines), where.values, &sumError) && q.next()) {
        if (const std::optional<qint64> exact = whole(q.value(0)))
            return totalsOf(groups, *exact);
    }
    const QString price = QStringLiteral(
        "COALESCE(l.BirimAlisFiyati, (SELECT u.BirimAlisFiyati FROM Urunler u WHERE u.UrunNo = l.UrunNo), 0)");
    if (!sql::exec(q, QStringLiteral("SELECT %1 AS price, SUM(l.BirimAdedi) %2 GROUP BY price").arg(price, lines),
                   where.values, error)) {
        return std::nullopt;
    }
    while (q.next())
        cost += Int128(q.value(0).toLongLong()) * q.value(1).toLongLong();
    return totalsOf(groups, cost);
}

std::optional<Currency> DailyTotalsStore::sum(const AmountSource& source, const std::optional<DayRange>& range,
                                              bool fromRows, QString* error) const
{
    QSqlQuery q(m_db);
    if (!fromRows) {
        const sql::SqlCondition where = dayCondition(QStringLiteral("Tarih"), range);
        if (sql::exec(q, QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3").arg(source.amount, source.totals, where.sql),
                      where.values, nullptr) &&
            q.next()) {
            if (const std::optional<qint64> exact = whole(q.value(0)))
                return Currency::fromRaw(*exact);
        }
    }
    const sql::SqlCondition where = rowsCondition(source.date, range);
    if (!sql::exec(q, QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3").arg(source.amount, source.table, where.sql),
                   where.values, error) ||
        !q.next()) {
        if (error && error->isEmpty())
            *error = QStringLiteral("İstatistikler okunamadı.");
        return std::nullopt;
    }
    return sql::readMoney(q.value(0));
}

const DailyTotalsStore::AmountSource DailyTotalsStore::Expenses = {QStringLiteral("GunlukGiderler"),
                                                                   QStringLiteral("MasrafGiderler"),
                                                                   QStringLiteral("Miktar"), QStringLiteral("Tarih")};
const DailyTotalsStore::AmountSource DailyTotalsStore::Payments = {
    QStringLiteral("GunlukOdemeler"), QStringLiteral("Odemeler"), QStringLiteral("OdemeMiktari"),
    QStringLiteral("OdemeTarihi")};

std::optional<Currency> DailyTotalsStore::expenses(const std::optional<DayRange>& range, QString* error) const
{
    return sum(Expenses, range, false, error);
}

std::optional<Currency> DailyTotalsStore::payments(const std::optional<DayRange>& range, QString* error) const
{
    return sum(Payments, range, false, error);
}

std::optional<Currency> DailyTotalsStore::expensesFromRows(const std::optional<DayRange>& range, QString* error) const
{
    return sum(Expenses, range, true, error);
}

std::optional<Currency> DailyTotalsStore::paymentsFromRows(const std::optional<DayRange>& range, QString* error) const
{
    return sum(Payments, range, true, error);
}

bool DailyTotalsStore::rebuild(QString* error)
{
    const QString sale = dayOf(QStringLiteral("s.SatisTarihi"));
    // Upserts, as the triggers write them: values that the key columns store alike (5 and '5') meet in one row.
    const QStringList statements = {
        QStringLiteral("DELETE FROM GunlukSatislar"),
        QStringLiteral("DELETE FROM GunlukMaliyet"),
        QStringLiteral("DELETE FROM GunlukFiyatsizSatirlar"),
        QStringLiteral("DELETE FROM GunlukOdemeler"),
        QStringLiteral("DELETE FROM GunlukGiderler"),
        QStringLiteral("INSERT INTO GunlukSatislar (Tarih, SatisTipi, KullaniciTipi, SatisSayisi, ToplamTutar, Kazanc) "
                       "SELECT %1, COALESCE(s.SatisTipi, ''), COALESCE(s.KullaniciTipi, ''), COUNT(*), %2, %3 "
                       "FROM Satislar s WHERE 1 GROUP BY 1, 2, 3 "
                       "ON CONFLICT (Tarih, SatisTipi, KullaniciTipi) DO UPDATE SET "
                       "SatisSayisi = SatisSayisi + excluded.SatisSayisi, "
                       "ToplamTutar = ToplamTutar + excluded.ToplamTutar, Kazanc = Kazanc + excluded.Kazanc")
            .arg(sale, splitSum(QStringLiteral("COALESCE(s.ToplamTutar, 0)")),
                 splitSum(QStringLiteral("COALESCE(s.Kazanc, 0)"))),
        QStringLiteral("INSERT INTO GunlukMaliyet (Tarih, SatirSayisi, Maliyet) "
                       "SELECT %1, COUNT(*), %2 FROM Satislar s JOIN SatilanUrunler l ON l.SatisNo = s.SatisNo "
                       "WHERE 1 GROUP BY 1")
            .arg(sale, splitSum(LineCost)),
        QStringLiteral(
            "INSERT INTO GunlukFiyatsizSatirlar (UrunNo, Tarih, SatirSayisi, BirimAdedi) "
            "SELECT l.UrunNo, %1, COUNT(*), %2 FROM Satislar s JOIN SatilanUrunler l "
            "ON l.SatisNo = s.SatisNo WHERE l.BirimAlisFiyati IS NULL AND l.UrunNo IS NOT NULL "
            "GROUP BY 1, 2 ON CONFLICT (UrunNo, Tarih) DO UPDATE SET "
            "SatirSayisi = SatirSayisi + excluded.SatirSayisi, BirimAdedi = BirimAdedi + excluded.BirimAdedi")
            .arg(sale, splitSum(QStringLiteral("COALESCE(l.BirimAdedi, 0)"))),
        QStringLiteral("INSERT INTO GunlukOdemeler (Tarih, OdemeSayisi, OdemeMiktari) "
                       "SELECT %1, COUNT(*), %2 FROM Odemeler WHERE 1 GROUP BY 1")
            .arg(dayOf(QStringLiteral("OdemeTarihi")), splitSum(QStringLiteral("COALESCE(OdemeMiktari, 0)"))),
        QStringLiteral("INSERT INTO GunlukGiderler (Tarih, GiderSayisi, Miktar) "
                       "SELECT %1, COUNT(*), %2 FROM MasrafGiderler WHERE 1 GROUP BY 1")
            .arg(dayOf(QStringLiteral("Tarih")), splitSum(QStringLiteral("COALESCE(Miktar, 0)"))),
    };
    return Database::transaction(
        m_db,
        [&](QString* failure) {
            QSqlQuery q(m_db);
            for (const QString& statement : statements) {
                if (!sql::exec(q, statement, {}, failure))
                    return false;
            }
            return true;
        },
        error);
}

} // namespace karven
