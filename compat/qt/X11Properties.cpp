/*
 * Reads and writes window properties over Qt's xcb connection and sends the window manager
 * requests about mapped windows. Reads go through PropertyBytes, and changes of a mapped window's
 * states go through ChangeStates as messages to the root window. Without a connection the
 * functions do nothing or return an empty or false result. Atoms needed for window after window
 * are kept in static locals, so their round trips are paid once.
 */
#include "X11Properties.h"

#include "X11Connection.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// Waits for the reply, so each call costs a round trip. The 0 lets the server create a name it
// does not know yet, so XCB_ATOM_NONE comes back here only when the request itself fails.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// A window's property as bytes; empty when it has none.
QByteArray PropertyBytes(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    // The 256 counts 32-bit units, so at most 1024 bytes are fetched and a longer value is cut
    // there.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ANY, 0, 256),
        nullptr);
    if (reply == nullptr)
        return {};
    // QByteArray copies the bytes, so the reply can be freed before they are returned.
    const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return bytes;
}

} // namespace

QMargins PublishedFrame(const QWidget* window) {
    xcb_connection_t* connection = X11Connection();
    // Without the check of windowHandle, the call of winId below would create an X window for a
    // widget that has none yet.
    if (connection == nullptr || window->windowHandle() == nullptr)
        return {};
    const QByteArray bytes = PropertyBytes(connection, static_cast<xcb_window_t>(window->winId()),
                                           Atom(connection, "_NET_FRAME_EXTENTS"));
    // Four 32-bit values take 16 bytes. A window without the property gives none, and so no
    // margins.
    if (bytes.size() < 4 * static_cast<qsizetype>(sizeof(uint32_t)))
        return {};
    std::array<uint32_t, 4> extents{}; // left, right, top, bottom
    std::memcpy(extents.data(), bytes.constData(), sizeof extents);
    const qreal ratio = window->devicePixelRatioF();
    // At a ratio of 1.5 a title bar of 37 pixels comes to 24.67 and is rounded up to 25.
    const auto logical = [ratio](uint32_t pixels) {
        return static_cast<int>(std::ceil(pixels / ratio));
    };
    // QMargins takes left, top, right, bottom, so the two middle values change places.
    return QMargins(logical(extents[0]), logical(extents[2]), logical(extents[1]),
                    logical(extents[3]));
}

void PublishMessageText(QWidget* box, const QString& text) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return;
    const QByteArray bytes = text.toUtf8();
    // winId makes the X window if the box has none yet, so the property can be set before the box
    // is shown.
    const auto window = static_cast<xcb_window_t>(box->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        Atom(connection, "_VESTREL_MESSAGE_TEXT"), Atom(connection, "UTF8_STRING"),
                        8, static_cast<uint32_t>(bytes.size()), bytes.constData());
    // xcb only queues the request; the flush lets tools outside see the text now rather than with
    // some later request.
    xcb_flush(connection);
}

// Replaces a 32-bit property of a window's X window.
template <std::size_t N>
static void ReplaceProperty(xcb_connection_t* connection, QWidget* window, xcb_atom_t property,
                            xcb_atom_t type, const std::array<uint32_t, N>& values) {
    // With format 32 the count is of values, not bytes, and xcb reads them as packed 32-bit units.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), property, type, 32,
                        static_cast<uint32_t>(N), values.data());
}

void MarkAsOwnedWindow(QWidget* window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return;
    // Asked once: the program keeps one connection, and 42 tiles should not cost 126 round trips.
    static const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    static const std::array<uint32_t, 2> skip = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                                 Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    // Qt merges its own states into what the property holds when it maps the window.
    ReplaceProperty(connection, window, state, XCB_ATOM_ATOM, skip);
}

void DeclareNoFrame(QWidget* window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return;
    // Initialised below the null check, so that a call without a connection does not fix a useless
    // atom for the rest of the run.
    static const xcb_atom_t extents = Atom(connection, "_GTK_FRAME_EXTENTS");
    ReplaceProperty(connection, window, extents, XCB_ATOM_CARDINAL,
                    std::array<uint32_t, 4>{0, 0, 0, 0}); // left, right, top, bottom
}

void DeclareOrdinaryWindow(QWidget* window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return;
    static const xcb_atom_t type = Atom(connection, "_NET_WM_WINDOW_TYPE");
    static const xcb_atom_t normal = Atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL");
    ReplaceProperty(connection, window, type, XCB_ATOM_ATOM, std::array<uint32_t, 1>{normal});
}

void LeaveUnnamed(QWidget* window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return;
    static const xcb_atom_t name = Atom(connection, "_NET_WM_NAME");
    // Deleting a property the window does not have is no error in X, so a repeated call does no
    // harm.
    xcb_delete_property(connection, static_cast<xcb_window_t>(window->winId()), name);
}

// Asks the window manager to add or remove up to two states of a mapped window (EWMH).
static void ChangeStates(xcb_connection_t* connection, QWidget* window, bool add, xcb_atom_t first,
                         xcb_atom_t second) {
    static const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->winId());
    event.type = state;
    // EWMH's actions: 1 adds the states, 0 removes them.
    event.data.data32[0] = add ? 1 : 0;
    event.data.data32[1] = first;
    event.data.data32[2] = second;
    event.data.data32[3] = 1; // from an application
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Once a window is mapped, its state property is the window manager's to change, so the change
    // is asked for by message. The event mask picks who gets it: clients that watch or redirect
    // the root's substructure, as a window manager does.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

void AskForOwnedWindowStates(QWidget* window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return;
    static const xcb_atom_t taskbar = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    static const xcb_atom_t pager = Atom(connection, "_NET_WM_STATE_SKIP_PAGER");
    ChangeStates(connection, window, true, taskbar, pager);
}

void WithdrawAttentionDemand(QWidget* window) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return;
    static const xcb_atom_t attention = Atom(connection, "_NET_WM_STATE_DEMANDS_ATTENTION");
    // Only one state is withdrawn, so XCB_ATOM_NONE fills the second place.
    ChangeStates(connection, window, false, attention, XCB_ATOM_NONE);
}

QByteArray WindowManagerName() {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return {};
    static const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    static const xcb_atom_t name = Atom(connection, "_NET_WM_NAME");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The name takes two steps: the root's property holds the id of the check window, and that
    // window carries the name. Only the atoms are cached; both properties are read anew on each
    // call.
    const QByteArray manager = PropertyBytes(connection, root, check);
    // A root without the property gives zero bytes and ends here, as does a value that is not
    // exactly one window id.
    if (manager.size() != sizeof(xcb_window_t))
        return {};
    xcb_window_t window = 0;
    std::memcpy(&window, manager.constData(), sizeof window);
    // If the id is left over from a window manager that has gone, its window no longer exists, the
    // request fails and the name is empty.
    return PropertyBytes(connection, window, name);
}

bool WindowManagerPutsFirstOwnedWindowHighest() {
    const QByteArray managerName = WindowManagerName();
    // The whole name must match, case included; an empty name matches neither and gives false.
    return managerName == "KWin" || managerName == "i3";
}
