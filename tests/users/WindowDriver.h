#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace karven::test {

// Finds a named component, failing the test when it is missing.
template <typename T> T* part(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Chooses an item the way a user does: with the keyboard, which runs the box's change handler.
inline void choose(QComboBox* box, int index)
{
    box->setFocus();
    if (box->currentIndex() < 0)
        QTest::keyClick(box, Qt::Key_Home);
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentIndex(), index);
}

inline void type(QWidget* window, const char* name, const QString& text)
{
    QLineEdit* edit = part<QLineEdit>(window, name);
    edit->clear();
    edit->setFocus();
    // Key by key with the typed text, so Turkish letters reach the box as a keyboard types them.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

inline void click(QWidget* window, const char* name)
{
    QTest::mouseClick(part<QPushButton>(window, name), Qt::LeftButton);
}

// Runs deleteLater() of windows that closed themselves.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline QWidget* topLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace karven::test
