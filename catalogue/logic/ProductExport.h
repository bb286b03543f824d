#pragma once

#include "data/ProductStore.h"
#include "spreadsheet/SheetCell.h"
#include "spreadsheet/WorkbookWriter.h"

#include <QList>

namespace karven {

inline const QString NoProductsToExport = QStringLiteral("Lütfen Önce Ürün Ekleyiniz.");
inline const QString ExportCancelled = QStringLiteral("İptal edildi: Excel dosyası yazılmadı.");

// The sheet of the product export: "KARVEN" in the first cell, the seven column titles in the second row,
// then one row per product in the given order: number, name, barcode (as text), group, stock, purchase and
// sale price (as numbers).
QList<SheetRow> productExportSheet(const QList<Product>& products);

// Writes the products to a new workbook and opens it with the spreadsheet program. An empty list gives
// NoProductsToExport and nothing is written. False with the Turkish message to show. rowsWritten is asked as the
// rows are written (see writeWorkbook); when it stops the export, nothing is written or opened and the message is
// ExportCancelled.
bool exportProducts(const QList<Product>& products, QString* message, const RowsWritten& rowsWritten = {});

} // namespace karven
