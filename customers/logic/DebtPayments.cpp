/*
 * Checks, words and writes debt payments and customer removals. The form checks run before any
 * database call. The database calls go through CustomerStore and turn each outcome into a Turkish
 * message, where an empty string means success. AboveDebt is shared, so the early check and the
 * store's own recheck show the same text.
 */
#include "customers/logic/DebtPayments.h"

#include "customers/logic/TypedAmount.h"
#include "data/CustomerStore.h"
#include "platform/Formats.h"
#include "platform/QuotedText.h"

namespace karven {

namespace {

const QString AboveDebt = QStringLiteral("Ödenecek Miktar Müşterinin Borcundan Fazla. Lütfen Kontrol Edin.");

} // namespace

PaymentCheck checkPayment(const QString& typed, Currency debt)
{
    PaymentCheck check;
    const TypedAmount amount = readTypedAmount(typed);
    // Empty is tested first, so a blank box gets its own prompt instead of the general text from
    // typedAmountMessage.
    if (amount.problem == AmountProblem::Empty)
        check.message = QStringLiteral("Lütfen Ödenecek Miktarı Girin.");
    else if (!amount.ok())
        check.message = typedAmountMessage(amount.problem, QStringLiteral("Ödenecek Miktar"));
    else if (amount.value > debt)
        check.message = AboveDebt;
    check.ok = check.message.isEmpty();
    // amount is filled even when the payment is refused, so callers must test ok first.
    check.amount = amount.value;
    return check;
}

QString paymentQuestion(const QString& name, const QString& typed)
{
    return QStringLiteral("Müşteri Adı : ") + quotedPiece(name) + QStringLiteral(",    Ödenen Miktar : ") +
           quotedPiece(typed) + QStringLiteral(" TL");
}

std::optional<Currency> remainingDebt(Currency debt, const QString& typed)
{
    const QString trimmed = typed.trimmed();
    // Text holding a dot gives no display, and so does text that parseAmount cannot read or an
    // amount above largestTypedAmount. Example: a debt of 100 with "150" typed gives -50.
    const std::optional<Currency> amount = trimmed.contains(u'.') ? std::nullopt : parseAmount(trimmed);
    if (!amount || *amount > largestTypedAmount())
        return std::nullopt;
    return debt - *amount;
}

QString takeDebtPayment(const QSqlDatabase& db, qint64 musteriNo, Currency amount, const QDate& day)
{
    QString error;
    switch (CustomerStore(db).takePayment(musteriNo, amount, day, &error)) {
    case CustomerStore::Payment::Taken:
        return QString();
    case CustomerStore::Payment::NoCustomer:
        return CustomerStore::goneText();
    case CustomerStore::Payment::AboveDebt:
        return AboveDebt;
    case CustomerStore::Payment::Failed:
        break;
    }
    // The Failed outcome returns the text the store wrote into error.
    return error;
}

QString customerRemovalRefusal(Currency debt)
{
    // A positive debt is tested before a negative one; a debt of exactly zero passes both and
    // gives an empty string.
    if (debt > Currency())
        return QStringLiteral("Bu Müşterinin Borcu Olduğundan Kayıtlardan Silmenize İzin Verilmedi.");
    // Money the shop owes the customer would be lost with the card.
    if (debt.isNegative())
        return QStringLiteral("Bu Müşterinin Alacağı Olduğundan Kayıtlardan Silmenize İzin Verilmedi.");
    return QString();
}

QString removeCustomer(const QSqlDatabase& db, qint64 musteriNo)
{
    QString error;
    switch (CustomerStore(db).removeSettled(musteriNo, &error)) {
    case CustomerStore::Removal::Removed:
        return QString();
    case CustomerStore::Removal::NoCustomer:
        return CustomerStore::goneText();
    case CustomerStore::Removal::HasDebt:
        // Each store outcome is mapped to a token debt of one raw unit so that
        // customerRemovalRefusal alone picks the message; the sign selects debt or credit.
        return customerRemovalRefusal(Currency::fromRaw(1));
    case CustomerStore::Removal::HasCredit:
        return customerRemovalRefusal(Currency::fromRaw(-1));
    case CustomerStore::Removal::Failed:
        break;
    }
    return error;
}

} // namespace karven
