#include "platform/ui/WindowManager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>

namespace karven {

namespace {

struct CloseAtoms
{
    xcb_atom_t protocols = XCB_ATOM_NONE;
    xcb_atom_t deleteWindow = XCB_ATOM_NONE;
};

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 1, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t found = reply->atom;
    std::free(reply);
    return found;
}

// The atoms of the window manager's close on the program's X connection; nothing off X11.
const std::optional<CloseAtoms>& closeAtoms()
{
    static const std::optional<CloseAtoms> atoms = []() -> std::optional<CloseAtoms> {
        const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return std::nullopt;
        const CloseAtoms found{atom(connection, "WM_PROTOCOLS"), atom(connection, "WM_DELETE_WINDOW")};
        if (found.protocols == XCB_ATOM_NONE || found.deleteWindow == XCB_ATOM_NONE)
            return std::nullopt;
        return found;
    }();
    return atoms;
}

// Whether Qt takes no close of window now: a modal window other than it shows, and window does not lie over it
// (a window-modal one blocks only the windows it lies over).
bool blockedByModal(const QWidget* window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == window)
        return false;
    for (const QWidget* above = window->parentWidget(); above; above = above->parentWidget()) {
        if (above == modal)
            return false;
    }
    if (modal->windowModality() != Qt::WindowModal)
        return true;
    for (const QWidget* under = modal->parentWidget(); under; under = under->parentWidget()) {
        if (under->window() == window)
            return true;
    }
    return false;
}

} // namespace

void ownWindow(QWidget* window, QWidget* owner)
{
    if (!window || !owner || !window->isWindow())
        return;
    QWidget* const blocked = owner->window();
    if (blocked == window)
        return;
    Qt::WindowFlags flags = window->windowFlags();
    // A dialog: a plain window is told no owner, and openbox gives an owned tool window (a helper of its owner) the
    // keyboard only with its owner.
    if (window->windowType() == Qt::Window || window->windowType() == Qt::Tool)
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
    if (blocked->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        flags |= Qt::WindowStaysOnTopHint;
    if (flags != window->windowFlags() && !window->isVisible())
        window->setWindowFlags(flags); // the position given stays: a window before and after
    QWindow* const under = blocked->windowHandle();
    if (!under)
        return;      // an owner never shown: nothing lies under window
    window->winId(); // the window system's window, to be told its owner
    if (QWindow* const above = window->windowHandle())
        above->setTransientParent(under);
}

void activateAgain(QWidget* window)
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        window = modal;
    if (!window)
        return;
    window = window->window();
    if (!window->isVisible() || window->isMinimized())
        return;
    window->activateWindow();
}

BlockedCloseCatcher::BlockedCloseCatcher(std::function<void(QWidget* window)> take) : m_take(std::move(take))
{
    if (QGuiApplication::platformName() == QLatin1String("xcb") && closeAtoms())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

BlockedCloseCatcher::~BlockedCloseCatcher()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool BlockedCloseCatcher::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (type != "xcb_generic_event_t" ||
        (static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* event = static_cast<xcb_client_message_event_t*>(message);
    const std::optional<CloseAtoms>& atoms = closeAtoms();
    if (!atoms || event->format != 32 || event->type != atoms->protocols ||
        event->data.data32[0] != atoms->deleteWindow)
        return false;
    QWidget* window = QWidget::find(WId(event->window));
    if (!window || !window->isWindow() || !blockedByModal(window))
        return false; // Qt delivers it itself
    m_take(window);
    return true;
}

} // namespace karven
