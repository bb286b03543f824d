/*
 * Turns the till's limits into Turkish messages: the name functions and limit texts feed the
 * message functions, and each message function returns an empty string when its value is within
 * bounds, so a caller can test isEmpty().
 */
#include "platform/AmountBounds.h"

#include "platform/Formats.h"

namespace karven::bounds {

QString quantityName()
{
    return QStringLiteral("Miktar");
}

QString unitPriceName()
{
    return QStringLiteral("Birim fiyat");
}

QString lineAmountName()
{
    return QStringLiteral("Satır tutarı");
}

QString saleTotalName()
{
    return QStringLiteral("Satış toplamı");
}

QString maxQuantityText()
{
    return QStringLiteral("99.999");
}

QString maxAmountText()
{
    return reportNumberText(MaxAmount);
}

QString quantityTooLargeText(const QString& what)
{
    return QStringLiteral("%1 en fazla %2 olabilir.").arg(what, maxQuantityText());
}

QString amountTooLargeText(const QString& what)
{
    return QStringLiteral("%1 en fazla %2 olabilir.").arg(what, maxAmountText());
}

QString quantityLimitMessage(Currency quantity, const QString& what)
{
    return quantity > MaxQuantity ? quantityTooLargeText(what) : QString();
}

QString quantityChangeLimitMessage(Currency change, const QString& what)
{
    // The negative limit is checked first. For example, -100.000 gives the "en az" message, while
    // -5 falls through to the upper check and comes back empty.
    if (change < -MaxQuantity)
        return QStringLiteral("%1 en az -%2 olabilir.").arg(what, maxQuantityText());
    return quantityLimitMessage(change, what);
}

QString amountLimitMessage(Currency amount, const QString& what)
{
    return amount > MaxAmount ? amountTooLargeText(what) : QString();
}

} // namespace karven::bounds
