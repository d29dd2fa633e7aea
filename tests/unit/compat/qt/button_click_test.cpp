// A click the mouse began on a dialog button counts when the keyboard focus leaves the button and
// comes back before the mouse is released, as the layer's own activation of a tile does when it
// reaches Qt after the next click has begun. Focus that leaves while no mouse button holds the
// button changes nothing about clicks.
#include "LayerButton.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {

class Button : public testing::Test {
protected:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
        m_window = std::make_unique<QWidget>();
        m_button = new LayerButton("Update Screen", m_window.get());
        m_button->setGeometry(10, 10, 100, 30);
        QObject::connect(m_button, &QPushButton::clicked, [this] { ++m_clicks; });
        m_window->show();
    }

    void Mouse(QEvent::Type type) {
        const QPointF inside(50, 15);
        QMouseEvent event(type, inside, m_button->mapToGlobal(inside), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(m_button, &event);
    }

    void Focus(QEvent::Type type) {
        QFocusEvent event(type, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(m_button, &event);
    }

    int m_argc = 1;
    char m_name[8] = "Vestrel";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app; // made first, gone last
    std::unique_ptr<QWidget> m_window;
    LayerButton* m_button = nullptr;
    int m_clicks = 0;
};

TEST_F(Button, AClickCountsWhenTheFocusLeavesAndReturnsWhileTheMouseHoldsIt) {
    Mouse(QEvent::MouseButtonPress);
    Focus(QEvent::FocusOut);
    Focus(QEvent::FocusIn);
    Mouse(QEvent::MouseButtonRelease);
    EXPECT_EQ(m_clicks, 1);
    EXPECT_FALSE(m_button->isDown());
}

TEST_F(Button, FocusLeavingBetweenClicksChangesNothing) {
    Mouse(QEvent::MouseButtonPress);
    Mouse(QEvent::MouseButtonRelease);
    Focus(QEvent::FocusOut);
    EXPECT_FALSE(m_button->isDown());
    Focus(QEvent::FocusIn);
    Mouse(QEvent::MouseButtonPress);
    Mouse(QEvent::MouseButtonRelease);
    EXPECT_EQ(m_clicks, 2);
}

} // namespace
