#pragma once

#include "platform/Currency.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace karven {

// One cell of a worksheet as the workbook types it.
struct SheetCell
{
    enum class Type { Empty, Text, Number, Boolean, Error, Date };

    Type type = Type::Empty;
    // Text: the string. Number: its exact decimal with "." and at most four decimals ("12.5", "8690000000001",
    // "-0.25"). Boolean: "1" or "0". Error: the error code ("#N/A"), or empty where the value could not be read.
    // Date: a number formatted as a date or time, as the spreadsheet program shows it ("01.05.2026"): never an
    // amount, whatever its serial.
    QString value;

    static SheetCell text(const QString& text) { return {Type::Text, text}; }
    // A decimal in any form a workbook stores ("8.69E12", "99.90000000000001"); what is not one stays text.
    static SheetCell number(QStringView decimal);
    static SheetCell number(double value);
    static SheetCell number(Currency value);

    // Empty, or text without a character (a cell of blanks is not empty).
    bool isEmpty() const { return value.isEmpty() && (type == Type::Empty || type == Type::Text); }

    // The cell as the shop reads it, whatever the process locale: numbers with "," as the decimal separator
    // and without grouping ("12,5", "8690000000001").
    QString text() const;

    // An amount: a number cell's value; a text cell read as typed in Turkish ("1.234,50", "12,5"; "12.5" is
    // refused). Nothing for anything else (a date among them), or for more than four decimals or fourteen integer
    // digits.
    std::optional<Currency> amount() const;

    bool operator==(const SheetCell&) const = default;
};

using SheetRow = QList<SheetCell>;

// A decimal text ("-1.5E3", "0.30000000000000004", "12") as an exact plain decimal rounded to four places,
// halves to even, with "." and no needless zeros ("-1500", "0.3", "12"). Nothing for what is not a decimal.
std::optional<QString> exactDecimal(QStringView text);

// The shortest decimal that reads back as this double, rounded as above: 99.90000000000001 gives "99.9".
std::optional<QString> exactDecimal(double value);

} // namespace karven
