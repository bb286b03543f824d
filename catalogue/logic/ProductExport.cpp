#include "catalogue/logic/ProductExport.h"

#include "spreadsheet/SpreadsheetOpener.h"

namespace karven {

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
                         SheetCell::number(p.StoktakiBirimMiktari),
                         SheetCell::number(p.BirimAlisFiyati),
                         SheetCell::number(p.BirimSatisFiyati)};
    }
    return rows;
}

bool exportProducts(const QList<Product>& products, QString* message)
{
    if (products.isEmpty()) {
        *message = NoProductsToExport;
        return false;
    }
    return showNewWorkbook(QStringLiteral("Urunler"), QStringLiteral("Sayfa1"), productExportSheet(products), message);
}

} // namespace karven
