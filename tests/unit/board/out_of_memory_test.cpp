#include "board/RefreshCycle.h"

#include "HeadlessBoard.h"
#include "TestPictures.h"
#include "support/TempWorkingFolder.h"

#include "ExceptionReport.h"
#include "MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <unistd.h>

// Memory that runs out on demand: once armed, the given number of allocations succeed, the next
// one fails, and from then on all succeed again. The whole test program allocates through here,
// except in the sanitizer build, where AddressSanitizer's own operator new must stay.
namespace {
int g_allocationsBeforeFailure = -1;
}

#ifndef VESTREL_SANITIZE
void* operator new(std::size_t size) {
    if (g_allocationsBeforeFailure >= 0 && g_allocationsBeforeFailure-- == 0)
        throw std::bad_alloc();
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

TEST(RefreshCycleOutOfMemory, NamesSetBeforeTheFailureStayAndNothingElseHappens) {
#ifdef VESTREL_SANITIZE
    GTEST_SKIP() << "It makes memory run out through its own operator new, which would replace "
                    "AddressSanitizer's; it runs in the build without sanitizers.";
#endif
    TempWorkingFolder folder;
    HeadlessBoard board;
    WriteBoardPictures("housing");
    ShowStartBoard(board.Slots(), board.Tiles());
    folder.Write("outfile05.txt",
                 "housing\r\nability\r\ndynamos\r\npickled\r\nfjordic\r\nquizbox\r\n");
    const SlotState before = board.SlotsNow();
    const TileWindowState windows = board.Windows();

    // The data exchange comes right before the names; each name set is one allocation, so the
    // sixth name is the one that fails.
    board.Control().onDataExchange = [] { g_allocationsBeforeFailure = 5; };
    AfxRunHandler([&] { RunRefreshCycle(board.Control(), board.Slots(), board.Tiles()); });
    board.Control().onDataExchange = nullptr;

    ASSERT_EQ(board.backend.messageBoxes.size(), 1u);
    EXPECT_EQ(board.backend.messageBoxes[0].text, "Out of memory.");
    EXPECT_EQ(board.backend.messageBoxes[0].type & (MB_ICONMASK | MB_SYSTEMMODAL),
              MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    const SlotState after = board.SlotsNow();
    const char* expectedNames[] = {"H_buk.bmp", "O_buk.bmp", "U_buk.bmp", "S_buk.bmp", "I_buk.bmp"};
    for (std::size_t k = 0; k < after.names.size(); ++k)
        EXPECT_EQ(after.names[k], k < 5 ? expectedNames[k] : "StartN.bmp") << "slot " << k;
    EXPECT_EQ(after.bitmaps, before.bitmaps) << "a picture was loaded after the failure";
    EXPECT_EQ(board.Windows(), windows);

    // The grid file was let go as the exception passed.
    const int fd = open("outfile05.txt", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    close(fd);
}

} // namespace
