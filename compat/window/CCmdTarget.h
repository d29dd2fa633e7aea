/*
 * Gives classes a run-time identity and a command map without using the language's own type
 * information. The macros add a static record and a virtual getter to each class that uses them; a
 * record leads to its base's record, and IsKindOf follows that chain. OnCmdMsg does the same with
 * message maps.
 */
#pragma once

#include "MessageMap.h"
#include "WinTypes.h"

class CCmdTarget;

// The run-time class record that DECLARE_DYNAMIC gives a class.
struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    // Null in the records made here, which offer no creation by class.
    CCmdTarget* (*m_pfnCreateObject)();
    // A function rather than a pointer to the record, so that the base's record is made when first
    // asked for, whatever the order of static initialisation. Null marks the root.
    const CRuntimeClass* (*m_pfnGetBaseClass)();

    const CRuntimeClass* GetBaseClass() const { return m_pfnGetBaseClass ? m_pfnGetBaseClass() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

// Leaves the access at public, so a class must state its own access after it.
#define DECLARE_DYNAMIC(theClass)                                                                  \
public:                                                                                            \
    static const CRuntimeClass* GetThisClass();                                                    \
    const CRuntimeClass* GetRuntimeClass() const override;

#define RUNTIME_CLASS(theClass) (theClass::GetThisClass())

// The local static gives one record per class, and its address is the class's identity. The base
// must have a GetThisClass of its own or inherit one.
#define IMPLEMENT_DYNAMIC(theClass, baseClass)                                                     \
    const CRuntimeClass* theClass::GetThisClass() {                                                \
        static const CRuntimeClass record = {#theClass, int(sizeof(theClass)), 0xFFFF, nullptr,    \
                                             &baseClass::GetThisClass};                            \
        return &record;                                                                            \
    }                                                                                              \
    const CRuntimeClass* theClass::GetRuntimeClass() const { return GetThisClass(); }

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    static const CRuntimeClass* GetThisClass();
    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    // Routes a command (WM_COMMAND id and notification code) through this object's map;
    // TRUE when a handler took it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode);

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};
