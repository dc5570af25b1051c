// Putting a staged plug-in version in place of its folder together with its
// block, and taking it all back when that cannot be done.
#include "install/plugin_folder_update.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "install/change_journal.h"
#include "install/folder_checksums.h"
#include "install/start_folder.h"
#include "platform/files.h"
#include "registration/config_pro.h"
#include "testsupport/named_process.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using install::PluginFolderUpdate;
using installtest::ChecksumList;
using installtest::Names;
using testsupport::HostPath;
using testsupport::ReadHostFile;
using testsupport::Utf8;
using testsupport::WriteHostFile;

constexpr const char* kBlock = "name plugin\r\nstartup dll\r\nrevision 2\r\nend";

class PluginFolderUpdateTest : public ::testing::Test {
  protected:
    fs::path Plugin() const { return plugins / "group/plugin"; }
    fs::path Group() const { return plugins / "group"; }
    std::string PluginsFolder() const {
        return platform::files::ToWindowsPath(testsupport::Utf8(plugins.path())) + "\\";
    }
    fs::path Staged(const PluginFolderUpdate& update, const fs::path& relative) const {
        return HostPath(platform::files::ToHostPath(update.StagingFolder())) / relative;
    }
    std::vector<std::string> RegistrationFiles() const {
        std::vector<std::string> files;
        registration::FindRegistrationFiles(start.spath, files);
        return files;
    }
    fs::path Registration() const {
        return HostPath(platform::files::ToHostPath(start.spath + "qvxreg.dat"));
    }
    PluginFolderUpdate::Result Install(PluginFolderUpdate& update) const {
        return update.Install(kBlock, "plugin", RegistrationFiles());
    }

    testsupport::TempDir plugins;
    installtest::StartFolder start;
    PluginFolderUpdate update{PluginsFolder(), "group", "plugin"};
};

TEST_F(PluginFolderUpdateTest, AppliedFilesReplaceTheirsAndOthersStay) {
    WriteHostFile(Plugin() / "a.txt", "old a");
    fs::permissions(Plugin() / "a.txt", fs::perms::owner_read);
    WriteHostFile(Plugin() / "own.ini", "the plug-in's own");
    WriteHostFile(Plugin() / "sub/own.dat", "also the plug-in's own");
    ASSERT_EQ(update.Prepare(), PluginFolderUpdate::Preparation::Ready);
    WriteHostFile(Staged(update, "a.txt"), "new a");
    WriteHostFile(Staged(update, "sub/b.txt"), "new b");

    ASSERT_EQ(Install(update), PluginFolderUpdate::Result::Installed);

    EXPECT_EQ(ReadHostFile(Plugin() / "a.txt"), "new a");
    EXPECT_EQ(ReadHostFile(Plugin() / "sub/b.txt"), "new b");
    EXPECT_EQ(ReadHostFile(Plugin() / "own.ini"), "the plug-in's own");
    EXPECT_EQ(ReadHostFile(Plugin() / "sub/own.dat"), "also the plug-in's own");
    EXPECT_EQ(Names(Group()), std::set<std::string>{"plugin"});
    EXPECT_EQ(ReadHostFile(Registration()), kBlock);
}

// A file of the archive where the folder has a sub-folder of that name (or
// the other way round) cannot be moved over: nothing changes, byte for byte.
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
        WriteHostFile(Plugin() / "own.ini", "the plug-in's own");
        WriteHostFile(fileOverFolder ? Plugin() / "c/inside.txt" : Plugin() / "c", "old c");
        const auto before = ChecksumList(Plugin());
        PluginFolderUpdate conflicting(PluginsFolder(), "group", "plugin");
        ASSERT_EQ(conflicting.Prepare(), PluginFolderUpdate::Preparation::Ready);
        WriteHostFile(Staged(conflicting, "a.txt"), "new a");
        WriteHostFile(Staged(conflicting, "sub/b.txt"), "new b");
        WriteHostFile(Staged(conflicting, "sub/new.txt"), "new");
        WriteHostFile(
            fileOverFolder ? Staged(conflicting, "c") : Staged(conflicting, "c/inside.txt"),
            "new c");

        EXPECT_EQ(Install(conflicting), PluginFolderUpdate::Result::FolderRefused);

        EXPECT_EQ(ChecksumList(Plugin()), before);
        EXPECT_EQ(Names(Group()), std::set<std::string>{"plugin"});
        EXPECT_EQ(ReadHostFile(Registration()), "");
    }
}

// A registration file that cannot be written: the folder is put back, and a
// first install leaves no folder behind.
TEST_F(PluginFolderUpdateTest, RegistrationThatCannotBeWrittenPutsEverythingBack) {
    fs::permissions(Registration(), fs::perms::owner_read);
    for (const bool upgrade : {false, true}) {
        SCOPED_TRACE(upgrade ? "upgrade" : "first install");
        if (upgrade) WriteHostFile(Plugin() / "a.txt", "old a");
        const auto before = ChecksumList(plugins.path());
        PluginFolderUpdate refused(PluginsFolder(), "group", "plugin");
        ASSERT_EQ(refused.Prepare(), PluginFolderUpdate::Preparation::Ready);
        WriteHostFile(Staged(refused, "a.txt"), "new a");

        EXPECT_EQ(Install(refused), PluginFolderUpdate::Result::RegistrationFailed);

        EXPECT_EQ(ChecksumList(plugins.path()), before);
        EXPECT_EQ(ReadHostFile(Registration()), "");
    }
}

// Names left by changes that were cut off, or by anything else: those of
// finished runs are cleared, and none of them stops an install.
TEST_F(PluginFolderUpdateTest, LeftoverNamesNeverStopAnInstall) {
    for (int n = 1; n <= 100; ++n) {
        WriteHostFile(Group() / ("~qvx" + std::to_string(n) + ".new/x.dll"), "stale copy");
        WriteHostFile(Group() / ("~qvx" + std::to_string(n) + ".old"), "stale file");
    }
    // A change that another run is making now, and a journal nobody can read.
    const testsupport::NamedProcess other(plugins.path(), "qvx");
    install::ChangeJournal running;
    running.owner = other.id();
    running.ownerProgram = "qvx";
    running.plugin = "other";
    ASSERT_TRUE(install::WriteJournal(
        install::NamesOfChange(PluginsFolder() + "group\\", 107).journal, running));
    WriteHostFile(Group() / "~qvx107.new/partly.dll", "being unpacked");
    WriteHostFile(Group() / "~qvx109.journal", "not a journal");
    WriteHostFile(Group() / "~qvx.new", "not one of our names");

    ASSERT_EQ(update.Prepare(), PluginFolderUpdate::Preparation::Ready);
    WriteHostFile(Staged(update, "a.txt"), "new a");
    ASSERT_EQ(Install(update), PluginFolderUpdate::Result::Installed);

    EXPECT_EQ(Names(Group()), (std::set<std::string>{"plugin", "~qvx107.journal", "~qvx107.new",
                                                     "~qvx109.journal", "~qvx.new"}));
    EXPECT_EQ(ReadHostFile(Plugin() / "a.txt"), "new a");
}

}  // namespace
