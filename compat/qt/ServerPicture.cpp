/*
 * Copies an image into a server pixmap through a temporary graphics context and gives the pixmap
 * back on destruction. The connection is borrowed, so it has to outlive the object. The shared
 * pixels are kept after the upload because Shows compares later images with them.
 */
#include "ServerPicture.h"

#include <algorithm>

ServerPicture::ServerPicture(xcb_connection_t* connection, xcb_drawable_t screenRoot,
                             std::uint8_t depth, const SharedPixels& pixels)
    : m_connection(connection), m_pixmap(xcb_generate_id(connection)), m_pixels(pixels) {
    const PixelImage& image = *m_pixels;
    const auto width = static_cast<std::uint16_t>(image.width);
    const auto height = static_cast<std::uint16_t>(image.height);
    xcb_create_pixmap(m_connection, depth, m_pixmap, screenRoot, width, height);
    const xcb_gcontext_t gc = xcb_generate_id(m_connection);
    xcb_create_gc(m_connection, gc, m_pixmap, 0, nullptr);
    // A picture larger than one request allows (a big one at 3x without BIG-REQUESTS) goes in
    // bands of whole rows.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // The limit is counted in units of four bytes. At 65535 units, a picture 1000 pixels wide has
    // 4000-byte rows and goes in bands of 65 rows; the minimum of one row keeps the loop
    // advancing.
    const std::size_t requestBytes =
        static_cast<std::size_t>(xcb_get_maximum_request_length(m_connection)) * 4;
    const int bandRows = static_cast<int>(
        std::max<std::size_t>(1, (requestBytes - sizeof(xcb_put_image_request_t)) / rowBytes));
    for (int top = 0; top < height; top += bandRows) {
        // The last band takes what is left: 100 rows in bands of 65 go as 65 and 35.
        const int rows = std::min(bandRows, height - top);
        xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_pixmap, gc, width,
                      static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(top), 0, depth,
                      static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(rows)),
                      reinterpret_cast<const std::uint8_t*>(
                          &image.pixels[static_cast<std::size_t>(top) * width]));
    }
    xcb_free_gc(m_connection, gc);
}

ServerPicture::~ServerPicture() {
    xcb_free_pixmap(m_connection, m_pixmap);
}
