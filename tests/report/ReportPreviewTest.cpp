#include "ReportTestSupport.h"

#include "report/BuiltinReports.h"
#include "report/Report.h"
#include "report/ui/ReportPreview.h"
#include "support/FakePrinterSink.h"
#include "support/RealBoxes.h"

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

// A window closed while the preview it opened shows (a close held under a box that lands as the box goes, the end of
// the program, a close from a timer) goes once the preview has returned and control is back in the event loop:
// deleted in the preview's own loop, it took the preview on the stack along ("double free or corruption"), and the
// caller's code after the preview ran on a deleted window. So too when the window closed is one the caller's window
// lies in (a back-office window in the main window). The preview still prints, once.
TEST(ReportPreview, AWindowClosedUnderItsPreviewGoesOnceThePreviewHasReturned)
{
    for (const bool inside : {false, true}) {
        const std::string what = inside ? "the window it lies in closed" : "its own window closed";
        FakePrinterSink sink;
        const ClosedUnderModal seen = closeUnderModal(
            inside, [](QWidget* owner) { ReportPreview::preview(twoLabels(), QString(), owner); },
            [](QDialog* shown) {
                click(shown, "yazdirButton");
                click(shown, "kapatButton");
            });
        EXPECT_TRUE(seen.closed && seen.answered) << what;
        EXPECT_TRUE(seen.ownerAfterTheModal) << what;
        EXPECT_TRUE(seen.ownerAfterAnswering) << what;
        EXPECT_TRUE(seen.windowGone) << what;
        EXPECT_EQ(sink.jobs.size(), 1) << what;
    }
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
