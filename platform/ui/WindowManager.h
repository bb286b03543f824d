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

// Makes window (a question, a dialog-like window, a box) belong to the window that owner lies in, the one it blocks:
// the window manager keeps it above that window whatever is touched, as long as it shows (on X11 it is transient for
// it, WM_TRANSIENT_FOR). Where that window is kept on top, so is window: the manager keeps an owned window above its
// owner only within the owner's layer. Qt tells the window system the owner of dialogs and tool windows only, and
// openbox gives an owned tool window the keyboard only with its owner, so a plain or tool window becomes a dialog;
// called before window first shows (a window shown already keeps its type, and is
// owned from its next showing). Nothing changes in the widgets' tree: window keeps its parent, font and palette.
void ownWindow(QWidget* window, QWidget* owner);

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
