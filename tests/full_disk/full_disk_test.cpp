// Rewrites where the disk is full: the old file stays whole and no temporary
// file is left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "env/env_file.h"
#include "env/env_store.h"
#include "platform/files.h"
#include "registration/rewrite_failures.h"
#include "testsupport/full_disk.h"
#include "testsupport/temp_dir.h"

namespace {

using testsupport::FullDisk;
using testsupport::ReadHostFile;

// Skips the test when FullDisk cannot fill the folder's file system. Used at the top of SetUp,
// GTEST_SKIP returns before the rest of SetUp and the test body run.
#define SKIP_UNLESS_FILLABLE(folder) \
    if (!FullDisk::CanFill(folder))  \
    GTEST_SKIP() << "the temporary folder is not on a small file system of its own"

std::size_t CountEntries(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

class FullDiskFiles : public ::testing::Test {
  protected:
    void SetUp() override { SKIP_UNLESS_FILLABLE(dir.path()); }
    // Gives the Windows form of a file name inside the test folder, which is the form ReplaceFile
    // takes.
    std::string Win(std::string_view name) const {
        return platform::files::ToWindowsPath(testsupport::Utf8(dir.path())) + "\\" +
               std::string(name);
    }
    testsupport::TempDir dir;
};

TEST_F(FullDiskFiles, AReplaceLeavesTheTargetAsItWasAndNoTemporaryFile) {
    testsupport::WriteHostFile(dir / "config.pro", "old text");
    {
        // The disk is full only while disk is alive, so the old file is read after the block ends.
        const FullDisk disk(dir.path());
        ASSERT_TRUE(disk.Full());
        EXPECT_FALSE(platform::files::ReplaceFile(Win("config.pro"), std::string(100, 'x')));
    }
    EXPECT_EQ(ReadHostFile(dir / "config.pro"), "old text");
    // One entry means only config.pro remains and no temporary file was left.
    EXPECT_EQ(CountEntries(dir.path()), 1u);
}

class FullDiskEnvFile : public env::testing::EnvFile {
  protected:
    void SetUp() override {
        // The skip check comes before the base SetUp, so a skipped test never redirects the
        // executable folder.
        SKIP_UNLESS_FILLABLE(dir.path());
        EnvFile::SetUp();
    }
};

TEST_F(FullDiskEnvFile, ASaveLeavesTheOldFileWhole) {
    testsupport::WriteHostFile(File(), env::testing::kExampleFile);
    {
        const FullDisk disk(dir.path());
        ASSERT_TRUE(disk.Full());
        EXPECT_FALSE(env::EnvStore::Save({env::testing::Example()}));
    }
    EXPECT_EQ(ReadHostFile(File()), env::testing::kExampleFile);
    EXPECT_EQ(CountEntries(dir / "config"), 1u);
}

class FullDiskRegistration : public registration::testing::RewriteFailures {
  protected:
    void SetUp() override { SKIP_UNLESS_FILLABLE(dir.path()); }
};

TEST_F(FullDiskRegistration, NoEditRewritesAFile) {
    // The lambda fills the disk, runs the edit it is given and releases the disk when it returns,
    // so each call gets a full disk of its own.
    ExpectEveryEditToFailCleanly("disk full", [this](const std::function<bool()>& edit) {
        const FullDisk disk(dir.path());
        EXPECT_TRUE(disk.Full());
        return edit();
    });
}

}  // namespace
