/*
 * Tests for saving and loading report template files. Each test builds templates or raw JSON and
 * passes them through saveReportTemplate, loadReportTemplate, reportTemplateFromJson or
 * checkReportTemplate, then checks the exact refusal text and that a failed load leaves the
 * destination template as it was. ReportTemplateInForce sits above loadReportTemplate and appends
 * the one sentence about the built-in template; the lower calls must not add it. Files are written
 * under fixed names in the current directory, so writeFile truncates whatever an earlier test
 * left. Each reportTemplateMaximum bound is tried exactly at the bound and at one past it.
 */
#include "ReportTestSupport.h"

#include "platform/FileWriter.h"
#include "platform/ShopDatabaseFiles.h"
#include "report/BuiltinReports.h"
#include "report/ReportExpression.h"
#include "report/ReportPainter.h"
#include "report/ReportTemplateFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace karven;

TEST(ReportTemplateFile, EveryBuiltInLayoutSurvivesAFile)
{
    // Every built-in goes through a save and then a load, and the copy must compare equal to the
    // one saved, so any field that the JSON form drops or rounds fails here.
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
    // Files are named after builtIn.name, so this passes only if one of the five built-ins is
    // named "Fis" and reportTemplateFiles lists the ".sablon" files of the directory.
    EXPECT_TRUE(reportTemplateFiles(QDir::current()).contains(QStringLiteral("Fis.sablon")));
}

TEST(ReportTemplateFile, MissingOrBrokenFileKeepsTheBuiltInTemplate)
{
    // An ASSERT inside this lambda returns only from the lambda, so a failed open leaves the file
    // unwritten and the test goes on with a non-fatal failure.
    auto write = [](const char* name, const QByteArray& content) {
        QFile file(QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    // Each broken file alters one thing in a copy of this JSON; QByteArray::replace changes its
    // object in place, so every case wraps valid in a fresh QByteArray.
    QByteArray valid = reportTemplateToJson(receiptReport());
    write("bozuk.sablon", "{ \"karvenSablon\": 1, ");
    // The version bump relies on the serializer writing exactly `"karvenSablon": 1` with that
    // spacing; if the text is not found, the replace does nothing and the case would load.
    write("eski.sablon", QByteArray(valid).replace("\"karvenSablon\": 1", "\"karvenSablon\": 7"));
    // Dropping the closing bracket of "[Date]" leaves an unclosed expression that the loader must
    // reject while reading, before any layout runs.
    write("ifade.sablon", QByteArray(valid).replace("[Date]", "[Date"));
    write("tur.sablon", QByteArray(valid).replace("\"reportTitle\"", "\"baslik\""));
    struct Case
    {
        const char* file;
        const char* reason;
    };
    // "yok.sablon" is never written, so this first case covers a file that does not exist.
    for (const Case& c : {Case{"yok.sablon", "dosya bulunamadı"}, Case{"bozuk.sablon", "geçerli bir JSON değil"},
                          Case{"eski.sablon", "KARVEN şablonu değil"}, Case{"ifade.sablon", "\"]\" eksik"},
                          Case{"tur.sablon", "\"kind\" değeri anlaşılmadı: \"baslik\""}}) {
        // The destination starts as a different built-in, so the equality check below can show
        // that a failed load did not touch it.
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
        // The count must be exactly one, so the sentence is not added a second time when
        // ReportTemplateInForce wraps loadReportTemplate's error.
        EXPECT_EQ(error.count(QStringLiteral("kullanılacak")), 1) << error.toStdString();
        EXPECT_TRUE(error.endsWith(QStringLiteral("Yerleşik şablon kullanılacak."))) << error.toStdString();
    }
}

TEST(ReportTemplateFile, OnAFullDiskTheTemplateAndThePdfStayAsTheyWere)
{
    QString error;
    // Good copies of both files are written first, so their bytes can be compared after the failed
    // writes.
    ASSERT_TRUE(saveReportTemplate(QStringLiteral("fis.sablon"), receiptReport(), &error)) << error.toStdString();
    ReportDocument document;
    ReportPage page;
    // One empty 80 by 100 page is enough for writeReportPdf to produce a file.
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

    // Writes are sent to /dev/full, where every write fails with "no space left on device". The
    // checks below require that a failed save leaves the existing file's bytes unchanged.
    setFileWriteDeviceForTests(QStringLiteral("/dev/full"));
    ReportTemplate changed = receiptReport();
    changed.name = QStringLiteral("Değişti");
    QString templateError;
    QString pdfError;
    EXPECT_FALSE(saveReportTemplate(QStringLiteral("fis.sablon"), changed, &templateError));
    EXPECT_FALSE(writeReportPdf(document, QStringLiteral("fis.pdf"), &pdfError));
    // The redirection is cleared right after the two calls, before any ASSERT could end the test.
    // Otherwise later tests would write to /dev/full.
    setFileWriteDeviceForTests(QString());

    const QString cause = QStringLiteral("dosyası kaydedilemedi: diskte yer kalmadı.");
    EXPECT_TRUE(templateError.startsWith(QStringLiteral("\"fis.sablon\" şablon dosyası yazılamadı:\n")));
    EXPECT_TRUE(templateError.endsWith(cause)) << templateError.toStdString();
    EXPECT_TRUE(pdfError.startsWith(QStringLiteral("PDF dosyası yazılamadı:\n")));
    EXPECT_TRUE(pdfError.endsWith(cause)) << pdfError.toStdString();
    ASSERT_TRUE(templateFile.open(QIODevice::ReadOnly) && pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(templateFile.readAll(), oldTemplate);
    EXPECT_EQ(pdf.readAll(), oldPdf);
    // Only the two original files may remain. QDir::Hidden also catches dot-named leftovers, so a
    // temporary file with a "fis." prefix would show up here.
    EXPECT_EQ(QDir::current().entryList({QStringLiteral("fis.*")}, QDir::Files | QDir::Hidden | QDir::CaseSensitive),
              QStringList({QStringLiteral("fis.pdf"), QStringLiteral("fis.sablon")}));
}

TEST(ReportTemplateFile, TheShopDatabaseIsNeverReadAsATemplate)
{
    QFile database(QStringLiteral("veritabani.db"));
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    database.write(reportTemplateToJson(receiptReport()));
    database.close();
    // The database path is set as an absolute path, but the load below uses the relative name, so
    // the two must be matched as the same file even though its content is a valid template.
    setShopDatabasePath(QDir::current().absoluteFilePath(QStringLiteral("veritabani.db")));
    ReportTemplate loaded;
    QString error;
    EXPECT_FALSE(loadReportTemplate(QStringLiteral("veritabani.db"), &loaded, &error));
    // The path is cleared before the check, so no later test sees a shop database that is set.
    setShopDatabasePath(QString());
    EXPECT_EQ(error, QStringLiteral("\"veritabani.db\" şablon dosyası yüklenemedi: bu dosya programın kullandığı "
                                    "veritabanının dosyasıdır."));
}

namespace {

QString fixture(const char* name)
{
    // KARVEN_TEMPLATE_FIXTURES must be a string literal, because it is joined to "/" by literal
    // concatenation at compile time.
    return QStringLiteral(KARVEN_TEMPLATE_FIXTURES "/") + QString::fromLatin1(name);
}

// The built-in receipt as a file, with the first text of its footer band replaced.
QByteArray receiptWithFooterText(const QString& text)
{
    ReportTemplate report = receiptReport();
    for (ReportBand& band : report.bands) {
        // Only the first footer band that has objects is changed. A footer with no objects is
        // skipped rather than indexed.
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
    // Truncate lets shorter content fully replace a longer file left by an earlier case.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A short write fails here instead of quietly leaving a different file for the load to judge.
    ASSERT_EQ(file.write(content), content.size());
}

} // namespace

TEST(ReportTemplateFile, AReceiptWithTwentyThousandNestedBracketsIsRefusedLikeAnyBrokenTemplate)
{
    // QFile::copy does not overwrite, so a "derin.sablon" left over from an earlier run makes this
    // ASSERT fail.
    ASSERT_TRUE(QFile::copy(fixture("deep-nesting-receipt.sablon"), QStringLiteral("derin.sablon")));
    ReportTemplateInForce inForce(receiptReport);
    QString error;
    EXPECT_FALSE(inForce.loadFile(QStringLiteral("derin.sablon"), &error));
    // After the refusal, the template in force is still the built-in receipt.
    EXPECT_TRUE(inForce.current() == receiptReport());
    EXPECT_TRUE(error.startsWith(QStringLiteral("\"derin.sablon\" şablon dosyası yüklenemedi: Şablondaki bir ifade "
                                                "hatalı: iç içe en çok 256 düzey olabilir. İfade: \"[((((")))
        << error.left(400).toStdString();
    // The quoted expression is cut short and closed with an ellipsis, so the 40 000-character text
    // never reaches the message.
    EXPECT_TRUE(error.endsWith(QStringLiteral("…]\". Yerleşik şablon kullanılacak."))) << error.left(400).toStdString();
    EXPECT_LT(error.size(), 250); // not the 40 000 characters of the text
}

TEST(ReportTemplateFile, AFileOrATextBeyondItsBoundIsRefusedBeforeItIsRead)
{
    // Padding after the template keeps the JSON valid, so only the size decides.
    const QByteArray receipt = reportTemplateToJson(receiptReport());
    // The receipt must be well under the size bound, so size - receipt.size() in padded stays
    // positive.
    ASSERT_LT(receipt.size(), 16 * 1024);
    // padded(n) returns exactly n bytes, which is the JSON followed by spaces.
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
    // The byte bound also holds for reportTemplateFromJson, not only when reading from a file.
    EXPECT_FALSE(reportTemplateFromJson(padded(reportTemplateMaximumBytes + 1), &loaded, &error));

    // A text as long as the bound is a text; one character more is refused, whatever it holds.
    const QString longest = QStringLiteral("Teşekkürler ").repeated(reportTemplateMaximumTextLength / 12 + 1);
    EXPECT_TRUE(
        reportTemplateFromJson(receiptWithFooterText(longest.left(reportTemplateMaximumTextLength)), &loaded, &error))
        << error.toStdString();
    EXPECT_FALSE(reportTemplateFromJson(receiptWithFooterText(longest.left(reportTemplateMaximumTextLength + 1)),
                                        &loaded, &error));
    // The band is named by its own name, Footer1, and the figures use dots to group thousands.
    EXPECT_EQ(error.toStdString(), "\"Footer1\" içinde \"text\" metni çok uzun: 50.001 karakter (en çok 50.000)");

    // Named where it stands, as the template's other faults are, with its figures grouped.
    const QString tooLong = QString(60005, QLatin1Char('x'));
    ReportTemplate bands = receiptReport();
    // The first band's name is itself too long, so the message names the band by its place, "1.
    // bant", instead of quoting 60 005 letters.
    bands.bands.first().name = QString(60005, QLatin1Char('b'));
    const struct
    {
        QByteArray json;
        QString message;
    } cases[] = {
        {receiptWithFooterText(tooLong),
         QStringLiteral("\"Footer1\" içinde \"text\" metni çok uzun: 60.005 karakter (en çok 50.000)")},
        {reportTemplateToJson(bands),
         QStringLiteral("\"1. bant\" içinde \"name\" metni çok uzun: 60.005 karakter (en çok 50.000)")},
        {QByteArray("{\"karvenSablon\": 1, \"name\": \"") + QByteArray(60005, 'n') + "\"}",
         QStringLiteral("\"name\" metni çok uzun: 60.005 karakter (en çok 50.000)")},
        {QByteArray(1234567, ' ') + "{ bozuk", QStringLiteral("dosya geçerli bir JSON değil (konum 1.234.570)")},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(reportTemplateFromJson(c.json, &loaded, &error));
        // Only the first 200 characters are compared, so the message may continue past the part
        // that is checked.
        EXPECT_EQ(error.left(200).toStdString(), c.message.toStdString());
    }
}

TEST(ReportTemplateFile, ABandLaidOutForEveryLineHoldsFewLettersAndAnUnnamedBandIsToldByItsPlace)
{
    // The same letters in the cart band, laid out again for every line, and in the report's title, laid out once.
    const auto withTexts = [](ReportBand::Kind kind, qsizetype letters, const QString& name) {
        ReportTemplate report = receiptReport();
        // The band's two texts add up to exactly letters characters, (letters - 100) plus 100. The
        // band is bound to the cart lines, so it repeats for each line.
        ReportBand band = reportBand(
            kind, name, 5,
            {reportText({0, 0, 50, 4}, QString(letters - 100, u'x')), reportText({0, 4, 50, 4}, QString(100, u'y'))});
        band.dataSet = reportNames::cartLines;
        report.bands.append(band);
        return reportTemplateToJson(report);
    };
    const struct
    {
        QByteArray json;
        QString refusal; // empty: accepted
    } cases[] = {
        {withTexts(ReportBand::Kind::MasterData, reportTemplateMaximumRepeatedLetters, QStringLiteral("Satirlar")), {}},
        {withTexts(ReportBand::Kind::MasterData, reportTemplateMaximumRepeatedLetters + 1, QStringLiteral("Satirlar")),
         QStringLiteral("\"Satirlar\" bandının nesne metinleri toplam 1.201 karakter (her satırda yinelenen bir "
                        "bantta en çok 1.200)")},
        // A group header is laid out again for every group, as a footer is.
        {withTexts(ReportBand::Kind::GroupHeader, 5000, QStringLiteral("Gruplar")),
         QStringLiteral("\"Gruplar\" bandının nesne metinleri toplam 5.000 karakter (her satırda yinelenen bir "
                        "bantta en çok 1.200)")},
        {withTexts(ReportBand::Kind::GroupFooter, 5000, QString()),
         QStringLiteral("\"%1. bant\" bandının nesne metinleri toplam 5.000 karakter (her satırda yinelenen bir "
                        "bantta en çok 1.200)")
             .arg(receiptReport().bands.size() + 1)},
        {withTexts(ReportBand::Kind::ReportTitle, 40000, QString()), {}},
    };
    for (const auto& c : cases) {
        ReportTemplate loaded;
        QString error;
        // Acceptance must match an empty refusal, and a successful load must also leave error
        // empty.
        EXPECT_EQ(reportTemplateFromJson(c.json, &loaded, &error), c.refusal.isEmpty());
        EXPECT_EQ(error.toStdString(), c.refusal.toStdString());
    }

    // A text too long in a band without a name says which band.
    ReportTemplate report = receiptReport();
    // The appended band comes last, so its place in the expected message is report.bands.size().
    report.bands.append(reportBand(ReportBand::Kind::ReportTitle, QString(), 5,
                                   {reportText({0, 0, 50, 4}, QString(reportTemplateMaximumTextLength + 1, u'z'))}));
    ReportTemplate loaded;
    QString error;
    EXPECT_FALSE(reportTemplateFromJson(reportTemplateToJson(report), &loaded, &error));
    EXPECT_EQ(error.toStdString(), QStringLiteral("\"%1. bant\" içinde \"text\" metni çok uzun: 50.001 karakter (en "
                                                  "çok 50.000)")
                                       .arg(report.bands.size())
                                       .toStdString());
}

TEST(ReportTemplateFile, NumbersAreCheckedBeforeTheyBecomeWholeNumbers)
{
    // A double beyond int converted to int is undefined: the sanitizer build flags it if the check comes late.
    ReportTemplate loaded;
    QString error;
    // The fixture holds a font size of 1e15, which is far beyond int.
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
    // From these cases, sizes 1 to 1000 are read and any fraction is dropped (1000.9 gives 1000,
    // 12.5 gives 12), while 0.5, 0 and 1001 are refused. Rotation must be 0, 90, 180 or 270 once
    // the fraction is dropped (90.5 gives 90). Values at int's edges and at ±1e15 or 1e300 must be
    // refused before any conversion.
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
        // Each case yields one text object with either a font of the given size or a rotation,
        // inserted as raw text so that values such as 1e300 reach the parser unchanged.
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
        // An accepted font size is stored in font.pixelSize.
        EXPECT_EQ(size ? placed.font.pixelSize : placed.rotation, *c.read);
    }
}

namespace {

// Templates that hold n of one thing and little else.
ReportTemplate withBands(qsizetype n)
{
    ReportTemplate report;
    for (qsizetype i = 0; i < n; ++i)
        report.bands.append(reportBand(ReportBand::Kind::Footer, QStringLiteral("B%1").arg(i), 5));
    return report;
}

ReportTemplate withObjectsInOneBand(qsizetype n)
{
    ReportTemplate report;
    report.bands.append(reportBand(ReportBand::Kind::Footer, QStringLiteral("Alt"), 5));
    for (qsizetype i = 0; i < n; ++i)
        report.bands.first().objects.append(reportLine(0, 0, 10));
    return report;
}

ReportTemplate withObjectsOnThePage(qsizetype n)
{
    ReportTemplate report;
    for (qsizetype i = 0; i < n; ++i)
        report.pageObjects.append(reportLine(0, 0, 10));
    return report;
}

ReportTemplate withObjects(qsizetype n)
{
    ReportTemplate report;
    for (qsizetype i = 0; i < n; ++i) {
        // A new band starts every 250 objects, so no band passes the 300 per band while the total
        // grows. For 1 001 objects, bands start at 0, 250, 500, 750 and 1000, and the last one
        // holds one line.
        if (i % 250 == 0)
            report.bands.append(reportBand(ReportBand::Kind::Footer, QStringLiteral("B%1").arg(i), 5));
        report.bands.last().objects.append(reportLine(0, 0, 10));
    }
    return report;
}

// Its only texts: three boxes on the page, the last one of what is left.
ReportTemplate withLetters(qsizetype n)
{
    ReportTemplate report;
    constexpr qsizetype each = 40000;
    // For 100 001 letters, the three texts hold 40 000, 40 000 and 20 001, so no single text
    // passes the 50 000 per text. n must be at least 80 000.
    for (qsizetype letters : {each, each, n - 2 * each})
        report.pageObjects.append(reportText({0, 0, 50, 5}, QString(letters, QLatin1Char('a'))));
    return report;
}

} // namespace

TEST(ReportTemplateFile, WhatATemplateHoldsIsBoundedAndRefusedLikeAnyBrokenTemplate)
{
    const struct
    {
        const char* what;
        ReportTemplate (*make)(qsizetype);
        qsizetype bound;
        // This is the exact fault text for bound + 1, and it is checked in three forms below.
        const char* beyond; // the fault one more gives
    } cases[] = {
        {"bands", withBands, reportTemplateMaximumBands, "şablonda 101 bant var (en çok 100)"},
        {"objects in a band", withObjectsInOneBand, reportTemplateMaximumBandObjects,
         "\"Alt\" içinde 301 nesne var (en çok 300)"},
        {"objects on the page", withObjectsOnThePage, reportTemplateMaximumBandObjects,
         "\"sayfa\" içinde 301 nesne var (en çok 300)"},
        {"objects in all", withObjects, reportTemplateMaximumObjects, "şablonda toplam 1.001 nesne var (en çok 1.000)"},
        {"letters", withLetters, reportTemplateMaximumLetters,
         "şablonun metinleri toplam 100.001 karakter (en çok 100.000)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        ReportTemplate loaded;
        // A template exactly at the bound must save, load and compare equal.
        const ReportTemplate atBound = c.make(c.bound);
        ASSERT_TRUE(saveReportTemplate(QStringLiteral("sinirda.sablon"), atBound, &error)) << error.toStdString();
        ASSERT_TRUE(loadReportTemplate(QStringLiteral("sinirda.sablon"), &loaded, &error)) << error.toStdString();
        EXPECT_TRUE(loaded == atBound);

        // One more: the file is refused as any broken one, and the built-in template stands in.
        const ReportTemplate beyond = c.make(c.bound + 1);
        // writeFile is used instead of saveReportTemplate, because the save itself refuses this
        // template, as the checks below show.
        writeFile(QStringLiteral("fazla.sablon"), reportTemplateToJson(beyond));
        ReportTemplateInForce inForce(receiptReport);
        EXPECT_FALSE(inForce.loadFile(QStringLiteral("fazla.sablon"), &error));
        EXPECT_TRUE(inForce.current() == receiptReport());
        EXPECT_EQ(error.toStdString(), "\"fazla.sablon\" şablon dosyası yüklenemedi: " + std::string(c.beyond) +
                                           ". Yerleşik şablon kullanılacak.");

        // Nor is it saved: the fault would only wait for the next sale.
        EXPECT_FALSE(checkReportTemplate(beyond, &error));
        // checkReportTemplate gives the bare cause, with no file name and no final period.
        EXPECT_EQ(error.toStdString(), c.beyond);
        EXPECT_FALSE(saveReportTemplate(QStringLiteral("yeni.sablon"), beyond, &error));
        EXPECT_EQ(error.toStdString(), "\"yeni.sablon\" şablon dosyası kaydedilmedi: " + std::string(c.beyond) + ".");
        EXPECT_FALSE(QFile::exists(QStringLiteral("yeni.sablon")));
        ReportDesign design(beyond);
        // saveAs is given the name without its extension, and the next line shows that no
        // "yeni.sablon" appears. After the refusal, the design still has no file name.
        EXPECT_FALSE(design.saveAs(QStringLiteral("yeni"), &error));
        EXPECT_FALSE(QFile::exists(QStringLiteral("yeni.sablon")));
        EXPECT_TRUE(design.fileName().isEmpty());
    }
    // These fixed names are removed so that later tests or runs do not find them.
    QFile::remove(QStringLiteral("sinirda.sablon"));
    QFile::remove(QStringLiteral("fazla.sablon"));
}

TEST(ReportTemplateFile, TheBoundsStandFarAboveTheBuiltInTemplates)
{
    for (const ReportTemplate& builtIn :
         {receiptReport(), pastReceiptReport(), barcodeLabelReport(), importLabelReport(), lowStockReport(),
          inventoryReport(), daySummaryReport(), productsReport(), customerDebtsReport(), customerSalesReport(),
          shelfLabelReport()}) {
        SCOPED_TRACE(builtIn.name.toStdString());
        qsizetype objects = builtIn.pageObjects.size();
        // Page objects count as one more band for both the total and the largest per-band count.
        qsizetype inOneBand = builtIn.pageObjects.size();
        for (const ReportBand& band : builtIn.bands) {
            objects += band.objects.size();
            inOneBand = std::max(inOneBand, band.objects.size());
        }
        // The letters of the file's texts are fewer than its bytes.
        const qsizetype bytes = reportTemplateToJson(builtIn).size();
        // The margins required here are that the built-ins use at most a tenth of the bands, a
        // fifth of the objects in one band, a tenth of all objects, and a third of the letters.
        EXPECT_LE(builtIn.bands.size() * 10, reportTemplateMaximumBands);
        EXPECT_LE(inOneBand * 5, reportTemplateMaximumBandObjects);
        EXPECT_LE(objects * 10, reportTemplateMaximumObjects);
        EXPECT_LE(bytes * 3, reportTemplateMaximumLetters);
        QString error;
        // Every built-in must also pass the same check that saving applies.
        EXPECT_TRUE(checkReportTemplate(builtIn, &error)) << error.toStdString();
    }
}

TEST(ReportTemplateFile, AFlatExpressionOfManyTermsIsNotNesting)
{
    // Depth counts brackets within brackets, not terms side by side.
    const struct
    {
        QString op;
        qint64 value;
    } cases[] = {{QStringLiteral("+"), 300}, {QStringLiteral("-"), -298}, {QStringLiteral("*"), 1}};
    ReportScope scope;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op.toStdString());
        const QString expression = QStringList(300, QStringLiteral("1")).join(c.op);
        QString error;
        EXPECT_EQ(evaluateReportExpression(expression, scope, &error).value<Currency>(), Currency::fromUnits(c.value))
            << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        ReportTemplate loaded;
        // The same flat expression, in brackets as a footer text, must also pass the template
        // check on loading.
        EXPECT_TRUE(reportTemplateFromJson(receiptWithFooterText(QLatin1Char('[') + expression + QLatin1Char(']')),
                                           &loaded, &error))
            << error.toStdString();
    }
}

TEST(ReportTemplateFile, ANameThatLeadsToAnEndlessFileIsRefusedAtOnce)
{
    // A link to a file a writer fills for ever (read up to the size bound), a link to a device that never ends, a
    // FIFO that a writer fills for ever and one that nobody writes (neither is waited on).
    {
        QFile growing(QStringLiteral("buyuyen.dat"));
        // The file is created empty, and the scope closes it before the link is made.
        ASSERT_TRUE(growing.open(QIODevice::WriteOnly));
    }
    // QFile::link makes symbolic links on Unix, so the loader reaches the growing file and
    // /dev/zero through names that end in ".sablon".
    ASSERT_TRUE(QFile::link(QStringLiteral("buyuyen.dat"), QStringLiteral("buyuyen.sablon")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), QStringLiteral("sifir.sablon")));
    // Two FIFOs are made: one gets a writer in the child, and the other gets no writer at all, so
    // opening it for reading must not wait.
    ASSERT_EQ(::mkfifo("boru.sablon", 0600), 0);
    ASSERT_EQ(::mkfifo("bos-boru.sablon", 0600), 0);
    QFile results(QStringLiteral("sonuc.txt"));

    // Read in a child with its memory bounded, so that a read without end fails there, not on the machine.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(60); // whatever happens, the child ends
        // The first field of /proc/self/statm is the process's current size in pages. Adding 512
        // MiB gives an address-space limit that an endless read would reach.
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        const rlim_t room = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(512) << 20);
        const struct rlimit limit = {room, room};
        // Without a reading or without the limit, the child exits with status 2, which fails the
        // parent's check instead of running unbounded.
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(2);
        // The file grows by a megabyte at a time up to 64 MB (the disk is not filled), the FIFO's writer learns
        // from its write that the reader is gone.
        ::signal(SIGPIPE, SIG_IGN);
        std::thread([] {
            const int fd = ::open("buyuyen.dat", O_WRONLY | O_APPEND | O_CLOEXEC);
            static const char spaces[1 << 20] = {};
            // At most 64 writes of 1 MiB are made, so the growing file stops at 64 MiB.
            for (int i = 0; fd >= 0 && i < 64 && ::write(fd, spaces, sizeof spaces) > 0; ++i) {
            }
        }).detach();
        std::thread([] {
            // Opening a FIFO for writing blocks until a reader opens it. If the loader never opens
            // "boru.sablon", this thread just stays blocked until the child exits.
            const int fd = ::open("boru.sablon", O_WRONLY | O_CLOEXEC);
            static const char zeros[65536] = {};
            // With SIGPIPE ignored, the writer stops when write fails after the reader has gone.
            while (fd >= 0 && ::write(fd, zeros, sizeof zeros) > 0) {
            }
        }).detach();
        // The growing file is read once it is past the bound.
        struct stat grown = {};
        // The loads wait until the file is at least 3 MiB, which is past the 2 MB bound, so the
        // size refusal is what gets tested.
        while (::stat("buyuyen.dat", &grown) == 0 && grown.st_size < 3 * (1 << 20))
            ::usleep(1000);
        QStringList errors;
        // This order fixes the order of the lines that the parent compares.
        for (const char* name : {"buyuyen.sablon", "sifir.sablon", "boru.sablon", "bos-boru.sablon"}) {
            ReportTemplate report;
            QString error;
            // A load that succeeds is recorded with a marker, which then fails the parent's
            // comparison.
            if (loadReportTemplate(QString::fromLatin1(name), &report, &error))
                error = QStringLiteral("yüklendi");
            errors << error;
        }
        // The child reports through a file because its gtest results are not seen by the parent.
        // The exit status 3 marks a failed write.
        if (!results.open(QIODevice::WriteOnly) || results.write(errors.join(QLatin1Char('\n')).toUtf8()) < 0)
            ::_exit(3);
        results.close();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // _exit in the child skips static destructors and atexit handlers, so the parent's status
    // comes only from the explicit exit codes.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with status " << status;
    ASSERT_TRUE(results.open(QIODevice::ReadOnly));
    const QString tooLarge =
        QStringLiteral("şablon dosyası yüklenemedi: dosya bir şablon için fazla büyük (en çok 2 MB).");
    const QString notAFile = QStringLiteral(
        "şablon dosyası yüklenemedi: bu ad bir dosyanın değil, bir aygıtın, borunun ya da klasörün adı.");
    // The linked growing file is a regular file and gets the size refusal. /dev/zero and both
    // FIFOs get the refusal for names that are not files.
    EXPECT_EQ(QString::fromUtf8(results.readAll()).split(QLatin1Char('\n')),
              QStringList(
                  {QStringLiteral("\"buyuyen.sablon\" ") + tooLarge, QStringLiteral("\"sifir.sablon\" ") + notAFile,
                   QStringLiteral("\"boru.sablon\" ") + notAFile, QStringLiteral("\"bos-boru.sablon\" ") + notAFile}));
    results.close();
    for (const char* name :
         {"buyuyen.sablon", "buyuyen.dat", "sifir.sablon", "boru.sablon", "bos-boru.sablon", "sonuc.txt"})
        QFile::remove(QString::fromLatin1(name));
}

namespace {

// A template of one cart band with one text, as its file reads, changed by edit (the band, its text object).
QByteArray editedTemplate(const std::function<void(QJsonObject& band, QJsonObject& object)>& edit)
{
    ReportTemplate report;
    // The page is 58 by 297, and the single band is bound to data set "D", so the edits below are
    // the only faults.
    report.page = {58, 297, QMarginsF(1, 1, 1, 1), true};
    ReportBand band = reportBand(ReportBand::Kind::MasterData, QStringLiteral("Satirlar"), 5,
                                 {reportText({0, 0, 50, 4}, QStringLiteral("x"))});
    band.dataSet = QStringLiteral("D");
    report.bands = {band};
    QJsonObject root = QJsonDocument::fromJson(reportTemplateToJson(report)).object();
    QJsonArray bands = root.value(QStringLiteral("bands")).toArray();
    QJsonObject bandJson = bands.at(0).toObject();
    QJsonArray objects = bandJson.value(QStringLiteral("objects")).toArray();
    QJsonObject object = objects.at(0).toObject();
    // QJson values are copies, so after the edit each level is written back from the innermost
    // outward, the object, then the band, then the root.
    edit(bandJson, object);
    objects[0] = object;
    bandJson.insert(QStringLiteral("objects"), objects);
    bands[0] = bandJson;
    root.insert(QStringLiteral("bands"), bands);
    return QJsonDocument(root).toJson();
}

QString loadError(const QByteArray& json)
{
    ReportTemplate report;
    QString error;
    // The JSON must be refused, and its message is returned for the checks that follow.
    EXPECT_FALSE(reportTemplateFromJson(json, &report, &error));
    return error;
}

QString layoutError(const QString& text)
{
    ReportTemplate report;
    report.page = {58, 297, QMarginsF(1, 1, 1, 1), true};
    report.pageObjects = {reportText({0, 0, 50, 4}, text)};
    ReportData data;
    // Data set "D" with field "A" exists, so the unknown name, function, data set or band in the
    // text is what makes the layout fail.
    data.addDataSet(QStringLiteral("D"), {{{QStringLiteral("A"), QStringLiteral("a")}}});
    ReportDocument document;
    QString error;
    EXPECT_FALSE(layoutReport(report, data, karven::test::reportMoment(), &document, &error));
    return error;
}

} // namespace

// A long value of a template (a name, a colour, a barcode) is quoted by a short piece after the cause: the cause is
// never cut off by the bounded message box.
TEST(ReportTemplateFile, ARefusalSaysItsCauseFirstAndQuotesAShortPieceOfALongValue)
{
    // The 5 000-letter values are well past the 300-character limit on the message, so only a
    // short piece can be quoted.
    const QString longName = QString(5000, u'Ş');
    const QString longValue = QStringLiteral("#") + QString(5000, u'7');
    const struct
    {
        const char* what;
        QString error;
        const char* cause;
    } cases[] = {
        {"a colour",
         loadError(editedTemplate([&](QJsonObject&, QJsonObject& o) { o.insert(QStringLiteral("color"), longValue); })),
         "renk değil"},
        {"a band kind",
         loadError(editedTemplate([&](QJsonObject& b, QJsonObject&) { b.insert(QStringLiteral("kind"), longName); })),
         "anlaşılmadı"},
        {"a frame",
         loadError(editedTemplate([&](QJsonObject&, QJsonObject& o) { o.insert(QStringLiteral("frame"), longName); })),
         "çerçeve anlaşılmadı"},
        {"an unclosed expression", loadError(editedTemplate([&](QJsonObject&, QJsonObject& o) {
             o.insert(QStringLiteral("text"), QStringLiteral("[") + longName);
         })),
         "\"]\" eksik"},
        {"a band's condition", loadError(editedTemplate([&](QJsonObject& b, QJsonObject&) {
             b.insert(QStringLiteral("visibleIf"), QStringLiteral("1 ") + longName);
         })),
         "beklenmeyen"},
        {"a name", layoutError(QStringLiteral("[%1]").arg(longName)), "ad tanınmıyor"},
        {"a function", layoutError(QStringLiteral("[%1(1)]").arg(longName)), "işlev tanınmıyor"},
        {"a data set", layoutError(QStringLiteral("[%1.\"A\"]").arg(longName)), "veri kümesi yok"},
        {"a band", layoutError(QStringLiteral("[SUM(1, %1)]").arg(longName)), "veri bandı yok"},
        {"a barcode of 151 digits",
         [] {
             ReportTemplate report;
             QString error;
             // The fixture's barcode has 151 digits once it is laid out, and the layout must
             // refuse it as too long.
             EXPECT_TRUE(loadReportTemplate(fixture("barcode-150-quoted-whole.sablon"), &report, &error));
             ReportData data;
             data.addDataSet(reportNames::cartLines, {{{QStringLiteral("UrunAdi"), QStringLiteral("a")}}});
             ReportDocument document;
             EXPECT_FALSE(layoutReport(report, data, karven::test::reportMoment(), &document, &error));
             return error;
         }(),
         "Code 128 barkodu için çok uzun"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString cause = QString::fromUtf8(c.cause);
        EXPECT_TRUE(c.error.contains(cause)) << c.error.left(400).toStdString();
        // The cause must start within the first 100 characters, and the whole message must stay
        // within 300, however long the quoted value is.
        EXPECT_LT(c.error.indexOf(cause), 100) << c.error.left(400).toStdString();
        EXPECT_LE(c.error.size(), 300) << c.error.left(400).toStdString();
    }
}
