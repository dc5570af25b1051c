// Enable, disable and delete of a registered plug-in, on real files.
#include "manager/actions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "install/folder_checksums.h"
#include "platform/files.h"
#include "registration/registration_file.h"
#include "registration/registration_test_support.h"
#include "testsupport/links.h"

namespace {

namespace fs = std::filesystem;
namespace RF = registration::RegistrationFile;

// Fixture for the delete and enable tests. Each test starts from a folder whose config.pro points
// protkdat at qvxreg.dat, which holds two blocks, "first" and "qvmeasure". It also has an empty
// plugins folder. The "first" block is the neighbour that every deletion must leave registered.
class ManagerActions : public registration::testing::RegistrationFolder {
  protected:
    ManagerActions() {
        Write("config.pro", "protkdat " + Win("qvxreg.dat"));
        // The last block has no trailing line break, so the later searches for
        // "DELAY_START\t...\r\nend" show that the key lands just before that block's end line.
        Write("qvxreg.dat",
              "name first\r\nstartup dll\r\nend\r\n"
              "name qvmeasure\r\nstartup dll\r\nrevision 1.0.0\r\nend");
        // The plugins folder exists before any test, so a test can check that a deletion which
        // empties a group folder still keeps plugins itself.
        fs::create_directories(dir / "plugins");
    }

    // These are the registration files that the lookups read: qvxreg.dat, as config.pro names it,
    // and then the folder's own protk.dat.
    std::vector<std::string> Files() const { return {Win("qvxreg.dat"), Folder() + "protk.dat"}; }
    bool Registered(const std::string& name) const { return RF::IsRegistered(Files(), name); }

    // A plug-in folder with a file in a sub-folder, as an install leaves it.
    void MakePluginFolder(const std::string& group, const std::string& plugin) const {
        // Putting the file in an x64 sub-folder means a deletion has to remove a folder that is
        // not empty, not just a bare directory.
        fs::create_directories(dir / "plugins" / group / plugin / "x64");
        testsupport::WriteHostFile(dir / "plugins" / group / plugin / "x64" / "p.dll", "dll");
    }

    // An environment of the test's folders.
    static env::EnvEntry Env(const std::string& startFolder, const std::string& pluginFolder = {}) {
        env::EnvEntry environment;
        environment.name = "Creo";
        environment.spath = startFolder;
        environment.ppath = pluginFolder;
        return environment;
    }

    // Only the group (qun_name) and plugin name are set; together they pick the folder
    // plugins/<group>/<plugin>.
    static catalog::PluginRecord Record(const std::string& group, const std::string& plugin) {
        catalog::PluginRecord record;
        record.qun_name = group;
        record.plugin_name = plugin;
        return record;
    }

    // True only for the Removed outcome, so a missing block or an unwritable file gives false. The
    // block name and the record are passed separately, so the folder chosen can differ from the
    // block removed.
    bool Delete(const catalog::PluginRecord& record, const std::string& name = "qvmeasure") {
        return manager::DeletePlugin(Env(Folder(), Win("plugins")), name, record).outcome ==
               install::RemovalOutcome::Removed;
    }
};

// Disabling sets DELAY_START to TRUE and enabling sets the same key to FALSE, which leaves the
// line in the file. The name "QVMEASURE" finds the lower-case block, so the name match ignores
// case.
TEST_F(ManagerActions, DisableThenEnableThroughDelayStart) {
    ASSERT_TRUE(manager::SetPluginEnabled(Env(Folder()), "QVMEASURE", false).done());
    registration::RegistrationEntry entry;
    ASSERT_TRUE(RF::FindEntry(Files(), "qvmeasure", entry));
    EXPECT_TRUE(entry.delay_start);
    EXPECT_NE(Read("qvxreg.dat").find("DELAY_START\tTRUE\r\nend"), std::string::npos);

    ASSERT_TRUE(manager::SetPluginEnabled(Env(Folder()), "qvmeasure", true).done());
    ASSERT_TRUE(RF::FindEntry(Files(), "qvmeasure", entry));
    EXPECT_FALSE(entry.delay_start);
    EXPECT_NE(Read("qvxreg.dat").find("DELAY_START\tFALSE\r\nend"), std::string::npos);
}

// There are two refusals here: an unknown name, and a start folder without config.pro. Neither one
// may touch a byte of qvxreg.dat.
TEST_F(ManagerActions, EnablingAnUnregisteredPluginChangesNothing) {
    const std::string before = Read("qvxreg.dat");
    EXPECT_FALSE(manager::SetPluginEnabled(Env(Folder()), "missing", true).done());
    EXPECT_FALSE(manager::SetPluginEnabled(Env(Win("nowhere") + "\\"), "qvmeasure", true).done());
    EXPECT_EQ(Read("qvxreg.dat"), before);
}

TEST_F(ManagerActions, DeleteQuestionNamesTheBlock) {
    EXPECT_EQ(manager::DeleteQuestion("测量"), "确定要删除插件“测量”吗？");
}

TEST_F(ManagerActions, DeleteRemovesFolderEmptiedGroupFolderAndBlock) {
    MakePluginFolder("qvtools", "qvmeasure");
    // The file is made read-only, so the deletion has to remove read-only files as well.
    fs::permissions(dir / "plugins/qvtools/qvmeasure/x64/p.dll", fs::perms::owner_read);

    EXPECT_TRUE(Delete(Record("qvtools", "qvmeasure")));

    // qvtools held nothing but qvmeasure, so it is removed too, while plugins stays.
    EXPECT_FALSE(fs::exists(dir / "plugins/qvtools"));
    EXPECT_TRUE(fs::exists(dir / "plugins"));
    EXPECT_FALSE(Registered("qvmeasure"));
    EXPECT_TRUE(Registered("first"));
}

// The group folder still holds batchprint, so only the qvmeasure folder goes.
TEST_F(ManagerActions, GroupFolderWithAnotherPluginStays) {
    MakePluginFolder("qvtools", "qvmeasure");
    MakePluginFolder("qvtools", "batchprint");

    EXPECT_TRUE(Delete(Record("qvtools", "qvmeasure")));

    EXPECT_FALSE(fs::exists(dir / "plugins/qvtools/qvmeasure"));
    EXPECT_TRUE(fs::exists(dir / "plugins/qvtools/batchprint/x64/p.dll"));
}

// Each record has an empty part, "..", a separator, a drive "C:" or a trailing space. The result
// must still be Removed because the block goes, while neither plugin folder is touched, including
// outside/x, which the ".." names would reach.
TEST_F(ManagerActions, UnsafeNamesDeleteNoFolderButTheBlock) {
    MakePluginFolder("qvtools", "qvmeasure");
    MakePluginFolder("outside", "x");
    const catalog::PluginRecord records[] = {
        Record("", "qvmeasure"),
        Record("qvtools", ""),
        Record("..", "plugins"),
        Record("qvtools\\..", "x"),
        Record("qvtools", ".."),
        Record("qvtools/..", "x"),
        Record("qvtools", "qvmeasure\\..\\.."),
        Record("C:", "x"),
        Record("qvtools ", "x"),
    };
    for (const catalog::PluginRecord& record : records) {
        // The block is written again each round because the previous round removed it.
        Write("qvxreg.dat", "name qvmeasure\r\nstartup dll\r\nend");
        EXPECT_TRUE(Delete(record)) << record.qun_name << " / " << record.plugin_name;
        EXPECT_FALSE(Registered("qvmeasure"));
        EXPECT_TRUE(fs::exists(dir / "plugins/qvtools/qvmeasure/x64/p.dll"))
            << record.qun_name << " / " << record.plugin_name;
        EXPECT_TRUE(fs::exists(dir / "plugins/outside/x/x64/p.dll"));
        // After its only block is removed, qvxreg.dat must still exist.
        EXPECT_TRUE(fs::exists(dir / "qvxreg.dat"));
    }
}

TEST_F(ManagerActions, PluginFolderThatIsALinkGoesAsALink) {
    fs::create_directories(dir / "elsewhere/keep");
    testsupport::WriteHostFile(dir / "elsewhere/keep/file.txt", "keep");
    fs::create_directories(dir / "plugins/qvtools");
    if (!testsupport::CreateFolderLink(dir / "elsewhere", dir / "plugins/qvtools/qvmeasure"))
        GTEST_SKIP() << "this system makes no symbolic links";

    EXPECT_TRUE(Delete(Record("qvtools", "qvmeasure")));

    // symlink_status looks at the link itself; plain exists would follow the link to its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "plugins/qvtools/qvmeasure")));
    EXPECT_FALSE(fs::exists(dir / "plugins/qvtools"));
    EXPECT_EQ(testsupport::ReadHostFile(dir / "elsewhere/keep/file.txt"), "keep");
}

// When the group folder is a link, nothing under it is deleted and the link stays. The block is
// still removed and the outcome is still Removed.
TEST_F(ManagerActions, GroupFolderThatIsALinkKeepsEverything) {
    fs::create_directories(dir / "elsewhere/qvmeasure");
    testsupport::WriteHostFile(dir / "elsewhere/qvmeasure/file.txt", "keep");
    if (!testsupport::CreateFolderLink(dir / "elsewhere", dir / "plugins/qvtools"))
        GTEST_SKIP() << "this system makes no symbolic links";

    EXPECT_TRUE(Delete(Record("qvtools", "qvmeasure")));

    EXPECT_EQ(testsupport::ReadHostFile(dir / "elsewhere/qvmeasure/file.txt"), "keep");
    const auto group = platform::files::GetAttributes(Win("plugins\\qvtools"));
    EXPECT_TRUE(group && group->link);
    EXPECT_FALSE(Registered("qvmeasure"));
}

// The block goes first: when its file cannot be rewritten, nothing is deleted.
TEST_F(ManagerActions, RegistrationFileThatCannotBeWrittenDeletesNothing) {
    MakePluginFolder("qvtools", "qvmeasure");
    // These are checksums of the whole plugins tree, compared afterwards to show that no file
    // changed.
    const auto before = installtest::ChecksumList(dir / "plugins");
    fs::permissions(dir / "qvxreg.dat", fs::perms::owner_read);

    const install::RemovalResult result = manager::DeletePlugin(
        Env(Folder(), Win("plugins")), "qvmeasure", Record("qvtools", "qvmeasure"));

    EXPECT_EQ(result.outcome, install::RemovalOutcome::RegistrationUnwritable);
    EXPECT_EQ(result.path, Win("qvxreg.dat"));
    // The message names the file and then the cause taken from result.cause.
    EXPECT_EQ(manager::DeleteFailureMessage(result),
              "注册文件“" + Win("qvxreg.dat") + "”无法写入，插件未删除。\r\n原因：文件为只读。");
    EXPECT_EQ(result.cause.kind(), platform::files::FailureKind::ReadOnly);
    EXPECT_EQ(installtest::ChecksumList(dir / "plugins"), before);
    EXPECT_TRUE(Registered("qvmeasure"));
}

// The first call finds no folder and still removes the block. The second call finds no block, so
// it does not report Removed.
TEST_F(ManagerActions, MissingFolderOrBlock) {
    EXPECT_TRUE(Delete(Record("qvtools", "qvmeasure"))) << "no folder: the block still goes";
    EXPECT_FALSE(Delete(Record("qvtools", "qvmeasure"))) << "no block left";
    EXPECT_TRUE(Registered("first"));
}

TEST_F(ManagerActions, WithoutPluginFolderNothingButTheBlockGoes) {
    MakePluginFolder("qvtools", "qvmeasure");
    // The plugin folder exists on disk, but the environment names no plugin folder, so it stays.
    EXPECT_EQ(manager::DeletePlugin(Env(Folder(), ""), "qvmeasure", Record("qvtools", "qvmeasure"))
                  .outcome,
              install::RemovalOutcome::Removed);
    EXPECT_TRUE(fs::exists(dir / "plugins/qvtools/qvmeasure/x64/p.dll"));
}

}  // namespace
