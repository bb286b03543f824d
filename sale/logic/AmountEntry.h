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

// The keypad's entry read as the value of kind: a number in the shop's form ("," for decimals), a quantity
// above 0, a price not below 0. On refusal error holds the Turkish message.
std::optional<Currency> keypadValue(AmountKind kind, const QString& text, QString* error = nullptr);

} // namespace karven
