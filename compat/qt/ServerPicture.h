#pragma once

#include "SharedPixels.h"

#include <xcb/xcb.h>

// A window's picture held by the X server as a pixmap. Its pixels cross the connection once,
// when it is made; every window showing it after that is painted by the server itself. The
// pixmap is freed with the object; a window whose background it still is keeps it in the server
// until that window takes another.
class ServerPicture {
public:
    // The layer's opaque 0xFFRRGGBB pixels go as they are: that is a 24- or 32-bit TrueColor
    // pixmap's layout wherever ServerPictures offers the server pictures.
    ServerPicture(xcb_connection_t* connection, xcb_drawable_t screenRoot, std::uint8_t depth,
                  const SharedPixels& pixels);
    ServerPicture(const ServerPicture&) = delete;
    ServerPicture& operator=(const ServerPicture&) = delete;
    ~ServerPicture();

    xcb_pixmap_t Pixmap() const { return m_pixmap; }
    // Whether these pixels are the picture: the very pixels it was made from (a tile showing a
    // picture shares its pixels), or equal ones.
    bool Shows(const SharedPixels& pixels) const {
        return pixels.SameAs(m_pixels) || *pixels == *m_pixels;
    }

private:
    xcb_connection_t* m_connection;
    xcb_pixmap_t m_pixmap;
    SharedPixels m_pixels;
};
