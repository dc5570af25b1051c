// An upgrade while Creo runs the plug-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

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

// Windows refuses to move a folder that holds a file another program has open,
// and the upgrade then leaves the old version and says so; Wine lets the
// folder move, and the upgrade is then done with the held file kept in the
// backup folder until it is released. Either way the plug-in is whole, with
// its matching block, and once the file is released nothing of the change is
// left behind.
TEST_F(InstallWorkerTest, UpgradeOfAPluginInUseLeavesAWholePlugin) {
    const fs::path dll = InstallFolder() / "x64" / GbkName(record.plugin_name + ".dll");
    WriteHostFile(InstallFolder() / GbkName("说明.txt"), "old description");
    WriteHostFile(InstallFolder() / "text/usascii" / GbkName(record.plugin_name + "_msg.txt"),
                  "old messages");
    WriteHostFile(InstallFolder() / "x86" / GbkName(record.plugin_name + ".dll"), "old x86 dll");
    WriteHostFile(dll, "old dll, loaded by Creo");
    WriteHostFile(InstallFolder() / "settings.ini", "written by the plug-in");
    const std::string registration =
        "name " + record.plugin_name + "\r\nSTARTUP dll\r\nEXEC_FILE old.dll\r\nend";
    WriteHostFile(work / "start/qvxreg.dat", registration);
    const auto before = ChecksumList(InstallFolder());
    auto inUse = testsupport::HoldFileInUse(dll);
    ASSERT_TRUE(inUse);

    const InstallOutcome outcome = RunWorker();

    if (!testsupport::RunningUnderWine()) {
        EXPECT_EQ(outcome, InstallOutcome::Aborted) << Dump();
    }
    if (outcome == InstallOutcome::Aborted) {
        EXPECT_TRUE(recorder.Has(InstallRecorder::Kind::Message,
                                 "更新失败:插件文件无法放入插件文件夹，原有文件未作改动。"))
            << Dump();
        EXPECT_EQ(ChecksumList(InstallFolder()), before);
        EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), registration);
    } else {
        EXPECT_EQ(outcome, InstallOutcome::Installed) << Dump();
        EXPECT_NE(ReadHostFile(dll), "old dll, loaded by Creo");
        EXPECT_EQ(ReadHostFile(InstallFolder() / "settings.ini"), "written by the plug-in");
        EXPECT_NE(ReadHostFile(work / "start/qvxreg.dat").find("#INSTANCE_ID"), std::string::npos);
    }
    EXPECT_TRUE(TempFiles().empty());

    inUse.reset();
    install::RecoverGroupFolder(WindowsFolder(InstallFolder().parent_path()));
    EXPECT_EQ(Names(InstallFolder().parent_path()),
              std::set<std::string>{testsupport::Utf8FromGbk(record.plugin_name)});
}

}  // namespace
