/*
 * Builds the tables that connect window messages to member functions. BEGIN_MESSAGE_MAP opens a
 * function holding a static array, the ON_ macros add its entries, and END_MESSAGE_MAP closes
 * both. Each map also points to its base class's map, so a look-up starts at the object's most
 * derived class and can follow the chain upwards. The macros depend on each other's local names,
 * so entries work only between BEGIN and END.
 */
#pragma once

#include "WinTypes.h"

class CCmdTarget;

// A message-map entry binds a message (and for WM_COMMAND a notification code and control id)
// to a handler. The handler is a small function that unpacks the message's parameters and calls
// the class's member; the macros below make them.
using AfxHandler = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

// Entries for messages other than WM_COMMAND keep 0 in both nCode and nID, and OnWndMsg looks them
// up with those zeros.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    AfxHandler pfn;
};

struct AFX_MSGMAP {
    // A function and not a pointer to the map, because each map is a static local that exists only
    // once its function has run.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Finds the entry for a message in a map and the maps it chains to; null when none has one.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code,
                                            UINT id);

// GetThisMessageMap names one class's map and serves the chaining; the virtual GetMessageMap finds
// the map of the object's real class. The macro ends in a private section, so members declared
// after it are private until another access specifier.
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;                                              \
                                                                                                   \
private:

// Leaves the array's brace open, so the entry macros that follow become its initialisers.
#define AFX_MESSAGE_MAP_BODY_BEGIN() static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// The entry with a null handler marks the end, as the map stores no count; it also keeps the array
// from being empty when a class adds no entries. The last brace closes the function that
// BEGIN_MESSAGE_MAP opened.
#define AFX_MESSAGE_MAP_BODY_END()                                                                 \
    { 0, 0, 0, nullptr }                                                                           \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};  \
    return &messageMap;                                                                            \
    }

// ThisClass is used by AFX_CALL and TheBaseClass by the end macro. Since the entries are written
// inside a member function, their handlers may call protected and private members.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        AFX_MESSAGE_MAP_BODY_BEGIN()

// For a class template: the map is defined in the header for every instance.
#define BEGIN_TEMPLATE_MESSAGE_MAP(templateHead, theClass, baseClass)                              \
    templateHead const AFX_MSGMAP* theClass::GetMessageMap() const {                               \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    templateHead const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        AFX_MESSAGE_MAP_BODY_BEGIN()

#define END_MESSAGE_MAP() AFX_MESSAGE_MAP_BODY_END()

// The lambda captures nothing, which is what lets it convert to the plain function pointer
// AfxHandler. The cast is unchecked and relies on the target being a ThisClass, which holds when
// the map was reached through the object's own GetMessageMap.
#define AFX_CALL(body)                                                                             \
    [](CCmdTarget* t, [[maybe_unused]] WPARAM wParam, [[maybe_unused]] LPARAM lParam) -> LRESULT { \
        auto* self = static_cast<ThisClass*>(t);                                                   \
        body;                                                                                      \
    }

// The trailing comma belongs to the entry, so entries are listed without separators.
#define ON_WM_PAINT()                                                                              \
    { WM_PAINT, 0, 0, AFX_CALL(self->OnPaint(); return 0) }                                        \
    ,
// The command is passed on unmasked; a handler that compares it with an SC_ value has to clear the
// low four bits itself.
#define ON_WM_SYSCOMMAND()                                                                         \
    {                                                                                              \
        WM_SYSCOMMAND, 0, 0,                                                                       \
            AFX_CALL(self->OnSysCommand(static_cast<UINT>(wParam), lParam); return 0)              \
    }                                                                                              \
    ,
#define ON_WM_QUERYDRAGICON()                                                                      \
    {WM_QUERYDRAGICON, 0, 0, AFX_CALL(return reinterpret_cast<LRESULT>(self->OnQueryDragIcon()))},
// The low word is the WA_ state, the high word the minimised flag, and lParam the other window.
// FromHandle turns that handle into null when it is no window of this program.
#define ON_WM_ACTIVATE()                                                                           \
    {                                                                                              \
        WM_ACTIVATE, 0, 0,                                                                         \
            AFX_CALL(self->OnActivate(                                                             \
                LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam)); \
                     return 0)                                                                     \
    }                                                                                              \
    ,
#define ON_WM_ACTIVATEAPP()                                                                        \
    {                                                                                              \
        WM_ACTIVATEAPP, 0, 0,                                                                      \
            AFX_CALL(self->OnActivateApp(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam));   \
                     return 0)                                                                     \
    }                                                                                              \
    ,
// The code stored is 0, the same value as BN_CLICKED, so a menu command and a button click with
// the same id reach the same entry.
#define ON_COMMAND(id, memberFxn)                                                                  \
    { WM_COMMAND, 0, UINT(id), AFX_CALL(self->memberFxn(); return 1) }                             \
    ,
#define ON_BN_CLICKED(id, memberFxn)                                                               \
    { WM_COMMAND, BN_CLICKED, UINT(id), AFX_CALL(self->memberFxn(); return 1) }                    \
    ,
