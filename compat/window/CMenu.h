#pragma once

#include "CString.h"
#include "WinTypes.h"

#include <vector>

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// A window's system menu as the layer keeps it: X11 window managers take no entries of ours, so
// the layer shows this menu itself and sends the chosen entry as WM_SYSCOMMAND.
class CMenu {
public:
    struct Item {
        UINT flags;
        UINT id;
        CString text;
        friend bool operator==(const Item&, const Item&) = default;
    };

    BOOL AppendMenu(UINT nFlags, UINT nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    const std::vector<Item>& Items() const { return m_items; }

private:
    std::vector<Item> m_items;
};
