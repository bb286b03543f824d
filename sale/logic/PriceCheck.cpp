/*
 * Gives a product's name and money text, using BirimSatisFiyati2 when secondPriceMode is on.
 */
#include "sale/logic/PriceCheck.h"

#include "platform/Formats.h"

namespace karven {

PriceCheckResult priceCheckResult(const Product& product, bool secondPriceMode)
{
    return {product.UrunAdi, moneyText(secondPriceMode ? product.BirimSatisFiyati2 : product.BirimSatisFiyati)};
}

} // namespace karven
