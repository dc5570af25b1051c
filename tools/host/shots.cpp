// qvx-shots: runs the tool like the host does, but drives it with the robot and
// saves screenshots: the search window with its results, its context menu,
// the About box, the feedback window, the environment window, the install
// dialog during a download (the caller slows the demo catalogue's next
// download), the search list after a plug-in and a whole group were installed,
// and the plug-in manager. Used by scripts/demo on machines without a display
// (under Xvfb). Lives in the module folder like qvx.
//
//   qvx-shots OUTPUT_FOLDER
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/startup.h"
#include "app/wiring/library_init.h"
#include "support/text_encoding.h"
#include "ui/framework/robot/robot.h"
#include "ui/search_results.h"
#include "ui/templates/resource_ids.h"

using ui::framework::RobotDialog;

namespace {

// The search list's row of a plug-in, or -1.
int RowOf(const std::string& pluginName) {
    const auto& results = ui::SearchResults;
    const auto it = std::find_if(results.begin(), results.end(),
                                 [&](const auto& r) { return r.plugin_name == pluginName; });
    return it == results.end() ? -1 : static_cast<int>(it - results.begin());
}

// Installs qvmeasure alone (its dialog photographed during the download),
// then the whole group of batchprint, then searches again.
void InstallAndShoot(ui::framework::Robot& robot, RobotDialog& search, const std::string& out) {
    robot.OnDialog(ui::IDD_INSTALLPLUGIN, [&](RobotDialog& install) {
        install.WaitFor(
            [&] {
                return install.Text(ui::IDC_INSTALL_LOG).find("正在传输数据...") !=
                       std::string::npos;
            },
            "the download");
        install.SaveScreenshot(out + "install.png");
        install.WaitUntilClosed();
    });
    robot.ChooseMenuCommand(ui::ID_INSTALL_PLUGIN);
    search.RightClickRow(ui::IDC_RESULT_LIST, RowOf("qvmeasure"));

    for (int i = 0; i < 3; ++i)
        robot.OnDialog(ui::IDD_INSTALLPLUGIN,
                       [](RobotDialog& install) { install.WaitUntilClosed(); });
    // The whole group of batchprint; qvmeasure, installed a moment ago, is
    // installed over after the overwrite question.
    robot.AnswerQuestions({support::MessageAnswer::Yes});
    robot.ChooseMenuCommand(ui::ID_INSTALL_GROUP);
    search.RightClickRow(ui::IDC_RESULT_LIST, RowOf("batchprint"));
    search.SaveScreenshot(out + "group-installed.png");

    search.Click(ui::IDC_SEARCH_BUTTON);
    search.SaveScreenshot(out + "installed.png");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string out = std::string(argv[1]) + "/";
    if (!app::InitInstance()) {
        std::fprintf(stderr, "qvx-shots: no window system\n");
        return 1;
    }
    ui::framework::Robot robot;
    robot.OnDialog(ui::IDD_SEARCH, [&](RobotDialog& search) {
        search.SaveScreenshot(out + "search.png");
        search.ChooseRow(ui::IDC_RESULT_LIST, 1);
        robot.ScreenshotNextMenu(out + "menu.png");
        robot.ChooseMenuCommand(0);
        search.RightClickRow(ui::IDC_RESULT_LIST, 1);
        robot.OnDialog(ui::IDD_ABOUT, [&](RobotDialog& about) {
            about.SaveScreenshot(out + "about.png");
            about.PressEnter();
        });
        search.Click(ui::IDC_ABOUT_BUTTON);
        // The feedback window, partly filled in.
        robot.OnDialog(ui::IDD_QUESTION, [&](RobotDialog& feedback) {
            feedback.ChooseComboItem(ui::IDC_QUESTION_TYPE, 2);
            feedback.Type(ui::IDC_QUESTION_LINKMAN, "张工");
            feedback.Type(ui::IDC_QUESTION_DESC, "希望增加批量安装功能");
            feedback.SaveScreenshot(out + "question.png");
            feedback.PressEscape();
        });
        search.Click(ui::IDC_FEEDBACK_BUTTON);
        // The environment window.
        robot.OnDialog(ui::IDD_ENV, [&](RobotDialog& env) {
            env.SaveScreenshot(out + "env.png");
            env.PressEscape();
        });
        search.Click(ui::IDC_ENV_BUTTON);
        InstallAndShoot(robot, search, out);
        // The plug-in manager listing what was installed.
        robot.OnDialog(ui::IDD_MYPLUGIN, [&](RobotDialog& manager) {
            manager.SaveScreenshot(out + "manager.png");
            manager.CloseBox();
        });
        search.Click(ui::IDC_MANAGE_BUTTON);
        search.CloseBox();
    });
    app::MainDlg();
    for (const std::string& message : robot.MessageTexts())
        std::printf("message box: %s\n", support::ToUtf8(message).c_str());
    for (const std::string& problem : robot.Problems())
        std::fprintf(stderr, "qvx-shots: %s\n", support::ToUtf8(problem).c_str());
    return robot.Problems().empty() ? 0 : 1;
}
