/*
 * Stores a widget's text as UTF-8 in a property of its X window, over Qt's own xcb connection,
 * replacing what an earlier call left there.
 */
#include "X11Text.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// Waits for the server's reply, one round trip per name. The caller owns the reply, so it is freed
// here; a failed request gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

} // namespace

void PublishMessageText(QWidget* box, const QString& text) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    xcb_connection_t* connection = x11->connection();
    const QByteArray bytes = text.toUtf8();
    const auto window = static_cast<xcb_window_t>(box->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_VESTREL_MESSAGE_TEXT"),
                        Atom(connection, "UTF8_STRING"), 8, static_cast<uint32_t>(bytes.size()),
                        bytes.constData());
    // xcb only queues requests; without the flush the property could reach the server late.
    xcb_flush(connection);
}
