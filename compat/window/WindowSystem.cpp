#include "WindowSystem.h"

#include "CWnd.h"
#include "ExceptionReport.h"
#include "WindowBackend.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

WindowBackend& HeadlessBackend() {
    static WindowBackend backend;
    return backend;
}

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_KEYUP ||
           message == WM_CHAR || message == WM_SYSCHAR;
}

} // namespace

// Never destroyed. When the X server goes away, Qt ends the process with exit() from inside the
// event loop, every window still open; destroying the window system then would destroy the
// windows against a window system already half torn down. A program that ends normally has
// destroyed its windows before.
WindowSystem& WindowSystem::Instance() {
    static WindowSystem* const system = new WindowSystem;
    return *system;
}

void WindowSystem::SetBackend(WindowBackend* backend) {
    m_backend = backend;
}

WindowBackend& WindowSystem::Backend() const {
    return m_backend != nullptr ? *m_backend : HeadlessBackend();
}

WindowRecord* WindowSystem::Record(HWND hWnd) const {
    if (hWnd == nullptr)
        return nullptr;
    for (const auto& r : m_records)
        if (r.get() == hWnd)
            return r.get();
    return nullptr;
}

bool WindowSystem::IsWindow(HWND hWnd) const {
    return Record(hWnd) != nullptr;
}

HWND WindowSystem::TopLevelOf(HWND hWnd) const {
    WindowRecord* r = Record(hWnd);
    while (r != nullptr && r->child)
        r = Record(r->parent);
    return r;
}

HWND WindowSystem::Create(CWnd* object, const WindowRecord& initial) {
    auto record = std::make_unique<WindowRecord>();
    record->object = object;
    record->owner = initial.owner;
    record->parent = initial.parent;
    record->child = initial.child;
    record->id = initial.id;
    record->windowClass = initial.windowClass;
    record->text = initial.text;
    record->style = initial.style;
    record->exStyle = initial.exStyle;
    record->templateId = initial.templateId;
    record->iconId = initial.iconId;
    record->rect = initial.rect;
    record->visible = initial.visible;
    record->enabled = initial.enabled;
    record->modal = initial.modal;
    HWND hWnd = record.get();
    m_records.push_back(std::move(record));
    if (object != nullptr)
        object->m_hWnd = hWnd;
    if (hWnd->child) {
        if (WindowRecord* parent = Record(hWnd->parent))
            parent->children.push_back(hWnd);
    } else {
        // A new window starts on top of all others, so it lies above its owner too.
        m_stacking.insert(m_stacking.begin(), hWnd);
    }
    Backend().WindowCreated(hWnd);
    if (hWnd->visible && !hWnd->child)
        Invalidate(hWnd, true);
    return hWnd;
}

std::vector<HWND> WindowSystem::Children(HWND hWnd) const {
    WindowRecord* r = Record(hWnd);
    return r != nullptr ? r->children : std::vector<HWND>{};
}

// The window system destroys a window's owned windows and children before the window itself,
// and detaches each window object from its window, so that nothing can paint afterwards.
void WindowSystem::Destroy(HWND hWnd) {
    WindowRecord* r = Record(hWnd);
    if (r == nullptr)
        return;
    for (;;) {
        auto owned = std::find_if(m_stacking.begin(), m_stacking.end(),
                                  [&](HWND w) { return w->owner == hWnd; });
        if (owned == m_stacking.end())
            break;
        Destroy(*owned);
    }
    if (r->object != nullptr)
        Send(hWnd, WM_DESTROY, 0, 0);
    if (m_active == hWnd || TopLevelOf(m_focus) == hWnd) {
        HWND next = NextActiveAfter(hWnd);
        // The window is told nothing more; the activation passes within the program.
        m_active = nullptr;
        m_focus = nullptr;
        if (next != nullptr)
            Activate(next);
        else
            ChangeActive(nullptr);
    }
    while (!r->children.empty()) {
        HWND c = r->children.back();
        r->children.pop_back();
        Destroy(c);
    }
    if (r->child)
        if (WindowRecord* parent = Record(r->parent))
            std::erase(parent->children, hWnd);
    std::erase(m_stacking, hWnd);
    std::erase_if(m_queue, [&](const MSG& m) { return m.hwnd == hWnd; });
    Backend().WindowDestroyed(hWnd);
    CWnd* object = r->object;
    r->object = nullptr;
    if (object != nullptr) {
        object->m_hWnd = nullptr;
        object->PostNcDestroy();
    }
    std::erase_if(m_records, [&](const auto& p) { return p.get() == hWnd; });
}

HWND WindowSystem::NextActiveAfter(HWND leaving) const {
    if (leaving->owner != nullptr && leaving->owner->visible && leaving->owner->enabled)
        return leaving->owner;
    for (HWND w : m_stacking)
        if (w != leaving && w->visible && w->enabled && w->owner != leaving)
            return w;
    return nullptr;
}

void WindowSystem::SetRect(HWND hWnd, const CRect& rect) {
    WindowRecord* r = Record(hWnd);
    if (r == nullptr || r->rect == rect)
        return;
    TakeRect(*r, rect);
    Backend().WindowChanged(hWnd);
}

// A new size needs a new surface, painted afresh.
void WindowSystem::TakeRect(WindowRecord& r, const CRect& rect) {
    const bool resized = rect.Width() != r.rect.Width() || rect.Height() != r.rect.Height();
    r.rect = rect;
    if (resized) {
        r.surface = SharedPixels{};
        Invalidate(&r, true);
    }
}

void WindowSystem::SetDeviceScale(HWND hWnd, double scale) {
    WindowRecord* r = Record(hWnd);
    if (r == nullptr || r->deviceScale == scale)
        return;
    r->deviceScale = scale;
    if (!r->surface->empty()) {
        r->surface = SharedPixels{};
        Invalidate(r, true);
    }
}

// The window is already where it is shown: nothing is asked of the backend.
void WindowSystem::PlacedFromOutside(HWND hWnd, const CRect& rect) {
    WindowRecord* r = Record(hWnd);
    if (r == nullptr || r->child || r->rect == rect)
        return;
    TakeRect(*r, rect);
}

void WindowSystem::SetVisible(HWND hWnd, bool visible) {
    WindowRecord* r = Record(hWnd);
    if (r == nullptr || r->visible == visible)
        return;
    r->visible = visible;
    if (visible) {
        Invalidate(hWnd, true);
    } else if (m_active == hWnd) {
        HWND next = NextActiveAfter(hWnd);
        if (next != nullptr)
            Activate(next);
        else
            ChangeActive(nullptr);
    }
    Backend().WindowChanged(hWnd);
}

void WindowSystem::SetEnabled(HWND hWnd, bool enabled) {
    WindowRecord* r = Record(hWnd);
    if (r == nullptr || r->enabled == enabled)
        return;
    r->enabled = enabled;
    Backend().WindowChanged(hWnd);
}

void WindowSystem::SetIconic(HWND hWnd, bool iconic) {
    WindowRecord* r = Record(hWnd);
    if (r == nullptr || r->iconic == iconic)
        return;
    r->iconic = iconic;
    Invalidate(hWnd, true);
    Backend().WindowChanged(hWnd);
}

void WindowSystem::BringToTop(HWND hWnd) {
    WindowRecord* r = Record(TopLevelOf(hWnd));
    if (r == nullptr)
        return;
    std::vector<HWND> before = m_stacking;
    // The window goes to the top, then the windows it owns go above it in their own order.
    std::vector<HWND> lifted{r};
    for (std::size_t i = 0; i < lifted.size(); ++i)
        for (HWND w : before)
            if (w->owner == lifted[i] && std::find(lifted.begin(), lifted.end(), w) == lifted.end())
                lifted.push_back(w);
    std::vector<HWND> ordered;
    for (HWND w : before)
        if (std::find(lifted.begin(), lifted.end(), w) != lifted.end())
            ordered.push_back(w);
    std::erase_if(m_stacking, [&](HWND w) {
        return std::find(lifted.begin(), lifted.end(), w) != lifted.end();
    });
    // 'ordered' keeps the owned windows' relative order; the owner itself goes below them all.
    std::erase(ordered, r);
    ordered.push_back(r);
    m_stacking.insert(m_stacking.begin(), ordered.begin(), ordered.end());
    if (m_stacking != before)
        Backend().StackingChanged();
    else
        Backend().StackingReasserted();
}

void WindowSystem::Activate(HWND hWnd) {
    HWND top = TopLevelOf(hWnd);
    if (top == nullptr)
        return;
    ChangeActive(top);
    HWND focus = top->lastFocus != nullptr && IsWindow(top->lastFocus) ? top->lastFocus : top;
    if (TopLevelOf(m_focus) != top)
        SetFocus(focus);
}

// The platform's order: the window losing the activation hears of it first, then, when the
// program as a whole gains or loses it, every top-level window, then the window gaining it.
void WindowSystem::ChangeActive(HWND top) {
    HWND old = m_active;
    if (old == top && m_programActive == (top != nullptr))
        return;
    // A dialog gives the keyboard back to the control that had it when it was deactivated.
    if (old != nullptr && m_focus != nullptr && TopLevelOf(m_focus) == old)
        old->lastFocus = m_focus;
    m_active = top;
    if (top != nullptr && top != m_activatedOutside)
        Backend().WindowActivated(top);
    if (old != nullptr && old != top)
        Send(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
    if (m_programActive != (top != nullptr)) {
        m_programActive = top != nullptr;
        const std::vector<HWND> windows = m_stacking;
        for (HWND w : windows)
            Send(w, WM_ACTIVATEAPP, m_programActive ? TRUE : FALSE, 0);
    }
    if (top != nullptr && old != top)
        Send(top, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
}

HWND WindowSystem::ActivationTarget(HWND hWnd) const {
    HWND top = TopLevelOf(hWnd);
    if (top == nullptr || top->enabled)
        return top;
    // A disabled window (the owner of an open modal box) hands the activation to the box; the
    // tiles it owns are no such box.
    for (HWND w : m_stacking)
        if (w->owner == top && w->modal && w->visible && w->enabled)
            return w;
    return nullptr;
}

void WindowSystem::ActivatedBySystem(HWND hWnd) {
    HWND target = ActivationTarget(hWnd);
    if (target == nullptr)
        return;
    BringToTop(target);
    Activate(target);
}

void WindowSystem::ActivatedFromOutside(HWND hWnd) {
    HWND top = TopLevelOf(hWnd);
    HWND target = ActivationTarget(top);
    if (target == nullptr || (target == m_active && TopLevelOf(m_focus) == target))
        return;
    // Asking for the activation the window system has just made would echo it back to the
    // window manager; only a different window (the open box) needs asking for. The stacking is
    // the window manager's to change here: a raise that echoes it is a request from a window
    // without the keyboard, which some managers answer by marking it as demanding attention.
    m_activatedOutside = target == top ? top : nullptr;
    Activate(target);
    m_activatedOutside = nullptr;
}

void WindowSystem::DeactivatedFromOutside() {
    if (m_active == nullptr)
        return;
    ChangeActive(nullptr);
    m_focus = nullptr;
    Backend().FocusChanged(nullptr);
}

bool WindowSystem::IsCovered(HWND hWnd) const {
    WindowRecord* r = Record(hWnd);
    if (r == nullptr || r->child || !r->visible)
        return false;
    for (HWND above : m_stacking) {
        if (above == hWnd)
            return false;
        if (above->visible && !above->iconic && above->rect.left <= r->rect.left &&
            above->rect.top <= r->rect.top && above->rect.right >= r->rect.right &&
            above->rect.bottom >= r->rect.bottom)
            return true;
    }
    return false;
}

void WindowSystem::SetAccessibleRole(HWND hWnd, AccessibleRole role) {
    WindowRecord* r = Record(hWnd);
    if (r == nullptr || r->accessibleRole == role)
        return;
    r->accessibleRole = role;
    Backend().WindowChanged(hWnd);
}

void WindowSystem::SetAccessibleName(HWND hWnd, const std::string& name) {
    WindowRecord* r = Record(hWnd);
    if (r == nullptr || r->accessibleName == name)
        return;
    r->accessibleName = name;
    Backend().WindowChanged(hWnd);
}

void WindowSystem::SetAccessibleDescription(HWND hWnd, const std::string& description) {
    WindowRecord* r = Record(hWnd);
    if (r == nullptr || r->accessibleDescription == description)
        return;
    r->accessibleDescription = description;
    Backend().WindowChanged(hWnd);
}

void WindowSystem::Announce(HWND hWnd, const std::string& text) {
    if (!IsWindow(hWnd))
        return;
    SetAccessibleDescription(hWnd, text);
    Backend().Announce(hWnd, text);
}

void WindowSystem::SetFocus(HWND hWnd) {
    if (hWnd != nullptr && !IsWindow(hWnd))
        return;
    if (m_focus == hWnd)
        return;
    if (HWND top = TopLevelOf(hWnd)) {
        ChangeActive(top);
        top->lastFocus = hWnd;
    }
    m_focus = hWnd;
    Backend().FocusChanged(hWnd);
}

void WindowSystem::Invalidate(HWND hWnd, bool erase) {
    WindowRecord* r = Record(hWnd);
    if (r == nullptr)
        return;
    r->invalid = true;
    r->erase = r->erase || erase;
}

SharedPixels& WindowSystem::BeginPaint(HWND hWnd, bool& erase) {
    WindowRecord* r = Record(hWnd);
    r->invalid = false;
    erase = std::exchange(r->erase, false);
    return SurfaceOf(*r);
}

// Surfaces are made when first painted, at the size the window has then: a tile is created at
// its template's size and placed at 60 x 60 before it ever paints, and making 42 surfaces of
// the template's size only to drop them slows the start down noticeably.
SharedPixels& WindowSystem::SurfaceOf(WindowRecord& r) {
    const int width = std::max(0, static_cast<int>(std::lround(r.rect.Width() * r.deviceScale)));
    const int height = std::max(0, static_cast<int>(std::lround(r.rect.Height() * r.deviceScale)));
    if (r.surface->width != width || r.surface->height != height)
        r.surface = SharedPixels(PixelImage(width, height, kDialogFaceColour));
    return r.surface;
}

// Erased all over: pixels of its own, not a copy of pictures it may share.
void WindowSystem::EraseSurface(HWND hWnd) {
    if (WindowRecord* r = Record(hWnd)) {
        const PixelImage& shown = *SurfaceOf(*r);
        r->surface = SharedPixels(PixelImage(shown.width, shown.height, kDialogFaceColour));
    }
}

void WindowSystem::EndPaint(HWND hWnd) {
    if (IsWindow(hWnd))
        Backend().WindowPainted(hWnd);
}

void WindowSystem::Post(const MSG& msg) {
    m_queue.push_back(msg);
}

LRESULT WindowSystem::Send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* r = Record(hWnd);
    if (r == nullptr || r->object == nullptr)
        return 0;
    LRESULT result = 0;
    CWnd* object = r->object;
    AfxRunHandler([&] { result = object->WindowProc(message, wParam, lParam); });
    return result;
}

bool WindowSystem::PaintOne() {
    for (const auto& r : m_records) {
        if (!r->invalid || r->child || !r->visible || r->object == nullptr)
            continue;
        HWND hWnd = r.get();
        Send(hWnd, WM_PAINT, 0, 0);
        // A handler that did not paint still leaves the window valid, as the default would.
        if (WindowRecord* after = Record(hWnd); after != nullptr && after->invalid) {
            bool erase = false;
            BeginPaint(hWnd, erase);
            if (erase)
                EraseSurface(hWnd);
            EndPaint(hWnd);
        }
        return true;
    }
    return false;
}

bool WindowSystem::DispatchOne() {
    if (m_queue.empty())
        return PaintOne();
    MSG msg = m_queue.front();
    m_queue.pop_front();
    if (!IsWindow(msg.hwnd))
        return true;
    if (IsKeyMessage(msg.message)) {
        HWND top = TopLevelOf(msg.hwnd);
        if (top->object != nullptr && !top->enabled)
            return true;
        bool taken = false;
        AfxRunHandler(
            [&] { taken = top->object != nullptr && top->object->PreTranslateMessage(&msg); });
        if (taken)
            return true;
    }
    Send(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    return true;
}

bool WindowSystem::RunModalLoop(const std::function<bool()>& done) {
    while (!done()) {
        if (DispatchOne())
            continue;
        if (!Backend().WaitForInput())
            return false;
    }
    return true;
}

void WindowSystem::Reset() {
    while (!m_stacking.empty())
        Destroy(m_stacking.front());
    while (!m_records.empty())
        Destroy(m_records.front().get());
    m_queue.clear();
    m_active = nullptr;
    m_programActive = false;
    m_focus = nullptr;
}
