/*
 * Builds and writes the product spreadsheet. productExportHead gives the two heading rows,
 * productExportRow gives one row per product, and productExportSheet collects them while asking
 * keepGoing every SheetRowsPerQuestion products. exportProducts builds the sheet, reporting
 * rowsWritten(0, total) before any row is written, then hands it to exportProductSheet, which
 * writes and opens the workbook and sets the message. Whether the export was written or stopped,
 * the rows are then freed in slices, with between called after each slice.
 */
#include "catalogue/logic/ProductExport.h"

#include "platform/ListRelease.h"
#include "spreadsheet/SpreadsheetOpener.h"

namespace karven {

namespace {

// A stored amount as its number; an amount stored empty leaves its cell empty.
SheetCell amountCell(Currency value, bool storedEmpty)
{
    return storedEmpty ? SheetCell() : SheetCell::number(value);
}

} // namespace

SheetRow productExportRow(const Product& p)
{
    // The product number goes in as a number cell made from its decimal text.
    return SheetRow{SheetCell::number(QString::number(p.UrunNo)),
                    SheetCell::text(p.UrunAdi),
                    SheetCell::text(p.SeriNumarasi),
                    SheetCell::text(p.GrupAdi),
                    amountCell(p.StoktakiBirimMiktari, p.storedEmpty.StoktakiBirimMiktari),
                    amountCell(p.BirimAlisFiyati, p.storedEmpty.BirimAlisFiyati),
                    amountCell(p.BirimSatisFiyati, p.storedEmpty.BirimSatisFiyati)};
}

QList<SheetRow> productExportHead()
{
    SheetRow titles;
    for (const char* title : {"Ürün No", "Ürün Adı", "Barkod", "Grup Adı", "Stok Birim Miktarı", "Birim Alış Fiyatı",
                              "Birim Satış Fiyatı"}) {
        titles << SheetCell::text(QString::fromUtf8(title));
    }
    return {SheetRow{SheetCell::text(QStringLiteral("KARVEN"))}, titles};
}

bool productExportSheet(const QList<Product>& products, QList<SheetRow>* sheet, const std::function<bool()>& keepGoing)
{
    QList<SheetRow>& rows = *sheet;
    rows.reserve(products.size() + 2);
    rows << productExportHead();
    for (const Product& p : products) {
        rows << productExportRow(p);
        // rows.size() - 2 counts product rows and leaves out the headings. With 1024 per question,
        // keepGoing is asked after products 1024, 2048 and so on, so a list of 1000 products is
        // never asked.
        if (keepGoing && (rows.size() - 2) % SheetRowsPerQuestion == 0 && !keepGoing())
            return false;
    }
    return true;
}

bool exportProductSheet(QList<SheetRow> sheet, QString* message, const RowsWritten& rowsWritten,
                        const std::function<void()>& between)
{
    message->clear();
    // A sheet holding only the two heading rows is never written, because the && skips
    // showNewWorkbook.
    const bool shown = sheet.size() > 2 && showNewWorkbook(QStringLiteral("Urunler"), QStringLiteral("Sayfa1"), sheet,
                                                           message, rowsWritten);
    // A message set by showNewWorkbook is kept; only a failure that left no message is reported as
    // a cancellation.
    if (sheet.size() <= 2)
        *message = NoProductsToExport;
    else if (!shown && message->isEmpty())
        *message = ExportCancelled;
    // A whole catalogue's rows take a second or more to free.
    releaseInSlices(sheet, [&] {
        // between may be empty, and is then skipped.
        if (between)
            between();
    });
    return shown;
}

bool exportProducts(const QList<Product>& products, QString* message, const RowsWritten& rowsWritten,
                    const std::function<void()>& between)
{
    if (products.isEmpty()) {
        *message = NoProductsToExport;
        return false;
    }
    message->clear();
    QList<SheetRow> sheet;
    // The two heading rows count toward the total, e.g. 500 products give 502.
    const qint64 total = products.size() + 2;
    // Without rowsWritten the sheet is always built in full; otherwise a false from rowsWritten
    // stops the building.
    if (!productExportSheet(products, &sheet, [&] { return !rowsWritten || rowsWritten(0, total); })) {
        *message = ExportCancelled;
        releaseInSlices(sheet, [&] {
            if (between)
                between();
        });
        return false;
    }
    // The sheet is moved, so exportProductSheet owns it and frees it.
    return exportProductSheet(std::move(sheet), message, rowsWritten, between);
}

} // namespace karven
