/*
 * Answers two questions by walking from a class towards its bases: whether an object is of a given
 * class, and which handler takes a command. Both walks begin at a virtual getter, so they start
 * from the object's real class, and CCmdTarget supplies the last link of each.
 */
#include "CCmdTarget.h"

#include "WindowMessages.h"

#include <cstring>

// Records are compared by address, not by name; a class counts as derived from itself.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    for (const CRuntimeClass* c = this; c != nullptr; c = c->GetBaseClass())
        if (c == pBaseClass)
            return TRUE;
    return FALSE;
}

const CRuntimeClass* CCmdTarget::GetThisClass() {
    static const CRuntimeClass record = {"CCmdTarget", int(sizeof(CCmdTarget)), 0xFFFF, nullptr, nullptr};
    return &record;
}

const CRuntimeClass* CCmdTarget::GetRuntimeClass() const { return GetThisClass(); }

BOOL CCmdTarget::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The entry with a null pfn ends the table: the search stops there.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode) {
    const AFX_MSGMAP_ENTRY* entry =
        AfxFindMessageEntry(GetMessageMap(), WM_COMMAND, static_cast<UINT>(nCode), nID);
    if (entry == nullptr)
        return FALSE;
    // Any handler that is found counts as having taken the command. The last argument is 0 because
    // no control's handle is known here.
    entry->pfn(this, MAKEWPARAM(static_cast<WORD>(nID), static_cast<WORD>(nCode)), 0);
    return TRUE;
}

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
    // A class's own entries are searched before its base's, so a derived handler hides a base
    // handler for the same message, code and id.
    for (; map != nullptr; map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn != nullptr; ++e)
            if (e->nMessage == message && e->nCode == code && e->nID == id)
                return e;
    return nullptr;
}
