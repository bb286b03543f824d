// What the till hears after the cashier's own action (a receipt the print service did not take, a scale lost) is told
// on the sale screen's notice, never in a box: a scanner types at any moment, and every key it sends reaches the
// barcode box.
#include "SaleScreenFixture.h"

#include "platform/Settings.h"
#include "sale/SaleNoticeBar.h"
#include "sale/logic/ReceiptModes.h"
#include "sale/logic/SaleScreenLayout.h"
#include "support/FakePrinterSink.h"
#include "support/TextFitCheck.h"
#include "support/X11Display.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>

#include <functional>

using namespace karven;
using namespace karven::test;

namespace {

const QString kBread = QStringLiteral("8690001");
const QString kNoAnswer = QStringLiteral("Yazıcı hizmeti yanıt vermiyor; \"Fis58\" yazıcısına yazdırılamadı.");

// The news of a receipt that failed, as the cashier reads it: the sale's number, the time it was paid, the amount and
// why.
QRegularExpression receiptNews(int satisNo, const QString& amount, const QString& why)
{
    return QRegularExpression(QStringLiteral("^Fiş No %1, saat \\d\\d:\\d\\d, tutar %2: Satış kaydedildi, ancak fiş "
                                             "yazdırılamadı\\. %3$")
                                  .arg(satisNo)
                                  .arg(QRegularExpression::escape(amount), QRegularExpression::escape(why)));
}

class SaleScreenNews : public SaleScreenTest
{
protected:
    void SetUp() override
    {
        SaleScreenTest::SetUp();
        addProduct(QStringLiteral("EKMEK"), kBread, 125000);
        exec(QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = 1000000"));
        ASSERT_TRUE(receiptModeSetting(PaymentType::Nakit).set(QStringLiteral("1"))); // printed at once
        ASSERT_TRUE(settings::FisYazicisi.set(QStringLiteral("Fis58")));
        m_printer.holdAnswers = true; // the service answers when the test says
    }

    // Runs the window until done() holds; the limit only guards against a broken program.
    static bool until(const std::function<bool()>& done) { return QTest::qWaitFor(done, 20000); }

    SaleNoticeBar* notices() const { return child<SaleNoticeBar>("SaleNoticeBar"); }
    int lines() const { return scalar("SELECT COUNT(*) FROM GeciciSatilanUrunler").toInt(); }
    QString cartName(int row) const { return child<QTableView>("DBGrid1")->model()->index(row, 1).data().toString(); }

    // A cash sale of one bread scanned into the box: posted, its receipt handed to the print service.
    void sellBreadForCash()
    {
        auto* barcode = child<QLineEdit>("seriNumarasi");
        QTest::keyClicks(barcode, kBread);
        QTest::keyClick(barcode, Qt::Key_Return);
        ASSERT_EQ(lines(), 1);
        press("NakitSatis");
        ASSERT_EQ(lines(), 0);
    }

    // The print service answers the receipt's job, later than the payment.
    void answerReceipt(int job, const PrintAnswer& answer)
    {
        ASSERT_LT(job, m_printer.held.size());
        m_printer.held.at(job)->set(answer);
    }

    FakePrinterSink m_printer{{QStringLiteral("Fis58")}};
};

PrintAnswer refused(const QString& why)
{
    PrintAnswer answer;
    answer.kind = PrintAnswer::Kind::Refused;
    answer.message = why;
    return answer;
}

} // namespace

// At a real keyboard: the answer comes after NAKİT, while the next customer is scanned, and the scanner's keys (digits
// and Enter, through the X server to whatever has the keyboard) land in the barcode box, the product in the cart.
TEST_F(SaleScreenNews, DISABLED_AScanAroundTheLateNewsLandsInTheCartAndTheNewsStaysOnTheScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    TFormUrunSatis& screen = show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    auto* barcode = child<QLineEdit>("seriNumarasi");
    ASSERT_TRUE(until([&] { return QApplication::focusWidget() == barcode; }));
    const auto keys = [](const QString& typed) {
        ASSERT_TRUE(xdotoolDid({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), typed}));
    };
    const auto enter = [] { ASSERT_TRUE(xdotoolDid({QStringLiteral("key"), QStringLiteral("Return")})); };
    const auto told = [&](int count) {
        return until([&] { return notices()->waiting().size() == count || !prompt().shown().isEmpty(); });
    };

    // Two sales paid for; their receipts wait on the print service.
    for (int sale = 0; sale < 2; ++sale) {
        keys(kBread);
        enter();
        ASSERT_TRUE(until([&] { return lines() == 1; }));
        press("NakitSatis");
        ASSERT_EQ(lines(), 0);
    }
    ASSERT_EQ(m_printer.held.size(), 2);
    EXPECT_FALSE(notices()->isVisible());

    // The first receipt's answer comes, and the scanner reads the next product right after it.
    answerReceipt(0, PrintAnswer::noAnswer(QStringLiteral("Fis58")));
    ASSERT_TRUE(told(1));
    keys(kBread);
    enter();
    ASSERT_TRUE(until([&] { return lines() == 1; })) << barcode->text().toStdString();
    EXPECT_EQ(cartName(0), QStringLiteral("EKMEK"));

    // The second one comes in the middle of a scan: the digits before and after it make one barcode.
    keys(kBread.left(3));
    ASSERT_TRUE(until([&] { return barcode->text() == kBread.left(3); }));
    answerReceipt(1, refused(QStringLiteral("\"Fis58\" yazıcısı işi almadı: kağıt bitti. Yazdırılamadı.")));
    ASSERT_TRUE(told(2));
    keys(kBread.mid(3));
    enter();
    ASSERT_TRUE(until([&] { return lines() == 2; })) << barcode->text().toStdString();
    EXPECT_EQ(cartName(0), QStringLiteral("EKMEK"));
    EXPECT_EQ(cartName(1), QStringLiteral("EKMEK"));
    EXPECT_TRUE(barcode->text().isEmpty());

    // No box: the news is on the screen, oldest first, naming each sale and why, and the keyboard stayed in the box.
    EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().texts().join(" | ").toStdString();
    ASSERT_EQ(notices()->waiting().size(), 2);
    EXPECT_TRUE(notices()->isVisible());
    EXPECT_TRUE(notices()->waiting().at(0).contains(receiptNews(1, QStringLiteral("12,50"), kNoAnswer)))
        << notices()->waiting().at(0).toStdString();
    EXPECT_TRUE(
        notices()->waiting().at(1).contains(receiptNews(2, QStringLiteral("12,50"),
                                                        QStringLiteral("\"Fis58\" yazıcısı işi almadı: kağıt bitti. "
                                                                       "Yazdırılamadı."))))
        << notices()->waiting().at(1).toStdString();
    EXPECT_EQ(QApplication::focusWidget(), barcode);
    EXPECT_EQ(focusedX11Window(), quint64(screen.winId()));

    // A touch on the notice puts the first news away; the keyboard stays where the scanner types.
    const QPoint touched = notices()->mapTo(&screen, notices()->rect().center());
    ASSERT_TRUE(xdotoolDid({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(screen.winId()),
                            QString::number(touched.x()), QString::number(touched.y()), QStringLiteral("click"),
                            QStringLiteral("1")}));
    ASSERT_TRUE(until([&] { return notices()->waiting().size() == 1; }));
    EXPECT_TRUE(notices()->fullText().startsWith(QStringLiteral("Fiş No 2,"))) << notices()->fullText().toStdString();
    keys(kBread);
    enter();
    ASSERT_TRUE(until([&] { return lines() == 3; })) << barcode->text().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), barcode);
}

TEST(SaleScreenNewsOnX11, AScanAroundTheLateNewsLandsInTheCartAndTheNewsStaysOnTheScreen)
{
    runDisabledTestOnX11("SaleScreenNews", "AScanAroundTheLateNewsLandsInTheCartAndTheNewsStaysOnTheScreen");
}

TEST_F(SaleScreenNews, LateNewsWaitsOnTheScreenOldestFirstUntilTouchedAndCoversNoControl)
{
    const QString longWhy = QStringLiteral("\"Fis58\" yazıcısı işi almadı: yazıcı şu anda iş kabul etmiyor "
                                           "(server-error-not-accepting-jobs). Yazdırılamadı.");
    int sales = 0;
    for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        TFormUrunSatis& screen = show(size);
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        auto* barcode = child<QLineEdit>("seriNumarasi");
        m_printer.held.clear();
        sellBreadForCash();
        sellBreadForCash();
        answerReceipt(0, PrintAnswer::noAnswer(QStringLiteral("Fis58")));
        answerReceipt(1, refused(longWhy));
        SaleNoticeBar* bar = notices();
        ASSERT_TRUE(until([&] { return bar->waiting().size() == 2 || !prompt().shown().isEmpty(); }));
        EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().texts().join(" | ").toStdString();
        ASSERT_EQ(bar->waiting().size(), 2);
        const QString first = bar->waiting().at(0);
        EXPECT_TRUE(first.contains(receiptNews(sales + 1, QStringLiteral("12,50"), kNoAnswer))) << first.toStdString();
        EXPECT_TRUE(bar->waiting().at(1).contains(receiptNews(sales + 2, QStringLiteral("12,50"), longWhy)))
            << bar->waiting().at(1).toStdString();
        sales += 2;

        // The keyboard stayed in the barcode box: the next scan sells.
        EXPECT_EQ(QApplication::focusWidget(), barcode);
        QTest::keyClicks(QApplication::focusWidget(), kBread);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(lines(), 1);

        // Readable whole, on the screen, over no control.
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->fullText(), QStringLiteral("(1/2) ") + first);
        EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(bar->geometry()));
        for (QWidget* control : screen.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (control != bar && control->isVisible()) {
                EXPECT_FALSE(control->geometry().intersects(bar->geometry())) << control->objectName().toStdString();
            }
        }
        const QImage shot = screen.grab().toImage();
        if (qEnvironmentVariableIsSet("KARVEN_WALK_GRABS"))
            shot.save(qEnvironmentVariable("KARVEN_WALK_GRABS") +
                      QStringLiteral("/saleNotice-%1.png").arg(size.width()));
        EXPECT_EQ(textFitProblems(&screen), QStringList());
        EXPECT_FALSE(bar->paintedText().elided) << bar->paintedText().lines.join(u'|').toStdString();

        // Each touch puts the oldest away; the keyboard stays in the barcode box.
        QTest::mouseClick(bar, Qt::LeftButton);
        EXPECT_EQ(bar->fullText(), bar->waiting().value(0));
        EXPECT_TRUE(bar->fullText().contains(receiptNews(sales, QStringLiteral("12,50"), longWhy)));
        EXPECT_TRUE(bar->isVisible());
        screen.grab();
        EXPECT_FALSE(bar->paintedText().elided) << bar->paintedText().lines.join(u'|').toStdString();
        QTest::mouseClick(bar, Qt::LeftButton);
        EXPECT_TRUE(bar->waiting().isEmpty());
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), barcode);
        EXPECT_TRUE(prompt().shown().isEmpty()) << prompt().texts().join(" | ").toStdString();
        exec(QStringLiteral("DELETE FROM GeciciSatilanUrunler"));
        m_screen.reset();
    }
}
