#pragma once

#include <QtGlobal>

#include <cmath>

namespace karven {

// Screen-proportional formulas round halves to the even neighbour.
inline int roundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5)
        return int(floor) + 1;
    if (diff < 0.5)
        return int(floor);
    return (qint64(floor) % 2 == 0) ? int(floor) : int(floor) + 1;
}

// A screen-proportional value, value × numerator / denominator, rounded once with halves to the even neighbour.
// The product is taken in integers, so a true half stays exact (percentages are given in hundredths:
// SH × 20.54 / 100 is proportional(SH, 2054, 10000)).
inline int proportional(int value, int numerator, int denominator)
{
    return roundHalfEven(double(qint64(value) * numerator) / denominator);
}

inline int roundHalfAwayFromZero(double value)
{
    return int(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

// value × numerator / denominator exactly, halves away from zero: how a whole window is scaled
// by the screen width over its design width.
inline int mulDiv(int value, int numerator, int denominator)
{
    const qint64 product = qint64(value) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const qint64 p = product < 0 ? -product : product;
    const qint64 d = denominator < 0 ? -qint64(denominator) : qint64(denominator);
    const qint64 q = (2 * p + d) / (2 * d);
    return int(negative ? -q : q);
}

} // namespace karven
