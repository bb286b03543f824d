/*
 * Checks the barcodes the report engine lays out. The built-in label report is laid out for
 * product rows, and its placed barcode is read back from the bar geometry into modules, cut into
 * Code 128 values and decoded with its check value. The test thus checks what the printed bars
 * encode, not just the input string. Other tests check the label's size, the barcode's place in
 * printer dots, text in the written PDF, EAN-13 check digits and rotation, and the exact messages
 * given when a barcode cannot be encoded or does not fit.
 */
#include "ReportTestSupport.h"

#include "platform/QuotedText.h"

#include "report/Barcode.h"
#include "report/BuiltinReports.h"
#include "report/ReportPainter.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

// Bar and space widths of the Code 128 symbol values 0..106 (106 is the stop pattern).
const char* const code128Patterns[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// The modules of a placed barcode, read back from its bars: '1' for a bar, '0' for a space; the quiet zones
// on either side are left out, and must be ten modules at least.
QString modulePattern(const PlacedObject& barcode)
{
    // One character per module across the whole symbol, quiet zones included. Each bar's edges are
    // rounded to whole modules, so bars are expected on module boundaries.
    QString modules(qsizetype(std::lround(barcode.barcode.width)), QLatin1Char('0'));
    for (const BarcodeSymbol::Bar& bar : barcode.barcode.bars) {
        for (qsizetype m = std::lround(bar.x); m < std::lround(bar.x + bar.width); ++m)
            modules[m] = QLatin1Char('1');
    }
    const qsizetype first = modules.indexOf(QLatin1Char('1'));
    const qsizetype last = modules.lastIndexOf(QLatin1Char('1'));
    // Fewer than ten spaces before the first bar or after the last gives an empty result, which
    // decodeCode128 then rejects for its length.
    if (first < 10 || modules.size() - 1 - last < 10)
        return {};
    return modules.mid(first, last - first + 1);
}

// Turns modules into the lengths of their runs, e.g. "1100100" → "2212", the form code128Patterns
// is written in.
QString runLengths(const QString& modules)
{
    QString widths;
    qsizetype i = 0;
    while (i < modules.size()) {
        qsizetype j = i;
        while (j < modules.size() && modules.at(j) == modules.at(i))
            ++j;
        widths += QString::number(j - i);
        i = j;
    }
    return widths;
}

// Decodes a Code 128 module pattern; empty when the pattern, the check value or the stop is wrong.
QString decodeCode128(const QString& modules)
{
    // Each value takes 11 modules and the stop 13, so the length must be 13 + 11k. 35 is a start
    // value, a check value and the stop, with no data between.
    if (modules.size() < 35 || (modules.size() - 13) % 11 != 0)
        return {};
    QList<int> values;
    // Reads 11-module values until only the 13-module stop is left.
    for (qsizetype at = 0; at + 13 < modules.size(); at += 11) {
        const QString widths = runLengths(modules.mid(at, 11));
        int value = -1;
        // Only 0..105 are compared here; the stop pattern at 106 is matched on its own below.
        for (int v = 0; v < 106; ++v) {
            if (widths == QLatin1String(code128Patterns[v]))
                value = v;
        }
        if (value < 0)
            return {};
        values.append(value);
    }
    if (runLengths(modules.right(13)) != QLatin1String(code128Patterns[106]))
        return {};
    // The check is the start value plus each data value times its position, modulo 103. For
    // "72000001" in set C the values are 105, 72, 0, 0, 1, so 105 + 72 + 0 + 0 + 4 = 181, and 181
    // % 103 = 78 must be the last value.
    int check = values.first();
    for (qsizetype i = 1; i + 1 < values.size(); ++i)
        check += int(i) * values.at(i);
    if (check % 103 != values.last())
        return {};
    QString text;
    // The start value picks the set: 103 A, 104 B, 105 C. Any other start leaves no set, so only a
    // 99, 100 or 101 can make later values readable.
    char set = values.first() == 103 ? 'A' : values.first() == 104 ? 'B' : values.first() == 105 ? 'C' : 0;
    for (qsizetype i = 1; i + 1 < values.size(); ++i) {
        const int v = values.at(i);
        // In set C each value below 100 is two digits, zero-padded: 1 → "01".
        if (set == 'C' && v < 100)
            text += QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
        else if (v == 99)
            set = 'C';
        else if (v == 100)
            set = 'B';
        else if (v == 101)
            set = 'A';
        else if (set == 'B' && v < 96)
            text += QChar(v + 32);
        else if (set == 'A' && v < 64)
            text += QChar(v + 32);
        else
            return {};
    }
    return text;
}

// One product row, keyed by the field names the label report reads. The price goes through
// Currency's decimal parsing, and the label later shows "12.5" as "12,50".
QVariantMap product(const QString& name, const QString& barcode, const char* price)
{
    return {{QStringLiteral("UrunAdi"), name},
            {QStringLiteral("SeriNumarasi"), barcode},
            {QStringLiteral("BirimSatisFiyati"),
             QVariant::fromValue(Currency::fromDecimalText(QString::fromLatin1(price)))}};
}

// The page's first barcode object, or null when it has none.
const PlacedObject* barcodeOf(const ReportPage& page)
{
    for (const PlacedObject& object : page.objects) {
        if (object.object.type == ReportObject::Type::Barcode)
            return &object;
    }
    return nullptr;
}

} // namespace

// One product gives one page of 78 × 38. Its barcode must decode back to the product's number and
// sit where the comment below works out.
TEST(BarcodeLabel, Code128SymbolEncodesTheBarcodeAtItsPlace)
{
    ReportData data;
    data.addDataSet(reportNames::products, {product(QStringLiteral("Ekmek"), QStringLiteral("72000001"), "12.5")});
    const ReportDocument document = laidOut(barcodeLabelReport(), data);
    ASSERT_EQ(document.pages.size(), 1);
    const ReportPage& page = document.pages.first();
    EXPECT_EQ(page.size, QSizeF(78, 38));

    const PlacedObject* barcode = barcodeOf(page);
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(decodeCode128(modulePattern(*barcode)), QStringLiteral("72000001"));
    // Margin 3.3 mm, the band 5 mm under the top of the printable area, the barcode 12 mm into it, centred in
    // the 30 mm left of the price that start 1 mm in, on the label printer's dots.
    // Eight digits in code set C: 79 modules and two quiet zones of 10, two dots of 203 per inch each.
    const double width = 99 * 2 * labelPrinterDot;
    EXPECT_NEAR(barcode->rect.width(), width, 1e-9);
    // Centring is snapped to the printer's dots, so the left edge is within half a dot of the
    // exact centre and falls on a whole number of dots.
    EXPECT_NEAR(barcode->rect.left(), 3.3 + 1 + (30 - width) / 2, labelPrinterDot / 2);
    const double dots = barcode->rect.left() / labelPrinterDot;
    EXPECT_NEAR(dots, std::round(dots), 1e-6);
    EXPECT_NEAR(barcode->rect.top(), 3.3 + 5 + 12, 1e-9);
    EXPECT_NEAR(barcode->rect.height(), 14.9, 1e-9);

    // The price is a text object, found by its printed form.
    const PlacedObject* price = page.findText(QStringLiteral("12,50"));
    ASSERT_NE(price, nullptr);
    // The price box is 32 mm across and 5 + 10 mm down from the 3.3 mm margin, and is 41 × 14 mm.
    EXPECT_EQ(price->rect, QRectF(3.3 + 32, 3.3 + 5 + 10, 41, 14));
    ASSERT_NE(page.findText(QStringLiteral("Ekmek")), nullptr);

    // The written PDF must still hold the name, the price and the barcode number as extractable
    // text.
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("etiket.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(document, path, &error)) << error.toStdString();
    const QString text = pdfText(path);
    for (const char* expected : {"Ekmek", "12,50", "72000001"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

// Two product rows give two pages, in row order. The second barcode mixes letters and a dash, so
// it can't be digit pairs alone, yet it must still decode and sit at the same top as the first.
TEST(BarcodeLabel, EveryProductGetsALabelOfItsOwn)
{
    ReportData data;
    data.addDataSet(reportNames::products, {product(QStringLiteral("Ekmek"), QStringLiteral("72000001"), "12.5"),
                                            product(QStringLiteral("Peynir"), QStringLiteral("ABC-12"), "1234.5")});
    const ReportDocument document = laidOut(barcodeLabelReport(), data);
    ASSERT_EQ(document.pages.size(), 2);
    EXPECT_NE(document.pages.at(0).findText(QStringLiteral("Ekmek")), nullptr);
    // Thousands are separated by a dot and decimals by a comma: 1234.5 → 1.234,50.
    EXPECT_NE(document.pages.at(1).findText(QStringLiteral("1.234,50")), nullptr);
    const PlacedObject* second = barcodeOf(document.pages.at(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(decodeCode128(modulePattern(*second)), QStringLiteral("ABC-12"));
    EXPECT_NEAR(second->rect.top(), 3.3 + 5 + 12, 1e-9);
}

// A page object bound to SeriNumarasi of data set P is given 12 digits. Its caption must gain the
// check digit 7.
TEST(BarcodeLabel, Ean13CarriesItsCheckDigitAndTurnsWithItsObject)
{
    ReportObject barcode;
    barcode.type = ReportObject::Type::Barcode;
    barcode.barcodeType = BarcodeType::Ean13;
    barcode.text = QStringLiteral("[P.\"SeriNumarasi\"]");
    barcode.rect = QRectF(16, 54, 20, 15);
    barcode.rotation = 90;
    // 1.3 pixels at 96 per inch, in millimetres.
    barcode.moduleWidth = 1.3 * 25.4 / 96;
    ReportTemplate report;
    report.page = {38, 100, QMarginsF(1, 1, 1, 1), false};
    report.pageObjects = {barcode};
    ReportData data;
    data.addDataSet(QStringLiteral("P"), {{{QStringLiteral("SeriNumarasi"), QStringLiteral("590123412345")}}});
    const ReportDocument document = laidOut(report, data);
    ASSERT_EQ(document.pages.size(), 1);
    const PlacedObject* placed = barcodeOf(document.pages.first());
    ASSERT_NE(placed, nullptr);
    QString caption;
    for (const BarcodeSymbol::Caption& part : placed->barcode.captions)
        caption += part.text;
    // The caption comes in parts; joined, they must give all 13 digits.
    EXPECT_EQ(caption, QStringLiteral("5901234123457"));
    // Turned by 90 degrees, the symbol runs along the object's height: 113 modules with its quiet zones, too
    // long for the 15 mm at 1.3 pixels, so its modules narrow to two printer dots, the narrowest that scan,
    // and the symbol grows upwards past its box, reading from the box's bottom.
    EXPECT_EQ(placed->barcode.width, 113);
    EXPECT_NEAR(placed->object.moduleWidth, 2 * labelPrinterDot, 1e-9);
    EXPECT_NEAR(placed->rect.height(), 113 * 2 * labelPrinterDot, 1e-9);
    // The bottom stays at the box's bottom, 1 mm margin + 54 + 15 = 70 mm, within a dot.
    EXPECT_NEAR(placed->rect.bottom(), 1 + 54 + 15, labelPrinterDot);
    // The turned symbol keeps the box's width of 20 mm.
    EXPECT_NEAR(placed->rect.width(), 20, 1e-9);
}

// Letters can't be EAN-13, so layout fails with the cause in its error instead of producing a
// page.
TEST(BarcodeLabel, UnencodableBarcodeIsReported)
{
    ReportObject barcode;
    barcode.type = ReportObject::Type::Barcode;
    barcode.barcodeType = BarcodeType::Ean13;
    barcode.text = QStringLiteral("ABC");
    barcode.rect = QRectF(0, 0, 20, 15);
    ReportTemplate report;
    report.pageObjects = {barcode};
    ReportDocument document;
    QString error;
    EXPECT_FALSE(layoutReport(report, ReportData(), reportMoment(), &document, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Barkoda çevrilemedi"))) << error.toStdString();
}

// A refused barcode is named with the cause in the shop's words: what the symbology can carry, which characters
// it cannot, or the check digit it expects. Ç, Ö and Ü are ISO/IEC 8859-1 and Code 128 carries them.
TEST(BarcodeLabel, ARefusedBarcodeSaysWhatItsSymbologyCanCarry)
{
    const QString digitsOnly = QStringLiteral("EAN-13 barkodu yalnızca rakam taşır: 12 rakam ya da kontrol hanesiyle "
                                              "birlikte 13 rakam.");
    const QString latin = QStringLiteral(" kullanılamaz. Code 128 barkodu Latin harflerini, rakamları ve yaygın "
                                         "işaretleri taşır: Ç, Ö, Ü, ç, ö, ü olur; Ş, Ğ, İ, ş, ğ, ı olmaz.");
    struct Case
    {
        BarcodeType type;
        QString data;
        QString cause; // empty: encoded
    };
    // Each case goes through encodeBarcode alone. Refused characters are listed once each in order
    // of first appearance, so "ĞIDA İŞİ ılık Ğ" gives Ğ, İ, Ş, ı. Auto with non-digit text is
    // judged as Code 128. Code 128 takes up to 60 characters, and EAN-13 takes 12 digits, or 13
    // with the right check digit.
    const Case cases[] = {
        {BarcodeType::Code128, QStringLiteral("ŞEKER-01"), QStringLiteral("Code 128 barkodunda Ş") + latin},
        {BarcodeType::Code128, QStringLiteral("ĞIDA İŞİ ılık Ğ"),
         QStringLiteral("Code 128 barkodunda Ğ, İ, Ş, ı") + latin},
        {BarcodeType::Auto, QStringLiteral("5 €"), QStringLiteral("Code 128 barkodunda €") + latin},
        {BarcodeType::Code128, QStringLiteral("ÇÖÜ-çöü 12"), QString()},
        {BarcodeType::Code128, QString(61, QLatin1Char('A')),
         QStringLiteral("Code 128 barkodu için çok uzun; en çok 60 harf ya da işaret taşır.")},
        {BarcodeType::Code128, QString(60, QLatin1Char('A')), QString()},
        {BarcodeType::Ean13, QStringLiteral("ABC"), digitsOnly},
        {BarcodeType::Ean13, QStringLiteral("590123412345 7"), digitsOnly},
        {BarcodeType::Ean13, QStringLiteral("59012341234570"), digitsOnly},
        {BarcodeType::Ean13, QStringLiteral("5901234123458"),
         QStringLiteral("EAN-13 barkodunun son rakamı kontrol hanesidir: ilk 12 rakamın kontrol hanesi 7, barkodda 8 "
                        "yazılı.")},
        {BarcodeType::Ean13, QStringLiteral("5901234123457"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        BarcodeSymbol symbol;
        QString error;
        // Encoding succeeds exactly when no cause is expected. The error is then empty; otherwise
        // it is the cause wrapped with the data as quotedPiece renders it.
        EXPECT_EQ(encodeBarcode(c.type, c.data, &symbol, &error), c.cause.isEmpty());
        EXPECT_EQ(error,
                  c.cause.isEmpty()
                      ? QString()
                      : QStringLiteral("Barkoda çevrilemedi: %1 Barkod: \"%2\".").arg(c.cause, quotedPiece(c.data)))
            << error.toStdString();
    }
}

// 26 letters fit Code 128 but not the label's width. Layout fails with the fitting error naming
// the barcode and leaves no pages in the document.
TEST(BarcodeLabel, ABarcodeTooLongForTheLabelIsRefusedByName)
{
    ReportData data;
    data.addDataSet(reportNames::products,
                    {product(QStringLiteral("Ekmek"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "12.5")});
    ReportDocument document;
    QString error;
    EXPECT_FALSE(layoutReport(barcodeLabelReport(), data, reportMoment(), &document, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Barkod etikete sığmıyor")));
    EXPECT_TRUE(error.endsWith(QStringLiteral("Barkod: \"ABCDEFGHIJKLMNOPQRSTUVWXYZ\"."))) << error.toStdString();
    EXPECT_TRUE(document.pages.isEmpty());
}
