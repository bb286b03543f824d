/*
 * Reads an amount typed into a payment or expense box into either a value or the first problem
 * found, and words each problem as a Turkish message that names the amount.
 */
#include "customers/logic/TypedAmount.h"

#include "platform/Formats.h"

namespace karven {

TypedAmount readTypedAmount(const QString& text)
{
    TypedAmount amount;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        amount.problem = AmountProblem::Empty;
        return amount;
    }
    // A "." anywhere refuses the text without parsing it, so "1.250" is reported as NotANumber.
    const std::optional<Currency> parsed = trimmed.contains(u'.') ? std::nullopt : parseAmount(trimmed);
    // The checks run in this order and the first hit wins. A raw value that is not a multiple of
    // 100 has digits past the second decimal, so "1,255" fails on its decimals before its size is
    // looked at.
    if (!parsed)
        amount.problem = AmountProblem::NotANumber;
    else if (parsed->raw() % 100 != 0)
        amount.problem = AmountProblem::TooManyDecimals;
    else if (*parsed <= Currency())
        amount.problem = AmountProblem::NotPositive;
    else if (*parsed > largestTypedAmount())
        amount.problem = AmountProblem::TooLarge;
    else
        amount.value = *parsed;
    return amount;
}

QString typedAmountMessage(AmountProblem problem, const QString& subject)
{
    switch (problem) {
    case AmountProblem::NotANumber:
        return QStringLiteral("%1 Geçerli Bir Sayı Değil. Lütfen Rakam ve Virgül İle Yazınız.").arg(subject);
    case AmountProblem::NotPositive:
        return QStringLiteral("%1 Sıfırdan Büyük Olmalıdır.").arg(subject);
    case AmountProblem::TooManyDecimals:
        return QStringLiteral("%1 En Fazla İki Ondalık Basamak Olabilir.").arg(subject);
    case AmountProblem::TooLarge:
        return QStringLiteral("%1 En Fazla %2 Olabilir.").arg(subject, bounds::maxAmountText());
    // Empty and None fall through to the empty text.
    case AmountProblem::Empty:
    case AmountProblem::None:
        break;
    }
    return QString();
}

} // namespace karven
