#pragma once

#include "ServerPicture.h"
#include "SharedPixels.h"

#include <memory>
#include <unordered_map>
#include <vector>

// The pictures the X server holds for the program's windows, one for each distinct picture
// shown: the 42 start pictures are one, and a press that shows the pictures shown before sends
// none of them again. A picture is known by its pixels, so a picture file changed between two
// presses is a new picture, and one that several files hold alike is one. Windows that share
// one picture's pixels find it without its pixels being looked at. A picture goes when no window
// shows it any more.
class ServerPictures {
public:
    // Null where the server cannot take the layer's pixels as they are: no X server, or a screen
    // of another depth or pixel layout. The windows are then painted through Qt.
    static std::unique_ptr<ServerPictures> IfServerTakesPixels();

    ServerPictures(xcb_connection_t* connection, xcb_window_t root, std::uint8_t depth);

    // The server's picture of these pixels: the one a window already shows, or a new one.
    std::shared_ptr<const ServerPicture> PictureOf(const SharedPixels& pixels);
    // A picture a window showed until now stays to the end of the paint pass: a press moves
    // letters between tiles, and a tile painted later may show it again.
    void Retire(std::shared_ptr<const ServerPicture> picture);
    // The paint pass is over: the pictures no window took up again go.
    void EndPass() { m_retired.clear(); }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    std::uint8_t m_depth;
    // By the pixels a picture was made from, which it keeps: while it lives, no other pixels
    // take their place in memory.
    std::unordered_map<const PixelImage*, std::weak_ptr<const ServerPicture>> m_byPixels;
    // By a hash of the pixels; a hash names a bucket, the pixels themselves tell the picture.
    std::unordered_multimap<std::size_t, std::weak_ptr<const ServerPicture>> m_shown;
    // Pictures no window shows are let go of at most this many entries, so that presses that
    // each bring new pictures do not add up.
    std::size_t m_sweepAt = 128;
    std::vector<std::shared_ptr<const ServerPicture>> m_retired;
};
