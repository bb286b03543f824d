#pragma once

#include <QDate>
#include <QString>

namespace karven {

// The period check of the windows that filter by two date pickers, tested in this order: a start after
// today, an end after today, a start after the end. The first that fails names its message and the picker
// that takes the focus.
struct DateRangeProblem
{
    enum class Picker { None, Start, End };
    QString message; // empty when the period passes
    Picker focus = Picker::None;
    bool ok() const { return message.isEmpty(); }
};

DateRangeProblem checkDateRange(const QDate& start, const QDate& end, const QDate& today);

} // namespace karven
