/*
 * Pairs each exception with its report style, and looks up the out-of-memory text only when a
 * reporter asks for it.
 */
#include "CException.h"

#include "MessageBoxStyles.h"
#include "Resources.h"

UINT CException::GetReportType() const { return MB_OK | MB_ICONSTOP; }

CString CMemoryException::GetErrorMessage() const {
    return CString(AfxFindString(AFX_IDS_MEMORY_EXCEPTION));
}

UINT CMemoryException::GetReportType() const { return MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL; }

void AfxThrowMemoryException() { throw CMemoryException(); }
