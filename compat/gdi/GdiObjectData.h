#pragma once

// What a GDI handle points at. Owned by exactly one CGdiObject, or by nobody between a load and
// an Attach; DeleteObject destroys it.
class GdiObjectData {
public:
    virtual ~GdiObjectData() = default;

protected:
    GdiObjectData() = default;
    GdiObjectData(const GdiObjectData&) = default;
    GdiObjectData& operator=(const GdiObjectData&) = default;
};

// Destroys the object behind a handle; FALSE for a null handle, as the platform answers.
int DeleteObject(GdiObjectData* hObject);
