/*
 * Builds the program's fixed report templates in code: two sale receipts, two product labels, a
 * shelf label, a day summary and several lists. Each function fills a ReportTemplate with page
 * settings and bands (title, page header, data rows, group header and footer, footer, page footer)
 * whose objects carry text with placeholders from the helpers: field() for a data set's column,
 * sum() for a total over the MasterData1 band, product() for a per-row multiplication. A data band
 * reaches its rows through dataSet, named from reportNames, and group footers name their header.
 * importLabelReport registers the picture resources before its badge refers to them.
 */
#include "report/BuiltinReports.h"

// Resources of a static library are registered by hand.
static void initPictureResources()
{
    // Q_INIT_RESOURCE has to run at global scope, which is why this function stands outside
    // namespace karven; importLabelReport calls it before its picture names a path inside the
    // resources.
    Q_INIT_RESOURCE(pictures);
}

namespace karven {

namespace {

using Kind = ReportBand::Kind;
using namespace reportNames;

// The number format given to amount cells, through moneyText and directly in inventoryReport and
// customerSalesReport; clearing it, as inventoryReport does for its product count, prints the
// plain value.
const QString money = QStringLiteral("%2.2n");

QString field(const QString& dataSet, const QString& name)
{
    // A column placeholder in square brackets with the field name quoted: field(ds, "UrunAdi")
    // gives [ds."UrunAdi"] with the data set's name in place of ds.
    return QStringLiteral("[%1.\"%2\"]").arg(dataSet, name);
}

QString sum(const QString& expression, const QString& band)
{
    // SUM over the rows of the named band. The expression goes in bare, so fields inside it are
    // written with angle brackets, as product() and the callers' <set."UrunSatisTutari"> do, not
    // as field() placeholders.
    return QStringLiteral("[SUM(%1,%2)]").arg(expression, band);
}

QString product(const QString& dataSet, const QString& a, const QString& b)
{
    // Both fields come from the same data set. The result has no outer brackets, so it can go
    // inside sum() or be wrapped in "[%1]" to become a cell of its own.
    return QStringLiteral("<%1.\"%2\"> * <%1.\"%3\">").arg(dataSet, a, b);
}

ReportObject moneyText(QRectF rect, const QString& text, int pixelSize, bool bold = false)
{
    // Right-aligned with the money format; label prices change hAlign to centre after the call.
    ReportObject object = reportText(rect, text, pixelSize, bold, ReportHAlign::Right);
    object.format = money;
    return object;
}

ReportObject framedCell(QRectF rect, const QString& text, int pixelSize, bool bold, ReportHAlign align)
{
    ReportObject object = reportText(rect, text, pixelSize, bold, align);
    // Framed on all four sides and centred vertically, for the table cells of the lists.
    object.frame = FrameAll;
    object.vAlign = ReportVAlign::Center;
    return object;
}

// A product's name: whole, on as many lines as it needs.
ReportObject wrappedName(QRectF rect, const QString& text, int pixelSize)
{
    ReportObject object = reportText(rect, text, pixelSize);
    // Wrapping alone keeps lines inside the box; stretch is what lets the box and its band grow
    // with them.
    object.wordWrap = true;
    object.stretch = true;
    return object;
}

// A label's barcode, its digits under the bars: a shop's 13-digit barcode as EAN-13, anything else as Code 128,
// centred in its box with its quiet zones and narrowed to the box where it is longer.
ReportObject labelBarcode(QRectF rect, const QString& data)
{
    ReportObject barcode;
    barcode.type = ReportObject::Type::Barcode;
    barcode.name = QStringLiteral("BarCode1");
    barcode.rect = rect;
    barcode.text = data;
    // encodeBarcode resolves Auto per row, so one label template serves EAN-13 and Code 128 codes
    // alike; the 12-pixel font is for the digits.
    barcode.barcodeType = BarcodeType::Auto;
    barcode.font.pixelSize = 12;
    barcode.hAlign = ReportHAlign::Center;
    return barcode;
}

// A barcode in a list: every character of a code, smaller where it is long, broken only where it is longer
// than its cell at the smallest size.
ReportObject barcodeCell(QRectF rect, const QString& text)
{
    // Text, not bars, at 13 pixels; wrapping and stretching let a long code take a second line
    // rather than be cut.
    ReportObject object = reportText(rect, text, 13);
    object.wordWrap = true;
    object.stretch = true;
    return object;
}

// The shop's name as a report's title: centred, whole, on as many lines as it needs.
ReportObject shopTitle(QRectF rect)
{
    // UreticiAdi of the shop data set at 29 pixels, centred in whatever box the caller gives.
    ReportObject object = reportText(rect, field(shop, QStringLiteral("UreticiAdi")), 29, false, ReportHAlign::Center);
    object.wordWrap = true;
    object.stretch = true;
    return object;
}

ReportObject pageNumber(QRectF rect)
{
    // The engine's page number placeholder, centred both ways in its box.
    ReportObject object = reportText(rect, QStringLiteral("[Page#]"), 13, false, ReportHAlign::Center);
    object.vAlign = ReportVAlign::Center;
    return object;
}

} // namespace

ReportTemplate receiptReport()
{
    // Receipt of the sale in progress, read from cartLines, on a 58-wide endless page. Margins of
    // 0.5 leave 57, which is where the rules run to and where the amount column ends (42.5 +
    // 14.5).
    ReportTemplate report;
    report.name = QStringLiteral("Fis");
    report.page.width = 58;
    report.page.height = 297;
    report.page.endless = true;
    report.page.margins = QMarginsF(0.5, 1, 0.5, 1);

    ReportObject shopName =
        reportText({0.5, 0, 56, 8}, field(shop, QStringLiteral("UreticiAdi")), 28, false, ReportHAlign::Center);
    // Two wrapped lines of the 28-pixel name fit the 8-high box; stretch gives a longer name more,
    // pushing the date line down.
    shopName.wordWrap = true;
    shopName.stretch = true;
    // Date and time at the left, the receipt number at the right from SatisNo of cartLines.
    report.bands.append(reportBand(Kind::ReportTitle, QStringLiteral("ReportTitle1"), 25,
                                   {shopName, reportText({1, 14, 21, 3.5}, QStringLiteral("[Date]"), 11),
                                    reportText({1, 18, 21, 3.5}, QStringLiteral("[Time]"), 11),
                                    reportText({30, 18, 12, 3.5}, QStringLiteral("Fiş No :"), 12),
                                    reportText({42, 18, 15, 3.5}, field(cartLines, QStringLiteral("SatisNo")), 12)}));

    // The two amount columns stand apart from the name and from each other, so that a wide price never runs
    // into its neighbour; names wrap in their own column.
    const QRectF nameColumn(1, 0, 27, 3.7);
    // Name 1 to 28, price 28.5 to 41.5, amount 42.5 to 57: gaps of 0.5 and 1.
    const QRectF priceColumn(28.5, 0, 13, 3.7);
    const QRectF amountColumn(42.5, 0, 14.5, 3.7);
    // A column's title takes its left and width at 1.5, above the rule at 6 of the 7-high page
    // header.
    const auto title = [](const QRectF& column) { return QRectF(column.left(), 1.5, column.width(), 3.5); };
    report.bands.append(
        reportBand(Kind::PageHeader, QStringLiteral("PageHeader1"), 7,
                   {reportText(title(nameColumn), QStringLiteral("Ürün Adı"), 12),
                    reportText(title(priceColumn), QStringLiteral("Fiyat"), 12, false, ReportHAlign::Right),
                    reportText(title(amountColumn), QStringLiteral("Tutar"), 12, false, ReportHAlign::Right),
                    reportLine(0, 6, 57)}));

    // Quantity and name share one cell, joined by an asterisk: a line with BirimAdedi 2 begins
    // "2*" and the name follows.
    ReportObject name = reportText(nameColumn,
                                   field(cartLines, QStringLiteral("BirimAdedi")) + QLatin1Char('*') +
                                       field(cartLines, QStringLiteral("UrunAdi")),
                                   11);
    name.wordWrap = true;
    name.stretch = true;
    // The band is 3.7 high like the column boxes; the name's stretch lets a wrapped line grow
    // taller.
    ReportBand lines =
        reportBand(Kind::MasterData, QStringLiteral("MasterData1"), 3.7,
                   {name, moneyText(priceColumn, field(cartLines, QStringLiteral("BirimSatisFiyati")), 11),
                    moneyText(amountColumn, field(cartLines, QStringLiteral("UrunSatisTutari")), 11)});
    // dataSet ties the band to the cartLines rows; the SUM below reaches them by the band's name
    // MasterData1.
    lines.dataSet = cartLines;
    report.bands.append(lines);

    // Takes the object by value and hands it back with wrapping and stretching on, for the
    // free-text fields of the footers.
    const auto wrapped = [](ReportObject object) {
        object.wordWrap = true;
        object.stretch = true;
        return object;
    };
    // Sum of UrunSatisTutari over MasterData1, the figure the discount band's amounts are measured
    // against.
    const QString total = sum(QStringLiteral("<%1.\"UrunSatisTutari\">").arg(cartLines), QStringLiteral("MasterData1"));
    // Rule at 2, the first footer text (Alan1) at the left, the bold total from 39 to 57.
    report.bands.append(reportBand(
        Kind::Footer, QStringLiteral("Footer1"), 6,
        {reportLine(0, 2, 57), wrapped(reportText({1, 2.4, 23, 3.5}, field(receiptFooter, QStringLiteral("Alan1")), 9)),
         reportText({25, 2.3, 14, 3.7}, QStringLiteral("Toplam :"), 13, true),
         moneyText({39, 2.3, 18, 3.7}, total, 13, true)}));
    // The discount and what was paid after it; the receipt's lines add up to the total above.
    ReportBand discount =
        reportBand(Kind::Footer, QStringLiteral("Indirim1"), 8,
                   {reportText({10, 0.3, 29, 3.7}, QStringLiteral("İndirim :"), 13, true, ReportHAlign::Right),
                    moneyText({39, 0.3, 18, 3.7}, QStringLiteral("[%1]").arg(receiptDiscount), 13, true),
                    reportText({10, 4.1, 29, 3.7}, QStringLiteral("Ödenen :"), 13, true, ReportHAlign::Right),
                    moneyText({39, 4.1, 18, 3.7}, QStringLiteral("[%1]").arg(receiptPaidTotal), 13, true)});
    // The band's visibility rests on receiptDiscount, the value its first amount prints.
    discount.visibleIf = receiptDiscount;
    report.bands.append(discount);
    // Two more footer texts, Alan2 and Alan3, 4 apart, each wrapping within 54.
    report.bands.append(
        reportBand(Kind::Footer, QStringLiteral("Footer2"), 8,
                   {wrapped(reportText({1, 0, 54, 3.5}, field(receiptFooter, QStringLiteral("Alan2")), 9)),
                    wrapped(reportText({1, 4, 54, 3.5}, field(receiptFooter, QStringLiteral("Alan3")), 9))}));

    ReportObject notes =
        reportText({0, 0, 57, 3.5}, field(shop, QStringLiteral("Notlar")), 9, false, ReportHAlign::Center);
    // Shop notes and address centred over 57, a rule at 8, then the program's name and credits in
    // 7 and 5 pixels.
    report.bands.append(reportBand(
        Kind::PageFooter, QStringLiteral("PageFooter1"), 20,
        {wrapped(notes),
         wrapped(reportText({0, 4, 57, 3.5}, field(shop, QStringLiteral("Adres")), 8, false, ReportHAlign::Center)),
         reportLine(0, 8, 57), reportText({1, 8.5, 40, 3}, QStringLiteral("KARVEN"), 7),
         reportText({1, 11.2, 50, 2}, QStringLiteral("Satış ve stok takip programı"), 5),
         reportText({1, 13.2, 50, 2}, QStringLiteral("KUVO Yazılım"), 5)}));
    return report;
}

ReportTemplate pastReceiptReport()
{
    // Reprint of a past sale from saleLines on an 80-wide endless page; margins of 5 leave 70, the
    // length of its rules. Unlike receiptReport, quantity has a column of its own and the contact
    // name and phone head the page.
    ReportTemplate report;
    report.name = QStringLiteral("Fisim");
    report.page.width = 80;
    report.page.height = 297;
    report.page.endless = true;
    report.page.margins = QMarginsF(5, 5, 5, 5);

    const auto wrapped = [](ReportObject object) {
        object.wordWrap = true;
        object.stretch = true;
        return object;
    };
    // Contact name and phone stand right-aligned from 30 to 70, above the wrapped shop name at 8;
    // date, time and receipt number share the line at 18.
    report.bands.append(reportBand(
        Kind::ReportTitle, QStringLiteral("ReportTitle1"), 24,
        {reportText({30, 0, 40, 3.5}, field(shop, QStringLiteral("KisiAdi")), 11, false, ReportHAlign::Right),
         reportText({30, 3.7, 40, 3.5}, field(shop, QStringLiteral("TelefonNumarasi")), 11, false, ReportHAlign::Right),
         wrapped(reportText({0, 8, 70, 8}, field(shop, QStringLiteral("UreticiAdi")), 28, false, ReportHAlign::Center)),
         reportText({0, 18, 22, 3.5}, QStringLiteral("[Date]"), 11),
         reportText({22, 18, 18, 3.5}, QStringLiteral("[Time]"), 11),
         reportText({40, 18, 13, 3.5}, QStringLiteral("Fiş No :"), 12, false, ReportHAlign::Right),
         reportText({53, 18, 17, 3.5}, field(saleLines, QStringLiteral("SatisNo")), 12)}));

    const QRectF nameColumn(0, 0, 40, 3.7);
    const QRectF quantityColumn(40.5, 0, 11, 3.7);
    // Name 0 to 40, quantity 40.5 to 51.5, amount 52 to 70.
    const QRectF amountColumn(52, 0, 18, 3.7);
    const auto title = [](const QRectF& column) { return QRectF(column.left(), 1.5, column.width(), 3.5); };
    report.bands.append(
        reportBand(Kind::PageHeader, QStringLiteral("PageHeader1"), 7,
                   {reportText(title(nameColumn), QStringLiteral("Ürün Adı"), 12),
                    reportText(title(quantityColumn), QStringLiteral("Adet"), 12, false, ReportHAlign::Right),
                    reportText(title(amountColumn), QStringLiteral("Fiyat"), 12, false, ReportHAlign::Right),
                    reportLine(0, 6, 70)}));

    ReportBand lines = reportBand(
        Kind::MasterData, QStringLiteral("MasterData1"), 3.7,
        {wrappedName(nameColumn, field(saleLines, QStringLiteral("UrunAdi")), 11),
         reportText(quantityColumn, field(saleLines, QStringLiteral("BirimAdedi")), 11, false, ReportHAlign::Right),
         moneyText(amountColumn, field(saleLines, QStringLiteral("UrunSatisTutari")), 11)});
    lines.dataSet = saleLines;
    report.bands.append(lines);

    const QString total = sum(QStringLiteral("<%1.\"UrunSatisTutari\">").arg(saleLines), QStringLiteral("MasterData1"));
    // The total runs 47 to 70 under a rule at 1; the discount band below puts its amounts in the
    // same 47 to 70.
    report.bands.append(
        reportBand(Kind::Footer, QStringLiteral("Footer1"), 6,
                   {reportLine(0, 1, 70),
                    reportText({20, 1.5, 27, 3.7}, QStringLiteral("Toplam :"), 13, true, ReportHAlign::Right),
                    moneyText({47, 1.5, 23, 3.7}, total, 13, true)}));
    ReportBand discount =
        reportBand(Kind::Footer, QStringLiteral("Indirim1"), 8,
                   {reportText({10, 0.3, 37, 3.7}, QStringLiteral("İndirim :"), 13, true, ReportHAlign::Right),
                    moneyText({47, 0.3, 23, 3.7}, QStringLiteral("[%1]").arg(receiptDiscount), 13, true),
                    reportText({10, 4.1, 37, 3.7}, QStringLiteral("Ödenen :"), 13, true, ReportHAlign::Right),
                    moneyText({47, 4.1, 23, 3.7}, QStringLiteral("[%1]").arg(receiptPaidTotal), 13, true)});
    discount.visibleIf = receiptDiscount;
    report.bands.append(discount);

    // Address, credits and then notes at 12, the reverse of receiptReport, which puts notes first.
    report.bands.append(reportBand(
        Kind::PageFooter, QStringLiteral("PageFooter1"), 20,
        {wrapped(reportText({0, 0, 70, 3.5}, field(shop, QStringLiteral("Adres")), 9, false, ReportHAlign::Center)),
         reportLine(0, 4, 70), reportText({0, 4.5, 40, 3}, QStringLiteral("KARVEN"), 7),
         reportText({0, 7.2, 50, 2}, QStringLiteral("Satış ve stok takip programı"), 5),
         reportText({0, 9.2, 50, 2}, QStringLiteral("KUVO Yazılım"), 5),
         wrapped(
             reportText({0, 12, 70, 3.5}, field(shop, QStringLiteral("Notlar")), 9, false, ReportHAlign::Center))}));
    return report;
}

ReportTemplate barcodeLabelReport()
{
    // One price label per products row: the name across the top, the price at the right, the
    // barcode at the left.
    ReportTemplate report;
    report.name = QStringLiteral("Barkod");
    report.page.width = 78;
    report.page.height = 38;
    report.page.margins = QMarginsF(3.3, 3.3, 3.3, 3.3);

    // The barcode keeps to the left of the price with its quiet zones.
    const ReportObject barcode = labelBarcode({1, 12, 30, 14.9}, field(products, QStringLiteral("SeriNumarasi")));

    // Price 32 to 73 at 36 pixels, centred rather than moneyText's right alignment; the barcode
    // ends at 31, 1 before it.
    ReportObject price = moneyText({32, 10, 41, 14}, field(products, QStringLiteral("BirimSatisFiyati")), 36, true);
    price.hAlign = ReportHAlign::Center;
    // Two lines of name at most, above the price.
    ReportObject name = reportText({2, 0, 68, 10}, field(products, QStringLiteral("UrunAdi")), 13, true);
    // Two wrapped lines of 13 pixels fit the 10-high box; without stretch a longer name is kept to
    // the box.
    name.wordWrap = true;
    // Higher than the printable height, so every row comes out on a label of its own.
    ReportBand band = reportBand(Kind::MasterData, QStringLiteral("MasterData1"), 40, {name, price, barcode});
    // Printable height is 38 − 3.3 − 3.3 = 31.4, below the band's 40.
    band.dataSet = products;
    band.spaceBefore = 5;
    report.bands.append(band);
    return report;
}

ReportTemplate importLabelReport()
{
    // Registers the resources before the badge below names its path.
    initPictureResources();
    ReportTemplate report;
    report.name = QStringLiteral("BarkodExcel");
    report.page.width = 78;
    report.page.height = 33;
    report.page.margins = QMarginsF(2.5, 3.3, 3.3, 2.7);

    // importLabels carries the label's values by position: Alan1 the name, Alan2 the barcode,
    // Alan4 the price.
    ReportObject name = reportText({2, 0, 68, 8}, field(importLabels, QStringLiteral("Alan1")), 13, true);
    name.wordWrap = true;
    // The barcode has the width left of the price box, which ends at the printable edge, so that a barcode
    // and a price of four digits and more do not run into each other.
    ReportObject price = moneyText({34, 8, 38, 14}, field(importLabels, QStringLiteral("Alan4")), 36, true);
    price.hAlign = ReportHAlign::Center;

    // Barcode 0.5 to 33, price box from 34: 1 between them. Printable height is 33 − 3.3 − 2.7 =
    // 27, under the band's 27.5.
    const ReportObject barcode = labelBarcode({0.5, 9, 32.5, 14.9}, field(importLabels, QStringLiteral("Alan2")));

    // The badge keeps its size but stays inside the printable width (72.2 mm).
    ReportObject badge;
    badge.type = ReportObject::Type::Picture;
    badge.name = QStringLiteral("Picture1");
    // 45.2 + 27 ends at 72.2, which is 78 − 2.5 − 3.3; the price box above ends at 34 + 38 = 72.
    badge.rect = QRectF(45.2, 19, 27, 8);
    badge.text = QStringLiteral(":/karven/pictures/yerli-uretim.png");

    // Higher than the printable height, so every row comes out on a label of its own.
    ReportBand band = reportBand(Kind::MasterData, QStringLiteral("MasterData1"), 27.5, {name, price, barcode, badge});
    band.dataSet = importLabels;
    report.bands.append(band);
    return report;
}

ReportTemplate lowStockReport()
{
    // Products running low, from lowStock, grouped by GrupAdi, with per-row purchase and sale
    // values, group totals and grand totals. No page settings are set here; the columns fill 190
    // across.
    ReportTemplate report;
    report.name = QStringLiteral("TukenecekUrunler");
    const QString ds = lowStock;

    report.bands.append(
        reportBand(Kind::ReportTitle, QStringLiteral("ReportTitle1"), 13,
                   {reportText({0, 0, 30, 4}, QStringLiteral("[Date]"), 13),
                    reportText({0, 4.5, 30, 4}, QStringLiteral("[Time]"), 13), shopTitle({30, 0, 130, 9})}));

    // Headings sit at 7, 8 high, bold and wrapped, so the two-line titles such as Alış over Fiyatı
    // fit above the rule at 16.
    auto heading = [](double left, double width, const QString& text, ReportHAlign align = ReportHAlign::Left) {
        ReportObject object = reportText({left, 7, width, 8}, text, 13, true, align);
        object.wordWrap = true;
        return object;
    };
    // Barcode 0 to 30, name 30 to 80, limit 80 to 94, quantity 94 to 108, then money columns of
    // 20, 20, 20 and 22 ending at 190; the rows use the same edges.
    ReportBand header = reportBand(
        Kind::GroupHeader, QStringLiteral("GroupHeader1"), 16.5,
        {reportText({0, 1, 190, 4.5}, QStringLiteral("  GRUP ADI : ") + field(ds, QStringLiteral("GrupAdi")), 13, true),
         heading(0, 30, QStringLiteral("Barkod")), heading(30, 50, QStringLiteral("Stok Adı")),
         heading(80, 14, QStringLiteral("Limit"), ReportHAlign::Center),
         heading(94, 14, QStringLiteral("Miktar"), ReportHAlign::Center),
         heading(108, 20, QStringLiteral("Alış\nFiyatı"), ReportHAlign::Right),
         heading(128, 20, QStringLiteral("Alış\nTutarı"), ReportHAlign::Right),
         heading(148, 20, QStringLiteral("Satış\nFiyatı"), ReportHAlign::Right),
         heading(168, 22, QStringLiteral("Satış\nTutarı"), ReportHAlign::Right), reportLine(0, 16, 190)});
    // The header is keyed on GrupAdi; GroupFooter1 points back at it by name.
    header.condition = QStringLiteral("%1.\"GrupAdi\"").arg(ds);
    report.bands.append(header);

    // Limit is the one bold value in a row.
    ReportObject limit =
        reportText({80, 0, 14, 4.5}, field(ds, QStringLiteral("LIMIT")), 13, true, ReportHAlign::Center);
    // Tutarı columns multiply per row: product() gives stock times price, wrapped in brackets to
    // become the cell's expression; 4 in stock at 12.50 prints 50.00.
    ReportBand rows =
        reportBand(Kind::MasterData, QStringLiteral("MasterData1"), 4.5,
                   {barcodeCell({0, 0, 30, 4.5}, field(ds, QStringLiteral("SeriNumarasi"))),
                    wrappedName({30, 0, 50, 4.5}, field(ds, QStringLiteral("UrunAdi")), 13), limit,
                    reportText({94, 0, 14, 4.5}, field(ds, QStringLiteral("StoktakiBirimMiktari")), 13, false,
                               ReportHAlign::Center),
                    moneyText({108, 0, 20, 4.5}, field(ds, QStringLiteral("BirimAlisFiyati")), 13),
                    moneyText({128, 0, 20, 4.5},
                              QStringLiteral("[%1]").arg(product(ds, QStringLiteral("StoktakiBirimMiktari"),
                                                                 QStringLiteral("BirimAlisFiyati"))),
                              13),
                    moneyText({148, 0, 20, 4.5}, field(ds, QStringLiteral("BirimSatisFiyati")), 13),
                    moneyText({168, 0, 22, 4.5},
                              QStringLiteral("[%1]").arg(product(ds, QStringLiteral("StoktakiBirimMiktari"),
                                                                 QStringLiteral("BirimSatisFiyati"))),
                              13)});
    rows.dataSet = ds;
    report.bands.append(rows);

    // The same two SUM strings go into the group footer and the report footer below.
    const QString purchaseSum =
        sum(product(ds, QStringLiteral("StoktakiBirimMiktari"), QStringLiteral("BirimAlisFiyati")),
            QStringLiteral("MasterData1"));
    const QString saleSum = sum(product(ds, QStringLiteral("StoktakiBirimMiktari"), QStringLiteral("BirimSatisFiyati")),
                                QStringLiteral("MasterData1"));
    ReportBand groupFooter = reportBand(
        Kind::GroupFooter, QStringLiteral("GroupFooter1"), 11,
        {reportText({40, 1, 110, 4.5}, QStringLiteral("Grup Toplam AlışTutarı :"), 13, true, ReportHAlign::Right),
         moneyText({150, 1, 40, 4.5}, purchaseSum, 13, true),
         reportText({40, 5.5, 110, 4.5}, QStringLiteral("Grup Toplam Satış Tutarı :"), 13, true, ReportHAlign::Right),
         moneyText({150, 5.5, 40, 4.5}, saleSum, 13, true)});
    groupFooter.group = QStringLiteral("GroupHeader1");
    report.bands.append(groupFooter);

    report.bands.append(reportBand(
        Kind::Footer, QStringLiteral("Footer1"), 12,
        {reportLine(0, 1, 190),
         reportText({40, 2, 110, 4.5}, QStringLiteral("Stokların Genel Toplam AlışTutarı :"), 13, true,
                    ReportHAlign::Right),
         moneyText({150, 2, 40, 4.5}, purchaseSum, 13, true),
         reportText({40, 6.5, 110, 4.5}, QStringLiteral("Genel Toplam Satış Tutarı :"), 13, true, ReportHAlign::Right),
         moneyText({150, 6.5, 40, 4.5}, saleSum, 13, true)}));
    // The page number stands at 170 to 190, the right end of the 190-wide rows.
    report.bands.append(reportBand(Kind::PageFooter, QStringLiteral("PageFooter1"), 6, {pageNumber({170, 1, 20, 5})}));
    return report;
}

ReportTemplate inventoryReport()
{
    // Full product list, grouped by GrupAdi, in framed cells under a grey banner, closing with
    // totals and a box of expected turnover, profit and count. Sizes are given in points and
    // turned into pixels by pixelsFromPoints.
    ReportTemplate report;
    report.name = QStringLiteral("TumUrunler");
    const QString ds = products;
    const QColor grey(128, 128, 128);
    const QColor greyBlue(240, 243, 247);
    const QColor scrollBar(200, 200, 200);
    const QColor lightGrey(228, 228, 228);

    // The shop's name keeps clear of the date and time over the banner's left end (and as far from its right end,
    // so that it stays centred), on two lines where it needs them; the banner grows with it.
    ReportObject banner = reportText({0, 0, 190, 10}, QString(), pixelsFromPoints(22));
    // An empty box across the width, 10 high; the name, date and time placed over it print white.
    banner.fill = grey;
    // Name 21 to 169, leaving 21 on both sides, since the date and time take 0 to 21.
    ReportObject shopName = reportText({21, 0, 148, 10}, field(shop, QStringLiteral("UreticiAdi")),
                                       pixelsFromPoints(22), false, ReportHAlign::Center);
    shopName.color = Qt::white;
    shopName.vAlign = ReportVAlign::Center;
    shopName.wordWrap = true;
    shopName.stretch = true;
    ReportObject date = reportText({0, 0.5, 21, 4.5}, QStringLiteral("[Date]"), pixelsFromPoints(10));
    date.color = Qt::white;
    ReportObject time = reportText({0, 5, 21, 4.5}, QStringLiteral("[Time]"), pixelsFromPoints(10));
    time.color = Qt::white;
    // The second strip of the title, 10 to 22.3, fills the rest of the 27.3-high title band.
    ReportObject heading = reportText({0, 10, 190, 12.3}, QStringLiteral("STOK/ÜRÜN LİSTESİ"), pixelsFromPoints(22),
                                      true, ReportHAlign::Center);
    heading.font.family = QStringLiteral("Arial Black");
    heading.color = greyBlue;
    heading.fill = scrollBar;
    heading.vAlign = ReportVAlign::Center;
    report.bands.append(
        reportBand(Kind::ReportTitle, QStringLiteral("ReportTitle1"), 27.3, {banner, shopName, date, time, heading}));

    // One list column: its title, the cell's expression, its left edge and width, the cell's
    // alignment, and whether the cell takes the money format.
    struct Column
    {
        QString title;
        QString text;
        double left;
        double width;
        ReportHAlign align;
        bool money;
    };
    // The name wraps and gives width to the codes and the prices, so that a price up to 1.249.999,00 and a
    // shop's 13-digit barcode print at the row's size.
    const QList<Column> columns{
        {QStringLiteral("S.N"), QStringLiteral("[Line#]"), 0, 8, ReportHAlign::Center, false},
        {QStringLiteral("Barkod"), field(ds, QStringLiteral("SeriNumarasi")), 8, 25, ReportHAlign::Left, false},
        {QStringLiteral("Stok Adı"), field(ds, QStringLiteral("UrunAdi")), 33, 47, ReportHAlign::Left, false},
        {QStringLiteral("Miktar"), field(ds, QStringLiteral("StoktakiBirimMiktari")), 80, 11, ReportHAlign::Center,
         false},
        {QStringLiteral("Beden"), field(ds, QStringLiteral("beden")), 91, 13, ReportHAlign::Left, false},
        {QStringLiteral("Renk"), field(ds, QStringLiteral("renk")), 104, 17, ReportHAlign::Left, false},
        {QStringLiteral("Marka"), field(ds, QStringLiteral("marka")), 121, 17, ReportHAlign::Left, false},
        {QStringLiteral("Model"), field(ds, QStringLiteral("model")), 138, 15, ReportHAlign::Left, false},
        {QStringLiteral("Alış"), field(ds, QStringLiteral("BirimAlisFiyati")), 153, 18.5, ReportHAlign::Right, true},
        {QStringLiteral("Satış"), field(ds, QStringLiteral("BirimSatisFiyati")), 171.5, 18.5, ReportHAlign::Right,
         true},
    };
    // The group's name strip, 0 to 6, above the column titles.
    ReportObject groupName =
        reportText({0, 0, 190, 6}, QStringLiteral("Grup Adı : ") + field(ds, QStringLiteral("GrupAdi")),
                   pixelsFromPoints(13), true);
    groupName.font.family = QStringLiteral("Arial Black");
    groupName.color = greyBlue;
    groupName.fill = scrollBar;
    // 11 high: the name strip to 6, the titles 6 to 10.5, the rule at 10.5.
    ReportBand header = reportBand(Kind::GroupHeader, QStringLiteral("GroupHeader1"), 11, {groupName});
    header.condition = QStringLiteral("%1.\"GrupAdi\"").arg(ds);
    // 4 high; the cells' stretch lets a wrapped name make a row taller.
    ReportBand rows = reportBand(Kind::MasterData, QStringLiteral("MasterData1"), 4);
    rows.dataSet = ds;
    // Each column adds a bold grey title to the header and a wrapping cell to the rows. Each left
    // is the previous left plus its width (0, 8, 33, … 171.5 + 18.5 = 190), so the framed cells
    // meet edge to edge.
    for (const Column& column : columns) {
        ReportObject title = framedCell({column.left, 6, column.width, 4.5}, column.title, pixelsFromPoints(8), true,
                                        ReportHAlign::Center);
        title.fill = lightGrey;
        header.objects.append(title);
        ReportObject cell =
            framedCell({column.left, 0, column.width, 4}, column.text, pixelsFromPoints(8), false, column.align);
        cell.stretch = true;
        cell.wordWrap = true;
        if (column.money)
            cell.format = money;
        rows.objects.append(cell);
    }
    header.objects.append(reportLine(0, 10.5, 190));
    report.bands.append(header);
    report.bands.append(rows);
    // Carries no objects; it is paired with GroupHeader1 by name.
    ReportBand groupFooter = reportBand(Kind::GroupFooter, QStringLiteral("GroupFooter1"), 4);
    groupFooter.group = QStringLiteral("GroupHeader1");
    report.bands.append(groupFooter);

    const QString stock = QStringLiteral("StoktakiBirimMiktari");
    const QString purchaseValue =
        sum(product(ds, stock, QStringLiteral("BirimAlisFiyati")), QStringLiteral("MasterData1"));
    const QString saleValue =
        sum(product(ds, stock, QStringLiteral("BirimSatisFiyati")), QStringLiteral("MasterData1"));
    QList<ReportObject> summary;
    // Left edges of the summary cells: an untitled first cell 0 to 50, where GENEL TOPLAM stands,
    // then four titled ones. A cell's right is the next entry's left, 190 for the last.
    const QList<std::pair<QString, double>> titles{{QString(), 0},
                                                   {QStringLiteral("Alış Fiyatı"), 50},
                                                   {QStringLiteral("Alış Tutarı"), 84.6},
                                                   {QStringLiteral("Satış Fiyatı"), 119.4},
                                                   {QStringLiteral("Satış Tutarı"), 153.8}};
    // Widths come out 50, 34.6, 34.8, 34.4 and 36.2.
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const double right = i + 1 < titles.size() ? titles.at(i + 1).second : 190;
        ReportObject title = framedCell({titles.at(i).second, 0, right - titles.at(i).second, 5}, titles.at(i).first,
                                        pixelsFromPoints(8), true, ReportHAlign::Center);
        title.fill = lightGrey;
        summary.append(title);
    }
    summary.append(reportLine(0, 5, 190));
    // A grey framed strip 6 to 13, under the grand-total line.
    ReportObject totalsBand = framedCell({0, 6, 190, 7}, QString(), 8, false, ReportHAlign::Left);
    totalsBand.fill = scrollBar;
    summary.append(totalsBand);
    summary.append(
        reportText({2, 7, 48, 5}, QStringLiteral("GENEL TOPLAM :"), pixelsFromPoints(10), true, ReportHAlign::Right));
    // In title order: sum of purchase prices, purchase value, sum of sale prices, sale value.
    const QStringList totals{
        sum(QStringLiteral("<%1.\"BirimAlisFiyati\">").arg(ds), QStringLiteral("MasterData1")), purchaseValue,
        sum(QStringLiteral("<%1.\"BirimSatisFiyati\">").arg(ds), QStringLiteral("MasterData1")), saleValue};
    // Total i goes under title i + 1: for i = 0, left 50 and right 84.6 make it 33.6 wide, 1 less
    // than its cell so the right-aligned figure keeps off the frame.
    for (qsizetype i = 0; i < totals.size(); ++i) {
        const double left = titles.at(i + 1).second;
        const double right = i + 2 < titles.size() ? titles.at(i + 2).second : 190;
        ReportObject total = moneyText({left, 7, right - left - 1, 5}, totals.at(i), pixelsFromPoints(9), true);
        total.color = Qt::red;
        summary.append(total);
    }
    // Framed grey box 109 to 190 across, 16 to 40 down, holding the three expected figures.
    ReportObject box = framedCell({109, 16, 81, 24}, QString(), 8, false, ReportHAlign::Left);
    box.fill = lightGrey;
    summary.append(box);
    ReportObject boxTitle =
        reportText({109, 17, 81, 5}, QStringLiteral("OLMASI GEREKEN"), pixelsFromPoints(8), true, ReportHAlign::Center);
    boxTitle.color = QColor(128, 0, 0);
    summary.append(boxTitle);
    // Profit is sale value minus purchase value, two SUMs inside one bracket.
    const QList<std::pair<QString, QString>> expected{
        {QStringLiteral(" TOPLAM CİRO"), saleValue},
        {QStringLiteral(" TOPLAM KÂR"), QStringLiteral("[SUM(%1,MasterData1) - SUM(%2,MasterData1)]")
                                            .arg(product(ds, stock, QStringLiteral("BirimSatisFiyati")),
                                                 product(ds, stock, QStringLiteral("BirimAlisFiyati")))},
        {QStringLiteral(" TOPLAM ÜRÜN SAYISI"), QStringLiteral("[COUNT(MasterData1)]")}};
    // Rows at 23, 28.5 and 34; the last ends at 39, inside the box that ends at 40.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const double top = 23 + 5.5 * double(i);
        summary.append(reportText({111, top, 40, 5}, expected.at(i).first, pixelsFromPoints(8), true));
        summary.append(reportText({151, top, 3, 5}, QStringLiteral(":"), pixelsFromPoints(8), true));
        ReportObject value = moneyText({154, top, 34, 5}, expected.at(i).second, pixelsFromPoints(10), true);
        // The product count is a whole number, not an amount.
        if (i == expected.size() - 1)
            value.format.clear();
        value.color = Qt::red;
        summary.append(value);
    }
    // A 65-high footer holds the whole summary, totals strip and box.
    report.bands.append(reportBand(Kind::Footer, QStringLiteral("Footer1"), 65, summary));

    ReportObject number = pageNumber({170, 1, 15, 4.5});
    number.frame = FrameAll;
    // A framed page number with a shadow and white fill, right of the rule at 0.
    number.shadow = 0.7;
    number.fill = Qt::white;
    report.bands.append(
        reportBand(Kind::PageFooter, QStringLiteral("PageFooter1"), 6, {reportLine(0, 0, 190), number}));
    return report;
}

ReportTemplate daySummaryReport()
{
    // One-page day summary on 72 × 130, built from pageObjects with no bands: figures from
    // daySummary and daySummary2 and a table of five cashiers.
    ReportTemplate report;
    report.name = QStringLiteral("GunOzeti");
    report.page.width = 72;
    report.page.height = 130;
    report.page.margins = QMarginsF(3.3, 10, 3.3, 3.3);
    // The printable width, 72 − 3.3 − 3.3 = 65.4.
    const double width = 72 - 6.6;
    QList<ReportObject>& objects = report.pageObjects;
    // Negative tops put the date and time in the 10-high top margin.
    objects.append(reportText({35, -7.5, 21, 4}, QStringLiteral("[Date]"), 13, false, ReportHAlign::Right));
    objects.append(reportText({35, -2.5, 21, 4}, QStringLiteral("[Time]"), 13, false, ReportHAlign::Right));
    // Centred by hand: (65.4 − 52) / 2 = 6.7.
    objects.append(
        reportText({(width - 52) / 2, 2, 52, 6}, QStringLiteral("GÜN ÖZETİ"), 23, true, ReportHAlign::Center));
    ReportObject shopName = reportText({(width - 51) / 2, 8, 51, 10}, field(shop, QStringLiteral("UreticiAdi")), 16,
                                       false, ReportHAlign::Center);
    shopName.vAlign = ReportVAlign::Center;
    // The box has room for two lines of a long name.
    shopName.wordWrap = true;
    objects.append(shopName);
    objects.append(reportLine(0, 18, width));
    // Five figures from daySummary Alan1 to Alan5, then four from daySummary2 Alan1 to Alan4.
    const QList<std::pair<QString, QString>> figures{
        {QStringLiteral("TOPLAM CİRO :"), field(daySummary, QStringLiteral("Alan1"))},
        {QStringLiteral("SATIŞ SAYISI :"), field(daySummary, QStringLiteral("Alan2"))},
        {QStringLiteral("TOPLAM KAR :"), field(daySummary, QStringLiteral("Alan3"))},
        {QStringLiteral("TOPLAM İNİDİRİM :"), field(daySummary, QStringLiteral("Alan4"))},
        {QStringLiteral("MASRAF & GİDER :"), field(daySummary, QStringLiteral("Alan5"))},
        {QStringLiteral("TOP. NAKIT SATIŞ :"), field(daySummary2, QStringLiteral("Alan1"))},
        {QStringLiteral("TOP. KARTLI SATIŞ :"), field(daySummary2, QStringLiteral("Alan2"))},
        {QStringLiteral("TOP. VERESIYE SATIŞ :"), field(daySummary2, QStringLiteral("Alan3"))},
        {QStringLiteral("TOP. YAPILAN ÖDEME :"), field(daySummary2, QStringLiteral("Alan4"))},
    };
    for (qsizetype i = 0; i < figures.size(); ++i) {
        // Rows 5 apart from 20; the ninth starts at 60 and ends at 64.5, before the rule at 67.
        const double top = 20 + 5 * double(i);
        objects.append(reportText({0, top, 40, 4.5}, figures.at(i).first, 13, false, ReportHAlign::Right));
        objects.append(reportText({40, top, width - 40, 4.5}, figures.at(i).second, 13));
    }
    objects.append(reportLine(0, 67, width));
    objects.append(reportText({6, 69, 18, 4}, QStringLiteral("KASİYER"), 13, true));
    objects.append(reportText({24, 67.7, 16, 3.6}, QStringLiteral("SATIŞ"), 13, true, ReportHAlign::Center));
    objects.append(reportText({24, 71.3, 16, 3.6}, QStringLiteral("SAYISI"), 13, true, ReportHAlign::Center));
    objects.append(reportText({41.5, 67.7, 28, 3.6}, QStringLiteral("SATIŞ"), 13, true, ReportHAlign::Center));
    objects.append(reportText({41.5, 71.3, 28, 3.6}, QStringLiteral("TUTARI"), 13, true, ReportHAlign::Center));
    // Cashier n reads Alan(n + 5): the count from daySummary2, the amount from daySummary, 2 below
    // the label. Cashier 3 stands at 84 and reads Alan8.
    for (int cashier = 1; cashier <= 5; ++cashier) {
        const double top = 74 + 5 * (cashier - 1);
        objects.append(reportText({6, top, 18, 4}, QStringLiteral("Kasiyer %1 :").arg(cashier), 13));
        objects.append(reportText({24, top + 2, 14.4, 4}, field(daySummary2, QStringLiteral("Alan%1").arg(cashier + 5)),
                                  13, false, ReportHAlign::Center));
        objects.append(reportText({39, top + 2, 25, 4}, field(daySummary, QStringLiteral("Alan%1").arg(cashier + 5)),
                                  13, false, ReportHAlign::Center));
    }
    objects.append(reportLine(0, 102, width));
    // Alan5 of daySummary2 at 105, below the rule at 102, wrapping and stretching over 65.
    ReportObject user = reportText({0, 105, 65, 4.5}, field(daySummary2, QStringLiteral("Alan5")), 13);
    user.wordWrap = true;
    user.stretch = true;
    objects.append(user);
    return report;
}

namespace {

// Date and time at the left, the shop's name centred: the title of the A4 lists.
QList<ReportObject> listTitle()
{
    // Shared by productsReport and customerDebtsReport, in a 12-high title band.
    return {reportText({0, 0, 30, 4.5}, QStringLiteral("[Date]"), 13),
            reportText({0, 5, 30, 4.5}, QStringLiteral("[Time]"), 13), shopTitle({30, 0, 130, 9})};
}

ReportBand pageFooter()
{
    // The right-hand page number the A4 lists end with.
    return reportBand(Kind::PageFooter, QStringLiteral("PageFooter1"), 6, {pageNumber({170, 1, 20, 5})});
}

} // namespace

ReportTemplate productsReport()
{
    // All products from products with stock, prices and values per row and two grand totals; the
    // header has no groups.
    ReportTemplate report;
    report.name = QStringLiteral("Urunler");
    const QString ds = products;
    const QString stock = QStringLiteral("StoktakiBirimMiktari");

    report.bands.append(reportBand(Kind::ReportTitle, QStringLiteral("ReportTitle1"), 12, listTitle()));
    // One right-aligned string names the five number columns rather than a cell per column.
    report.bands.append(
        reportBand(Kind::PageHeader, QStringLiteral("PageHeader1"), 8,
                   {reportText({0, 1, 30, 5}, QStringLiteral("Barkod"), 16, true, ReportHAlign::Center),
                    reportText({30, 1, 55, 5}, QStringLiteral("Stok Adı"), 16, true),
                    reportText({85, 1.5, 105, 4.5},
                               QStringLiteral("Miktar | Alış Fiyatı | Alış Tutarı | Satış Fiyatı | Satış Tutarı"), 13,
                               true, ReportHAlign::Right),
                    reportLine(0, 7, 190)}));

    // Barcode 0 to 30, name 30 to 85, stock 85 to 100, then money columns 100 to 122, 122 to 146,
    // 146 to 168 and 168 to 190.
    ReportBand rows =
        reportBand(Kind::MasterData, QStringLiteral("MasterData1"), 4.5,
                   {barcodeCell({0, 0, 30, 4.5}, field(ds, QStringLiteral("SeriNumarasi"))),
                    reportText({30, 0, 55, 4.5}, field(ds, QStringLiteral("UrunAdi")), 13),
                    reportText({85, 0, 15, 4.5}, field(ds, stock), 13, false, ReportHAlign::Right),
                    moneyText({100, 0, 22, 4.5}, field(ds, QStringLiteral("BirimAlisFiyati")), 13),
                    moneyText({122, 0, 24, 4.5},
                              QStringLiteral("[%1]").arg(product(ds, stock, QStringLiteral("BirimAlisFiyati"))), 13),
                    moneyText({146, 0, 22, 4.5}, field(ds, QStringLiteral("BirimSatisFiyati")), 13),
                    moneyText({168, 0, 22, 4.5},
                              QStringLiteral("[%1]").arg(product(ds, stock, QStringLiteral("BirimSatisFiyati"))), 13)});
    rows.dataSet = ds;
    report.bands.append(rows);

    // Totals at 16 pixels, the label 40 to 140 and the amount 140 to 190, 8 apart.
    report.bands.append(reportBand(
        Kind::Footer, QStringLiteral("Footer1"), 16,
        {reportLine(0, 1, 190),
         reportText({40, 2, 100, 5}, QStringLiteral("Stokların Toplam AlışTutarı :"), 16, true, ReportHAlign::Right),
         moneyText({140, 2, 50, 5},
                   sum(product(ds, stock, QStringLiteral("BirimAlisFiyati")), QStringLiteral("MasterData1")), 16, true),
         reportText({40, 10, 100, 5}, QStringLiteral("Toplam Satış Tutarı :"), 16, true, ReportHAlign::Right),
         moneyText({140, 10, 50, 5},
                   sum(product(ds, stock, QStringLiteral("BirimSatisFiyati")), QStringLiteral("MasterData1")), 16,
                   true)}));
    report.bands.append(pageFooter());
    return report;
}

ReportTemplate customerDebtsReport()
{
    // Customers with their number, name, phone and debt, and the debt total at the end.
    ReportTemplate report;
    report.name = QStringLiteral("Musteriler");
    const QString ds = customers;

    report.bands.append(reportBand(Kind::ReportTitle, QStringLiteral("ReportTitle1"), 12, listTitle()));
    report.bands.append(
        reportBand(Kind::PageHeader, QStringLiteral("PageHeader1"), 7,
                   {reportText({0, 1, 25, 4.5}, QStringLiteral("Müşteri No"), 13, true),
                    reportText({25, 1, 70, 4.5}, QStringLiteral("Müşteri Adı"), 13, true),
                    reportText({95, 1, 45, 4.5}, QStringLiteral("Telefon Numarası"), 13, true),
                    reportText({140, 1, 50, 4.5}, QStringLiteral("Toplam Borç"), 13, true, ReportHAlign::Right),
                    reportLine(0, 6, 190)}));

    const ReportObject debt = moneyText({140, 0, 50, 4.5}, field(ds, QStringLiteral("ToplamBorc")), 13);
    ReportBand rows =
        reportBand(Kind::MasterData, QStringLiteral("MasterData1"), 4.5,
                   {reportText({0, 0, 25, 4.5}, field(ds, QStringLiteral("MusteriNo")), 13),
                    reportText({25, 0, 70, 4.5}, field(ds, QStringLiteral("AdiSoyadi")), 13),
                    reportText({95, 0, 45, 4.5}, field(ds, QStringLiteral("TelefonNumarasi")), 13), debt});
    rows.dataSet = ds;
    report.bands.append(rows);

    // Sum of ToplamBorc over the rows, bold, under the debt column at 140 to 190.
    const ReportObject total =
        moneyText({140, 1.5, 50, 4.5},
                  sum(QStringLiteral("<%1.\"ToplamBorc\">").arg(ds), QStringLiteral("MasterData1")), 13, true);
    report.bands.append(reportBand(
        Kind::Footer, QStringLiteral("Footer1"), 7,
        {reportLine(0, 0.5, 190), reportText({95, 1.5, 45, 4.5}, QStringLiteral("Toplam :"), 13, true), total}));
    report.bands.append(pageFooter());
    return report;
}

ReportTemplate customerSalesReport()
{
    // Sales to one customer: the customer's name from customers in the title, one group per
    // receipt from customerSaleLines.
    ReportTemplate report;
    report.name = QStringLiteral("SatisRaporu");
    const QString ds = customerSaleLines;

    // A 30-high title: shop name across, date and time at the left, the report's title centred,
    // the customer's name at 23.
    report.bands.append(reportBand(
        Kind::ReportTitle, QStringLiteral("ReportTitle1"), 30,
        {shopTitle({0, 0, 190, 9}), reportText({0, 10, 30, 4.5}, QStringLiteral("[Date]"), 13),
         reportText({0, 15, 30, 4.5}, QStringLiteral("[Time]"), 13),
         reportText({30, 11, 130, 7}, QStringLiteral("CARİ/MÜŞTERİ SATIŞ RAPORU"), 23, false, ReportHAlign::Center),
         reportText({0, 23, 190, 5.5}, QStringLiteral("Müşteri Adı : ") + field(customers, QStringLiteral("AdiSoyadi")),
                    16, true)}));

    // Receipt number and date framed at 2, column titles at 7.5 on the same edges as the rows.
    ReportBand header =
        reportBand(Kind::GroupHeader, QStringLiteral("GroupHeader1"), 13,
                   {framedCell({0, 2, 60, 5.5}, QStringLiteral("FİŞ NO : ") + field(ds, QStringLiteral("SatisNo")), 13,
                               false, ReportHAlign::Left),
                    framedCell({60, 2, 60, 5.5}, QStringLiteral("TARİH : ") + field(ds, QStringLiteral("SatisTarihi")),
                               13, false, ReportHAlign::Left),
                    framedCell({0, 7.5, 90, 5.5}, QStringLiteral("ÜRÜN ADI"), 13, false, ReportHAlign::Center),
                    framedCell({90, 7.5, 30, 5.5}, QStringLiteral("MİKTAR"), 13, false, ReportHAlign::Center),
                    framedCell({120, 7.5, 35, 5.5}, QStringLiteral("BİRİM FİYAT"), 13, false, ReportHAlign::Center),
                    framedCell({155, 7.5, 35, 5.5}, QStringLiteral("TUTAR"), 13, false, ReportHAlign::Center)});
    // Keyed on SatisNo, so each receipt number opens a group.
    header.condition = QStringLiteral("%1.\"SatisNo\"").arg(ds);
    report.bands.append(header);

    ReportObject unitPrice =
        framedCell({120, 0, 35, 5}, field(ds, QStringLiteral("BirimSatisFiyati")), 13, false, ReportHAlign::Right);
    unitPrice.format = money;
    ReportObject amount =
        framedCell({155, 0, 35, 5}, field(ds, QStringLiteral("UrunSatisTutari")), 13, false, ReportHAlign::Right);
    amount.format = money;
    ReportBand rows = reportBand(
        Kind::MasterData, QStringLiteral("MasterData1"), 5,
        {framedCell({0, 0, 90, 5}, field(ds, QStringLiteral("UrunAdi")), 13, false, ReportHAlign::Left),
         framedCell({90, 0, 30, 5}, field(ds, QStringLiteral("BirimAdedi")), 13, false, ReportHAlign::Center),
         unitPrice, amount});
    rows.dataSet = ds;
    report.bands.append(rows);

    const QString total = sum(QStringLiteral("<%1.\"UrunSatisTutari\">").arg(ds), QStringLiteral("MasterData1"));
    // FİŞ TUTAR with the sum of the receipt's lines, right-aligned 90 to 190.
    ReportObject receiptTotal =
        reportText({90, 1, 100, 5}, QStringLiteral("FİŞ TUTAR : ") + total, 15, true, ReportHAlign::Right);
    receiptTotal.format = money;
    // The lines add up before the receipt's discount: the discount stands beside their sum.
    ReportObject discount =
        reportText({0, 1, 85, 5}, QStringLiteral("İNDİRİM : ") + field(ds, QStringLiteral("Kazanc")), 13, false,
                   ReportHAlign::Left);
    discount.format = money;
    ReportBand groupFooter = reportBand(Kind::GroupFooter, QStringLiteral("GroupFooter1"), 9,
                                        {discount, receiptTotal, reportLine(0, 7.5, 190)});
    groupFooter.group = QStringLiteral("GroupHeader1");
    report.bands.append(groupFooter);

    // The same SUM string as the receipt total, in a framed cell beside the label.
    ReportObject grandTotal = framedCell({120, 1, 70, 7}, total, 16, true, ReportHAlign::Center);
    grandTotal.format = money;
    report.bands.append(
        reportBand(Kind::Footer, QStringLiteral("Footer1"), 9,
                   {framedCell({0, 1, 120, 7}, QStringLiteral("GENEL FİŞ TOPLAM  :"), 16, true, ReportHAlign::Right),
                    grandTotal}));
    report.bands.append(pageFooter());
    return report;
}

ReportTemplate shelfLabelReport()
{
    // Shelf label on 38 × 100 with margins of 1; every object is turned 90 degrees.
    ReportTemplate report;
    report.name = QStringLiteral("Etiket");
    report.page.width = 38;
    report.page.height = 100;
    report.page.margins = QMarginsF(1, 1, 1, 1);

    // Name 15 wide and 96 high, wrapped; turned, it reads along the label's length.
    ReportObject name =
        reportText({1, 0, 15, 96}, field(products, QStringLiteral("UrunAdi")), 29, true, ReportHAlign::Center);
    name.rotation = 90;
    name.wordWrap = true;
    // Price at 48 pixels, 16 to 30 across and 14 to 47 down.
    ReportObject price = moneyText({16, 14, 14, 33}, field(products, QStringLiteral("BirimSatisFiyati")), 48, true);
    price.rotation = 90;
    ReportObject barcode;
    barcode.type = ReportObject::Type::Barcode;
    barcode.name = QStringLiteral("BarCode1");
    barcode.rect = QRectF(16, 54, 14, 40);
    barcode.text = field(products, QStringLiteral("SeriNumarasi"));
    // Ean13 rather than labelBarcode's Auto, so encodeBarcode passes the code to libzint as EAN-13
    // without isEan13's check.
    barcode.barcodeType = BarcodeType::Ean13;
    // 1.3 × 25.4 / 96 ≈ 0.344 per module, in the report's units.
    barcode.moduleWidth = 1.3 * 25.4 / 96;
    barcode.rotation = 90;
    ReportObject picture;
    picture.type = ReportObject::Type::Picture;
    picture.name = QStringLiteral("Picture1");
    picture.rect = QRectF(18, 5, 25, 7);
    picture.rotation = 90;
    // No data band: the objects show the current row.
    report.pageObjects = {name, price, barcode, picture};
    return report;
}

} // namespace karven
