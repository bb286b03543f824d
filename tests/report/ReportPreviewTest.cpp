#include "ReportTestSupport.h"

#include "report/BuiltinReports.h"
#include "report/Report.h"
#include "report/ui/ReportPreview.h"
#include "support/FakePrinterSink.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

QString labelText(QWidget* window, const char* name)
{
    auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

} // namespace

TEST(ReportPreview, OpensModalAndMaximisedAndPrintsToTheConfiguredPrinter)
{
    FakePrinterSink sink({QStringLiteral("Fiş Yazıcısı")});
    const ReportDocument document = twoLabels();
    bool scripted = false;
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        auto* preview = qobject_cast<ReportPreview*>(window);
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->isModal());
        EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(labelText(window, "sayfaLabel"), QStringLiteral("Sayfa 1 / 2"));
        click(window, "sonrakiSayfaButton");
        EXPECT_EQ(labelText(window, "sayfaLabel"), QStringLiteral("Sayfa 2 / 2"));
        click(window, "yakinlastirButton");
        EXPECT_EQ(labelText(window, "yakinlikLabel"), QStringLiteral("%125"));
        click(window, "yazdirButton");
        EXPECT_EQ(labelText(window, "durumLabel"), QStringLiteral("Yazıcıya gönderildi. İş numarası: 1."));
        scripted = true;
        click(window, "kapatButton");
    });
    ReportPreview::preview(document, QStringLiteral("Fiş Yazıcısı"));
    EXPECT_TRUE(scripted);
    ASSERT_EQ(sink.jobs.size(), 1);
    EXPECT_EQ(sink.jobs.first().printerName, QStringLiteral("Fiş Yazıcısı"));
    EXPECT_EQ(sink.jobs.first().document.pages.size(), 2);
}

TEST(ReportPreview, UnknownPrinterPrintsNothingAndSaysSo)
{
    FakePrinterSink sink({QStringLiteral("Etiket")});
    ReportPreview preview(twoLabels(), QStringLiteral("Olmayan Yazıcı"));
    EXPECT_FALSE(preview.printReport());
    EXPECT_TRUE(sink.jobs.isEmpty());
    EXPECT_EQ(preview.statusText(), QStringLiteral("\"Olmayan Yazıcı\" adlı yazıcı bulunamadı. Yazdırılamadı."));
    EXPECT_EQ(karven::test::testPrompt().texts(), QStringList{preview.statusText()});

    EXPECT_TRUE(preview.savePdf(QStringLiteral("onizleme.pdf")));
    EXPECT_TRUE(pdfText(QStringLiteral("onizleme.pdf")).contains(QStringLiteral("72000002")));
}

TEST(SystemPrinterSink, UnknownPrinterNamePrintsNothing)
{
    SystemPrinterSink sink;
    const PrintAnswer answer = sink.print(ReportPages(twoLabels()), QStringLiteral("KARVEN olmayan yazici 7f3a"), {});
    EXPECT_FALSE(answer.taken());
    EXPECT_EQ(answer.message, QStringLiteral("\"KARVEN olmayan yazici 7f3a\" adlı yazıcı bulunamadı. Yazdırılamadı."));
}

TEST(PrinterSink, DefaultAndEmptyNamesMeanTheSystemDefault)
{
    for (const char* name : {"", "Default", "default", " Default "})
        EXPECT_TRUE(isDefaultPrinterName(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(isDefaultPrinterName(QStringLiteral("Defaults")));
}

TEST(ReportRuns, PrintGoesToTheNamedPrinterAndABrokenLayoutPrintsNothing)
{
    FakePrinterSink sink({QStringLiteral("Etiket")});
    ReportData data;
    data.addDataSet(reportNames::products, {{{QStringLiteral("UrunAdi"), QStringLiteral("Bir")},
                                             {QStringLiteral("SeriNumarasi"), QStringLiteral("72000001")}}});
    const PrintAnswer printed = printReport(barcodeLabelReport(), data, QStringLiteral("Etiket"), {});
    EXPECT_TRUE(printed.taken()) << printed.message.toStdString();
    ASSERT_EQ(sink.jobs.size(), 1);
    EXPECT_EQ(sink.jobs.first().printerName, QStringLiteral("Etiket"));

    const PrintAnswer notLaidOut = printReport(barcodeLabelReport(), ReportData(), QStringLiteral("Etiket"), {});
    EXPECT_FALSE(notLaidOut.taken());
    EXPECT_EQ(notLaidOut.message, QStringLiteral("Raporun \"frxDBDatasetURUNLER\" adlı veri kümesi verilmedi."));
    EXPECT_EQ(sink.jobs.size(), 1);
}
