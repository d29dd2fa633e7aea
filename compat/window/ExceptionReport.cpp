/*
 * Shows a message box for a CException or std::bad_alloc that leaves a handler; any other
 * exception type passes on to the caller.
 */
#include "ExceptionReport.h"

#include "CException.h"
#include "CWinApp.h"

#include <new>

void AfxProcessWndProcException(const CException& e) {
    const CString text = e.GetErrorMessage();
    AfxMessageBox(text, e.GetReportType());
}

void AfxRunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const CException& e) {
        AfxProcessWndProcException(e);
    } catch (const std::bad_alloc&) {
        AfxProcessWndProcException(CMemoryException());
    }
}
