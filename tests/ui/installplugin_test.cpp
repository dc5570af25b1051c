// The install progress window with the real worker, the demo catalogue and
// the real archiver.
#include "ui/installplugin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "install_test.h"
#include "ui/templates/resource_ids.h"

namespace {

using namespace ui;
using framework::RobotDialog;
using support::MessageAnswer;

constexpr int kMeasure = 101;  // qvtools\qvmeasure

// The question embeds the group title and the plug-in description that the fixture sets to 测量,
// which is also how the caption is built.
const std::string kCancelQuestion = "插件“常用工具集-测量”正在安装。\r\n确定要取消吗？";

class InstallWindow : public InstallTest {
  protected:
    InstallWindow() {
        // The demo catalogue's current 64-bit Creo7.0 record for qvmeasure; the description is
        // replaced so the caption and questions have known texts.
        window.record = SampleRecord(kMeasure);
        window.record.plugin_desc = "测量";
    }

    // Runs the window with `step` as the user; its result.
    int Run(framework::Robot::Step step) {
        // The handler must be registered before DoModal, which blocks until the window closes.
        robot.OnDialog(IDD_INSTALLPLUGIN, std::move(step));
        return window.DoModal();
    }

    // The log line that the worker writes once the transfer has begun marks the download phase.
    static bool Downloading(RobotDialog& d) {
        return d.Text(IDC_INSTALL_LOG).find("正在传输数据...") != std::string::npos;
    }

    // Kept as a member so the tests can ask about its worker and visibility after DoModal returns.
    installplugin window;
};

// Success means IDOK, the DLL in the plug-in folder and a registration carrying the record's own
// instance id.
TEST_F(InstallWindow, InstallsThePluginAndEndsWithSuccessAfterItsLastLogLine) {
    const int result = Run([&](RobotDialog& d) { d.WaitUntilClosed(); });
    EXPECT_EQ(result, framework::IDOK);
    EXPECT_TRUE(
        std::filesystem::exists(PluginFolder("qvtools", "qvmeasure") / "x64/qvmeasure.dll"));
    EXPECT_NE(RegistrationText().find("#INSTANCE_ID\t" + std::to_string(window.record.instance_id)),
              std::string::npos);
    EXPECT_EQ(robot.Problems(), std::vector<std::string>{});
    EXPECT_EQ(robot.MessageTexts(), std::vector<std::string>{});
}

// The stalled download keeps the window open long enough for its texts and buttons to be checked.
TEST_F(InstallWindow, OpensWithTheTemplateTextsAndTheTitleOfGroupAndPlugin) {
    StallNextDownload();
    Run([&](RobotDialog& d) {
        EXPECT_EQ(d.Caption(), "正在安装 常用工具集-测量 插件");
        EXPECT_EQ(d.Text(IDC_INSTALL_CANCEL), "取消(&C)");
        EXPECT_FALSE(d.IsVisible(framework::IDOK));
        EXPECT_FALSE(d.IsVisible(framework::IDCANCEL));
        d.WaitFor([&] { return Downloading(d); }, "the download");
        // rfind with position 0 only matches at the start, so this checks that the log begins with
        // the thread-creation line.
        EXPECT_EQ(d.Text(IDC_INSTALL_LOG).rfind("正在创建下载线程...", 0), 0u);
        EXPECT_EQ(d.Text(IDC_INSTALL_PHASE), "正在下载...");
        d.WaitUntilClosed();
    });
    EXPECT_EQ(robot.Problems(), std::vector<std::string>{});
}

// The first cancel is answered No and the download goes on; the second is answered Yes and ends
// it. After that no temp file, plug-in folder or registration may remain.
TEST_F(InstallWindow, CancelAnsweredNoChangesNothingAndYesEndsTheDownload) {
    StallNextDownload();
    robot.AnswerQuestions({MessageAnswer::No, MessageAnswer::Yes});
    std::string detail;
    const int result = Run([&](RobotDialog& d) {
        d.WaitFor([&] { return Downloading(d); }, "the download");
        d.Click(IDC_INSTALL_CANCEL);
        // Checked right after the No answer: the worker is still running.
        EXPECT_TRUE(window.IsWorkerRunning());
        d.Click(IDC_INSTALL_CANCEL);
        d.WaitUntilClosed();
        detail = d.Text(IDC_INSTALL_DETAIL);
    });
    EXPECT_EQ(result, framework::IDCANCEL);
    EXPECT_EQ(robot.MessageTexts(), (std::vector<std::string>{kCancelQuestion, kCancelQuestion}));
    EXPECT_EQ(robot.Messages()[0].kind, support::MessageKind::Question);
    EXPECT_EQ(detail, "下载已取消！");
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_FALSE(std::filesystem::exists(PluginFolder("qvtools", "qvmeasure")));
    EXPECT_EQ(RegistrationText(), "");
    EXPECT_EQ(robot.Problems(), std::vector<std::string>{});
}

// Enter, Esc and the close box during the download are the cancel button: the
// window stays open until the worker has ended.
TEST_F(InstallWindow, ClosingDuringTheDownloadAsksAndWaitsForTheWorker) {
    // Enter and Esc are answered No, and the close box is answered Yes.
    StallNextDownload();
    robot.AnswerQuestions({MessageAnswer::No, MessageAnswer::No, MessageAnswer::Yes});
    bool openAfterAnswers = false;
    const int result = Run([&](RobotDialog& d) {
        d.WaitFor([&] { return Downloading(d); }, "the download");
        d.PressEnter();
        d.PressEscape();
        d.CloseBox();
        // Read right after the Yes, while the worker is still ending: the window must not close
        // before it has.
        openAfterAnswers = window.IsWindowVisible();
        d.WaitUntilClosed();
    });
    EXPECT_TRUE(openAfterAnswers);
    EXPECT_EQ(result, framework::IDCANCEL);
    EXPECT_EQ(robot.MessageTexts(), std::vector<std::string>(3, kCancelQuestion));
    EXPECT_FALSE(window.IsWorkerRunning());
    EXPECT_EQ(robot.Problems(), std::vector<std::string>{});
}

// A stopped install (status 500) leaves the window open on its last texts;
// Enter, Esc or the cancel button then close it without a question, never
// with success.
TEST_F(InstallWindow, StoppedInstallStaysOpenUntilTheUserClosesIt) {
    // Each way of closing gets its own round, with a fresh failure and a fresh window carrying the
    // same record.
    const std::function<void(RobotDialog&)> closings[] = {
        [](RobotDialog& d) { d.PressEnter(); },
        [](RobotDialog& d) { d.PressEscape(); },
        [](RobotDialog& d) { d.Click(IDC_INSTALL_CANCEL); },
    };
    for (const auto& close : closings) {
        FailNext("download", 500);
        installplugin stopped;
        stopped.record = window.record;
        std::string detail;
        robot.OnDialog(IDD_INSTALLPLUGIN, [&](RobotDialog& d) {
            d.WaitFor([&] { return !stopped.IsWorkerRunning(); }, "the worker's end");
            EXPECT_TRUE(stopped.IsWindowVisible());
            detail = d.Text(IDC_INSTALL_DETAIL);
            close(d);
        });
        EXPECT_EQ(stopped.DoModal(), framework::IDCANCEL);
        // The detail line still shows the address-checking step, the last step shown before the
        // stop.
        EXPECT_EQ(detail, "正在校验下载地址...");
    }
    // One error message per round, and no cancel question in any of them.
    EXPECT_EQ(robot.MessageTexts(), std::vector<std::string>(3, "404，文件下载错误"));
    EXPECT_EQ(robot.Problems(), std::vector<std::string>{});
}

}  // namespace
