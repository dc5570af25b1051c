// An upgrade while Creo runs the plug-in: Windows refuses to move a file that
// another program holds open, and the upgrade then leaves the old version.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "install/folder_checksums.h"
#include "install/worker_fixture.h"
#include "testsupport/file_in_use.h"

namespace {

namespace fs = std::filesystem;
using install::InstallOutcome;
using installtest::ChecksumList;
using installtest::GbkName;
using installtest::InstallRecorder;
using installtest::InstallWorkerTest;
using installtest::Names;
using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

TEST_F(InstallWorkerTest, UpgradeOfAPluginInUseLeavesTheOldVersion) {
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
    const auto inUse = testsupport::HoldFileInUse(dll);
    ASSERT_TRUE(inUse);

    EXPECT_EQ(RunWorker(), InstallOutcome::Aborted) << Dump();

    EXPECT_TRUE(recorder.Has(InstallRecorder::Kind::Message,
                             "更新失败:插件文件无法放入插件文件夹，原有文件未作改动。"))
        << Dump();
    EXPECT_EQ(ChecksumList(InstallFolder()), before);
    EXPECT_EQ(Names(InstallFolder().parent_path()),
              std::set<std::string>{Utf8(record.plugin_name)});
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), registration);
    EXPECT_TRUE(TempFiles().empty());
}

}  // namespace
