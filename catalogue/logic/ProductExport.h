#pragma once

#include "data/ProductStore.h"
#include "spreadsheet/SheetCell.h"
#include "spreadsheet/WorkbookWriter.h"

#include <QList>

#include <functional>

namespace karven {

inline const QString NoProductsToExport = QStringLiteral("Lütfen Önce Ürün Ekleyiniz.");
inline const QString ExportCancelled = QStringLiteral("İptal edildi: Excel dosyası yazılmadı.");

// The sheet of the product export: "KARVEN" in the first cell, the seven column titles in the second row,
// then one row per product in the given order: number, name, barcode (as text), group, stock, purchase and
// sale price (as numbers). keepGoing, when given, is asked every SheetRowsPerQuestion products: false stops the
// making, and the rows made so far are in sheet.
constexpr qsizetype SheetRowsPerQuestion = 1024;
bool productExportSheet(const QList<Product>& products, QList<SheetRow>* sheet,
                        const std::function<bool()>& keepGoing = {});

// A product's row of that sheet; the sheet's first two rows.
SheetRow productExportRow(const Product& product);
QList<SheetRow> productExportHead();

// Writes the sheet (productExportHead and a row per product) to a new workbook and opens it, as exportProducts does.
bool exportProductSheet(QList<SheetRow> sheet, QString* message, const RowsWritten& rowsWritten = {},
                        const std::function<void()>& between = {});

// Writes the products to a new workbook and opens it with the spreadsheet program. An empty list gives
// NoProductsToExport and nothing is written. False with the Turkish message to show. rowsWritten is asked as the
// sheet is made (with no row written yet, every SheetRowsPerQuestion products) and as its rows are written (see
// writeWorkbook); when it stops the export, nothing is written or opened and the message is ExportCancelled.
// The sheet's rows are then let go a slice at a time, with between called after each (a stopped export's too).
bool exportProducts(const QList<Product>& products, QString* message, const RowsWritten& rowsWritten = {},
                    const std::function<void()>& between = {});

} // namespace karven
