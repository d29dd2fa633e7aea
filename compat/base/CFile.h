#pragma once

#include "CString.h"
#include "WinTypes.h"

// A file opened for reading that no writer may change meanwhile: the descriptor carries a shared
// advisory lock (flock), so a program holding the file's exclusive lock, as the generator does
// while it writes, and this class never hold it at the same time. Where the file system keeps no
// locks, the file is read without one. Failures are thrown as CFileException.
class CFile {
public:
    // Read access only, the file must exist, no writer meanwhile: the one mode the program uses.
    static constexpr UINT modeRead = 0;

    // Throws CFileException naming the file exactly as given.
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // One read request from the current position; returns the count delivered (0 at the end).
    // Throws CFileException naming the file by its full path.
    UINT Read(void* lpBuf, UINT nCount);
    // Releases the lock and the file; does nothing when already closed.
    void Close();
    // The current directory at the open joined with the name given.
    CString GetFilePath() const { return m_strFilePath; }

private:
    int m_fileDescriptor = -1;
    CString m_strFilePath;
};
