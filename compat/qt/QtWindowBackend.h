#pragma once

#include "ScreenArrangement.h"
#include "WindowBackend.h"

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class QApplication;
class QMessageBox;
class QPoint;
class QScreen;
class QSize;
class QWidget;
class ServerPictures;
class SwayPlacement;

// Mirrors the layer's window state onto Qt widgets on X11 and turns the user's input into layer
// messages. The layer's state is the truth: changes are collected and applied to the screen in
// one go before the program waits for input, so X sees each pass's end state, not its steps.
class QtWindowBackend : public QObject, public WindowBackend {
public:
    // The program's path is the only part of its command line that Qt is given.
    explicit QtWindowBackend(const char* programPath);
    ~QtWindowBackend() override;

    void WindowCreated(HWND) override;
    void WindowDestroyed(HWND) override;
    void WindowChanged(HWND) override;
    void StackingChanged() override;
    void StackingReasserted() override;
    void WindowActivated(HWND) override;
    void FocusChanged(HWND) override;
    void WindowPainted(HWND) override;
    void Announce(HWND, const std::string& text) override;
    int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption,
                       UINT type) override;
    void ShowSystemMenu(HWND) override;
    void BeginMove(HWND) override;
    bool WaitForInput() override;

    // Applies every pending change to the widgets.
    void Flush();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* WidgetOf(HWND hWnd) const;
    HWND WindowOfWidget(const QWidget* widget) const;
    HWND WindowOfControl(const QWidget* widget) const;
    QWidget* CreateNativeWindow(HWND hWnd);
    void ApplyWindow(HWND hWnd);
    void FollowScreenStacking();
    void ApplyStacking();
    void FollowPlacement(HWND hWnd, QWidget* widget);
    // Where a window of the program's place stands on the X screen, and back.
    QPoint ScreenPlace(const CRect& rect) const;
    CRect ProgramRect(const QPoint& screenPlace, const QSize& size) const;
    // The window manager's frame around a window: its own once the manager has framed it, until
    // then the last one seen around another (none before any).
    QMargins FrameOf(const QWidget* widget);
    // Where a dialog or box whose frame stands at the place is to stand to lie wholly inside its
    // monitor's work area; the same place where it does already.
    QPoint InWorkArea(const QWidget* widget, const QPoint& framePlace, const QSize& size);
    // Keeps a dialog or box that the window manager has just placed or framed inside the work
    // area; returns whether that still needs a move. The layer's dialogs move through their
    // records, the boxes at once.
    bool KeepInWorkArea(HWND hWnd, QWidget* widget);
    // Monitors came, went or changed, or the work area did: windows keep their places on the X
    // screen, so the layer's record of them follows the new primary, and a dialog left on no
    // monitor comes into the primary's work area.
    void FollowScreens();
    void WatchScreen(QScreen* screen);
    // Tells a screen reader of each window that a window above now covers or no longer covers.
    void ApplyCovering();
    bool TranslateKey(HWND top, QEvent* event);
    // Hands the keyboard back to the layer's active window on the next flush, after the window
    // system moved it on its own.
    void ReassertActivation();
    // Gives a shown window the keyboard, through sway where sway runs the program.
    void Activate(QWidget* widget);
    // A disabled window takes no input: what would activate it activates the message box open
    // over it, as the platform does, so that Enter and Esc reach the box. FALSE when none is.
    bool HandToMessageBox(HWND hWnd);

    int m_qtArgc = 1;
    std::array<char*, 2> m_qtArgv;
    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<SwayPlacement> m_sway;      // only where sway runs the program
    std::unique_ptr<ServerPictures> m_pictures; // only where the X server can take the pixels
    std::unordered_map<HWND, QPointer<QWidget>> m_widgets;
    std::unordered_map<HWND, HICON> m_shownIcons; // as last given to each window's widget
    std::set<HWND> m_dirty;
    std::set<HWND> m_shownOnce; // owned windows mapped before
    // Frameless windows mapped and not yet reported where they were asked to stand, each with
    // the corrections of its placement left.
    static constexpr int kPlacementCorrections = 3;
    std::map<HWND, int> m_awaitingPlacement;
    // Dialogs and boxes just shown, not yet checked inside the work area with their frames, each
    // with the moves left to it.
    std::map<const QWidget*, int> m_checkingWorkArea;
    ScreenArrangement m_screens;
    QMargins m_lastFrame;
    bool m_stackingDirty = false;
    bool m_activationDirty = false;
    bool m_focusDirty = false;
    bool m_flushing = false;
    std::vector<HWND> m_mirroredStacking; // top first, as last applied
    std::set<HWND> m_covered;             // as last told to a screen reader
    std::optional<std::pair<HWND, std::string>> m_announcement;
    std::vector<std::pair<HWND, QMessageBox*>> m_openBoxes; // by owner, the newest last
};
