// The receipt and the barcode label as they come out of the printer: rendered to PDF and to a picture, every
// digit of their amounts shown, nothing printed over a barcode or its quiet zones, and the barcode read back
// by a scanner program. KARVEN_KEEP_PRINTS=folder keeps the pictures for a look.
#include "ReportTestSupport.h"
#include "support/TextFitCheck.h"

#include "catalogue/logic/LabelPrinting.h"
#include "report/BuiltinReports.h"
#include "report/ReportPainter.h"
#include "sale/logic/ReceiptModes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace karven::test {
namespace {

const QString LongName = QStringLiteral("ŞEKERSİZ ÇİKOLATALI GOFRET ÜÇLÜ PAKET İĞDE AROMALI"); // 50 letters
constexpr int Dpi = 300;
// A common label printer's resolution, and the coarsest the labels are made for.
constexpr int LabelDpi = 203;

// The PDF's first page as a picture; kept under KARVEN_KEEP_PRINTS when that is set.
QImage renderedPage(const QString& pdf, const QString& keepAs, int dpi = Dpi)
{
    const QString stem = QFileInfo(pdf).path() + QStringLiteral("/page");
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-singlefile"), pdf, stem});
    const QString png = stem + QStringLiteral(".png");
    if (const QString keep = qEnvironmentVariable("KARVEN_KEEP_PRINTS"); !keep.isEmpty()) {
        QDir().mkpath(keep);
        QFile::remove(QDir(keep).filePath(keepAs));
        QFile::copy(png, QDir(keep).filePath(keepAs));
    }
    return QImage(png);
}

QString writtenPdf(const ReportDocument& document, const QTemporaryDir& dir)
{
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    QString error;
    EXPECT_TRUE(writeReportPdf(document, pdf, &error)) << error.toStdString();
    return pdf;
}

// Text of the PDF with its lines' blanks run together, so that a figure reads as one word.
QString printedWords(const QString& pdf)
{
    return pdfText(pdf).simplified();
}

TEST(PrintedFigures, AReceiptShowsEveryDigitAndKeepsItsColumnsApart)
{
    Sale sale;
    sale.header.SatisNo = 1204;
    sale.header.ToplamTutar = Currency::fromDecimalText(QStringLiteral("29999.97"));
    SaleLine line;
    line.SatisNo = 1204;
    line.UrunAdi = LongName;
    line.BirimAdedi = Currency::fromUnits(3);
    line.BirimSatisFiyati = Currency::fromDecimalText(QStringLiteral("9999.99"));
    line.UrunSatisTutari = Currency::fromDecimalText(QStringLiteral("29999.97"));
    sale.lines = {line};
    ShopInfo shop;
    shop.UreticiAdi = QStringLiteral("KARADENİZ ŞARKÜTERİ");
    Session nobody;
    const ReportData data =
        receiptData(sale, shop, receiptFooterLines(nobody, PaymentType::Veresiye, QStringLiteral("AYŞEGÜL ÖZTÜRK")));
    const ReportDocument document = laidOut(receiptReport(), data);
    ASSERT_EQ(document.pages.size(), 1);
    const QStringList problems = reportFitProblems(document);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();

    QTemporaryDir dir;
    const QString pdf = writtenPdf(document, dir);
    const QString words = printedWords(pdf);
    // Each figure on its caption's line, right of it, in the order of the columns.
    const QList<PlacedPdfWord> placed = pdfWordPlaces(pdf);
    EXPECT_EQ(figuresBeside(placed, QStringLiteral("Fiş No :")), QStringList{QStringLiteral("1204")});
    EXPECT_EQ(figuresBeside(placed, QStringLiteral("3*ŞEKERSİZ")),
              (QStringList{QStringLiteral("9.999,99"), QStringLiteral("29.999,97")}));
    EXPECT_EQ(figuresBeside(placed, QStringLiteral("Toplam :")), QStringList{QStringLiteral("29.999,97")});
    // The payment line wraps beside the total, the payment type whole.
    EXPECT_TRUE(words.contains(QStringLiteral("Ödeme Türü :"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QRegularExpression(QStringLiteral("\\bVERESIYE\\b")))) << words.toStdString();
    // The whole name, "3*" before it, on as many lines as it takes.
    for (const QString& word : (QStringLiteral("3*") + LongName).split(QLatin1Char(' ')))
        EXPECT_TRUE(words.contains(word)) << word.toStdString();
    EXPECT_FALSE(renderedPage(pdf, QStringLiteral("receipt.png")).isNull());
}

struct LabelCase
{
    const char* barcode;
    const char* decodedAs; // what the scanner program names the symbology
};

class PrintedLabel : public ::testing::TestWithParam<LabelCase>
{
};

// Columns of the picture in the rows of the bars that hold ink, as a fraction of the rows.
bool inkIn(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

TEST_P(PrintedLabel, TheBarcodeScansAndThePriceStaysClearOfIt)
{
    const QString barcode = QString::fromLatin1(GetParam().barcode);
    Product product;
    product.UrunAdi = LongName;
    product.SeriNumarasi = barcode;
    product.BirimSatisFiyati = Currency::fromDecimalText(QStringLiteral("9999.99"));
    const ReportDocument document = laidOut(barcodeLabelReport(), labelData({product}));
    ASSERT_EQ(document.pages.size(), 1);
    const QStringList problems = reportFitProblems(document);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();

    const ReportPage& page = document.pages.first();
    const PlacedObject* symbol = nullptr;
    for (const PlacedObject& placed : page.objects) {
        if (placed.object.type == ReportObject::Type::Barcode)
            symbol = &placed;
    }
    ASSERT_NE(symbol, nullptr);

    QTemporaryDir dir;
    const QString pdf = writtenPdf(document, dir);
    EXPECT_TRUE(printedWords(pdf).contains(QStringLiteral("9.999,99")));
    const QImage image = renderedPage(pdf, QStringLiteral("label-%1.png").arg(barcode), LabelDpi);
    ASSERT_FALSE(image.isNull());

    // Inside the printable area, with the narrowest bar two dots of the label printer.
    EXPECT_GE(symbol->rect.left(), 3.3 - 1e-9);
    EXPECT_LE(symbol->rect.right(), 78 - 3.3 + 1e-9);
    EXPECT_GE(symbol->object.moduleWidth, 2 * 25.4 / LabelDpi - 1e-9);

    // The quiet zones beside the bars, over the bars' height, hold no ink.
    const double pixelsPerMm = LabelDpi / 25.4;
    const double module = symbol->object.moduleWidth;
    double firstBar = symbol->barcode.width;
    double lastBar = 0;
    for (const BarcodeSymbol::Bar& bar : symbol->barcode.bars) {
        firstBar = std::min(firstBar, bar.x);
        lastBar = std::max(lastBar, bar.x + bar.width);
    }
    const auto pixels = [&](double mm) { return int(std::lround(mm * pixelsPerMm)); };
    const int top = pixels(symbol->rect.top()) + 2;
    const int bottom = pixels(symbol->rect.top() + 8) - 2; // the bars, above their digits
    const QRect leftZone(QPoint(pixels(symbol->rect.left()) + 1, top),
                         QPoint(pixels(symbol->rect.left() + firstBar * module) - 2, bottom));
    const QRect rightZone(QPoint(pixels(symbol->rect.left() + lastBar * module) + 2, top),
                          QPoint(pixels(symbol->rect.right()) - 1, bottom));
    EXPECT_GE(leftZone.width(), pixels(7 * module) - 3);
    EXPECT_GE(rightZone.width(), pixels(7 * module) - 3);
    EXPECT_FALSE(inkIn(image, leftZone));
    EXPECT_FALSE(inkIn(image, rightZone));

    const QString scanned =
        runTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), dir.filePath(QStringLiteral("page.png"))});
    EXPECT_EQ(scanned.trimmed(), QStringLiteral("%1:%2").arg(QString::fromLatin1(GetParam().decodedAs), barcode));
}

INSTANTIATE_TEST_SUITE_P(
    Barcodes, PrintedLabel,
    ::testing::Values(LabelCase{"8690000000012", "EAN-13"}, // a shop's usual barcode
                      LabelCase{"8690011346239", "EAN-13"}, LabelCase{"8690000000013", "CODE-128"}, // wrong check digit
                      LabelCase{"8690000000019", "CODE-128"}, LabelCase{"72000001", "CODE-128"},    // in-store numbers
                      LabelCase{"7000123", "CODE-128"}, LabelCase{"4053423123456789012", "CODE-128"}, // longer than EAN
                      LabelCase{"PRF-2026-ABX-0099", "CODE-128"}), // letters and signs
    [](const auto& info) {
        QString name = QString::fromLatin1(info.param.barcode);
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        return name.toStdString();
    });

} // namespace
} // namespace karven::test
