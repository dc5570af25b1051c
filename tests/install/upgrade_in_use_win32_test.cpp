// An upgrade while Creo runs the plug-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "install/change_recovery.h"
#include "install/folder_checksums.h"
#include "install/worker_fixture.h"
#include "testsupport/file_in_use.h"
#include "testsupport/wine.h"

namespace {

namespace fs = std::filesystem;
using install::InstallOutcome;
using installtest::ChecksumList;
using installtest::GbkName;
using installtest::InstallRecorder;
using installtest::InstallWorkerTest;
using installtest::Names;
using installtest::WindowsFolder;
using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

// Under Wine a folder that holds a file another program has open still moves:
// the upgrade is done, the held file kept in the backup folder until it is
// released, and then nothing of the change is left behind. (Windows refuses
// the move, and the upgrade then ends as when the folder itself is held,
// below.)
TEST_F(InstallWorkerTest, UpgradeOfAPluginInUseLeavesAWholePlugin) {
    if (!testsupport::RunningUnderWine())
        GTEST_SKIP() << "Windows refuses the move: the held folder's test covers it";
    const fs::path dll = InstallFolder() / "x64" / GbkName(record.plugin_name + ".dll");
    WriteHostFile(InstallFolder() / GbkName("说明.txt"), "old description");
    WriteHostFile(InstallFolder() / "text/usascii" / GbkName(record.plugin_name + "_msg.txt"),
                  "old messages");
    WriteHostFile(InstallFolder() / "x86" / GbkName(record.plugin_name + ".dll"), "old x86 dll");
    WriteHostFile(dll, "old dll, loaded by Creo");
    WriteHostFile(InstallFolder() / "settings.ini", "written by the plug-in");
    WriteHostFile(work / "start/qvxreg.dat",
                  "name " + record.plugin_name + "\r\nSTARTUP dll\r\nEXEC_FILE old.dll\r\nend");
    auto inUse = testsupport::HoldFileInUse(dll);
    ASSERT_TRUE(inUse);

    EXPECT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();

    EXPECT_NE(ReadHostFile(dll), "old dll, loaded by Creo");
    EXPECT_EQ(ReadHostFile(InstallFolder() / "settings.ini"), "written by the plug-in");
    EXPECT_NE(ReadHostFile(work / "start/qvxreg.dat").find("#INSTANCE_ID"), std::string::npos);
    EXPECT_TRUE(TempFiles().empty());
    inUse.reset();
    install::RecoverGroupFolder(WindowsFolder(InstallFolder().parent_path()));
    EXPECT_EQ(Names(InstallFolder().parent_path()),
              std::set<std::string>{testsupport::Utf8FromGbk(record.plugin_name)});
}

// A program holding the plug-in's folder itself (a command prompt or an
// Explorer window in it) stops the upgrade on Windows and under Wine alike:
// the old version stays, and the user is told so.
TEST_F(InstallWorkerTest, UpgradeOfAPluginWhoseFolderIsHeldLeavesTheOldVersion) {
    WriteHostFile(InstallFolder() / "x64" / GbkName(record.plugin_name + ".dll"), "old dll");
    WriteHostFile(InstallFolder() / "settings.ini", "written by the plug-in");
    const std::string registration =
        "name " + record.plugin_name + "\r\nSTARTUP dll\r\nEXEC_FILE old.dll\r\nend";
    WriteHostFile(work / "start/qvxreg.dat", registration);
    const auto before = ChecksumList(InstallFolder());
    auto held = testsupport::HoldFileInUse(InstallFolder());
    ASSERT_TRUE(held);

    EXPECT_EQ(RunWorker(), InstallOutcome::Aborted) << Dump();

    // The Part's text, with the cause on a line of its own.
    const std::vector<InstallRecorder::Call> calls = recorder.Calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const InstallRecorder::Call& call) {
        return call.kind == InstallRecorder::Kind::Message &&
               call.text.starts_with(
                   "更新失败:插件文件无法放入插件文件夹，原有文件未作改动。\r\n原因：");
    })) << Dump();
    EXPECT_EQ(ChecksumList(InstallFolder()), before);
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), registration);
    EXPECT_TRUE(TempFiles().empty());
    held.reset();
    install::RecoverGroupFolder(WindowsFolder(InstallFolder().parent_path()));
    EXPECT_EQ(Names(InstallFolder().parent_path()),
              std::set<std::string>{testsupport::Utf8FromGbk(record.plugin_name)});
}

}  // namespace
