#pragma once

#include "CCmdTarget.h"
#include "CString.h"

class CWnd;

// The application object. The layer's main() (AfxWinMain) derives the application name from
// the executable, then calls InitInstance; a FALSE result ends the program there.
class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)

public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    HICON LoadIcon(UINT nIDResource) const;

    CWnd* m_pMainWnd = nullptr;
    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszHelpFilePath = nullptr;

    void OnHelp();
    void WinHelp(DWORD_PTR dwData, UINT nCmd);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CString m_strAppName;
    CString m_strHelpPath;
    friend int AfxWinMain(int argc, char** argv);
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
// The application's name: the executable's file name without folder and extension.
LPCSTR AfxGetAppName();
// Runs the application object's start-up; the program's main() calls it.
int AfxWinMain(int argc, char** argv);
int AfxMessageBox(LPCSTR lpszText, UINT nType = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = 0);
void InitCommonControls();
BOOL AfxEnableControlContainer();
BOOL WinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, DWORD_PTR dwData);
inline constexpr UINT HELP_CONTEXT = 0x0001;
