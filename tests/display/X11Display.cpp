/*
 * Gives the display tests their own connection to an X server, apart from that of the program
 * under test, to look at windows and act on them through raw XCB requests. Queries send a request,
 * wait for its reply and hand back plain values, mostly with an empty or zero result where the
 * server has no answer. Actions are written out to the server, but only some wait until it has
 * processed them. What is left to a window manager happens later, so callers have to watch for its
 * effect. The constructor interns the atoms that the window listing needs and switches on the
 * keyboard extension, and the connection then carries all later calls.
 */
#include "X11Display.h"

#include "compat/qt/XcbKeyboardExtension.h"

#include <X11/Xauth.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <xcb/composite.h>
#include <xcb/res.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

// XCB hands out replies from malloc, so they are released with free, not delete. A null reply may
// be held too, which is how the callers see that a request failed.
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPtr<Reply> Own(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

// An absent property comes back as a reply of type None, so a failed request, an absent property
// and an empty one all give an empty string. The length is counted in bytes, and the value need
// not end in a zero.
std::string TextOf(xcb_get_property_reply_t* reply) {
    if (reply == nullptr || reply->type == XCB_ATOM_NONE)
        return {};
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
    return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(reply)));
}

// Only a property of 32-bit items is read. The value's length comes in bytes, hence the division:
// four frame extents arrive as 16 bytes and give 4 words.
std::vector<std::uint32_t> WordsOf(xcb_get_property_reply_t* reply) {
    if (reply == nullptr || reply->format != 32)
        return {};
    const auto* words = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    return {words, words + xcb_get_property_value_length(reply) / 4};
}

// Zero stands for no value. That is unambiguous for window ids, since X uses 0 for None.
std::uint32_t FirstWordOf(xcb_get_property_reply_t* reply) {
    const std::vector<std::uint32_t> words = WordsOf(reply);
    return words.empty() ? 0 : words.front();
}

bool Holds(const std::vector<std::uint32_t>& words, std::uint32_t word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Connects with the cookie from the authority file when there is one. The file is read here,
// not through XAUTHORITY, because the test talks to several servers over its life.
xcb_connection_t* Connect(const DisplayAddress& address, int& screenNumber) {
    // With no file given, XCB looks up the authority by its own rules.
    if (address.authorityFile.empty())
        return xcb_connect(address.name.c_str(), &screenNumber);
    std::unique_ptr<FILE, decltype(&std::fclose)> file(
        std::fopen(address.authorityFile.c_str(), "rb"), &std::fclose);
    if (!file)
        throw std::runtime_error("cannot read " + address.authorityFile.string());
    static constexpr std::string_view kCookie = "MIT-MAGIC-COOKIE-1";
    // XauReadAuth returns null at the end of the file, which ends the loop. The first entry with a
    // cookie is taken, whatever display it names.
    while (Xauth* entry = XauReadAuth(file.get())) {
        std::unique_ptr<Xauth, decltype(&XauDisposeAuth)> owned(entry, &XauDisposeAuth);
        if (std::string_view(entry->name, entry->name_length) != kCookie)
            continue;
        // auth only points into the entry, so the entry has to live until the connect call has
        // returned; owned frees it after that.
        xcb_auth_info_t auth{entry->name_length, entry->name, entry->data_length, entry->data};
        return xcb_connect_to_display_with_auth_info(address.name.c_str(), &auth, &screenNumber);
    }
    throw std::runtime_error("no cookie in " + address.authorityFile.string());
}

} // namespace

// The window's x and y are those of its content, so the frame is added outside them. Content at
// (100, 80) of 200x100 with a frame of 4 left, 4 right, 24 top and 4 bottom gives (96, 56) and
// 208x128.
Rectangle OuterRectangle(const XWindowState& w) {
    return {static_cast<double>(w.x - w.frame.left), static_cast<double>(w.y - w.frame.top),
            static_cast<double>(w.width + w.frame.left + w.frame.right),
            static_cast<double>(w.height + w.frame.top + w.frame.bottom)};
}

X11Display::X11Display(const DisplayAddress& address) {
    int screenNumber = 0;
    m_connection = Connect(address, screenNumber);
    // XCB returns a connection object even when connecting failed, so the error has to be asked
    // for, and the failed object still has to be released. The destructor will not do it, because
    // it does not run for a constructor that throws.
    if (xcb_connection_has_error(m_connection) != 0) {
        xcb_disconnect(m_connection);
        throw std::runtime_error("cannot connect to the X server " + address.name);
    }
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    auto screens = xcb_setup_roots_iterator(setup);
    // The screen number comes from the display name: for ":1.1" it is 1, and the iterator takes
    // one step from the first root to the second.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    m_atomName = XCB_ATOM_WM_NAME;
    m_atomNetName = Atom("_NET_WM_NAME");
    m_atomRole = Atom("WM_WINDOW_ROLE");
    m_atomMessageText = Atom("_VESTREL_MESSAGE_TEXT");
    m_atomTransientFor = XCB_ATOM_WM_TRANSIENT_FOR;
    m_atomPid = Atom("_NET_WM_PID");
    m_atomState = Atom("_NET_WM_STATE");
    m_atomSkipTaskbar = Atom("_NET_WM_STATE_SKIP_TASKBAR");
    m_atomSkipPager = Atom("_NET_WM_STATE_SKIP_PAGER");
    m_atomFrameExtents = Atom("_NET_FRAME_EXTENTS");
    m_atomWmCheck = Atom("_NET_SUPPORTING_WM_CHECK");
    // The server accepts the other XKB requests only from a client that has first announced itself
    // with this one, so it must come before LockModifiers and LockedModifiers.
    std::free(xcb_xkb_use_extension_reply(
        m_connection,
        xcb_xkb_use_extension(m_connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
        nullptr));
}

// Closing the connection also ends what the server held for it: the windows made by MapOwnWindow
// and MapDock go, and so does the redirection from KeepWindowPictures.
X11Display::~X11Display() {
    xcb_disconnect(m_connection);
}

// The 0 asks the server to create the name if it is unknown, so a successful call gives a nonzero
// atom; PingRoundTrip relies on that. Each call costs a round trip, which is why the atoms for the
// window listing are kept in members.
std::uint32_t X11Display::Atom(const char* name) {
    auto reply = Own(xcb_intern_atom_reply(
        m_connection,
        xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    if (!reply)
        throw std::runtime_error(std::string("cannot intern ") + name);
    return reply->atom;
}

// ChildrenOf returns one list for each parent, even for a parent that is gone, so front() exists
// here.
std::vector<XWindowState> X11Display::Children(std::uint32_t parent) {
    return ChildrenOf({parent}).front();
}

// All requests for one level go out before the first reply is read: the trees in one round
// trip, then everything about all their children in another.
std::vector<std::vector<XWindowState>>
X11Display::ChildrenOf(const std::vector<std::uint32_t>& parents) {
    std::vector<xcb_query_tree_cookie_t> trees;
    for (std::uint32_t parent : parents)
        trees.push_back(xcb_query_tree(m_connection, parent));
    // The parent is an index into parents, not a window id, so that each child's state finds its
    // way back to the right list in the result.
    struct Child {
        std::size_t parent;
        xcb_window_t window;
    };
    std::vector<Child> children;
    for (std::size_t p = 0; p < parents.size(); ++p) {
        auto tree = Own(xcb_query_tree_reply(m_connection, trees[p], nullptr));
        // A parent that vanished adds no children, and its list in the result stays empty in its
        // place.
        if (!tree)
            continue;
        const xcb_window_t* windows = xcb_query_tree_children(tree.get());
        // The server lists children from the bottom of the stack up. Walking backwards puts the
        // topmost first, and the later loops keep that order.
        for (int i = xcb_query_tree_children_length(tree.get()); i-- > 0;) // bottom first
            children.push_back({p, windows[i]});
    }
    // The requests under way for one window. Entry i belongs to children[i], so both vectors must
    // be filled in the same order.
    struct Cookies {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t position;
        xcb_get_property_cookie_t name, netName, role, messageText, transientFor, pid, state, frame;
    };
    // The length is counted in units of 4 bytes, so 4096 lets up to 16384 bytes through and cuts
    // off what is longer. The type is left open because text may be stored as STRING or as
    // UTF8_STRING.
    auto property = [this](xcb_window_t w, std::uint32_t atom) {
        return xcb_get_property(m_connection, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
    };
    std::vector<Cookies> cookies;
    for (const Child& child : children) {
        const xcb_window_t w = child.window;
        // A window's geometry is relative to its parent, which under a window manager may be a
        // frame. Translating the window's own (0, 0) to the root gives its place on the screen
        // instead.
        cookies.push_back(
            {xcb_get_window_attributes(m_connection, w), xcb_get_geometry(m_connection, w),
             xcb_translate_coordinates(m_connection, w, m_root, 0, 0), property(w, m_atomName),
             property(w, m_atomNetName), property(w, m_atomRole), property(w, m_atomMessageText),
             property(w, m_atomTransientFor), property(w, m_atomPid), property(w, m_atomState),
             property(w, m_atomFrameExtents)});
    }
    std::vector<std::vector<XWindowState>> result(parents.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Cookies& c = cookies[i];
        auto attributes = Own(xcb_get_window_attributes_reply(m_connection, c.attributes, nullptr));
        auto geometry = Own(xcb_get_geometry_reply(m_connection, c.geometry, nullptr));
        auto position = Own(xcb_translate_coordinates_reply(m_connection, c.position, nullptr));
        auto reply = [this](xcb_get_property_cookie_t cookie) {
            return Own(xcb_get_property_reply(m_connection, cookie, nullptr));
        };
        // All the replies are fetched before the check below may skip the window: a reply that
        // nobody collects would stay in the connection's queue.
        auto name = reply(c.name);
        auto netName = reply(c.netName);
        auto role = reply(c.role);
        auto messageText = reply(c.messageText);
        auto transientFor = reply(c.transientFor);
        auto pid = reply(c.pid);
        auto netState = reply(c.state);
        auto frame = reply(c.frame);
        if (!attributes || !geometry || !position)
            continue; // the window went while we asked
        XWindowState state;
        state.id = children[i].window;
        state.x = position->dst_x;
        state.y = position->dst_y;
        state.width = geometry->width;
        state.height = geometry->height;
        // A window that is mapped inside an unmapped parent counts as mapped but not as viewable,
        // so the two flags can differ.
        state.mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
        state.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        state.overrideRedirect = attributes->override_redirect != 0;
        // The UTF-8 name where the window has one: WM_NAME may hold Latin-1.
        state.name = TextOf(netName.get());
        if (state.name.empty())
            state.name = TextOf(name.get());
        state.role = TextOf(role.get());
        state.messageText = TextOf(messageText.get());
        state.transientFor = FirstWordOf(transientFor.get());
        state.pid = FirstWordOf(pid.get());
        const std::vector<std::uint32_t> netStates = WordsOf(netState.get());
        state.skipTaskbar = Holds(netStates, m_atomSkipTaskbar);
        state.skipPager = Holds(netStates, m_atomSkipPager);
        const std::vector<std::uint32_t> extents = WordsOf(frame.get());
        // The extents are multiplied by the scale and rounded to whole pixels: at a scale of 1.25,
        // an extent of 5 becomes 6.25 and then 6.
        const auto inPixels = [this](std::uint32_t v) {
            return static_cast<int>(std::lround(v * m_frameExtentsScale));
        };
        // The order is left, right, top, bottom. With fewer or more values the frame keeps its
        // default.
        if (extents.size() == 4)
            state.frame = {inPixels(extents[0]), inPixels(extents[1]), inPixels(extents[2]),
                           inPixels(extents[3])};
        result[children[i].parent].push_back(std::move(state));
    }
    return result;
}

// Besides a window id this can be 0, for no focus or no reply, or 1, which X uses for a focus that
// follows the pointer's root.
std::uint32_t X11Display::InputFocus() {
    auto reply =
        Own(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return reply ? reply->focus : 0;
}

// The type decides, not the length, so a property that is there but empty still counts. One unit
// of value is all that needs to travel.
bool X11Display::HasProperty(std::uint32_t window, const char* name) {
    auto reply = Own(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
        nullptr));
    return reply && reply->type != XCB_ATOM_NONE;
}

// Reads at most 256 units of 4 bytes, so 1024 bytes. An absent property has format 0 and gives an
// empty string, just like an empty one; HasProperty tells the two apart.
std::string X11Display::TextProperty(std::uint32_t window, const char* name) {
    auto reply = Own(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr));
    if (!reply || reply->format != 8)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// The text replaces what was there. An empty text leaves the property in place with no bytes, so
// HasProperty still finds it.
void X11Display::SetRootText(const char* name, const std::string& text) {
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, Atom(name), XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(text.size()), text.data());
    // A reply after the change: the server has made it.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

// Asking for the type WINDOW makes the server send no value for a property of another type, so
// that case gives 0, as do an absent property and a failed request.
std::uint32_t X11Display::WindowProperty(std::uint32_t window, std::uint32_t atom) {
    auto reply = Own(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, atom, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    return FirstWordOf(reply.get());
}

// The mask is passed both as the modifiers to change and as their new state, so its bits are
// switched on and the others are left alone. With 0x10 already locked, a mask of 0x02 leads to
// 0x12, and a mask of 0 changes nothing.
void X11Display::LockModifiers(std::uint8_t mask) {
    xcb_xkb_latch_lock_state(m_connection, XCB_XKB_ID_USE_CORE_KBD, mask, mask, 0, 0, 0, 0, 0);
    // A round trip: the server has taken the change before the caller looks at the keyboard.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

std::uint8_t X11Display::LockedModifiers() {
    auto reply = Own(xcb_xkb_get_state_reply(
        m_connection, xcb_xkb_get_state(m_connection, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    return reply ? reply->lockedMods : 0;
}

std::uint32_t X11Display::ActiveWindow() {
    return WindowProperty(m_root, Atom("_NET_ACTIVE_WINDOW"));
}

// The length counts 32-bit units, so here it is the number of window ids read. The list is empty
// when no window manager has published one.
std::vector<std::uint32_t> X11Display::ManagedWindows() {
    constexpr std::uint32_t kMostWindows = 4096;
    auto reply = Own(
        xcb_get_property_reply(m_connection,
                               xcb_get_property(m_connection, 0, m_root, Atom("_NET_CLIENT_LIST"),
                                                XCB_ATOM_WINDOW, 0, kMostWindows),
                               nullptr));
    return WordsOf(reply.get());
}

std::uint32_t X11Display::WindowManagerCheck() {
    const std::uint32_t check = WindowProperty(m_root, m_atomWmCheck);
    // A manager that died leaves the root's property behind, pointing at a window that is gone.
    return check != 0 && WindowProperty(check, m_atomWmCheck) == check ? check : 0;
}

// Zero means that nobody owns the selection or that the server gave no reply.
std::uint32_t X11Display::SelectionOwner(const char* selection) {
    auto reply = Own(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, Atom(selection)), nullptr));
    return reply ? reply->owner : 0;
}

// With an empty event mask the server delivers the event to the client that created the window;
// with a mask it goes to the clients that selected one of those events on it. The fifth data word
// stays 0. The flush sends the request out but does not wait for the receiver to act.
void X11Display::SendClientMessage(std::uint32_t to, std::uint32_t window, std::uint32_t type,
                                   std::uint32_t eventMask, std::uint32_t data0,
                                   std::uint32_t data1, std::uint32_t data2, std::uint32_t data3) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = data0;
    event.data.data32[1] = data1;
    event.data.data32[2] = data2;
    event.data.data32[3] = data3;
    xcb_send_event(m_connection, 0, to, eventMask, reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}

// No value means that the server lacks the extension, while a window that no client owns any more
// throws, so a caller can tell the two apart.
std::optional<std::uint64_t> X11Display::PixmapBytesOfClient(std::uint32_t window) {
    const xcb_query_extension_reply_t* resources =
        xcb_get_extension_data(m_connection, &xcb_res_id);
    if (resources == nullptr || resources->present == 0)
        return std::nullopt;
    // The request names the client by any id of its own: the window's serves as well as the
    // resource base that xrestop finds among all clients.
    auto reply = Own(xcb_res_query_client_pixmap_bytes_reply(
        m_connection, xcb_res_query_client_pixmap_bytes(m_connection, window), nullptr));
    if (!reply)
        throw std::runtime_error("no client owns window " + std::to_string(window));
    // The count comes in two halves: an overflow of 1 with 5 bytes makes 4294967296 + 5 =
    // 4294967301.
    return std::uint64_t{reply->bytes_overflow} << 32 | reply->bytes;
}

// Sends a numbered ping and reads events until its own answer comes, the time runs out or the
// connection breaks. Other events met on the way are thrown away, so nothing else can count on
// finding them in this connection's queue.
bool X11Display::PingRoundTrip(std::uint32_t window, std::chrono::milliseconds limit) {
    // The atom doubles as the mark that the root's events have been selected, so this happens
    // once, before the first ping goes out.
    if (m_atomPing == 0) {
        m_atomPing = Atom("_NET_WM_PING");
        // The answer goes to the root window, for the clients that listen to its structure.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    }
    // The number grows with each ping, so a late answer to an earlier ping that timed out is not
    // mistaken for this one's.
    const std::uint32_t ping = ++m_pings;
    SendClientMessage(window, window, Atom("WM_PROTOCOLS"), XCB_EVENT_MASK_NO_EVENT, m_atomPing,
                      ping, window);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // XCB may already have read events from the socket into its queue, where poll would not
        // notice them. The queue is therefore emptied before each wait.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            const auto owned = Own(event);
            // The top bit marks an event that a client sent. An answer arrives as 33 + 128 = 161,
            // and the mask brings it back to 33, ClientMessage.
            if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
                continue;
            const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (answer->data.data32[0] == m_atomPing && answer->data.data32[1] == ping &&
                answer->data.data32[2] == window)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(m_connection) != 0)
            return false;
        pollfd readable{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        // The remaining time was cut to whole milliseconds, so one is added: with 7.6 ms left the
        // wait is 8 ms and does not end just short of the deadline.
        poll(&readable, 1, static_cast<int>(left.count()) + 1);
    }
}

// Goes to the root, where the window manager listens, and returns before the manager has acted;
// ActiveWindow shows the outcome. Without a manager nothing answers it.
void X11Display::RequestActivation(std::uint32_t window) {
    constexpr std::uint32_t kFromPager = 2;
    SendClientMessage(m_root, window, Atom("_NET_ACTIVE_WINDOW"),
                      XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                      kFromPager, XCB_CURRENT_TIME);
}

std::uint32_t X11Display::MapWindowOfItsOwn(const std::string& name, int x, int y) {
    return MapOwnWindow(name, x, y, 200, 100, false);
}

std::uint32_t X11Display::MapFixedSizeWindow(const std::string& name, int x, int y, int width,
                                             int height) {
    return MapOwnWindow(name, x, y, width, height, true);
}

// Only creates the window: it is neither mapped nor flushed, so the caller sets its properties
// first and then does both. Depth and visual are the root's, and the background is a pixel value
// in them.
std::uint32_t X11Display::CreatePlainWindow(int x, int y, int width, int height,
                                            std::uint32_t background) {
    const xcb_window_t window = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root,
                      static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL,
                      &background);
    return window;
}

// All the properties are written before the window is mapped, because a window manager reads them
// when it takes the window on. The name goes into WM_NAME alone, so ChildrenOf finds it by its
// fallback.
std::uint32_t X11Display::MapOwnWindow(const std::string& name, int x, int y, int width, int height,
                                       bool fixedSize) {
    const xcb_window_t window = CreatePlainWindow(x, y, width, height, 0x808080);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(name.size()), name.data());
    // WM_CLASS holds two strings, each with its ending zero. sizeof counts the inner zero and the
    // last one, 6 + 6 = 12 bytes, where strlen would stop after the first string.
    static constexpr char kClass[] = "other\0Other";
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, sizeof kClass, kClass);
    // WM_HINTS: the input field set, so that window managers give it the keyboard.
    const std::uint32_t hints[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS,
                        XCB_ATOM_WM_HINTS, 32, 9, hints);
    // WM_NORMAL_HINTS with USPosition: window managers keep it where it was put, off the board,
    // instead of placing it beside the windows already there.
    // With its least and largest size the same, its size is fixed.
    constexpr std::uint32_t kUserPosition = 1, kLeastSize = 16, kLargestSize = 32;
    const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    // The first word says which of the others hold: 1 for a window that may be resized, 1 + 16 +
    // 32 = 49 for one of fixed size. The least and largest sizes are filled in either way but
    // count only with their flags. The words left out are 0.
    const std::uint32_t sizeHints[18] = {kUserPosition |
                                             (fixedSize ? kLeastSize | kLargestSize : 0),
                                         static_cast<std::uint32_t>(x),
                                         static_cast<std::uint32_t>(y),
                                         w,
                                         h,
                                         w,
                                         h,
                                         w,
                                         h};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
    xcb_map_window(m_connection, window);
    xcb_flush(m_connection);
    return window;
}

// Makes a panel that asks the window manager to keep its strip free. The strut's height is
// measured from the screen's bottom edge and y is not part of it, so the dock should lie along
// that edge for the two to agree.
std::uint32_t X11Display::MapDock(int x, int y, int width, int height) {
    const xcb_window_t window = CreatePlainWindow(x, y, width, height, 0x303030);
    const std::uint32_t dock = Atom("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &dock);
    // This value in place of a desktop number means that the window is shown on all desktops.
    const std::uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_DESKTOP"),
                        XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    // left, right, top, bottom, then the start and end of each: the bottom's across its width.
    const std::uint32_t strut[12] = {0,
                                     0,
                                     0,
                                     static_cast<std::uint32_t>(height),
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     static_cast<std::uint32_t>(x),
                                     static_cast<std::uint32_t>(x + width - 1)};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, 12, strut);
    // The older form of the property has just the four widths, which are the first four words of
    // the same array.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_STRUT"),
                        XCB_ATOM_CARDINAL, 32, 4, strut);
    xcb_map_window(m_connection, window);
    xcb_flush(m_connection);
    return window;
}

// The property holds four numbers for each desktop, and only the first desktop's are read. No
// value means that no window manager has published a work area.
std::optional<XRectangleArea> X11Display::WorkArea() {
    auto reply = Own(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, m_root, Atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    const std::vector<std::uint32_t> words = WordsOf(reply.get());
    if (words.size() < 4)
        return std::nullopt;
    return XRectangleArea{static_cast<int>(words[0]), static_cast<int>(words[1]),
                          static_cast<int>(words[2]), static_cast<int>(words[3])};
}

// Without a window manager the server moves the window itself; with one, the manager is asked and
// may answer later. Negative coordinates pass through the unsigned words in two's complement, so
// -10 travels as 0xFFFFFFF6 and is read back as -10.
void X11Display::RequestMove(std::uint32_t window, int x, int y, bool windowManager) {
    if (!windowManager) {
        const std::uint32_t position[] = {static_cast<std::uint32_t>(x),
                                          static_cast<std::uint32_t>(y)};
        xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                             position);
        xcb_flush(m_connection);
        return;
    }
    // Gravity NorthWest, x and y given, from a pager: the frame's corner goes to (x, y).
    constexpr std::uint32_t kNorthWestXYFromPager = 1 | 1 << 8 | 1 << 9 | 2 << 12;
    SendClientMessage(m_root, window, Atom("_NET_MOVERESIZE_WINDOW"),
                      XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                      kNorthWestXYFromPager, static_cast<std::uint32_t>(x),
                      static_cast<std::uint32_t>(y));
}

// With no sibling named, the window goes above all its siblings. A window manager that intercepts
// such requests decides for itself.
void X11Display::Raise(std::uint32_t window) {
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(m_connection);
}

// Here the time comes first and the source second, the reverse of the order in RequestActivation.
void X11Display::RequestClose(std::uint32_t window) {
    constexpr std::uint32_t kFromPager = 2; // the source indication of a pager or taskbar
    SendClientMessage(m_root, window, Atom("_NET_CLOSE_WINDOW"),
                      XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                      XCB_CURRENT_TIME, kFromPager);
}

// Goes straight to the program that made the window, without the window manager, so it works where
// none is running. It is a request: the program itself decides whether to close.
void X11Display::SendDeleteWindow(std::uint32_t window) {
    SendClientMessage(window, window, Atom("WM_PROTOCOLS"), XCB_EVENT_MASK_NO_EVENT,
                      Atom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME);
}

std::optional<ScreenImage> X11Display::WindowPicture(const XWindowState& window) {
    return WindowPictures({window}).front();
}

// The requests all go out before the first reply is read, so many windows cost about one round
// trip. The result has one entry for each window, in the same order.
std::vector<std::optional<ScreenImage>>
X11Display::WindowPictures(const std::vector<XWindowState>& windows) {
    std::vector<xcb_get_image_cookie_t> cookies;
    for (const XWindowState& w : windows)
        cookies.push_back(xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, w.id, 0, 0,
                                        static_cast<std::uint16_t>(w.width),
                                        static_cast<std::uint16_t>(w.height), ~0u));
    const bool lsbFirst =
        xcb_get_setup(m_connection)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    std::vector<std::optional<ScreenImage>> pictures;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const XWindowState& w = windows[i];
        auto reply = Own(xcb_get_image_reply(m_connection, cookies[i], nullptr));
        const std::size_t count =
            static_cast<std::size_t>(w.width) * static_cast<std::size_t>(w.height);
        // The conversion below needs 24-bit colour in 4 bytes a pixel without padding between
        // rows: 200x100 must bring 80000 bytes. What does not fit gets an empty entry, which keeps
        // the later pictures at their windows' places.
        if (!reply || reply->depth != 24 ||
            static_cast<std::size_t>(xcb_get_image_data_length(reply.get())) != 4 * count) {
            pictures.emplace_back();
            continue;
        }
        const std::uint8_t* data = xcb_get_image_data(reply.get());
        std::vector<std::uint32_t> pixels(count);
        for (std::size_t j = 0; j < count; ++j) {
            const std::uint8_t* p = data + 4 * j;
            // Both byte orders end up as 0xRRGGBB. With the least significant byte first, the
            // bytes 10 20 30 00 (hex) become 0x302010; the other order has the unused byte in
            // front, so 00 30 20 10 gives the same.
            pixels[j] = lsbFirst ? std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0]
                                 : std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
        }
        pictures.emplace_back(ScreenImage(w.x, w.y, w.width, w.height, std::move(pixels)));
    }
    return pictures;
}

// Has the server draw each child of the root into storage of its own, so that WindowPictures can
// read parts that other windows cover. Automatic mode leaves it to the server to bring the screen
// up to date. It lasts as long as this connection.
void X11Display::KeepWindowPictures() {
    // The version has to be exchanged before other Composite requests, and a missing reply shows
    // that the extension is not there.
    auto version = Own(xcb_composite_query_version_reply(
        m_connection,
        xcb_composite_query_version(m_connection, XCB_COMPOSITE_MAJOR_VERSION,
                                    XCB_COMPOSITE_MINOR_VERSION),
        nullptr));
    if (!version)
        throw std::runtime_error("the X server has no Composite extension");
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
        xcb_request_check(m_connection,
                          xcb_composite_redirect_subwindows_checked(
                              m_connection, m_root, XCB_COMPOSITE_REDIRECT_AUTOMATIC)),
        &std::free);
    if (error)
        throw std::runtime_error("the X server does not keep the windows' pictures");
}

// The pointer moves first, because the button events carry no position and happen wherever it
// stands. The 0 in the motion makes x and y absolute on the root; the 1 in the others is the
// button. The server handles the three in the order sent.
void X11Display::Click(int x, int y) {
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // A round trip: the server has taken the click before the caller's clock runs on.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}
