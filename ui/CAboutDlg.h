#pragma once

#include "CDialog.h"
#include "res/resource.h"

// The About box: the program's icon, name and version, and OK.
class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(IDD) {}
    static constexpr UINT IDD = IDD_ABOUTBOX;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
