#include "X11Display.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <xcb/xcb.h>

namespace {

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPtr<Reply> Own(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

std::string TextOf(xcb_get_property_reply_t* reply) {
    if (reply == nullptr || reply->type == XCB_ATOM_NONE)
        return {};
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
    return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(reply)));
}

std::uint32_t FirstWordOf(xcb_get_property_reply_t* reply) {
    if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply) < 4)
        return 0;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
}

} // namespace

X11Display::X11Display(const std::string& displayName) {
    int screenNumber = 0;
    m_connection = xcb_connect(displayName.c_str(), &screenNumber);
    if (xcb_connection_has_error(m_connection) != 0) {
        xcb_disconnect(m_connection);
        throw std::runtime_error("cannot connect to the X server " + displayName);
    }
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    auto screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    m_atomName = XCB_ATOM_WM_NAME;
    m_atomNetName = Atom("_NET_WM_NAME");
    m_atomRole = Atom("WM_WINDOW_ROLE");
    m_atomMessageText = Atom("_VESTREL_MESSAGE_TEXT");
    m_atomTransientFor = XCB_ATOM_WM_TRANSIENT_FOR;
    m_atomPid = Atom("_NET_WM_PID");
}

X11Display::~X11Display() {
    xcb_disconnect(m_connection);
}

std::uint32_t X11Display::Atom(const char* name) {
    auto reply = Own(xcb_intern_atom_reply(
        m_connection,
        xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    if (!reply)
        throw std::runtime_error(std::string("cannot intern ") + name);
    return reply->atom;
}

// All requests for all children go out before the first reply is read: one round trip.
std::vector<XWindowState> X11Display::Children(std::uint32_t parent) {
    auto tree =
        Own(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, parent), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    struct Cookies {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t position;
        xcb_get_property_cookie_t name, netName, role, messageText, transientFor, pid;
    };
    auto property = [this](xcb_window_t w, std::uint32_t atom) {
        return xcb_get_property(m_connection, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
    };
    std::vector<Cookies> cookies;
    for (int i = 0; i < count; ++i) {
        const xcb_window_t w = children[i];
        cookies.push_back(
            {xcb_get_window_attributes(m_connection, w), xcb_get_geometry(m_connection, w),
             xcb_translate_coordinates(m_connection, w, m_root, 0, 0), property(w, m_atomName),
             property(w, m_atomNetName), property(w, m_atomRole), property(w, m_atomMessageText),
             property(w, m_atomTransientFor), property(w, m_atomPid)});
    }
    std::vector<XWindowState> result;
    for (int i = count; i-- > 0;) { // the tree lists bottom first
        const Cookies& c = cookies[static_cast<std::size_t>(i)];
        auto attributes = Own(xcb_get_window_attributes_reply(m_connection, c.attributes, nullptr));
        auto geometry = Own(xcb_get_geometry_reply(m_connection, c.geometry, nullptr));
        auto position = Own(xcb_translate_coordinates_reply(m_connection, c.position, nullptr));
        auto reply = [this](xcb_get_property_cookie_t cookie) {
            return Own(xcb_get_property_reply(m_connection, cookie, nullptr));
        };
        auto name = reply(c.name);
        auto netName = reply(c.netName);
        auto role = reply(c.role);
        auto messageText = reply(c.messageText);
        auto transientFor = reply(c.transientFor);
        auto pid = reply(c.pid);
        if (!attributes || !geometry || !position)
            continue; // the window went while we asked
        XWindowState state;
        state.id = children[i];
        state.x = position->dst_x;
        state.y = position->dst_y;
        state.width = geometry->width;
        state.height = geometry->height;
        state.mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
        state.overrideRedirect = attributes->override_redirect != 0;
        state.name = TextOf(name.get());
        if (state.name.empty())
            state.name = TextOf(netName.get());
        state.role = TextOf(role.get());
        state.messageText = TextOf(messageText.get());
        state.transientFor = FirstWordOf(transientFor.get());
        state.pid = FirstWordOf(pid.get());
        result.push_back(std::move(state));
    }
    return result;
}

std::uint32_t X11Display::InputFocus() {
    auto reply =
        Own(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return reply ? reply->focus : 0;
}

bool X11Display::HasProperty(std::uint32_t window, const char* name) {
    auto reply = Own(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
        nullptr));
    return reply && reply->type != XCB_ATOM_NONE;
}
