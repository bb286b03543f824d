#include "ReportTestSupport.h"

#include "platform/FileWriter.h"
#include "platform/ShopDatabaseFiles.h"
#include "report/BuiltinReports.h"
#include "report/ReportPainter.h"
#include "report/ReportTemplateFile.h"

#include <QDir>
#include <QFile>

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
