#pragma once

// A plug-in before and after a change, and the change run in change_child to
// be cut off: the fixture of the tests that cut changes off.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>

#include "change_scenes.h"
#include "install/folder_checksums.h"
#include "platform/process.h"
#include "testsupport/temp_dir.h"

namespace installtest {

namespace fs = std::filesystem;
using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

inline constexpr int kInterrupted = 3;  // change_child's exit code when it stopped itself

inline std::string WindowsPath(const fs::path& host) {
    return platform::files::ToWindowsPath(testsupport::Utf8(host));
}

// Everything a change may touch: every file and folder under the folder of
// all plug-ins (kind, size and bytes) and the registration file.
struct State {
    std::map<std::string, std::string> plugins;
    std::map<std::string, std::string> start;  // the start directory's files
    std::string registration;
    bool operator==(const State&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const State& state) {
    for (const auto& [path, summary] : state.plugins) out << "\n  " << path << ": " << summary;
    for (const auto& [path, summary] : state.start) out << "\n  start/" << path << ": " << summary;
    return out << "\n  qvxreg.dat: " << state.registration;
}

// What differs between two states, briefly.
inline std::string Differences(const State& got, const State& wanted) {
    std::string text;
    int shown = 0;
    for (const auto& [path, summary] : got.plugins) {
        const auto other = wanted.plugins.find(path);
        if (other != wanted.plugins.end() && other->second == summary) continue;
        if (++shown <= 8) text += "\n  " + path + ": " + summary;
    }
    for (const auto& [path, summary] : wanted.plugins) {
        if (got.plugins.count(path) == 0 && ++shown <= 8) text += "\n  missing " + path;
    }
    if (got.start != wanted.start) text += "\n  the start directory differs";
    if (got.registration != wanted.registration) text += "\n  registration differs";
    return text + "\n  (" + std::to_string(shown) + " differences)";
}

enum class Scene { FreshInstall, Upgrade, Delete };

// The scene as change_child names it.
inline const char* SceneName(Scene scene) { return scene == Scene::Delete ? "delete" : "install"; }

inline std::string SceneTestName(const ::testing::TestParamInfo<Scene>& info) {
    switch (info.param) {
        case Scene::FreshInstall:
            return "FreshInstall";
        case Scene::Upgrade:
            return "Upgrade";
        case Scene::Delete:
            return "Delete";
    }
    return "";
}

// Windows will not remove a read-only file: the files under `folder` are made
// writable first.
inline void MakeRemovable(const fs::path& folder) {
    if (!fs::exists(folder)) return;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
}

class InterruptedChange : public ::testing::TestWithParam<Scene> {
  protected:
    void SetUp() override { MakeOldState(); }

    // The state before the change: for an upgrade or a delete, version 1 of
    // the plug-in with files of its own beside the archive's, and its block.
    void MakeOldState() const {
        for (const char* folder : {"plugins", "start"}) {
            MakeRemovable(dir / folder);
            fs::remove_all(dir / folder);
        }
        fs::create_directories(dir / "plugins");
        const std::string start = WindowsPath(dir / "start") + "\\";
        WriteHostFile(dir / "start/config.pro", "protkdat " + start + "qvxreg.dat");
        // Looking for the registration files creates it.
        WriteHostFile(dir / "start/protk.dat", "");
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
        for (int i = 0; i < bulkFiles; ++i) {
            const std::string name =
                "bulk/" + std::to_string(i % 20) + "/" + std::to_string(i) + ".dat";
            if (GetParam() != Scene::FreshInstall)
                WriteHostFile(dir / "plugins/tools/measure" / name, "version 1 of " + name);
            WriteHostFile(dir / "new" / name, "version 2 of " + name);
        }
    }

    installtest::SceneFolders Folders() const {
        return {WindowsPath(dir / "plugins") + "\\", WindowsPath(dir / "start") + "\\",
                WindowsPath(dir / "new") + "\\"};
    }

    // A change cut off right after its journal went may leave the group
    // folder it would have removed, empty: that is the same state.
    State Now() const {
        State state{ChecksumList(dir / "plugins"), ChecksumList(dir / "start"),
                    ReadHostFile(dir / "start/qvxreg.dat")};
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

    // Runs `scene` in change_child, cut off after step `stopAfter` as by a
    // kill, or by a power cut that takes back what was not synced.
    enum class Cut { Kill, Power };
    int RunChild(const char* scene, long stopAfter, Cut cut = Cut::Kill) const {
        const auto quoted = [](const fs::path& folder) {
            return " \"" + WindowsPath(folder) + "\"";
        };
        const std::string child =
            WindowsPath(testsupport::HostPath(testsupport::U8(QVX_CHANGE_CHILD)));
        const auto exitCode = platform::process::RunAndWait(
            "\"" + child + "\" " + scene + quoted(dir / "plugins") + quoted(dir / "start") +
            quoted(dir / "new") + " " + std::to_string(stopAfter) +
            (cut == Cut::Power ? " power" : ""));
        return exitCode.value_or(-1);
    }

    // The change cut after `changeStep`, then its recovery cut after its
    // first step, run again and cut after its second, and so on until it ends
    // by itself (with success).
    void CutChangeThenRecoveryStepByStep(long changeStep, Cut cut) const {
        MakeOldState();
        ASSERT_EQ(RunChild(SceneName(GetParam()), changeStep, cut), kInterrupted);
        for (long step = 1;; ++step) {
            SCOPED_TRACE("change cut after step " + std::to_string(changeStep) +
                         ", recovery after step " + std::to_string(step));
            const int exitCode = RunChild("recover", step, cut);
            if (exitCode != kInterrupted) {
                EXPECT_EQ(exitCode, 0);
                return;
            }
        }
    }

    testsupport::TempDir dir;
    int bulkFiles = 0;  // more files in both versions, beside the few above
};

}  // namespace installtest
