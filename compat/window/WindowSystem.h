#pragma once

#include "CMenu.h"
#include "CRect.h"
#include "CString.h"
#include "SharedPixels.h"
#include "WinTypes.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CWnd;
class WindowBackend;
struct MSG;

inline constexpr std::uint32_t kDialogFaceColour = 0xFFF0F0F0u; // COLOR_3DFACE

// What a window is to a screen reader. A window the program says nothing about is what its kind
// makes it: a captioned dialog is a dialog, a button a button.
enum class AccessibleRole { ByKind, StaticText };

// The layer's record of one window: the state that the program's window calls change and read.
struct WindowRecord {
    CWnd* object = nullptr; // the window object attached, null once it is detached
    HWND owner = nullptr;   // a top-level window's owner
    HWND parent = nullptr;  // a child control's dialog
    bool child = false;
    int id = 0;          // control id of a child
    CString windowClass; // "BUTTON", "STATIC", or "#32770" for dialogs
    CString text;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT templateId = 0;
    UINT iconId = 0; // SS_ICON statics
    CRect rect;      // screen pixels for top-level windows, dialog-client pixels for children
    bool visible = false;
    bool enabled = true;
    bool iconic = false;
    bool modal = false; // a dialog run by DoModal, which disables its owner while it is open
    bool invalid = false;
    bool erase = false;
    SharedPixels surface; // the client area as last painted; empty until the first paint
    // The screen's pixels per pixel of rect where the window is shown: the surface is painted at
    // the screen's pixels, so that a scaled screen shows a picture made for its scale sharply.
    double deviceScale = 1;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    std::unique_ptr<CMenu> systemMenu;
    std::vector<HWND> children; // in tab order
    HWND lastFocus = nullptr;   // the control that had the focus when the dialog was last active
    std::unique_ptr<CWnd> ownedObject; // a control's window object, made by the layer
    // What a screen reader reads; UTF-8. An empty name leaves the window named by its caption.
    AccessibleRole accessibleRole = AccessibleRole::ByKind;
    std::string accessibleName;
    std::string accessibleDescription;
};

// The one window system of the process: every top-level window in one stacking order, the
// active window, the keyboard focus, the queue of posted messages and the invalid windows.
class WindowSystem {
public:
    static WindowSystem& Instance();

    void SetBackend(WindowBackend* backend); // null: the headless default
    WindowBackend& Backend() const;

    HWND Create(CWnd* object, const WindowRecord& initial);
    void Destroy(HWND hWnd);
    bool IsWindow(HWND hWnd) const;
    const std::vector<HWND>& TopLevelWindows() const { return m_stacking; } // top first
    std::vector<HWND> Children(HWND hWnd) const;

    void SetRect(HWND hWnd, const CRect& rect);
    // The window manager or the user moved or resized a top-level window: the record follows
    // what the screen shows, so that the program's next placement puts it back.
    void PlacedFromOutside(HWND hWnd, const CRect& rect);
    void SetVisible(HWND hWnd, bool visible);
    void SetEnabled(HWND hWnd, bool enabled);
    void SetIconic(HWND hWnd, bool iconic);
    // The window is shown on a screen of that scale; a window painted before is painted anew.
    void SetDeviceScale(HWND hWnd, double scale);
    // Raises a top-level window, and the windows it owns above it, to the top.
    void BringToTop(HWND hWnd);
    void Activate(HWND hWnd);
    HWND ActiveWindow() const { return m_active; }
    void SetFocus(HWND hWnd);
    HWND FocusWindow() const { return m_focus; }
    void Invalidate(HWND hWnd, bool erase);
    // Begins painting: the window is valid again. Gives the surface to paint on and whether the
    // paint is to erase it to the face colour first.
    SharedPixels& BeginPaint(HWND hWnd, bool& erase);
    void EraseSurface(HWND hWnd);
    void EndPaint(HWND hWnd);
    WindowRecord* Record(HWND hWnd) const;
    HWND TopLevelOf(HWND hWnd) const;
    // A visible top-level window lying wholly under one visible top-level window above it: what
    // the screen shows there is the other window, so a screen reader must not read this one.
    bool IsCovered(HWND hWnd) const;
    // A click activated and raised a window; the layer asks the window system to follow.
    void ActivatedBySystem(HWND hWnd);
    // The window system has already activated a window of the program (Alt+Tab, a taskbar, a
    // title bar, a pager): the layer follows and asks for nothing, neither activation nor
    // raise, unless the window is the disabled owner of an open modal box, which hands the
    // activation on to the box.
    void ActivatedFromOutside(HWND hWnd);
    // Another program's window took the activation: the program has no active window now.
    void DeactivatedFromOutside();

    void SetAccessibleRole(HWND hWnd, AccessibleRole role);
    void SetAccessibleName(HWND hWnd, const std::string& name);
    void SetAccessibleDescription(HWND hWnd, const std::string& description);
    // Has a screen reader say the text now, and keeps it as the window's description so that it
    // can be read again at any time.
    void Announce(HWND hWnd, const std::string& text);

    void Post(const MSG& msg);
    LRESULT Send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Dispatches one posted message, or else one paint; FALSE when there was nothing to do.
    bool DispatchOne();
    // Runs a nested loop until done() holds. Returns FALSE if it stopped because no input could
    // ever come (a headless run with nothing left to do).
    bool RunModalLoop(const std::function<bool()>& done);

    // Removes every window and message; for tests.
    void Reset();

private:
    WindowSystem() = default;
    HWND NextActiveAfter(HWND leaving) const;
    void TakeRect(WindowRecord& r, const CRect& rect);
    HWND ActivationTarget(HWND hWnd) const;
    // Makes top (null: none) the active window, with the activation messages.
    void ChangeActive(HWND top);
    SharedPixels& SurfaceOf(WindowRecord& r);
    bool PaintOne();

    std::vector<std::unique_ptr<WindowRecord>> m_records;
    std::vector<HWND> m_stacking;
    std::deque<MSG> m_queue;
    HWND m_active = nullptr;
    bool m_programActive = false;      // one of the program's windows is active
    HWND m_activatedOutside = nullptr; // activated by the window system: no request needed
    HWND m_focus = nullptr;
    WindowBackend* m_backend = nullptr;
};
