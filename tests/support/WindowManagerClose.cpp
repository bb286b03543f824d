#include "WindowManagerClose.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace karven::test {

bool askWindowManagerToClose(quint64 window)
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const char name[] = "_NET_CLOSE_WINDOW";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!reply)
        return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    event.type = reply->atom;
    std::free(reply);
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = 2; // from the user, as a pager or the window's own ×
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    return xcb_flush(connection) > 0;
}

DeleteWindowSeen::DeleteWindowSeen()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) {
        const char name[] = "WM_DELETE_WINDOW";
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (reply)
            m_deleteWindow = reply->atom;
        std::free(reply);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DeleteWindowSeen::~DeleteWindowSeen()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool DeleteWindowSeen::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (type == "xcb_generic_event_t" &&
        (static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
        static_cast<xcb_client_message_event_t*>(message)->data.data32[0] == m_deleteWindow)
        ++seen;
    return false;
}

} // namespace karven::test
