// Every window as the user sees it, saved as pictures: into the folder
// QVX_SHOT_FOLDER names (the Windows suite keeps them in build-windows/shots/,
// once for each DPI it runs the windows at), otherwise into the test's own
// folder. Each window is also measured as shown: every text fits its control
// in the control's own font, and no two controls overlap. QVX_EXPECTED_DPI,
// where set, is the DPI the windows must be shown at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "install_test.h"
#include "ui/installplugin.h"
#include "ui/search.h"
#include "ui/templates/resource_ids.h"
// Last: its class ui::env hides the namespace env inside namespace ui.
#include "ui/env.h"

namespace {

using namespace ui;
using framework::RobotDialog;

constexpr int kMeasure = 101;  // qvtools\qvmeasure

class Screens : public InstallTest {
  protected:
    // Where the picture `name` goes, in the program's path form.
    std::string Shot(const std::string& name) {
        shots.push_back(name);
        if (const char* folder = std::getenv("QVX_SHOT_FOLDER"); folder && *folder)
            return std::string(folder) + "\\" + name + ".png";
        return (dir / (name + ".png")).string();
    }

    // Each picture was written, and holds more than an empty frame.
    void ExpectEveryShotSaved() const {
        const char* folder = std::getenv("QVX_SHOT_FOLDER");
        for (const std::string& name : shots) {
            const std::filesystem::path file =
                folder && *folder
                    ? std::filesystem::path(platform::files::ToHostPath(folder)) / (name + ".png")
                    : dir / (name + ".png");
            ASSERT_TRUE(std::filesystem::exists(file)) << name;
            EXPECT_GT(std::filesystem::file_size(file), 2000u) << name;
        }
    }

    // The window's texts fit and its controls do not overlap, at the DPI
    // the run asks for.
    static void ExpectLaidOut(const RobotDialog& d) {
        EXPECT_EQ(d.LayoutProblems(), std::vector<std::string>{}) << d.Caption();
        if (const char* dpi = std::getenv("QVX_EXPECTED_DPI"); dpi && *dpi) {
            EXPECT_EQ(d.DotsPerInch(), std::atoi(dpi)) << d.Caption();
        }
    }

    std::vector<std::string> shots;
};

bool Downloading(RobotDialog& d) {
    return d.Text(IDC_INSTALL_LOG).find("正在传输数据...") != std::string::npos;
}

TEST_F(Screens, EveryWindowAsTheUserSeesIt) {
    // The install dialog during a download.
    StallNextDownload(1500);
    installplugin install;
    install.record = SampleRecord(kMeasure);
    robot.OnDialog(IDD_INSTALLPLUGIN, [&](RobotDialog& d) {
        d.WaitFor([&] { return Downloading(d); }, "the download");
        EXPECT_TRUE(d.SaveScreenshot(Shot("installplugin")));
        ExpectLaidOut(d);
        // Long lines of the log stay on one row, reached by scrolling sideways.
        EXPECT_TRUE(d.ScrollsSideways(IDC_INSTALL_LOG));
        d.WaitUntilClosed();
    });
    ASSERT_EQ(install.DoModal(), framework::IDOK);

    // The search window with rows, its menu, and the windows it opens.
    robot.OnDialog(IDD_SEARCH, [&](RobotDialog& d) {
        EXPECT_GT(d.RowCount(IDC_RESULT_LIST), 0);
        EXPECT_TRUE(d.SaveScreenshot(Shot("search")));
        ExpectLaidOut(d);
        robot.OnDialog(IDD_EXHIBITION, [&](RobotDialog& page) {
            EXPECT_TRUE(page.SaveScreenshot(Shot("exhibition")));
            ExpectLaidOut(page);
            page.CloseBox();
        });
        robot.ScreenshotNextMenu(Shot("search_menu"));
        robot.ChooseMenuCommand(ID_PLUGIN_INTRO);
        d.RightClickRow(IDC_RESULT_LIST, 0);
        robot.OnDialog(IDD_ABOUT, [&](RobotDialog& box) {
            EXPECT_TRUE(box.SaveScreenshot(Shot("about")));
            ExpectLaidOut(box);
            box.PressEnter();
        });
        d.Click(IDC_ABOUT_BUTTON);
        robot.OnDialog(IDD_QUESTION, [&](RobotDialog& form) {
            EXPECT_TRUE(form.SaveScreenshot(Shot("question")));
            ExpectLaidOut(form);
            form.PressEscape();
        });
        d.Click(IDC_FEEDBACK_BUTTON);
        robot.OnDialog(IDD_MYPLUGIN, [&](RobotDialog& manager) {
            EXPECT_EQ(manager.RowCount(IDC_MYPLUGIN_LIST), 1);
            EXPECT_TRUE(manager.SaveScreenshot(Shot("myplugin")));
            ExpectLaidOut(manager);
            manager.CloseBox();
        });
        d.Click(IDC_MANAGE_BUTTON);
        d.CloseBox();
    });
    ReloadCurrentEnvironmentFromFile();
    search window;
    window.DoModal();

    robot.OnDialog(IDD_ENV, [&](RobotDialog& d) {
        EXPECT_TRUE(d.SaveScreenshot(Shot("env")));
        ExpectLaidOut(d);
        d.CloseBox();
    });
    ui::env environments;
    environments.DoModal();
    EXPECT_EQ(robot.ShownDialogs(),
              (std::vector<int>{IDD_INSTALLPLUGIN, IDD_SEARCH, IDD_EXHIBITION, IDD_ABOUT,
                                IDD_QUESTION, IDD_MYPLUGIN, IDD_ENV}));
    EXPECT_EQ(robot.Problems(), std::vector<std::string>{});
    ExpectEveryShotSaved();
}

}  // namespace
