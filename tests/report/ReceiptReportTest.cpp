/*
 * Checks the built-in receipt template from end to end. laidOut fills it with sample receipt data,
 * writeReportPdf renders the result, and pdfText and pdfinfo read the PDF back to confirm the
 * texts, the line format and the page size. Further cases only lay the receipt out: the footer
 * with no discount, a title that grows for a long shop name, and two fixture templates loaded with
 * loadReportTemplate. One fixture has an expression that overflows the money range; the other has
 * a very long note that must be elided to a single line.
 */
#include "ReportTestSupport.h"

#include "report/BuiltinReports.h"
#include "report/ReportPainter.h"
#include "report/ReportTemplateFile.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

// Returns the lowest band edge on the page, in millimetres. A page with no bands gives 0, because
// the loop starts from 0.
double bottomOfContent(const ReportPage& page)
{
    double bottom = 0;
    for (const PlacedBand& band : page.bands)
        bottom = std::max(bottom, band.rect.bottom());
    return bottom;
}

} // namespace

TEST(ReceiptReport, DiscountedSaleRendersToPdfWithLinesTotalsAndFooter)
{
    // The sample lines sum to 10,00 + 25,50 + 12,75 = 48,25. With a discount of 3,25 the paid
    // amount is 45,00, and these are the figures asserted below.
    const ReportDocument document = laidOut(receiptReport(), sampleReceiptData("3.25", "45"));
    ASSERT_EQ(document.pages.size(), 1);
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("fis.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(document, path, &error)) << error.toStdString();

    const QString text = pdfText(path);
    for (const char* expected : {"ŞEN BAKKAL", "Fiş No :", "1234", "09.03.2024", "14:05:30", "Ürün Adı",
                                 "Toplam :", "48,25", "İndirim :", "3,25", "Ödenen :", "45,00", "Yönetici : Ali",
                                 "Ödeme Türü : NAKIT", "Yine bekleriz", "Atatürk Cad. No 5", "KARVEN"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Each line: quantity*name, then the unit price and the amount in "%2.2n".
    for (const char* pattern :
         {R"(2\*Ekmek\s+5,00\s+10,00)", R"(1\*Süt\s+25,50\s+25,50)", R"(3\*Yumurta\s+4,25\s+12,75)"})
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromUtf8(pattern)))) << pattern << "\n"
                                                                                   << text.toStdString();

    // 58 mm wide; as long as its content and the 1 mm bottom margin.
    const ReportPage& page = document.pages.first();
    EXPECT_DOUBLE_EQ(page.size.width(), 58);
    // The page height follows its content rather than a fixed sheet length.
    EXPECT_NEAR(page.size.height(), bottomOfContent(page) + 1, 1e-9);
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // PDF page sizes are whole points.
    EXPECT_NEAR(size.captured(1).toDouble(), 58 / 25.4 * 72, 0.5);
    EXPECT_NEAR(size.captured(2).toDouble(), page.size.height() / 25.4 * 72, 0.5);
}

TEST(ReceiptReport, WithoutDiscountKeepsTheBuiltInFooterLayout)
{
    const ReportDocument document = laidOut(receiptReport(), sampleReceiptData("0", "48.25"));
    ASSERT_EQ(document.pages.size(), 1);
    const ReportPage& page = document.pages.first();
    // A zero discount drops the discount line from the footer entirely.
    EXPECT_EQ(page.findText(QStringLiteral("İndirim :")), nullptr);
    const PlacedObject* total = page.findText(QStringLiteral("Toplam :"));
    const PlacedObject* payment = page.findText(QStringLiteral("Ödeme Türü : NAKIT"));
    ASSERT_TRUE(total && payment);
    // The footer's "Toplam :" stands 2.3 mm under its top, the second staging line 6 mm under it.
    EXPECT_NEAR(payment->rect.top() - total->rect.top(), 6 - 2.3, 1e-9);
    ASSERT_NE(page.findText(QStringLiteral("48,25")), nullptr);
    // The amount's left edge is the 0.5 mm left page margin plus its 39 mm offset inside the band.
    EXPECT_NEAR(page.findText(QStringLiteral("48,25"))->rect.left(), 0.5 + 39, 1e-9);
}

TEST(ReceiptReport, LongShopNameGrowsTheTitleAndPushesTheDateDown)
{
    ReportData data = sampleReceiptData("0", "48.25");
    data.addDataSet(reportNames::shop, {{{QStringLiteral("UreticiAdi"),
                                          QStringLiteral("ÇOK UZUN ADLI BİR MAHALLE BAKKALI VE ŞARKÜTERİSİ")}}});
    const ReportPage page = laidOut(receiptReport(), data).pages.first();
    const PlacedObject* name = page.findText(QStringLiteral("ÇOK UZUN ADLI BİR MAHALLE BAKKALI VE ŞARKÜTERİSİ"));
    const PlacedObject* date = page.findText(QStringLiteral("09.03.2024"));
    ASSERT_TRUE(name && date);
    // A height above 8 mm means the title wrapped onto more lines instead of being clipped.
    EXPECT_GT(name->rect.height(), 8);
    EXPECT_GE(date->rect.top(), name->rect.bottom());
}

TEST(ReceiptReport, AFooterBeyondTheMoneyRangeFailsTheLayoutWithItsCause)
{
    ReportTemplate report;
    QString error;
    ASSERT_TRUE(
        loadReportTemplate(QStringLiteral(KARVEN_TEMPLATE_FIXTURES "/overflow-receipt.sablon"), &report, &error))
        << error.toStdString();
    ReportDocument document;
    // The oversized product is caught at layout, not at loading, and the message quotes the
    // expression that caused it.
    EXPECT_FALSE(layoutReport(report, sampleReceiptData("0", "48.25"), reportMoment(), &document, &error));
    EXPECT_EQ(error, QStringLiteral("Şablondaki bir ifade hatalı: sonuç, programın hesaplayabileceği en büyük tutarı "
                                    "aşıyor. İfade: \"[99999999999999 * 99999999999999]\"."));
}

TEST(ReceiptReport, AFooterNoteOfFourThousandLettersIsElidedToItsBox)
{
    ReportTemplate report;
    QString error;
    ASSERT_TRUE(
        loadReportTemplate(QStringLiteral(KARVEN_TEMPLATE_FIXTURES "/long-text-receipt.sablon"), &report, &error))
        << error.toStdString();
    ReportDocument document;
    ASSERT_TRUE(layoutReport(report, sampleReceiptData("0", "48.25"), reportMoment(), &document, &error))
        << error.toStdString();
    const PlacedObject* note = nullptr;
    for (const ReportPage& page : document.pages) {
        for (const PlacedObject& object : page.objects) {
            // The note is the only object whose text reaches 4000 characters. Its text keeps the
            // whole note, while lines holds only what fits the box.
            if (object.text.size() >= 4000)
                note = &object;
        }
    }
    ASSERT_NE(note, nullptr);
    ASSERT_EQ(note->lines.size(), 1);
    // U+2026, the horizontal ellipsis, marks where the text was cut.
    EXPECT_TRUE(note->lines.first().endsWith(QChar(0x2026)));
    // Dropping the ellipsis and the trailing space leaves a prefix of the full note, so elision
    // only cuts the text and never rewrites it.
    EXPECT_TRUE(note->text.startsWith(note->lines.first().chopped(1).trimmed()));
}
