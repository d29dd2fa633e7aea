#pragma once

#include "CWnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_pDlgWnd(pDlgWnd), m_bSaveAndValidate(bSaveAndValidate) {}
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

// A dialog built from a template of the program's resources, run modally (DoModal) or created
// modeless (Create). The layer gives it the platform's dialog keyboard interface.
class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog in a nested loop until EndDialog; -1 when the window cannot be made.
    virtual INT_PTR DoModal();
    // A hidden or visible (as the template says) modeless dialog owned by pParentWnd.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Ends a modal dialog's loop with nResult; hides a modeless one.
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // The dialog keyboard interface: TRUE when pMsg was a key that the dialog took.
    BOOL IsDialogMessage(MSG* pMsg);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT GetTemplateId() const { return m_nIDHelp; }

protected:
    UINT m_nIDHelp;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateFromTemplate(CWnd* pOwner, bool modal);
    // The push button that space went down on: it is pressed when space comes up on it.
    HWND m_hWndSpaceDown = nullptr;
    bool m_bModal = false;
    bool m_bEnded = false;
    int m_nModalResult = -1;
};
