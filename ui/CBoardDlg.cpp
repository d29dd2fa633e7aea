/*
 * Sets up the control window and turns its messages into board actions. Initialisation extends the
 * system menu, sets the icons, creates the tiles and then shows the start board. After that, the
 * update button runs a refresh cycle over the same slots and tile windows. System commands and
 * painting that need no special treatment here go on to CDialog.
 */
#include "ui/CBoardDlg.h"

#include "CMenu.h"
#include "CWinApp.h"
#include "CreateEvent.h"
#include "board/RefreshCycle.h"
#include "ui/CAboutDlg.h"

BEGIN_MESSAGE_MAP(CBoardDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_EXIT, OnExit)
    ON_BN_CLICKED(IDC_UPDATE_SCREEN, OnUpdateScreen)
END_MESSAGE_MAP()

CBoardDlg::CBoardDlg(CWnd* pParent) : CDialog(IDD, pParent) {
    m_hIcon = AfxGetApp() != nullptr ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr;
}

void CBoardDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CBoardDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // Nothing waits on or signals the event; it only marks that the program runs.
    CreateEventA(nullptr, TRUE, FALSE, "et");

    // The tiles must exist before ShowStartBoard gets their windows. Tile k uses dialog template
    // IDD_TILE_FIRST + k, and has this window as parent, where its painting finds the slots.
    m_tiles.ForEach([this](CDialog& tile, int k) { tile.Create(IDD_TILE_FIRST + UINT(k), this); });
    UpdateData(FALSE);
    ShowStartBoard(m_slots, m_tiles.Windows());
    return TRUE;
}

void CBoardDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    // Windows uses the low four bits of a system command internally, so they are masked off before
    // comparing.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

CPoint CBoardDlg::IconOrigin(const CRect& client) {
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    // The + 1 rounds an odd remainder up: a client width of 101 with a 32-pixel icon gives (69 +
    // 1) / 2 = 35.
    return CPoint{(client.Width() - cxIcon + 1) / 2, (client.Height() - cyIcon + 1) / 2};
}

void CBoardDlg::OnPaint() {
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        CRect rect;
        GetClientRect(&rect);
        const CPoint origin = IconOrigin(rect);
        dc.DrawIcon(origin.x, origin.y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR CBoardDlg::OnQueryDragIcon() { return m_hIcon; }

void CBoardDlg::OnExit() { OnOK(); }

void CBoardDlg::OnUpdateScreen() { RunRefreshCycle(*this, m_slots, m_tiles.Windows()); }
