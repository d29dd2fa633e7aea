/*
 * Finds how the given windows are stacked on the screen by asking the X server. The window
 * manager's own list on the root window comes first; where that is missing or empty, the root's
 * children serve instead. The chosen list is walked backwards and reduced to the given windows, so
 * a window it does not name is left out of the result.
 */
#include "X11Stacking.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb allocates replies with malloc, so free must release them. A null reply gives an empty
// pointer, which callers test for.
template <typename Reply> ReplyPtr<Reply> Owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_atom_t ClientListStacking(xcb_connection_t* connection) {
    constexpr char kName[] = "_NET_CLIENT_LIST_STACKING";
    auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr));
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

std::vector<WId> ScreenStackingTopFirst(const std::vector<WId>& windows) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return {};
    static const xcb_atom_t list = ClientListStacking(connection);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Both asked at once, so that the answer costs one round trip whichever one serves.
    constexpr uint32_t kMostWindows = 1 << 16; // far more windows than any desktop has open
    const xcb_get_property_cookie_t listed =
        xcb_get_property(connection, 0, root, list, XCB_ATOM_WINDOW, 0, kMostWindows);
    const xcb_query_tree_cookie_t tree = xcb_query_tree(connection, root);
    // Bottom first, as X lists windows.
    std::vector<xcb_window_t> order;
    // The format is 0 where the root lacks the property; order then stays empty and the tree is
    // used.
    if (auto reply = Owned(xcb_get_property_reply(connection, listed, nullptr));
        reply != nullptr && reply->format == 32) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes: 12 bytes are three windows.
        order.assign(ids, ids + xcb_get_property_value_length(reply.get()) / 4);
    }
    if (order.empty()) {
        if (auto reply = Owned(xcb_query_tree_reply(connection, tree, nullptr))) {
            const xcb_window_t* children = xcb_query_tree_children(reply.get());
            order.assign(children, children + xcb_query_tree_children_length(reply.get()));
        }
    } else {
        // The tree was asked for in any case; unless its reply is discarded, xcb keeps it in
        // memory.
        xcb_discard_reply(connection, tree.sequence);
    }
    std::vector<WId> ours;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (std::find(windows.begin(), windows.end(), WId{*it}) != windows.end())
            ours.push_back(*it);
    return ours;
}
