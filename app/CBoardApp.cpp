#include "app/CBoardApp.h"

#include "WindowMessages.h"
#include "res/VestrelResources.h"
#include "ui/CBoardDlg.h"

BEGIN_MESSAGE_MAP(CBoardApp, CWinApp)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CBoardApp::CBoardApp() { AfxSetResourceModule(&VestrelResourceModule()); }

BOOL CBoardApp::InitInstance() {
    InitCommonControls();
    CWinApp::InitInstance();
    AfxEnableControlContainer();

    CBoardDlg dlg;
    m_pMainWnd = &dlg;
    [[maybe_unused]] const INT_PTR nResponse = dlg.DoModal();
    // The control window is gone; returning FALSE ends the program without a message loop.
    m_pMainWnd = nullptr;
    return FALSE;
}
