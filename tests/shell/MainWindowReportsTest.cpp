/*
 * Lays out the built-in reports from hand-made data sets and checks the placed texts, fonts,
 * alignment and page sizes. Each test fills a ReportData with named data sets, lays out one of
 * productsReport, customerDebtsReport, customerSalesReport or shelfLabelReport, and searches the
 * resulting pages. Money goes through moneyField, and expectations are in Turkish number format: a
 * dot groups thousands and a comma marks decimals. One test also saves the report as PDF and reads
 * its text back, to show the printed file agrees with the layout.
 */
#include "report/ReportTestSupport.h"

#include "report/BuiltinReports.h"
#include "report/Report.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

// The one shop row, whose UreticiAdi the report headers print.
QList<QVariantMap> shopRow()
{
    return {{{QStringLiteral("UreticiAdi"), QStringLiteral("ŞAHİN MARKET")}}};
}

// Builds one sale line for a customer. The sale's day of month equals the receipt number, so
// receipt 3 prints as the third day. Kazanc is 1.25 on receipt 3 and zero elsewhere, and the sales
// report shows it as that receipt's İNDİRİM.
QVariantMap saleLine(int receipt, const char* name, const char* quantity, const char* price, const char* amount)
{
    return {{QStringLiteral("SatisNo"), receipt},
            {QStringLiteral("SatisTarihi"), QDate(2024, 3, receipt)},
            {QStringLiteral("UrunAdi"), QString::fromUtf8(name)},
            {QStringLiteral("BirimAdedi"), moneyField(quantity)},
            {QStringLiteral("BirimSatisFiyati"), moneyField(price)},
            {QStringLiteral("UrunSatisTutari"), moneyField(amount)},
            {QStringLiteral("Kazanc"), moneyField(receipt == 3 ? "1.25" : "0")}};
}

} // namespace

TEST(MainWindowReports, ProductsListWithStockValuesAndTheirSums)
{
    auto item = [](const char* barcode, const char* name, const char* stock, const char* purchase, const char* sale) {
        return QVariantMap{{QStringLiteral("SeriNumarasi"), QString::fromLatin1(barcode)},
                           {QStringLiteral("UrunAdi"), QString::fromUtf8(name)},
                           {QStringLiteral("StoktakiBirimMiktari"), moneyField(stock)},
                           {QStringLiteral("BirimAlisFiyati"), moneyField(purchase)},
                           {QStringLiteral("BirimSatisFiyati"), moneyField(sale)}};
    };
    ReportData data;
    data.addDataSet(reportNames::products,
                    {item("8690001", "Çay", "2.5", "10", "16"), item("8690002", "Şeker", "1000", "3", "4.25")});
    data.addDataSet(reportNames::shop, shopRow());
    // laidOut turns the report and data into pages. The whole list fits on one A4 page, 210 × 297.
    const ReportDocument document = laidOut(productsReport(), data);
    ASSERT_EQ(document.pages.size(), 1);
    const ReportPage& page = document.pages.first();
    EXPECT_EQ(page.size, QSizeF(210, 297));
    const QStringList texts = page.texts();
    // Quantities print as given ("2,5", "1000", with no thousands dot), while prices and amounts
    // get two decimals and grouping ("3.000,00"). Each amount is stock × price: 2.5 × 10 = 25,00
    // and 1000 × 3 = 3.000,00.
    for (const char* expected : {"ŞAHİN MARKET", "09.03.2024", "14:05:30", "Barkod", "Stok Adı",
                                 "Miktar | Alış Fiyatı | Alış Tutarı | Satış Fiyatı | Satış Tutarı", "8690001", "Çay",
                                 "2,5", "10,00", "25,00", "16,00", "40,00", "1000", "3.000,00", "4,25", "4.250,00"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    const PlacedObject* purchaseLabel = page.findText(QStringLiteral("Stokların Toplam AlışTutarı :"));
    const PlacedObject* saleLabel = page.findText(QStringLiteral("Toplam Satış Tutarı :"));
    ASSERT_NE(purchaseLabel, nullptr);
    ASSERT_NE(saleLabel, nullptr);
    EXPECT_TRUE(purchaseLabel->object.font.bold);
    EXPECT_EQ(purchaseLabel->object.font.pixelSize, 16);
    // The sale total's label must start below the bottom of the purchase total's label, not on the
    // same line.
    EXPECT_GT(saleLabel->rect.top(), purchaseLabel->rect.bottom()); // two lines lower
    // The sum's text is the one placed right after its label. The purchase sum is 2.5 × 10 + 1000
    // × 3 = 3025 and the sale sum is 2.5 × 16 + 1000 × 4.25 = 4290.
    EXPECT_EQ(texts.at(texts.indexOf(QStringLiteral("Stokların Toplam AlışTutarı :")) + 1), QStringLiteral("3.025,00"));
    EXPECT_EQ(texts.at(texts.indexOf(QStringLiteral("Toplam Satış Tutarı :")) + 1), QStringLiteral("4.290,00"));
    // Money columns are right-aligned.
    EXPECT_EQ(page.findText(QStringLiteral("3.000,00"))->object.hAlign, ReportHAlign::Right);
}

TEST(MainWindowReports, CustomerDebtsWithTheirTotal)
{
    auto customer = [](int number, const char* name, const char* phone, const char* debt) {
        return QVariantMap{{QStringLiteral("MusteriNo"), number},
                           {QStringLiteral("AdiSoyadi"), QString::fromUtf8(name)},
                           {QStringLiteral("TelefonNumarasi"), QString::fromLatin1(phone)},
                           {QStringLiteral("ToplamBorc"), moneyField(debt)}};
    };
    ReportData data;
    data.addDataSet(reportNames::customers,
                    {customer(1, "Ayşe Yılmaz", "05321112233", "1250.5"), customer(4, "İsmail Öz", "", "-50")});
    data.addDataSet(reportNames::shop, shopRow());
    const QStringList texts = allTexts(laidOut(customerDebtsReport(), data));
    for (const char* expected : {"Müşteri No", "Müşteri Adı", "Telefon Numarası", "Toplam Borç", "Ayşe Yılmaz",
                                 "05321112233", "1.250,50", "İsmail Öz", "-50,00"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    // The total adds negative debts too: 1250.5 + (−50) = 1200.5.
    EXPECT_EQ(texts.at(texts.indexOf(QStringLiteral("Toplam :")) + 1), QStringLiteral("1.200,50"));
}

TEST(MainWindowReports, OneCustomersSalesGroupedByReceipt)
{
    ReportData data;
    // Only AdiSoyadi is needed from the customer row, for the "Müşteri Adı" heading.
    data.addDataSet(reportNames::customers, {{{QStringLiteral("AdiSoyadi"), QStringLiteral("Ayşe Yılmaz")}}});
    data.addDataSet(reportNames::shop, shopRow());
    data.addDataSet(reportNames::customerSaleLines,
                    {saleLine(3, "Çay", "2", "16", "32"), saleLine(3, "Şeker", "1", "4.25", "4.25"),
                     saleLine(5, "Peynir", "0.5", "120", "60"), saleLine(7, "Su", "6", "1.5", "9")});
    const ReportDocument document = laidOut(customerSalesReport(), data);
    const QStringList texts = allTexts(document);
    for (const char* expected : {"CARİ/MÜŞTERİ SATIŞ RAPORU", "Müşteri Adı : Ayşe Yılmaz", "FİŞ NO : 3",
                                 "TARİH : 03.03.2024", "ÜRÜN ADI", "MİKTAR", "BİRİM FİYAT", "TUTAR", "0,5", "120,00"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    // Lines are grouped by SatisNo, with one heading per receipt in the data's order 3, 5, 7.
    EXPECT_EQ(texts.filter(QStringLiteral("FİŞ NO")),
              (QStringList{QStringLiteral("FİŞ NO : 3"), QStringLiteral("FİŞ NO : 5"), QStringLiteral("FİŞ NO : 7")}));
    // Each receipt's own sum: 32 + 4.25 = 36.25 for receipt 3, then 60 and 9.
    EXPECT_EQ(texts.filter(QStringLiteral("FİŞ TUTAR")),
              (QStringList{QStringLiteral("FİŞ TUTAR : 36,25"), QStringLiteral("FİŞ TUTAR : 60,00"),
                           QStringLiteral("FİŞ TUTAR : 9,00")}));
    // The grand total of all lines is 36.25 + 60 + 9 = 105.25. The İNDİRİM values are printed
    // beside the receipts and are not subtracted.
    EXPECT_EQ(texts.at(texts.indexOf(QStringLiteral("GENEL FİŞ TOPLAM  :")) + 1), QStringLiteral("105,25"));
    // The lines add up before the receipt's discount, which stands beside them.
    EXPECT_EQ(texts.filter(QStringLiteral("İNDİRİM")),
              (QStringList{QStringLiteral("İNDİRİM : 1,25"), QStringLiteral("İNDİRİM : 0,00"),
                           QStringLiteral("İNDİRİM : 0,00")}));

    // The printed file reads the same.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("satis.pdf"));
    QString error;
    // saveReportPdf reports failure through its return value and the error string, which is shown
    // when the assertion fails.
    ASSERT_TRUE(saveReportPdf(customerSalesReport(), data, pdf, &error)) << error.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("GENEL FİŞ TOPLAM"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("105,25")));
}

TEST(MainWindowReports, ShelfLabelIsTurnedAndShowsTheCurrentProduct)
{
    ReportData data;
    data.addDataSet(reportNames::products, {{{QStringLiteral("UrunAdi"), QStringLiteral("Çay 1 kg")},
                                             {QStringLiteral("BirimSatisFiyati"), moneyField("89.9")},
                                             {QStringLiteral("SeriNumarasi"), QStringLiteral("869000000001")}},
                                            {{QStringLiteral("UrunAdi"), QStringLiteral("İkinci")},
                                             {QStringLiteral("BirimSatisFiyati"), moneyField("1")},
                                             {QStringLiteral("SeriNumarasi"), QStringLiteral("869000000002")}}});
    const ReportDocument document = laidOut(shelfLabelReport(), data);
    ASSERT_EQ(document.pages.size(), 1);
    const ReportPage& page = document.pages.first();
    // The label page is 38 × 100, narrower than it is tall, and its texts are turned by 90
    // degrees.
    EXPECT_EQ(page.size, QSizeF(38, 100));
    const PlacedObject* name = page.findText(QStringLiteral("Çay 1 kg"));
    const PlacedObject* price = page.findText(QStringLiteral("89,90"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(name->object.rotation, 90);
    EXPECT_EQ(price->object.rotation, 90);
    EXPECT_EQ(price->object.font.pixelSize, 48);
    // Exact placement of the turned price, compared with a small tolerance because rect
    // coordinates are real numbers.
    EXPECT_NEAR(price->rect.left(), 1 + 16, 1e-9);
    EXPECT_NEAR(price->rect.top(), 1 + 14, 1e-9);
    // Only the current (first) product of the data set is printed, so the second product's name
    // must be absent.
    EXPECT_EQ(page.findText(QStringLiteral("İkinci")), nullptr);
    const auto barcode = std::find_if(page.objects.begin(), page.objects.end(), [](const PlacedObject& o) {
        return o.object.type == ReportObject::Type::Barcode;
    });
    ASSERT_NE(barcode, page.objects.end());
    EXPECT_EQ(barcode->object.barcodeType, BarcodeType::Ean13);
    // The barcode's text starts with the product's SeriNumarasi and is drawn as EAN-13.
    EXPECT_TRUE(barcode->text.startsWith(QStringLiteral("869000000001")));
}
