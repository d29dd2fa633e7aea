#include "CFile.h"

#include "CFileException.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowFileException(int osError, const CString& fileName) {
    throw CFileException(CFileException::OsErrorToCause(osError), osError, fileName);
}

// A shared lock is enough to keep a writer out, since the generator and any other writer take an
// exclusive one, and it is the only kind a read-only descriptor gets on NFS, whose client refuses
// an exclusive lock there. Where the file system keeps no locks at all (NFS without its lock
// service, some FUSE file systems), refusing every read would leave the board unusable, so the
// file is read unlocked: nothing can keep a writer out there in any case.
bool LockForReading(int fd) {
    if (flock(fd, LOCK_SH | LOCK_NB) == 0)
        return true;
    return errno == ENOLCK || errno == EOPNOTSUPP;
}

bool ClearNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

CString FullPathOf(LPCSTR lpszFileName) {
    if (lpszFileName[0] == '/')
        return CString(lpszFileName);
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr)
        return CString(lpszFileName);
    std::string path(cwd);
    if (path.back() != '/')
        path += '/';
    path += lpszFileName;
    return CString(std::string_view(path));
}

} // namespace

// The flags are not looked at: read access that keeps writers out is the only mode there is.
CFile::CFile(LPCSTR lpszFileName, UINT /*nOpenFlags*/) : m_strFilePath(FullPathOf(lpszFileName)) {
    // O_NONBLOCK keeps a FIFO in the file's place from stopping the open until a writer comes;
    // it is cleared again below, so that reading behaves as for any file.
    const int fd = open(lpszFileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        ThrowFileException(errno, CString(lpszFileName));
    // Linux opens a folder for reading and fails only at the read; the original platform refuses
    // the open itself, naming the file as given rather than by its full path.
    struct stat status {};
    const bool folder = fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    if (folder || !LockForReading(fd) || !ClearNonBlocking(fd)) {
        const int error = folder ? EISDIR : errno;
        close(fd);
        ThrowFileException(error, CString(lpszFileName));
    }
    m_fileDescriptor = fd;
}

CFile::~CFile() {
    Close();
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    ssize_t count = 0;
    do {
        count = read(m_fileDescriptor, lpBuf, nCount);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        ThrowFileException(errno, m_strFilePath);
    return static_cast<UINT>(count);
}

void CFile::Close() {
    if (m_fileDescriptor < 0)
        return;
    // Unlocking first releases the file at once even when a child forked by WinExec still
    // shares the descriptor for the moment before its exec closes it.
    flock(m_fileDescriptor, LOCK_UN);
    close(m_fileDescriptor);
    m_fileDescriptor = -1;
}
