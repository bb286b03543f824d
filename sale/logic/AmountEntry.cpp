/*
 * Reads the keypad's text as an amount and refuses empty, overlong or non-numeric entries. The
 * Turkish message for a refusal goes through an optional error pointer.
 */
#include "sale/logic/AmountEntry.h"

#include "platform/AmountBounds.h"
#include "platform/Formats.h"

namespace karven {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

std::optional<Currency> keypadValue(const QString& text, AmountKind kind, QString* error)
{
    if (text.isEmpty()) {
        setError(error, QStringLiteral("Değer Boş Gönderemezsiniz. Lütfen Değer giriniz."));
        return std::nullopt;
    }
    bool tooLarge = false;
    const std::optional<Currency> value = parseAmount(text, &tooLarge);
    // This is checked before the missing value, so an entry past the bounds gets the bounds
    // message for quantity or unit price instead of the generic invalid-number text.
    if (tooLarge) {
        setError(error, kind == AmountKind::Quantity ? bounds::quantityTooLargeText()
                                                     : bounds::amountTooLargeText(bounds::unitPriceName()));
        return std::nullopt;
    }
    if (!value) {
        setError(error, QStringLiteral("Geçersiz değer. Lütfen bir sayı giriniz (örnek: 2,5)."));
        return std::nullopt;
    }
    return value;
}

} // namespace karven
