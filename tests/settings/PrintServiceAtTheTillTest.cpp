// The till and AYARLAR against a print service of the test's own: neither waits on it, and the cashier hears what it
// answered for the receipt.
#include "settings/UnitUreticiBilgileriD.h"

#include "platform/ScreenMetrics.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"
#include "report/ui/PrinterSink.h"
#include "sale/SaleNoticeBar.h"
#include "sale/SalePayment.h"
#include "sale/UnitUrunSatis.h"
#include "sale/logic/ReceiptModes.h"
#include "support/TestEnvironment.h"
#include "support/TestPrintService.h"
#include "support/WindowDriver.h"
#include "support/db/TestDatabase.h"
#include "users/logic/Session.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace karven;
using namespace karven::test;

namespace {

// The program's receipt output, keeping each job handed to the print service for the test to wait on.
class KeptReceipts final : public ReceiptOutput
{
public:
    std::shared_ptr<PendingPrint> print(const ReportPages& pages, const QString& printer) override
    {
        jobs.append(ReceiptOutput::print(pages, printer));
        return jobs.last();
    }
    QList<std::shared_ptr<PendingPrint>> jobs;
};

class PrintServiceAtTheTillTest : public ::testing::Test
{
protected:
    explicit PrintServiceAtTheTillTest(qint64 maxRequestBytes = 0) : m_service(maxRequestBytes) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_database.error().isEmpty());
        ASSERT_TRUE(m_service.started()) << m_service.failure().toStdString();
        ASSERT_TRUE(m_service.addPrinter(QStringLiteral("Fis58"))) << m_service.failure().toStdString();
        ASSERT_TRUE(m_service.addPrinter(QStringLiteral("Etiket")));
        ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
        ASSERT_TRUE(receiptModeSetting(PaymentType::Nakit).set(QStringLiteral("1")));
        ASSERT_TRUE(settings::FisYazicisi.set(QStringLiteral("Fis58")));
        m_database.exec(QStringLiteral("INSERT INTO Urunler (UrunAdi, SeriNumarasi, BirimSatisFiyati, "
                                       "StoktakiBirimMiktari) VALUES ('EKMEK', '8690001', 125000, 1000000)"));
        m_screen = std::make_unique<TFormUrunSatis>(m_database.db(), m_session);
        m_screen->setGeometry(0, 0, 1366, 768);
        m_screen->show();
        SalePayment::setOutput(&m_receipts);
    }

    void TearDown() override
    {
        SalePayment::setOutput(nullptr);
        m_screen.reset();
        flushDeletes();
        ScreenMetrics::resetForTesting();
        setPrintServiceBoundForTests(0);
    }

    void scanBread()
    {
        auto* barcode = part<QLineEdit>(m_screen.get(), "seriNumarasi");
        typeInto(barcode, QStringLiteral("8690001"));
        QTest::keyClick(barcode, Qt::Key_Return);
    }

    // A cash sale of one bread: the click returns once the sale is posted.
    void sellForCash()
    {
        scanBread();
        QTest::mouseClick(part<QWidget>(m_screen.get(), "NakitSatis"), Qt::LeftButton);
    }

    // Runs the window's event loop until the cashier is told something (on the sale screen's notice, or in a box),
    // counting the timer's ticks it delivered meanwhile. The limit is only a guard for a broken program: the bound
    // ends the wait long before.
    int ticksUntilTold()
    {
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(20);
        const QDeadlineTimer guard(120'000);
        while (news().isEmpty() && testPrompt().shown().isEmpty() && !guard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return ticks;
    }

    // What the sale screen's notice tells, oldest first.
    QStringList news() const { return part<SaleNoticeBar>(m_screen.get(), "SaleNoticeBar")->waiting(); }

    // The news of the first sale's receipt: its number, the time it was paid, its amount and why.
    static QRegularExpression receiptNews(const QString& why)
    {
        return QRegularExpression(
            QStringLiteral("^Fiş No 1, saat \\d\\d:\\d\\d, tutar 12,50: Satış kaydedildi, ancak fiş "
                           "yazdırılamadı\\. %1$")
                .arg(QRegularExpression::escape(why)));
    }

    int count(const char* table) const
    {
        return m_database.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
    }

    TestPrintService m_service;
    KeptReceipts m_receipts;
    TestDatabase m_database;
    Session m_session;
    std::unique_ptr<TFormUrunSatis> m_screen;
};

// A service that takes a job's creation but no document over 4 KB, as a receipt's is.
class PrintServiceWithARequestLimitAtTheTillTest : public PrintServiceAtTheTillTest
{
protected:
    PrintServiceWithARequestLimitAtTheTillTest() : PrintServiceAtTheTillTest(4 * 1024) {}
};

} // namespace

TEST_F(PrintServiceAtTheTillTest, AFrozenServiceLeavesTheTillFreeAndTheCashierIsToldOnce)
{
    setPrintServiceBoundForTests(2'000);
    m_service.freeze();
    sellForCash();
    // Posted, the cart emptied and nothing said yet: the service has not answered.
    EXPECT_EQ(count("Satislar"), 1);
    EXPECT_EQ(count("GeciciSatilanUrunler"), 0);
    EXPECT_TRUE(testPrompt().shown().isEmpty()) << testPrompt().texts().join(" | ").toStdString();
    EXPECT_TRUE(news().isEmpty()) << news().join(" | ").toStdString();
    // The next customer's bread goes into the cart while the receipt waits on the service.
    scanBread();
    EXPECT_EQ(count("GeciciSatilanUrunler"), 1);

    EXPECT_GT(ticksUntilTold(), 0);
    EXPECT_TRUE(testPrompt().texts().isEmpty()) << testPrompt().texts().join(" | ").toStdString();
    ASSERT_EQ(news().size(), 1);
    EXPECT_TRUE(news().first().contains(
        receiptNews(QStringLiteral("Yazıcı hizmeti yanıt vermiyor; \"Fis58\" yazıcısına yazdırılamadı."))))
        << news().first().toStdString();
    EXPECT_EQ(count("Satislar"), 1);
    EXPECT_EQ(count("GeciciSatilanUrunler"), 1);
    m_service.thaw();
}

TEST_F(PrintServiceAtTheTillTest, AReceiptTheServiceRefusesIsToldWithItsReason)
{
    ASSERT_TRUE(m_service.rejectJobs(QStringLiteral("Fis58")));
    sellForCash();
    EXPECT_EQ(count("Satislar"), 1);
    ticksUntilTold();
    EXPECT_TRUE(testPrompt().texts().isEmpty()) << testPrompt().texts().join(" | ").toStdString();
    ASSERT_EQ(news().size(), 1);
    EXPECT_TRUE(news().first().contains(
        receiptNews(QStringLiteral("\"Fis58\" yazıcısı işi almadı: yazıcı şu anda iş kabul etmiyor "
                                   "(server-error-not-accepting-jobs). Yazdırılamadı."))))
        << news().first().toStdString();
}

TEST_F(PrintServiceWithARequestLimitAtTheTillTest, AReceiptWhoseDocumentTheServiceRefusesIsToldWithItsReason)
{
    sellForCash();
    EXPECT_EQ(count("Satislar"), 1);
    ticksUntilTold();
    EXPECT_TRUE(testPrompt().texts().isEmpty()) << testPrompt().texts().join(" | ").toStdString();
    ASSERT_EQ(news().size(), 1);
    EXPECT_TRUE(news().first().contains(
        receiptNews(QStringLiteral("\"Fis58\" yazıcısı işi almadı: iş, yazıcı hizmetinin kabul ettiği boyutu aşıyor "
                                   "(client-error-request-value-too-long). Yazdırılamadı."))))
        << news().first().toStdString();
    // The job made for the receipt was cancelled (7): it does not wait at the service for a document.
    ASSERT_EQ(m_receipts.jobs.size(), 1);
    EXPECT_EQ(m_service.jobAttribute(1, "job-state"), QStringList{QStringLiteral("7")})
        << m_service.jobList().toStdString();
}

TEST_F(PrintServiceAtTheTillTest, AReceiptTheServiceTakesIsPrintedWithoutAWord)
{
    sellForCash();
    ASSERT_EQ(m_receipts.jobs.size(), 1);
    const std::shared_ptr<PendingPrint> job = m_receipts.jobs.first();
    while (!job->waitFor(20))
        QCoreApplication::processEvents();
    // What the service answered reaches the till through its event loop; a job taken says nothing.
    QCoreApplication::processEvents();
    ASSERT_TRUE(job->answer()->taken()) << job->answer()->message.toStdString();
    EXPECT_EQ(job->answer()->jobId, 1);
    EXPECT_TRUE(testPrompt().shown().isEmpty()) << testPrompt().texts().join(" | ").toStdString();
    EXPECT_TRUE(news().isEmpty()) << news().join(" | ").toStdString();
    QTemporaryDir folder;
    QFile receipt(folder.filePath(QStringLiteral("fis.pdf")));
    ASSERT_TRUE(receipt.open(QIODevice::WriteOnly));
    receipt.write(m_service.jobDocument(1));
    receipt.close();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {receipt.fileName(), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60'000));
    EXPECT_TRUE(text.readAllStandardOutput().contains("EKMEK"));
    // On the roll's width and as long as the receipt, not on the queue's default paper.
    EXPECT_TRUE(m_service.jobAttribute(1, "media").value(0).startsWith(QStringLiteral("custom_58x")))
        << m_service.jobAttribute(1, "media").join(QLatin1Char('|')).toStdString();
}

TEST_F(PrintServiceAtTheTillTest, AyarlarOpensAtOnceAndListsThePrintersWhenTheServiceAnswers)
{
    ASSERT_TRUE(settings::BarkodYazicisi.set(QStringLiteral("Etiket")));
    m_service.freeze();
    QPointer<TformUreticiBilgileriD> window = TformUreticiBilgileriD::open(m_database.db(), nullptr, {});
    ASSERT_FALSE(window.isNull());
    auto* receipt = part<QComboBox>(window, "ComboBox1");
    auto* label = part<QComboBox>(window, "ComboBox4");
    // The printers in force meanwhile: saving now keeps them.
    EXPECT_EQ(receipt->count(), 1);
    EXPECT_EQ(receipt->currentText(), QStringLiteral("Fis58"));
    EXPECT_EQ(label->currentText(), QStringLiteral("Etiket"));

    m_service.thaw();
    const QDeadlineTimer guard(120'000);
    while (receipt->count() < 2 && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(receipt->count(), 2);
    EXPECT_EQ(label->count(), 2);
    EXPECT_EQ(receipt->currentText(), QStringLiteral("Fis58"));
    EXPECT_EQ(label->currentText(), QStringLiteral("Etiket"));
    window->close();
    flushDeletes();
}
