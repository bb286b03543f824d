#pragma once

#include <QAbstractNativeEventFilter>

#include <functional>

class QWidget;

namespace karven {

// Gives the keyboard back to window once a modal window over it (a progress, a box, a file dialog) has gone.
// The window manager picks a window of its own then: openbox the main window before a tool window such as the
// import's, which still looks active (a program's helper windows are drawn so while it has the keyboard); keys and
// Alt+F4 would go to the main window the user does not see in front. When another modal window still shows, that
// one gets it.
void activateAgain(QWidget* window);

// The window manager's close of a window that a modal window blocks (its × or Alt+F4 on X11, sent to the window as
// WM_DELETE_WINDOW): Qt drops it, as it drops any close of such a window. While this lives, such a close is handed to
// take instead, for it to decide when the window closes. Nothing off X11.
class BlockedCloseCatcher final : public QAbstractNativeEventFilter
{
public:
    explicit BlockedCloseCatcher(std::function<void(QWidget* window)> take);
    ~BlockedCloseCatcher() override;
    BlockedCloseCatcher(const BlockedCloseCatcher&) = delete;
    BlockedCloseCatcher& operator=(const BlockedCloseCatcher&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    std::function<void(QWidget* window)> m_take;
};

} // namespace karven
