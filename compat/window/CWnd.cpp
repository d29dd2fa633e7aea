/*
 * Carries out a window object's calls by reading or changing its record in the window system,
 * which holds the rectangle, flags, text and icons. An object without a window finds no record, so
 * queries answer FALSE, 0, null or empty. Messages arrive through WindowProc: OnWndMsg tries the
 * message map, WM_COMMAND goes through OnCommand, and what nobody takes falls to DefWindowProc.
 * There, keys become system commands, and those become a close, move, menu or change of size
 * state. Sent messages are handled before the call returns, posted ones wait in the queue.
 */
#include "CWnd.h"

#include "CPaintDC.h"
#include "CDialog.h"
#include "CMenu.h"
#include "CWinApp.h"
#include "WindowBackend.h"
#include "WindowSystem.h"

namespace {
WindowSystem& System() {
    return WindowSystem::Instance();
}
} // namespace

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd() {
    // The derived parts of the object are already gone here, so the WM_DESTROY that Destroy sends
    // reaches CWnd's own handling and no override.
    if (m_hWnd != nullptr)
        System().Destroy(m_hWnd);
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    // Record compares the handle with the live windows without dereferencing it, so a null or
    // outdated handle gives null.
    WindowRecord* r = System().Record(hWnd);
    return r != nullptr ? r->object : nullptr;
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    WindowRecord* r = System().Record(m_hWnd);
    if (r == nullptr)
        return FALSE;
    CRect rect = r->rect;
    // Moving keeps the old size, and sizing then starts from the new corner: a 100 x 50 window at
    // (10, 20) given x 0, y 0 and SWP_NOSIZE becomes (0, 0, 100, 50).
    if (!(nFlags & SWP_NOMOVE))
        rect = CRect(x, y, x + rect.Width(), y + rect.Height());
    if (!(nFlags & SWP_NOSIZE))
        rect.right = rect.left + cx, rect.bottom = rect.top + cy;
    System().SetRect(m_hWnd, rect);
    if (nFlags & SWP_SHOWWINDOW)
        System().SetVisible(m_hWnd, true);
    if (nFlags & SWP_HIDEWINDOW)
        System().SetVisible(m_hWnd, false);
    // Only "the top" is ever asked for; any other insert-after window is not supported.
    if (!(nFlags & SWP_NOZORDER) && pWndInsertAfter == nullptr)
        System().BringToTop(m_hWnd);
    // Visibility is read after the flags above took effect, so a window shown by this very call
    // can be activated and one just hidden is not.
    if (!(nFlags & SWP_NOACTIVATE) && !r->child && r->visible)
        System().Activate(m_hWnd);
    return TRUE;
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    WindowRecord* r = System().Record(m_hWnd);
    if (r == nullptr)
        return FALSE;
    // Taken before the switch, since the result is the earlier visibility and not success.
    const BOOL wasVisible = r->visible;
    switch (nCmdShow) {
    case SW_HIDE:
        System().SetVisible(m_hWnd, false);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        // A minimised window still counts as visible; the iconic flag alone tells it apart.
        System().SetIconic(m_hWnd, true);
        System().SetVisible(m_hWnd, true);
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        System().SetIconic(m_hWnd, false);
        System().SetVisible(m_hWnd, true);
        break;
    default:
        System().SetVisible(m_hWnd, true);
        break;
    }
    return wasVisible;
}

void CWnd::Invalidate(BOOL bErase) {
    System().Invalidate(m_hWnd, bErase != FALSE);
}

BOOL CWnd::IsWindowVisible() const {
    WindowRecord* r = System().Record(m_hWnd);
    return r != nullptr && r->visible;
}

BOOL CWnd::IsIconic() const {
    WindowRecord* r = System().Record(m_hWnd);
    return r != nullptr && r->iconic;
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    WindowRecord* r = System().Record(m_hWnd);
    if (r == nullptr)
        return FALSE;
    // TRUE means the window was disabled before, so FALSE covers both an enabled window and no
    // window.
    const BOOL wasDisabled = !r->enabled;
    System().SetEnabled(m_hWnd, bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    WindowRecord* r = System().Record(m_hWnd);
    return r != nullptr && r->enabled;
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr)
        return FALSE;
    System().Destroy(m_hWnd);
    return TRUE;
}

CWnd* CWnd::GetParent() const {
    WindowRecord* r = System().Record(m_hWnd);
    if (r == nullptr)
        return nullptr;
    return FromHandle(r->child ? r->parent : r->owner);
}

// No frame is deducted: a window at (100, 50, 160, 110) has the client rectangle (0, 0, 60, 60).
void CWnd::GetClientRect(CRect* lpRect) const {
    WindowRecord* r = System().Record(m_hWnd);
    *lpRect = r != nullptr ? CRect(0, 0, r->rect.Width(), r->rect.Height()) : CRect();
}

void CWnd::GetWindowRect(CRect* lpRect) const {
    WindowRecord* r = System().Record(m_hWnd);
    *lpRect = r != nullptr ? r->rect : CRect();
}

CWnd* CWnd::GetDlgItem(int nID) const {
    // Only direct children are searched, in the order they were created; with a duplicate id the
    // first one wins.
    for (HWND c : System().Children(m_hWnd))
        if (c->id == nID)
            return c->object;
    return nullptr;
}

int CWnd::GetDlgCtrlID() const {
    WindowRecord* r = System().Record(m_hWnd);
    return r != nullptr ? r->id : 0;
}

void CWnd::SetWindowText(LPCSTR lpszString) {
    if (WindowRecord* r = System().Record(m_hWnd)) {
        r->text = lpszString;
        // The text is written straight into the record, so the backend has to be told here;
        // setters such as SetRect do that themselves.
        System().Backend().WindowChanged(m_hWnd);
    }
}

void CWnd::GetWindowText(CString& rString) const {
    WindowRecord* r = System().Record(m_hWnd);
    rString = r != nullptr ? r->text : CString();
}

CWnd* CWnd::SetFocus() {
    // Read first, because the call below replaces it.
    CWnd* previous = GetFocus();
    System().SetFocus(m_hWnd);
    return previous;
}

CWnd* CWnd::GetFocus() {
    return FromHandle(System().FocusWindow());
}
CWnd* CWnd::GetActiveWindow() {
    return FromHandle(System().ActiveWindow());
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
    return MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

CMenu* CWnd::GetSystemMenu(BOOL) const {
    WindowRecord* r = System().Record(m_hWnd);
    return r != nullptr ? r->systemMenu.get() : nullptr;
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    WindowRecord* r = System().Record(m_hWnd);
    if (r == nullptr)
        return nullptr;
    HICON& slot = bBigIcon ? r->bigIcon : r->smallIcon;
    HICON previous = slot;
    slot = hIcon;
    System().Backend().WindowChanged(m_hWnd);
    return previous;
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
    WindowRecord* r = System().Record(m_hWnd);
    return r == nullptr ? nullptr : (bBigIcon ? r->bigIcon : r->smallIcon);
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    // The direction travels in dx, so one override of DoDataExchange serves both directions.
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return System().Send(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return PostMessageA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Command entries are keyed by notification code and control id, so they need their own
    // look-up. FALSE from here sends the command on to DefWindowProc, which ignores it.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMap(), message, 0, 0);
    if (entry == nullptr)
        return FALSE;
    *pResult = entry->pfn(this, wParam, lParam);
    return TRUE;
}

// Commands go to the window's own map first, then to the application object, as the
// framework routes them.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    // A click on control 5 arrives as wParam 0x00000005: id 5, code 0 (BN_CLICKED).
    const UINT id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (OnCmdMsg(id, code))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(id, code);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        // Beginning and ending a paint is enough to make the window valid, even with nothing drawn
        // in between.
        CPaintDC dc(this);
        return 0;
    }
    case WM_ICONERASEBKGND:
    case WM_ERASEBKGND:
        System().EraseSurface(m_hWnd);
        return 1;
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are not part of the command: 0xF012 becomes 0xF010, SC_MOVE.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            // Goes through WM_CLOSE instead of destroying directly, so that a class with its own
            // WM_CLOSE handling can still decide.
            SendMessage(WM_CLOSE);
            break;
        case SC_MOVE:
            System().Backend().BeginMove(m_hWnd);
            break;
        case SC_KEYMENU:
            System().Backend().ShowSystemMenu(m_hWnd);
            break;
        case SC_MINIMIZE:
            ShowWindow(SW_MINIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    // The request goes to the top-level window, wParam names the window that got the key, and -1
    // is the platform's mark for a menu asked for by keyboard.
    case WM_KEYDOWN:
        // Shift+F10 and the Menu key ask for the context menu, as they do everywhere.
        if (wParam == VK_APPS || (wParam == VK_F10 && (lParam & KF_LAYER_SHIFT)))
            SendMessageA(System().TopLevelOf(m_hWnd), WM_CONTEXTMENU,
                         reinterpret_cast<WPARAM>(m_hWnd), -1);
        return 0;
    case WM_CONTEXTMENU:
        // A dialog has no context menu of its own, so the keys and the right click open its
        // system menu: on X11 the window manager's menu cannot carry the program's entries, and
        // most managers keep Alt+Space for themselves.
        if (const WindowRecord* r = System().Record(m_hWnd);
            r != nullptr && r->systemMenu != nullptr)
            SendMessage(WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;
    case WM_SYSKEYDOWN: {
        // Alt+F4 and Alt+Space speak to the top-level window, whichever control has the focus.
        HWND top = System().TopLevelOf(m_hWnd);
        // Closing is posted, not sent: it destroys the top-level window with its children, and
        // this control may be one of them, still inside its own handler.
        if (wParam == VK_F4)
            PostMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (wParam == VK_SPACE)
            SendMessageA(top, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;
    }
    default:
        (void)lParam;
        return 0;
    }
}

// DispatchOne asks the top-level window's object before it sends a key message; an override that
// returns TRUE swallows the key.
BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

void CWnd::OnPaint() {
    // Calls the default handling directly. Sending WM_PAINT again would find the same map entry
    // and recurse without end.
    DefWindowProc(WM_PAINT, 0, 0);
}

void CWnd::OnSysCommand(UINT nID, LPARAM lParam) {
    DefWindowProc(WM_SYSCOMMAND, nID, lParam);
}

LRESULT SendMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return System().Send(hWnd, message, wParam, lParam);
}

BOOL PostMessageA(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Checked when posting; DispatchOne checks again, as the window may be gone by then.
    if (!System().IsWindow(hWnd))
        return FALSE;
    System().Post(MSG{hWnd, message, wParam, lParam});
    return TRUE;
}

int GetSystemMetrics(int nIndex) {
    return (nIndex == SM_CXICON || nIndex == SM_CYICON) ? 32 : 0;
}
