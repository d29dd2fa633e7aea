// The yardstick for Vestrel's start-up under a window manager: as many plain Qt windows as
// Vestrel shows, where it shows them, started the way Vestrel starts (xcb, no high-DPI scaling):
// 42 frameless 60 x 60 windows on the tiles' squares and one of the control window's size at its
// place, all in the colour given as RRGGBB, until it is ended. A window manager's work grows with
// the number of windows, so this, not one window, is what Vestrel's start is held against.
#include "BoardGeometry.h"
#include "PlainQtWindow.h"

#include <QApplication>
#include <vector>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    const QColor colour(QString("#") + (argc > 1 ? argv[1] : "808080"));
    std::vector<std::unique_ptr<QWidget>> windows;
    for (int k = 0; k < kTileCount; ++k)
        windows.push_back(ShowPlainWindow(
            colour, QRect(SquareOfTile(k).x, SquareOfTile(k).y, kTileSize, kTileSize)));
    windows.push_back(ShowPlainWindow(colour, QRect(525, 569, 480, 146)));
    return QApplication::exec();
}
