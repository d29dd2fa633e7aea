/*
 * Opens and reads files through CFile and checks the cause, system error and file name that a
 * CFileException carries when this fails. Outcomes of an open are turned into plain values, so
 * that opens in this process and in a forked child can be compared alike. Locks are tested against
 * separate probe processes, which must report that they are ready before the test relies on them.
 * Descriptor counts before and after a failed open show that it leaves none behind. The tests use
 * relative names, so they depend on their fixture having made its folder the current one.
 */
#include "CFile.h"
#include "CFileException.h"
#include "MessageBoxStyles.h"

#include "probe/ProbeProcess.h"
#include "support/NfsLikeFolderTest.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr const char* kGridFile = "outfile05.txt";

// Repeats the alphabet, so a read from a wrong offset shows unless it is off by a multiple of 26.
// The usual count of 54 is a full grid: six lines of seven letters plus CR LF, 6 * 9.
std::string Bytes(std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes += static_cast<char>('a' + i % 26);
    return bytes;
}

// Listing the folder takes a descriptor itself, which is counted too. That is the same on each
// call, so the result is good for comparing two moments, not as an exact number.
std::size_t OpenDescriptorCount() {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// The defaults mean "not opened, no cause". A child that dies before reporting leaves them in
// place, and the comparison with the expected cause then fails.
struct OpenOutcome {
    bool opened = false;
    int cause = CFileException::none;
    LONG osError = 0;
    std::string fileName;
};

// The file is closed again on return, so a successful try keeps neither a descriptor nor a lock.
// The name is copied because the exception is gone once the handler ends.
OpenOutcome TryOpen(const std::string& name) {
    try {
        CFile file(name.c_str(), CFile::modeRead);
        return {true, CFileException::none, 0, {}};
    } catch (const CFileException& e) {
        return {false, e.m_cause, e.m_lOsError, std::string(e.m_strFileName.view())};
    }
}

// The open runs in a child process whose rights `restrict` has cut first; the outcome comes
// back through a pipe as "opened cause osError fileName".
OpenOutcome TryOpenInChild(const std::string& name, void (*restrict)()) {
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // Runs after the fork, so the test process keeps its own rights and limits. The pipe is
        // open by now and still works when no further descriptor may be opened.
        restrict();
        const OpenOutcome outcome = TryOpen(name);
        const std::string report = std::to_string(outcome.opened) + " " +
                                   std::to_string(outcome.cause) + " " +
                                   std::to_string(outcome.osError) + " " + outcome.fileName;
        const bool sent =
            write(channel[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        // Leaves without returning into the test runner, which would otherwise go on in the child
        // as a second copy and flush output inherited from the parent.
        _exit(sent ? 0 : 1);
    }
    // The parent must give up its writing end, or the read below would never see the end of the
    // data and would wait for good.
    close(channel[1]);
    std::string report;
    char chunk[256];
    for (ssize_t n; (n = read(channel[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, static_cast<std::size_t>(n));
    close(channel[0]);
    // Reaps the child. Its exit status is not needed, since a child that failed early shows as an
    // empty report.
    waitpid(child, nullptr, 0);
    OpenOutcome outcome;
    std::istringstream in(report);
    in >> outcome.opened >> outcome.cause >> outcome.osError;
    // Skips the one space before the name; getline then takes the rest, so a name with spaces
    // comes through whole.
    in.ignore(1);
    std::getline(in, outcome.fileName);
    return outcome;
}

// Root passes every permission check, so the child becomes an ordinary user first.
void BecomeUnprivileged() {
    // The group goes first: once setuid has given up root, setgid would be refused. If either
    // fails, the child ends without a report rather than testing with root's rights.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        _exit(2);
}

// Makes the next open fail with EMFILE, however many descriptors the process has. dup returns the
// lowest free number, and a limit of that value allows just the numbers below it, which are all
// taken. With 0 to 2 and 4 open it returns 3; the limit of 3 then leaves no number free, while
// descriptor 4 keeps working.
void LimitDescriptorsToThoseOpen() {
    const int lowestFree = dup(STDIN_FILENO);
    close(lowestFree);
    const rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
        _exit(2);
}

// For rows whose failure needs nothing in the folder: a missing file and an overlong name.
void NoPreparation() {}
void PrepareGridFile() {
    WriteFile(kGridFile, Bytes(54));
}
void PrepareUnreadableGridFile() {
    PrepareGridFile();
    chmod(kGridFile, 0);
    chmod(".", 0711); // the folder stays passable, so it is the file itself that refuses
}
// A path that goes through "plain" as if it were a folder then fails with ENOTDIR, not ENOENT.
void PrepareFileInPlaceOfFolder() {
    WriteFile("plain", "x");
}
void PrepareFolderInPlaceOfFile() {
    fs::create_directory(kGridFile);
}

// One way for an open to fail. The preparation runs in the test process with full rights, and just
// the open itself is done under the restriction.
struct OpenFailureCase {
    const char* label;
    void (*prepare)();
    std::string name;
    void (*restrictChild)(); // null: the open runs in the test process
    int cause;
    int osError;
};

// Test names and failures show the case by its label.
void PrintTo(const OpenFailureCase& c, std::ostream* os) {
    *os << c.label;
}

class FileOpenFailure : public ScratchFolder,
                        public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(FileOpenFailure, ThrowsTheCauseAndTheNameAsGiven) {
    const OpenFailureCase& c = GetParam();
#ifdef VESTREL_SANITIZE
    // The row is recognised by its function pointer, so a new row with the same restriction is
    // skipped as well.
    if (c.restrictChild == LimitDescriptorsToThoseOpen)
        GTEST_SKIP() << "The sanitizers' runtime needs file descriptors of its own to check "
                        "memory and to write a report; with none left it reports faults that are "
                        "not there. It runs in the build without sanitizers.";
#endif
    c.prepare();
    // Taken after the preparation and before the open, so a descriptor that a failing open leaves
    // behind shows up. For a row run in a child, it covers the pipe's ends in this process.
    const std::size_t descriptorsBefore = OpenDescriptorCount();
    const OpenOutcome outcome =
        c.restrictChild != nullptr ? TryOpenInChild(c.name, c.restrictChild) : TryOpen(c.name);
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(outcome.cause, c.cause);
    EXPECT_EQ(outcome.osError, c.osError);
    // A failed open reports the name just as the caller wrote it, relative or not; a failed read
    // reports the full path instead, as ReadErrorNamesTheFullPath shows.
    EXPECT_EQ(outcome.fileName, c.name);
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
}

// The labels become part of the test names, so they must differ from each other and hold no spaces
// or punctuation. The name of 300 characters exceeds the 255 bytes that common Linux file systems
// allow for one path component.
INSTANTIATE_TEST_SUITE_P(
    Causes, FileOpenFailure,
    ::testing::Values(OpenFailureCase{"Missing", NoPreparation, kGridFile, nullptr,
                                      CFileException::fileNotFound, ENOENT},
                      OpenFailureCase{"FileInPlaceOfFolder", PrepareFileInPlaceOfFolder,
                                      "plain/outfile05.txt", nullptr, CFileException::badPath,
                                      ENOTDIR},
                      OpenFailureCase{"FolderInPlaceOfFile", PrepareFolderInPlaceOfFile, kGridFile,
                                      nullptr, CFileException::accessDenied, EISDIR},
                      OpenFailureCase{"NameTooLong", NoPreparation, std::string(300, 'n'), nullptr,
                                      CFileException::badPath, ENAMETOOLONG},
                      OpenFailureCase{"NoPermission", PrepareUnreadableGridFile, kGridFile,
                                      BecomeUnprivileged, CFileException::accessDenied, EACCES},
                      OpenFailureCase{"TooManyOpenFiles", PrepareGridFile, kGridFile,
                                      LimitDescriptorsToThoseOpen, CFileException::tooManyOpenFiles,
                                      EMFILE}),
    [](const ::testing::TestParamInfo<OpenFailureCase>& row) { return row.param.label; });

using FileOpen = ScratchFolder;

TEST_F(FileOpen, FileLockedByAnotherProcessIsASharingViolation) {
    WriteFile(kGridFile, Bytes(54));
    ProbeProcess holder({"hold-lock", kGridFile});
    // Waits until the other process really holds the lock; without this the open could come first
    // and succeed.
    ASSERT_EQ(holder.ReadReport(), kProbeReady);
    // Counted with the probe already running, so that whatever it uses in this process is in both
    // counts.
    const std::size_t descriptorsBefore = OpenDescriptorCount();

    const OpenOutcome outcome = TryOpen(kGridFile);
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(outcome.cause, CFileException::sharingViolation);
    EXPECT_EQ(outcome.osError, EWOULDBLOCK);
    EXPECT_EQ(outcome.fileName, kGridFile);
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);

    EXPECT_EQ(holder.Finish(), kProbeDone);
    // The same open succeeds once the holder has ended, so the refusal came from the lock and not
    // from the file.
    EXPECT_TRUE(TryOpen(kGridFile).opened);
}

// The lock must end in two ways: by Close() while the object still lives, and by the destructor
// when Close() was not called. The first block also destroys a file that is already closed.
TEST_F(FileOpen, OtherProcessesCannotLockTheFileWhileItIsOpen) {
    WriteFile(kGridFile, Bytes(54));
    {
        CFile file(kGridFile, CFile::modeRead);
        EXPECT_EQ(RunProbe({"try-lock", kGridFile}), kProbeLockBusy);
        file.Close();
        EXPECT_EQ(RunProbe({"try-lock", kGridFile}), kProbeDone);
    }
    {
        CFile file(kGridFile, CFile::modeRead);
        EXPECT_EQ(RunProbe({"try-lock", kGridFile}), kProbeLockBusy);
    }
    EXPECT_EQ(RunProbe({"try-lock", kGridFile}), kProbeDone);
}

TEST_F(FileOpen, KeepsTheFullPathAsAtTheOpen) {
    WriteFile(kGridFile, Bytes(54));
    CFile file(kGridFile, CFile::modeRead);
    // Moves away after the open. A path worked out at the time of the question would now be
    // "/outfile05.txt".
    fs::current_path("/");
    EXPECT_EQ(std::string(file.GetFilePath().view()), (Folder() / kGridFile).string());
}

// A FIFO without a writer would stop a blocking open for good; here it reads as an empty file.
TEST_F(FileOpen, FifoWithoutWriterReadsAsEmpty) {
    ASSERT_EQ(mkfifo(kGridFile, 0600), 0);
    CFile file(kGridFile, CFile::modeRead);
    char buf[100];
    // Reading a FIFO that no process has open for writing gives end of file at once, so the count
    // is 0 and no exception is thrown.
    EXPECT_EQ(file.Read(buf, sizeof buf), 0u);
}

// A file size and the count that one request for 100 bytes must return: the smaller of the two
// numbers.
struct ReadCase {
    const char* label;
    std::size_t fileSize;
    UINT expectedCount;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.label;
}

class FileRead : public ScratchFolder, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(FileRead, OneRequestDeliversUpToItsSize) {
    const ReadCase& c = GetParam();
    const std::string content = Bytes(c.fileSize);
    WriteFile(kGridFile, content);
    CFile file(kGridFile, CFile::modeRead);
    char buf[100];
    const UINT count = file.Read(buf, sizeof buf);
    // An assertion, because the next line copies count bytes out of buf and must not do so with a
    // wrong count.
    ASSERT_EQ(count, c.expectedCount);
    EXPECT_EQ(std::string(buf, count), content.substr(0, count));
}

// The 150-byte file fills the buffer with its first 100 bytes and the rest stays unread. An empty
// file gives 0, which is a normal result and not an error.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FileRead,
    ::testing::Values(ReadCase{"FullGrid", 54, 54}, ReadCase{"WithoutLastLineEnd", 52, 52},
                      ReadCase{"LongerThanTheRequest", 150, 100}, ReadCase{"Empty", 0, 0}),
    [](const ::testing::TestParamInfo<ReadCase>& row) { return row.param.label; });

// A process's own memory opens and locks like a file, and reading it from address 0, which is
// never mapped, fails: a read error as a failing disk would give one.
TEST_F(FileOpen, ReadErrorNamesTheFullPath) {
    fs::create_symlink("/proc/self/mem", kGridFile);
    CFile file(kGridFile, CFile::modeRead);
    char buf[100];
    try {
        // The open above must succeed for this test to mean anything: the failure has to come from
        // the read, not from opening or locking.
        file.Read(buf, sizeof buf);
        ADD_FAILURE() << "reading from address 0 succeeded";
    } catch (const CFileException& e) {
        // EIO has no cause of its own in OsErrorToCause, so it comes out as generic while the
        // system error keeps the exact code.
        EXPECT_EQ(e.m_cause, CFileException::generic);
        EXPECT_EQ(e.m_lOsError, EIO);
        // The path is that of the link in the folder, not of the file it points to.
        EXPECT_EQ(std::string(e.m_strFileName.view()), (Folder() / kGridFile).string());
    }
}

// Several codes share one cause, such as EACCES, EPERM and EISDIR, so the cause alone does not
// tell which error occurred; m_lOsError keeps that.
TEST(FileExceptionCause, FollowsTheErrorCode) {
    const struct {
        int osError;
        int cause;
    } cases[] = {
        {EWOULDBLOCK, CFileException::sharingViolation},
        {ENOENT, CFileException::fileNotFound},
        {EACCES, CFileException::accessDenied},
        {EPERM, CFileException::accessDenied},
        {EMFILE, CFileException::tooManyOpenFiles},
        {ENFILE, CFileException::tooManyOpenFiles},
        {ENOTDIR, CFileException::badPath},
        {ENAMETOOLONG, CFileException::badPath},
        {EISDIR, CFileException::accessDenied},
        {EIO, CFileException::generic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.osError);
        EXPECT_EQ(CFileException::OsErrorToCause(c.osError), c.cause);
    }
}

// Texts are compared to the last character, including the one for badSeek, which ends without a
// full stop. The value 99 is no known cause and falls back to the text that none and generic also
// give.
TEST(FileExceptionMessage, IsTheCauseTextWithTheFileName) {
    const struct {
        int cause;
        const char* text;
    } cases[] = {
        {CFileException::generic, "An unknown error occurred while accessing outfile05.txt."},
        {CFileException::fileNotFound, "outfile05.txt was not found."},
        {CFileException::badPath, "outfile05.txt contains an invalid path."},
        {CFileException::tooManyOpenFiles,
         "outfile05.txt could not be opened because there are too many open files."},
        {CFileException::accessDenied, "Access to outfile05.txt was denied."},
        {CFileException::invalidFile, "An invalid file handle was associated with outfile05.txt."},
        {CFileException::removeCurrentDir,
         "outfile05.txt could not be removed because it is the current directory."},
        {CFileException::directoryFull,
         "outfile05.txt could not be created because the directory is full."},
        {CFileException::badSeek, "Seek failed on outfile05.txt"},
        {CFileException::hardIO,
         "A hardware I/O error was reported while accessing outfile05.txt."},
        {CFileException::sharingViolation,
         "A sharing violation occurred while accessing outfile05.txt."},
        {CFileException::lockViolation,
         "A locking violation occurred while accessing outfile05.txt."},
        {CFileException::diskFull, "Disk full while accessing outfile05.txt."},
        {CFileException::endOfFile, "An attempt was made to access outfile05.txt past its end."},
        {CFileException::none, "An unknown error occurred while accessing outfile05.txt."},
        {99, "An unknown error occurred while accessing outfile05.txt."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        // A system error of 0 is enough here, since the expected text follows from the cause and
        // the name.
        const CFileException e(c.cause, 0, kGridFile);
        EXPECT_EQ(std::string(e.GetErrorMessage().view()), c.text);
        EXPECT_EQ(e.GetReportType(), MB_OK | MB_ICONSTOP);
    }
}

// A board folder in a network home: NFS gives a read-only descriptor no exclusive lock, and
// without its lock service no lock at all; the grid file must still be read there.
using FileOnNfsLikeFolder = NfsLikeFolderTest;

TEST_P(FileOnNfsLikeFolder, OpensAndReadsTheGridFile) {
    // Written through the backing folder, so the restrictions of the NFS-like view apply to the
    // open under test and not to this preparation.
    WriteFile(Backing() / kGridFile, Bytes(54));
    CFile file(kGridFile, CFile::modeRead);
    char buf[100];
    // The read is an argument of the constructor, so it has filled buf before the string copies
    // from it.
    EXPECT_EQ(std::string(buf, file.Read(buf, sizeof buf)), Bytes(54));
}

INSTANTIATE_TEST_SUITE_P(Folders, FileOnNfsLikeFolder, EachNfsLikeFolder(), NfsLocksName);

// Where NFS keeps locks, a writer's exclusive lock and the reader's shared one still exclude each
// other, as on a local folder.
using FileOnNfsFolderWithLocks = NfsLikeFolderTest;

TEST_P(FileOnNfsFolderWithLocks, AWriterAndTheReaderStillExcludeEachOther) {
    WriteFile(Backing() / kGridFile, Bytes(54));
    {
        // The inner block ends the writer, and with it the lock. Otherwise the open after the
        // block would throw a sharing violation.
        ProbeProcess writer({"hold-lock", kGridFile});
        ASSERT_EQ(writer.ReadReport(), kProbeReady);
        const OpenOutcome outcome = TryOpen(kGridFile);
        EXPECT_EQ(outcome.cause, CFileException::sharingViolation);
        EXPECT_EQ(outcome.osError, EWOULDBLOCK);
    }
    CFile file(kGridFile, CFile::modeRead);
    // The reverse direction: while the reader has the file open, another process cannot get its
    // lock.
    EXPECT_EQ(RunProbe({"try-lock", kGridFile}), kProbeLockBusy);
}

// Runs just for the kind of folder that keeps locks; without a lock service neither side could
// shut out the other.
INSTANTIATE_TEST_SUITE_P(Folders, FileOnNfsFolderWithLocks,
                         testing::Values(NfsLocks::ReadOnlyRefusesExclusive), NfsLocksName);

} // namespace
