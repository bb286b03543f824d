#pragma once

#include "Hang.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Drives windows through their real widgets, found by objectName, as a user would.
namespace karven::test {

// Finds a named component, failing the test when it is missing.
template <typename T = QWidget> T* part(QWidget* window, const QString& name)
{
    T* found = window->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// Types text key by key into a box, as a keyboard does, so Turkish letters arrive as typed.
inline void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

inline void type(QWidget* window, const QString& name, const QString& text)
{
    QLineEdit* edit = part<QLineEdit>(window, name);
    if (!edit)
        return;
    edit->clear();
    typeInto(edit, text);
}

inline void pressEnter(QWidget* window, const QString& name)
{
    if (QWidget* w = part(window, name))
        QTest::keyClick(w, Qt::Key_Return);
}

// Waits until a window just shown has painted and run what it leaves for after its first paint: a user sees
// the screen before touching it.
inline void waitUntilPainted(QWidget* window)
{
    class PaintSeen : public QObject
    {
    public:
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            seen = seen || event->type() == QEvent::Paint;
            return false;
        }
    } watch;
    window->installEventFilter(&watch);
    const bool painted = QTest::qWaitFor([&] { return watch.seen; }, HangMs);
    window->removeEventFilter(&watch);
    ASSERT_TRUE(painted) << window->objectName().toStdString() << " never painted";
    QCoreApplication::processEvents(); // what the paint posted to follow it
}

// A left click on any named part: a button, a touch key, a tile label.
inline void tap(QWidget* window, const QString& name)
{
    if (QWidget* w = part(window, name))
        QTest::mouseClick(w, Qt::LeftButton);
}

inline void click(QWidget* window, const QString& name)
{
    if (auto* button = part<QPushButton>(window, name))
        QTest::mouseClick(button, Qt::LeftButton);
}

inline void clickLabel(QWidget* window, const QString& name)
{
    if (auto* label = part<QLabel>(window, name))
        QTest::mouseClick(label, Qt::LeftButton);
}

// Chooses an entry by its text as a user does, which runs the list's change handler.
inline void choose(QWidget* window, const QString& name, const QString& text)
{
    auto* box = part<QComboBox>(window, name);
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Chooses an item with the keyboard, which runs the box's change handler.
inline void choose(QComboBox* box, int index)
{
    box->setFocus();
    if (box->currentIndex() < 0)
        QTest::keyClick(box, Qt::Key_Home);
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentIndex(), index);
}

inline void doubleClickRow(QAbstractItemView* grid, int row)
{
    const QPoint cell = grid->visualRect(grid->model()->index(row, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
}

// The visible top-level window of that objectName, wherever it was opened.
inline QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible())
            return w;
    }
    return nullptr;
}

// Runs deleteLater() of windows that closed themselves.
inline void flushDeletes()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace karven::test
