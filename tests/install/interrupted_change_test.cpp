// A change to a plug-in cut off after any of its steps, in a process of its
// own that ends there as if the power had failed: the next run's recovery
// leaves the plug-in entirely old or entirely new, with the matching block,
// and nothing of the change behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "change_scenes.h"
#include "install/folder_checksums.h"
#include "platform/process.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using installtest::ChecksumList;
using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

constexpr int kInterrupted = 3;  // change_child's exit code when it stopped itself

std::string WindowsPath(const fs::path& host) {
    return platform::files::ToWindowsPath(testsupport::Utf8(host));
}

// Everything a change may touch: every file and folder under the folder of
// all plug-ins (kind, size and bytes) and the registration file.
struct State {
    std::map<std::string, std::string> plugins;
    std::string registration;
    bool operator==(const State&) const = default;
};

std::ostream& operator<<(std::ostream& out, const State& state) {
    for (const auto& [path, summary] : state.plugins) out << "\n  " << path << ": " << summary;
    return out << "\n  qvxreg.dat: " << state.registration;
}

enum class Scene { FreshInstall, Upgrade, Delete };

const char* SceneName(Scene scene) { return scene == Scene::Delete ? "delete" : "install"; }

class InterruptedChange : public ::testing::TestWithParam<Scene> {
  protected:
    void SetUp() override { MakeOldState(); }

    // The state before the change: for an upgrade or a delete, version 1 of
    // the plug-in with files of its own beside the archive's, and its block.
    void MakeOldState() const {
        fs::remove_all(dir / "plugins");
        fs::remove_all(dir / "start");
        fs::create_directories(dir / "plugins");
        const std::string start = WindowsPath(dir / "start") + "\\";
        WriteHostFile(dir / "start/config.pro", "protkdat " + start + "qvxreg.dat");
        std::string registration = "name first\r\nstartup dll\r\nend";
        if (GetParam() != Scene::FreshInstall) {
            registration += "\r\n" + installtest::SceneBlock("1");
            const fs::path plugin = dir / "plugins/tools/measure";
            WriteHostFile(plugin / "x64/p.dll", "version 1 dll");
            WriteHostFile(plugin / "a.txt", "version 1 a");
            WriteHostFile(plugin / "data/old-only.txt", "only in version 1");
            WriteHostFile(plugin / "settings.ini", "the user's settings");
            WriteHostFile(plugin / "x64/cache/state.bin", "written by the plug-in");
            fs::permissions(plugin / "a.txt", fs::perms::owner_read);
        }
        WriteHostFile(dir / "start/qvxreg.dat", registration);
        WriteHostFile(dir / "new/x64/p.dll", "version 2 dll");
        WriteHostFile(dir / "new/a.txt", "version 2 a");
        WriteHostFile(dir / "new/data/new.txt", "new in version 2");
        WriteHostFile(dir / "new/b.txt", "version 2 b");
    }

    installtest::SceneFolders Folders() const {
        return {WindowsPath(dir / "plugins") + "\\", WindowsPath(dir / "start") + "\\",
                WindowsPath(dir / "new") + "\\"};
    }

    // A change cut off right after its journal went may leave the group
    // folder it would have removed, empty: that is the same state.
    State Now() const {
        State state{ChecksumList(dir / "plugins"), ReadHostFile(dir / "start/qvxreg.dat")};
        if (fs::is_directory(dir / "plugins/tools") && fs::is_empty(dir / "plugins/tools"))
            state.plugins.erase("tools");
        return state;
    }

    bool RunInProcess(Scene scene) const {
        return scene == Scene::Delete ? installtest::RunDeleteScene(Folders())
                                      : installtest::RunInstallScene(Folders());
    }

    // The change done whole in this process: its steps and the state after it.
    std::pair<long, State> CompleteChange() const {
        long steps = 0;
        install::SetChangeStepObserverForTesting([&steps] { ++steps; });
        const bool done = RunInProcess(GetParam());
        install::SetChangeStepObserverForTesting({});
        EXPECT_TRUE(done);
        return {steps, Now()};
    }

    // Runs `scene` in change_child, cut off after step `stopAfter`.
    int RunChild(const char* scene, long stopAfter) const {
        const auto quoted = [](const fs::path& folder) {
            return " \"" + WindowsPath(folder) + "\"";
        };
        const std::string child =
            WindowsPath(testsupport::HostPath(testsupport::U8(QVX_CHANGE_CHILD)));
        const auto exitCode = platform::process::RunAndWait(
            "\"" + child + "\" " + scene + quoted(dir / "plugins") + quoted(dir / "start") +
            quoted(dir / "new") + " " + std::to_string(stopAfter));
        return exitCode.value_or(-1);
    }

    testsupport::TempDir dir;
};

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
        MakeOldState();
        ASSERT_EQ(RunChild(SceneName(GetParam()), changeStep), kInterrupted);
        for (long step = 1;; ++step) {
            SCOPED_TRACE("change cut off after step " + std::to_string(changeStep) +
                         ", recovery after step " + std::to_string(step));
            const int exitCode = RunChild("recover", step);
            if (exitCode != kInterrupted) {
                EXPECT_EQ(exitCode, 0);
                break;
            }
        }
        EXPECT_TRUE(install::RecoverPluginFolders(Folders().plugins).empty());
        const State recovered = Now();
        EXPECT_TRUE(recovered == before || recovered == after) << "recovered:" << recovered;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, InterruptedChange,
                         ::testing::Values(Scene::FreshInstall, Scene::Upgrade, Scene::Delete),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Scene::FreshInstall:
                                     return "FreshInstall";
                                 case Scene::Upgrade:
                                     return "Upgrade";
                                 case Scene::Delete:
                                     return "Delete";
                             }
                             return "";
                         });

}  // namespace
