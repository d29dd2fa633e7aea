#pragma once

#include "CDialog.h"
#include "board/BoardSlot.h"
#include "res/resource.h"
#include "ui/CPaiA.h"

// The control window: two buttons, and the owner of the whole board, its 42 letter tiles and
// the 42 slots whose pictures they paint.
class CBoardDlg : public CDialog {
public:
    explicit CBoardDlg(CWnd* pParent = nullptr);

    static constexpr UINT IDD = IDD_BOARD_DIALOG;

    // Where the icon of the minimised window goes within a client area of that size.
    static CPoint IconOrigin(const CRect& client);

    HICON m_hIcon;
    TileSet m_tiles;
    // Open to the tiles, which read their own slot on every paint.
    BoardSlot m_slots[kTileCount];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnExit();
    void OnUpdateScreen();

    DECLARE_MESSAGE_MAP()
};

#include "ui/CPaiAPaint.h"
