// At the till on a desktop (X11, openbox, real touches and a scanner's keys through the X server): a window the till
// opens stays above it whatever the cashier touches, and still answers; and what the till hears after the payment
// never opens a box that the next customer's scan would go into.
#include "SaleScreenFixture.h"

#include "platform/Settings.h"
#include "sale/SaleNoticeBar.h"
#include "sale/SaleScreenWiring.h"
#include "sale/logic/ReceiptModes.h"
#include "support/FakePrinterSink.h"
#include "support/RealBoxes.h"
#include "support/WindowManagerClose.h"
#include "support/X11Display.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>

#include <functional>

using namespace karven;
using namespace karven::test;

namespace {

const QString kBread = QStringLiteral("8690001");

class OwnedWindowsAtTheTill : public SaleScreenTest
{
protected:
    void SetUp() override
    {
        SaleScreenTest::SetUp();
        addProduct(QStringLiteral("EKMEK"), kBread, 125000);
        exec(QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = 1000000"));
    }

    // Runs the windows until done() holds; the limit only guards against a broken program.
    static bool until(const std::function<bool()>& done) { return QTest::qWaitFor(done, 20000); }

    int lines() const { return scalar("SELECT COUNT(*) FROM GeciciSatilanUrunler").toInt(); }

    // The till on the smallest screen a shop has, with the keyboard in its barcode box.
    TFormUrunSatis& showTheTill()
    {
        EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        TFormUrunSatis& screen = show(QGuiApplication::primaryScreen()->size());
        screen.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&screen));
        EXPECT_TRUE(until([&] { return QApplication::focusWidget() == child<QLineEdit>("seriNumarasi"); }));
        return screen;
    }

    // A scanner: digits a few milliseconds apart and Enter, to whatever has the keyboard.
    static void scan()
    {
        ASSERT_TRUE(xdotoolDid({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), kBread}));
        ASSERT_TRUE(xdotoolDid({QStringLiteral("key"), QStringLiteral("Return")}));
    }

    // A touch (a click through the X server) on the middle of a widget, or at a point of it; the window manager has
    // taken it once this returns.
    static void touch(const QWidget* widget, std::optional<QPoint> at = std::nullopt)
    {
        const QPoint global = widget->mapToGlobal(at.value_or(widget->rect().center()));
        ASSERT_TRUE(xdotoolDid({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                                QStringLiteral("click"), QStringLiteral("1")}));
        ASSERT_TRUE(windowManagerCaughtUp());
    }

    static bool above(const QWidget* window, const QWidget* below)
    {
        return stackedAbove(quint64(window->winId()), quint64(below->winId()));
    }

    // Touches on the till beside window (the cart, the total, the strip along the left, "SATIR SİL"): window stays
    // above the till, and the screen shows it.
    void expectAboveTheTillWhenTouchedBeside(QWidget* window) const
    {
        for (const char* beside : {"DBGrid1", "labelToplamTutar", "sPanel469", "sSpeedButton5"}) {
            SCOPED_TRACE(beside);
            touch(child(beside), QPoint(5, 5));
            EXPECT_TRUE(above(window, m_screen.get())) << "the till rose over " << window->objectName().toStdString();
            EXPECT_TRUE(window->isVisible());
        }
        EXPECT_GT(shownOnTheScreen(window), 0.9)
            << window->objectName().toStdString() << " is not what the screen shows";
    }

    // How much of window's own picture the screen shows where window lies, 0 to 1.
    static double shownOnTheScreen(QWidget* window)
    {
        const QImage own = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect where(window->mapToGlobal(QPoint(0, 0)), window->size());
        const QImage shot =
            QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        savePicture(shot, window->objectName());
        if (own.size() != where.size())
            return 0;
        qint64 same = 0;
        for (int y = 0; y < own.height(); y += 2) {
            for (int x = 0; x < own.width(); x += 2) {
                if (shot.valid(where.topLeft() + QPoint(x, y)) &&
                    shot.pixel(where.topLeft() + QPoint(x, y)) == own.pixel(x, y))
                    ++same;
            }
        }
        return double(same) / (((own.width() + 1) / 2) * ((own.height() + 1) / 2));
    }

    // The screen as the cashier saw it, kept where KARVEN_TEST_PICTURES names a folder (to look at).
    static void savePicture(const QImage& shot, const QString& name)
    {
        const QString folder = qEnvironmentVariable("KARVEN_TEST_PICTURES");
        if (!folder.isEmpty())
            shot.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
};

} // namespace

// KART with the receipt asked, then touches on the till beside the question (the cart, the total, the quick-sale
// buttons): the question stays above the till on the screen, the till takes none of them, and the question answers.
// "HAYIR" posts the sale, and the next scan lands in the cart.
TEST_F(OwnedWindowsAtTheTill, DISABLED_TheReceiptQuestionStaysAboveTheTillWhateverIsTouched)
{
    TFormUrunSatis& screen = showTheTill();
    for (int sale = 1; sale <= 3; ++sale) {
        SCOPED_TRACE(sale);
        scan();
        ASSERT_TRUE(until([&] { return lines() == 1; }));
        touch(child("KartliSatis"));
        QWidget* question = nullptr;
        ASSERT_TRUE(until([&] {
            question = screen.findChild<QWidget*>(QStringLiteral("FormDialog"));
            return question && question->isVisible() && above(question, &screen);
        })) << "no receipt question over the till";
        EXPECT_FALSE(screen.isEnabled());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(question)); // on the screen, painted as it is exposed

        expectAboveTheTillWhenTouchedBeside(question);
        EXPECT_EQ(lines(), 1) << "the till took a touch under its question (\"SATIR SİL\")";

        touch(question->findChild<QWidget*>(QStringLiteral("BitBtn1"))); // HAYIR: posted without a receipt
        ASSERT_TRUE(until([&] { return lines() == 0 && screen.isEnabled(); }));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Satislar").toInt(), sale);
    }
    scan();
    EXPECT_TRUE(until([&] { return lines() == 1; })) << "the scan after the question was lost";
}

TEST(OwnedWindowsAtTheTillOnX11, TheReceiptQuestionStaysAboveTheTillWhateverIsTouched)
{
    runDisabledTestOnX11("OwnedWindowsAtTheTill", "TheReceiptQuestionStaysAboveTheTillWhateverIsTouched",
                         QSize(1024, 768));
}

// "Cari Listesi" over the till, the till touched beside it: the list stays above and the screen shows it; its "KAPAT"
// gives the till back, and the next scan lands in the cart.
TEST_F(OwnedWindowsAtTheTill, DISABLED_TheCustomerListStaysAboveTheTillWhateverIsTouched)
{
    TFormUrunSatis& screen = showTheTill();
    connectSaleScreenWindows(screen);
    touch(child("sSpeedButton16")); // "Cari Listesi"
    QWidget* list = nullptr;
    ASSERT_TRUE(until([&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("FormCARI_LISTESI") && window->isVisible())
                list = window;
        }
        return list && above(list, &screen);
    })) << "no customer list over the till";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    expectAboveTheTillWhenTouchedBeside(list);
    touch(list->findChild<QWidget*>(QStringLiteral("Label1"))); // KAPAT
    ASSERT_TRUE(until([&] { return screen.isEnabled() && QApplication::activeWindow() == &screen; }));
    scan();
    EXPECT_TRUE(until([&] { return lines() == 1; })) << "the scan after the list was lost";
}

TEST(OwnedWindowsAtTheTillOnX11, TheCustomerListStaysAboveTheTillWhateverIsTouched)
{
    runDisabledTestOnX11("OwnedWindowsAtTheTill", "TheCustomerListStaysAboveTheTillWhateverIsTouched",
                         QSize(1024, 768));
}

// The receipt template refused (a file missing) at every sale: NAKİT posts the sale and prints the built-in receipt;
// the template's news goes to the till's notice, and the next customer's scan, right after, lands in the cart. Boxes
// are real here: one opened after the payment would take the scan.
TEST_F(OwnedWindowsAtTheTill, DISABLED_WithARefusedReceiptTemplateTheScanAfterNakitLandsInTheCart)
{
    ASSERT_TRUE(receiptModeSetting(PaymentType::Nakit).set(QStringLiteral("1"))); // printed at once
    ASSERT_TRUE(settings::FisYazicisi.set(QStringLiteral("Fis58")));
    ASSERT_TRUE(settings::FisTasarim.set(QStringLiteral("kayip.sablon")));
    FakePrinterSink printer{{QStringLiteral("Fis58")}};
    const RealBoxes boxes;
    TFormUrunSatis& screen = showTheTill();
    const auto* notices = child<SaleNoticeBar>("SaleNoticeBar");
    scan();
    ASSERT_TRUE(until([&] { return lines() == 1; }));
    for (int sale = 1; sale <= 3; ++sale) {
        SCOPED_TRACE(sale);
        touch(child("NakitSatis"));
        scan(); // the next customer, at once
        ASSERT_TRUE(until([&] { return scalar("SELECT COUNT(*) FROM Satislar").toInt() == sale && lines() == 1; }))
            << "the scan after NAKİT did not reach the cart";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a box after the payment";
        EXPECT_EQ(printer.jobs.size(), sale) << "the built-in receipt printed";
        // Told at every sale, each waiting until touched.
        ASSERT_EQ(notices->waiting().size(), sale);
        EXPECT_TRUE(notices->waiting().last().startsWith(QStringLiteral("\"kayip.sablon\" şablon dosyası yüklenemedi")))
            << notices->waiting().last().toStdString();
        EXPECT_TRUE(notices->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), &screen);
    }
    savePicture(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), QStringLiteral("template-news"));
}

TEST(OwnedWindowsAtTheTillOnX11, WithARefusedReceiptTemplateTheScanAfterNakitLandsInTheCart)
{
    runDisabledTestOnX11("OwnedWindowsAtTheTill", "WithARefusedReceiptTemplateTheScanAfterNakitLandsInTheCart",
                         QSize(1024, 768));
}
