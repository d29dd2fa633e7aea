/*
 * Looks the xcb connection up in Qt's native X11 interface.
 */
#include "X11Connection.h"

#include <QGuiApplication>

xcb_connection_t* X11Connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}
