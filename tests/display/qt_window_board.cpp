// The yardstick for Vestrel on a window manager: as many plain Qt windows as Vestrel shows, where
// it shows them, started the way Vestrel starts (xcb, the desktop's scale): 42 frameless 60 x 60
// windows on the tiles' squares and one of the control window's size at its place, all in the
// first colour given as RRGGBB, until it is ended; on a desktop scaled by s, Qt makes each
// place and size s times as large, as it does Vestrel's. A window manager's work grows with the
// number of windows, so this, not one window, is what Vestrel's start is held against.
//   vestrel_qt_window_board [first=808080] [second=404040] [owned-tools]
// Each SIGUSR1 repaints every window in the other colour, as a press repaints every tile: what a
// desktop makes of 43 windows repainting at once is what Vestrel's press is held against.
// With owned-tools the 42 small windows are Qt's tool windows, transient for the large one, as
// a Qt program's palettes are: the window kind whose repaints mutter on X11 may leave unshown.
// With owned-activating they are ordinary windows transient for the large one, as Vestrel's
// tiles are, and a click on the large window repaints them all and activates the last one, as
// a press of Update Screen does.
#include "BoardGeometry.h"
#include "PlainQtWindow.h"

#include <QApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QWindow>
#include <array>
#include <csignal>
#include <functional>
#include <sys/signalfd.h>
#include <unistd.h>
#include <vector>

namespace {

// Calls its action on each release of a mouse button in the watched window.
class ClickFilter : public QObject {
public:
    explicit ClickFilter(std::function<void()> action) : m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease)
            m_action();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

int main(int argc, char** argv) {
    // Blocked before Qt starts its threads, so that only the descriptor receives the signal.
    sigset_t repaint;
    sigemptyset(&repaint);
    sigaddset(&repaint, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &repaint, nullptr);
    const int repaintRequests = signalfd(-1, &repaint, SFD_CLOEXEC | SFD_NONBLOCK);

    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const std::array colours = {QColor(QString("#") + (argc > 1 ? argv[1] : "808080")),
                                QColor(QString("#") + (argc > 2 ? argv[2] : "404040"))};
    const QByteArray kind = argc > 3 ? argv[3] : "";
    const bool ownedTools = kind == "owned-tools";
    const bool ownedActivating = kind == "owned-activating";
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(ShowPlainWindow(
        colours[0], QRect(kControlLeft, kControlTop, kControlWidth, kControlHeight)));
    for (int k = 0; k < kTileCount; ++k) {
        const QRect square(SquareOfTile(k).x, SquareOfTile(k).y, kTileSize, kTileSize);
        if (!ownedTools && !ownedActivating) {
            windows.push_back(ShowPlainWindow(colours[0], square));
            continue;
        }
        auto owned = std::make_unique<QWidget>(nullptr, (ownedTools ? Qt::Tool : Qt::Window) |
                                                            Qt::FramelessWindowHint);
        PaintPlainWindow(*owned, colours[0]);
        owned->setAutoFillBackground(true);
        owned->setAttribute(Qt::WA_ShowWithoutActivating);
        owned->setGeometry(square);
        owned->winId();
        owned->windowHandle()->setTransientParent(windows.front()->windowHandle());
        owned->show();
        windows.push_back(std::move(owned));
    }

    std::size_t shown = 0;
    const auto repaintAll = [&] {
        shown = 1 - shown;
        for (const auto& window : windows)
            PaintPlainWindow(*window, colours[shown]);
    };
    QSocketNotifier notifier(repaintRequests, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        signalfd_siginfo info;
        while (read(repaintRequests, &info, sizeof info) == sizeof info)
            repaintAll();
    });
    ClickFilter clicks([&] {
        repaintAll();
        windows.back()->activateWindow();
    });
    if (ownedActivating)
        windows.front()->installEventFilter(&clicks);
    return QApplication::exec();
}
