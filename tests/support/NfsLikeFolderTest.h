#pragma once

#include "NfsLikeMount.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

// A test whose working directory is a folder mounted as a network home is, with the locks its
// parameter names; the files behind the mount lie in Backing(). Skipped, saying why, where FUSE
// cannot be had.
class NfsLikeFolderTest : public ScratchFolder, public testing::WithParamInterface<NfsLocks> {
protected:
    void SetUp() override {
        if (const std::optional<std::string> why = NfsLikeMount::WhyUnavailable())
            GTEST_SKIP() << *why;
        std::filesystem::create_directory(Backing());
        m_mount.emplace(Backing(), Folder() / "home", GetParam());
        std::filesystem::current_path(m_mount->Path());
    }
    void TearDown() override {
        std::filesystem::current_path(Folder());
        m_mount.reset();
    }

    std::filesystem::path Backing() const { return Folder() / "server"; }

private:
    std::optional<NfsLikeMount> m_mount;
};

inline const char* NameOf(NfsLocks locks) {
    return locks == NfsLocks::None ? "NoLocks" : "NfsLocks";
}
inline void PrintTo(NfsLocks locks, std::ostream* os) {
    *os << NameOf(locks);
}
// Names the cases of a test over both kinds of NFS-like folder.
inline std::string NfsLocksName(const testing::TestParamInfo<NfsLocks>& info) {
    return NameOf(info.param);
}

// Both kinds of NFS-like folder, for INSTANTIATE_TEST_SUITE_P with NfsLocksName.
inline auto EachNfsLikeFolder() {
    return testing::Values(NfsLocks::ReadOnlyRefusesExclusive, NfsLocks::None);
}
