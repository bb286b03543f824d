/*
 * Checks that ToolWindow::open shows a frameless, always-on-top child window of its opener, scaled
 * and centred against a faked screen, with its opener disabled until the close. ProbeWindow
 * follows the order the base expects: children at design positions, then scaling, centring and the
 * lock, then a slot on closed() that records whether the opener was already usable again.
 */
#include "platform/ui/ToolWindow.h"

#include "platform/ScreenMetrics.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using karven::ScreenMetrics;
using karven::ToolWindow;

namespace {

// The smallest window built the way the base asks: controls at design positions, then scaled, placed and
// the opener locked.
class ProbeWindow final : public ToolWindow
{
public:
    ProbeWindow(QWidget* opener, bool* enabledWhenClosed)
        : ToolWindow(opener, QStringLiteral("FormProbe"), QStringLiteral("DENEME"), QSize(200, 100))
    {
        auto* label = new QLabel(QStringLiteral("1"), this);
        label->setObjectName(QStringLiteral("Label1"));
        label->setGeometry(10, 10, 50, 20);
        // The design width is 1000, so on the 1500-pixel screen every geometry grows by 1.5.
        scaleToScreen(1000);
        centreOnScreen();
        lockOpener();
        connect(this, &ToolWindow::closed, this,
                [opener, enabledWhenClosed] { *enabledWhenClosed = opener->isEnabled(); });
    }
};

} // namespace

TEST(ToolWindow, FramelessOnTopOfItsLockedOpenerFreedWhenClosed)
{
    // A single faked 1500 × 900 screen, reset at the end so later tests see the real ones.
    ScreenMetrics::setForTesting({QRect(0, 0, 1500, 900)});
    QWidget opener;
    opener.show();
    bool enabledWhenClosed = false;

    QPointer<ProbeWindow> window = ToolWindow::open<ProbeWindow>(&opener, &enabledWhenClosed);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), &opener);
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("DENEME"));
    EXPECT_EQ(window->palette().color(QPalette::Window), ToolWindow::windowColour());
    // 1500 / 1000 of the design, in the middle of the screen.
    EXPECT_EQ(window->size(), QSize(300, 150));
    // Centred: (1500 − 300) / 2 = 600 and (900 − 150) / 2 = 375.
    EXPECT_EQ(window->pos(), QPoint(600, 375));
    // The label's design rectangle 10, 10, 50, 20 times 1.5.
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Label1"))->geometry(), QRect(15, 15, 75, 30));
    EXPECT_FALSE(opener.isEnabled());
    EXPECT_TRUE(window->isEnabled());

    QSignalSpy closed(window.data(), &ToolWindow::closed);
    window->close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(enabledWhenClosed) << "the opener is usable again before closed() is handled";
    // The window goes by deferred deletion: the QPointer only clears once these events are sent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    ScreenMetrics::resetForTesting();
}
