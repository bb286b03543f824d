#pragma once

#include "data/DayRange.h"
#include "platform/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace karven {

// The sales of one payment type and one user type.
struct SalesGroupTotals
{
    QString paymentType; // Satislar.SatisTipi as written, empty for none
    QString userType;    // Satislar.KullaniciTipi as written, empty for none
    qint64 count = 0;
    Currency turnover;  // Σ ToplamTutar (after discount)
    Currency discounts; // Σ Kazanc
};

struct SalesTotals
{
    QList<SalesGroupTotals> groups; // every payment type and user type that has sales, ordered by both
    // The groups' turnover minus Σ BirimAdedi × purchase price of the lines of their sales, exact and rounded once
    // to four decimals, halves to even. A line's purchase price is the one recorded on it, else the product's
    // current one; a line whose product is gone (or a free-price line without a price) costs nothing.
    Currency profit;
};

// Sales, expenses and debt payments added up by day. A row counts on the day of its date (the first ten characters
// of SatisTarihi, Tarih, OdemeTarihi); without a range every row counts, also one without a date.
//
// The totals come from the per-day tables of schema-derived.sql, which triggers keep in the same transaction as
// every write of the rows, so a window writes sales, lines, payments and expenses as usual and reads its figures
// here: a few rows per day of the range, whatever the number of lines. Should a day's total not be a whole number
// (a tool wrote a fraction, or a sum left 64 bits), the figures are counted from the rows instead.
class DailyTotalsStore
{
public:
    explicit DailyTotalsStore(const QSqlDatabase& db) : m_db(db) {}

    std::optional<SalesTotals> sales(const std::optional<DayRange>& range, QString* error = nullptr) const;
    // Σ MasrafGiderler.Miktar.
    std::optional<Currency> expenses(const std::optional<DayRange>& range, QString* error = nullptr) const;
    // Σ Odemeler.OdemeMiktari.
    std::optional<Currency> payments(const std::optional<DayRange>& range, QString* error = nullptr) const;

    // The same figures counted from the rows themselves, every line read: what the per-day totals stand for.
    std::optional<SalesTotals> salesFromRows(const std::optional<DayRange>& range, QString* error = nullptr) const;
    std::optional<Currency> expensesFromRows(const std::optional<DayRange>& range, QString* error = nullptr) const;
    std::optional<Currency> paymentsFromRows(const std::optional<DayRange>& range, QString* error = nullptr) const;

    // Makes every per-day total again from the rows (karven-newdb --rebuild-aggregates, bringing a file of version
    // 1 up to date), in one transaction.
    bool rebuild(QString* error = nullptr);

private:
    // An amount summed per day: its per-day table, and its rows' table, amount and date columns (the per-day
    // table names the amount as the rows do).
    struct AmountSource
    {
        QString totals;
        QString table;
        QString amount;
        QString date;
    };
    static const AmountSource Expenses;
    static const AmountSource Payments;

    std::optional<Currency> sum(const AmountSource& source, const std::optional<DayRange>& range, bool fromRows,
                                QString* error) const;

    QSqlDatabase m_db;
};

} // namespace karven
