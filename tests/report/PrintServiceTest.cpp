#include "ReportTestSupport.h"

#include "report/BuiltinReports.h"
#include "report/ui/PrinterSink.h"
#include "report/ui/ReportPreview.h"
#include "support/TestEnvironment.h"
#include "support/TestPrintService.h"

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
