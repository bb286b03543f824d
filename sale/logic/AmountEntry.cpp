#include "sale/logic/AmountEntry.h"

#include "platform/Formats.h"

namespace karven {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

std::optional<Currency> keypadValue(const QString& text, QString* error)
{
    if (text.isEmpty()) {
        setError(error, QStringLiteral("Değer Boş Gönderemezsiniz. Lütfen Değer giriniz."));
        return std::nullopt;
    }
    const std::optional<Currency> value = parseAmount(text);
    if (!value) {
        setError(error, QStringLiteral("Geçersiz değer. Lütfen bir sayı giriniz (örnek: 2,5)."));
        return std::nullopt;
    }
    return value;
}

} // namespace karven
