/*
 * Turns a failed system call's errno into a cause, and a cause into the message shown for it.
 */
#include "CFileException.h"

#include "MessageBoxStyles.h"
#include "Resources.h"

#include <cerrno>

int CFileException::OsErrorToCause(int osError) {
    switch (osError) {
    case EWOULDBLOCK: // another process holds the file's lock
        return sharingViolation;
    case ENOENT:
        return fileNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: // the original platform refuses to open a folder as a file
        return accessDenied;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case ENOTDIR:
    case ENAMETOOLONG:
        return badPath;
    default:
        return generic;
    }
}

CString CFileException::GetErrorMessage() const {
    // The cause doubles as an offset into the string ids: fileNotFound (2) gives 61858. A cause
    // outside generic to endOfFile, none included, falls back to generic, 61857.
    const bool known = m_cause >= generic && m_cause <= endOfFile;
    const CString text(AfxFindString(AFX_IDP_FILE_NONE + (known ? m_cause : generic)));
    return text.FormatWithArgument(m_strFileName);
}

UINT CFileException::GetReportType() const {
    return MB_OK | MB_ICONSTOP;
}
