// Every built-in template laid out over its data at the largest values the bounds allow and long Turkish
// names: no text may run out of its box or into another, no figure may lose a character, nothing may be
// printed over a barcode or its quiet zones. A new built-in template joins with one entry in
// templatesUnderTest() below: its name, the template and the data its window hands it. Set
// KARVEN_KEEP_PRINTS to a folder to keep each printout as PDF and PNG.
#include "LargestShop.h"
#include "report/ReportTestSupport.h"
#include "support/TextFitCheck.h"

#include "catalogue/logic/LabelPrinting.h"
#include "customers/logic/PastReceipt.h"
#include "data/ProductStore.h"
#include "report/BuiltinReports.h"
#include "report/ReportPainter.h"
#include "sale/logic/ReceiptModes.h"
#include "shell/logic/LowStock.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace karven::test {
namespace {

// Wraps decimal text as a Currency inside a QVariant, the form the report data sets below take for
// money fields.
QVariant money(const QString& decimal)
{
    return QVariant::fromValue(Currency::fromDecimalText(decimal));
}

// Fifty letters, as long as the shop's name may be.
const QString ShopName = QStringLiteral("KARVEN DENEME MAĞAZACILIK GIDA İNŞAAT TURİZM LTD Ş");

// A one-row shop data set holding only UreticiAdi: the fifty-letter name that the test later
// checks is printed whole.
QVariantMap shopRow()
{
    return {{QStringLiteral("UreticiAdi"), ShopName}};
}

// Barcodes of every kind a shop prints: the program's own 7- and 8-digit numbers, EAN-13 with a right and a
// wrong check digit, a 19-digit code and one with letters and signs.
const QStringList BarcodeKinds{QStringLiteral("7000123"),
                               QStringLiteral("72000001"),
                               QStringLiteral("8690011346239"),
                               QStringLiteral("8690000000019"),
                               QStringLiteral("4053423123456789012"),
                               QStringLiteral("PRF-2026-ABX-0099")};

// One product at the largest price for each kind of barcode.
QList<Product> productsOfEveryBarcodeKind()
{
    QList<Product> products;
    // Each product gets the same long name and the largest price, so the barcode is the only thing
    // that varies between the labels.
    for (const QString& barcode : BarcodeKinds) {
        Product p;
        p.UrunAdi = largest::productName;
        p.SeriNumarasi = barcode;
        p.BirimSatisFiyati = Currency::fromDecimalText(largest::price);
        products.append(p);
    }
    return products;
}

// The products as the catalogue's reports read them, every column of Urunler.
QList<QVariantMap> productRows()
{
    QList<QVariantMap> rows;
    // withButtons reads the products LargestShop wrote, both of which have buttons, through the
    // program's connection.
    for (const Product& p : ProductStore(Database::connection()).withButtons()) {
        // Only these seven columns are filled. The amount columns go in as Currency variants, not
        // as text.
        rows.append({{QStringLiteral("SeriNumarasi"), p.SeriNumarasi},
                     {QStringLiteral("UrunAdi"), p.UrunAdi},
                     {QStringLiteral("GrupAdi"), p.GrupAdi},
                     {QStringLiteral("StoktakiBirimMiktari"), QVariant::fromValue(p.StoktakiBirimMiktari)},
                     {QStringLiteral("BirimAlisFiyati"), QVariant::fromValue(p.BirimAlisFiyati)},
                     {QStringLiteral("BirimSatisFiyati"), QVariant::fromValue(p.BirimSatisFiyati)},
                     {QStringLiteral("BirimSatisFiyati2"), QVariant::fromValue(p.BirimSatisFiyati2)}});
    }
    return rows;
}

// The catalogue's reports: every product and the shop's name.
ReportData productsData()
{
    ReportData data;
    // The product rows plus a one-row shop set for the header.
    data.addDataSet(reportNames::products, productRows());
    data.addDataSet(reportNames::shop, {shopRow()});
    return data;
}

Sale largestSale()
{
    Sale sale;
    // A seven-digit receipt number, one digit wider than the numbers LargestShop writes.
    sale.header.SatisNo = 9999999;
    sale.header.ToplamTutar = Currency();
    sale.header.Kazanc = Currency::fromDecimalText(largest::price);
    // The same two lines as LargestShop's cart: 1 × 999 999 000, and 99998.999 × 0.01 = 999.99.
    for (const auto& [name, quantity, price, amount] :
         {std::tuple{largest::productName, QStringLiteral("1"), QStringLiteral("999999000"),
                     QStringLiteral("999999000")},
          std::tuple{largest::productName2, largest::quantity, QStringLiteral("0.01"), QStringLiteral("999.99")}}) {
        SaleLine line;
        line.UrunAdi = name;
        line.BirimAdedi = Currency::fromDecimalText(quantity);
        line.BirimSatisFiyati = Currency::fromDecimalText(price);
        line.UrunSatisTutari = Currency::fromDecimalText(amount);
        sale.lines.append(line);
    }
    return sale;
}

// One case of the parametrised test: a name used for the test and for its output files, a function
// giving the template, and one giving its data. Both are functions so they run inside the test,
// after LargestShop has filled the database that some data functions read.
struct TemplateUnderTest
{
    const char* name;
    std::function<ReportTemplate()> layout;
    std::function<ReportData()> data;
};

// Lets gtest print a case by its name in messages.
std::ostream& operator<<(std::ostream& out, const TemplateUnderTest& entry)
{
    return out << entry.name;
}

// Built once, on first use, as a function-local static when the instantiation below asks for it.
// The stored functions run only later, inside each test.
const std::vector<TemplateUnderTest>& templatesUnderTest()
{
    static const std::vector<TemplateUnderTest> templates{
        {"Receipt", receiptReport,
         [] {
             ShopInfo shop;
             shop.UreticiAdi = ShopName;
             shop.Adres = QStringLiteral("ATATÜRK MAHALLESİ GÜLBAHÇE SOKAĞI NO 999 DAİRE 99 ÇARŞIBAŞI TRABZON");
             shop.Notlar = QStringLiteral("BİZİ TERCİH ETTİĞİNİZ İÇİN TEŞEKKÜR EDERİZ, YİNE BEKLERİZ");
             // The longest cashier name, the Veresiye payment and the longest customer name make
             // the footer lines as wide as they get.
             const Session cashier{QStringLiteral("ŞÜKRÜ ÇAĞLAYANGİL ÖZDEMİROĞLU"), QStringLiteral("Kasiyer 5")};
             return receiptData(largestSale(), shop,
                                receiptFooterLines(cashier, PaymentType::Veresiye, largest::customerName));
         }},
        {"PastReceipt", pastReceiptReport,
         [] {
             ShopInfo shop;
             shop.UreticiAdi = ShopName;
             // Adds the contact name and phone, which only the past receipt prints.
             shop.KisiAdi = QStringLiteral("ŞÜKRÜ ÇAĞLAYANGİL ÖZDEMİROĞLU");
             shop.TelefonNumarasi = QStringLiteral("0 (462) 999 99 99");
             shop.Adres = QStringLiteral("ATATÜRK MAHALLESİ GÜLBAHÇE SOKAĞI NO 999 DAİRE 99 ÇARŞIBAŞI TRABZON");
             shop.Notlar = QStringLiteral("BİZİ TERCİH ETTİĞİNİZ İÇİN TEŞEKKÜR EDERİZ, YİNE BEKLERİZ");
             return pastReceiptData(largestSale(), shop);
         }},
        {"BarcodeLabel", barcodeLabelReport,
         [] { return labelData(ProductStore(Database::connection()).withButtons()); }},
        {"BarcodeLabelOfEveryKind", barcodeLabelReport, [] { return labelData(productsOfEveryBarcodeKind()); }},
        {"ImportLabelOfEveryKind", importLabelReport,
         [] {
             // One import label per barcode kind, each with the longest name and the largest
             // price.
             QList<QVariantMap> rows;
             for (const QString& barcode : BarcodeKinds)
                 rows.append({{QStringLiteral("Alan1"), largest::productName},
                              {QStringLiteral("Alan2"), barcode},
                              {QStringLiteral("Alan4"), money(largest::price)}});
             ReportData data;
             data.addDataSet(reportNames::importLabels, rows);
             return data;
         }},
        {"ImportLabel", importLabelReport,
         [] {
             ReportData data;
             // Two labels that cross the longest names with both price widths: the longer EAN-13
             // barcode with 9999.99, and the short barcode with the largest price.
             data.addDataSet(reportNames::importLabels, {{{QStringLiteral("Alan1"), largest::productName},
                                                          {QStringLiteral("Alan2"), largest::barcode},
                                                          {QStringLiteral("Alan4"), money(QStringLiteral("9999.99"))}},
                                                         {{QStringLiteral("Alan1"), largest::productName2},
                                                          {QStringLiteral("Alan2"), QStringLiteral("27000019")},
                                                          {QStringLiteral("Alan4"), money(largest::price)}}});
             return data;
         }},
        {"LowStock", lowStockReport,
         [] {
             LowStockList list;
             // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning
             // void, and this one returns ReportData.
             EXPECT_TRUE(list.rebuild(Database::connection()));
             // The fifty-letter ShopName goes in so the header is checked too.
             return list.reportData(ShopName);
         }},
        {"Inventory", inventoryReport, productsData},
        {"DaySummary", daySummaryReport,
         [] {
             // Amounts arrive as ready-formatted Turkish text: the widest figure with its grouping
             // dots and decimal comma.
             const QString amount = QStringLiteral("99.999.999,99");
             QVariantMap first{{QStringLiteral("Alan1"), amount},
                               {QStringLiteral("Alan2"), QStringLiteral("99999")},
                               {QStringLiteral("Alan3"), amount},
                               {QStringLiteral("Alan4"), amount},
                               {QStringLiteral("Alan5"), amount}};
             // Alan5 of the second set joins a label with the longest customer name, the widest
             // text in that set.
             QVariantMap second{{QStringLiteral("Alan1"), amount},
                                {QStringLiteral("Alan2"), amount},
                                {QStringLiteral("Alan3"), amount},
                                {QStringLiteral("Alan4"), amount},
                                {QStringLiteral("Alan5"), QStringLiteral("Yönetici : ") + largest::customerName}};
             // For cashiers 1 to 5 it fills Alan6 to Alan10: the widest amount in the first set
             // and 99999 in the second.
             for (int cashier = 1; cashier <= 5; ++cashier) {
                 first.insert(QStringLiteral("Alan%1").arg(cashier + 5), amount);
                 second.insert(QStringLiteral("Alan%1").arg(cashier + 5), QStringLiteral("99999"));
             }
             ReportData data;
             data.addDataSet(reportNames::daySummary, {first});
             data.addDataSet(reportNames::daySummary2, {second});
             data.addDataSet(reportNames::shop, {shopRow()});
             return data;
         }},
        {"Products", productsReport, productsData},
        {"CustomerDebts", customerDebtsReport,
         [] {
             ReportData data;
             // One customer with the largest number, the longest name and the largest debt.
             data.addDataSet(reportNames::customers,
                             {{{QStringLiteral("MusteriNo"), largest::customerNumber},
                               {QStringLiteral("AdiSoyadi"), largest::customerName},
                               {QStringLiteral("TelefonNumarasi"), QStringLiteral("0 (532) 999 99 99")},
                               {QStringLiteral("ToplamBorc"), money(largest::price)}}});
             data.addDataSet(reportNames::shop, {shopRow()});
             return data;
         }},
        {"CustomerSales", customerSalesReport,
         [] {
             ReportData data;
             data.addDataSet(reportNames::customers, {{{QStringLiteral("AdiSoyadi"), largest::customerName}}});
             data.addDataSet(reportNames::shop, {shopRow()});
             QList<QVariantMap> lines;
             // One row per sale line, each with a fixed date, the seven-digit receipt number and
             // the largest profit.
             for (const SaleLine& line : largestSale().lines) {
                 lines.append({{QStringLiteral("SatisNo"), 9999999},
                               {QStringLiteral("SatisTarihi"), QDate(2024, 12, 31)},
                               {QStringLiteral("UrunAdi"), line.UrunAdi},
                               {QStringLiteral("BirimAdedi"), QVariant::fromValue(line.BirimAdedi)},
                               {QStringLiteral("BirimSatisFiyati"), QVariant::fromValue(line.BirimSatisFiyati)},
                               {QStringLiteral("UrunSatisTutari"), QVariant::fromValue(line.UrunSatisTutari)},
                               {QStringLiteral("Kazanc"), money(largest::price)}});
             }
             data.addDataSet(reportNames::customerSaleLines, lines);
             return data;
         }},
        {"ShelfLabel", shelfLabelReport,
         [] { return labelData(ProductStore(Database::connection()).withButtons().mid(0, 1)); }},
    };
    return templates;
}

// An empty fixture: the parameter carries everything a case needs.
class TemplateFit : public ::testing::TestWithParam<TemplateUnderTest>
{
};

TEST_P(TemplateFit, EveryFieldPrintsWholeAtItsLargest)
{
    // Constructed first, so the data functions read a database that holds the largest figures.
    LargestShop shop;
    // laidOut places the template over its data, and at least one page must come out.
    const ReportDocument document = laidOut(GetParam().layout(), GetParam().data());
    ASSERT_FALSE(document.pages.isEmpty());
    // Starts from the general fit findings. The loop below adds the shop-name and barcode checks
    // to them.
    QStringList problems = reportFitProblems(document);
    // The template is built again here only to read its page size and margins.
    const ReportTemplate layout = GetParam().layout();
    // Across, the printable width; down, the paper (the label's own layout ends its bars in the bottom margin).
    const QRectF printable(layout.page.margins.left() - 1e-6, -1e-6,
                           layout.page.width - layout.page.margins.left() - layout.page.margins.right() + 2e-6,
                           layout.page.height + 2e-6);
    // Every placed object on every page is checked.
    for (const ReportPage& page : document.pages) {
        for (const PlacedObject& placed : page.objects) {
            // The shop's name whole wherever it is printed.
            if (placed.text == ShopName && placed.lines.join(QLatin1Char(' ')) != ShopName)
                problems.append(
                    QStringLiteral("the shop's name printed as \"%1\"").arg(placed.lines.join(QLatin1Char('|'))));
            // A barcode with bars that scan, inside the printable area.
            if (placed.object.type != ReportObject::Type::Barcode)
                continue;
            // Bars narrower than minimumBarcodeDots printer dots are flagged. The 1e-9 lets a
            // width exactly at the minimum pass despite floating-point error.
            if (placed.object.moduleWidth < minimumBarcodeDots * labelPrinterDot - 1e-9)
                problems.append(
                    QStringLiteral("the barcode %1 has bars of %2 mm").arg(placed.text).arg(placed.object.moduleWidth));
            // The whole barcode rectangle must lie inside. printable was widened by 1e-6 on each
            // side, so a bar exactly on the edge counts as inside.
            if (!printable.contains(placed.rect))
                problems.append(QStringLiteral("the barcode %1 runs out of the printable area").arg(placed.text));
        }
    }
    // All problems from every check are reported together, one per line.
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    // Only when the variable names a folder is each case written out as a PDF named after the
    // case.
    if (const QString folder = qEnvironmentVariable("KARVEN_KEEP_PRINTS"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        const QString pdf = QDir(folder).filePath(QString::fromLatin1(GetParam().name) + QStringLiteral(".pdf"));
        // ASSERT stops the case if the PDF cannot be written, before the converter would run on a
        // missing file.
        ASSERT_TRUE(writeReportPdf(document, pdf, nullptr));
        // pdftoppm writes PNGs at 150 dpi. chopped(4) drops '.pdf', so the images share the PDF's
        // base name and pdftoppm appends the page numbers.
        runTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"), pdf, pdf.chopped(4)});
    }
}

// Each entry becomes its own test named after entry.name, so a failing template shows up by name.
INSTANTIATE_TEST_SUITE_P(BuiltinTemplates, TemplateFit, ::testing::ValuesIn(templatesUnderTest()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace karven::test
