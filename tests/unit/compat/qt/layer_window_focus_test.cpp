// A layer window shows the layer's surface whether it holds the keyboard or not: a focus change
// must not repaint it, while an update still does.
#include "LayerWindow.h"

#include <QApplication>
#include <QFocusEvent>
#include <gtest/gtest.h>

namespace {

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST(LayerWindowFocus, TakingOrLosingTheKeyboardRepaintsNothing) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "Vestrel";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    LayerWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFocusPolicy(Qt::StrongFocus);
    window.resize(60, 60);
    PaintCounter counter;
    window.installEventFilter(&counter);
    window.show();
    QApplication::processEvents();
    ASSERT_GT(counter.paints, 0) << "the window never painted";

    counter.paints = 0;
    for (QEvent::Type type : {QEvent::FocusIn, QEvent::FocusOut}) {
        QFocusEvent focus(type, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(&window, &focus);
    }
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);

    window.update();
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
}

} // namespace
