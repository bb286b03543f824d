#include "platform/ui/WorkProgress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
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
    QProgressDialog* dialog = nullptr;
    QElapsedTimer clock;
    clock.start();
    while (!dialog && clock.elapsed() < 5000) {
        progress.keepGoing();
        QTest::qWait(5);
        dialog = shownProgress(QStringLiteral("bigProgress"));
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_GT(dialog->maximum(), 0);
    EXPECT_NEAR(double(dialog->value()) / dialog->maximum(), 0.75, 0.01);
}
