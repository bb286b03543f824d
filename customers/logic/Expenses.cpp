/*
 * Checks and stores typed expenses and sums them through ExpenseStore. saveExpense refuses in a
 * fixed order and reports which box should take the focus. expenseTotals makes two sums and fails
 * as a whole if either sum fails.
 */
#include "customers/logic/Expenses.h"

#include "customers/logic/TypedAmount.h"
#include "data/ExpenseStore.h"

namespace karven {

ExpenseSave saveExpense(const QSqlDatabase& db, const ExpenseInput& input, const QDate& day)
{
    using Field = ExpenseSave::Field;
    ExpenseSave result;
    const TypedAmount amount = readTypedAmount(input.miktar);
    if (amount.problem == AmountProblem::Empty) {
        result.message = QStringLiteral("Lütfen Miktarı Boş Bırakmayınız.");
        result.field = Field::Amount;
    } else if (input.giderAdi.isEmpty()) {
        result.message = QStringLiteral("Lütfen Giderin Ne Olduğunu Yazınız.");
        result.field = Field::Name;
    } else if (!amount.ok()) {
        result.message = typedAmountMessage(amount.problem, QStringLiteral("Miktar"));
        result.field = Field::Amount;
    }
    if (!result.message.isEmpty())
        return result;

    Expense expense;
    expense.Tarih = day;
    expense.Miktar = amount.value;
    expense.GiderAdi = input.giderAdi;
    expense.GiderAciklamasi = input.giderAciklamasi;
    QString error;
    if (!ExpenseStore(db).insert(expense, &error)) {
        result.message = error;
        // A failed insert goes to the name box when the name is longer than 255 characters and to
        // the note box otherwise, whatever the store's reason was.
        result.field = input.giderAdi.size() > 255 ? Field::Name : Field::Note;
        return result;
    }
    result.saved = true;
    result.message = QStringLiteral("Yeni Masraf & Gider Kaydedildi.");
    return result;
}

std::optional<ExpenseTotals> expenseTotals(const QSqlDatabase& db, const QDate& today, QString* error)
{
    const ExpenseStore store(db);
    const std::optional<Currency> day = store.total(today, today, error);
    // The 30-day total is read only when today's total succeeded, so error holds the first read
    // that failed.
    const std::optional<Currency> month = day ? store.total(thirtyDaysBefore(today), QDate(), error) : std::nullopt;
    if (!month)
        return std::nullopt;
    return ExpenseTotals{*day, *month};
}

} // namespace karven
