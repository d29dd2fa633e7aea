#pragma once

#include "WinTypes.h"

// Owns one GDI object or none.
class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    // The object must hold nothing before; it owns hObject from now on.
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    // Destroys the object held, if any; FALSE when nothing was held.
    BOOL DeleteObject();
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

protected:
    HGDIOBJ m_hObject = nullptr;
};
