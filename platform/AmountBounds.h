#pragma once

#include "platform/Currency.h"

#include <QString>

namespace karven::bounds {

// The largest quantity and amount the shop works with: what a user may type, what a cart line and a
// sale may come to. They keep every sum of the till far inside what a Currency holds, so a scanned
// barcode typed as a quantity is refused with its limit instead of wrapping into a wrong total.
inline constexpr Currency MaxQuantity = Currency::fromUnits(99'999);
inline constexpr Currency MaxAmount = Currency::fromRaw(999'999'999'900); // 99.999.999,99

// What the till bounds, as its messages name it.
QString quantityName();   // "Miktar"
QString unitPriceName();  // "Birim fiyat"
QString lineAmountName(); // "Satır tutarı"
QString saleTotalName();  // "Satış toplamı"

// The limits as the messages write them: "99.999" and "99.999.999,99".
QString maxQuantityText();
QString maxAmountText();

// "<what> en fazla 99.999 olabilir." when quantity is above the limit; empty otherwise.
QString quantityLimitMessage(Currency quantity, const QString& what = quantityName());
// Also below: "<what> en az -99.999 olabilir." when a change of a quantity (a stock addition, which may lower the
// stock) is below the negative limit; the first message above it; empty in between.
QString quantityChangeLimitMessage(Currency change, const QString& what = quantityName());
// "<what> en fazla 99.999.999,99 olabilir." when amount is above the limit; empty otherwise.
QString amountLimitMessage(Currency amount, const QString& what);
// The same for a typed text whose number has more digits than any amount can (parseAmount's tooLarge).
QString quantityTooLargeText(const QString& what = quantityName());
QString amountTooLargeText(const QString& what);

} // namespace karven::bounds
