// qvx-shots: runs the tool like the host does, but drives it with the robot and
// saves screenshots: the search window with its results, its context menu, the
// About box, the feedback window and the environment window. Used by
// scripts/demo on machines without a display (under Xvfb). Lives in the module
// folder like qvx.
//
//   qvx-shots OUTPUT_FOLDER
#include <cstdio>
#include <string>

#include "app/startup.h"
#include "app/windows/library_init.h"
#include "ui/framework/robot/robot.h"
#include "ui/resource_ids.h"

using ui::framework::RobotDialog;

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
        search.CloseBox();
    });
    app::MainDlg();
    for (const std::string& message : robot.MessageTexts())
        std::printf("message box: %s\n", message.c_str());
    for (const std::string& problem : robot.Problems())
        std::fprintf(stderr, "qvx-shots: %s\n", problem.c_str());
    return robot.Problems().empty() ? 0 : 1;
}
