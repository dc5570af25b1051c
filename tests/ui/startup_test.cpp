/*
 * Runs app::MainDlg, the whole start-up, with the real windows installed. The fixture builds a
 * Creo installation of real folders under the test's directory. Saving an environment that points
 * at it lets start-up reach the search window, while a running xtop.exe makes start-up ask the
 * user to close Creo first. Each test scripts answers and dialog steps, calls MainDlg, then checks
 * the dialogs shown, the requests sent, the files written and any quit request. The fixture
 * restores the previous start-up seams and the snapshot limit on destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_seams.h"
#include "app/startup.h"
#include "app/wiring/install_windows.h"
#include "env/env_store.h"
#include "platform/process_snapshot.h"
#include "support/message_box.h"
#include "testsupport/named_process.h"
#include "ui/templates/resource_ids.h"
#include "window_test.h"

namespace {

using namespace ui;
using framework::RobotDialog;
using support::MessageAnswer;

// The question asked while Creo runs: three lines separated by CRLF.
constexpr const char* kCloseCreoQuestion =
    "请先关闭Creo，然后再使用本工具进行操作。\r\n是，关闭后点是\r\n否，关闭本工具";

// The whole start-up with the real windows, from a module folder whose
// config\env.json names a Creo installation made of real folders.
class StartupWithWindows : public WindowTest {
  protected:
    StartupWithWindows() {
        // Saved before InstallWindows replaces the seams, so the destructor can put them back.
        previousSeams = app::GetStartupSeams();
        app::InstallWindows();
        // Process snapshots are limited to child processes, so the xtop.exe a test starts is what
        // start-up finds running.
        platform::processes::LimitSnapshotToChildrenForTesting(true);
        for (const char* folder : {"Creo/bin", "Creo/M060", "Plugins"})
            std::filesystem::create_directories(dir / folder);
        // Empty files are enough here: the test only needs the paths to exist.
        testsupport::WriteHostFile(dir / "Creo/bin/parametric.exe", "");
        testsupport::WriteHostFile(dir / "creo.ico", "");
    }
    ~StartupWithWindows() override {
        platform::processes::LimitSnapshotToChildrenForTesting(false);
        app::SetStartupSeams(previousSeams);
    }

    std::string Windows(const char* relative) const {
        return platform::files::ToWindowsPath((dir / relative).string());
    }

    void SaveValidEnvironment() {
        env::EnvEntry entry;
        entry.name = "测试环境";
        entry.vb = "Creo7.0";
        entry.bit = 64;
        entry.epath = Windows("Creo/bin/parametric.exe");
        // The module and plug-in folders end with a backslash; StartDirectory already ends with
        // one.
        entry.mpath = Windows("Creo/M060") + "\\";
        entry.spath = StartDirectory();
        entry.ipath = Windows("creo.ico");
        entry.ppath = Windows("Plugins") + "\\";
        // Marks this entry as the current environment to load at start-up.
        entry.iscurr = 1;
        ASSERT_TRUE(env::EnvStore::Save({entry}));
    }

    app::StartupSeams previousSeams;
};

TEST_F(StartupWithWindows, AValidEnvironmentOpensTheSearchWindowWhichSearchesForEverything) {
    SaveValidEnvironment();
    robot.OnDialog(IDD_SEARCH, [](RobotDialog& d) {
        EXPECT_GT(d.RowCount(IDC_RESULT_LIST), 0);
        EXPECT_EQ(d.Text(IDC_SEARCH_KEYWORD), "");
        d.PressEscape();
    });
    // A normal start-up that ends when the search window closes.
    EXPECT_EQ(app::MainDlg(), 1);
    EXPECT_EQ(robot.ShownDialogs(), std::vector<int>{IDD_SEARCH});
    const auto searches = RequestsOf("search");
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_FALSE(catalogtest::FieldValue(searches[0], "key"));
    // Creo now loads the tool's own registration file.
    EXPECT_NE(testsupport::ReadHostFile(dir / "Work/config.pro").find("protkdat "),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "Work/qvxreg.dat"));
    EXPECT_TRUE(robot.Problems().empty());
}

TEST_F(StartupWithWindows, WhileCreoRunsYesAsksAgainAndNoEndsWithoutTouchingAnything) {
    SaveValidEnvironment();
    testsupport::NamedProcess creo(dir.path(), "xtop.exe");
    // Each Yes re-checks, finds xtop.exe still running and asks again; No ends the run.
    robot.AnswerQuestions({MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::No});
    EXPECT_EQ(app::MainDlg(), 1);
    EXPECT_EQ(robot.MessageTexts(), std::vector<std::string>(3, kCloseCreoQuestion));
    EXPECT_EQ(robot.Messages()[0].kind, support::MessageKind::Question);
    // Ending at the question shows no window, sends no request and writes no config.pro.
    EXPECT_TRUE(robot.ShownDialogs().empty());
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "Work/config.pro"));
}

TEST_F(StartupWithWindows, CreoClosedAfterTheQuestionLetsTheStartUpGoOn) {
    SaveValidEnvironment();
    testsupport::NamedProcess creo(dir.path(), "xtop.exe");
    robot.AnswerQuestions({MessageAnswer::Yes});
    robot.OnDialog(IDD_SEARCH, [](RobotDialog& d) { d.CloseBox(); });
    // The user closes Creo while the question is up.
    support::MessageBoxHandler previous;
    // previous is assigned before the wrapper can run, and the lambda reads it by reference.
    previous =
        support::SetMessageBoxHandler([&](const std::string& text, support::MessageKind kind) {
            // Creo stops before the robot answers Yes, so the re-check finds no xtop.exe and
            // start-up continues.
            creo.Stop();
            return previous(text, kind);
        });
    EXPECT_EQ(app::MainDlg(), 1);
    support::SetMessageBoxHandler(previous);
    EXPECT_EQ(robot.MessageTexts(), std::vector<std::string>{kCloseCreoQuestion});
    EXPECT_EQ(robot.ShownDialogs(), std::vector<int>{IDD_SEARCH});
}

TEST_F(StartupWithWindows, WithoutAValidEnvironmentTheEnvironmentWindowOpensAndCancelEndsTheRun) {
    // No environment was saved, so start-up opens the environment window, and cancelling it ends
    // the run.
    robot.OnDialog(IDD_ENV, [](RobotDialog& d) { d.PressEscape(); });
    EXPECT_EQ(app::MainDlg(), 1);
    EXPECT_EQ(robot.ShownDialogs(), std::vector<int>{IDD_ENV});
    EXPECT_TRUE(RequestsOf("search").empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "Work/config.pro"));
    int code = -1;
    EXPECT_TRUE(framework::TakeQuitRequest(&code));
    // The run ends with a quit request whose exit code is 0.
    EXPECT_EQ(code, 0);
}

TEST_F(StartupWithWindows, EnvironmentButtonEndsTheRunWhenTheEnvironmentIsNoLongerValid) {
    SaveValidEnvironment();
    robot.OnDialog(IDD_SEARCH, [&](RobotDialog& d) {
        robot.OnDialog(IDD_ENV, [](RobotDialog& e) { e.PressEscape(); });
        // While the environment stays valid, cancelling its window leaves the search window
        // running and requests no quit.
        d.Click(IDC_ENV_BUTTON);  // still valid: nothing more happens
        EXPECT_FALSE(framework::IsQuitPending());
        // Without the executable the saved environment is no longer valid.
        std::filesystem::remove(dir / "Creo/bin/parametric.exe");
        // The button's window, then the start-up's loop's one, both cancelled.
        robot.OnDialog(IDD_ENV, [](RobotDialog& e) { e.PressEscape(); });
        robot.OnDialog(IDD_ENV, [](RobotDialog& e) { e.PressEscape(); });
        d.Click(IDC_ENV_BUTTON);  // the quit request ends the window's loop
    });
    EXPECT_EQ(app::MainDlg(), 1);
    EXPECT_TRUE(framework::TakeQuitRequest());
    EXPECT_TRUE(robot.Problems().empty());
}

}  // namespace
