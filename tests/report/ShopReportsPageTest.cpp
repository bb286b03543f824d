// The A4 reports over a realistic shop: a fifty-letter shop name, thirty products with long Turkish names, codes
// and barcodes of several kinds and prices up to 1.249.999,00, customers with large debts. On every page the
// cells of a row share one height, nothing runs into anything, words break only between words and figures
// keep their size. KARVEN_KEEP_PRINTS=folder keeps the pages as PDF and PNG for a look.
#include "ReportTestSupport.h"
#include "support/TextFitCheck.h"

#include "report/BuiltinReports.h"
#include "report/ReportPainter.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace karven::test {
namespace {

const QString ShopName = QStringLiteral("KARVEN DENEME MAĞAZACILIK GIDA İNŞAAT TURİZM LTD Ş"); // 50 letters

// The shop data set holds one row; only its name field is filled.
QVariantMap shopRow()
{
    return {{QStringLiteral("UreticiAdi"), ShopName}};
}

// The value lists have different lengths and each is indexed by i modulo its own size, so the
// thirty rows mix names, barcodes, prices and brands in many pairings. Every name, barcode and
// price reaches the pages.
QList<QVariantMap> realisticProducts()
{
    const QStringList names{QStringLiteral("ŞEKERSİZ ÇİKOLATALI GOFRET ÜÇLÜ PAKET İĞDE AROMALI"),
                            QStringLiteral("KÖY TEREYAĞI TAM YAĞLI KAHVALTILIK ÖZEL SERİ 1000 G"),
                            QStringLiteral("ERKEK SLİM FİT LİKRALI KOT PANTOLON KOYU LACİVERT"),
                            QStringLiteral("Çamaşır Makinesi A+++ 9 Kg 1400 Devir İnverter"),
                            QStringLiteral("Süt"),
                            QStringLiteral("KADIN ÖRME HIRKA")};
    const QStringList barcodes{QStringLiteral("7000123"),
                               QStringLiteral("72000001"),
                               QStringLiteral("8690011346239"),
                               QStringLiteral("8690000000019"),
                               QStringLiteral("4053423123456789012"),
                               QStringLiteral("PRF-2026-ABX-0099")};
    const QStringList brands{QStringLiteral("ÇAYKUR"), QStringLiteral("KOTON DENİM"), QStringLiteral("ARÇELİK"),
                             QStringLiteral("SÜTAŞ")};
    const QStringList sizes{QStringLiteral("XL"), QStringLiteral("42"), QStringLiteral("STANDART"),
                            QStringLiteral("3XL")};
    const QStringList colours{QStringLiteral("LACİVERT"), QStringLiteral("GÜMÜŞ GRİSİ"), QStringLiteral("Kırmızı"),
                              QStringLiteral("BEYAZ")};
    const QStringList purchases{QStringLiteral("123456.78"), QStringLiteral("9.75"), QStringLiteral("849999.99"),
                                QStringLiteral("25.40"), QStringLiteral("1249999")};
    const QStringList sales{QStringLiteral("149999.99"), QStringLiteral("12.50"), QStringLiteral("1249999"),
                            QStringLiteral("35"), QStringLiteral("999999.99")};
    const QStringList groups{QStringLiteral("GIDA"), QStringLiteral("GİYİM VE AKSESUAR"), QStringLiteral("BEYAZ EŞYA")};
    QList<QVariantMap> rows;
    for (int i = 0; i < 30; ++i) {
        // Groups use i / 10, so rows 0–9, 10–19 and 20–29 fall in the three groups in order. Stock
        // is 1250.5 for rows 0, 3, 6 and so on, and 12 for the rest. Models are padded to three
        // digits, from Model-001 up to Model-030.
        rows.append(
            {{QStringLiteral("UrunAdi"), names.at(i % names.size())},
             {QStringLiteral("SeriNumarasi"), barcodes.at(i % barcodes.size())},
             {QStringLiteral("GrupAdi"), groups.at(i / 10)},
             {QStringLiteral("StoktakiBirimMiktari"),
              QVariant::fromValue(Currency::fromDecimalText(i % 3 ? QStringLiteral("12") : QStringLiteral("1250.5")))},
             {QStringLiteral("BirimAlisFiyati"),
              QVariant::fromValue(Currency::fromDecimalText(purchases.at(i % purchases.size())))},
             {QStringLiteral("BirimSatisFiyati"),
              QVariant::fromValue(Currency::fromDecimalText(sales.at(i % sales.size())))},
             {QStringLiteral("marka"), brands.at(i % brands.size())},
             {QStringLiteral("model"), QStringLiteral("Model-%1").arg(i + 1, 3, 10, QLatin1Char('0'))},
             {QStringLiteral("beden"), sizes.at(i % sizes.size())},
             {QStringLiteral("renk"), colours.at(i % colours.size())},
             {QStringLiteral("LIMIT"), QStringLiteral("20")}});
    }
    return rows;
}

ReportData productsData(const QString& dataSet)
{
    ReportData data;
    data.addDataSet(dataSet, realisticProducts());
    data.addDataSet(reportNames::shop, {shopRow()});
    return data;
}

ReportData customersData()
{
    QList<QVariantMap> rows;
    // There are thirty-six customers numbered 1000 to 1035. Even rows get a short name and no
    // debt, and odd rows get a long name and a debt of 1249976.70, so the two kinds alternate on
    // every page.
    for (int i = 0; i < 36; ++i) {
        rows.append({{QStringLiteral("MusteriNo"), 1000 + i},
                     {QStringLiteral("AdiSoyadi"),
                      i % 2 ? QStringLiteral("ABDÜLKADİR ŞÜKRÜOĞLU İNŞAAT ÇİÇEKÇİLİK") : QStringLiteral("AYŞE ÖZTÜRK")},
                     {QStringLiteral("TelefonNumarasi"), QStringLiteral("0 (532) 999 99 99")},
                     {QStringLiteral("ToplamBorc"), QVariant::fromValue(Currency::fromDecimalText(
                                                        i % 2 ? QStringLiteral("1249976.70") : QStringLiteral("0")))}});
    }
    ReportData data;
    data.addDataSet(reportNames::customers, rows);
    data.addDataSet(reportNames::shop, {shopRow()});
    return data;
}

// The name is the test's suffix and the kept PDF's file name. The layout and the data are built
// anew inside each test.
struct ShopReport
{
    const char* name;
    std::function<ReportTemplate()> layout;
    std::function<ReportData()> data;
};

// Lets gtest print a parameter by its name in failure messages.
std::ostream& operator<<(std::ostream& out, const ShopReport& report)
{
    return out << report.name;
}

class ShopReportPages : public ::testing::TestWithParam<ShopReport>
{
};

// What a page does wrong beyond the fit check: a row whose cells end at different heights, a word broken
// between letters that fits its box whole at the smallest size.
QStringList rowProblems(const ReportDocument& document)
{
    QStringList problems;
    for (qsizetype p = 0; p < document.pages.size(); ++p) {
        const ReportPage& page = document.pages.at(p);
        for (const PlacedBand& band : page.bands) {
            // Only master data bands are rows. The cells of a row are the framed text objects
            // whose top lies within 1e-6 mm of the band's top.
            if (band.kind != ReportBand::Kind::MasterData)
                continue;
            double bottom = -1;
            for (const PlacedObject& object : page.objects) {
                if (object.object.type != ReportObject::Type::Text || object.object.frame == FrameNone ||
                    std::abs(object.rect.top() - band.rect.top()) > 1e-6)
                    continue;
                // Each cell is compared with the lowest bottom seen so far in its row. With cells
                // ending at 12, 12 and 15 mm, the third is reported against 12 and the row's
                // bottom moves to 15.
                if (bottom >= 0 && std::abs(object.rect.bottom() - bottom) > 1e-6)
                    problems.append(QStringLiteral("page %1: \"%2\" ends at %3 mm, its row at %4 mm")
                                        .arg(p + 1)
                                        .arg(object.text)
                                        .arg(object.rect.bottom())
                                        .arg(bottom));
                bottom = std::max(bottom, object.rect.bottom());
            }
        }
        for (const PlacedObject& object : page.objects) {
            if (object.object.type != ReportObject::Type::Text || object.lines.size() < 2)
                continue;
            // Lines broken only at spaces join back into the simplified text. A word split inside,
            // as "İNŞ|AAT", joins to "İNŞ AAT" and is reported with its lines shown by bars.
            if (object.lines.join(QLatin1Char(' ')) != object.text.simplified())
                problems.append(QStringLiteral("page %1: \"%2\" printed as \"%3\"")
                                    .arg(p + 1)
                                    .arg(object.text, object.lines.join(QLatin1Char('|'))));
        }
    }
    return problems;
}

TEST_P(ShopReportPages, RowsLineUpAndNothingRunsTogether)
{
    const ReportDocument document = laidOut(GetParam().layout(), GetParam().data());
    ASSERT_FALSE(document.pages.isEmpty());
    // Three checks are gathered before one expectation: the shared fit check, the row check, and
    // any non-empty text printed below minimumPrintPixelSize. A failure then lists every problem
    // found.
    QStringList problems = reportFitProblems(document) + rowProblems(document);
    for (const ReportPage& page : document.pages) {
        for (const PlacedObject& object : page.objects) {
            if (object.object.type == ReportObject::Type::Text && !object.text.isEmpty() &&
                object.object.font.pixelSize < minimumPrintPixelSize)
                problems.append(
                    QStringLiteral("\"%1\" printed at %2 px").arg(object.text).arg(object.object.font.pixelSize));
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    // The shop's name printed whole on the first page.
    ASSERT_NE(document.pages.first().findText(ShopName), nullptr);
    // Joining the printed lines with spaces must give the name back, so it wraps only between its
    // words.
    EXPECT_EQ(document.pages.first().findText(ShopName)->lines.join(QLatin1Char(' ')), ShopName);
    // Runs only when KARVEN_KEEP_PRINTS names a folder. The folder is created if needed, and the
    // PDF is written as <name>.pdf.
    if (const QString keep = qEnvironmentVariable("KARVEN_KEEP_PRINTS"); !keep.isEmpty()) {
        QDir().mkpath(keep);
        const QString pdf = QDir(keep).filePath(QString::fromLatin1(GetParam().name) + QStringLiteral(".pdf"));
        ASSERT_TRUE(writeReportPdf(document, pdf, nullptr));
        // pdftoppm renders pages 1 and 2 at 100 dpi as PNG files whose prefix is the PDF path
        // without ".pdf". Its output is not checked.
        runTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
                 QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), pdf, pdf.chopped(4)});
    }
}

// Four A4 reports are checked. Inventory and Products read the products data set, LowStock gets
// the same rows under the low stock name, and CustomerDebts gets the customers. The last lambda
// turns each name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    A4, ShopReportPages,
    ::testing::Values(ShopReport{"Inventory", inventoryReport, [] { return productsData(reportNames::products); }},
                      ShopReport{"Products", productsReport, [] { return productsData(reportNames::products); }},
                      ShopReport{"LowStock", lowStockReport, [] { return productsData(reportNames::lowStock); }},
                      ShopReport{"CustomerDebts", customerDebtsReport, customersData}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace karven::test
