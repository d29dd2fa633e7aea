// The yardstick for Vestrel's start-up: the least a Qt Widgets program does to put one window on
// an X11 screen, started the way Vestrel starts (xcb, the desktop's scale). It shows a green
// 200 x 200 window at (700, 100), both times the desktop's scale, until it is ended.
#include "PlainQtWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const auto window = ShowPlainWindow(QColor(0x20, 0xC0, 0x60), QRect(700, 100, 200, 200));
    return QApplication::exec();
}
