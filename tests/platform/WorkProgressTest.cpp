#include "platform/ui/WorkProgress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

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

// Asks the work to go on until its progress named name shows, or a few seconds pass (null then).
QProgressDialog* askUntilShown(WorkProgress& progress, const QString& name)
{
    QProgressDialog* dialog = nullptr;
    QElapsedTimer clock;
    clock.start();
    while (!dialog && clock.elapsed() < 5000) {
        progress.keepGoing();
        QTest::qWait(5);
        dialog = shownProgress(name);
    }
    return dialog;
}

// Runs work until it is told to stop or a few seconds pass; returns whether it was stopped.
bool runUntilStopped(WorkProgress& progress, const std::function<void()>& eachRound = {})
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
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
    QTest::qWait(200); // the held close follows the box
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}
