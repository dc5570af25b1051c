// qvxctl's install, upgrade, enable, disable and remove, run as a real
// process on a seat of the test's own against the demo catalogue, with the
// real archiver; Creo running and a second run holding the environment.
#include <thread>

#include "cli/seat.h"
#include "install/environment_lock.h"
#include "platform/file_lock.h"
#include "platform/sha256.h"
#include "testsupport/named_process.h"

namespace clitest {
namespace {

// Seat against the demo catalogue, with checks on the registration file and on the
// Plugin/<group>/<plugin> folders.
class QvxctlChange : public Seat {
  protected:
    // Matches the whole NAME line up to CRLF, so a prefix of another name does not count.
    bool Registered(const std::string& name) const {
        return Qvxreg().find("NAME " + name + "\r\n") != std::string::npos;
    }
    // An installed plug-in is unpacked into a folder named after it, inside its group's folder.
    bool Unpacked(const char* group, const char* plugin) const {
        return fs::is_directory(dir / "Plugin" / group / plugin);
    }
};

// Names match regardless of case ("QVMEASURE"), and a plain number is taken as a catalogue id,
// here batchprint's 102. Results print in lower case, in argument order.
TEST_F(QvxctlChange, InstallsByNameAndByCatalogueId) {
    const testsupport::ProgramResult result = Run({"install", "QVMEASURE", "102"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, Console(u8"qvmeasure\t安装完毕\nbatchprint\t安装完毕\n"));
    EXPECT_TRUE(Registered("qvmeasure"));
    EXPECT_TRUE(Registered("batchprint"));
    EXPECT_TRUE(Unpacked("qvtools", "qvmeasure"));
    EXPECT_TRUE(Unpacked("qvtools", "batchprint"));
    // Not a terminal: one line per step, never the running figures.
    EXPECT_NE(result.err.find(Console(u8"qvmeasure: 正在解压缩...\n")), std::string::npos)
        << result.err;
    // With stderr captured rather than a terminal, progress comes as one line per step and no
    // transfer rate is printed.
    EXPECT_EQ(result.err.find("KB/s"), std::string::npos);
}

// Without --overwrite an already registered plug-in is refused and the registration file is left
// byte for byte as it was. With --overwrite it is reinstalled at the catalogue's newest, 1.2.0.
TEST_F(QvxctlChange, ARegisteredPluginIsInstalledAgainOnlyWithOverwrite) {
    WriteQvxreg(InstalledBlock(101, "1.0.0"));
    const testsupport::ProgramResult refused = Run({"install", "qvmeasure"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find(Console(u8"插件“qvmeasure”已经存在。")), std::string::npos);
    EXPECT_EQ(Qvxreg(), InstalledBlock(101, "1.0.0"));

    const Json::Value json = RunJson({"install", "qvmeasure", "--overwrite"});
    EXPECT_TRUE(json["ok"].asBool());
    ASSERT_EQ(json["results"].size(), 1u);
    EXPECT_EQ(json["results"][0]["plugin"].asString(), "qvmeasure");
    EXPECT_EQ(json["results"][0]["status"].asString(), U8(u8"安装完毕"));
    EXPECT_NE(Qvxreg().find("REVISION 1.2.0"), std::string::npos);
}

// moldbase and ejector belong to a group that installs only whole. A notice goes to stderr,
// cooling installs though not asked for, and the run still exits 0.
TEST_F(QvxctlChange, APluginOfAWholeGroupInstallsTheGroupAndSaysSo) {
    const testsupport::ProgramResult result = Run({"install", "moldbase", "ejector"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find(Console(u8"插件群组“模具设计套件”必须整体安装。")),
              std::string::npos);
    EXPECT_EQ(result.out, Console(u8"moldbase\t安装完毕\nejector\t安装完毕\ncooling\t安装完毕\n"));
    for (const char* name : {"moldbase", "ejector", "cooling"}) EXPECT_TRUE(Registered(name));
}

// Installing the drawing group reports autodim, registered at 0.9.0, as already installed and
// leaves its revision alone; only bomexport is installed.
TEST_F(QvxctlChange, AGroupByItsNameSkipsItsRegisteredPluginsWithoutOverwrite) {
    WriteQvxreg(InstalledBlock(301, "0.9.0"));
    const Json::Value json = RunJson({"install", "--group", "drawing"});
    ASSERT_EQ(json["results"].size(), 2u);
    EXPECT_EQ(json["results"][0]["plugin"].asString(), "autodim");
    EXPECT_EQ(json["results"][0]["status"].asString(), U8(u8"已安装"));
    EXPECT_EQ(json["results"][1]["plugin"].asString(), "bomexport");
    EXPECT_EQ(json["results"][1]["status"].asString(), U8(u8"安装完毕"));
    EXPECT_NE(Qvxreg().find("REVISION 0.9.0"), std::string::npos);
}

// The unknown name sets exit 1 but does not stop batchprint, which comes after it.
TEST_F(QvxctlChange, AnUnknownPluginFailsAndTheOthersStillInstall) {
    const testsupport::ProgramResult result = Run({"install", "nope", "batchprint"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(Console(u8"没有检索到插件“nope”。")), std::string::npos);
    EXPECT_TRUE(Registered("batchprint"));
}

// The catalogue's answer gives a hash of other content than the archive served. The download is
// deleted and nothing is registered or unpacked, so the registration file stays empty and both
// folders stay empty.
TEST_F(QvxctlChange, ADownloadUnlikeTheCataloguesHashChangesNothing) {
    catalogtest::Misbehaviour wrongHash;
    wrongHash.target = "api";
    wrongHash.sha256 = platform::sha256::HexDigest("another archive");
    server.Misbehave(wrongHash);
    const testsupport::ProgramResult result = Run({"install", "qvmeasure"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(
        result.err.find(Console(
            u8"文件校验错误：下载的文件与服务器提供的SHA-256校验值不符，文件已删除，安装已停止。")),
        std::string::npos)
        << result.err;
    EXPECT_EQ(Qvxreg(), "");
    EXPECT_TRUE(fs::is_empty(dir / "Plugin"));
    EXPECT_TRUE(fs::is_empty(dir / "module/temp"));
}

// Upgrading by name touches only qvmeasure; autodim stays at 0.9.0 until --all. --all then finds
// only autodim, prints one line and a summary of one success. A third run finds nothing, exits 0
// and writes only the notice to stderr.
TEST_F(QvxctlChange, UpgradeInstallsTheCataloguesNewestVersion) {
    WriteQvxreg(InstalledBlock(101, "1.0.0") + InstalledBlock(301, "0.9.0"));
    const testsupport::ProgramResult one = Run({"upgrade", "qvmeasure"});
    EXPECT_EQ(one.exitCode, 0) << one.err;
    EXPECT_NE(Qvxreg().find("REVISION 1.2.0"), std::string::npos);
    EXPECT_NE(Qvxreg().find("REVISION 0.9.0"), std::string::npos);

    const testsupport::ProgramResult all = Run({"upgrade", "--all"});
    EXPECT_EQ(all.exitCode, 0) << all.err;
    EXPECT_EQ(all.out, Console(u8"autodim\t安装完毕\n"));
    EXPECT_NE(all.err.find(Console(u8"升级完毕：成功1个，未升级0个。")), std::string::npos);
    EXPECT_NE(Qvxreg().find("REVISION 1.1.0"), std::string::npos);

    const testsupport::ProgramResult nothing = Run({"upgrade", "--all"});
    EXPECT_EQ(nothing.exitCode, 0);
    EXPECT_EQ(nothing.err, Console(u8"没有可升级的插件。\n"));
}

// The hand-written block has no catalogue id, so manual is reported as unrecognised. qvmeasure is
// not registered at all. Each gets its own message, and the run exits 1.
TEST_F(QvxctlChange, AnUnregisteredOrUnrecognisedPluginIsNotUpgraded) {
    WriteQvxreg("NAME manual\r\nSTARTUP dll\r\nREVISION 1\r\nEND\r\n");
    const testsupport::ProgramResult result = Run({"upgrade", "manual", "qvmeasure"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(Console(u8"manual: 无法识别该插件，请搜索安装")), std::string::npos);
    EXPECT_NE(result.err.find(Console(u8"插件“qvmeasure”没有注册。")), std::string::npos);
}

// disable writes a DELAY_START TRUE line into the registration and list shows the plug-in as
// stopped; enable takes the line out again. remove deletes the registration and the whole qvtools
// folder, which held only qvmeasure. Afterwards each of the three commands fails with the
// not-registered message alone.
TEST_F(QvxctlChange, DisableEnableAndRemove) {
    ASSERT_EQ(Run({"install", "qvmeasure"}).exitCode, 0);
    const testsupport::ProgramResult disabled = Run({"disable", "qvmeasure"});
    EXPECT_EQ(disabled.exitCode, 0) << disabled.err;
    EXPECT_EQ(disabled.out, Console(u8"qvmeasure\t停止成功\n"));
    EXPECT_NE(Qvxreg().find("DELAY_START\tTRUE"), std::string::npos);
    EXPECT_EQ(RunJson({"list"})[0]["status"].asString(), U8(u8"已停用"));

    EXPECT_EQ(Run({"enable", "qvmeasure"}).out, Console(u8"qvmeasure\t启动成功\n"));
    EXPECT_EQ(Qvxreg().find("DELAY_START\tTRUE"), std::string::npos);

    const testsupport::ProgramResult removed = Run({"remove", "qvmeasure"});
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_EQ(removed.out, Console(u8"qvmeasure\t删除成功\n"));
    EXPECT_FALSE(Registered("qvmeasure"));
    EXPECT_FALSE(fs::exists(dir / "Plugin/qvtools"));

    for (const char* command : {"enable", "disable", "remove"}) {
        const testsupport::ProgramResult missing = Run({command, "qvmeasure"});
        EXPECT_EQ(missing.exitCode, 1) << command;
        EXPECT_EQ(missing.err, Console(u8"插件“qvmeasure”没有注册。\n")) << command;
    }
}

// A process named xtop.exe in the seat folder is taken as Creo running. Every change exits 3 with
// the same message and leaves the registration as it was, while list still runs.
TEST_F(QvxctlChange, NothingChangesWhileCreoRuns) {
    WriteQvxreg(InstalledBlock(101, "1.0.0"));
    testsupport::NamedProcess creo(dir.path(), "xtop.exe");
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"install", "batchprint"},
                                               {"upgrade", "--all"},
                                               {"disable", "qvmeasure"},
                                               {"remove", "qvmeasure"}}) {
        const testsupport::ProgramResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 3) << arguments[0];
        EXPECT_EQ(result.err, Console(u8"请先关闭Creo，然后再使用本工具进行操作。\n"));
    }
    EXPECT_EQ(Qvxreg(), InstalledBlock(101, "1.0.0"));
    EXPECT_EQ(Run({"list"}).exitCode, 0);  // reading changes nothing
}

// Holding ~qvx.lock in the start folder stands for another run holding the environment. With
// --wait 0 the run gives up at once with exit 1. After release the same command succeeds, so the
// lock file left on disk does not block.
TEST_F(QvxctlChange, ASecondRunGivesUpAfterItsWaitWhileAnotherHoldsTheEnvironment) {
    platform::files::FileLock other;
    ASSERT_TRUE(other.TryAcquire(StartDirectory() + "~qvx.lock"));
    const testsupport::ProgramResult result = Run({"install", "batchprint", "--wait", "0"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, Console(u8"另一个程序正在修改该环境，请稍后再试。\n"));
    EXPECT_FALSE(Registered("batchprint"));
    other.Release();
    EXPECT_EQ(Run({"install", "batchprint", "--wait", "0"}).exitCode, 0);
}

// Two processes install different plug-ins at once. Both exit 0 and all four end up registered, so
// neither run's rewrite of the registration file dropped the other's entries.
TEST_F(QvxctlChange, TwoRunsAtOnceBothFinishWithoutLosingAnEdit) {
    catalogtest::Misbehaviour slow;  // downloads long enough for the runs to meet
    slow.target = "download";
    slow.delayMs = 300;
    server.Misbehave(slow);
    testsupport::ProgramResult first, second;
    std::thread other([&] { first = Run({"install", "qvmeasure", "batchprint"}); });
    second = Run({"install", "autodim", "paramedit"});
    other.join();
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(second.exitCode, 0) << second.err;
    for (const char* name : {"qvmeasure", "batchprint", "autodim", "paramedit"})
        EXPECT_TRUE(Registered(name)) << name;
}

}  // namespace
}  // namespace clitest
