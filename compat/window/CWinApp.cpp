#include "CWinApp.h"

#include "CWnd.h"
#include "MessageBox.h"
#include "Resources.h"
#include "SharedIcon.h"
#include "WindowSystem.h"

#include <climits>
#include <string>
#include <unistd.h>

namespace {

CWinApp* g_app = nullptr;
CString g_appName("Vestrel");

std::string ExecutablePath(const char* argv0) {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0)
        return std::string(buffer, static_cast<std::size_t>(n));
    return argv0 != nullptr ? argv0 : "";
}

std::string StemOf(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The window that owns a box the framework shows: the main window, or the modal box that has
// taken its input.
HWND SafeOwner() {
    CWinApp* app = AfxGetApp();
    HWND main = app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    if (main == nullptr)
        return WindowSystem::Instance().ActiveWindow();
    if (main->enabled)
        return main;
    for (HWND w : WindowSystem::Instance().TopLevelWindows())
        if (w->owner == main && w->visible && w->enabled && w->windowClass == "#32770")
            return w;
    return main;
}

} // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName) : m_pszAppName(lpszAppName) { g_app = this; }

CWinApp::~CWinApp() {
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return AfxLoadSharedIcon(nIDResource);
}

// F1 asks for help on the dialog that has the focus; with no help engine the request fails.
void CWinApp::OnHelp() {
    HWND active = WindowSystem::Instance().ActiveWindow();
    const UINT templateId = active != nullptr ? active->templateId : 0;
    WinHelp(0x20000 + templateId, HELP_CONTEXT);
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    HWND main = m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr;
    if (!WinHelpA(main, m_pszHelpFilePath, nCmd, dwData))
        AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
}

CWinApp* AfxGetApp() { return g_app; }

HINSTANCE AfxGetInstanceHandle() { return g_app; }

LPCSTR AfxGetAppName() { return g_appName; }

int AfxWinMain(int argc, char** argv) {
    const std::string exe = ExecutablePath(argc > 0 ? argv[0] : nullptr);
    g_appName = CString(std::string_view(StemOf(exe)));
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return -1;
    if (app->m_pszAppName == nullptr)
        app->m_pszAppName = g_appName;
    else
        g_appName = app->m_pszAppName;
    const std::string folder = exe.substr(0, exe.find_last_of('/') + 1);
    app->m_strHelpPath = CString(std::string_view(folder + StemOf(exe) + ".HLP"));
    app->m_pszHelpFilePath = app->m_strHelpPath;
    if (!app->InitInstance())
        return app->ExitInstance();
    // A program whose InitInstance keeps going runs its main window's loop until it is gone.
    WindowSystem::Instance().RunModalLoop([app] {
        return app->m_pMainWnd == nullptr || app->m_pMainWnd->GetSafeHwnd() == nullptr;
    });
    return app->ExitInstance();
}

int AfxMessageBox(LPCSTR lpszText, UINT nType) {
    // The framework gives a plain OK box the exclamation icon when it names none.
    if ((nType & MB_ICONMASK) == 0 && ((nType & 0xF) == MB_OK || (nType & 0xF) == MB_OKCANCEL))
        nType |= MB_ICONEXCLAMATION;
    return MessageBoxA(SafeOwner(), lpszText, nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType) {
    const char* text = AfxFindString(nIDPrompt);
    return AfxMessageBox(text != nullptr ? text : "", nType);
}

void InitCommonControls() {}

BOOL AfxEnableControlContainer() { return TRUE; }

// There is no help engine on this platform: every request fails, as the call does when the
// engine cannot be started.
BOOL WinHelpA(HWND, LPCSTR, UINT, DWORD_PTR) { return FALSE; }
