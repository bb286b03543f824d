#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace karven {

// The expense form as typed.
struct ExpenseInput
{
    QString giderAdi;
    QString giderAciklamasi;
    QString miktar;
};

struct ExpenseSave
{
    enum class Field { None, Amount, Name, Note };
    bool saved = false;
    QString message;
    Field field = Field::None; // the box that takes the focus after a refusal
};

// Saves an expense dated day, after checking in this order: an amount is typed, a name is typed (blanks count
// as text), the amount is a number above 0 with at most two decimals, the texts fit their columns.
ExpenseSave saveExpense(const QSqlDatabase& db, const ExpenseInput& input, const QDate& day);

// The window's two running totals: today's expenses and those of the last 30 days (today and the 30 days
// before it, with no end, as the window has always counted).
struct ExpenseTotals
{
    Currency today;
    Currency last30Days;
};
std::optional<ExpenseTotals> expenseTotals(const QSqlDatabase& db, const QDate& today, QString* error = nullptr);

// The first day of the 30-day total.
inline QDate thirtyDaysBefore(const QDate& today)
{
    return today.addDays(-30);
}

} // namespace karven
