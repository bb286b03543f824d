#pragma once

#include "spreadsheet/SheetCell.h"

#include <QList>
#include <QString>

namespace karven {

// Writes a new .xlsx workbook with one worksheet: text cells as text (a barcode stays the digits it is),
// number cells as numbers, empty cells left out. Every column is made wide enough for its longest entry.
// False and a Turkish error naming the file when it cannot be written.
bool writeWorkbook(const QString& path, const QString& sheetName, const QList<SheetRow>& rows, QString* error);

// The width a column needs in Excel's units (the width of one digit) for its longest entry.
double fittedColumnWidth(int longestText);

} // namespace karven
