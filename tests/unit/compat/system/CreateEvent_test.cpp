/*
 * Checks named events by what the kernel shows of them: abstract Unix sockets, open descriptors
 * and folder entries. A probe program plays the other copy of the program and holds its event from
 * its ready report until Finish. The tests here close no handle, so each uses a name of its own,
 * and a socket count then covers that test's event alone.
 */
#include "CreateEvent.h"

#include "probe/ProbeProcess.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Unique per test process, since ctest runs tests side by side.
std::string EventName(const std::string& purpose) {
    return "vestrel-test-" + std::to_string(getpid()) + "-" + purpose;
}

// How many bound Unix sockets in the abstract namespace carry a name ending in `name`.
long AbstractSocketsNamed(const std::string& name) {
    std::ifstream table("/proc/net/unix");
    long count = 0;
    for (std::string line; std::getline(table, line);) {
        // The path is the last word of a line, with "@" standing for the null byte that starts an
        // abstract name. A socket without a name ends in its inode number and the heading line in
        // a plain word, so neither counts.
        const std::size_t at = line.rfind(' ');
        const std::string path = line.substr(at + 1);
        if (path.starts_with('@') && path.ends_with(name))
            ++count;
    }
    return count;
}

// The listing itself holds a descriptor while it runs; that one is closed again afterwards.
std::set<int> OpenDescriptors() {
    std::set<int> listed;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd"))
        listed.insert(std::stoi(entry.path().filename().string()));
    std::set<int> open;
    for (int fd : listed)
        if (fcntl(fd, F_GETFD) != -1)
            open.insert(fd);
    return open;
}

std::vector<std::string> EntriesContaining(const fs::path& folder, const std::string& text) {
    std::vector<std::string> found;
    // With the error code, a folder that is missing or can't be opened gives an empty listing
    // instead of an exception.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.path().filename().string().find(text) != std::string::npos)
            found.push_back(entry.path().string());
    return found;
}

HANDLE CreateNamedEvent(const std::string& name) {
    // Manual reset, and not signalled at the start.
    return CreateEventA(nullptr, TRUE, FALSE, name.c_str());
}

TEST(CreateEvent, SecondCreateInTheSameProcessOpensTheFirst) {
    const std::string name = EventName("twice");
    const HANDLE first = CreateNamedEvent(name);
    const HANDLE second = CreateNamedEvent(name);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    // Two handles but one socket: the second call found the name taken and bound nothing of its
    // own.
    EXPECT_NE(first, second);
    EXPECT_EQ(AbstractSocketsNamed(name), 1);
}

TEST(CreateEvent, SecondProcessOpensTheEventOfTheFirst) {
    const std::string name = EventName("shared");
    ASSERT_NE(CreateNamedEvent(name), nullptr);
    ProbeProcess secondCopy({"hold-event", name});
    EXPECT_EQ(secondCopy.ReadReport(), kProbeReady);
    EXPECT_EQ(secondCopy.Finish(), kProbeDone);
}

TEST(CreateEvent, NameLivesExactlyAsLongAsTheProcessThatCreatedIt) {
    const std::string name = EventName("lifetime");
    ProbeProcess firstCopy({"hold-event", name});
    ASSERT_EQ(firstCopy.ReadReport(), kProbeReady);
    EXPECT_EQ(AbstractSocketsNamed(name), 1);
    EXPECT_NE(CreateNamedEvent(name), nullptr);

    ASSERT_EQ(firstCopy.Finish(), kProbeDone);
    // This process still has the handle it opened above, so the count of 0 also shows that opening
    // an event doesn't keep its name alive.
    EXPECT_EQ(AbstractSocketsNamed(name), 0);
    // The name is free again, so this process now creates the event itself.
    EXPECT_NE(CreateNamedEvent(name), nullptr);
    EXPECT_EQ(AbstractSocketsNamed(name), 1);
}

TEST(CreateEvent, HandleIsNotInheritedByChildPrograms) {
    const std::set<int> before = OpenDescriptors();
    ASSERT_NE(CreateNamedEvent(EventName("cloexec")), nullptr);
    std::vector<int> added;
    for (int fd : OpenDescriptors())
        if (!before.contains(fd))
            added.push_back(fd);
    // Exactly one new descriptor; the checks below read the first element and need it to exist.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_NE(fcntl(added.front(), F_GETFD) & FD_CLOEXEC, 0);
    // The link of a socket descriptor reads like "socket:[12345]".
    EXPECT_TRUE(fs::read_symlink("/proc/self/fd/" + std::to_string(added.front()))
                    .string()
                    .starts_with("socket:"));
}

using CreateEventFiles = ScratchFolder;

TEST_F(CreateEventFiles, LeavesNoFileAnywhere) {
    const std::string name = EventName("files");
    ASSERT_NE(CreateNamedEvent(name), nullptr);
    EXPECT_TRUE(fs::is_empty(Folder()));
    for (const char* folder : {"/tmp", "/dev/shm", "/run/lock"})
        EXPECT_EQ(EntriesContaining(folder, name), std::vector<std::string>{}) << folder;
}

} // namespace
