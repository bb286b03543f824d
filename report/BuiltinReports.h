#pragma once

#include "report/ReportTemplate.h"

#include <QString>

namespace karven {

// Names under which the windows hand their rows to the built-in templates (and to template files).
namespace reportNames {
inline const QString cartLines = QStringLiteral("frxDBDatasetGeciciSatilanUrunler");
inline const QString shop = QStringLiteral("frxDBDatasetureticiler");
inline const QString receiptFooter = QStringLiteral("TABLO3");
inline const QString products = QStringLiteral("frxDBDatasetURUNLER");
inline const QString lowStock = QStringLiteral("TUKENECEKURUNLER");
inline const QString customers = QStringLiteral("frxDBDatasetMusteriler");
inline const QString customerSaleLines = QStringLiteral("SATILANURUNLER");
inline const QString saleLines = QStringLiteral("frxDBSatilanUrunler");
inline const QString daySummary = QStringLiteral("frxDBDatasetGunOzeti");
inline const QString daySummary2 = QStringLiteral("frxDBDatasetGunOzeti2");
inline const QString importLabels = QStringLiteral("frxDBDatasetTABLE1");
// Receipt variables: the sale's discount and the total paid after it (both Currency). The receipt
// prints them under "Toplam :" when the discount is not zero.
inline const QString receiptDiscount = QStringLiteral("Indirim");
inline const QString receiptPaidTotal = QStringLiteral("OdenenTutar");
} // namespace reportNames

// The sale receipt: 58 mm roll, as long as its content. Data sets cartLines (the sale's lines with
// "SatisNo", "BirimAdedi", "UrunAdi", "BirimSatisFiyati", "UrunSatisTutari"; "SatisNo" holds the posted
// sale's number), shop (one row: "UreticiAdi", "Notlar", "Adres"), receiptFooter (one row: "Alan1".."Alan3");
// variables receiptDiscount and receiptPaidTotal.
ReportTemplate receiptReport();

// A past sale's receipt printed again, 80 mm roll, as long as its content. Data sets saleLines (the sale's lines
// with "SatisNo", "UrunAdi", "BirimAdedi", "UrunSatisTutari") and shop (one row: "UreticiAdi", "KisiAdi",
// "TelefonNumarasi", "Adres", "Notlar"); variables receiptDiscount and receiptPaidTotal, printed under "Toplam :"
// when the discount is not zero.
ReportTemplate pastReceiptReport();

// The barcode label, 78 × 38 mm, one label per row of products ("UrunAdi", "BirimSatisFiyati",
// "SeriNumarasi"), the barcode as EAN-13 when it is a valid EAN-13, else as Code 128.
ReportTemplate barcodeLabelReport();

// The label printed after an Excel import, 78 × 33 mm, one label per row of importLabels ("Alan1" name,
// "Alan2" barcode, as EAN-13 or Code 128 as on the barcode label, "Alan4" sale price), with the "Yerli Üretim"
// badge.
ReportTemplate importLabelReport();

// The low-stock list, A4, grouped on "GrupAdi" with group and grand sums. Data sets lowStock (the
// staged rows: "SeriNumarasi", "UrunAdi", "GrupAdi", "StoktakiBirimMiktari", "BirimAlisFiyati",
// "BirimSatisFiyati", "LIMIT") and shop.
ReportTemplate lowStockReport();

// The inventory report of the product browser, A4, grouped on "GrupAdi", with the summary totals.
// Data sets products and shop.
ReportTemplate inventoryReport();

// The day summary page, 72 × 130 mm, every object at a fixed place. Data sets daySummary and
// daySummary2 (one staged row each, "Alan1".."Alan10") and shop.
ReportTemplate daySummaryReport();

// The products list of the reports window, A4: one line per row of products ("SeriNumarasi", "UrunAdi",
// "StoktakiBirimMiktari", "BirimAlisFiyati", "BirimSatisFiyati") with its stock values, and their sums.
// Data sets products and shop.
ReportTemplate productsReport();

// The customer debts list, A4: one line per row of customers ("MusteriNo", "AdiSoyadi", "TelefonNumarasi",
// "ToplamBorc") and the sum of the debts. Data sets customers and shop.
ReportTemplate customerDebtsReport();

// One customer's sales, A4: the customer (first row of customers, "AdiSoyadi"), then the sold lines of
// customerSaleLines ("SatisNo", "SatisTarihi", "UrunAdi", "BirimAdedi", "BirimSatisFiyati", "UrunSatisTutari", and
// "Kazanc", the receipt's discount) grouped by receipt, each receipt with its sum and discount, and the sum of all.
// Data sets customers, shop and customerSaleLines.
ReportTemplate customerSalesReport();

// The shelf label, 38 × 100 mm, every object turned by 90 degrees: the name, the sale price and an EAN-13
// barcode of the first row of products. Opened only for design.
ReportTemplate shelfLabelReport();

} // namespace karven
