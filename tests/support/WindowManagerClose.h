#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <atomic>

namespace karven::test {

// Asks the window manager of this program's display to close window as its × and Alt+F4 do (_NET_CLOSE_WINDOW:
// openbox sends the window WM_DELETE_WINDOW), whatever has the keyboard; false off X11.
bool askWindowManagerToClose(quint64 window);

// Waits until the window manager has handled every request this program sent it before: a close asked of it has then
// gone to its window (openbox sends WM_DELETE_WINDOW as it handles the request), ahead of any key pressed after. It
// asks the frame extents of a window of its own, which the window manager sets once it comes to that request, in
// turn. False off X11 or after a hang.
bool windowManagerCaughtUp();

// From inside a work's answer (a timer's slot while the work runs): asks the window manager to close window, and holds
// the work there, the window answering, until the close has reached the work and its progress (named progress, shown
// or not) says that it stops. Whether it did: however long the close takes on a busy machine, the work does not go on
// meanwhile. False after a hang.
bool closeAndHoldTheWorkUntilItStops(quint64 window, const QString& progress);

// Sets seen once a close event reaches window, before the program's own filters take it when made after them (the last
// filter made is asked first): made inside a work, it sees the close that the work's guard then takes. A thread that a
// test holds can wait on seen for the moment the program has the close.
class CloseEventSeen final : public QObject
{
public:
    CloseEventSeen(const QObject* window, std::atomic<bool>& seen);
    ~CloseEventSeen() override;
    CloseEventSeen(const CloseEventSeen&) = delete;
    CloseEventSeen& operator=(const CloseEventSeen&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QObject* m_window;
    std::atomic<bool>& m_seen;
};

// Counts the window manager's closes (WM_DELETE_WINDOW) that reach this program, before the program's own catcher
// sees them when made after it (the last filter made is asked first).
class DeleteWindowSeen final : public QAbstractNativeEventFilter
{
public:
    DeleteWindowSeen();
    ~DeleteWindowSeen() override;
    DeleteWindowSeen(const DeleteWindowSeen&) = delete;
    DeleteWindowSeen& operator=(const DeleteWindowSeen&) = delete;

    std::atomic<int> seen = 0;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    quint32 m_deleteWindow = 0;
};

} // namespace karven::test
