/*
 * Checks the built-in reports end to end. Each test stages data sets under reportNames keys, lays
 * a built-in template out with laidOut, and then checks either the texts and rectangles of the
 * laid-out pages or the words that printedWords reads back from a PDF. The figures are picked so
 * that every sum can be traced by hand. On paper, figuresBeside ties each figure to the caption on
 * its line, so a figure drawn beside the wrong caption fails even when its text appears elsewhere
 * on the page. Every report is also given the one-row shop data set from shopRow.
 */
#include "ReportTestSupport.h"

#include "report/BuiltinReports.h"
#include "report/ReportPainter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

// Gives the single row of the shop data set that each report here receives; its name reappears
// among the inventory page's texts.
QList<QVariantMap> shopRow()
{
    return {{{QStringLiteral("UreticiAdi"), QStringLiteral("KARVEN MARKET")}}};
}

// The words of the document printed to a PDF, with their places.
QList<PlacedPdfWord> printedWords(const ReportDocument& document)
{
    // The directory and the PDF in it are removed when dir goes out of scope, and that happens
    // only after pdfWordPlaces has read the file for the return value. A failed write is recorded
    // by EXPECT_TRUE with the error text, but the test goes on.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rapor.pdf"));
    QString error;
    EXPECT_TRUE(writeReportPdf(document, pdf, &error)) << error.toStdString();
    return pdfWordPlaces(pdf);
}

} // namespace

TEST(InventoryReport, SummaryTotalsOfTwoProducts)
{
    // Every product sits in the one group GENEL, and the three money columns are staged through
    // moneyField rather than as plain text.
    auto item = [](const char* name, const char* stock, const char* purchase, const char* sale) {
        return QVariantMap{{QStringLiteral("UrunAdi"), QString::fromLatin1(name)},
                           {QStringLiteral("GrupAdi"), QStringLiteral("GENEL")},
                           {QStringLiteral("StoktakiBirimMiktari"), moneyField(stock)},
                           {QStringLiteral("BirimAlisFiyati"), moneyField(purchase)},
                           {QStringLiteral("BirimSatisFiyati"), moneyField(sale)}};
    };
    ReportData data;
    // Bir has 2 in stock at 10 and 15, and Iki has 3 at 20 and 30. Purchase prices add to 30 and
    // sale prices to 45. Stock × purchase gives 2·10 + 3·20 = 80, stock × sale gives 2·15 + 3·30 =
    // 120, and the profit is 120 − 80 = 40.
    data.addDataSet(reportNames::products, {item("Bir", "2", "10", "15"), item("Iki", "3", "20", "30")});
    data.addDataSet(reportNames::shop, shopRow());
    const ReportDocument document = laidOut(inventoryReport(), data);
    ASSERT_EQ(document.pages.size(), 1);
    const ReportPage& page = document.pages.first();
    // An A4 page, in millimetres.
    EXPECT_EQ(page.size, QSizeF(210, 297));
    const QStringList texts = page.texts();
    // GENEL TOPLAM row, then TOPLAM CİRO, TOPLAM KÂR and the row count.
    for (const char* expected : {"30,00", "80,00", "45,00", "120,00", "40,00", "STOK/ÜRÜN LİSTESİ", "Grup Adı : GENEL",
                                 "KARVEN MARKET", "09.03.2024"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(texts.count(QStringLiteral("120,00")), 2); // sale value, and the turnover it should bring
    // The product count is a whole number.
    const qsizetype count = texts.indexOf(QStringLiteral(" TOPLAM ÜRÜN SAYISI"));
    ASSERT_GE(count, 0);
    // The caption, the colon and the count are separate texts, and the count prints as 2 without
    // the ,00 that the money columns get.
    EXPECT_EQ(texts.mid(count + 1, 2), (QStringList{QStringLiteral(":"), QStringLiteral("2")}));

    // On paper, every figure on its caption's line, in its column's order.
    const QList<PlacedPdfWord> words = printedWords(document);
    // Each row's columns run stock, purchase price, sale price; stock stays a whole number.
    EXPECT_EQ(figuresBeside(words, QStringLiteral("Bir")),
              (QStringList{QStringLiteral("2"), QStringLiteral("10,00"), QStringLiteral("15,00")}));
    EXPECT_EQ(figuresBeside(words, QStringLiteral("Iki")),
              (QStringList{QStringLiteral("3"), QStringLiteral("20,00"), QStringLiteral("30,00")}));
    // Four totals in column order: purchase prices, purchase value, sale prices, sale value.
    EXPECT_EQ(figuresBeside(words, QStringLiteral("GENEL TOPLAM :")),
              (QStringList{QStringLiteral("30,00"), QStringLiteral("80,00"), QStringLiteral("45,00"),
                           QStringLiteral("120,00")}));
    EXPECT_EQ(figuresBeside(words, QStringLiteral("TOPLAM CİRO")), QStringList{QStringLiteral("120,00")});
    EXPECT_EQ(figuresBeside(words, QStringLiteral("TOPLAM KÂR")), QStringList{QStringLiteral("40,00")});
    EXPECT_EQ(figuresBeside(words, QStringLiteral("TOPLAM ÜRÜN SAYISI")), QStringList{QStringLiteral("2")});
}

TEST(LowStockReport, RunsOfOneGroupAreSummedSeparately)
{
    // SeriNumarasi and LIMIT are the same on every row, so only the group, the stock and the
    // prices tell rows apart.
    auto item = [](const char* group, const char* name, QVariant stock, const char* purchase, const char* sale) {
        return QVariantMap{{QStringLiteral("GrupAdi"), QString::fromLatin1(group)},
                           {QStringLiteral("UrunAdi"), QString::fromLatin1(name)},
                           {QStringLiteral("SeriNumarasi"), QStringLiteral("100")},
                           {QStringLiteral("StoktakiBirimMiktari"), stock},
                           {QStringLiteral("BirimAlisFiyati"), QString::fromLatin1(purchase)},
                           {QStringLiteral("BirimSatisFiyati"), QString::fromLatin1(sale)},
                           {QStringLiteral("LIMIT"), QStringLiteral("5")}};
    };
    ReportData data;
    // Staged as text, as the list copies them; the empty stock stays empty.
    data.addDataSet(reportNames::lowStock,
                    {item("A", "Bir", QStringLiteral("2"), "10", "12.5"),
                     item("B", "Iki", QStringLiteral("5"), "1", "2"), item("A", "Uc", QString(), "4", "6")});
    data.addDataSet(reportNames::shop, shopRow());
    // Group headers follow runs of equal group names, not distinct names: A, B, A gives three
    // headers, and the second A is summed on its own.
    const QStringList texts = allTexts(laidOut(lowStockReport(), data));
    EXPECT_EQ(texts.filter(QStringLiteral("GRUP ADI")),
              (QStringList{QStringLiteral("  GRUP ADI : A"), QStringLiteral("  GRUP ADI : B"),
                           QStringLiteral("  GRUP ADI : A")}));
    // Group sums of stock × price: A 20,00/25,00, B 5,00/10,00, second A 0,00/0,00; grand 25,00/35,00.
    QStringList sums;
    const QStringList all = texts;
    // Collects the text that follows each caption ending in "Tutarı :". The result is purchase
    // then sale for each group in order, then the two grand totals. The i + 1 bound keeps a
    // caption in the last place from reading past the end.
    for (qsizetype i = 0; i + 1 < all.size(); ++i) {
        if (all.at(i).endsWith(QStringLiteral("Tutarı :")))
            sums.append(all.at(i + 1));
    }
    // Uc's empty stock counts as zero, so its group shows 0,00 rather than being left out.
    EXPECT_EQ(sums, (QStringList{"20,00", "25,00", "5,00", "10,00", "0,00", "0,00", "25,00", "35,00"}));

    // On paper, each sum on its caption's line.
    const QList<PlacedPdfWord> words = printedWords(laidOut(lowStockReport(), data));
    const QStringList purchase{"20,00", "5,00", "0,00"};
    const QStringList sale{"25,00", "10,00", "0,00"};
    // group runs from 1 to 3, one value per group caption line, and reads that group's expected
    // sums at index group − 1.
    for (int group = 1; group <= 3; ++group) {
        EXPECT_EQ(figuresBeside(words, QStringLiteral("Grup Toplam AlışTutarı :"), group),
                  QStringList{purchase.at(group - 1)})
            << group;
        EXPECT_EQ(figuresBeside(words, QStringLiteral("Grup Toplam Satış Tutarı :"), group),
                  QStringList{sale.at(group - 1)})
            << group;
    }
    // The grand totals are 25,00 = 20 + 5 + 0 for purchase and 35,00 = 25 + 10 + 0 for sale.
    EXPECT_EQ(figuresBeside(words, QStringLiteral("Stokların Genel Toplam AlışTutarı :")),
              QStringList{QStringLiteral("25,00")});
    EXPECT_EQ(figuresBeside(words, QStringLiteral("Genel Toplam Satış Tutarı :")),
              QStringList{QStringLiteral("35,00")});
    // A row: limit, stock, then purchase price, its value, sale price, its value.
    EXPECT_EQ(figuresBeside(words, QStringLiteral("Bir")), (QStringList{"5", "2", "10,00", "20,00", "12,50", "25,00"}));
}

TEST(DaySummaryReport, EachFigurePrintsBesideItsCaption)
{
    QVariantMap first;
    QVariantMap second;
    // Every field gets its own figure (Alan3 is 103,01 in the first set and 203,02 in the second),
    // so a caption that prints the wrong field shows a number it is not paired with.
    for (int i = 1; i <= 10; ++i) {
        first.insert(QStringLiteral("Alan%1").arg(i), QStringLiteral("%1,01").arg(100 + i));
        second.insert(QStringLiteral("Alan%1").arg(i), QStringLiteral("%1,02").arg(200 + i));
    }
    // The second set's Alan5 is emptied; the nine captions checked below must still show their own
    // figures.
    second.insert(QStringLiteral("Alan5"), QString());
    ReportData data;
    data.addDataSet(reportNames::daySummary, {first});
    data.addDataSet(reportNames::daySummary2, {second});
    data.addDataSet(reportNames::shop, shopRow());
    const QList<PlacedPdfWord> words = printedWords(laidOut(daySummaryReport(), data));
    // The first five captions read Alan1 to Alan5 of the first set, and the last four read Alan1
    // to Alan4 of the second.
    const QList<std::pair<const char*, const char*>> expected{
        {"TOPLAM CİRO :", "101,01"},       {"SATIŞ SAYISI :", "102,01"},        {"TOPLAM KAR :", "103,01"},
        {"TOPLAM İNİDİRİM :", "104,01"},   {"MASRAF & GİDER :", "105,01"},      {"TOP. NAKIT SATIŞ :", "201,02"},
        {"TOP. KARTLI SATIŞ :", "202,02"}, {"TOP. VERESIYE SATIŞ :", "203,02"}, {"TOP. YAPILAN ÖDEME :", "204,02"}};
    for (const auto& [caption, figure] : expected)
        EXPECT_EQ(figuresBeside(words, QString::fromUtf8(caption)), QStringList{QString::fromUtf8(figure)}) << caption;
}

TEST(CustomerDebtsReport, DebtsStandRightAlignedBesideTheirCustomers)
{
    ReportData data;
    // ToplamBorc is staged through moneyField; 1249976.7 prints with thousands dots as
    // 1.249.976,70.
    data.addDataSet(reportNames::customers, {{{QStringLiteral("MusteriNo"), 7},
                                              {QStringLiteral("AdiSoyadi"), QStringLiteral("AYŞE")},
                                              {QStringLiteral("TelefonNumarasi"), QStringLiteral("555")},
                                              {QStringLiteral("ToplamBorc"), moneyField("1249976.7")}},
                                             {{QStringLiteral("MusteriNo"), 8},
                                              {QStringLiteral("AdiSoyadi"), QStringLiteral("VELİ")},
                                              {QStringLiteral("TelefonNumarasi"), QStringLiteral("556")},
                                              {QStringLiteral("ToplamBorc"), moneyField("5")}}});
    data.addDataSet(reportNames::shop, shopRow());
    const ReportDocument document = laidOut(customerDebtsReport(), data);
    const QList<PlacedPdfWord> words = printedWords(document);
    EXPECT_EQ(figuresBeside(words, QStringLiteral("AYŞE")), (QStringList{"555", "1.249.976,70"}));
    EXPECT_EQ(figuresBeside(words, QStringLiteral("VELİ")), (QStringList{"556", "5,00"}));
    // The footer adds up the debts: 1.249.976,70 + 5,00 = 1.249.981,70.
    EXPECT_EQ(figuresBeside(words, QStringLiteral("Toplam :")), QStringList{QStringLiteral("1.249.981,70")});
    // Money ends at the right edge of its column, as in every other list.
    const auto rightOf = [&](const QString& text) {
        for (const PlacedPdfWord& w : words) {
            if (w.text == text)
                return w.box.right();
        }
        // A word that is not found gives −1, which lies far from columnEnd, so it fails the check
        // below instead of passing by chance.
        return -1.0;
    };
    // The column's right edge is at 10 + 190 = 200 mm, turned into PDF points at 72 per 25.4 mm,
    // about 566.9.
    const double columnEnd = (10 + 190) * 72 / 25.4; // points
    for (const QString& amount :
         {QStringLiteral("1.249.976,70"), QStringLiteral("5,00"), QStringLiteral("1.249.981,70")})
        EXPECT_NEAR(rightOf(amount), columnEnd, 2.0) << amount.toStdString();
}

TEST(DaySummaryReport, ObjectsStandAtTheirFixedPlaces)
{
    QVariantMap first;
    QVariantMap second;
    for (int i = 1; i <= 10; ++i) {
        // Texts such as T1-3 and T2-3 are all distinct, so findText can locate each object by its
        // value.
        first.insert(QStringLiteral("Alan%1").arg(i), QStringLiteral("T1-%1").arg(i));
        second.insert(QStringLiteral("Alan%1").arg(i), QStringLiteral("T2-%1").arg(i));
    }
    // The second set's Alan5 carries this text, which must print at the foot, 105 mm below the
    // printable area's top.
    second.insert(QStringLiteral("Alan5"), QStringLiteral("Yönetici : Ali"));
    ReportData data;
    data.addDataSet(reportNames::daySummary, {first});
    data.addDataSet(reportNames::daySummary2, {second});
    data.addDataSet(reportNames::shop, shopRow());
    const ReportDocument document = laidOut(daySummaryReport(), data);
    ASSERT_EQ(document.pages.size(), 1);
    const ReportPage& page = document.pages.first();
    // A 72 × 130 mm page.
    EXPECT_EQ(page.size, QSizeF(72, 130));
    struct Case
    {
        const char* text;
        double left;
        double top;
    };
    // Positions from the printable area's corner (3.3 mm left, 10 mm top margin).
    for (const Case& c :
         {Case{"09.03.2024", 35, -7.5}, Case{"14:05:30", 35, -2.5}, Case{"TOPLAM CİRO :", 0, 20}, Case{"T1-1", 40, 20},
          Case{"TOP. YAPILAN ÖDEME :", 0, 60}, Case{"T2-4", 40, 60}, Case{"Kasiyer 3 :", 6, 84}, Case{"T2-8", 24, 86},
          Case{"T1-8", 39, 86}, Case{"Yönetici : Ali", 0, 105}}) {
        // findText gives null when no object holds the text; the ASSERT ends the case before that
        // pointer is used.
        const PlacedObject* object = page.findText(QString::fromUtf8(c.text));
        ASSERT_NE(object, nullptr) << c.text;
        // The 1e-9 tolerance demands that each object stands exactly where designed, offset only
        // by the margins. In the first case, 3.3 + 35 puts the left at 38.3 mm, and 10 − 7.5 puts
        // the top at 2.5 mm, inside the top margin.
        EXPECT_NEAR(object->rect.left(), 3.3 + c.left, 1e-9) << c.text;
        EXPECT_NEAR(object->rect.top(), 10 + c.top, 1e-9) << c.text;
    }
}
