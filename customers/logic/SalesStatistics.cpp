/*
 * Builds the figures of the day summary and the sales history from the per-day totals store.
 * salesStatistics reads sales, then expenses, then payments, each over its own optional day range,
 * and stops at the first failed read so that error keeps that read's message. It then folds the
 * sales groups into turnover, discounts, sums per payment type and sums per cashier.
 * daySummaryStatistics and salesHistoryStatistics only choose the scope: one day for all three
 * parts, or one optional period for all three.
 */
#include "customers/logic/SalesStatistics.h"

#include "data/DailyTotalsStore.h"
#include "data/SaleStore.h"

namespace karven {

namespace {

// An absent range stays absent, which the header describes as counting every row; a given range
// keeps both ends, first and last day included.
std::optional<DayRange> dayRange(const std::optional<DateRange>& range)
{
    if (!range)
        return std::nullopt;
    return DayRange{range->first, range->last};
}

} // namespace

std::optional<SalesFigures> salesStatistics(const QSqlDatabase& db, const SalesStatisticsScope& scope, QString* error)
{
    const DailyTotalsStore totals(db);
    const std::optional<SalesTotals> sales = totals.sales(dayRange(scope.sales), error);
    if (!sales)
        return std::nullopt;
    const std::optional<Currency> expenses = totals.expenses(dayRange(scope.expenses), error);
    // Payments are read only when expenses were read, so a failed expenses read reaches the check
    // below with its own error still in place.
    const std::optional<Currency> payments = expenses ? totals.payments(dayRange(scope.payments), error) : std::nullopt;
    if (!payments)
        return std::nullopt;

    SalesFigures figures;
    figures.profit = sales->profit;
    figures.expenses = *expenses;
    figures.payments = *payments;
    static const QString cashierPrefix = QStringLiteral("Kasiyer ");
    for (const SalesGroupTotals& group : sales->groups) {
        figures.saleCount += group.count;
        figures.turnover += group.turnover;
        figures.discounts += group.discounts;
        // A group whose payment type matches none of the three texts still counts in turnover, but
        // in none of cash, card or credit.
        if (group.paymentType == paymentTypeText(PaymentType::Nakit))
            figures.cash += group.turnover;
        else if (group.paymentType == paymentTypeText(PaymentType::Kart))
            figures.card += group.turnover;
        else if (group.paymentType == paymentTypeText(PaymentType::Veresiye))
            figures.credit += group.turnover;
        // n runs from 1 to 5: a group of "Kasiyer 3" adds to cashiers[2], and any other user type,
        // such as the administrator's, adds to no cashier.
        for (int n = 1; n <= int(figures.cashiers.size()); ++n) {
            if (group.userType == cashierPrefix + QString::number(n)) {
                figures.cashiers[n - 1].count += group.count;
                figures.cashiers[n - 1].total += group.turnover;
            }
        }
    }
    return figures;
}

DaySummaryOpening daySummaryOpening(const QSqlDatabase& db, const QDate& day)
{
    DaySummaryOpening opening;
    const bool anySales = SaleStore(db).hasSalesOn(day, &opening.error);
    if (!opening.error.isEmpty())
        return opening;
    if (!anySales)
        opening.notice = QStringLiteral("Bugün Satışınız bulunmamaktadır.");
    else
        opening.opens = true;
    return opening;
}

std::optional<SalesFigures> daySummaryStatistics(const QSqlDatabase& db, const QDate& day, QString* error)
{
    const DateRange today{day, day};
    // One single-day range serves sales, expenses and payments alike.
    return salesStatistics(db, {today, today, today}, error);
}

std::optional<SalesFigures> salesHistoryStatistics(const QSqlDatabase& db, const std::optional<DateRange>& period,
                                                   QString* error)
{
    return salesStatistics(db, {period, period, period}, error);
}

} // namespace karven
