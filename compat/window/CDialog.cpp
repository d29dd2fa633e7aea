/*
 * Builds a dialog's window and controls from a template, runs it modally or modeless, and turns
 * keys into button presses and focus moves. DoModal disables the owner, creates the window and
 * loops until EndDialog sets m_bEnded or the window is gone; only then is the window destroyed.
 * Keys enter through PreTranslateMessage and leave IsDialogMessage mostly as WM_COMMAND, which the
 * message map leads to OnOK and OnCancel for IDOK and IDCANCEL.
 */
#include "CDialog.h"

#include "CMenu.h"
#include "CWinApp.h"
#include "ExceptionReport.h"
#include "Resources.h"
#include "WindowSystem.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

WindowSystem& System() {
    return WindowSystem::Instance();
}

// Accepts null, so callers can pass the focus without checking that there is one.
bool IsPushButton(HWND w) {
    return w != nullptr && w->windowClass == "BUTTON";
}

bool IsTabStop(HWND w) {
    return (w->style & WS_TABSTOP) && w->visible && w->enabled;
}

// The letter after a single '&' in a control's text, upper-cased; 0 when there is none.
char MnemonicOf(const CString& text) {
    const std::string_view t = text.view();
    // Stops one short of the end, so a trailing '&' marks nothing. "&Close" gives 'C'; in "A &&
    // &B" the pair is skipped and 'B' is found.
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != '&')
            continue;
        if (t[i + 1] == '&') {
            ++i;
            continue;
        }
        // toupper is undefined for negative values, which a plain char can hold for non-ASCII
        // text, hence the cast.
        return static_cast<char>(std::toupper(static_cast<unsigned char>(t[i + 1])));
    }
    return 0;
}

// Unlike Tab, the arrow keys do not ask for WS_TABSTOP; they pass over labels and hidden or
// disabled controls.
bool CanTakeFocus(HWND w) {
    return w->windowClass != "STATIC" && w->visible && w->enabled;
}

// The arrow keys move the focus within the focused control's group, wrapping round: a group runs
// from a control with WS_GROUP (or the first control) up to the next control with WS_GROUP.
HWND NextInGroup(HWND dialog, HWND focus, bool forward) {
    const std::vector<HWND>& controls = dialog->children;
    const auto at = std::find(controls.begin(), controls.end(), focus);
    // Also the way out when nothing in the dialog has the focus.
    if (at == controls.end())
        return nullptr;
    const std::size_t i = static_cast<std::size_t>(at - controls.begin());
    std::size_t first = i;
    while (first > 0 && !(controls[first]->style & WS_GROUP))
        --first;
    std::size_t end = i + 1;
    while (end < controls.size() && !(controls[end]->style & WS_GROUP))
        ++end;
    const std::size_t size = end - first;
    // Steps stop before size, so the focused control itself is never returned. With first = 2 and
    // end = 5, forward from control 4 gives offset 3, which wraps to control 2; back from control
    // 2 gives 0 + 3 - 1 = 2, control 4. Adding size keeps the unsigned value from dropping below
    // zero.
    for (std::size_t step = 1; step < size; ++step) {
        const std::size_t offset = forward ? i - first + step : i - first + size - step;
        if (HWND candidate = controls[first + offset % size]; CanTakeFocus(candidate))
            return candidate;
    }
    return nullptr;
}

std::unique_ptr<CMenu> StandardSystemMenu() {
    auto menu = std::make_unique<CMenu>();
    menu->AppendMenu(MF_STRING, SC_MOVE, "&Move");
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    return menu;
}

} // namespace

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

BOOL CDialog::CreateFromTemplate(CWnd* pOwner, bool modal) {
    const DialogTemplate* t = AfxFindDialogTemplate(m_nIDHelp);
    // A dialog that already has a window is refused, before any of its state is changed.
    if (t == nullptr || m_hWnd != nullptr)
        return FALSE;
    m_bModal = modal;
    // Cleared before OnInitDialog runs, so that an EndDialog called from there still ends the
    // modal loop.
    m_bEnded = false;
    HWND owner = pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr;

    WindowRecord window;
    window.owner = owner;
    window.windowClass = "#32770";
    window.text = CString(t->caption);
    window.style = t->style;
    window.exStyle = t->exStyle;
    window.templateId = t->id;
    window.modal = modal;
    int x = DialogUnitsToPixelsX(t->x), y = DialogUnitsToPixelsY(t->y);
    const int cx = DialogUnitsToPixelsX(t->cx), cy = DialogUnitsToPixelsY(t->cy);
    // A modal box with an owner opens centred over it.
    if (modal && owner != nullptr) {
        // Replaces the template's position: over an owner at left 100 and 400 wide, a box 200 wide
        // opens at 100 + (400 - 200) / 2 = 200.
        x = owner->rect.left + (owner->rect.Width() - cx) / 2;
        y = owner->rect.top + (owner->rect.Height() - cy) / 2;
    }
    window.rect = CRect(x, y, x + cx, y + cy);
    HWND hWnd = System().Create(this, window);
    if (t->style & WS_SYSMENU)
        hWnd->systemMenu = StandardSystemMenu();

    for (const DialogItemTemplate& item : t->items) {
        WindowRecord control;
        control.parent = hWnd;
        control.child = true;
        control.id = item.id;
        control.windowClass = CString(item.windowClass);
        control.text = CString(item.text);
        control.iconId = item.iconId;
        control.style = item.style;
        control.exStyle = item.exStyle;
        control.visible = (item.style & WS_VISIBLE) != 0;
        control.enabled = (item.style & WS_DISABLED) == 0;
        // Control positions are relative to the dialog, so its own x and y are not added.
        const int ix = DialogUnitsToPixelsX(item.x), iy = DialogUnitsToPixelsY(item.y);
        control.rect =
            CRect(ix, iy, ix + DialogUnitsToPixelsX(item.cx), iy + DialogUnitsToPixelsY(item.cy));
        auto object = std::make_unique<CWnd>();
        HWND c = System().Create(object.get(), control);
        // From here the window record owns the CWnd. The move leaves the object where it is, so
        // the pointer given to Create stays good.
        c->ownedObject = std::move(object);
    }

    BOOL focusFirst = TRUE;
    AfxRunHandler([&] { focusFirst = OnInitDialog(); });
    // OnInitDialog may have destroyed the window; hWnd must not be used after that.
    if (m_hWnd == nullptr)
        return FALSE;
    // A FALSE from OnInitDialog leaves the focus as the handler set it; otherwise the first usable
    // tab stop in template order is noted before the dialog is activated.
    if (focusFirst)
        for (HWND c : hWnd->children)
            if (IsTabStop(c)) {
                hWnd->lastFocus = c;
                break;
            }
    // A modal dialog is shown even without WS_VISIBLE, as its loop would otherwise wait on a box
    // nobody can see.
    if ((t->style & WS_VISIBLE) || modal) {
        System().SetVisible(hWnd, true);
        System().BringToTop(hWnd);
        System().Activate(hWnd);
    }
    return TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDHelp = nIDTemplate;
    m_pParentWnd = pParentWnd;
    return CreateFromTemplate(pParentWnd, false);
}

INT_PTR CDialog::DoModal() {
    // With no parent given, the application's main window owns the box.
    CWnd* owner = m_pParentWnd;
    // A dialog that is itself the main window must not become its own owner.
    if (owner == nullptr && AfxGetApp() != nullptr && AfxGetApp()->m_pMainWnd != this)
        owner = AfxGetApp()->m_pMainWnd;
    if (owner != nullptr && owner->GetSafeHwnd() == nullptr)
        owner = nullptr;
    HWND ownerWnd = owner != nullptr ? owner->m_hWnd : nullptr;
    // Remembered so that an owner that was disabled already, say by another box, is not enabled
    // when this one closes.
    const bool ownerWasEnabled = ownerWnd != nullptr && ownerWnd->enabled;
    if (ownerWnd != nullptr)
        System().SetEnabled(ownerWnd, false);

    // Stays the result when creation fails or the window goes without EndDialog.
    m_nModalResult = -1;
    if (CreateFromTemplate(owner, true))
        System().RunModalLoop([this] { return m_bEnded || m_hWnd == nullptr; });

    // The owner may have been destroyed during the loop, so it is checked before each use. It is
    // enabled before the box goes, and so can take input when it is activated below.
    if (ownerWnd != nullptr && System().IsWindow(ownerWnd) && ownerWasEnabled)
        System().SetEnabled(ownerWnd, true);
    if (m_hWnd != nullptr) {
        ShowWindow(SW_HIDE);
        DestroyWindow();
    }
    if (ownerWnd != nullptr && System().IsWindow(ownerWnd) && ownerWnd->visible)
        System().Activate(ownerWnd);
    return m_nModalResult;
}

// Destroys nothing: a modal window is taken down by DoModal after its loop, and a modeless one
// lives on hidden.
void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    if (m_bModal)
        m_bEnded = true;
    else
        ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // When the data exchange fails, the dialog stays open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    return IsDialogMessage(pMsg);
}

BOOL CDialog::IsDialogMessage(MSG* pMsg) {
    HWND dialog = m_hWnd;
    if (dialog == nullptr)
        return FALSE;
    const bool key = pMsg->message == WM_KEYDOWN;
    const bool sysKey = pMsg->message == WM_SYSKEYDOWN;
    const bool keyUp = pMsg->message == WM_KEYUP;
    if (!key && !sysKey && !keyUp)
        return FALSE;
    const UINT vk = static_cast<UINT>(pMsg->wParam);
    HWND focus = System().FocusWindow();
    // Focus in another top-level window counts as none.
    if (focus != nullptr && System().TopLevelOf(focus) != dialog)
        focus = nullptr;
    // With Ctrl or the Super key held a letter is a shortcut of some other kind, never a mnemonic.
    const bool chord = (pMsg->lParam & (KF_LAYER_CTRL | KF_LAYER_SUPER)) != 0;
    // The command may end or destroy the dialog, so each caller returns right after the click.
    auto click = [&](HWND button) {
        System().SetFocus(button);
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(button->id), BN_CLICKED),
                    reinterpret_cast<LPARAM>(button));
    };
    // The first match in child order wins when two buttons share a letter. Virtual key codes of
    // letters are their upper-case characters, as MnemonicOf returns them.
    auto mnemonic = [&](char letter) -> HWND {
        for (HWND c : dialog->children)
            if (IsPushButton(c) && c->visible && c->enabled && MnemonicOf(c->text) == letter)
                return c;
        return nullptr;
    };

    // A push button is pressed by space going up on it, once however long space was held, and
    // only if space went down on it: the focus may have moved on in between.
    if (keyUp) {
        if (vk != VK_SPACE)
            return FALSE;
        HWND down = std::exchange(m_hWndSpaceDown, nullptr);
        if (down != nullptr && down == focus && IsPushButton(focus))
            click(focus);
        return TRUE;
    }

    if (sysKey) {
        if (vk == VK_SPACE || vk == VK_F4)
            return FALSE; // the window's own default: system menu, close
        if (HWND button = chord ? nullptr : mnemonic(static_cast<char>(vk))) {
            click(button);
            return TRUE;
        }
        return FALSE;
    }

    switch (vk) {
    case VK_TAB: {
        std::vector<HWND> stops;
        for (HWND c : dialog->children)
            if (IsTabStop(c))
                stops.push_back(c);
        if (!stops.empty()) {
            auto it = std::find(stops.begin(), stops.end(), focus);
            const bool back = (pMsg->lParam & KF_LAYER_SHIFT) != 0;
            std::size_t i = it == stops.end() ? 0 : std::size_t(it - stops.begin());
            // With three stops, Tab on the last gives 3 % 3 = 0 and Shift+Tab on the first gives
            // 2. From a control that is no stop, either direction goes to the first.
            i = it == stops.end() ? 0 : (back ? (i + stops.size() - 1) : (i + 1)) % stops.size();
            System().SetFocus(stops[i]);
        }
        return TRUE;
    }
    // Enter presses the focused button, else the first usable default button, else sends a bare
    // IDOK with no control.
    case VK_RETURN: {
        if (IsPushButton(focus)) {
            click(focus);
            return TRUE;
        }
        for (HWND c : dialog->children)
            if (IsPushButton(c) && (c->style & 0xF) == BS_DEFPUSHBUTTON && c->visible &&
                c->enabled) {
                click(c);
                return TRUE;
            }
        SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return TRUE;
    }
    case VK_ESCAPE:
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return TRUE;
    case VK_SPACE:
        // Auto-repeat is ignored, so a space held while the focus moves does not arm the button it
        // arrives at.
        if (IsPushButton(focus) && (pMsg->lParam & KF_LAYER_REPEAT) == 0)
            m_hWndSpaceDown = focus;
        return TRUE;
    case VK_F1:
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ID_HELP), 0), 0);
        return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (HWND next = NextInGroup(dialog, focus, vk == VK_RIGHT || vk == VK_DOWN))
            System().SetFocus(next);
        return TRUE;
    default:
        break;
    }
    // As on the original platform, a bare letter is a mnemonic while a push button has the focus.
    if (IsPushButton(focus) && !chord && vk >= 'A' && vk <= 'Z')
        if (HWND button = mnemonic(static_cast<char>(vk))) {
            click(button);
            return TRUE;
        }
    return FALSE;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A dialog turns every request to close into its Cancel command.
    if (message == WM_CLOSE) {
        // Going through the command lets an OnCancel override decide whether the dialog closes;
        // the base class never sees the message.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
