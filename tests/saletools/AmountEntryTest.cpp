/*
 * Checks the two keypad helpers for amounts. amountKeyAccepted decides whether one typed character
 * may join the text typed so far. keypadValue turns finished text into a Currency for a quantity
 * or a price, or gives none together with a message.
 */
#include "sale/logic/AmountEntry.h"

#include <gtest/gtest.h>

using namespace karven;

namespace {

TEST(AmountEntryTest, KeyFilter)
{
    struct Case
    {
        const char* text;
        char typed;
        bool accepted;
    };
    // Only digits, backspace and a single comma pass the filter, and a comma on empty text is
    // refused, even though ",5" still parses in the next test.
    const Case cases[] = {
        {"", ',', false}, {"", '5', true},    {"", '\b', true},   {"12", ',', true},  {"12,", ',', false},
        {"12,5", '\b', true}, {"12", '.', false}, {"12", 'a', false}, {"12,", '0', true}, {"", '-', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " + " + c.typed);
        EXPECT_EQ(amountKeyAccepted(QString::fromLatin1(c.text), QLatin1Char(c.typed)), c.accepted);
    }
}

TEST(AmountEntryTest, Values)
{
    struct Case
    {
        AmountKind kind;
        const char* text;
        std::optional<Currency> value;
        const char* error;
    };
    // Currency::fromRaw counts ten-thousandths, so 25000 is 2,5 and 5000 is 0,5. Zero is a valid
    // price but not a valid quantity.
    const Case cases[] = {
        {AmountKind::Quantity, "2,5", Currency::fromRaw(25000), ""},
        {AmountKind::Price, "4", Currency::fromUnits(4), ""},
        {AmountKind::Price, "0", Currency(), ""},
        {AmountKind::Quantity, "0", std::nullopt, "Miktar sıfırdan büyük olmalıdır."},
        {AmountKind::Quantity, "0,00", std::nullopt, "Miktar sıfırdan büyük olmalıdır."},
        {AmountKind::Quantity, "", std::nullopt, "Değer Boş Gönderemezsiniz. Lütfen Değer giriniz."},
        {AmountKind::Price, ",", std::nullopt, "Geçersiz değer. Lütfen bir sayı giriniz (örnek: 2,5)."},
        {AmountKind::Price, "1,2,3", std::nullopt, "Geçersiz değer. Lütfen bir sayı giriniz (örnek: 2,5)."},
        {AmountKind::Price, ",5", Currency::fromRaw(5000), ""}, // the on-screen comma may come first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        // The error out-parameter stays empty whenever a value comes back.
        EXPECT_EQ(keypadValue(c.kind, QString::fromLatin1(c.text), &error), c.value);
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
}

} // namespace
