// The yardstick for Vestrel's start-up: the least a Qt Widgets program does to put one window on
// an X11 screen, started the way Vestrel starts (xcb, no high-DPI scaling). It shows a green
// 200 x 200 window at (700, 100) until it is ended.
#include <QApplication>
#include <QPalette>
#include <QWidget>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x20, 0xC0, 0x60));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setGeometry(700, 100, 200, 200);
    window.show();
    return QApplication::exec();
}
