#include "platform/Currency.h"

#include "platform/AmountBounds.h"
#include "platform/Formats.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using karven::Currency;
using karven::CurrencyOverflow;

TEST(Currency, ConvertsDoublesHalvesToEven)
{
    struct Case
    {
        double value;
        qint64 raw;
    };
    const Case cases[] = {
        // 1.03125 and 1.09375 are exact binary halves of a ten-thousandth.
        {12.3456, 123456}, {1.03125, 10312},        {1.09375, 10938}, {-1.03125, -10312},
        {2.675, 26750},    {1e9, 10000000000000LL}, {-7.5, -75000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::fromDouble(c.value).raw(), c.raw) << c.value;
}

TEST(Currency, ReadsAndWritesExactDecimalText)
{
    struct Case
    {
        const char* text;
        bool ok;
        qint64 raw;
        const char* back;
    };
    const Case cases[] = {
        {"12.3456", true, 123456, "12.3456"},
        {"-0.5", true, -5000, "-0.5"},
        {"7", true, 70000, "7"},
        {"+3.10", true, 31000, "3.1"},
        {"1.23456", false, 0, ""},
        {"", false, 0, ""},
        {"1,5", false, 0, ""},
        {".", false, 0, ""},
        {"12a", false, 0, ""},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const Currency value = Currency::fromDecimalText(QString::fromLatin1(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value.raw(), c.raw) << c.text;
            EXPECT_EQ(value.toDecimalText(), QString::fromLatin1(c.back)) << c.text;
        }
    }
}

TEST(Currency, RoundsToKurusAwayFromZeroAndMultipliesExactly)
{
    EXPECT_EQ(Currency::fromRaw(1250).roundedToKurus().raw(), 1300); // 0,125 -> 0,13
    EXPECT_EQ(Currency::fromRaw(-1250).roundedToKurus().raw(), -1300);
    EXPECT_EQ(Currency::fromRaw(1249).roundedToKurus().raw(), 1200);
    // 3 × 10,00 and 0,333 kg × 12,99
    EXPECT_EQ(Currency::fromUnits(3).multipliedBy(Currency::fromUnits(10)), Currency::fromUnits(30));
    EXPECT_EQ(Currency::fromRaw(3330).multipliedBy(Currency::fromRaw(129900)).raw(), 43257); // 4,32567 -> 4,3257
    EXPECT_EQ(Currency::fromUnits(10).scaledBy(80, 100), Currency::fromUnits(8));
    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum += Currency::fromRaw(1000);
    EXPECT_EQ(sum, Currency::fromUnits(1));
}

TEST(Currency, ArithmeticOutOfRangeIsAnErrorNotAWrap)
{
    const Currency max = Currency::fromRaw(std::numeric_limits<qint64>::max());
    const Currency min = Currency::fromRaw(std::numeric_limits<qint64>::min());
    const Currency one = Currency::fromRaw(1);
    struct Case
    {
        const char* what;
        std::function<Currency()> compute;
    };
    const Case cases[] = {
        {"max + 1", [&] { return max + one; }},
        {"min - 1", [&] { return min - one; }},
        {"-min", [&] { return -min; }},
        {"+= past max",
         [&] {
             Currency c = max;
             return c += one;
         }},
        {"-= past min",
         [&] {
             Currency c = min;
             return c -= one;
         }},
        {"units beyond the range", [] { return Currency::fromUnits(922337203685478LL); }},
        {"8 690 000 000 001 × 2.000,00",
         [] { return Currency::fromUnits(8690000000001LL).multipliedBy(Currency::fromUnits(2000)); }},
        {"scaled beyond the range", [&] { return max.scaledBy(2, 1); }},
        {"double beyond the range", [] { return Currency::fromDouble(1e15); }},
    };
    for (const Case& c : cases)
        EXPECT_THROW(c.compute(), CurrencyOverflow) << c.what;

    // Right at the edges nothing is refused.
    EXPECT_EQ((max - one + one), max);
    EXPECT_EQ((min + one - one), min);
    EXPECT_EQ(Currency::fromUnits(922337203685477LL).raw(), 9223372036854770000LL);
    try {
        (void)(max + one);
    } catch (const CurrencyOverflow& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("en büyük değeri aşıyor"))) << e.what();
    }
}

TEST(AmountBounds, LimitsAndTheirMessages)
{
    using namespace karven;
    EXPECT_EQ(parseAmount(bounds::maxQuantityText()), bounds::MaxQuantity);
    EXPECT_EQ(parseAmount(bounds::maxAmountText()), bounds::MaxAmount);
    EXPECT_EQ(bounds::maxAmountText(), QStringLiteral("99.999.999,99"));
    // Every amount within the limit shows each of its digits.
    EXPECT_EQ(moneyText(bounds::MaxAmount), QStringLiteral("99.999.999,99"));
    EXPECT_EQ(moneyText(bounds::MaxAmount - Currency::fromRaw(100)), QStringLiteral("99.999.999,98"));

    EXPECT_EQ(bounds::quantityLimitMessage(bounds::MaxQuantity), QString());
    EXPECT_EQ(bounds::quantityLimitMessage(bounds::MaxQuantity + Currency::fromRaw(1)),
              QStringLiteral("Miktar en fazla 99.999 olabilir."));
    EXPECT_EQ(bounds::amountLimitMessage(bounds::MaxAmount, QStringLiteral("Birim fiyat")), QString());
    EXPECT_EQ(bounds::amountLimitMessage(bounds::MaxAmount + Currency::fromRaw(1), QStringLiteral("Birim fiyat")),
              QStringLiteral("Birim fiyat en fazla 99.999.999,99 olabilir."));
    // A line at both limits still fits a Currency many times over.
    EXPECT_NO_THROW(bounds::MaxAmount.multipliedBy(bounds::MaxQuantity));
}

TEST(Currency, AnExactHalfAtTheFourthDecimalRoundsToEven)
{
    // Half of each amount lies exactly between two ten-thousandths, whether taken as × 0,5 or as 1/2.
    struct Case
    {
        qint64 raw;
        qint64 half;
    };
    const Case cases[] = {
        {1, 0},   // 0,00005 -> 0
        {3, 2},   // 0,00015 -> 0,0002
        {5, 2},   // 0,00025 -> 0,0002
        {7, 4},   // 0,00035 -> 0,0004
        {-3, -2}, // -0,00015 -> -0,0002
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Currency::fromRaw(c.raw).multipliedBy(Currency::fromRaw(5000)).raw(), c.half) << c.raw;
        EXPECT_EQ(Currency::fromRaw(c.raw).scaledBy(1, 2).raw(), c.half) << c.raw;
    }
}
