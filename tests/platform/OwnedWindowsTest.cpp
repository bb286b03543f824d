// A question, a dialog-like window or a box belongs to the window it blocks: the window system is told so (its
// window is transient for that one: WM_TRANSIENT_FOR on X11), so that the window manager keeps it above that window
// whatever is touched; over a window kept on top it is kept on top too. On X11 with openbox and real touches
// (xdotool), the window manager's stacking says what lies over what.
#include "platform/Prompt.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/QtPrompt.h"
#include "platform/ui/ToolWindow.h"
#include "platform/ui/WindowShape.h"

#include "support/ScriptedPrompt.h"
#include "support/WindowManagerClose.h"
#include "support/X11Display.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace karven;
using namespace karven::test;

namespace {

// A keypad-like window of the till: frameless, kept on top, its opener locked.
class Keypad final : public ToolWindow
{
public:
    explicit Keypad(QWidget* opener)
        : ToolWindow(opener, QStringLiteral("FormKeypad"), QStringLiteral("TUŞLAR"), QSize(300, 200))
    {
        centreOnScreen();
        lockOpener();
    }
};

// A window with no parent widget that locks its opener, as the lists and the price-change window do (a disabled
// parent would disable them too): a plain window, placed before it locks.
QWidget* parentlessLocking(QWidget* opener, QPoint at)
{
    auto* window = new QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Fiyat Değişiklikleri"));
    window->resize(400, 300);
    window->move(at);
    OpenerLock::lock(opener, window);
    return window;
}

// The till: frameless, full screen, kept on top of the other windows of the program.
void makeTill(QWidget& till, QSize screen)
{
    till.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    till.setWindowTitle(QStringLiteral("Ürün Satışı - POS"));
    till.setGeometry(QRect(QPoint(0, 0), screen));
}

// Runs with the next box while it shows (from the box's own loop), then presses its first button.
void withTheNextBox(const std::function<void(QMessageBox& box)>& look)
{
    auto* watch = new QTimer;
    watch->setInterval(20);
    QObject::connect(watch, &QTimer::timeout, [watch, look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        watch->stop();
        look(*box);
        box->buttons().constFirst()->click();
        watch->deleteLater();
    });
    watch->start();
}

} // namespace

TEST(OwnedWindows, EveryDialogLikeWindowAndBoxIsTransientForTheWindowItBlocksAndOnTopWithIt)
{
    ScreenMetrics::setForTesting({QRect(0, 0, 1024, 768)});
    QWidget till;
    makeTill(till, QSize(1024, 768));
    till.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&till));
    QWidget* cart = new QWidget(&till); // a control of the till, the opener a handler is given
    cart->setGeometry(10, 10, 100, 100);
    QWidget mainWindow; // not kept on top
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));

    // A tool window of the till, opened from one of its controls.
    QPointer<Keypad> keypad = ToolWindow::open<Keypad>(cart);
    ASSERT_TRUE(keypad);
    ASSERT_TRUE(keypad->windowHandle());
    EXPECT_EQ(keypad->windowHandle()->transientParent(), till.windowHandle());
    EXPECT_NE(keypad->windowType(), Qt::Window) << "Qt tells no owner of a plain window to the window system";
    EXPECT_TRUE(keypad->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(keypad->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(keypad->pos(), QPoint(362, 284)) << "placed where it was placed before it was owned";
    EXPECT_FALSE(cart->isEnabled());
    keypad->close();
    EXPECT_TRUE(cart->isEnabled());

    // Windows without a parent widget that lock their opener: over the till, and over the main window.
    for (QWidget* opener : {static_cast<QWidget*>(cart), &mainWindow}) {
        SCOPED_TRACE(opener == cart ? "over the till" : "over the main window");
        QPointer<QWidget> window = parentlessLocking(opener, QPoint(100, 80));
        window->show();
        ASSERT_TRUE(window->windowHandle());
        EXPECT_EQ(window->windowHandle()->transientParent(), opener->window()->windowHandle());
        EXPECT_EQ(window->windowType(), Qt::Dialog);
        EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), opener == cart)
            << "on top where the window it blocks is";
        EXPECT_EQ(window->pos(), QPoint(100, 80));
        EXPECT_EQ(window->size(), QSize(400, 300));
        EXPECT_TRUE(window->isEnabled());
        EXPECT_FALSE(opener->isEnabled());
        window->close();
        EXPECT_TRUE(opener->isEnabled());
    }

    // A box and a file dialog of the prompt, given a control of the till as their parent.
    QtPrompt realBoxes;
    const ScriptedPrompt::Installer installed(realBoxes);
    for (const bool fileDialog : {false, true}) {
        SCOPED_TRACE(fileDialog ? "file dialog" : "box");
        QWindow* transientParent = nullptr;
        bool onTop = false;
        auto* watch = new QTimer;
        watch->setInterval(20);
        QObject::connect(watch, &QTimer::timeout, [&, watch] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal || !modal->isVisible())
                return;
            watch->stop();
            transientParent = modal->windowHandle()->transientParent();
            onTop = modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            modal->reject();
            watch->deleteLater();
        });
        watch->start();
        if (fileDialog)
            prompt().openFileName(QStringLiteral("Aç"), QString(), QString(), cart);
        else
            prompt().information(QStringLiteral("Bilgi"), cart);
        EXPECT_EQ(transientParent, till.windowHandle());
        EXPECT_TRUE(onTop);
    }
    ScreenMetrics::resetForTesting();
}

// On a desktop: the till kept on top, a window of its own over it, and touches on the till beside that window; the
// main window with a back-office window over it, and a window over that one; a box over the main window. Each
// touch is taken by the window manager (openbox raises the window touched), and the window over stays above.
TEST(OwnedWindows, DISABLED_ATouchBesideAWindowLeavesItAboveTheWindowItBlocks)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    ScreenMetrics::setForTesting({QRect(QPoint(0, 0), screen)});
    const auto touch = [](QWidget* window, QPoint at) {
        const QPoint global = window->mapToGlobal(at);
        ASSERT_TRUE(xdotoolDid({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                                QStringLiteral("click"), QStringLiteral("1")}));
        // The touch went to the window manager before the request that catches it up.
        ASSERT_TRUE(windowManagerCaughtUp());
    };
    const auto shownAbove = [](QWidget* window, QWidget* below) {
        return QTest::qWaitFor([&] { return stackedAbove(quint64(window->winId()), quint64(below->winId())); }, 20000);
    };

    QWidget mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("KARVEN"));
    mainWindow.setGeometry(QRect(QPoint(0, 0), screen));
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    QWidget till;
    makeTill(till, screen);
    till.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&till));
    ASSERT_TRUE(shownAbove(&till, &mainWindow));

    {
        SCOPED_TRACE("a keypad over the till, the till touched beside it");
        QPointer<Keypad> keypad = ToolWindow::open<Keypad>(&till);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(keypad.data()));
        ASSERT_TRUE(shownAbove(keypad, &till));
        for (const QPoint at : {QPoint(40, 40), QPoint(screen.width() - 40, screen.height() - 40)}) {
            touch(&till, at);
            EXPECT_TRUE(stackedAbove(quint64(keypad->winId()), quint64(till.winId())))
                << "the till rose over its keypad";
            EXPECT_TRUE(keypad->isVisible());
        }
        keypad->close();
    }
    {
        SCOPED_TRACE("a list without a parent widget over the till");
        QPointer<QWidget> list = parentlessLocking(&till, QPoint(200, 150));
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.data()));
        ASSERT_TRUE(shownAbove(list, &till));
        touch(&till, QPoint(40, screen.height() - 40));
        EXPECT_TRUE(stackedAbove(quint64(list->winId()), quint64(till.winId()))) << "the till rose over the list";
        list->close();
    }

    // The administrator closed the till: the main window, a back-office window over it kept on top, and a window
    // opened from that one.
    till.hide();
    QPointer<Keypad> settings = ToolWindow::open<Keypad>(&mainWindow);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings.data()));
    QPointer<QWidget> priceChanges = parentlessLocking(settings, QPoint(20, 20));
    priceChanges->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(priceChanges.data()));
    ASSERT_TRUE(shownAbove(priceChanges, settings));
    touch(settings, QPoint(settings->width() - 10, settings->height() - 10));
    EXPECT_TRUE(stackedAbove(quint64(priceChanges->winId()), quint64(settings->winId())))
        << "the settings window rose over its price-change window";
    touch(&mainWindow, QPoint(screen.width() - 20, screen.height() - 20));
    EXPECT_TRUE(stackedAbove(quint64(priceChanges->winId()), quint64(settings->winId())));
    EXPECT_TRUE(stackedAbove(quint64(settings->winId()), quint64(mainWindow.winId())));
    priceChanges->close();
    settings->close();

    // A box over the main window, the main window touched beside it; the box still answers.
    QtPrompt realBoxes;
    const ScriptedPrompt::Installer installed(realBoxes);
    bool above = false;
    bool boxShown = false;
    withTheNextBox([&](QMessageBox& box) {
        boxShown =
            QTest::qWaitFor([&] { return stackedAbove(quint64(box.winId()), quint64(mainWindow.winId())); }, 20000);
        touch(&mainWindow, QPoint(20, 20));
        above = stackedAbove(quint64(box.winId()), quint64(mainWindow.winId()));
    });
    prompt().information(QStringLiteral("Yedek alındı."), &mainWindow);
    EXPECT_TRUE(boxShown);
    EXPECT_TRUE(above) << "the main window rose over its box";
    ScreenMetrics::resetForTesting();
}

TEST(OwnedWindowsOnX11, ATouchBesideAWindowLeavesItAboveTheWindowItBlocks)
{
    runDisabledTestOnX11("OwnedWindows", "ATouchBesideAWindowLeavesItAboveTheWindowItBlocks", QSize(1024, 768));
}
