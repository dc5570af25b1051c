// One environment, one writer: while another program holds the environment's
// lock, the worker, the recovery and the manager's changes leave it alone.
#include "install/environment_lock.h"
#include "install/startup_recovery.h"
#include "install/worker_fixture.h"
#include "manager/actions.h"
#include "platform/file_lock.h"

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

TEST_F(HeldEnvironment, ThisProgramTakesItsOwnLockAgain) {
    const install::EnvironmentLock held = install::LockEnvironment(environment, 0);
    ASSERT_TRUE(held);
    EXPECT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();
    EXPECT_FALSE(other.TryAcquire(install::EnvironmentLockPath(environment.spath)));
}

TEST_F(HeldEnvironment, EnableDisableAndDeleteChangeNothing) {
    ASSERT_EQ(RunWorker(), InstallOutcome::Installed) << Dump();
    const std::string registered = ReadHostFile(work / "start/qvxreg.dat");
    HoldElsewhere();
    EXPECT_FALSE(manager::SetPluginEnabled(environment.spath, record.plugin_name, false));
    const install::RemovalResult removal =
        manager::DeletePlugin(environment.spath, environment.ppath, record.plugin_name, record);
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
