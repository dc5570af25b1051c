// Changes to a plug-in of 600 files killed with SIGKILL at random moments,
// each followed by the next run's recovery: the plug-in is always entirely
// old or entirely new, with the matching block. The moments come from a seed
// (QVX_KILL_SEED, printed on failure), so a failing series can be replayed.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "interrupted_change_fixture.h"
#include "platform/ticks.h"

// The test's own environment, passed on to each child by posix_spawn.
extern char** environ;

namespace {

using installtest::InterruptedChange;
using installtest::Scene;
using installtest::State;

constexpr int kKills = 12;
constexpr unsigned kDefaultSeed = 20261212;

// A QVX_KILL_SEED that is set is read as a decimal number, and text that is not one gives 0. When
// it is unset, the default seed is used.
unsigned Seed() {
    const char* seed = std::getenv("QVX_KILL_SEED");
    return seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : kDefaultSeed;
}

class KilledChange : public InterruptedChange {
  protected:
    // The bulk files make a run long enough for a random kill to land inside the change. SetUp
    // runs after this constructor, so even the first old state has them.
    KilledChange() { bulkFiles = 600; }

    pid_t StartChild() const {
        // The paths go as separate, unquoted arguments, and the stop step is 0. WholeRunMs expects
        // such a run to end with exit code 0.
        std::vector<std::string> arguments = {
            testsupport::U8(QVX_CHANGE_CHILD),         installtest::SceneName(GetParam()),
            installtest::WindowsPath(dir / "plugins"), installtest::WindowsPath(dir / "start"),
            installtest::WindowsPath(dir / "new"),     "0"};
        std::vector<char*> argv;
        // These pointers point into `arguments`, which outlives the spawn.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        // 0 stands for a child that could not be started, and callers check for it.
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
        return child;
    }

    static int Wait(pid_t child) {
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    // The milliseconds a whole run of the change takes, start-up included.
    std::uint64_t WholeRunMs() const {
        const std::uint64_t start = platform::ticks::Milliseconds();
        const pid_t child = StartChild();
        EXPECT_NE(child, 0);
        const int status = Wait(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return platform::ticks::Milliseconds() - start;
    }
};

TEST_P(KilledChange, RecoveryAfterAKillAtAnyMomentLeavesTheOldOrTheNewState) {
    const State before = Now();
    // Comma operator: a whole run from SetUp's old state, its time thrown away, then the state it
    // leaves. runMs is timed on a second run from a fresh old state.
    const State after = (WholeRunMs(), Now());
    MakeOldState();
    const std::uint64_t runMs = WholeRunMs();
    ASSERT_NE(before, after);
    const unsigned seed = Seed();
    std::mt19937 moments(seed);
    // Delays in microseconds span the whole run: a 400 ms run gives 0 to 400000 us, so a kill can
    // land before start-up or after the change has ended.
    std::uniform_int_distribution<std::uint64_t> delayUs(0, runMs * 1000);
    for (int kill = 1; kill <= kKills; ++kill) {
        const std::uint64_t delay = delayUs(moments);
        SCOPED_TRACE("QVX_KILL_SEED=" + std::to_string(seed) + ", kill " + std::to_string(kill) +
                     " after " + std::to_string(delay) + " us of a " + std::to_string(runMs) +
                     " ms run");
        MakeOldState();
        const pid_t child = StartChild();
        ASSERT_NE(child, 0);
        usleep(static_cast<useconds_t>(delay));
        ::kill(child, SIGKILL);
        // The child is reaped before recovery runs, so no process of the change is still touching
        // the folders.
        Wait(child);

        EXPECT_TRUE(install::RecoverPluginFolders(Folders().plugins).empty());

        const State recovered = Now();
        EXPECT_TRUE(recovered == before || recovered == after)
            << "against the old state:" << installtest::Differences(recovered, before)
            << "\nagainst the new state:" << installtest::Differences(recovered, after);
    }
}

// Only the scenes whose old state holds the 600 version-1 files.
INSTANTIATE_TEST_SUITE_P(Scenes, KilledChange, ::testing::Values(Scene::Upgrade, Scene::Delete),
                         installtest::SceneTestName);

}  // namespace
