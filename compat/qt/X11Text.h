#pragma once

#include <QString>

class QWidget;

// Publishes a message box's text on its X window as the property _VESTREL_MESSAGE_TEXT (UTF-8),
// so that tools outside the process (screen readers' bridges, display tests) can read what the
// box says. Does nothing off X11.
void PublishMessageText(QWidget* box, const QString& text);
