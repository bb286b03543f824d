#include "sale/logic/SubtotalPad.h"

#include "support/Money.h"

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

TEST(SubtotalPad, FiguresFollowTheDiscountAndTheCashAsAmounts)
{
    SubtotalPad pad(money("1250"), QString());
    EXPECT_EQ(pad.amountText(), QStringLiteral("1.250,00"));
    EXPECT_EQ(pad.generalTotalText(), QStringLiteral("1.250,00"));
    EXPECT_EQ(pad.cashText(), QStringLiteral("1.250,00"));
    EXPECT_EQ(pad.changeText(), QStringLiteral("0,00"));

    // A discount of a thousand and more is read as the amount it is, and resets the cash to what is to pay.
    pad.setCashText(QStringLiteral("2000"));
    pad.setDiscountText(QStringLiteral("1.000,004"));
    EXPECT_EQ(pad.generalTotal(), money("250"));
    EXPECT_EQ(pad.cashText(), QStringLiteral("250,00"));
    pad.setCashText(QStringLiteral("300"));
    EXPECT_EQ(pad.change(), money("50"));

    // A lone "," from the keypad is no amount: no general total until it is one, and no change against it.
    pad.setDiscountText(QStringLiteral(","));
    EXPECT_FALSE(pad.generalTotal());
    EXPECT_EQ(pad.generalTotalText(), QString());
    pad.setCashText(QStringLiteral("100"));
    EXPECT_FALSE(pad.change());
    EXPECT_EQ(pad.changeText(), QString());
    pad.setDiscountText(QString());
    EXPECT_EQ(pad.generalTotal(), money("1250"));

    // An empty cash box shows no change and takes the general total when left.
    pad.setCashText(QString());
    EXPECT_EQ(pad.changeText(), QStringLiteral("0,00"));
    pad.leaveCash();
    EXPECT_EQ(pad.cashText(), QStringLiteral("1.250,00"));
}

TEST(SubtotalPad, StepCounterAndTheTwoDiscountButtons)
{
    SubtotalPad pad(money("100"), QString());
    EXPECT_EQ(pad.percentDiscount().message, QStringLiteral("artı eksi olarak, Lütfen % Değer Giriniz"));
    EXPECT_EQ(pad.amountDiscount().message, QStringLiteral("artı eksi olarak, Lütfen Değer Giriniz"));
    EXPECT_EQ(pad.discountText(), QString());

    pad.stepDown();
    EXPECT_EQ(pad.stepText(), QStringLiteral("0"));
    for (int i = 0; i < 5; ++i)
        pad.stepDown();
    ASSERT_TRUE(pad.percentDiscount().ok);
    EXPECT_EQ(pad.discountText(), QStringLiteral("-5,00"));
    EXPECT_EQ(pad.generalTotal(), money("105"));
    for (int i = 0; i < 17; ++i)
        pad.stepUp();
    ASSERT_TRUE(pad.amountDiscount().ok);
    EXPECT_EQ(pad.discountText(), QStringLiteral("12,00"));
    EXPECT_EQ(pad.generalTotal(), money("88"));
}

TEST(SubtotalPad, TheCashThePadPutsInIsExactlyTheGeneralTotal)
{
    // The largest total the till allows is written with every digit, so no change appears.
    SubtotalPad pad(money("99999999.99"), QString());
    EXPECT_EQ(pad.cashText(), QStringLiteral("99.999.999,99"));
    EXPECT_EQ(pad.change(), Currency());
    pad.setCashText(QString());
    pad.leaveCash();
    EXPECT_EQ(pad.change(), Currency());
}
