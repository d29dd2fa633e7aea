#pragma once

#include <QObject>
#include <QPoint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class SwayIpc;

// Places and activates windows where sway runs the program through XWayland. sway takes no X11
// program's word for where a window stands: it centres every floating window as it maps it and
// again whenever the program asks for a new place, and it hands the keyboard only to the window
// it maps last or is told to focus. It takes both from its IPC socket instead. It also widens
// every floating window to a least size, a setting of the whole session, which would make the
// 60-pixel tiles overlap: that least size is lifted while the program runs and given back at its
// end. Nothing else of the session is changed.
class SwayPlacement : public QObject {
public:
    // A placement speaking to the sway whose XWayland the program's X display is; none where the
    // X display is another's or sway does not answer.
    static std::unique_ptr<SwayPlacement> IfUnderSway();
    ~SwayPlacement() override;

    // Puts the X window of a window that sway shows (its client area, inside any title bar sway
    // draws) at the position, in the X screen's pixels.
    void Move(QWidget* window, QPoint position);
    // Hands the keyboard to a window that sway shows; sway raises it too.
    void Focus(QWidget* window);
    // Raises the windows that sway shows below a window they partly cover and should lie above,
    // given the order they should have, topmost first, and gives the keyboard back to the window
    // that holds it. sway stacks floating windows in the order it maps them, which is the order
    // XWayland hands it their first pictures in, and raises one only as it focuses it: only
    // windows that overlap are raised, so that the keyboard is passed around only where a person
    // would see the difference.
    void Restack(const std::vector<QWidget*>& topFirst, QWidget* keyboard);
    // Puts a window that is being shown at the position once sway has mapped it, where sway
    // centred it.
    void PlaceOnceMapped(QWidget* window, QPoint position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SwayPlacement(std::unique_ptr<SwayIpc> ipc);
    QPoint TitleBarOffset(QWidget* window);
    // The windows sway shows, lowest first.
    std::vector<qint64> FloatingWindowsLowestFirst();

    std::unique_ptr<SwayIpc> m_ipc;
    std::string m_minimumToGiveBack; // "<width> x <height>", as the session had it
    std::map<QObject*, QPoint> m_awaitingMap;
};
