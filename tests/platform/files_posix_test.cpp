// What only the POSIX files stand-in meets: FIFOs and devices, links, process
// ids in temporary names, a full disk simulated by a file size limit.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "testsupport/file_size_limit.h"
#include "testsupport/temp_dir.h"

namespace {

namespace files = platform::files;
using testsupport::ReadHostFile;
using testsupport::TempDir;
using testsupport::WriteHostFile;

class PosixFiles : public ::testing::Test {
  protected:
    // The Windows path of `relative` (GBK, '\\' separated) inside the folder.
    std::string Win(std::string_view relative) const {
        return files::ToWindowsPath(testsupport::U8(dir.path().u8string())) + "\\" +
               std::string(relative);
    }
    TempDir dir;
};

TEST_F(PosixFiles, AFullDiskLeavesTheTargetAsItWasAndNoTemporaryFile) {
    WriteHostFile(dir / "config.pro", "new text");
    {
        testsupport::ScopedFileSizeLimit diskFull(4);
        EXPECT_FALSE(files::ReplaceFile(Win("config.pro"), std::string(100, 'x')));
        EXPECT_FALSE(files::WriteFile(Win("other.dat"), std::string(100, 'x')));
    }
    EXPECT_EQ(ReadHostFile(dir / "config.pro"), "new text");
    auto entries = files::ListDirectory(Win(""));
    ASSERT_TRUE(entries);
    for (const auto& e : *entries)  // no temporary file left behind
        EXPECT_EQ(e.name.find(".tmp"), std::string::npos) << e.name;
}

// A FIFO or a device stands where a file is expected: it is neither opened
// (which would wait for a writer forever) nor written, replaced or read.
TEST_F(PosixFiles, OnlyRegularFilesAreReadOrWritten) {
    ASSERT_EQ(mkfifo((dir / "config.pro").c_str(), 0666), 0);
    {
        // A peer holds the FIFO open, so that nothing here can block.
        const int peer = open((dir / "config.pro").c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(peer, 0);
        ASSERT_EQ(write(peer, "x", 1), 1);
        const bool opened = files::OpenForReading(Win("config.pro")) != nullptr;
        const bool written = files::WriteFile(Win("config.pro"), "y").ok();
        const bool replaced = files::ReplaceFile(Win("config.pro"), "z").ok();
        close(peer);
        ASSERT_FALSE(opened);
        ASSERT_FALSE(written);
        ASSERT_FALSE(replaced);
    }
    // Without any peer, where opening it would wait forever.
    EXPECT_FALSE(files::OpenForReading(Win("config.pro")));
    EXPECT_FALSE(files::ReadFile(Win("config.pro")));
    EXPECT_FALSE(files::CreateForWriting(Win("config.pro")));
    EXPECT_FALSE(files::ReplaceFile(Win("config.pro"), "z"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "config.pro"));
    EXPECT_TRUE(files::Exists(Win("config.pro")));

    EXPECT_FALSE(files::OpenForReading(files::ToWindowsPath("/dev/zero")));
    EXPECT_FALSE(files::CreateForWriting(files::ToWindowsPath("/dev/null")));
}

std::string StaleName(long pid, int counter) {
    return "config.pro.~" + std::to_string(pid) + "-" + std::to_string(counter) + ".tmp";
}

std::set<std::string> HostNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// What a process killed during a replace leaves behind goes with the next
// replace of the same target; a name something else holds is passed over.
TEST_F(PosixFiles, ReplaceClearsStaleTemporaryFilesAndPassesOverTakenNames) {
    WriteHostFile(dir / "config.pro", "old");
    const long self = getpid();
    const long gone = 99999999;  // beyond every process id the system hands out
    for (int counter = 0; counter < 300; ++counter) {
        std::filesystem::create_directory(dir / StaleName(self, counter));
    }
    for (int counter = 300; counter < 600; ++counter) {
        WriteHostFile(dir / StaleName(self, counter), "stale");
    }
    WriteHostFile(dir / StaleName(gone, 7), "stale");
    const std::set<std::string> kept = {
        StaleName(getppid(), 1),  // its writer may still be running
        "config.pro.~" + std::to_string(gone) + "-7.tmp.bak",
        "config.pro.~" + std::to_string(gone) + "-x.tmp",
        "config.pro.~-7.tmp",
        "other.pro.~" + std::to_string(gone) + "-7.tmp",
        "config.pro",
    };
    for (const std::string& name : kept) {
        if (name != "config.pro") WriteHostFile(dir / name, "not ours to remove");
    }

    EXPECT_TRUE(files::ReplaceFile(Win("config.pro"), "new"));
    EXPECT_EQ(ReadHostFile(dir / "config.pro"), "new");
    std::set<std::string> expected = kept;
    for (int counter = 0; counter < 300; ++counter) expected.insert(StaleName(self, counter));
    EXPECT_EQ(HostNames(dir.path()), expected);
}

// A replaced file keeps who may read and write it; a new one gets the
// process's defaults.
TEST_F(PosixFiles, ReplaceKeepsTheTargetsPermissions) {
    const auto modeOf = [](const std::filesystem::path& path) {
        struct stat st {};
        EXPECT_EQ(stat(path.c_str(), &st), 0);
        return st.st_mode & 07777;
    };
    WriteHostFile(dir / "config.pro", "old");
    ASSERT_EQ(chmod((dir / "config.pro").c_str(), 0640), 0);
    const mode_t mask = umask(022);

    EXPECT_TRUE(files::ReplaceFile(Win("config.pro"), "new"));
    EXPECT_TRUE(files::ReplaceFile(Win("fresh.pro"), "made"));
    umask(mask);
    EXPECT_EQ(ReadHostFile(dir / "config.pro"), "new");
    EXPECT_EQ(modeOf(dir / "config.pro"), 0640u);
    EXPECT_EQ(modeOf(dir / "fresh.pro"), 0644u);
}

TEST_F(PosixFiles, LinksAreHandledAsThemselves) {
    TempDir outside;
    WriteHostFile(outside / "precious.txt", "p");
    std::filesystem::create_directory_symlink(outside.path(), dir / "dirlink");
    std::filesystem::create_symlink(outside / "precious.txt", dir / "filelink");

    auto dirLink = files::GetAttributes(Win("dirlink\\"));
    ASSERT_TRUE(dirLink);
    EXPECT_TRUE(dirLink->link);
    EXPECT_TRUE(dirLink->directory);
    EXPECT_FALSE(files::DeleteFile(Win("sub")));
    EXPECT_TRUE(files::RemoveDirectory(Win("dirlink")));
    EXPECT_TRUE(files::DeleteFile(Win("filelink")));
    EXPECT_EQ(ReadHostFile(outside / "precious.txt"), "p");
}

}  // namespace
