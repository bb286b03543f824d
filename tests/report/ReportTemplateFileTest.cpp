#include "ReportTestSupport.h"

#include "platform/FileWriter.h"
#include "platform/ShopDatabaseFiles.h"
#include "report/BuiltinReports.h"
#include "report/ReportPainter.h"
#include "report/ReportTemplateFile.h"

#include <QDir>
#include <QFile>

#include <optional>

#include <gtest/gtest.h>

using namespace karven;

TEST(ReportTemplateFile, EveryBuiltInLayoutSurvivesAFile)
{
    for (const ReportTemplate& builtIn :
         {receiptReport(), barcodeLabelReport(), lowStockReport(), inventoryReport(), daySummaryReport()}) {
        const QString name = builtIn.name + QStringLiteral(".sablon");
        QString error;
        ASSERT_TRUE(saveReportTemplate(name, builtIn, &error)) << error.toStdString();
        ReportTemplate loaded;
        ASSERT_TRUE(loadReportTemplate(name, &loaded, &error))
            << builtIn.name.toStdString() << ": " << error.toStdString();
        EXPECT_TRUE(loaded == builtIn) << builtIn.name.toStdString();
    }
    EXPECT_TRUE(reportTemplateFiles(QDir::current()).contains(QStringLiteral("Fis.sablon")));
}

TEST(ReportTemplateFile, MissingOrBrokenFileKeepsTheBuiltInTemplate)
{
    auto write = [](const char* name, const QByteArray& content) {
        QFile file(QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    QByteArray valid = reportTemplateToJson(receiptReport());
    write("bozuk.sablon", "{ \"karvenSablon\": 1, ");
    write("eski.sablon", QByteArray(valid).replace("\"karvenSablon\": 1", "\"karvenSablon\": 7"));
    write("ifade.sablon", QByteArray(valid).replace("[Date]", "[Date"));
    write("tur.sablon", QByteArray(valid).replace("\"reportTitle\"", "\"baslik\""));
    struct Case
    {
        const char* file;
        const char* reason;
    };
    for (const Case& c : {Case{"yok.sablon", "dosya bulunamadı"}, Case{"bozuk.sablon", "geçerli bir JSON değil"},
                          Case{"eski.sablon", "KARVEN şablonu değil"}, Case{"ifade.sablon", "\"]\" eksik"},
                          Case{"tur.sablon", "\"baslik\" anlaşılmadı"}}) {
        ReportTemplate report = barcodeLabelReport();
        QString error;
        EXPECT_FALSE(loadReportTemplate(QString::fromLatin1(c.file), &report, &error)) << c.file;
        EXPECT_TRUE(report == barcodeLabelReport()) << c.file;
        EXPECT_TRUE(
            error.startsWith(QStringLiteral("\"%1\" şablon dosyası yüklenemedi: ").arg(QString::fromLatin1(c.file))))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("kullanılacak"))) << "the template editor uses no other one";
        // What stands in is said once, by whoever keeps a template in force.
        ReportTemplateInForce inForce(barcodeLabelReport);
        EXPECT_FALSE(inForce.loadFile(QString::fromLatin1(c.file), &error)) << c.file;
        EXPECT_EQ(error.count(QStringLiteral("kullanılacak")), 1) << error.toStdString();
        EXPECT_TRUE(error.endsWith(QStringLiteral("Yerleşik şablon kullanılacak."))) << error.toStdString();
    }
}

TEST(ReportTemplateFile, OnAFullDiskTheTemplateAndThePdfStayAsTheyWere)
{
    QString error;
    ASSERT_TRUE(saveReportTemplate(QStringLiteral("fis.sablon"), receiptReport(), &error)) << error.toStdString();
    ReportDocument document;
    ReportPage page;
    page.size = QSizeF(80, 100);
    document.pages.append(page);
    ASSERT_TRUE(writeReportPdf(document, QStringLiteral("fis.pdf"), &error)) << error.toStdString();
    QFile templateFile(QStringLiteral("fis.sablon"));
    QFile pdf(QStringLiteral("fis.pdf"));
    ASSERT_TRUE(templateFile.open(QIODevice::ReadOnly) && pdf.open(QIODevice::ReadOnly));
    const QByteArray oldTemplate = templateFile.readAll();
    const QByteArray oldPdf = pdf.readAll();
    templateFile.close();
    pdf.close();

    setFileWriteDeviceForTests(QStringLiteral("/dev/full"));
    ReportTemplate changed = receiptReport();
    changed.name = QStringLiteral("Değişti");
    QString templateError;
    QString pdfError;
    EXPECT_FALSE(saveReportTemplate(QStringLiteral("fis.sablon"), changed, &templateError));
    EXPECT_FALSE(writeReportPdf(document, QStringLiteral("fis.pdf"), &pdfError));
    setFileWriteDeviceForTests(QString());

    const QString cause = QStringLiteral("dosyası kaydedilemedi: diskte yer kalmadı.");
    EXPECT_TRUE(templateError.startsWith(QStringLiteral("\"fis.sablon\" şablon dosyası yazılamadı:\n")));
    EXPECT_TRUE(templateError.endsWith(cause)) << templateError.toStdString();
    EXPECT_TRUE(pdfError.startsWith(QStringLiteral("PDF dosyası yazılamadı:\n")));
    EXPECT_TRUE(pdfError.endsWith(cause)) << pdfError.toStdString();
    ASSERT_TRUE(templateFile.open(QIODevice::ReadOnly) && pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(templateFile.readAll(), oldTemplate);
    EXPECT_EQ(pdf.readAll(), oldPdf);
    EXPECT_EQ(QDir::current().entryList({QStringLiteral("fis.*")}, QDir::Files | QDir::Hidden | QDir::CaseSensitive),
              QStringList({QStringLiteral("fis.pdf"), QStringLiteral("fis.sablon")}));
}

TEST(ReportTemplateFile, TheShopDatabaseIsNeverReadAsATemplate)
{
    QFile database(QStringLiteral("veritabani.db"));
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    database.write(reportTemplateToJson(receiptReport()));
    database.close();
    setShopDatabasePath(QDir::current().absoluteFilePath(QStringLiteral("veritabani.db")));
    ReportTemplate loaded;
    QString error;
    EXPECT_FALSE(loadReportTemplate(QStringLiteral("veritabani.db"), &loaded, &error));
    setShopDatabasePath(QString());
    EXPECT_EQ(error, QStringLiteral("\"veritabani.db\" şablon dosyası yüklenemedi: bu dosya programın kullandığı "
                                    "veritabanının dosyasıdır."));
}

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(KARVEN_TEMPLATE_FIXTURES "/") + QString::fromLatin1(name);
}

// The built-in receipt as a file, with the first text of its footer band replaced.
QByteArray receiptWithFooterText(const QString& text)
{
    ReportTemplate report = receiptReport();
    for (ReportBand& band : report.bands) {
        if (band.kind == ReportBand::Kind::Footer && !band.objects.isEmpty()) {
            band.objects.first().text = text;
            break;
        }
    }
    return reportTemplateToJson(report);
}

void writeFile(const QString& name, const QByteArray& content)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(content), content.size());
}

} // namespace

TEST(ReportTemplateFile, AReceiptWithTwentyThousandNestedBracketsIsRefusedLikeAnyBrokenTemplate)
{
    ASSERT_TRUE(QFile::copy(fixture("deep-nesting-receipt.sablon"), QStringLiteral("derin.sablon")));
    ReportTemplateInForce inForce(receiptReport);
    QString error;
    EXPECT_FALSE(inForce.loadFile(QStringLiteral("derin.sablon"), &error));
    EXPECT_TRUE(inForce.current() == receiptReport());
    EXPECT_TRUE(error.startsWith(QStringLiteral("\"derin.sablon\" şablon dosyası yüklenemedi: Şablondaki \"[((((")))
        << error.left(400).toStdString();
    EXPECT_TRUE(error.endsWith(QStringLiteral("ifadesi hatalı: iç içe en çok 256 düzey olabilir. "
                                              "Yerleşik şablon kullanılacak.")))
        << error.left(400).toStdString();
    EXPECT_LT(error.size(), 250); // not the 40 000 characters of the text
}

TEST(ReportTemplateFile, AFileOrATextBeyondItsBoundIsRefusedBeforeItIsRead)
{
    // Padding after the template keeps the JSON valid, so only the size decides.
    const QByteArray receipt = reportTemplateToJson(receiptReport());
    ASSERT_LT(receipt.size(), 16 * 1024);
    const auto padded = [&](qsizetype size) { return receipt + QByteArray(size - receipt.size(), ' '); };
    writeFile(QStringLiteral("sinirda.sablon"), padded(reportTemplateMaximumBytes));
    writeFile(QStringLiteral("buyuk.sablon"), padded(reportTemplateMaximumBytes + 1));
    ReportTemplate loaded;
    QString error;
    EXPECT_TRUE(loadReportTemplate(QStringLiteral("sinirda.sablon"), &loaded, &error)) << error.toStdString();
    EXPECT_TRUE(loaded == receiptReport());
    EXPECT_FALSE(loadReportTemplate(QStringLiteral("buyuk.sablon"), &loaded, &error));
    EXPECT_EQ(error, QStringLiteral("\"buyuk.sablon\" şablon dosyası yüklenemedi: dosya bir şablon için fazla büyük "
                                    "(en çok 2 MB)."));
    EXPECT_FALSE(reportTemplateFromJson(padded(reportTemplateMaximumBytes + 1), &loaded, &error));

    // A text as long as the bound is a text; one character more is refused, whatever it holds.
    const QString longest = QStringLiteral("Teşekkürler ").repeated(reportTemplateMaximumTextLength / 12 + 1);
    EXPECT_TRUE(
        reportTemplateFromJson(receiptWithFooterText(longest.left(reportTemplateMaximumTextLength)), &loaded, &error))
        << error.toStdString();
    EXPECT_FALSE(reportTemplateFromJson(receiptWithFooterText(longest.left(reportTemplateMaximumTextLength + 1)),
                                        &loaded, &error));
    EXPECT_EQ(error, QStringLiteral("\"text\" metni çok uzun: 50001 karakter (en çok 50000)"));
}

TEST(ReportTemplateFile, NumbersAreCheckedBeforeTheyBecomeWholeNumbers)
{
    // A double beyond int converted to int is undefined: the sanitizer build flags it if the check comes late.
    ReportTemplate loaded;
    QString error;
    ASSERT_TRUE(QFile::copy(fixture("font-size-1e15.sablon"), QStringLiteral("yazi.sablon")));
    EXPECT_FALSE(loadReportTemplate(QStringLiteral("yazi.sablon"), &loaded, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("\"yazi.sablon\" şablon dosyası yüklenemedi: ")));
    EXPECT_TRUE(error.endsWith(QStringLiteral("içinde yazı boyu geçersiz."))) << error.toStdString();

    struct Case
    {
        const char* key;
        const char* value;
        std::optional<int> read; // nullopt: refused
    };
    const Case cases[] = {
        {"size", "1e15", {}},       {"size", "-1e15", {}},    {"size", "1e300", {}},   {"size", "-2147483649", {}},
        {"size", "2147483648", {}}, {"size", "0.5", {}},      {"size", "0", {}},       {"size", "1001", {}},
        {"size", "1", 1},           {"size", "1000.9", 1000}, {"size", "12.5", 12},    {"rotation", "1e15", {}},
        {"rotation", "-1e15", {}},  {"rotation", "360", {}},  {"rotation", "-90", {}}, {"rotation", "45", {}},
        {"rotation", "270", 270},   {"rotation", "90.5", 90}, {"rotation", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        const bool size = QByteArray(c.key) == "size";
        const QByteArray object = QByteArray(R"({"type": "text", "left": 0, "top": 0, "width": 10, "height": 5, )") +
                                  (size ? QByteArray(R"("font": {"family": "Arial", "size": )") + c.value + "}"
                                        : QByteArray(R"("rotation": )") + c.value) +
                                  "}";
        const QByteArray json =
            R"({"karvenSablon": 1, "page": {"width": 50, "height": 50}, "pageObjects": [)" + object + "]}";
        const bool accepted = c.read.has_value();
        error.clear();
        ReportTemplate report;
        ASSERT_EQ(reportTemplateFromJson(json, &report, &error), accepted) << error.toStdString();
        if (!accepted) {
            EXPECT_TRUE(error.contains(size ? QStringLiteral("yazı boyu geçersiz")
                                            : QStringLiteral("döndürme açısı 0, 90, 180 ya da 270 olmalı")))
                << error.toStdString();
            continue;
        }
        const ReportObject& placed = report.pageObjects.first();
        EXPECT_EQ(size ? placed.font.pixelSize : placed.rotation, *c.read);
    }
}
