#pragma once

#include "spreadsheet/SheetCell.h"

#include <QString>

// Short names for the cells a test expects a workbook to give, in the tables of cases.
namespace karven::test::cells {

inline SheetCell T(const char* text)
{
    return SheetCell::text(QString::fromUtf8(text));
}
inline SheetCell N(const char* decimal)
{
    return SheetCell::number(QString::fromLatin1(decimal));
}
inline SheetCell D(const char* shown)
{
    return {SheetCell::Type::Date, QString::fromUtf8(shown)};
}
inline const SheetCell E;

} // namespace karven::test::cells
