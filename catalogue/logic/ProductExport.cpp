#include "catalogue/logic/ProductExport.h"

#include "spreadsheet/SpreadsheetOpener.h"

namespace karven {

namespace {

// A stored amount as its number; an amount stored empty leaves its cell empty.
SheetCell amountCell(Currency value, bool storedEmpty)
{
    return storedEmpty ? SheetCell() : SheetCell::number(value);
}

} // namespace

QList<SheetRow> productExportSheet(const QList<Product>& products)
{
    QList<SheetRow> rows;
    rows.reserve(products.size() + 2);
    rows << SheetRow{SheetCell::text(QStringLiteral("KARVEN"))};
    SheetRow titles;
    for (const char* title : {"Ürün No", "Ürün Adı", "Barkod", "Grup Adı", "Stok Birim Miktarı", "Birim Alış Fiyatı",
                              "Birim Satış Fiyatı"}) {
        titles << SheetCell::text(QString::fromUtf8(title));
    }
    rows << titles;
    for (const Product& p : products) {
        rows << SheetRow{SheetCell::number(QString::number(p.UrunNo)),
                         SheetCell::text(p.UrunAdi),
                         SheetCell::text(p.SeriNumarasi),
                         SheetCell::text(p.GrupAdi),
                         amountCell(p.StoktakiBirimMiktari, p.storedEmpty.StoktakiBirimMiktari),
                         amountCell(p.BirimAlisFiyati, p.storedEmpty.BirimAlisFiyati),
                         amountCell(p.BirimSatisFiyati, p.storedEmpty.BirimSatisFiyati)};
    }
    return rows;
}

bool exportProducts(const QList<Product>& products, QString* message, const RowsWritten& rowsWritten)
{
    if (products.isEmpty()) {
        *message = NoProductsToExport;
        return false;
    }
    message->clear();
    if (showNewWorkbook(QStringLiteral("Urunler"), QStringLiteral("Sayfa1"), productExportSheet(products), message,
                        rowsWritten))
        return true;
    if (message->isEmpty())
        *message = ExportCancelled;
    return false;
}

} // namespace karven
