// Moving a staged plug-in version over its folder, and taking it back.
#include "install/plugin_folder_update.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "install/folder_checksums.h"
#include "platform/files.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using installtest::ChecksumList;
using installtest::Names;
using testsupport::HostPath;
using testsupport::ReadHostFile;
using testsupport::Utf8;
using testsupport::WriteHostFile;

class PluginFolderUpdateTest : public ::testing::Test {
  protected:
    fs::path Plugin() const { return plugins / "group/plugin"; }
    fs::path Group() const { return plugins / "group"; }
    fs::path Staged(const fs::path& relative) const {
        return HostPath(platform::files::ToHostPath(update.StagingFolder())) / relative;
    }

    testsupport::TempDir plugins;
    install::PluginFolderUpdate update{platform::files::ToWindowsPath(Utf8(plugins.path())),
                                       "group", "plugin"};
};

TEST_F(PluginFolderUpdateTest, AppliedFilesReplaceTheirsAndOthersStay) {
    WriteHostFile(Plugin() / "a.txt", "old a");
    fs::permissions(Plugin() / "a.txt", fs::perms::owner_read);
    WriteHostFile(Plugin() / "own.ini", "the plug-in's own");
    ASSERT_TRUE(update.Prepare());
    WriteHostFile(Staged("a.txt"), "new a");
    WriteHostFile(Staged("sub/b.txt"), "new b");

    ASSERT_TRUE(update.Apply());
    update.Commit();

    EXPECT_EQ(ReadHostFile(Plugin() / "a.txt"), "new a");
    EXPECT_EQ(ReadHostFile(Plugin() / "sub/b.txt"), "new b");
    EXPECT_EQ(ReadHostFile(Plugin() / "own.ini"), "the plug-in's own");
    EXPECT_EQ(Names(Group()), std::set<std::string>{"plugin"});
}

// A file of the archive where the folder has a sub-folder of that name (or
// the other way round) cannot be moved over: whatever was moved already goes
// back, byte for byte.
TEST_F(PluginFolderUpdateTest, ConflictPutsEverythingBack) {
    for (const bool fileOverFolder : {true, false}) {
        SCOPED_TRACE(fileOverFolder ? "file over folder" : "folder over file");
        // The case before left a read-only file, which Windows will not remove.
        std::error_code ignored;
        fs::permissions(Plugin() / "a.txt", fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove_all(Group());
        WriteHostFile(Plugin() / "a.txt", "old a");
        fs::permissions(Plugin() / "a.txt", fs::perms::owner_read);
        WriteHostFile(Plugin() / "sub/b.txt", "old b");
        WriteHostFile(fileOverFolder ? Plugin() / "c/inside.txt" : Plugin() / "c", "old c");
        const auto before = ChecksumList(Plugin());
        install::PluginFolderUpdate conflicting(
            platform::files::ToWindowsPath(Utf8(plugins.path())), "group", "plugin");
        ASSERT_TRUE(conflicting.Prepare());
        const fs::path staging = HostPath(platform::files::ToHostPath(conflicting.StagingFolder()));
        WriteHostFile(staging / "a.txt", "new a");
        WriteHostFile(staging / "sub/b.txt", "new b");
        WriteHostFile(staging / "sub/new.txt", "new");
        WriteHostFile(fileOverFolder ? staging / "c" : staging / "c/inside.txt", "new c");

        EXPECT_FALSE(conflicting.Apply());

        EXPECT_EQ(ChecksumList(Plugin()), before);
        EXPECT_EQ(Names(Group()), std::set<std::string>{"plugin"});
    }
}

TEST_F(PluginFolderUpdateTest, UndoAfterApplyRemovesTheFoldersItCreated) {
    ASSERT_TRUE(update.Prepare());
    WriteHostFile(Staged("sub/b.txt"), "new b");
    ASSERT_TRUE(update.Apply());
    EXPECT_TRUE(fs::is_regular_file(Plugin() / "sub/b.txt"));

    update.Undo();

    EXPECT_TRUE(fs::is_empty(plugins.path()));
}

TEST_F(PluginFolderUpdateTest, StagingNamesInUseAreLeftAlone) {
    WriteHostFile(Group() / "~qvx1.new/mine.txt", "not ours");
    WriteHostFile(Group() / "~qvx2.old", "not ours either");
    const auto before = ChecksumList(Group());
    ASSERT_TRUE(update.Prepare());
    EXPECT_EQ(
        HostPath(platform::files::ToHostPath(update.StagingFolder())).parent_path().filename(),
        "~qvx3.new");
    WriteHostFile(Staged("a.txt"), "new a");

    update.Undo();

    EXPECT_EQ(ChecksumList(Group()), before);
}

}  // namespace
