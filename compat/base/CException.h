#pragma once

#include "CString.h"
#include "WinTypes.h"

// The framework's exceptions, thrown by value and caught by reference. Nothing in the program
// catches them; the layer's message dispatch reports them (see ExceptionReport.h).
class CException {
public:
    virtual ~CException() = default;
    // The text the framework shows for this exception.
    virtual CString GetErrorMessage() const = 0;
    // The message-box icon and modality the framework reports it with.
    virtual UINT GetReportType() const;
};

class CMemoryException : public CException {
public:
    CString GetErrorMessage() const override;
    UINT GetReportType() const override;
};

[[noreturn]] void AfxThrowMemoryException();
