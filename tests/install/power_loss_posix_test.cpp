// A change to a plug-in cut off by a power cut after any of its steps: what no
// sync had made durable is gone (a file's unsynced bytes, a folder's unsynced
// entries), then the next run recovers. The plug-in must be entirely old or
// entirely new, with the matching block, and nothing of the change left:
// before the journal says "committed", every rename the commit depends on is
// on the disk.
#include <string>

#include "interrupted_change_fixture.h"

namespace {

using installtest::InterruptedChange;
using installtest::kInterrupted;
using installtest::Scene;
using installtest::SceneName;
using installtest::State;

class PowerLoss : public InterruptedChange {};

TEST_P(PowerLoss, RecoveryAfterACutAtEveryStepLeavesTheOldOrTheNewState) {
    const State before = Now();
    const auto [steps, after] = CompleteChange();
    ASSERT_GT(steps, 3);
    for (long step = 1; step <= steps; ++step) {
        SCOPED_TRACE("power cut after step " + std::to_string(step) + " of " +
                     std::to_string(steps));
        MakeOldState();
        ASSERT_EQ(RunChild(SceneName(GetParam()), step, Cut::Power), kInterrupted);
        EXPECT_TRUE(install::RecoverPluginFolders(Folders().plugins).empty());
        const State recovered = Now();
        EXPECT_TRUE(recovered == before || recovered == after)
            << "recovered:" << recovered
            << "\nagainst the new state:" << installtest::Differences(recovered, after);
    }
}

// The recovery cut off by the power itself, after any of its own steps, and
// run again.
TEST_P(PowerLoss, RecoveryCutOffByThePowerStillEndsWhole) {
    const State before = Now();
    const auto [steps, after] = CompleteChange();
    for (const long changeStep : {steps / 2, steps - 1}) {
        CutChangeThenRecoveryStepByStep(changeStep, Cut::Power);
        EXPECT_TRUE(install::RecoverPluginFolders(Folders().plugins).empty());
        const State recovered = Now();
        EXPECT_TRUE(recovered == before || recovered == after) << "recovered:" << recovered;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, PowerLoss,
                         ::testing::Values(Scene::FreshInstall, Scene::Upgrade, Scene::Delete),
                         installtest::SceneTestName);

}  // namespace
