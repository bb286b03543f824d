#pragma once

#include "TestEnvironment.h"

#include "platform/Prompt.h"
#include "platform/ui/QtPrompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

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

// What the caller of a modal window (a box, a file dialog, a report preview) saw when the window it showed it over
// was closed while it ran.
struct ClosedUnderModal
{
    bool closed = false;              // the window was closed while the modal one showed
    bool answered = false;            // and the modal one was answered after that, in its own loop
    bool ownerAfterTheModal = false;  // the caller's window was there when the modal one returned
    bool ownerAfterAnswering = false; // and still after the caller let the windows answer
    bool windowGone = false;          // the window closed was gone once control was back in the event loop
};

// Shows a modal window from the event loop (show(owner)) over a window deleted on close, or over a window inside it
// (a back-office window in the main window); closes that window while the modal one shows (as a close lands under
// it, or the end of the program closes every window), lets the modal one's loop go on with the close done, then
// answers it (answer(shown)).
inline ClosedUnderModal closeUnderModal(bool inside, const std::function<void(QWidget* owner)>& show,
                                        const std::function<void(QDialog* shown)>& answer)
{
    ClosedUnderModal seen;
    QPointer<QWidget> window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWidget> owner = inside ? new QWidget(window) : window.data();
    window->show();
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!shown || !shown->isVisible())
            return;
        if (!seen.closed) {
            seen.closed = true;
            window->close();
            return; // the modal window's loop goes on with the close done
        }
        if (!seen.answered) {
            seen.answered = true;
            answer(shown);
        }
    });
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        watch.start();
        show(owner);
        watch.stop();
        // The caller's code after the modal window, which may let the windows answer, still has its window.
        seen.ownerAfterTheModal = !owner.isNull();
        QCoreApplication::processEvents();
        seen.ownerAfterAnswering = !owner.isNull();
        loop.quit();
    });
    loop.exec();
    QCoreApplication::processEvents();
    seen.windowGone = window.isNull();
    delete window.data();
    return seen;
}

} // namespace karven::test
