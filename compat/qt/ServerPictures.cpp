/*
 * Finds or makes the server pixmap for an image, so that equal images share one upload.
 * IfServerTakesPixels first checks that the server's pixel layout matches and yields null
 * otherwise. PictureOf then tries the image's address, next its content hash, and uploads only
 * when both fail. Both indexes hold weak references, so a picture lives as long as its callers, or
 * the retired list, hold it.
 */
#include "ServerPictures.h"

#include "X11Connection.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace {

// The width is mixed in because a 2x8 and a 4x4 image can have the same bytes. A collision costs
// only a comparison, since Shows decides.
std::size_t HashOf(const PixelImage& pixels) {
    const std::string_view bytes(reinterpret_cast<const char*>(pixels.pixels.data()),
                                 pixels.pixels.size() * sizeof(std::uint32_t));
    return std::hash<std::string_view>{}(bytes) ^ (static_cast<std::size_t>(pixels.width) << 1);
}

// Whether a pixmap of this depth holds 32-bit pixels, least significant byte first, red, green
// and blue in the layer's places.
bool TakesLayerPixels(xcb_connection_t* connection, const xcb_screen_t& screen) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    // Depth alone does not settle the size of a pixel: a server may pack depth 24 into 24 bits.
    bool thirtyTwoBits = false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem != 0;
         xcb_format_next(&format))
        if (format.data->depth == screen.root_depth)
            thirtyTwoBits = format.data->bits_per_pixel == 32;
    if (!thirtyTwoBits)
        return false;
    for (auto depth = xcb_screen_allowed_depths_iterator(&screen); depth.rem != 0;
         xcb_depth_next(&depth))
        for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem != 0;
             xcb_visualtype_next(&visual))
            if (visual.data->visual_id == screen.root_visual)
                return visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                       visual.data->red_mask == 0xFF0000u && visual.data->green_mask == 0x00FF00u &&
                       visual.data->blue_mask == 0x0000FFu;
    return false;
}

} // namespace

std::unique_ptr<ServerPictures> ServerPictures::IfServerTakesPixels() {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr)
        return nullptr;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr || (screen->root_depth != 24 && screen->root_depth != 32) ||
        !TakesLayerPixels(connection, *screen))
        return nullptr;
    return std::make_unique<ServerPictures>(connection, screen->root, screen->root_depth);
}

ServerPictures::ServerPictures(xcb_connection_t* connection, xcb_window_t root, std::uint8_t depth)
    : m_connection(connection), m_root(root), m_depth(depth) {}

std::shared_ptr<const ServerPicture> ServerPictures::PictureOf(const SharedPixels& pixels) {
    // A live picture holds its pixels, so their address still means the same image. An expired
    // entry is passed over, as another image may have taken that address.
    if (const auto same = m_byPixels.find(&*pixels); same != m_byPixels.end())
        if (std::shared_ptr<const ServerPicture> shown = same->second.lock())
            return shown;
    const std::size_t hash = HashOf(*pixels);
    auto [first, last] = m_shown.equal_range(hash);
    for (auto it = first; it != last;) {
        if (std::shared_ptr<const ServerPicture> shown = it->second.lock()) {
            // A match found by content is not entered under this address: the picture holds its
            // own pixels, not these, and could outlive them.
            if (shown->Shows(pixels))
                return shown;
            ++it;
        } else {
            it = m_shown.erase(it);
        }
    }
    // Not make_shared: the pixels are to go with the last window showing them, not with the
    // last weak reference left here.
    std::shared_ptr<const ServerPicture> made(
        new ServerPicture(m_connection, m_root, m_depth, pixels));
    m_shown.emplace(hash, made);
    // Assignment, not insertion, so that an expired entry at a reused address is replaced.
    m_byPixels[&*pixels] = made;
    // Expired entries are swept once the index outgrows its limit, which then becomes twice the
    // survivors: 200 left give 400, while 50 left give the minimum of 128.
    if (m_shown.size() > m_sweepAt) {
        const auto gone = [](const auto& entry) { return entry.second.expired(); };
        std::erase_if(m_shown, gone);
        std::erase_if(m_byPixels, gone);
        m_sweepAt = std::max<std::size_t>(128, 2 * m_shown.size());
    }
    return made;
}

// The reference moved into m_retired keeps the pixmap from being freed when the caller lets go;
// null is ignored.
void ServerPictures::Retire(std::shared_ptr<const ServerPicture> picture) {
    if (picture != nullptr)
        m_retired.push_back(std::move(picture));
}
