// Installing from the search window's list menu: single plug-ins, whole
// groups, their questions and the status column, with the real install
// dialog, the demo catalogue and the real archiver.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "install_test.h"
#include "ui/installplugin.h"
#include "ui/search.h"
#include "ui/templates/resource_ids.h"

namespace {

using namespace ui;
using framework::RobotDialog;
using support::MessageAnswer;

// Fragment of the message that stops a command when the registration file named in config.pro is
// missing; the last test only checks that each message contains it, so the message may carry more
// text such as the file name.
const std::string kMissingRegistrationFile = "找不到，请检查设置。";

// Fixture for the search window's list-menu install commands, adding helpers that find a plug-in's
// row, choose a menu command on it, read its status and check what the install left on disk and in
// qvxreg.dat.
class InstallCommands : public InstallTest {
  protected:
    // The list row showing the plug-in.
    static int RowOf(const std::string& pluginName) {
        // Takes the row to be the record's index in SearchResults, so it gives -1 when the last
        // search did not list the plug-in.
        const auto it = std::find_if(SearchResults.begin(), SearchResults.end(),
                                     [&](const auto& r) { return r.plugin_name == pluginName; });
        return it == SearchResults.end() ? -1 : static_cast<int>(it - SearchResults.begin());
    }

    // Right-clicks the plug-in's row and chooses `command` from the menu.
    static void Choose(RobotDialog& d, const std::string& pluginName, int command) {
        // The command is queued on the robot before the right-click, so that it is ready when the
        // right-click opens the list menu.
        d.robot().ChooseMenuCommand(command);
        d.RightClickRow(IDC_RESULT_LIST, RowOf(pluginName));
    }

    // Reads the status column of the plug-in's row as the window shows it now; the list is not
    // refreshed until a new search.
    static std::string Status(RobotDialog& d, const std::string& pluginName) {
        return d.Cell(IDC_RESULT_LIST, RowOf(pluginName), search::kStatusColumn);
    }

    // The next `count` install dialogs run to their end by themselves.
    void LetInstallsRun(int count) {
        // Registers `count` handlers, one per install dialog the test expects; each does nothing
        // but wait, so the dialog runs its worker to the end and closes on its own.
        for (int i = 0; i < count; ++i)
            robot.OnDialog(IDD_INSTALLPLUGIN, [](RobotDialog& d) { d.WaitUntilClosed(); });
    }

    // Counts the install dialogs the robot saw opening; a group install opens one dialog per
    // plug-in.
    int InstallDialogsShown() const {
        return static_cast<int>(std::count(robot.ShownDialogs().begin(), robot.ShownDialogs().end(),
                                           IDD_INSTALLPLUGIN));
    }

    // Requires both the plug-in's folder and a NAME line in qvxreg.dat; either one alone does not
    // count as installed.
    bool Installed(const std::string& group, const std::string& plugin) const {
        return std::filesystem::exists(PluginFolder(group, plugin)) &&
               RegistrationText().find("NAME " + plugin) != std::string::npos;
    }

    // Overwrites the empty qvxreg.dat from InstallTest with one entry for `name`, so the window
    // finds the plug-in already registered and asks whether to overwrite it.
    void RegisterInQvxreg(const std::string& name) {
        testsupport::WriteHostFile(
            dir / "Work/qvxreg.dat",
            "NAME " + name + "\r\nSTARTUP dll\r\nEXEC_FILE x64\\" + name + ".dll\r\nEND");
    }
};

// After an install the row keeps its old status until the search button is pressed again; only
// that new search shows it as installed.
TEST_F(InstallCommands, InstallsOnePluginAndShowsItInstalledAtTheNextSearch) {
    LetInstallsRun(1);
    std::string statusAfterInstall, statusAfterSearch;
    RunSearchWindow([&](RobotDialog& d) {
        const std::string before = Status(d, "qvmeasure");
        Choose(d, "qvmeasure", ID_INSTALL_PLUGIN);
        statusAfterInstall = Status(d, "qvmeasure");
        EXPECT_EQ(statusAfterInstall, before);  // the list is not filled again
        d.Click(IDC_SEARCH_BUTTON);
        statusAfterSearch = Status(d, "qvmeasure");
        d.CloseBox();
    });
    EXPECT_EQ(statusAfterSearch, "已安装");
    EXPECT_TRUE(
        std::filesystem::exists(PluginFolder("qvtools", "qvmeasure") / "x64/qvmeasure.dll"));
    const std::string registration = RegistrationText();
    EXPECT_NE(registration.find("NAME qvmeasure"), std::string::npos);
    // The worker adds an #INSTANCE_ID line with the installed instance to the entry it writes.
    EXPECT_NE(registration.find("#INSTANCE_ID\t"), std::string::npos);
    EXPECT_EQ(InstallDialogsShown(), 1);
    // A plain install of an unregistered plug-in shows no message box at all.
    EXPECT_EQ(robot.MessageTexts(), std::vector<std::string>{});
}

// The search and the install see the same start directory, whether or not
// env.json ends it with a backslash: a plug-in shown installed is installed
// over after the question, and the worker registers it.
TEST_F(InstallCommands, FoldersWithoutTheirFinalBackslashInEnvJson) {
    // The environment must be reloaded before the window opens, so that both the search and the
    // install read the folders without their final backslash.
    LoadEnvironmentWithoutFinalBackslashes();
    RegisterInQvxreg("qvmeasure");
    // Answers the overwrite question, which appears because qvmeasure is already registered.
    robot.AnswerQuestions({MessageAnswer::Yes});
    LetInstallsRun(1);
    std::string status;
    RunSearchWindow([&](RobotDialog& d) {
        status = Status(d, "qvmeasure");
        Choose(d, "qvmeasure", ID_INSTALL_PLUGIN);
        d.CloseBox();
    });
    EXPECT_EQ(status, "已安装");
    EXPECT_EQ(robot.MessageTexts(),
              std::vector<std::string>{"插件“qvmeasure”已经存在。\r\n是否覆盖？"});
    EXPECT_TRUE(Installed("qvtools", "qvmeasure"));
    EXPECT_NE(RegistrationText().find("#INSTANCE_ID\t"), std::string::npos);
}

// Of the group's three plug-ins, batchprint is registered and its overwrite question is answered
// No, so only two install dialogs are expected and only two handlers are registered.
TEST_F(InstallCommands, GroupOfThreeSkipsTheRegisteredOneAnsweredNo) {
    RegisterInQvxreg("batchprint");
    LetInstallsRun(2);
    robot.AnswerQuestions({MessageAnswer::No});
    std::string status;
    RunSearchWindow([&](RobotDialog& d) {
        Choose(d, "qvmeasure", ID_INSTALL_GROUP);
        status = Status(d, "qvmeasure");
        d.CloseBox();
    });
    EXPECT_EQ(status, "安装完毕");
    EXPECT_EQ(robot.MessageTexts(),
              std::vector<std::string>{"插件“batchprint”已经存在。\r\n是否覆盖？"});
    EXPECT_TRUE(Installed("qvtools", "qvmeasure"));
    EXPECT_TRUE(Installed("qvtools", "paramedit"));
    EXPECT_FALSE(std::filesystem::exists(PluginFolder("qvtools", "batchprint")));
    EXPECT_EQ(InstallDialogsShown(), 2);
    // The group is fetched once, for the chosen row's group, with the test environment's 64-bit
    // Creo7.0 settings in the request.
    const auto groups = RequestsOf("GetQunByID");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(catalogtest::FieldValue(groups[0], "key"), "1");
    EXPECT_EQ(catalogtest::FieldValue(groups[0], "instance_bit"), "64");
    EXPECT_EQ(catalogtest::FieldValue(groups[0], "instance_creoversion"), "Creo7.0");
}

// The first download stalls, so the cancel button can be clicked while the download runs. The
// queued Yes confirms the cancel question. Cancelling the first install must stop the whole group
// run, not just that plug-in.
TEST_F(InstallCommands, CancellingTheFirstOfThreeOpensNoFurtherDialog) {
    StallNextDownload();
    robot.AnswerQuestions({MessageAnswer::Yes});
    robot.OnDialog(IDD_INSTALLPLUGIN, [](RobotDialog& d) {
        d.WaitFor(
            [&] { return d.Text(IDC_INSTALL_LOG).find("正在传输数据...") != std::string::npos; },
            "the download");
        d.Click(IDC_INSTALL_CANCEL);
        d.WaitUntilClosed();
    });
    std::string status;
    RunSearchWindow([&](RobotDialog& d) {
        Choose(d, "batchprint", ID_INSTALL_GROUP);
        status = Status(d, "batchprint");
        d.CloseBox();
    });
    EXPECT_EQ(status, "取消安装");
    EXPECT_EQ(InstallDialogsShown(), 1);
    // Nothing may be registered after the cancel, so qvxreg.dat stays as empty as the fixture
    // wrote it.
    EXPECT_EQ(RegistrationText(), "");
}

// A stopped install (status 500) ends the run like a cancel once the user has
// closed its dialog.
TEST_F(InstallCommands, StoppedInstallCountsAsNotInstalled) {
    // A stopped install leaves its dialog open, so the handler waits for the worker to end and
    // then closes the dialog itself.
    FailNext("download", 500);
    robot.OnDialog(IDD_INSTALLPLUGIN, [](RobotDialog& d) {
        auto& window = dynamic_cast<installplugin&>(d.dialog());
        d.WaitFor([&] { return !window.IsWorkerRunning(); }, "the worker's end");
        d.CloseBox();
    });
    std::string status;
    RunSearchWindow([&](RobotDialog& d) {
        Choose(d, "qvmeasure", ID_INSTALL_GROUP);
        status = Status(d, "qvmeasure");
        d.CloseBox();
    });
    EXPECT_EQ(status, "取消安装");
    EXPECT_EQ(robot.MessageTexts(), std::vector<std::string>{"404，文件下载错误"});
    EXPECT_EQ(InstallDialogsShown(), 1);
}

// The catalogue is made to answer the group request with an empty list. The command only reports
// that no group was found and opens no dialog, while the row's status stays at "installing".
TEST_F(InstallCommands, EmptyGroupAnswerIsToldAndKeepsInstalling) {
    std::string status;
    RunSearchWindow([&](RobotDialog& d) {
        // Set inside the window step, after the window is open and before the command, so it
        // covers the group request that the command sends.
        Answer("GetQunByID", "[]");
        Choose(d, "qvmeasure", ID_INSTALL_GROUP);
        status = Status(d, "qvmeasure");
        d.CloseBox();
    });
    EXPECT_EQ(status, "正在安装");
    EXPECT_EQ(robot.MessageTexts(), std::vector<std::string>{"没有检索到插件群组。"});
    EXPECT_EQ(InstallDialogsShown(), 0);
}

// ejector belongs to a group that must be installed as a whole. Answering Yes installs all three
// members, one dialog each, from a single group request.
TEST_F(InstallCommands, PluginOfAWholeInstallGroupAnsweredYesInstallsTheGroup) {
    LetInstallsRun(3);
    robot.AnswerQuestions({MessageAnswer::Yes});
    std::string status;
    RunSearchWindow([&](RobotDialog& d) {
        Choose(d, "ejector", ID_INSTALL_PLUGIN);
        status = Status(d, "ejector");
        d.CloseBox();
    });
    EXPECT_EQ(robot.MessageTexts(),
              std::vector<std::string>{"插件群组“模具设计套件”必须整体安装。\r\n是否继续安装？"});
    EXPECT_EQ(status, "安装完毕");
    EXPECT_EQ(InstallDialogsShown(), 3);
    for (const char* plugin : {"moldbase", "ejector", "cooling"})
        EXPECT_TRUE(Installed("moldkit", plugin)) << plugin;
    ASSERT_EQ(RequestsOf("GetQunByID").size(), 1u);
}

// Answering No to the whole-group question ends the command before the group is even requested
// from the catalogue.
TEST_F(InstallCommands, PluginOfAWholeInstallGroupAnsweredNoDoesNothing) {
    robot.AnswerQuestions({MessageAnswer::No});
    RunSearchWindow([&](RobotDialog& d) {
        Choose(d, "ejector", ID_INSTALL_PLUGIN);
        d.CloseBox();
    });
    EXPECT_EQ(robot.MessageTexts().size(), 1u);
    EXPECT_EQ(InstallDialogsShown(), 0);
    EXPECT_TRUE(RequestsOf("GetQunByID").empty());
}

// A registered plug-in whose overwrite question is answered No opens no install dialog.
TEST_F(InstallCommands, RegisteredPluginAnsweredNoIsNotInstalledAgain) {
    RegisterInQvxreg("qvmeasure");
    robot.AnswerQuestions({MessageAnswer::No});
    RunSearchWindow([&](RobotDialog& d) {
        Choose(d, "qvmeasure", ID_INSTALL_PLUGIN);
        d.CloseBox();
    });
    EXPECT_EQ(robot.MessageTexts(),
              std::vector<std::string>{"插件“qvmeasure”已经存在。\r\n是否覆盖？"});
    EXPECT_EQ(InstallDialogsShown(), 0);
}

// config.pro names a first registration file that is missing: every command
// stops with that message, although protk.dat exists.
TEST_F(InstallCommands, MissingFirstRegistrationFileStopsEveryCommand) {
    // config.pro names missing.dat as its first registration file. Although protk.dat exists, all
    // three commands stop with the missing-file message naming missing.dat, before any dialog
    // opens or any group request is sent.
    testsupport::WriteHostFile(dir / "Work/config.pro",
                               "protkdat " + StartDirectory() + "missing.dat\r\n");
    testsupport::WriteHostFile(dir / "Work/protk.dat", "");
    RunSearchWindow([&](RobotDialog& d) {
        Choose(d, "qvmeasure", ID_INSTALL_PLUGIN);
        Choose(d, "qvmeasure", ID_INSTALL_GROUP);
        Choose(d, "ejector", ID_INSTALL_PLUGIN);
        d.CloseBox();
    });
    // Asserted first, so the loop below checks exactly one message per command.
    ASSERT_EQ(robot.MessageTexts().size(), 3u);
    for (const std::string& text : robot.MessageTexts()) {
        EXPECT_NE(text.find("missing.dat"), std::string::npos) << text;
        EXPECT_NE(text.find(kMissingRegistrationFile), std::string::npos) << text;
    }
    EXPECT_EQ(InstallDialogsShown(), 0);
    EXPECT_TRUE(RequestsOf("GetQunByID").empty());
}

}  // namespace
