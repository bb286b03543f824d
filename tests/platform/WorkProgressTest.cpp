#include "platform/ui/WorkProgress.h"

#include "platform/ui/QtPrompt.h"
#include "support/Hang.h"
#include "support/X11Display.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>

using karven::WorkProgress;

namespace {

QProgressDialog* shownProgress(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return qobject_cast<QProgressDialog*>(widget);
    }
    return nullptr;
}

// Asks the work to go on until its progress named name shows (null after a hang).
QProgressDialog* askUntilShown(WorkProgress& progress, const QString& name)
{
    QProgressDialog* dialog = nullptr;
    QElapsedTimer clock;
    clock.start();
    while (!dialog && clock.elapsed() < karven::test::HangMs) {
        progress.keepGoing();
        QTest::qWait(5);
        dialog = shownProgress(name);
    }
    return dialog;
}

// Runs work until it is told to stop; returns whether it was stopped (false after a hang).
bool runUntilStopped(WorkProgress& progress, const std::function<void()>& eachRound = {})
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < karven::test::HangMs) {
        if (!progress.keepGoing())
            return true;
        if (eachRound)
            eachRound();
        QTest::qWait(5);
    }
    return false;
}

} // namespace

TEST(WorkProgress, ShowsAfterAMomentAndItsCancelStopsTheWork)
{
    QWidget owner;
    owner.show();
    WorkProgress progress(&owner, QStringLiteral("KARVEN"), QStringLiteral("Okunuyor"), WorkProgress::Stop::Cancellable,
                          QStringLiteral("probeProgress"));
    EXPECT_TRUE(WorkProgress::running());
    progress.setProgress(5, 10);
    EXPECT_TRUE(progress.keepGoing());
    EXPECT_EQ(shownProgress(QStringLiteral("probeProgress")), nullptr) << "shown at once";

    const bool stopped = runUntilStopped(progress, [] {
        if (QProgressDialog* dialog = shownProgress(QStringLiteral("probeProgress"))) {
            auto* cancel = dialog->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(cancel->text(), QStringLiteral("İptal"));
            EXPECT_EQ(dialog->maximum(), 10);
            EXPECT_EQ(dialog->value(), 5);
            cancel->click();
        }
    });
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(progress.cancelled());
}

// However the work is told to stop, its progress stays up saying so, with nothing left to press, and the window
// goes on answering as long as the work asks: a write that cannot be cut (a workbook written out) winds down
// behind it.
TEST(WorkProgress, StoppedItStaysUpSayingSoAndAnswersUntilTheWorkHasReturned)
{
    const struct
    {
        const char* how;
        std::function<void(QProgressDialog*, WorkProgress&)> stop;
    } stops[] = {
        {"İptal", [](QProgressDialog* dialog, WorkProgress&) { dialog->findChild<QPushButton*>()->click(); }},
        {"Esc", [](QProgressDialog* dialog, WorkProgress&) { QTest::keyClick(dialog, Qt::Key_Escape); }},
        {"its close", [](QProgressDialog* dialog, WorkProgress&) { dialog->close(); }},
        {"the work's window", [](QProgressDialog*, WorkProgress& work) { work.cancel(); }},
    };
    QWidget owner;
    owner.show();
    for (const auto& s : stops) {
        SCOPED_TRACE(s.how);
        WorkProgress progress(&owner, QStringLiteral("KARVEN"), QStringLiteral("Ürünler Excel'e aktarılıyor..."),
                              WorkProgress::Stop::Cancellable, QStringLiteral("stopProgress"));
        progress.setProgress(7, 10);
        QProgressDialog* dialog = askUntilShown(progress, QStringLiteral("stopProgress"));
        ASSERT_NE(dialog, nullptr);
        s.stop(dialog, progress);
        // At once, not at the work's next question: a work winding down may not ask for a while.
        EXPECT_EQ(dialog->labelText().toStdString(), "Durduruluyor…");
        EXPECT_FALSE(dialog->findChild<QPushButton*>()->isEnabled());

        int answered = 0;
        QTimer answers;
        answers.setInterval(0);
        QObject::connect(&answers, &QTimer::timeout, [&] { ++answered; });
        answers.start();
        for (int round = 1; round <= 3; ++round) {
            QThread::msleep(60); // the work's own step, between two questions
            progress.setProgress(7 + round, 10);
            EXPECT_FALSE(progress.keepGoing());
            EXPECT_GE(answered, round) << "the window did not answer";
            ASSERT_EQ(shownProgress(QStringLiteral("stopProgress")), dialog) << "hidden before the work returned";
            EXPECT_EQ(dialog->labelText().toStdString(), "Durduruluyor…");
            EXPECT_FALSE(dialog->findChild<QPushButton*>()->isEnabled());
        }
        if (qEnvironmentVariableIsSet("KARVEN_WALK_GRABS"))
            dialog->grab().save(qEnvironmentVariable("KARVEN_WALK_GRABS") + QStringLiteral("/stoppingProgress.png"));
    }
}

TEST(WorkProgress, AskedToStopFromOutsideAndNotRunningOnceGone)
{
    QWidget owner;
    {
        WorkProgress progress(&owner, QStringLiteral("KARVEN"), QStringLiteral("Yazılıyor"),
                              WorkProgress::Stop::NotCancellable);
        EXPECT_TRUE(progress.keepGoing());
        progress.cancel();
        EXPECT_FALSE(progress.keepGoing());
    }
    EXPECT_FALSE(WorkProgress::running());
}

TEST(WorkProgress, AnOwnerDeletedWhileTheWorkRunsStopsItWithoutACrash)
{
    auto owner = std::make_unique<QWidget>();
    WorkProgress progress(owner.get(), QStringLiteral("KARVEN"), QStringLiteral("Okunuyor"));
    owner.reset(); // takes the dialog with it
    EXPECT_TRUE(runUntilStopped(progress));
}

TEST(WorkProgress, FiguresBeyondAnIntAreScaledNotWrapped)
{
    QWidget owner;
    owner.show();
    WorkProgress progress(&owner, QStringLiteral("KARVEN"), QStringLiteral("Sayılıyor"),
                          WorkProgress::Stop::Cancellable, QStringLiteral("bigProgress"));
    progress.setProgress(6'000'000'000, 8'000'000'000);
    QProgressDialog* dialog = askUntilShown(progress, QStringLiteral("bigProgress"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_GT(dialog->maximum(), 0);
    EXPECT_NEAR(double(dialog->value()) / dialog->maximum(), 0.75, 0.01);
}

TEST(WorkProgress, AWindowClosedWhileTheWorkRunsStaysUntilItHasReturnedAndItsCloseStopsIt)
{
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> alive(window);
    auto* other = new QWidget(nullptr, Qt::Window);
    other->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> otherAlive(other);
    auto* own = new QWidget(nullptr, Qt::Window);
    own->setAttribute(Qt::WA_DeleteOnClose);
    WorkProgress::handlesCloseDuringWork(own);
    QPointer<QWidget> ownAlive(own);
    window->show();
    other->show();
    own->show();
    {
        auto* inside = new QWidget(window); // the work's owner lies in the window
        WorkProgress progress(inside, QStringLiteral("KARVEN"), QStringLiteral("Yazılıyor"));
        EXPECT_FALSE(other->close()) << "another window waits too";
        EXPECT_TRUE(progress.keepGoing()) << "another window's close does not stop the work";
        EXPECT_FALSE(progress.closeAsked());
        EXPECT_FALSE(window->close());
        EXPECT_TRUE(progress.closeAsked());
        EXPECT_FALSE(progress.keepGoing()) << "the owner's window asked to close: the work stops";
        EXPECT_TRUE(own->close()) << "a window that handles its close itself gets it";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(alive);
        EXPECT_TRUE(window->isVisible());
    }
    QTest::qWait(20); // the held closes follow
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(otherAlive);
    EXPECT_FALSE(ownAlive);
}

TEST(WorkProgress, ClosingAProgressCancelsItsWorkAlsoWithinOtherWork)
{
    QWidget owner;
    owner.show();
    WorkProgress outer(&owner, QStringLiteral("KARVEN"), QStringLiteral("Dış"), WorkProgress::Stop::Cancellable,
                       QStringLiteral("outerProgress"));
    WorkProgress inner(&owner, QStringLiteral("KARVEN"), QStringLiteral("İç"), WorkProgress::Stop::Cancellable,
                       QStringLiteral("innerProgress"));
    QProgressDialog* dialog = askUntilShown(inner, QStringLiteral("innerProgress"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->close()) << "it stays up until its work has returned";
    EXPECT_TRUE(runUntilStopped(inner));
    EXPECT_TRUE(outer.keepGoing()) << "the outer work goes on";
}

TEST(WorkProgress, AHeldCloseWaitsForTheBoxShownAfterTheWork)
{
    // As a window does that says how its work ended: the box is the window's child, and the window, deleted on
    // close inside the box's own loop, would take the box along.
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> alive(window);
    window->show();
    {
        WorkProgress progress(window, QStringLiteral("KARVEN"), QStringLiteral("Yedekleniyor"));
        EXPECT_FALSE(window->close());
    }
    bool aliveDuringTheBox = false;
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("KARVEN"), QStringLiteral("Bitti"), QMessageBox::Ok,
                        window);
        QPointer<QMessageBox> shown(&box);
        QTimer::singleShot(200, &box, [&] {
            aliveDuringTheBox = !alive.isNull() && window->isVisible();
            box.accept();
        });
        box.exec();
        ASSERT_TRUE(shown);
    }
    EXPECT_TRUE(aliveDuringTheBox);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, karven::test::HangMs)) << "the held close was lost";
}

namespace {

// A window that counts its closes and whether one came while the work ran.
class ClosedWindow final : public QWidget
{
public:
    using QWidget::QWidget;
    int closes = 0;
    bool closedDuringTheWork = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        closedDuringTheWork = closedDuringTheWork || WorkProgress::running();
        QWidget::closeEvent(event);
    }
};

// A box of the program over window, answered once the window manager's close has reached the program (or after a
// hang).
void boxUntilTheCloseCame(QWidget* window, const karven::test::DeleteWindowSeen& seen,
                          const std::function<void()>& sendClose)
{
    const int before = seen.seen;
    QTimer watch;
    bool sent = false;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (!sent) {
            sent = true;
            sendClose();
        } else if (seen.seen > before || clock.elapsed() > karven::test::HangMs) {
            box->buttons().first()->click();
        }
    });
    watch.start(20);
    karven::QtPrompt().information(QStringLiteral("Bitti"), QStringLiteral("KARVEN"), window);
    EXPECT_GT(seen.seen, before) << "the close did not reach the program";
}

} // namespace

// The window manager's close (as its title bar's × sends it, and Alt+F4) of the work's window lands whatever the
// moment: before the progress shows, while it shows, during a box within the work, before the work or after it; for a
// window of its own as for the main window the work's window lies in. During the work it stops the work, and the
// window closes once the work has returned (and its box has gone); Alt+F4 after the work's box closes the work's
// window, not another. Each moment is held: the work waits for the close to reach the program.
TEST(WorkProgress, DISABLED_TheWindowManagersCloseLandsAtEveryMoment)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    enum class Moment {
        BeforeTheProgress,
        AltF4BeforeTheProgress,
        UnderTheProgress,
        BoxInTheWork,
        BoxBefore,
        BoxAfter,
        AltF4AfterTheBox
    };
    const struct
    {
        const char* what;
        Moment moment;
        bool inside; // the work's owner lies in a main window, whose close comes
    } cases[] = {
        {"before the progress shows", Moment::BeforeTheProgress, false},
        {"before the progress shows, the main window", Moment::BeforeTheProgress, true},
        {"Alt+F4 before the progress shows", Moment::AltF4BeforeTheProgress, false},
        {"under the progress", Moment::UnderTheProgress, false},
        {"under the progress, the main window", Moment::UnderTheProgress, true},
        {"during a box within the work", Moment::BoxInTheWork, false},
        {"during a box within the work, the main window", Moment::BoxInTheWork, true},
        {"during the box before the work", Moment::BoxBefore, false},
        {"during the box after the work", Moment::BoxAfter, true},
        {"Alt+F4 after the box after the work", Moment::AltF4AfterTheBox, false},
    };
    WorkProgress::keepClosesUnderBoxes(); // before the test's own watch, which then sees every close first
    const karven::test::DeleteWindowSeen seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClosedWindow window(nullptr, Qt::Window);
        window.setWindowTitle(QStringLiteral("İş penceresi"));
        window.resize(400, 300);
        QWidget inner(&window);
        inner.setGeometry(10, 10, 200, 200);
        QWidget* owner = c.inside ? &inner : &window;
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, karven::test::HangMs));
        karven::test::AltF4 altF4;
        const auto sendClose = [&] {
            if (c.moment == Moment::AltF4BeforeTheProgress || c.moment == Moment::AltF4AfterTheBox) {
                ASSERT_TRUE(karven::test::waitUntilActiveOnX11(window.winId()));
                ASSERT_TRUE(altF4.press());
            } else
                ASSERT_TRUE(karven::test::askWindowManagerToClose(window.winId()));
        };
        if (c.moment == Moment::BoxBefore)
            boxUntilTheCloseCame(owner, seen, sendClose);
        bool stopped = false;
        {
            WorkProgress work(owner, QStringLiteral("KARVEN"), QStringLiteral("Yazılıyor"),
                              WorkProgress::Stop::Cancellable, QStringLiteral("x11Progress"));
            if (c.moment == Moment::BeforeTheProgress || c.moment == Moment::AltF4BeforeTheProgress) {
                // The work's first step, long: the close reaches the program's connection meanwhile. However long
                // it takes on a busy machine, it comes before the progress shows.
                karven::WorkProgress::holdHiddenForTests(true);
                const int before = seen.seen;
                sendClose();
                QThread::msleep(250);
                stopped = runUntilStopped(work, [&] { altF4.pressAgainIfNotTaken(); });
                karven::WorkProgress::holdHiddenForTests(false);
                EXPECT_GT(seen.seen, before);
            } else if (c.moment == Moment::UnderTheProgress) {
                QProgressDialog* shown = askUntilShown(work, QStringLiteral("x11Progress"));
                ASSERT_NE(shown, nullptr);
                ASSERT_TRUE(QTest::qWaitForWindowActive(shown, karven::test::HangMs));
                sendClose();
                stopped = runUntilStopped(work);
            } else if (c.moment == Moment::BoxInTheWork) {
                EXPECT_TRUE(work.keepGoing());
                boxUntilTheCloseCame(owner, seen, sendClose);
                stopped = runUntilStopped(work);
            } else if (c.moment == Moment::BoxBefore) {
                stopped = runUntilStopped(work);
            } else {
                for (int i = 0; i < 5; ++i)
                    EXPECT_TRUE(work.keepGoing());
            }
        }
        if (c.moment == Moment::BoxAfter) {
            boxUntilTheCloseCame(owner, seen, sendClose);
        } else if (c.moment == Moment::AltF4AfterTheBox) {
            QTimer::singleShot(300, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->buttons().first()->click();
            });
            karven::QtPrompt().information(QStringLiteral("Bitti"), QStringLiteral("KARVEN"), owner);
            EXPECT_TRUE(karven::test::waitFor(
                [&] {
                    QCoreApplication::processEvents();
                    return window.isActiveWindow();
                },
                karven::test::HangMs))
                << "the work's window is not active again after its box";
            sendClose();
        }
        const bool inTheWork = c.moment != Moment::BoxAfter && c.moment != Moment::AltF4AfterTheBox;
        EXPECT_EQ(stopped, inTheWork);
        EXPECT_TRUE(karven::test::waitFor(
            [&] {
                QCoreApplication::processEvents();
                altF4.pressAgainIfNotTaken();
                return !window.isVisible();
            },
            karven::test::HangMs))
            << "the close was lost";
        EXPECT_EQ(window.closes, 1);
        EXPECT_FALSE(window.closedDuringTheWork);
    }
}

TEST(WorkProgressOnX11, TheWindowManagersCloseLandsAtEveryMoment)
{
    karven::test::runDisabledTestOnX11("WorkProgress", "TheWindowManagersCloseLandsAtEveryMoment");
}
