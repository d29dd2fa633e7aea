/*
 * Sets the XKB flag for detectable auto-repeat on Qt's own connection, if the server has the
 * extension.
 */
#include "X11Keyboard.h"

#include "X11Connection.h"
#include "XcbKeyboardExtension.h"

void AskForKeyRepeatsWithoutReleases() {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return;
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (xkb == nullptr || !xkb->present)
        return;
    constexpr uint32_t kDetectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    // kDetectable goes in twice: as the mask of flags to change and as their new values.
    const xcb_xkb_per_client_flags_cookie_t cookie = xcb_xkb_per_client_flags(
        connection, XCB_XKB_ID_USE_CORE_KBD, kDetectable, kDetectable, 0, 0, 0);
    xcb_discard_reply(connection, cookie.sequence);
    xcb_flush(connection);
}
