/*
 * Tests app::MainDlg, the start-up sequence, with its windows swapped for seams that only record
 * events in a list. The fixture builds a temporary module folder with real folders for one valid
 * environment and points the executable folder at it. It limits process snapshots to the test's
 * own children and scripts the message box's answers. Each test saves env.json or leaves it out,
 * runs MainDlg, then checks the recorded events, the questions asked, env::CurrentEnv and the
 * files in the start directory. TearDown puts back the seams, the handler and the global state, so
 * no test leaks into the next.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_seams.h"
#include "env/current_env.h"
#include "env/env_store.h"
#include "install/change_journal.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/process_snapshot.h"
#include "support/message_box.h"
#include "testsupport/named_process.h"
#include "testsupport/temp_dir.h"

namespace {

using env::EnvEntry;

// The exact question text; the tests compare whole strings, so any change to the wording has to be
// made here as well.
constexpr const char* kCloseCreoQuestion =
    "请先关闭Creo，然后再使用本工具进行操作。\r\n是，关闭后点是\r\n否，关闭本工具";

// What the environment window does on one run: save a valid environment or
// not, then close with OK or Cancel.
struct WindowRun {
    bool savesValidEnvironment;
    // The modal result the window returns, app::kModalOk or app::kModalCancel.
    int result;
};

// A module folder with config\, real folders for one valid environment, the
// start-up's window seams recording what ran, and a scripted message box.
class Startup : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "config");
        for (const char* folder : {"Creo/bin", "Creo/M110", "Work", "Plugins"}) {
            std::filesystem::create_directories(dir / folder);
        }
        testsupport::WriteHostFile(dir / "Creo/bin/parametric.exe", "");
        testsupport::WriteHostFile(dir / "creo.ico", "");
        platform::SetExecutableFolderForTesting(dir.path().string());
        // Only processes this test starts count as Creo.
        platform::processes::LimitSnapshotToChildrenForTesting(true);
        // CurrentEnv is global, so it is reset here; otherwise an earlier test's entry could make
        // a start look valid.
        env::CurrentEnv = EnvEntry{};

        StartupSeamsForTest();
        // Every text shown is recorded, and any kind other than a question fails the test; with no
        // answerQuestion set the user answers No.
        previousHandler = support::SetMessageBoxHandler(
            [this](const std::string& text, support::MessageKind kind) {
                questions.push_back(text);
                EXPECT_EQ(kind, support::MessageKind::Question);
                return answerQuestion ? answerQuestion() : support::MessageAnswer::No;
            });
    }
    void TearDown() override {
        app::SetStartupSeams(previousSeams);
        support::SetMessageBoxHandler(previousHandler);
        platform::processes::LimitSnapshotToChildrenForTesting(false);
        platform::SetExecutableFolderForTesting("");
        env::CurrentEnv = EnvEntry{};
    }

    void StartupSeamsForTest() {
        app::StartupSeams seams;
        // Each call takes the front scripted run. A call with none left records a failure and
        // cancels, so a start-up loop ends instead of hanging.
        seams.runEnvironmentWindow = [this] {
            events.push_back("environment window");
            if (windowRuns.empty()) {
                ADD_FAILURE() << "the environment window ran once too often";
                return app::kModalCancel;
            }
            const WindowRun run = windowRuns.front();
            windowRuns.erase(windowRuns.begin());
            if (run.savesValidEnvironment) {
                // Saving from inside the window stands for the user fixing the environment before
                // closing it.
                EXPECT_TRUE(env::EnvStore::Save({ValidEntry()}));
            }
            return run.result;
        };
        // A separate event name is recorded when config.pro does not yet match, so the order of
        // bootstrap and search window is checked, not just both.
        seams.runSearchWindow = [this] {
            // By now config.pro of the start directory names the tool's registration file.
            events.push_back(testsupport::ReadHostFile(dir / "Work/config.pro") ==
                                     ExpectedConfigPro()
                                 ? "search window"
                                 : "search window before the bootstrap");
        };
        // Records the exit code instead of quitting, so the test keeps running.
        seams.postQuitMessage = [this](int code) {
            events.push_back("quit " + std::to_string(code));
        };
        previousSeams = app::SetStartupSeams(seams);
    }

    // Converts a path under the temp dir to the Windows form that stored entries use.
    std::string Windows(const std::string& relative) const {
        return platform::files::ToWindowsPath((dir / relative).string());
    }
    // config.pro after the bootstrap: a start directory without config.pro gets
    // the comment line and the line naming qvxreg.dat.
    std::string ExpectedConfigPro() const {
        return "!Quorvex工具用插件注册文件\r\nprotkdat " + Windows("Work") + "\\qvxreg.dat";
    }
    EnvEntry ValidEntry() const {
        EnvEntry e;
        e.name = "环境1";
        e.vb = "Creo2.0";
        e.epath = Windows("Creo/bin/parametric.exe");
        // Folder paths end in a backslash; the executable and icon paths do not.
        e.mpath = Windows("Creo/M110") + "\\";
        e.spath = Windows("Work") + "\\";
        e.ipath = Windows("creo.ico");
        e.ppath = Windows("Plugins") + "\\";
        // After a successful run CurrentEnv is compared with this whole entry, so every field must
        // match what start-up loads.
        e.iscurr = 1;
        return e;
    }

    testsupport::TempDir dir;
    // Consumed front first by the environment window seam; each test expects it empty at the end.
    std::vector<WindowRun> windowRuns;
    std::vector<std::string> events;
    std::vector<std::string> questions;
    std::function<support::MessageAnswer()> answerQuestion;
    app::StartupSeams previousSeams;
    support::MessageBoxHandler previousHandler;
};

// How env.json starts a case: Valid saves ValidEntry, Invalid saves one whose start directory does
// not exist, Missing saves nothing.
enum class StartFile { Valid, Missing, Invalid };

TEST_F(Startup, InsistsOnAValidEnvironmentBeforeTheSearchWindow) {
    using app::kModalCancel;
    using app::kModalOk;
    const std::vector<std::string> ran = {"search window"};
    struct Case {
        const char* what;
        StartFile file;
        std::vector<WindowRun> runs;
        std::vector<std::string> events;
    };
    // In the last case Cancel still leads to the search window, because a valid environment was
    // saved before the window closed.
    const Case cases[] = {
        {"valid from the start", StartFile::Valid, {}, ran},
        {"missing, fixed",
         StartFile::Missing,
         {{true, kModalOk}},
         {"environment window", "search window"}},
        {"missing, OK unfixed, then fixed",
         StartFile::Missing,
         {{false, kModalOk}, {true, kModalOk}},
         {"environment window", "environment window", "search window"}},
        {"missing, cancelled",
         StartFile::Missing,
         {{false, kModalCancel}},
         {"environment window", "quit 0"}},
        {"invalid, OK unfixed, then cancelled",
         StartFile::Invalid,
         {{false, kModalOk}, {false, kModalCancel}},
         {"environment window", "environment window", "quit 0"}},
        {"saved valid, then cancelled",
         StartFile::Missing,
         {{true, kModalCancel}},
         {"environment window", "search window"}},
    };
    for (const Case& c : cases) {
        // The fixture is shared across the loop, so each case first removes what an earlier case
        // wrote.
        std::filesystem::remove(dir / "config/env.json");
        std::filesystem::remove(dir / "Work/config.pro");
        std::filesystem::remove(dir / "Work/qvxreg.dat");
        EnvEntry start = ValidEntry();
        // The Gone folder is never created, so only the start directory check fails.
        if (c.file == StartFile::Invalid) start.spath = Windows("Gone") + "\\";
        if (c.file != StartFile::Missing) {
            ASSERT_TRUE(env::EnvStore::Save({start}));
        }
        windowRuns = c.runs;
        events.clear();

        // MainDlg returns 1 even when the run quits; the outcome shows only in the events.
        EXPECT_EQ(app::MainDlg(), 1) << c.what;
        EXPECT_EQ(events, c.events) << c.what;
        EXPECT_TRUE(windowRuns.empty()) << c.what;
        EXPECT_TRUE(questions.empty()) << c.what;
        // searched follows from the last expected event. In "missing, cancelled" that event is
        // "quit 0", so CurrentEnv must differ from ValidEntry and neither config.pro nor
        // qvxreg.dat may exist.
        const bool searched = c.events.back() == "search window";
        EXPECT_EQ(env::CurrentEnv == ValidEntry(), searched) << c.what;
        // A run that ends early leaves the start directory untouched.
        EXPECT_EQ(std::filesystem::exists(dir / "Work/config.pro"), searched) << c.what;
        EXPECT_EQ(std::filesystem::exists(dir / "Work/qvxreg.dat"), searched) << c.what;
    }
}

TEST_F(Startup, WithoutAnEnvironmentWindowAnInvalidEnvironmentEndsTheRun) {
    // With empty seams there is no environment window, so an invalid CurrentEnv ends the check at
    // once instead of asking.
    app::SetStartupSeams({});
    EXPECT_FALSE(app::EnsureValidEnvironment());
    ASSERT_TRUE(env::EnvStore::Save({ValidEntry()}));
    // The check reads CurrentEnv rather than the file, so the saved entry is loaded by hand.
    env::CurrentEnv = env::LoadCurrentEnvironment();
    EXPECT_TRUE(app::EnsureValidEnvironment());
}

TEST_F(Startup, WhileCreoRunsTheUserIsAskedAndNoLeavesAtOnce) {
    ASSERT_TRUE(env::EnvStore::Save({ValidEntry()}));
    // A child named xtop.exe counts as a running Creo, since snapshots only see this test's
    // children.
    testsupport::NamedProcess creo(dir.path(), "xtop.exe");
    // A marker name that shows MainDlg left before it loaded any environment.
    env::CurrentEnv.name = "untouched";
    answerQuestion = [] { return support::MessageAnswer::No; };

    EXPECT_EQ(app::MainDlg(), 1);
    EXPECT_EQ(questions, std::vector<std::string>{kCloseCreoQuestion});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(env::CurrentEnv.name, "untouched");
    EXPECT_FALSE(std::filesystem::exists(dir / "Work/config.pro"));
}

TEST_F(Startup, YesAsksAgainUntilCreoIsClosed) {
    ASSERT_TRUE(env::EnvStore::Save({ValidEntry()}));
    testsupport::NamedProcess creo(dir.path(), "xtop.exe");
    answerQuestion = [&] {
        // At the first Yes Creo still runs, so the user is asked again. Before the second answer
        // Creo stops, so exactly two questions are expected.
        if (questions.size() == 2) creo.Stop();  // the user closes Creo, then says Yes
        return support::MessageAnswer::Yes;
    };

    EXPECT_EQ(app::MainDlg(), 1);
    EXPECT_EQ(questions, (std::vector<std::string>{kCloseCreoQuestion, kCloseCreoQuestion}));
    EXPECT_EQ(events, (std::vector<std::string>{"search window"}));
}

TEST_F(Startup, AProcessNamedXTOPEXEIsNotCreo) {
    ASSERT_TRUE(env::EnvStore::Save({ValidEntry()}));
    // Only the lower-case name counts as Creo, so this upper-case process raises no question.
    testsupport::NamedProcess other(dir.path(), "XTOP.EXE");
    EXPECT_EQ(app::MainDlg(), 1);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"search window"}));
}

// What a run cut off left behind is settled before the search window opens: a
// half-done upgrade is undone, and the run's download files go, while other
// files in temp\ stay.
TEST_F(Startup, WhatARunCutOffLeftIsSettledBeforeTheSearchWindow) {
    ASSERT_TRUE(env::EnvStore::Save({ValidEntry()}));
    testsupport::WriteHostFile(dir / "Plugins/tools/measure/p.dll", "version 1");
    testsupport::WriteHostFile(dir / "Plugins/tools/~qvx1.new/p.dll", "version 2");
    install::ChangeJournal journal;
    journal.ownerProgram = "a run that ended";
    journal.plugin = "measure";
    journal.hadPlugin = true;
    // The ~qvx1 journal goes with the ~qvx1.new folder. hadPlugin means measure existed before, so
    // undoing keeps version 1.
    ASSERT_TRUE(install::WriteJournal(Windows("Plugins/tools/~qvx1.journal"), journal));
    // A timestamp-like .tmp counts as a download of the run; notes.txt is expected to survive.
    testsupport::WriteHostFile(dir / "temp/20261212093000123004567.tmp", "part of a download");
    testsupport::WriteHostFile(dir / "temp/notes.txt", "not a download");
    std::vector<std::string> leftAtSearch;
    // SetStartupSeams returns the seams it replaces. The fixture's seams are taken, only the
    // search window is changed, and they are installed again.
    app::StartupSeams seams = app::SetStartupSeams({});
    seams.runSearchWindow = [&] {
        for (const char* path : {"Plugins/tools/~qvx1.new", "Plugins/tools/~qvx1.journal",
                                 "temp/20261212093000123004567.tmp"}) {
            if (std::filesystem::exists(dir / path)) leftAtSearch.push_back(path);
        }
    };
    app::SetStartupSeams(seams);

    EXPECT_EQ(app::MainDlg(), 1);

    EXPECT_EQ(leftAtSearch, std::vector<std::string>{});
    EXPECT_EQ(testsupport::ReadHostFile(dir / "Plugins/tools/measure/p.dll"), "version 1");
    EXPECT_TRUE(std::filesystem::exists(dir / "temp/notes.txt"));
}

}  // namespace
