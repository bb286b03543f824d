#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace karven {

// A cell's number format, as spreadsheet programs store it: a built-in format's number (0 to 163) and, for the
// others, the workbook's own format code. Both workbook readers (.xlsx here, .xls in karven-xls) ask it whether a
// number is a date, and how the spreadsheet program shows it.
namespace numberFormat {

// The code a date format is shown with, or nothing when the format is no date or time. Built-in formats 14 to 22
// and 45 to 47 are dates and times, shown as a Turkish session shows them; a workbook's own format is one when it
// has a day, month, year, hour or second outside quoted text and brackets ("dd/mm/yyyy", "[$-41F]d mmmm yyyy").
std::optional<QString> dateCode(int id, QStringView code);

// The serial date (days from the workbook's base, the fraction the time of day) as the code shows it, "/" being
// the session's date separator ("."): 46143 with "dd/mm/yyyy" gives "01.05.2026". "#####" for a value no date has,
// as spreadsheet programs show it.
QString dateText(double serial, bool base1904, QStringView code);

// The most characters of a format code a reader keeps: Excel's own limit is 255.
inline constexpr int MaxCodeLength = 255;

} // namespace numberFormat

} // namespace karven
