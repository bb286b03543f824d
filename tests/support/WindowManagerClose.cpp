/*
 * Test helpers that reach the X server through the application's own xcb connection. One sends the
 * window manager a _NET_CLOSE_WINDOW request; another asks it for the frame extents of a throwaway
 * window and polls until they appear, which shows that earlier requests were handled in order.
 * closeAndHoldTheWorkUntilItStops sends the close, then spins the event loop until the named
 * progress dialog reads "Durduruluyor…". The two filter classes install themselves on the
 * application when constructed and remove themselves when destroyed; they only record what passes
 * and never consume it.
 */
#include "WindowManagerClose.h"

#include "Hang.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace karven::test {

bool askWindowManagerToClose(quint64 window)
{
    // Only the xcb platform offers this interface; with no GUI application or another platform the
    // connection stays null and nothing is sent.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // sizeof counts the terminating zero, hence the minus one for the name's length.
    const char name[] = "_NET_CLOSE_WINDOW";
    // Passing 0 for only_if_exists makes the server create the atom when absent, so a successful
    // round trip always yields a usable atom.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!reply)
        return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    event.type = reply->atom;
    // The reply is allocated by xcb and is released with free once its atom is copied out.
    std::free(reply);
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = 2; // from the user, as a pager or the window's own ×
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Requests to the window manager go to the root window with the substructure masks; with
    // propagate 0, only a client selecting them on root receives the message.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    // A positive result means the request was written out, not that the window manager acted on
    // it.
    return xcb_flush(connection) > 0;
}

bool windowManagerCaughtUp()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // Interns a name, creating it if absent, and yields XCB_ATOM_NONE when the round trip fails.
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    const xcb_atom_t request = atom("_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // A 1×1 window that is never mapped, so it shows nowhere; it only gives the window manager
    // something to answer about.
    const xcb_window_t probe = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    // Destroys the probe on every return, whether the extents came or the deadline passed.
    const auto destroyed = qScopeGuard([&] {
        xcb_destroy_window(connection, probe);
        xcb_flush(connection);
    });
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = probe;
    event.type = request;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
    // Polls every 10 ms for up to HangMs; the property only appears once the window manager
    // reaches this request, after everything sent before it.
    const QDeadlineTimer hang(HangMs);
    while (!hang.hasExpired()) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, probe, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        const bool set = reply && reply->value_len == 4;
        std::free(reply);
        if (set)
            return true;
        QThread::msleep(10);
    }
    return false;
}

bool closeAndHoldTheWorkUntilItStops(quint64 window, const QString& progress)
{
    // QPointer turns null if the dialog is deleted while events run below, which ends the wait.
    QPointer<QProgressDialog> shown;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == progress && qobject_cast<QProgressDialog*>(widget))
            shown = static_cast<QProgressDialog*>(widget);
    }
    // Without such a dialog nothing is sent, so the caller's work never receives the close.
    if (!shown || !askWindowManagerToClose(window))
        return false;
    const auto stopping = [&] { return shown && shown->labelText() == QStringLiteral("Durduruluyor…"); };
    const QDeadlineTimer hang(HangMs);
    // Runs events in small steps so the window receives the close and relabels the dialog, while
    // the calling work stays blocked here; the dialog's deletion or HangMs also ends the loop.
    while (shown && !stopping() && !hang.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    // Checked once more, so a label that changed just as the deadline hit still counts, and a
    // deleted dialog gives false.
    return stopping();
}

CloseEventSeen::CloseEventSeen(const QObject* window, std::atomic<bool>& seen) : m_window(window), m_seen(seen)
{
    // As an application filter it sees events for every object, including the window, before that
    // object's own handlers.
    QCoreApplication::instance()->installEventFilter(this);
}

CloseEventSeen::~CloseEventSeen()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool CloseEventSeen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close)
        m_seen = true;
    // Returning false passes every event on, so the program handles the close as it would without
    // this filter.
    return false;
}

DeleteWindowSeen::DeleteWindowSeen()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Off X11 or on a failed reply the atom stays unresolved, but the filter is still installed.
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
    // The top bit of response_type marks an event another client sent, as the window manager sends
    // WM_DELETE_WINDOW; masking it lets both kinds match. The first data word carries the protocol
    // atom.
    if (type == "xcb_generic_event_t" &&
        (static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
        static_cast<xcb_client_message_event_t*>(message)->data.data32[0] == m_deleteWindow)
        ++seen;
    return false;
}

} // namespace karven::test
