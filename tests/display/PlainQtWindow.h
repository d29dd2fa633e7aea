#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QWidget>
#include <memory>

// Fills the window with one colour from its next paint on.
inline void PaintPlainWindow(QWidget& window, const QColor& colour) {
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, colour);
    window.setPalette(palette);
}

// The yardsticks' window: the least a Qt Widgets program does to put a window on an X11 screen,
// frameless and filled with one colour, shown at once.
inline std::unique_ptr<QWidget> ShowPlainWindow(const QColor& colour, const QRect& geometry) {
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    PaintPlainWindow(*window, colour);
    window->setAutoFillBackground(true);
    window->setGeometry(geometry);
    window->show();
    return window;
}
