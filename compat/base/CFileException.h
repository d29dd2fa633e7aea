/*
 * Carries one file failure from the throw to the report: a portable cause, the raw system error
 * and the file name for the message.
 */
#pragma once

#include "CException.h"

class CFileException : public CException {
public:
    // The order is fixed, since each value is added to AFX_IDP_FILE_NONE to find its text:
    // sharingViolation is 11 and so gets string 61867.
    enum Cause {
        none = 0,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException(int cause, LONG osError, const CString& fileName)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

    // The cause a POSIX errno stands for.
    static int OsErrorToCause(int osError);

    // String resource 61856 + cause with the file name for %1.
    CString GetErrorMessage() const override;
    UINT GetReportType() const override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};
