// qvxctl apply on a seat with a missing, an older, an up-to-date and an
// unlisted plug-in (and one registered by hand), run as a real process.
#include <algorithm>

#include "cli/seat.h"

namespace clitest {
namespace {

// The list mixes a comment line, a name with leading spaces and a trailing comment, a blank line
// and a name pinned with @version. The dry run below expects exactly qvmeasure, batchprint and
// autodim, in that order, so comments, blanks and surrounding spaces must be dropped and the list
// order kept.
const char* const kList =
    "# 本机插件\n"
    "qvmeasure\n"
    "  batchprint   # 打印\n"
    "\n"
    "autodim@1.1.0\n";

// A registration block with no catalogue id, in the registration file's CRLF form. The prune test
// expects it to survive, because only what the tool installed may be pruned.
const char* const kManualBlock = "NAME manual\r\nSTARTUP dll\r\nREVISION 3.1\r\nEND\r\n";

// Seat with three kinds of drift against kList: qvmeasure older than the catalogue's 1.2.0,
// autodim already at its pinned 1.1.0, and paramedit (1.0.5) registered but not listed.
class QvxctlApply : public Seat {
  protected:
    // Ids 101, 301 and 103 appear in the plans below as qvmeasure, autodim and paramedit. Only
    // paramedit gets unpacked files, so prune has a folder to delete.
    QvxctlApply() {
        WriteQvxreg(InstalledBlock(101, "1.0.0") + InstalledBlock(301, "1.1.0") +
                    InstalledBlock(103, "1.0.5") + kManualBlock);
        fs::create_directories(dir / "Plugin/qvtools/paramedit");
        WriteHostFile(dir / "Plugin/qvtools/paramedit/paramedit.jar", "jar");
        WriteHostFile(dir / "plugins.txt", kList);
        // As any earlier run left the start folder: reading its registration
        // files makes an empty protk.dat beside config.pro.
        WriteHostFile(dir / "Work/protk.dat", "");
    }

    // The list's path as UTF-8, the form the command line is given.
    std::string ListFile() const { return testsupport::Utf8(dir / "plugins.txt"); }

    // Every file of the seat's start and plug-in folders with its content.
    std::vector<std::pair<std::string, std::string>> Snapshot() const {
        std::vector<std::pair<std::string, std::string>> files;
        // Directories are recorded with empty content, so a folder created or removed also makes
        // the snapshots differ.
        for (const char* folder : {"Work", "Plugin"})
            for (const auto& entry : fs::recursive_directory_iterator(dir / folder))
                files.emplace_back(testsupport::Utf8(entry.path()),
                                   entry.is_regular_file() ? ReadHostFile(entry.path()) : "");
        // recursive_directory_iterator gives no fixed order, so the snapshots are sorted before
        // they are compared.
        std::sort(files.begin(), files.end());
        return files;
    }

    // Matching the whole NAME line up to its CRLF keeps a name from matching a longer name it is a
    // prefix of.
    bool Registered(const std::string& name) const {
        return Qvxreg().find("NAME " + name + "\r\n") != std::string::npos;
    }
};

// The text run adds --prune, which appends the paramedit removal row after the three listed rows.
// The JSON run leaves it out, so its plan has three steps. autodim keeps with an empty target
// because its pin equals what is installed.
TEST_F(QvxctlApply, DryRunPrintsThePlanAndChangesNothing) {
    const auto before = Snapshot();
    const testsupport::ProgramResult text = Run({"apply", ListFile(), "--dry-run", "--prune"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, Console(u8"插件\t操作\t当前版本\t目标版本\n"
                                u8"qvmeasure\t升级\t1.0.0\t1.2.0\n"
                                u8"batchprint\t安装\t\t2.3.1\n"
                                u8"autodim\t保留\t1.1.0\t\n"
                                u8"paramedit\t删除\t1.0.5\t\n"));
    const Json::Value json = RunJson({"apply", ListFile(), "--dry-run"});
    ASSERT_EQ(json["plan"].size(), 3u);
    EXPECT_EQ(json["plan"][0]["plugin"].asString(), "qvmeasure");
    EXPECT_EQ(json["plan"][0]["action"].asString(), "upgrade");
    EXPECT_EQ(json["plan"][0]["wanted"].asString(), "1.2.0");
    EXPECT_EQ(json["plan"][1]["action"].asString(), "install");
    EXPECT_EQ(json["plan"][2]["action"].asString(), "keep");
    // Neither dry run wrote anything, not even to the start folder's empty protk.dat.
    EXPECT_EQ(Snapshot(), before);
}

// The upgrade of qvmeasure is reported with the same install-complete status as batchprint's fresh
// install. Without --prune, paramedit and the manual block stay registered.
TEST_F(QvxctlApply, InstallsWhatIsMissingUpgradesWhatIsOlderAndLeavesTheRest) {
    const testsupport::ProgramResult result = Run({"apply", ListFile()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, Console(u8"qvmeasure\t安装完毕\nbatchprint\t安装完毕\nautodim\t保留\n"));
    // Only the upgraded qvmeasure can carry this revision, since autodim is 1.1.0 and paramedit
    // 1.0.5.
    EXPECT_NE(Qvxreg().find("REVISION 1.2.0"), std::string::npos);
    EXPECT_TRUE(Registered("batchprint"));
    EXPECT_TRUE(Registered("paramedit"));
    EXPECT_TRUE(Registered("manual"));
    // A second run finds the seat as listed.
    const Json::Value again = RunJson({"apply", ListFile(), "--dry-run"});
    for (const Json::Value& step : again["plan"])
        EXPECT_EQ(step["action"].asString(), "keep") << step["plugin"].asString();
}

// With --prune the removal comes fourth, after the three listed results. It takes away both the
// registration and the unpacked folder.
TEST_F(QvxctlApply, PruneAlsoRemovesWhatTheToolInstalledAndTheListDoesNotName) {
    const Json::Value json = RunJson({"apply", ListFile(), "--prune"});
    EXPECT_TRUE(json["ok"].asBool());
    ASSERT_EQ(json["results"].size(), 4u);
    EXPECT_EQ(json["results"][3]["plugin"].asString(), "paramedit");
    EXPECT_EQ(json["results"][3]["status"].asString(), U8(u8"删除成功"));
    EXPECT_FALSE(Registered("paramedit"));
    EXPECT_FALSE(fs::exists(dir / "Plugin/qvtools/paramedit"));
    EXPECT_TRUE(Registered("manual"));  // registered by hand: not the tool's to remove
    EXPECT_TRUE(Registered("qvmeasure"));
}

// A pinned version the catalogue lacks and an unknown name each fail with their own message,
// giving exit 1. qvmeasure stays at 1.0.0, while batchprint between them still installs.
TEST_F(QvxctlApply, AVersionTheCatalogueDoesNotOfferFailsAndTheRestIsApplied) {
    WriteHostFile(dir / "plugins.txt", "qvmeasure@9.9\nbatchprint\nnosuch\n");
    const testsupport::ProgramResult result = Run({"apply", ListFile()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(Console(u8"没有检索到插件“qvmeasure”的版本9.9。")), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(Console(u8"没有检索到插件“nosuch”。")), std::string::npos);
    EXPECT_NE(Qvxreg().find("REVISION 1.0.0"), std::string::npos);
    EXPECT_TRUE(Registered("batchprint"));
}

// The downloads run ahead of the installs: one that fails leaves the others
// to install, and no download file behind.
TEST_F(QvxctlApply, AFailedDownloadAmongSeveralLeavesTheOthersInstalled) {
    // Three entries need downloads (qvmeasure's upgrade, batchprint and bomexport); autodim needs
    // none.
    WriteHostFile(dir / "plugins.txt", "qvmeasure\nbatchprint\nbomexport\nautodim\n");
    catalogtest::Misbehaviour notFound;
    notFound.target = "download";
    notFound.status = 404;
    // times = 1 makes the server refuse just one download request, whichever arrives first.
    notFound.times = 1;
    server.Misbehave(notFound);
    const Json::Value json = RunJson({"apply", ListFile()}, 1);
    EXPECT_FALSE(json["ok"].asBool());
    ASSERT_EQ(json["results"].size(), 4u);
    // autodim, fourth in the list, is kept whatever download failed.
    EXPECT_EQ(json["results"][3]["status"].asString(), U8(u8"保留"));
    // Which download the server refuses depends on which asks first.
    const bool installed[] = {Qvxreg().find("REVISION 1.2.0") != std::string::npos,
                              Registered("batchprint"), Registered("bomexport")};
    int failed = 0;
    for (int i = 0; i < 3; ++i) {
        const Json::Value& result = json["results"][i];
        EXPECT_EQ(result["ok"].asBool(), installed[i]) << result["plugin"].asString();
        if (installed[i]) {
            EXPECT_EQ(result["status"].asString(), U8(u8"安装完毕"));
        } else {
            ++failed;
        }
    }
    // Exactly one of the three failed, and each result's ok flag matches what actually got
    // registered.
    EXPECT_EQ(failed, 1);
    // The failed download's file is removed as well as the finished ones, so the temp folder ends
    // empty.
    EXPECT_TRUE(fs::is_empty(dir / "module/temp"));
}

// A list that cannot be read fails the run before any step. qvmeasure therefore never reaches
// 1.2.0.
TEST_F(QvxctlApply, AMissingListFileFails) {
    const testsupport::ProgramResult result =
        Run({"apply", testsupport::Utf8(dir / "missing.txt")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(Qvxreg().find("REVISION 1.2.0"), std::string::npos);
}

}  // namespace
}  // namespace clitest
