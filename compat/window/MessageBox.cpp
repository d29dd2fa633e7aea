#include "MessageBox.h"

#include "CWinApp.h"
#include "Cp1251.h"
#include "WindowBackend.h"
#include "WindowSystem.h"

// The box disables its owner's top-level window while it is open, as the platform does, so the
// owner takes no input; other windows go on as before.
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    WindowSystem& system = WindowSystem::Instance();
    HWND owner = system.TopLevelOf(hWnd);
    const bool disable = owner != nullptr && owner->enabled;
    if (disable)
        system.SetEnabled(owner, false);
    const std::string text = NarrowTextToUtf8(lpText != nullptr ? lpText : "");
    const std::string caption = NarrowTextToUtf8(lpCaption != nullptr ? lpCaption : AfxGetAppName());
    const int result = system.Backend().ShowMessageBox(owner, text, caption, uType);
    if (disable && system.IsWindow(owner)) {
        system.SetEnabled(owner, true);
        if (owner->visible)
            system.Activate(owner);
    }
    return result;
}
