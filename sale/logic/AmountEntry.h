#pragma once

#include "platform/Currency.h"

#include <QChar>
#include <QString>

#include <optional>

namespace karven {

// What the amount keypad sets on the current cart line.
enum class AmountKind { Quantity, Price };

// The filter of keys typed into an amount box (the keypad's entry box, the discount box): digits and
// backspace always; one "," but not as the first character; nothing else.
bool amountKeyAccepted(const QString& text, QChar typed);

// The keypad's entry read as a number in the shop's form ("," for decimals; a lone or leading "," from the
// on-screen key reads as 0,…). Empty or not a number is refused with the Turkish message in error. Whether
// the value suits the line (quantity above 0, price not below 0) is the cart's to check.
std::optional<Currency> keypadValue(const QString& text, QString* error = nullptr);

} // namespace karven
