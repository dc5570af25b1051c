// One environment, one writer: while another program holds the environment's
// lock, the worker, the recovery and the manager's changes leave it alone.
#include "install/environment_lock.h"
#include "install/startup_recovery.h"
#include "install/worker_fixture.h"
#include "manager/actions.h"
#include "platform/file_lock.h"
#include "platform/process_snapshot.h"
#include "testsupport/named_process.h"

namespace installtest {
namespace {

class HeldEnvironment : public InstallWorkerTest {
  protected:
    // Another program's hold: a lock of its own on the environment's lock
    // file, which this program's LockEnvironment does not know.
    void HoldElsewhere() {
        ASSERT_TRUE(other.TryAcquire(install::EnvironmentLockPath(environment.spath)));
    }
    platform::files::FileLock other;
};

TEST_F(HeldEnvironment, TheWorkerStopsWithAMessageAndChangesNothing) {
    HoldElsewhere();
    EXPECT_EQ(RunWorker(), InstallOutcome::Stopped);
    const auto calls = recorder.Calls();
    ASSERT_EQ(calls.size(), 1u) << Dump();
    EXPECT_EQ(calls[0].text, "另一个程序正在修改该环境，请稍后再试。");
    EXPECT_FALSE(DownloadRequested());
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), "");
    other.Release();
    EXPECT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();
}

// The holder writes who it is into the lock file; a refused program names it.
TEST_F(HeldEnvironment, TheMessageNamesTheHolder) {
    const testsupport::NamedProcess holder(work.path(), "qvxctl.exe");
    HoldElsewhere();
    ASSERT_TRUE(other.WriteContent(std::to_string(holder.id()) + " qvxctl.exe"));
    EXPECT_EQ(RunWorker(), InstallOutcome::Stopped);
    EXPECT_EQ(recorder.Calls().back().text, "另一个程序（qvxctl.exe，进程号 " +
                                                std::to_string(holder.id()) +
                                                "）正在修改该环境，请稍后再试。");
    other.Release();

    const install::EnvironmentLock mine = install::LockEnvironment(environment, install::kNoWait);
    ASSERT_TRUE(mine);
    const platform::processes::ProcessEntry self = platform::processes::CurrentProcess();
    EXPECT_EQ(ReadHostFile(work / "start/~qvx.lock"),
              std::to_string(self.id) + " " + self.executableName);
}

// A lock file that cannot be made is no busy environment: the message says so.
TEST_F(HeldEnvironment, ALockFileThatCannotBeMadeIsToldApart) {
    install::LockRefusal refusal;
    EXPECT_FALSE(
        install::LockEnvironment(environment.spath + "missing\\", install::kNoWait, &refusal));
    EXPECT_TRUE(refusal.cannotBeMade);
    EXPECT_NE(install::EnvironmentBusyMessage(refusal).find("无法建立锁文件"), std::string::npos);
    HoldElsewhere();
    EXPECT_FALSE(install::LockEnvironment(environment, install::kNoWait, &refusal));
    EXPECT_FALSE(refusal.cannotBeMade);
}

TEST_F(HeldEnvironment, ThisProgramTakesItsOwnLockAgain) {
    const install::EnvironmentLock held = install::LockEnvironment(environment, install::kNoWait);
    ASSERT_TRUE(held);
    EXPECT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();
    EXPECT_FALSE(other.TryAcquire(install::EnvironmentLockPath(environment.spath)));
}

TEST_F(HeldEnvironment, EnableDisableAndDeleteChangeNothing) {
    ASSERT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();
    const std::string registered = ReadHostFile(work / "start/qvxreg.dat");
    HoldElsewhere();
    EXPECT_FALSE(manager::SetPluginEnabled(environment, record.plugin_name, false).done());
    const install::RemovalResult removal =
        manager::DeletePlugin(environment, record.plugin_name, record);
    EXPECT_EQ(removal.outcome, install::RemovalOutcome::EnvironmentBusy);
    EXPECT_EQ(manager::DeleteFailureMessage(removal), "另一个程序正在修改该环境，请稍后再试。");
    EXPECT_EQ(ReadHostFile(work / "start/qvxreg.dat"), registered);
    EXPECT_TRUE(fs::is_directory(InstallFolder()));
}

TEST_F(HeldEnvironment, RecoveryLeavesAnotherProgramsChangeAlone) {
    // A journal as a change in progress has it: not to be undone meanwhile.
    fs::create_directories(work / "plugins/grp");
    WriteHostFile(work / "plugins/grp/~qvx1.journal", "");
    HoldElsewhere();
    EXPECT_TRUE(install::RecoverInterruptedWork(environment).empty());
    EXPECT_TRUE(fs::exists(work / "plugins/grp/~qvx1.journal"));
}

}  // namespace
}  // namespace installtest
