#pragma once

#include <QDate>

namespace karven {

// Days from first to last, both included; without a last day the range has no end.
struct DayRange
{
    QDate first;
    QDate last; // invalid = no end
};

} // namespace karven
