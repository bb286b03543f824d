/*
 * Tests how long reports behave: their layout, their packing into pages, their PDF and print
 * output, and the preview window, both when run to the end and when stopped part way. Local
 * helpers build inventory and import-label rows, compare packed pages field by field against a
 * laid-out document, and make a keep-going callback that refuses a chosen page. Each stop test
 * passes such a callback, or presses "İptal" through a support driver, and then checks that the
 * work stopped there. It also checks that nothing was kept or written, that the error stays empty
 * and that no message or progress dialog is left behind.
 */
#include "ReportTestSupport.h"

#include "platform/FileWriter.h"
#include "report/BuiltinReports.h"
#include "report/ReportPages.h"
#include "report/ReportPainter.h"
#include "report/ui/ReportPreview.h"
#include "report/ui/ReportWork.h"
#include "support/FakePrinterSink.h"
#include "support/ReportProgressDriver.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace karven;
using namespace karven::test;

namespace {

// A shop's whole inventory in small: products in a few groups, some names long enough to wrap.
ReportData inventoryData(int products)
{
    // Every seventh product (i = 0, 7, 14, …) gets the long name that wraps, and the group changes
    // every 40 rows, so 150 products give GRUP 0 to GRUP 3. The serial is "869" followed by
    // 1000000 + i, e.g. i = 5 gives "8691000005", and the stock is "1.5" when i is a multiple of
    // 3, else "12".
    QList<QVariantMap> rows;
    for (int i = 0; i < products; ++i) {
        const QString name = i % 7 == 0 ? QStringLiteral("ÇOK UZUN ADLI ÜRÜN %1 ŞEKERLİ İNCE BELLİ ÇAY BARDAĞI").arg(i)
                                        : QStringLiteral("Ürün %1").arg(i);
        rows << QVariantMap{{QStringLiteral("GrupAdi"), QStringLiteral("GRUP %1").arg(i / 40)},
                            {QStringLiteral("SeriNumarasi"), QStringLiteral("869%1").arg(1000000 + i)},
                            {QStringLiteral("UrunAdi"), name},
                            {QStringLiteral("StoktakiBirimMiktari"), moneyField(i % 3 ? "12" : "1.5")},
                            {QStringLiteral("marka"), QStringLiteral("Marka")},
                            {QStringLiteral("BirimAlisFiyati"), moneyField("10.25")},
                            {QStringLiteral("BirimSatisFiyati"), moneyField("14.99")}};
    }
    // Two data sets: the product rows, and a single shop row holding the producer name.
    ReportData data;
    data.addDataSet(reportNames::products, rows);
    data.addDataSet(reportNames::shop, {{{QStringLiteral("UreticiAdi"), QStringLiteral("KARVEN MARKET")}}});
    return data;
}

// One row per label; Alan2 is "86900000" followed by 10000 + i, so i = 3 gives "8690000010003".
ReportData importLabelData(int labels)
{
    QList<QVariantMap> rows;
    for (int i = 0; i < labels; ++i)
        rows << QVariantMap{{QStringLiteral("Alan1"), QStringLiteral("Etiket %1").arg(i)},
                            {QStringLiteral("Alan2"), QStringLiteral("86900000%1").arg(10000 + i)},
                            {QStringLiteral("Alan4"), moneyField("7.50")}};
    ReportData data;
    data.addDataSet(reportNames::importLabels, rows);
    return data;
}

// Compares one packed page with its laid-out original, down to every barcode bar and caption; the
// index goes into the trace so a failure names its page.
void expectSamePage(const ReportPage& packed, const ReportPage& laidOut, int index)
{
    SCOPED_TRACE(index);
    EXPECT_EQ(packed.size, laidOut.size);
    // Asserted before the loop so at() never reads past the shorter list; an ASSERT here returns
    // only from this helper, not from the test.
    ASSERT_EQ(packed.bands.size(), laidOut.bands.size());
    for (qsizetype b = 0; b < laidOut.bands.size(); ++b) {
        EXPECT_EQ(packed.bands.at(b).kind, laidOut.bands.at(b).kind);
        EXPECT_EQ(packed.bands.at(b).name, laidOut.bands.at(b).name);
        EXPECT_EQ(packed.bands.at(b).rect, laidOut.bands.at(b).rect);
    }
    ASSERT_EQ(packed.objects.size(), laidOut.objects.size());
    for (qsizetype i = 0; i < laidOut.objects.size(); ++i) {
        const PlacedObject& p = packed.objects.at(i);
        const PlacedObject& l = laidOut.objects.at(i);
        // The object itself is compared for identity, and the text is streamed so a failure shows
        // which cell differed.
        EXPECT_TRUE(p.object == l.object) << l.text.toStdString();
        // Exactly, not within a rounding: the page drawn is the page laid out.
        EXPECT_EQ(p.rect.x(), l.rect.x());
        EXPECT_EQ(p.rect.y(), l.rect.y());
        EXPECT_EQ(p.rect.width(), l.rect.width());
        EXPECT_EQ(p.rect.height(), l.rect.height());
        EXPECT_EQ(p.text, l.text);
        EXPECT_EQ(p.lines, l.lines);
        EXPECT_EQ(p.picture, l.picture);
        EXPECT_EQ(p.barcode.type, l.barcode.type);
        EXPECT_EQ(p.barcode.width, l.barcode.width);
        ASSERT_EQ(p.barcode.bars.size(), l.barcode.bars.size());
        for (qsizetype b = 0; b < l.barcode.bars.size(); ++b) {
            EXPECT_EQ(p.barcode.bars.at(b).x, l.barcode.bars.at(b).x);
            EXPECT_EQ(p.barcode.bars.at(b).width, l.barcode.bars.at(b).width);
            EXPECT_EQ(p.barcode.bars.at(b).extension, l.barcode.bars.at(b).extension);
        }
        ASSERT_EQ(p.barcode.captions.size(), l.barcode.captions.size());
        for (qsizetype c = 0; c < l.barcode.captions.size(); ++c) {
            EXPECT_EQ(p.barcode.captions.at(c).x, l.barcode.captions.at(c).x);
            EXPECT_EQ(p.barcode.captions.at(c).text, l.barcode.captions.at(c).text);
            EXPECT_EQ(p.barcode.captions.at(c).align, l.barcode.captions.at(c).align);
        }
    }
}

// Stops the work at the given page.
ReportKeepGoing stopAt(int stopPage, int* asked)
{
    // The pointer is captured by value, so the int it points to must outlive the callback.
    // stopAt(2, &asked) says yes to page 1 and no to page 2, leaving asked at 2.
    return [=](int page) {
        *asked = page;
        return page < stopPage;
    };
}

QStringList folderEntries(const QString& folder)
{
    // Hidden files are listed too, so a leftover dot-named temporary would still show up.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The messages shown (file dialogs aside).
QStringList messages()
{
    QStringList texts;
    // Open and save file dialogs are scripted answers, not messages, so they are left out.
    for (const ScriptedPrompt::Shown& shown : testPrompt().shown()) {
        if (shown.kind != ScriptedPrompt::Kind::OpenFile && shown.kind != ScriptedPrompt::Kind::SaveFile)
            texts << shown.text;
    }
    return texts;
}

} // namespace

TEST(ReportPages, KeepEveryPageExactlyAsLaidOut)
{
    struct Case
    {
        const char* what;
        ReportTemplate report;
        ReportData data;
    };
    // Each case must lay out to more than one page, so packing is checked past the first page.
    const QList<Case> cases{
        {"inventory over several pages", inventoryReport(), inventoryData(150)},
        {"import labels: a barcode and a picture on each", importLabelReport(), importLabelData(4)},
        {"barcode labels", barcodeLabelReport(),
         [] {
             ReportData data;
             // Two rows whose serials differ in form, one all digits and one with letters and a
             // dash.
             data.addDataSet(reportNames::products, {{{QStringLiteral("UrunAdi"), QStringLiteral("Bir")},
                                                      {QStringLiteral("SeriNumarasi"), QStringLiteral("8690000000012")},
                                                      {QStringLiteral("BirimSatisFiyati"), moneyField("5")}},
                                                     {{QStringLiteral("UrunAdi"), QStringLiteral("İki")},
                                                      {QStringLiteral("SeriNumarasi"), QStringLiteral("ABC-123")},
                                                      {QStringLiteral("BirimSatisFiyati"), moneyField("12.5")}}});
             return data;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reference document comes from laidOut; layoutReport then produces the packed pages
        // that must match it exactly.
        const ReportDocument document = laidOut(c.report, c.data);
        ASSERT_GT(document.pages.size(), 1);
        ReportPages pages;
        QString error;
        ASSERT_TRUE(layoutReport(c.report, c.data, reportMoment(), &pages, &error)) << error.toStdString();
        ASSERT_EQ(pages.count(), document.pages.size());
        for (int i = 0; i < pages.count(); ++i)
            expectSamePage(pages.page(i), document.pages.at(i), i);
        // The totals on the last page too, as text.
        EXPECT_EQ(pages.document().pages.last().texts(), document.pages.last().texts());
    }
}

// A name cut with "…" to one line of its box is drawn cut from the packed pages of a preview, not whole.
TEST(ReportPages, ANameCutToOneLineIsDrawnCut)
{
    ReportTemplate report;
    // A 20-high page carrying 5-high bands, with a text box only 4 high, so each name fits a
    // single line and the eight rows run over more than one page.
    report.page = {58, 20, QMarginsF(1, 1, 1, 1), false};
    ReportBand band =
        reportBand(ReportBand::Kind::MasterData, QStringLiteral("MasterData1"), 5,
                   {reportText({0, 0, 20, 4}, QStringLiteral("[%1.\"UrunAdi\"]").arg(reportNames::products))});
    band.dataSet = reportNames::products;
    report.bands = {band};
    const QString name = QStringLiteral("ÇOK UZUN ADLI ÜRÜN ŞEKERLİ İNCE BELLİ ÇAY BARDAĞI");
    QList<QVariantMap> rows;
    for (int i = 0; i < 8; ++i)
        rows << QVariantMap{{QStringLiteral("UrunAdi"), QStringLiteral("%1 %2").arg(name).arg(i)}};
    ReportData data;
    data.addDataSet(reportNames::products, rows);

    const ReportDocument document = laidOut(report, data);
    ASSERT_GT(document.pages.size(), 1);
    // The last object on the last page is the last row's name; it must have been cut to one line
    // ending in "…" (U+2026).
    const PlacedObject& cut = document.pages.last().objects.last();
    ASSERT_EQ(cut.lines.size(), 1);
    ASSERT_TRUE(cut.lines.first().endsWith(QChar(0x2026))) << cut.lines.first().toStdString();
    ReportPages pages;
    QString error;
    ASSERT_TRUE(layoutReport(report, data, reportMoment(), &pages, &error)) << error.toStdString();
    ASSERT_EQ(pages.count(), document.pages.size());
    for (int i = 0; i < pages.count(); ++i)
        expectSamePage(pages.page(i), document.pages.at(i), i);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("kesik.pdf"));
    ASSERT_TRUE(writeReportPdf(pages, pdf, &error)) << error.toStdString();
    const QString printed = pdfText(pdf);
    // chopped(1) drops the ellipsis, so the check does not hang on how the PDF text extraction
    // renders it. The absent tail word proves the drawn text is the cut line, not the whole name.
    EXPECT_TRUE(printed.contains(cut.lines.first().chopped(1))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("BARDAĞI"))) << printed.toStdString();
}

TEST(ReportPages, APageTakesAFewKilobytesAndAPictureIsKeptOnce)
{
    // A full inventory page holds hundreds of cells; laid out in full it took about 650 KB.
    const ReportDocument document = laidOut(inventoryReport(), inventoryData(200));
    // At least three pages, and page 1 with over 300 objects, so the size bound below is measured
    // on dense pages.
    ASSERT_GE(document.pages.size(), 3);
    ASSERT_GT(document.pages.at(1).objects.size(), 300);
    ReportPages pages(document);
    // The packed size per page must stay under 16 KiB.
    EXPECT_LT(pages.packedBytes() / pages.count(), 16 * 1024);

    // Every import label reads the same badge picture: the pages share one copy of it.
    const ReportDocument labels = laidOut(importLabelReport(), importLabelData(3));
    ASSERT_EQ(labels.pages.size(), 3);
    const ReportPages packedLabels(labels);
    QList<qint64> badges;
    for (int i = 0; i < packedLabels.count(); ++i) {
        for (const PlacedObject& object : packedLabels.page(i).objects) {
            // cacheKey matches only between copies sharing one image, so three equal keys mean the
            // pages hold one picture.
            if (!object.picture.isNull())
                badges << object.picture.cacheKey();
        }
    }
    // One badge per label page, three pages in all.
    ASSERT_EQ(badges.size(), 3);
    EXPECT_EQ(badges.count(badges.first()), 3);
}

TEST(LongReport, StoppedLayoutStopsAtOnceAndKeepsNothing)
{
    // The sixth label's barcode cannot be printed: a layout that went on after the stop would say so.
    QList<QVariantMap> labels;
    // Five short numeric serials, then a sixth of 120 'X' characters.
    for (int i = 0; i < 6; ++i)
        labels << QVariantMap{{QStringLiteral("UrunAdi"), QStringLiteral("Ürün")},
                              {QStringLiteral("SeriNumarasi"),
                               i < 5 ? QStringLiteral("7200000%1").arg(i) : QString(120, QLatin1Char('X'))}};
    ReportData labelRows;
    labelRows.addDataSet(reportNames::products, labels);
    int taken = 0;
    QString error = QStringLiteral("önceki");
    // ++taken < 2 is true at page 1 and false at page 2, so taken ends at 2 only if no page was
    // asked after the stop.
    EXPECT_FALSE(layoutReportPages(
        barcodeLabelReport(), labelRows, reportMoment(), [&](ReportPage&) { return ++taken < 2; }, &error));
    EXPECT_EQ(taken, 2);
    // The stop clears the earlier text in error: a stop is not a failure.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // Let run to the sixth label, the same layout fails and reports it.
    ASSERT_FALSE(layoutReportPages(
        barcodeLabelReport(), labelRows, reportMoment(), [&](ReportPage&) { return true; }, &error));
    EXPECT_FALSE(error.isEmpty());

    const ReportData data = inventoryData(200);

    // Pages already hold a one-page label report, so the stopped layout below can be seen to leave
    // them untouched.
    ReportPages pages(laidOut(barcodeLabelReport(), [] {
        ReportData labels;
        labels.addDataSet(reportNames::products, {{{QStringLiteral("SeriNumarasi"), QStringLiteral("1")}}});
        return labels;
    }()));
    ASSERT_EQ(pages.count(), 1);
    int asked = 0;
    EXPECT_FALSE(layoutReport(inventoryReport(), data, reportMoment(), &pages, &error, stopAt(2, &asked)));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(pages.count(), 1); // as it was
}

TEST(LongReport, StoppedOrFailedPdfLeavesTheFileAsItWasAndNoTemporary)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("envanter.pdf"));
    ReportPages pages;
    QString error;
    ASSERT_TRUE(layoutReport(inventoryReport(), inventoryData(200), reportMoment(), &pages, &error));
    ASSERT_GE(pages.count(), 3);

    // Stopped with no file there: none comes.
    int asked = 0;
    // Stopped at page 2 with no file yet; the folder must stay empty, hidden files included.
    EXPECT_FALSE(writeReportPdf(pages, path, &error, stopAt(2, &asked)));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(folderEntries(folder.path()).isEmpty()) << folderEntries(folder.path()).join(u' ').toStdString();

    // Stopped over an earlier file: it stays as it was.
    {
        // An earlier file with known content, to be compared after each failed or stopped write.
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("önceki rapor");
    }
    EXPECT_FALSE(writeReportPdf(pages, path, &error, stopAt(3, &asked)));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(folderEntries(folder.path()), QStringList{QStringLiteral("envanter.pdf")});
    EXPECT_EQ(readFileWhole(path).value_or(QByteArray()), QByteArray("önceki rapor"));

    // Stopped while the whole PDF goes to the disk, the last page asked again meanwhile: the earlier file stays.
    int lastPageAsked = 0;
    // The stop comes only on the second ask of the last page, i.e. after every page has been asked
    // once.
    EXPECT_FALSE(writeReportPdf(pages, path, &error, [&](int page) {
        // The bool adds 1 only when the last page is asked.
        lastPageAsked += page == pages.count();
        return lastPageAsked < 2;
    }));
    EXPECT_GE(lastPageAsked, 2);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(folderEntries(folder.path()), QStringList{QStringLiteral("envanter.pdf")});
    EXPECT_EQ(readFileWhole(path).value_or(QByteArray()), QByteArray("önceki rapor"));

    // A disk that fills up while the pages are written: said, and the earlier file stays.
    setFileWriteDeviceForTests(QStringLiteral("/dev/full"));
    EXPECT_FALSE(writeReportPdf(pages, path, &error));
    // Reset right after the call, before any check, so the later writes go to the real disk.
    setFileWriteDeviceForTests(QString());
    EXPECT_TRUE(error.startsWith(QStringLiteral("PDF dosyası yazılamadı:"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("diskte yer kalmadı"))) << error.toStdString();
    EXPECT_EQ(folderEntries(folder.path()), QStringList{QStringLiteral("envanter.pdf")});
    EXPECT_EQ(readFileWhole(path).value_or(QByteArray()), QByteArray("önceki rapor"));

    // Let run, the whole report takes the file's place.
    ASSERT_TRUE(writeReportPdf(pages, path, &error)) << error.toStdString();
    // pdfinfo prints a "Pages: N" line; matching it shows every page reached the file.
    EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {path})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\n").arg(pages.count()))));
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("GENEL TOPLAM")));
    EXPECT_EQ(folderEntries(folder.path()), QStringList{QStringLiteral("envanter.pdf")});
}

TEST(LongReport, TheWindowShowsTheLayoutsProgressAndItsCancelShowsNothing)
{
    QWidget window;
    window.show();
    // Runs twice: stopped by the "İptal" button, then by the Escape key.
    for (const StopBy by : {StopBy::Cancel, StopBy::Escape}) {
        SCOPED_TRACE(by == StopBy::Cancel ? "İptal" : "Esc");
        CancelFromTheProgress user(1, by);
        QString error;
        bool previewOpened = false;
        // Fires once the event loop runs; if a preview did open as the modal widget, it is noted
        // and rejected so the test cannot hang on it.
        QTimer::singleShot(0, [&] {
            if (auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget())) {
                previewOpened = true;
                preview->reject();
            }
        });
        // preview returns true with an empty error even when stopped: a cancel is not reported as
        // a failure.
        EXPECT_TRUE(ReportPreview::preview(inventoryReport(), inventoryData(200), QString(), &window, &error));
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(user.lastPage, 2); // stopped where "İptal" was pressed
        EXPECT_EQ(user.cancelText, QStringLiteral("İptal"));
        EXPECT_TRUE(user.label.contains(QStringLiteral("Rapor hazırlanıyor"))) << user.label.toStdString();
        EXPECT_TRUE(user.label.endsWith(QStringLiteral("Sayfa 1"))) << user.label.toStdString(); // when pressed
        EXPECT_EQ(user.labelAfter, QStringLiteral("Durduruluyor…")); // at the press, not once the work has wound down
        // Processes events so the queued check above gets its turn before previewOpened is read.
        QTest::qWait(10);
        EXPECT_FALSE(previewOpened);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
        // No progress dialog may be left shown after the stop.
        EXPECT_EQ(shownReportProgress(), nullptr);
    }
}

// A layout stopped early still holds every row read: they go a slice at a time under the progress, which says
// "Durduruluyor…" throughout while the window answers between the slices.
TEST(LongReport, AStoppedLayoutLetsItsRowsGoASliceAtATimeAnswering)
{
    QWidget window;
    window.show();
    // Given no arguments, unlike the Cancel-or-Escape driver above.
    CancelFromTheProgress user;
    FollowTheRowsLetGo rows(FollowTheRowsLetGo::Press::JustFollow);
    bool previewOpened = false;
    const WhenPreviewShows preview([&](ReportPreview* shown) {
        previewOpened = true;
        shown->reject();
    });
    QString error;
    // Made by the reader, as the windows' rows are: nobody else holds them.
    const auto read = [](ReportWork&, QString*) { return std::optional<ReportData>(inventoryData(13000)); };
    // The reader overload builds the data inside the work.
    EXPECT_TRUE(ReportPreview::preview(inventoryReport(), read, QString(), &window, &error));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(user.lastPage, 2);
    // 13 000 rows must be released in at least four slices, not all at once.
    EXPECT_GE(rows.slices, 4) << "13 000 rows let go at once";
    // The window must have answered in every gap between two slices, i.e. slices − 1 times.
    EXPECT_EQ(rows.answeredBetween, rows.slices - 1) << "the window did not answer between two slices";
    for (const QString& label : std::as_const(rows.labels))
        EXPECT_EQ(label, QStringLiteral("Durduruluyor…"));
    QTest::qWait(10);
    EXPECT_FALSE(previewOpened);
    EXPECT_EQ(shownReportProgress(), nullptr);
}

// "İptal" while the rows of a finished layout go: it says so at once, and no preview follows.
TEST(LongReport, ACancelWhileTheRowsGoSaysSoAndShowsNothing)
{
    QWidget window;
    window.show();
    // Presses "İptal" at the first slice of rows being let go, after the layout has finished.
    FollowTheRowsLetGo rows(FollowTheRowsLetGo::Press::AtFirstSlice);
    bool previewOpened = false;
    const WhenPreviewShows preview([&](ReportPreview* shown) {
        previewOpened = true;
        shown->reject();
    });
    QString error;
    const auto read = [](ReportWork&, QString*) { return std::optional<ReportData>(inventoryData(200)); };
    EXPECT_TRUE(ReportPreview::preview(inventoryReport(), read, QString(), &window, &error));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_GE(rows.slices, 1);
    // The label must change at the press, not later.
    EXPECT_EQ(rows.labelAfter, QStringLiteral("Durduruluyor…"));
    QTest::qWait(10);
    EXPECT_FALSE(previewOpened);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    EXPECT_EQ(shownReportProgress(), nullptr);
}

TEST(LongReport, ThePreviewsPdfShowsItsProgressAndItsCancelLeavesNoFile)
{
    // A fake printer named "Lazer", so printing and the preview's printer choice need no real
    // device.
    FakePrinterSink sink({QStringLiteral("Lazer")});
    ReportPages pages;
    QString error;
    ASSERT_TRUE(layoutReport(inventoryReport(), inventoryData(200), reportMoment(), &pages, &error));
    const int pageCount = pages.count();
    ReportPreview preview(pages, QStringLiteral("Lazer"));
    preview.show();
    const QString pdf = QDir::current().filePath(QStringLiteral("envanter.pdf"));
    {
        CancelFromTheProgress user;
        // The scripted prompt answers the next save dialog with this path.
        testPrompt().setNextFileName(pdf);
        part<QPushButton>(&preview, QStringLiteral("pdfButton"))->click();
        // The work is over once click() returns, so these values are final.
        EXPECT_EQ(user.lastPage, 2);
        EXPECT_EQ(user.cancelText, QStringLiteral("İptal"));
        // The label recorded at the press still shows page 1 of the total, since the stop came at
        // page 2.
        EXPECT_EQ(user.label, QStringLiteral("PDF kaydediliyor...\nSayfa 1 / %1").arg(pageCount));
        EXPECT_EQ(part<QLabel>(&preview, QStringLiteral("durumLabel"))->text(),
                  QStringLiteral("PDF kaydı iptal edildi."));
    }
    EXPECT_FALSE(QFile::exists(pdf));
    // Nothing named like the report may remain, temporaries included.
    EXPECT_TRUE(folderEntries(QDir::currentPath()).filter(QStringLiteral("envanter")).isEmpty());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    EXPECT_TRUE(preview.isVisible());

    // Not cancelled, the file comes whole; the preview shows the pages it keeps packed one at a time.
    testPrompt().setNextFileName(pdf);
    // Not cancelled this time, so the save runs to the end and the file must exist.
    part<QPushButton>(&preview, QStringLiteral("pdfButton"))->click();
    EXPECT_TRUE(QFile::exists(pdf));
    // Jumps to the last page, whose texts include the grand total.
    part<QPushButton>(&preview, QStringLiteral("sonSayfaButton"))->click();
    EXPECT_TRUE(preview.shownPage().texts().contains(QStringLiteral("GENEL TOPLAM :")));
}

// A print job cannot be taken back once its painting has begun: the progress follows it with no "İptal", and a
// close of the preview meanwhile waits for the whole job.
TEST(LongReport, ThePreviewsPrintShowsItsProgressWithoutCancel)
{
    FakePrinterSink sink({QStringLiteral("Lazer")});
    ReportPages pages;
    QString error;
    ASSERT_TRUE(layoutReport(inventoryReport(), inventoryData(200), reportMoment(), &pages, &error));
    ReportPreview preview(pages, QStringLiteral("Lazer"));
    preview.show();
    CancelFromTheProgress user;
    bool closedMeanwhile = false;
    // Called for each page printed; at page 1 it waits 450 ms, processing events, before page 2
    // reads the progress dialog.
    ReportWork::setPageObserverForTests([&](int page) {
        if (page == 1)
            QTest::qWait(450);
        if (page == 2) {
            if (QProgressDialog* progress = shownReportProgress()) {
                user.label = progress->labelText();
                // Any QPushButton under the progress counts as a cancel button; none is expected.
                user.cancelText = progress->findChild<QPushButton*>() ? QStringLiteral("İptal") : QString();
            }
            // Closes the preview mid-job; closedMeanwhile is true only if it hid at once.
            preview.close();
            closedMeanwhile = !preview.isVisible();
        }
        user.lastPage = page;
    });
    part<QPushButton>(&preview, QStringLiteral("yazdirButton"))->click();
    // The job reached the last page despite the close.
    EXPECT_EQ(user.lastPage, pages.count());
    EXPECT_EQ(user.label, QStringLiteral("Yazdırılıyor...\nSayfa 1 / %1").arg(pages.count()));
    EXPECT_TRUE(user.cancelText.isEmpty());
    EXPECT_FALSE(closedMeanwhile);
    // Exactly one job, carrying every page.
    ASSERT_EQ(sink.jobs.size(), 1);
    EXPECT_EQ(sink.jobs.first().document.pages.size(), pages.count());
    // Lets the close that was held back during the job run.
    QTest::qWait(10);
    EXPECT_FALSE(preview.isVisible()); // the close asked meanwhile, once the job was done
}
