#pragma once

#include "WindowBackend.h"
#include "WinTypes.h"

#include <string>
#include <vector>

// A headless window system backend that records what the layer did, for window tests that compare
// a recorded sequence with an expected table. Installs itself on construction and resets the
// layer's window system on destruction.
class RecordingBackend : public WindowBackend {
public:
    struct MessageBoxCall {
        HWND owner;            // may be gone by the time a test looks
        std::string ownerName; // so the owner is also kept by name
        std::string text;    // UTF-8
        std::string caption; // UTF-8
        UINT type;
    };

    RecordingBackend();
    ~RecordingBackend() override;

    std::vector<std::string> events; // "activate 41", "raise 41", "paint 3", "place 0 100,100 60x60"...
    std::vector<MessageBoxCall> messageBoxes;
    // Answer for the next message boxes.
    int messageBoxAnswer = 1;

    void WindowCreated(HWND) override;
    void WindowDestroyed(HWND) override;
    void WindowChanged(HWND) override;
    void StackingChanged() override;
    void WindowActivated(HWND) override;
    void WindowPainted(HWND) override;
    int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override;

    // Names windows in events by a label (e.g. tile index) instead of their address.
    void Label(HWND hWnd, std::string label);
    std::string NameOf(HWND hWnd) const;
    void ClearEvents() { events.clear(); }

private:
    std::vector<std::pair<HWND, std::string>> m_labels;
};
