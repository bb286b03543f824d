#include "platform/Currency.h"

#include <gtest/gtest.h>

using karven::Currency;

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
