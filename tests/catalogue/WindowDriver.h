/*
 * Helpers that drive named Qt widgets as a user would: typing key by key, pressing Return,
 * clicking buttons and labels, picking combo entries and double-clicking grid rows. They also find
 * visible top-level windows and run pending deletions. Every lookup by name goes through part, so
 * a missing widget shows up as a test failure that names it.
 */
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace karven::test {

// Records a non-fatal failure with the name when no child matches, so the test goes on, and
// returns nullptr in that case.
template <typename T> T* part(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Types text key by key into a box, as a keyboard does.
inline void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    // Each character goes as its own key click carrying that character as text, so any input
    // filter on the box sees every key as with real typing.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

inline void type(QWidget* window, const char* name, const QString& text)
{
    QLineEdit* edit = part<QLineEdit>(window, name);
    // Cleared first, so the typed text replaces the old content instead of adding to it.
    edit->clear();
    typeInto(edit, text);
}

inline void pressEnter(QWidget* window, const char* name)
{
    QTest::keyClick(part<QWidget>(window, name), Qt::Key_Return);
}

inline void click(QWidget* window, const char* name)
{
    QTest::mouseClick(part<QPushButton>(window, name), Qt::LeftButton);
}

inline void clickLabel(QWidget* window, const char* name)
{
    QTest::mouseClick(part<QLabel>(window, name), Qt::LeftButton);
}

// Chooses an entry by its text as a user does, which runs the list's change handler.
inline void choose(QWidget* window, const char* name, const QString& text)
{
    auto* box = part<QComboBox>(window, name);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    // setCurrentIndex does not emit activated, which Qt sends only for a user's pick, so it is
    // emitted by hand; a failed ASSERT above ends only this helper, not the calling test.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

inline void doubleClickRow(QAbstractItemView* grid, int row)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

inline QWidget* topLevel(const char* name)
{
    // Only a visible window counts, so one that was closed but not yet deleted is not returned.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    }
    return nullptr;
}

inline void flushDeletes()
{
    // Runs pending deleteLater deletions for every object now, so a closed window is really gone
    // before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace karven::test
