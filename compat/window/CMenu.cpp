#include "CMenu.h"

// Entries keep the order of the calls; always returns TRUE.
BOOL CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, LPCSTR lpszNewItem) {
    m_items.push_back(Item{nFlags, nIDNewItem, CString(lpszNewItem)});
    return TRUE;
}
