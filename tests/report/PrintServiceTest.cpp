#include "ReportTestSupport.h"

#include "report/BuiltinReports.h"
#include "report/ReportPainter.h"
#include "report/ui/PrinterSink.h"
#include "report/ui/ReportPreview.h"
#include "support/TestEnvironment.h"
#include "support/TestPrintService.h"
#include "support/WindowDriver.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

ReportPages labels()
{
    return ReportPages(twoLabels());
}

// The size of a PDF's first page in points, as pdfinfo reads it; empty when it is no PDF.
QSizeF pdfPageSize(const QByteArray& pdf)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sayfa.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"))
                                             .match(runTool(QStringLiteral("pdfinfo"), {path}));
    return size.hasMatch() ? QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) : QSizeF();
}

QSizeF points(const QSizeF& millimetres)
{
    return millimetres / 25.4 * 72;
}

// A report of one page of width × height millimetres, its title at the top left.
ReportDocument onePageReport(double width = 210, double height = 297)
{
    ReportTemplate report;
    report.page.width = width;
    report.page.height = height;
    report.bands.append(reportBand(ReportBand::Kind::ReportTitle, QStringLiteral("ReportTitle1"), 10,
                                   {reportText({0, 0, 100, 6}, QStringLiteral("GÜN SONU RAPORU"), 13)}));
    return laidOut(report, ReportData());
}

ReportDocument a4Report()
{
    return onePageReport();
}

// The first page's words of a PDF, where they are printed (points from the page's top-left corner).
QList<PlacedPdfWord> firstPageWords(const QByteArray& pdf)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sayfa.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    QList<PlacedPdfWord> words = pdfWordPlaces(path);
    words.removeIf([](const PlacedPdfWord& word) { return word.page != 1; });
    return words;
}

// A print service of the test's own, with a queue for each state a shop's desktop can put one in.
class PrintServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.started()) << m_service.failure().toStdString();
        ASSERT_TRUE(m_service.addPrinter(QStringLiteral("Alir"))) << m_service.failure().toStdString();
        ASSERT_TRUE(m_service.addPrinter(QStringLiteral("Reddeder")));
        ASSERT_TRUE(m_service.addPrinter(QStringLiteral("Duraklatilmis")));
        ASSERT_TRUE(m_service.addPrinter(QStringLiteral("Varsayilan"), true));
        ASSERT_TRUE(m_service.rejectJobs(QStringLiteral("Reddeder")));
        ASSERT_TRUE(m_service.pause(QStringLiteral("Duraklatilmis")));
    }
    void TearDown() override { setPrintServiceBoundForTests(0); }

    // Prints as a progress does, counting the times the window was let answer meanwhile.
    PrintAnswer print(const QString& printer, int* answered = nullptr)
    {
        int calls = 0;
        const PrintAnswer answer = m_sink.print(labels(), printer, [&](int) { return ++calls > 0; });
        if (answered)
            *answered = calls;
        return answer;
    }

    QString documentText(int job)
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("is.pdf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(m_service.jobDocument(job)) < 0)
            return {};
        file.close();
        return pdfText(path);
    }

    TestPrintService m_service;
    SystemPrinterSink m_sink;
};

} // namespace

TEST_F(PrintServiceTest, TheProgramTellsWhatTheServiceAnsweredForTheJob)
{
    const QRegularExpression taken(QStringLiteral("^Yazıcıya gönderildi\\. İş numarası: (\\d+)\\.(.*)$"));
    struct Case
    {
        const char* printer;
        PrintAnswer::Kind kind;
        const char* said; // the whole message, or for a job taken what follows its number
    };
    const Case cases[] = {
        {"Alir", PrintAnswer::Kind::Taken, ""},
        {"Default", PrintAnswer::Kind::Taken, ""},
        {"Duraklatilmis", PrintAnswer::Kind::Taken,
         " Yazıcı duraklatılmış; iş, yazıcı yeniden başlatılınca basılacak."},
        {"Reddeder", PrintAnswer::Kind::Refused,
         "\"Reddeder\" yazıcısı işi almadı: yazıcı şu anda iş kabul etmiyor (server-error-not-accepting-jobs). "
         "Yazdırılamadı."},
        {"Olmayan", PrintAnswer::Kind::NoPrinter, "\"Olmayan\" adlı yazıcı bulunamadı. Yazdırılamadı."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        const PrintAnswer answer = print(QString::fromLatin1(c.printer));
        EXPECT_EQ(answer.kind, c.kind);
        if (c.kind != PrintAnswer::Kind::Taken) {
            EXPECT_EQ(answer.message, QString::fromUtf8(c.said));
            EXPECT_FALSE(answer.message.contains(QStringLiteral("gönderildi")));
            continue;
        }
        const QRegularExpressionMatch match = taken.match(answer.message);
        ASSERT_TRUE(match.hasMatch()) << answer.message.toStdString();
        EXPECT_EQ(match.captured(1).toInt(), answer.jobId);
        EXPECT_EQ(match.captured(2), QString::fromUtf8(c.said));
        // The service holds the pages the program painted, both labels.
        const QString text = documentText(answer.jobId);
        EXPECT_TRUE(text.contains(QStringLiteral("72000001")) && text.contains(QStringLiteral("72000002")))
            << text.toStdString();
    }
    // The paused queue keeps its job to print later; the refused one was never a job.
    const QString jobs = m_service.jobList();
    EXPECT_TRUE(jobs.contains(QStringLiteral("Duraklatilmis-"))) << jobs.toStdString();
    EXPECT_FALSE(jobs.contains(QStringLiteral("Reddeder-"))) << jobs.toStdString();
}

TEST_F(PrintServiceTest, AStoppedServiceIsToldAtOnce)
{
    // A bound the test would notice: a stopped service is told long before it.
    setPrintServiceBoundForTests(600'000);
    m_service.stop();
    EXPECT_EQ(print(QStringLiteral("Alir")).message, QStringLiteral("\"Alir\" adlı yazıcı bulunamadı. Yazdırılamadı."));
    const std::shared_ptr<PendingPrinterList> none = m_sink.listPrinters();
    ASSERT_TRUE(none->waitFor(600'000));
    EXPECT_TRUE(none->answer()->answered);
    EXPECT_TRUE(none->answer()->names.isEmpty());
}

TEST_F(PrintServiceTest, AFrozenServiceIsNotWaitedOnPastTheBound)
{
    setPrintServiceBoundForTests(1'500);
    m_service.freeze();
    int answered = 0;
    const PrintAnswer answer = print(QStringLiteral("Alir"), &answered);
    EXPECT_EQ(answer.kind, PrintAnswer::Kind::NoAnswer);
    EXPECT_EQ(answer.message, QStringLiteral("Yazıcı hizmeti yanıt vermiyor; \"Alir\" yazıcısına yazdırılamadı."));
    // The window was let answer while the service was waited on, not only page by page.
    EXPECT_GT(answered, labels().count());

    const std::shared_ptr<PendingPrinterList> list = m_sink.listPrinters();
    EXPECT_FALSE(list->answer().has_value());
    ASSERT_TRUE(list->waitFor(60'000));
    EXPECT_FALSE(list->answer()->answered);
    EXPECT_EQ(list->answer()->error, QStringLiteral("Yazıcı hizmeti yanıt vermiyor; yazıcılar listelenemedi."));

    // Woken, the service answers the next job and lists its printers.
    m_service.thaw();
    setPrintServiceBoundForTests(0);
    EXPECT_TRUE(print(QStringLiteral("Alir")).taken());
    const std::shared_ptr<PendingPrinterList> printers = m_sink.listPrinters();
    ASSERT_TRUE(printers->waitFor(60'000));
    EXPECT_EQ(printers->answer()->names, (QStringList{QStringLiteral("Alir"), QStringLiteral("Duraklatilmis"),
                                                      QStringLiteral("Reddeder"), QStringLiteral("Varsayilan")}));
}

TEST_F(PrintServiceTest, PreviewSaysSentOnlyForAJobTheServiceTook)
{
    {
        ReportPreview preview(labels(), QStringLiteral("Reddeder"));
        EXPECT_FALSE(preview.printReport());
        EXPECT_TRUE(preview.statusText().contains(QStringLiteral("iş kabul etmiyor")))
            << preview.statusText().toStdString();
        EXPECT_EQ(testPrompt().texts(), QStringList{preview.statusText()});
    }
    ReportPreview preview(labels(), QStringLiteral("Alir"));
    EXPECT_TRUE(preview.printReport());
    EXPECT_TRUE(preview.statusText().startsWith(QStringLiteral("Yazıcıya gönderildi. İş numarası: ")))
        << preview.statusText().toStdString();
}

TEST(PrintServicePaper, EachJobAsksForThePaperOfItsPrintout)
{
    TestPrintService service;
    ASSERT_TRUE(service.started()) << service.failure().toStdString();
    ASSERT_TRUE(service.addPrinter(QStringLiteral("A4Kagit"), false,
                                   {QStringLiteral("-o"), QStringLiteral("media-default=iso_a4_210x297mm")}))
        << service.failure().toStdString();
    ASSERT_TRUE(service.addRollPrinter(QStringLiteral("Rulo"))) << service.failure().toStdString();

    // The receipt is as long as its content: its own size is named to the hundredth of a millimetre.
    const ReportDocument receipt = laidOut(receiptReport(), sampleReceiptData("0", "48.25"));
    const QSizeF receiptSize = receipt.pages.first().size;
    const QString receiptLength = QString::number(receiptSize.height(), 'f', 2).remove(QRegularExpression(R"(\.?0+$)"));
    const QString receiptMedia = QStringLiteral("custom_58x%1mm_58x%1mm").arg(receiptLength);
    const QString notOnRoll =
        QStringLiteral(" Yazıcıda 210 × 297 mm kağıt tanımlı değil; iş, yazıcının varsayılan kağıdına basılacak.");
    struct Case
    {
        const char* printer;
        const char* printout;
        ReportDocument document;
        QString media;  // the job's, as the service keeps it
        QString said;   // what follows the job's number in the answer
        QSizeF printed; // the page the roll printer got after the service's filter, in millimetres
    };
    const Case cases[] = {
        // A raw queue passes the PDF on as it is: the job names its size for whatever lies behind the queue.
        {"A4Kagit", "receipt", receipt, receiptMedia, {}, {}},
        {"A4Kagit", "label", twoLabels(), QStringLiteral("custom_78x38mm_78x38mm"), {}, {}},
        {"A4Kagit", "A4 report", a4Report(), QStringLiteral("iso_a4_210x297mm"), {}, {}},
        // The roll printer's driver: the receipt as long as it is, the label on the driver's own label, and an A4
        // page, which it has not, on its default paper, as the answer says.
        {"Rulo", "receipt", receipt, receiptMedia, {}, receiptSize},
        {"Rulo", "label", twoLabels(), QStringLiteral("custom_77.96x38.1mm_77.96x38.1mm"), {}, {77.96, 38.1}},
        {"Rulo", "A4 report", a4Report(), QStringLiteral("iso_a4_210x297mm"), notOnRoll, {58, 210}},
    };
    SystemPrinterSink sink;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.printer) + " " + c.printout);
        const PrintAnswer answer = sink.print(ReportPages(c.document), QString::fromLatin1(c.printer), {});
        ASSERT_TRUE(answer.taken()) << answer.message.toStdString();
        EXPECT_EQ(answer.message.toStdString(),
                  (QStringLiteral("Yazıcıya gönderildi. İş numarası: %1.").arg(answer.jobId) + c.said).toStdString());
        EXPECT_EQ(service.jobAttribute(answer.jobId, "media").join(QLatin1Char('|')).toStdString(),
                  c.media.toStdString());
        // The document the service keeps has the printout's own page, to the whole point.
        const QSizeF spooled = pdfPageSize(service.jobDocument(answer.jobId));
        const QSizeF own = points(c.document.pages.first().size);
        EXPECT_NEAR(spooled.width(), own.width(), 0.5);
        EXPECT_NEAR(spooled.height(), own.height(), 0.5);
        if (c.printed.isEmpty())
            continue;
        ASSERT_TRUE(service.waitUntilDone(answer.jobId));
        // 9: completed, the driver's filter done.
        EXPECT_EQ(service.jobAttribute(answer.jobId, "job-state"), QStringList{QStringLiteral("9")});
        const QSizeF printed = pdfPageSize(service.printedOutput(QString::fromLatin1(c.printer)));
        EXPECT_NEAR(printed.width(), points(c.printed).width(), 0.5);
        EXPECT_NEAR(printed.height(), points(c.printed).height(), 0.5);
    }
}

TEST(PrintServiceRefusal, ADocumentRefusedAfterItsJobWasMadeIsToldAsNotPrinted)
{
    // The service takes requests up to 4 KB: the job's creation, not the labels' document.
    constexpr qint64 limit = 4 * 1024;
    TestPrintService service(limit);
    ASSERT_TRUE(service.started()) << service.failure().toStdString();
    ASSERT_TRUE(service.addPrinter(QStringLiteral("Alir"))) << service.failure().toStdString();
    QByteArray pdf;
    ASSERT_TRUE(paintReportPdf(labels(), &pdf, nullptr));
    ASSERT_GT(pdf.size(), limit);

    ReportPreview preview(labels(), QStringLiteral("Alir"));
    click(&preview, QStringLiteral("yazdirButton"));
    const QString said =
        QStringLiteral("\"Alir\" yazıcısı işi almadı: iş, yazıcı hizmetinin kabul ettiği boyutu aşıyor "
                       "(client-error-request-value-too-long). Yazdırılamadı.");
    EXPECT_EQ(preview.statusText().toStdString(), said.toStdString());
    EXPECT_EQ(testPrompt().texts().join(QLatin1Char('|')).toStdString(), said.toStdString());
    // The job the service made for it was cancelled (7): it does not wait there for a document that never comes.
    EXPECT_EQ(service.jobAttribute(1, "job-state"), QStringList{QStringLiteral("7")})
        << service.jobList().toStdString();
}

TEST(PrintServicePaper, AJobTakesTheQueuesNearestSizeElseItsOwn)
{
    const QStringList roll{QStringLiteral("custom_57x210mm_57x210mm"), QStringLiteral("custom_58.5x210mm_58.5x210mm"),
                           QStringLiteral("custom_min_25x25mm"), QStringLiteral("custom_max_80x3000mm")};
    struct Case
    {
        const char* name;
        QSizeF size;
        QStringList queue;
        const char* media;
        bool offered;
    };
    const Case cases[] = {
        {"a queue naming no size", {58, 183.5}, {}, "custom_58x183.5mm_58x183.5mm", true},
        {"a standard size by its own name", {210, 297}, {}, "iso_a4_210x297mm", true},
        {"the nearest of two within 1,76 mm", {58, 210}, roll, "custom_58.5x210mm_58.5x210mm", true},
        {"the queue's size to its measure",
         {209.9, 297.04},
         {QStringLiteral("iso_a4_210x297mm")},
         "iso_a4_210x297mm",
         true},
        {"a roll's custom size", {58, 183.5}, roll, "custom_58x183.5mm_58x183.5mm", true},
        {"just out of the tolerance, shorter: the size of its width that holds it",
         {58, 208.2},
         {QStringLiteral("custom_58x210mm_58x210mm")},
         "custom_58x210mm_58x210mm",
         true},
        {"just out of the tolerance, longer",
         {58, 211.8},
         {QStringLiteral("custom_58x210mm_58x210mm")},
         "custom_58x211.8mm_58x211.8mm",
         false},
        {"wider than the roll", {90, 150}, roll, "custom_90x150mm_90x150mm", false},
        {"longer than the roll", {58, 3000.5}, roll, "custom_58x3000.5mm_58x3000.5mm", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const printservice::JobPaper paper = printservice::jobPaper(c.size, c.queue);
        EXPECT_EQ(paper.media.toStdString(), c.media);
        EXPECT_EQ(paper.offered, c.offered);
    }
}

// Drivers that list fixed sizes only, as roll and label printers' drivers do, and an office printer's: each printout
// asks for the driver's size that takes it, and the page the driver got is that paper, the printout turned on it where
// the driver lists it turned.
TEST(PrintServicePaper, ADriverOfFixedSizesGetsItsOwnSizeForThePrintout)
{
    TestPrintService service;
    ASSERT_TRUE(service.started()) << service.failure().toStdString();
    for (const auto& [queue, driver] :
         {std::pair{"SabitRulo", "fixed-roll-printer.ppd"}, std::pair{"Etiket", "label-printer.ppd"},
          std::pair{"A4Ofis", "a4-printer.ppd"}})
        ASSERT_TRUE(service.addDriverPrinter(QString::fromLatin1(queue), QString::fromLatin1(driver)))
            << service.failure().toStdString();

    const ReportDocument receipt = laidOut(receiptReport(), sampleReceiptData("0", "48.25"));
    ASSERT_LT(receipt.pages.first().size.height(), 190);
    struct Case
    {
        const char* printer;
        const char* printout;
        ReportDocument document;
        const char* media;  // the job's, as the service keeps it
        const char* said;   // what follows the job's number in the answer
        QSizeF printed;     // the page the driver got, in millimetres
        bool turned;        // the printout turned on it
        bool atTop = false; // on a longer paper, at its top where the roll starts
    };
    const Case cases[] = {
        // Fixed lengths: the receipt at the top of the 58 mm roll's page, not in the middle of the default 80 mm one.
        {"SabitRulo", "58 mm receipt", receipt, "custom_58x200mm_58x200mm", "", {58, 200}, false, true},
        {"SabitRulo", "80 mm slip", onePageReport(80, 120), "custom_80x200mm_80x200mm", "", {80, 200}, false, true},
        // Nothing of its width: the default paper (the service's filter shrinks the page to it), as the answer says,
        // in the shop's figures.
        {"SabitRulo",
         "100,5 mm page",
         onePageReport(100.5, 150.25),
         "om_small-photo_100x150mm",
         " Yazıcıda 100,5 × 150,25 mm kağıt tanımlı değil; iş, yazıcının varsayılan kağıdına basılacak.",
         {80, 200},
         false},
        // The label, 2 mm narrower than the 80 mm roll: not its size either; the filter turns it onto the default.
        {"SabitRulo",
         "78 × 38 mm label",
         twoLabels(),
         "custom_78x38mm_78x38mm",
         " Yazıcıda 78 × 38 mm kağıt tanımlı değil; iş, yazıcının varsayılan kağıdına basılacak.",
         {80, 200},
         true},
        // The label on the driver's label as it runs through, turned.
        {"Etiket", "78 × 38 mm label", twoLabels(), "custom_38x78mm_38x78mm", "", {38, 78}, true},
        // A landscape report on the office printer's A4, turned.
        {"A4Ofis", "A4 landscape report", onePageReport(297, 210), "iso_a4_210x297mm", "", {210, 297}, true},
        {"A4Ofis", "A4 report", a4Report(), "iso_a4_210x297mm", "", {210, 297}, false},
    };
    SystemPrinterSink sink;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.printer) + " " + c.printout);
        const PrintAnswer answer = sink.print(ReportPages(c.document), QString::fromLatin1(c.printer), {});
        ASSERT_TRUE(answer.taken()) << answer.message.toStdString();
        EXPECT_EQ(
            answer.message.toStdString(),
            (QStringLiteral("Yazıcıya gönderildi. İş numarası: %1.").arg(answer.jobId) + QString::fromUtf8(c.said))
                .toStdString());
        EXPECT_EQ(service.jobAttribute(answer.jobId, "media").join(QLatin1Char('|')).toStdString(), c.media);
        ASSERT_TRUE(service.waitUntilDone(answer.jobId));
        EXPECT_EQ(service.jobAttribute(answer.jobId, "job-state"), QStringList{QStringLiteral("9")});
        const QByteArray printed = service.printedOutput(QString::fromLatin1(c.printer));
        if (const QString keep = qEnvironmentVariable("KARVEN_KEEP_PRINTS"); !keep.isEmpty()) {
            QDir().mkpath(keep);
            QFile file(QDir(keep).filePath(QStringLiteral("%1 %2.pdf").arg(QLatin1String(c.printer), c.printout)));
            if (file.open(QIODevice::WriteOnly))
                file.write(printed);
        }
        const QSizeF page = pdfPageSize(printed);
        EXPECT_NEAR(page.width(), points(c.printed).width(), 0.5);
        EXPECT_NEAR(page.height(), points(c.printed).height(), 0.5);
        // The printout's words whole on the page, and running across it, or along it where it is turned.
        const QList<PlacedPdfWord> words = firstPageWords(printed);
        ASSERT_FALSE(words.isEmpty());
        for (const PlacedPdfWord& word : words) {
            SCOPED_TRACE(word.text.toStdString());
            EXPECT_TRUE(QRectF(QPointF(0, 0), page).adjusted(-0.5, -0.5, 0.5, 0.5).contains(word.box));
            if (word.text.size() > 4) {
                EXPECT_EQ(word.box.height() > word.box.width(), c.turned);
            }
            if (c.atTop) {
                EXPECT_LE(word.box.bottom(), points(c.document.pages.first().size).height());
            }
        }
    }
}

// Each driver's list as the service gives it ("media-supported"), and the paper a printout asks on it.
TEST(PrintServicePaper, APrintoutTakesTheListedSizeOfItsWidthThatHoldsIt)
{
    const QStringList fixedRoll{QStringLiteral("custom_58x200mm_58x200mm"), QStringLiteral("custom_80x200mm_80x200mm")};
    const QStringList roll80{QStringLiteral("custom_80x200mm_80x200mm")};
    const QStringList printable48{QStringLiteral("custom_48x3276mm_48x3276mm")};
    const QStringList turnedLabel{QStringLiteral("custom_38x78mm_38x78mm")};
    const QStringList bothLabels{QStringLiteral("custom_38x78mm_38x78mm"), QStringLiteral("custom_78x38mm_78x38mm")};
    const QStringList office{QStringLiteral("iso_a4_210x297mm"), QStringLiteral("iso_a5_148x210mm"),
                             QStringLiteral("na_letter_8.5x11in")};
    const QStringList officeCustom =
        office + QStringList{QStringLiteral("custom_min_76.2x127mm"), QStringLiteral("custom_max_320x1200mm")};
    const QStringList ippRoll{QStringLiteral("custom_58x210mm_58x210mm"), QStringLiteral("roll_min_25x25mm"),
                              QStringLiteral("roll_max_80x3000mm")};
    const QStringList ippRollOnly{QStringLiteral("roll_min_25x25mm"), QStringLiteral("roll_max_80x3000mm")};
    const QStringList twoRolls{QStringLiteral("roll_min_25x25mm"), QStringLiteral("roll_max_58x3000mm"),
                               QStringLiteral("roll_min_60x25mm"), QStringLiteral("roll_max_112x3000mm"),
                               QStringLiteral("custom_58x210mm_58x210mm")};
    struct Case
    {
        const char* driver;
        QSizeF size;
        QStringList queue;
        const char* media;
        bool offered;
        bool atTop = false; // a longer paper: the page at its top
    };
    const Case cases[] = {
        {"fixed-length roll: the 58 mm receipt on its 58 × 200 mm",
         {58, 81.46},
         fixedRoll,
         "custom_58x200mm_58x200mm",
         true,
         true},
        {"fixed-length roll: the 80 mm slip on its 80 × 200 mm",
         {80, 120},
         fixedRoll,
         "custom_80x200mm_80x200mm",
         true,
         true},
        {"fixed-length roll: a 57 mm receipt within the tolerance of 58",
         {57, 100},
         fixedRoll,
         "custom_58x200mm_58x200mm",
         true,
         true},
        {"fixed-length roll: a receipt as long as its page", {58, 200}, fixedRoll, "custom_58x200mm_58x200mm", true},
        {"fixed-length roll: a receipt longer than its pages", {58, 250}, fixedRoll, "custom_58x250mm_58x250mm", false},
        {"fixed-length roll: the 78 mm label, 2 mm off its 80", {78, 38}, fixedRoll, "custom_78x38mm_78x38mm", false},
        {"80 mm roll only: a 58 mm receipt as long as the roll is wide is not turned on it",
         {58, 80.5},
         roll80,
         "custom_58x80.5mm_58x80.5mm",
         false},
        {"58 mm roll listing its 48 mm printable width: nothing of the receipt's",
         {58, 81.46},
         printable48,
         "custom_58x81.46mm_58x81.46mm",
         false},
        {"label driver listing its label turned", {78, 38}, turnedLabel, "custom_38x78mm_38x78mm", true},
        {"label driver listing its label turned: within the tolerance",
         {77.96, 38.1},
         turnedLabel,
         "custom_38x78mm_38x78mm",
         true},
        {"label driver listing both ways: the label as it stands",
         {78, 38},
         bothLabels,
         "custom_78x38mm_78x38mm",
         true},
        {"label driver: a label of another length", {78, 50}, turnedLabel, "custom_78x50mm_78x50mm", false},
        {"office driver: an A4 report", {210, 297}, office, "iso_a4_210x297mm", true},
        {"office driver: an A4 landscape report on A4", {297, 210}, office, "iso_a4_210x297mm", true},
        {"office driver: an A5 landscape page on A5", {210, 148}, office, "iso_a5_148x210mm", true},
        {"office driver: Letter landscape by its inches", {279.4, 215.9}, office, "na_letter_8.5x11in", true},
        {"office driver: a receipt, of no width it lists", {58, 81.46}, office, "custom_58x81.46mm_58x81.46mm", false},
        {"office driver taking custom sizes: A4 landscape still on A4",
         {297, 210},
         officeCustom,
         "iso_a4_210x297mm",
         true},
        {"office driver taking custom sizes: a page of its own",
         {100, 180},
         officeCustom,
         "custom_100x180mm_100x180mm",
         true},
        {"IPP roll: an 80 mm printout on a roll up to 80 mm", {80, 120}, ippRoll, "custom_80x120mm_80x120mm", true},
        {"IPP roll: a receipt as long as it is, not the listed 210 mm",
         {58, 183.5},
         ippRoll,
         "custom_58x183.5mm_58x183.5mm",
         true},
        {"IPP roll naming only its range", {72, 130}, ippRollOnly, "custom_72x130mm_72x130mm", true},
        {"IPP roll naming only its range: wider than the roll",
         {90, 150},
         ippRollOnly,
         "custom_90x150mm_90x150mm",
         false},
        {"IPP roll: wider than the roll", {90, 150}, ippRoll, "custom_90x150mm_90x150mm", false},
        {"IPP roll: longer than the roll and its listed size",
         {58, 3000.5},
         ippRoll,
         "custom_58x3000.5mm_58x3000.5mm",
         false},
        {"two IPP rolls: the wide one", {80, 100}, twoRolls, "custom_80x100mm_80x100mm", true},
        {"two IPP rolls: between them", {59, 100}, twoRolls, "custom_58x210mm_58x210mm", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        const printservice::JobPaper paper = printservice::jobPaper(c.size, c.queue);
        EXPECT_EQ(paper.media.toStdString(), c.media);
        EXPECT_EQ(paper.offered, c.offered);
        EXPECT_EQ(paper.atTop, c.atTop);
    }
}
