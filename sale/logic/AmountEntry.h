#pragma once

#include "platform/Formats.h"

#include "platform/Currency.h"

#include <QChar>
#include <QString>

#include <optional>

namespace karven {

// What the amount keypad sets on the current cart line.
enum class AmountKind { Quantity, Price };

// The keypad's entry for kind read as a number in the shop's form ("," for decimals; a lone or leading ","
// from the on-screen key reads as 0,…). Empty, not a number or more digits than any amount has is refused
// with the Turkish message in error. Whether the value suits the line (quantity above 0, price not below 0,
// within the bounds) is the cart's to check.
std::optional<Currency> keypadValue(const QString& text, AmountKind kind, QString* error = nullptr);

} // namespace karven
