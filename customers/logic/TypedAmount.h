#pragma once

#include "platform/AmountBounds.h"
#include "platform/Currency.h"

#include <QString>

namespace karven {

// What is wrong with an amount typed into a payment or expense box.
enum class AmountProblem { None, Empty, NotANumber, NotPositive, TooManyDecimals, TooLarge };

struct TypedAmount
{
    Currency value;
    AmountProblem problem = AmountProblem::None;
    bool ok() const { return problem == AmountProblem::None; }
};

// The largest amount a payment or an expense may be: the shop's amount bound.
inline Currency largestTypedAmount()
{
    return bounds::MaxAmount;
}

// A money amount as these boxes take it: digits with "," as the decimal separator and at most two decimals,
// blanks around ignored. A "." is refused, not read as a thousands point: "1.250" could be meant either way.
// The amount must be above 0.
TypedAmount readTypedAmount(const QString& text);

// The message for a problem other than Empty, naming the amount as subject ("Miktar", "Ödenecek Miktar").
QString typedAmountMessage(AmountProblem problem, const QString& subject);

} // namespace karven
