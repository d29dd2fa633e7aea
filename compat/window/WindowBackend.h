#pragma once

#include "WinTypes.h"

#include <string>

class CMenu;

// Where the layer's window state meets a window system. The layer calls these after it has
// changed its own state; a backend mirrors the change (the Qt one onto X11) or records it (tests).
// The default does nothing, which is a window system without a display.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    virtual void WindowCreated(HWND) {}
    virtual void WindowDestroyed(HWND) {}
    // Rectangle, visibility, enabled state, caption, icon, focus or what a screen reader reads
    // changed.
    virtual void WindowChanged(HWND) {}
    // The stacking order of top-level windows changed; the layer's order is the truth.
    virtual void StackingChanged() {}
    // The program raised a window that the layer's order already has on top. Others restack
    // the screen too (a window manager, another program), so the screen may still need it.
    virtual void StackingReasserted() {}
    virtual void WindowActivated(HWND) {}
    virtual void FocusChanged(HWND) {}
    // A paint finished; the window's surface holds the new picture.
    virtual void WindowPainted(HWND) {}
    // The text a screen reader is to say now, on behalf of hWnd.
    virtual void Announce(HWND, const std::string&) {}

    // Shows a modal message box. The text and caption are UTF-8 here. Returns the button id.
    // The headless default answers IDOK at once.
    virtual int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption,
                               UINT type);
    // Opens hWnd's system menu; the choice comes back as WM_SYSCOMMAND.
    virtual void ShowSystemMenu(HWND) {}
    // Starts a move of hWnd by the window manager (SC_MOVE).
    virtual void BeginMove(HWND) {}

    // Waits until input arrives and turns it into layer messages. FALSE when no input can ever
    // come, so that a modal loop with nothing left to do ends instead of hanging.
    virtual bool WaitForInput() { return false; }
};
