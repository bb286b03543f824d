#pragma once

#include "TestEnvironment.h"

#include "platform/Prompt.h"
#include "platform/ui/QtPrompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace karven::test {

// Message boxes shown as the program shows them (each with an event loop of its own, which a test answers from a
// timer), questions and file dialogs answered from the script of testPrompt(): for what happens while a real box is
// open over a window. Installed for its life.
class RealBoxes final : public Prompt
{
public:
    RealBoxes() : m_installed(*this) {}

    QString openFileName(const QString& title, const QString& directory, const QString& filter,
                         QWidget* parent) override
    {
        return testPrompt().openFileName(title, directory, filter, parent);
    }
    QString saveFileName(const QString& title, const QString& directory, const QString& filter,
                         QWidget* parent) override
    {
        return testPrompt().saveFileName(title, directory, filter, parent);
    }

protected:
    void showInformation(const QString& text, const QString& title, QWidget* parent) override
    {
        m_real.information(text, title, parent);
    }
    void showWarning(const QString& text, const QString& title, QWidget* parent) override
    {
        m_real.warning(text, title, parent);
    }
    void showError(const QString& text, const QString& title, QWidget* parent) override
    {
        m_real.error(text, title, parent);
    }
    bool askQuestion(const QString& title, const QString& text, QWidget* parent) override
    {
        return testPrompt().question(title, text, parent);
    }
    bool askOkCancel(const QString& title, const QString& text, QWidget* parent) override
    {
        return testPrompt().okCancel(title, text, parent);
    }

private:
    QtPrompt m_real;
    ScriptedPrompt::Installer m_installed;
};

// Closes a window while the next message box shows (as a close lands under a box), lets the box's event loop go on
// with the close done, then presses the box's first button. Says what the box said and whether the window was still
// there in the box's loop after its close.
class CloseWhileTheBoxShows
{
public:
    explicit CloseWhileTheBoxShows(QWidget* window) : m_window(window)
    {
        m_watch.setInterval(10);
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (!m_closed) {
                m_closed = true;
                m_told = box->text();
                if (m_window)
                    m_window->close();
                return;
            }
            m_windowThereAfter = !m_window.isNull();
            m_watch.stop();
            box->buttons().constFirst()->click();
        });
        m_watch.start();
    }

    QString told() const { return m_told; }
    bool windowThereAfterItsClose() const { return m_windowThereAfter; }

private:
    QPointer<QWidget> m_window;
    QTimer m_watch;
    bool m_closed = false;
    bool m_windowThereAfter = false;
    QString m_told;
};

} // namespace karven::test
