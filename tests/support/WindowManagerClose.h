#pragma once

#include <QAbstractNativeEventFilter>
#include <QtGlobal>

#include <atomic>

namespace karven::test {

// Asks the window manager of this program's display to close window as its × and Alt+F4 do (_NET_CLOSE_WINDOW:
// openbox sends the window WM_DELETE_WINDOW), whatever has the keyboard; false off X11.
bool askWindowManagerToClose(quint64 window);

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
