// A change to a plug-in cut off after any of its steps, in a process of its
// own that ends there as if the power had failed: the next run's recovery
// leaves the plug-in entirely old or entirely new, with the matching block,
// and nothing of the change behind.
#include <string>

#include "interrupted_change_fixture.h"

namespace {

using installtest::InterruptedChange;
using installtest::kInterrupted;
using installtest::Scene;
using installtest::SceneName;
using installtest::State;

TEST_P(InterruptedChange, RecoveryAfterEveryStepLeavesTheOldOrTheNewState) {
    const State before = Now();
    const auto [steps, after] = CompleteChange();
    ASSERT_GT(steps, 3);
    ASSERT_NE(before, after);
    int old = 0;
    for (long step = 1; step <= steps; ++step) {
        SCOPED_TRACE("cut off after step " + std::to_string(step) + " of " + std::to_string(steps));
        MakeOldState();
        ASSERT_EQ(RunChild(SceneName(GetParam()), step), kInterrupted);

        EXPECT_TRUE(install::RecoverPluginFolders(Folders().plugins).empty());

        const State recovered = Now();
        EXPECT_TRUE(recovered == before || recovered == after) << "recovered:" << recovered;
        old += recovered == before;
    }
    // The first steps come before the commit, the last ones after it.
    EXPECT_GT(old, 0);
    EXPECT_LT(old, steps);
}

// Recovery cut off itself, after any of its own steps, and run again.
TEST_P(InterruptedChange, RecoveryCutOffItselfStillEndsWhole) {
    const State before = Now();
    const auto [steps, after] = CompleteChange();
    // Cut off in the middle of the change (undone) and just before its end (finished).
    for (const long changeStep : {steps / 2, steps - 1}) {
        CutChangeThenRecoveryStepByStep(changeStep, Cut::Kill);
        EXPECT_TRUE(install::RecoverPluginFolders(Folders().plugins).empty());
        const State recovered = Now();
        EXPECT_TRUE(recovered == before || recovered == after) << "recovered:" << recovered;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, InterruptedChange,
                         ::testing::Values(Scene::FreshInstall, Scene::Upgrade, Scene::Delete),
                         installtest::SceneTestName);

}  // namespace
