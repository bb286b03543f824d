/*
 * Checks both rounding rules on exact halves of either sign and on a plain fraction, and checks
 * that mulDiv rounds its exact quotient half away from zero.
 */
#include "platform/Rounding.h"

#include <gtest/gtest.h>

TEST(Rounding, HalvesToEvenAndAwayFromZero)
{
    struct Case
    {
        double value;
        int even;
        int away;
    };
    const Case cases[] = {{0.5, 0, 1}, {1.5, 2, 2}, {2.5, 2, 3}, {-0.5, 0, -1}, {-1.5, -2, -2}, {221.8, 222, 222}};
    for (const Case& c : cases) {
        EXPECT_EQ(karven::roundHalfEven(c.value), c.even) << c.value;
        EXPECT_EQ(karven::roundHalfAwayFromZero(c.value), c.away) << c.value;
    }
    // 5·1366 = 6830, which is divided by 1030.
    EXPECT_EQ(karven::mulDiv(5, 1366, 1030), 7); // 6.63
    EXPECT_EQ(karven::mulDiv(1, 3, 2), 2);       // 1.5 away from zero
    EXPECT_EQ(karven::mulDiv(-1, 3, 2), -2);
}
