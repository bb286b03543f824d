#pragma once

#include "spreadsheet/SheetCell.h"

#include <QList>
#include <QString>

#include <functional>

namespace karven {

// Writes a new .xlsx workbook with one worksheet: text cells as text (a barcode stays the digits it is),
// number cells as numbers (stored as the shortest text that reads back as the same number), empty cells left
// out. Every column is made wide enough for its longest entry. False and a Turkish error naming the file when it
// cannot be written.
//
// rowsWritten, when given, is asked after each row and then, with all rows done, while the built workbook is
// written out (after a stop too, until the write-out has returned); false stops the writing: nothing is written
// then, and the error is left empty.
using RowsWritten = std::function<bool(qint64 done, qint64 total)>;
bool writeWorkbook(const QString& path, const QString& sheetName, const QList<SheetRow>& rows, QString* error,
                   const RowsWritten& rowsWritten = {});

// The width a column needs in Excel's units (the width of one digit) for its longest entry.
double fittedColumnWidth(int longestText);

namespace workbook_detail {
// Tests hold the write-out of a built workbook here: called on the thread that writes it out, before it begins.
void setWriteOutStart(std::function<void()> hook);
} // namespace workbook_detail

} // namespace karven
