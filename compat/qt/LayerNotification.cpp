#include "LayerNotification.h"

LayerNotification::LayerNotification(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void LayerNotification::Say(const QString& text) {
    hide();
    setAccessibleName(text);
    show();
}
