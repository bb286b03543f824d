/*
 * Tests the free functions that vet keypad input for an amount. amountKeyAccepted judges one typed
 * key against the text already in the box, and keypadValue turns the finished text into a Currency
 * or fills an error message. Each test is a table of cases looped under SCOPED_TRACE, so a failing
 * row names the text it came from.
 */
#include "sale/logic/AmountEntry.h"

#include <gtest/gtest.h>

using namespace karven;

namespace {

// The table pins the comma rules: a comma cannot start empty text, a second comma is refused, and
// the dot and the minus are never decimal marks. Backspace is accepted both in empty text and
// after decimals.
TEST(AmountEntryTest, KeyFilter)
{
    struct Case
    {
        const char* text;
        char typed;
        bool accepted;
    };
    const Case cases[] = {
        {"", ',', false},     {"", '5', true},    {"", '\b', true},   {"12", ',', true},  {"12,", ',', false},
        {"12,5", '\b', true}, {"12", '.', false}, {"12", 'a', false}, {"12,", '0', true}, {"", '-', false},
    };
    for (const Case& c : cases) {
        // The trace reads like "12, + ,", so a failing case shows the text and the key typed after
        // it.
        SCOPED_TRACE(std::string(c.text) + " + " + c.typed);
        EXPECT_EQ(amountKeyAccepted(QString::fromLatin1(c.text), QLatin1Char(c.typed)), c.accepted);
    }
}

// The raw values show the Currency scale: "2,5" gives 25000 raw and ",5" gives 5000 raw, so one
// unit is 10000 raw steps. "1,23456" has five decimals and is refused with the general error. A
// trailing comma is accepted as a whole number. A lone comma and a second comma are refused.
TEST(AmountEntryTest, Values)
{
    struct Case
    {
        const char* text;
        std::optional<Currency> value;
        const char* error;
    };
    const Case cases[] = {
        {"2,5", Currency::fromRaw(25000), ""},
        {"4", Currency::fromUnits(4), ""},
        {"0", Currency(), ""},
        {"12,", Currency::fromUnits(12), ""},
        {"1,23456", std::nullopt, "Geçersiz değer. Lütfen bir sayı giriniz (örnek: 2,5)."},
        {"", std::nullopt, "Değer Boş Gönderemezsiniz. Lütfen Değer giriniz."},
        {",", std::nullopt, "Geçersiz değer. Lütfen bir sayı giriniz (örnek: 2,5)."},
        {"1,2,3", std::nullopt, "Geçersiz değer. Lütfen bir sayı giriniz (örnek: 2,5)."},
        {",5", Currency::fromRaw(5000), ""}, // the on-screen comma may come first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        // Every case is read as a Quantity. The error must be empty on success, so keypadValue has
        // to set it on each call rather than leave it untouched.
        EXPECT_EQ(keypadValue(QString::fromLatin1(c.text), AmountKind::Quantity, &error), c.value);
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }

    // A number longer than any amount is told by its limit, not as "no number".
    QString error;
    // The same eighteen-digit text is checked once per kind. Its message names the limit of the
    // kind asked for, a quantity limit or a unit price limit.
    EXPECT_FALSE(keypadValue(QStringLiteral("869000000000000001"), AmountKind::Quantity, &error));
    EXPECT_EQ(error, QStringLiteral("Miktar en fazla 99.999 olabilir."));
    EXPECT_FALSE(keypadValue(QStringLiteral("869000000000000001"), AmountKind::Price, &error));
    EXPECT_EQ(error, QStringLiteral("Birim fiyat en fazla 99.999.999,99 olabilir."));
}

} // namespace
