#include "customers/logic/SalesStatistics.h"

#include "data/SaleStore.h"
#include "data/Sql.h"

#include <QSqlQuery>

namespace karven {

namespace {

// Exact sums of price × quantity, in 1/10⁸.
__extension__ typedef __int128 Int128;

// A date condition on column with its two values: from the first day up to, not including, the day after the
// last, so that a value that carries a time of day still falls on its day.
struct DateCondition
{
    QString sql;
    QVariantList values;
};

DateCondition dateCondition(const QString& column, const std::optional<DateRange>& range)
{
    if (!range)
        return {QStringLiteral("1"), {}};
    return {QStringLiteral("%1 >= ? AND %1 < ?").arg(column),
            {sql::isoDate(range->first), sql::isoDate(range->last.addDays(1))}};
}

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

bool readSales(const QSqlDatabase& db, const std::optional<DateRange>& range, SalesFigures& figures, QString* error)
{
    const DateCondition where = dateCondition(QStringLiteral("SatisTarihi"), range);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!sql::exec(q,
                   QStringLiteral("SELECT SatisTipi, KullaniciTipi, COUNT(*), SUM(ToplamTutar), SUM(Kazanc) "
                                  "FROM Satislar WHERE %1 GROUP BY SatisTipi, KullaniciTipi")
                       .arg(where.sql),
                   where.values, error)) {
        return false;
    }
    static const QString cashierPrefix = QStringLiteral("Kasiyer ");
    while (q.next()) {
        const QString paymentType = q.value(0).toString();
        const QString userType = q.value(1).toString();
        const qint64 count = q.value(2).toLongLong();
        const Currency total = sql::readMoney(q.value(3));
        figures.saleCount += count;
        figures.turnover += total;
        figures.discounts += sql::readMoney(q.value(4));
        if (paymentType == paymentTypeText(PaymentType::Nakit))
            figures.cash += total;
        else if (paymentType == paymentTypeText(PaymentType::Kart))
            figures.card += total;
        else if (paymentType == paymentTypeText(PaymentType::Veresiye))
            figures.credit += total;
        for (int n = 1; n <= int(figures.cashiers.size()); ++n) {
            if (userType == cashierPrefix + QString::number(n)) {
                figures.cashiers[n - 1].count += count;
                figures.cashiers[n - 1].total += total;
            }
        }
    }
    return true;
}

// Σ BirimAdedi × purchase price of the lines of the sales in range, exact in 1/10⁸. The database sums the
// products in one pass; only when that sum leaves 64 bits (SQLite then answers in floating point or fails) are
// the quantities summed per price there and multiplied here, in 128 bits.
bool readCost(const QSqlDatabase& db, const std::optional<DateRange>& range, Int128& cost, QString* error)
{
    static const QString price = QStringLiteral(
        "COALESCE(l.BirimAlisFiyati, (SELECT u.BirimAlisFiyati FROM Urunler u WHERE u.UrunNo = l.UrunNo), 0)");
    const DateCondition where = dateCondition(QStringLiteral("s.SatisTarihi"), range);
    const QString lines =
        QStringLiteral("FROM Satislar s JOIN SatilanUrunler l ON l.SatisNo = s.SatisNo WHERE %1").arg(where.sql);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString sumError;
    if (sql::exec(q, QStringLiteral("SELECT SUM(l.BirimAdedi * %1) %2").arg(price, lines), where.values, &sumError) &&
        q.next()) {
        const QVariant sum = q.value(0);
        if (sum.isNull()) {
            cost = 0;
            return true;
        }
        if (sum.typeId() == QMetaType::LongLong || sum.typeId() == QMetaType::Int) {
            cost = sum.toLongLong();
            return true;
        }
    }
    if (!sql::exec(q, QStringLiteral("SELECT %1 AS price, SUM(l.BirimAdedi) %2 GROUP BY price").arg(price, lines),
                   where.values, error)) {
        return false;
    }
    cost = 0;
    while (q.next())
        cost += Int128(q.value(0).toLongLong()) * q.value(1).toLongLong();
    return true;
}

bool readSum(const QSqlDatabase& db, const QString& table, const QString& amount, const QString& dateColumn,
             const std::optional<DateRange>& range, Currency& sum, QString* error)
{
    const DateCondition where = dateCondition(dateColumn, range);
    QSqlQuery q(db);
    if (!sql::exec(q, QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3").arg(amount, table, where.sql), where.values,
                   error) ||
        !q.next()) {
        if (error && error->isEmpty())
            *error = QStringLiteral("İstatistikler okunamadı.");
        return false;
    }
    sum = sql::readMoney(q.value(0));
    return true;
}

} // namespace

std::optional<SalesFigures> salesStatistics(const QSqlDatabase& db, const SalesStatisticsScope& scope, QString* error)
{
    SalesFigures figures;
    Int128 cost = 0;
    if (!readSales(db, scope.sales, figures, error) || !readCost(db, scope.sales, cost, error) ||
        !readSum(db, QStringLiteral("MasrafGiderler"), QStringLiteral("Miktar"), QStringLiteral("Tarih"),
                 scope.expenses, figures.expenses, error) ||
        !readSum(db, QStringLiteral("Odemeler"), QStringLiteral("OdemeMiktari"), QStringLiteral("OdemeTarihi"),
                 scope.payments, figures.payments, error)) {
        return std::nullopt;
    }
    figures.profit = Currency::fromRaw(roundedTenThousandths(Int128(figures.turnover.raw()) * Currency::Scale - cost));
    return figures;
}

std::optional<SalesFigures> daySummaryStatistics(const QSqlDatabase& db, const QDate& day, QString* error)
{
    const DateRange today{day, day};
    return salesStatistics(db, {today, today, today}, error);
}

std::optional<SalesFigures> salesHistoryStatistics(const QSqlDatabase& db, const std::optional<DateRange>& period,
                                                   QString* error)
{
    return salesStatistics(db, {period, period, std::nullopt}, error);
}

} // namespace karven
