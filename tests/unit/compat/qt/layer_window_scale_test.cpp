// A layer window's surface is painted at the pixels of the screen it is shown on. Taken to a
// screen of another scale (a second monitor), it shows the surface it has, scaled, and the layer
// paints it anew for that screen.
#include "CWnd.h"
#include "LayerWindow.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kPainted = 0xFFC03020u;

TEST(LayerWindowScale, ASurfacePaintedForAnotherScaleIsShownScaledAndPaintedAnew) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // a screen of scale 1
    int argc = 1;
    char name[] = "Vestrel";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    WindowRecord initial;
    initial.rect = CRect(0, 0, 60, 60);
    WindowSystem& system = WindowSystem::Instance();
    HWND hWnd = system.Create(nullptr, initial);
    system.SetDeviceScale(hWnd, 2); // where it was shown before
    bool erase = false;
    system.BeginPaint(hWnd, erase).Writable().fill(kPainted);
    system.EndPaint(hWnd);
    ASSERT_EQ(hWnd->surface->width, 120);

    const QImage shown = [&] {
        LayerWindow window(hWnd, Qt::Window | Qt::FramelessWindowHint);
        window.resize(60, 60);
        return window.grab().toImage();
    }();
    ASSERT_EQ(shown.size(), QSize(60, 60));
    EXPECT_EQ(shown.pixel(0, 0), kPainted);
    EXPECT_EQ(shown.pixel(59, 59), kPainted);
    EXPECT_EQ(hWnd->deviceScale, 1.0);
    EXPECT_TRUE(hWnd->surface->empty());
    EXPECT_TRUE(hWnd->invalid) << "the layer is to paint it anew for this screen";
    EXPECT_EQ(system.BeginPaint(hWnd, erase)->width, 60);
    system.Reset();
}

} // namespace
