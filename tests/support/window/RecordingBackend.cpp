/*
 * Turns the window system's notifications into lines of text, so that a test can compare what
 * happened, and in which order, as plain strings. Names are looked up when an event is recorded,
 * so a label shows only in events that come after it. Creation, destruction and placement of child
 * windows are left out. A message box never waits: it is recorded and answered at once with
 * messageBoxAnswer.
 */
#include "RecordingBackend.h"

#include "CWnd.h"
#include "WindowSystem.h"

#include <sstream>

RecordingBackend::RecordingBackend() { WindowSystem::Instance().SetBackend(this); }

RecordingBackend::~RecordingBackend() {
    // The reset comes first, so this backend is still the installed one while it runs.
    WindowSystem::Instance().Reset();
    WindowSystem::Instance().SetBackend(nullptr);
}

void RecordingBackend::Label(HWND hWnd, std::string label) { m_labels.emplace_back(hWnd, std::move(label)); }

std::string RecordingBackend::NameOf(HWND hWnd) const {
    // Searched from the newest entry back, so a later label for the same handle wins.
    for (auto it = m_labels.rbegin(); it != m_labels.rend(); ++it)
        if (it->first == hWnd)
            return it->second;
    if (hWnd == nullptr)
        return "none";
    // Tiles are known by their class names; other windows by their captions.
    if (hWnd->object != nullptr) {
        const std::string className = hWnd->object->GetRuntimeClass()->m_lpszClassName;
        if (className.starts_with("CPaiA"))
            return className;
    }
    if (hWnd->text.GetLength() > 0)
        return std::string(hWnd->text.view());
    std::ostringstream s;
    s << static_cast<const void*>(hWnd);
    return s.str();
}

void RecordingBackend::WindowCreated(HWND hWnd) {
    if (!hWnd->child)
        events.push_back("create " + NameOf(hWnd));
}

void RecordingBackend::WindowDestroyed(HWND hWnd) {
    if (!hWnd->child)
        events.push_back("destroy " + NameOf(hWnd));
}

void RecordingBackend::WindowChanged(HWND hWnd) {
    if (hWnd->child)
        return;
    std::ostringstream s;
    s << "place " << NameOf(hWnd) << ' ' << hWnd->rect.left << ',' << hWnd->rect.top << ' '
      << hWnd->rect.Width() << 'x' << hWnd->rect.Height() << (hWnd->visible ? " shown" : " hidden")
      << (hWnd->enabled ? "" : " disabled");
    // A line equal to the last one is dropped, so repeated changes with the same outcome count
    // once. The same placement after some other event is recorded again.
    if (events.empty() || events.back() != s.str())
        events.push_back(s.str());
}

void RecordingBackend::StackingChanged() {
    const auto& order = WindowSystem::Instance().TopLevelWindows();
    if (!order.empty())
        events.push_back("top " + NameOf(order.front()));
}

void RecordingBackend::WindowActivated(HWND hWnd) { events.push_back("activate " + NameOf(hWnd)); }

void RecordingBackend::WindowPainted(HWND hWnd) { events.push_back("paint " + NameOf(hWnd)); }

int RecordingBackend::ShowMessageBox(HWND owner, const std::string& text, const std::string& caption,
                                     UINT type) {
    messageBoxes.push_back(MessageBoxCall{owner, NameOf(owner), text, caption, type});
    events.push_back("message " + text);
    return messageBoxAnswer;
}
