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
inline SheetCell B(bool value)
{
    return {SheetCell::Type::Boolean, value ? QStringLiteral("1") : QStringLiteral("0")};
}
inline SheetCell Err(const char* code)
{
    return {SheetCell::Type::Error, QString::fromLatin1(code)};
}
inline const SheetCell E;

} // namespace karven::test::cells
