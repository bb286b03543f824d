#pragma once

#include "platform/Currency.h"
#include "platform/TurkishText.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace karven {

// Texts of numbers, dates and times as the shop reads them: Turkish separators ("." thousands, ","
// decimals) whatever the process locale is.

// Price text: two decimals, thousands grouped, no currency symbol and no blank, "-" before a negative
// amount. Every digit to the kuruş ("3.269.357.748,54"): a total must read as it is stored; only a double
// beyond eighteen integer digits, which no amount reaches, is written in exponent form ("1E20"). Halves round
// away from zero; an amount that rounds to zero has no minus. The double form rounds the double's exact value
// (2.675 is 2,67 since the double lies below).
QString moneyText(double amount);
QString moneyText(Currency amount);

// Report number format "%2.2n": the price text, every amount the shop can hold written in full
// ("1.234.567,80", "12,00").
QString reportNumberText(double value);
QString reportNumberText(Currency value);

// A typed amount: "," is the decimal separator, "." groups thousands ("1.234,50"). A point that does
// not group thousands properly ("12.50", "1.2345", "1234.567") refuses the text rather than guess.
// Blanks around are ignored; a leading "-" is allowed; at most four decimals and fourteen integer
// digits. Empty or anything else gives nullopt; tooLarge (when given) tells a well-formed number with more
// integer digits than that from a text that is no number, so the message can name the true reason.
std::optional<Currency> parseAmount(const QString& text, bool* tooLarge = nullptr);

// Key filter of the amount boxes: digits and backspace always, one "," and never as the first character.
bool amountKeyAccepted(const QString& text, QChar typed);

// General number text: shortest form of up to fifteen significant digits, "," as decimal separator,
// no grouping ("12,5", "100", "0,333"); exponent form for very large or very small values ("1E20").
QString numberText(double value);
QString numberText(Currency value);

// Shown forms: "dd.MM.yyyy" and "HH:mm:ss". Parsers accept exactly that form (two-digit day and
// month, four-digit year) and refuse an impossible date or time.
QString dateText(const QDate& date);
QString timeText(const QTime& time);
std::optional<QDate> parseDateText(const QString& text);
std::optional<QTime> parseTimeText(const QString& text);

// Stored forms: "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS" (local time). An invalid value writes as "".
QString isoDate(const QDate& date);
QString isoDateTime(const QDateTime& dateTime);
std::optional<QDate> parseIsoDate(const QString& text);
std::optional<QDateTime> parseIsoDateTime(const QString& text);

} // namespace karven
