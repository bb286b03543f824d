#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace karven {

// A payment typed against the selected customer's debt, checked before anything is asked or written.
struct PaymentCheck
{
    bool ok = false;
    Currency amount;
    QString message; // why it is refused
};

// Refuses an empty box, an amount that is not a number, not above 0, with more than two decimals or above
// the debt shown.
PaymentCheck checkPayment(const QString& typed, Currency debt);

// The confirmation: "Müşteri Adı : <name>,    Ödenen Miktar : <typed> TL".
QString paymentQuestion(const QString& name, const QString& typed);

// The remaining debt shown while an amount is typed: debt minus the amount, below 0 when it is more; nothing
// (the display hidden) while the box is empty or holds no number.
std::optional<Currency> remainingDebt(Currency debt, const QString& typed);

// Takes the payment in one transaction (debt lowered, Odemeler row dated day), checked again against the debt
// as it stands then. Empty when taken, else the Turkish reason; nothing is written then.
QString takeDebtPayment(const QSqlDatabase& db, qint64 musteriNo, Currency amount, const QDate& day);

// Why a customer whose debt is debt may not be deleted; empty when it may (a debt of exactly 0).
QString customerRemovalRefusal(Currency debt);

// Deletes the customer when its debt, as it stands now, is 0. Empty when deleted, else the Turkish reason.
QString removeCustomer(const QSqlDatabase& db, qint64 musteriNo);

} // namespace karven
