/*
 * Drives the feedback window through the robot: its list of question types, its two pairs of
 * choices, its labels, the order in which the form is checked, Enter in the description, and the
 * request sent to the demo catalogue, including a failed send followed by a second one. Each test
 * hands Run a step for IDD_QUESTION. Run shows the modal window and returns how it ended, and the
 * test checks messages and server requests afterwards. LogLine rebuilds a line of the catalogue's
 * feedback log, so the sent fields can be compared in their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "json_text.h"  // catalogdemo::JsonString, as the feedback log writes texts
#include "support/mac_address.h"
#include "ui/question.h"
#include "ui/search.h"
#include "ui/templates/resource_ids.h"
#include "window_test.h"

namespace {

using namespace ui;
using framework::RobotDialog;

// One line of the demo catalogue's feedback log: the form's fields in order,
// names and UTF-8 values as the log writes them.
std::string LogLine(const std::vector<std::pair<std::string, std::string>>& fields) {
    // A comma is added before every field but the first. The line only grows past its opening "{"
    // once a field is in, so a single field gives "{" + name + ":" + value + "}\n".
    std::string line = "{";
    for (const auto& [name, value] : fields) {
        if (line.size() > 1) line += ",";
        line += catalogdemo::JsonString(name) + ":" + catalogdemo::JsonString(value);
    }
    return line + "}\n";
}

class FeedbackWindow : public WindowTest {
  protected:
    // Runs the feedback window with `step` as the user; returns how it ended.
    int Run(framework::Robot::Step step) {
        // The step is queued before DoModal, which blocks until the window closes.
        robot.OnDialog(IDD_QUESTION, std::move(step));
        question window;
        const int result = window.DoModal();
        EXPECT_EQ(robot.Problems(), std::vector<std::string>{});
        return result;
    }

    // A form that passes every check.
    static void FillIn(RobotDialog& d) {
        // Item 1 is the first non-empty type, and the address contains "@", so every check passes.
        d.ChooseComboItem(IDC_QUESTION_TYPE, 1);
        d.Type(IDC_QUESTION_LINKMAN, "张三");
        d.Type(IDC_QUESTION_LINKMAIL, "z@example.com");
        d.Type(IDC_QUESTION_DESC, "无法安装");
    }
};

TEST_F(FeedbackWindow, OpensWithTheSevenTypesNoneChosenAndBothNormalChoices) {
    Run([](RobotDialog& d) {
        EXPECT_EQ(d.Caption(), "问题反馈");
        const std::vector<std::string> types = {"",         "软件问题", "插件问题", "网站问题",
                                                "我有插件", "插件作者", "其他问题"};
        ASSERT_EQ(d.dialog().ComboCount(IDC_QUESTION_TYPE), 7);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(d.dialog().ComboItemText(IDC_QUESTION_TYPE, i), types[i]);
        // The first of the seven items is empty, and at first no item at all is selected.
        EXPECT_EQ(d.dialog().ComboSelected(IDC_QUESTION_TYPE), -1);
        EXPECT_TRUE(d.dialog().IsChecked(IDC_QUESTION_NORMAL_IMPORTANCE));
        EXPECT_FALSE(d.dialog().IsChecked(IDC_QUESTION_IMPORTANT));
        EXPECT_TRUE(d.dialog().IsChecked(IDC_QUESTION_NORMAL_URGENCY));
        EXPECT_FALSE(d.dialog().IsChecked(IDC_QUESTION_URGENT));
        // The two pairs are separate groups.
        d.Click(IDC_QUESTION_IMPORTANT);
        EXPECT_TRUE(d.dialog().IsChecked(IDC_QUESTION_NORMAL_URGENCY));
        EXPECT_FALSE(d.dialog().IsChecked(IDC_QUESTION_NORMAL_IMPORTANCE));
        for (int hidden : {framework::IDOK, framework::IDCANCEL, IDC_QUESTION_BUTTON2})
            EXPECT_FALSE(d.IsVisible(hidden)) << hidden;
        d.CloseBox();
    });
}

TEST_F(FeedbackWindow, ShowsEveryLabelAndTheSubmitButton) {
    Run([](RobotDialog& d) {
        std::vector<std::string> shown;
        // The texts come from the last snapshot of IDD_QUESTION taken while the step runs.
        for (const framework::DialogSnapshot& shot : framework::Robot::Snapshot())
            if (shot.templateId == IDD_QUESTION) shown = shot.texts;
        for (const char* text : {"问题类别：", "联系人称呼：", "联系邮箱：", "重要程度：", "一般",
                                 "重要", "紧急程度：", "紧急", "问题描述：", "提交(&S)"})
            EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text;
        // The normal-choice text appears twice, once in each pair.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string("一般")), 2);
        d.CloseBox();
    });
}

TEST_F(FeedbackWindow, ChecksTheFormInOrderAndSendsNothingUntilItPasses) {
    const int result = Run([](RobotDialog& d) {
        // Each submit must give exactly one message, in the order the checks run: type, name,
        // address, address form, description.
        d.Click(IDC_QUESTION_SUBMIT);  // nothing filled in
        d.ChooseComboItem(IDC_QUESTION_TYPE, 0);
        d.Click(IDC_QUESTION_SUBMIT);  // the empty item is no type
        d.ChooseComboItem(IDC_QUESTION_TYPE, 3);
        d.Click(IDC_QUESTION_SUBMIT);
        // A single blank passes the name check, and later "@" alone passes the address check. Only
        // the description is then left to fail.
        d.Type(IDC_QUESTION_LINKMAN, " ");  // one blank is a name
        d.Click(IDC_QUESTION_SUBMIT);
        d.Type(IDC_QUESTION_LINKMAIL, "zhang.example.com");
        d.Click(IDC_QUESTION_SUBMIT);
        d.Type(IDC_QUESTION_LINKMAIL, "@");  // enough for an address
        d.Click(IDC_QUESTION_SUBMIT);
        d.CloseBox();
    });
    // Closing the box ends the window with IDCANCEL, and no question request was sent.
    EXPECT_EQ(result, framework::IDCANCEL);
    EXPECT_EQ(robot.MessageTexts(),
              (std::vector<std::string>{"请选择问题类型", "请选择问题类型", "请填写联系人称呼",
                                        "请填写联系邮箱", "请填写正确邮箱", "请填写问题描述"}));
    EXPECT_TRUE(RequestsOf("question").empty());
}

TEST_F(FeedbackWindow, EnterAddsALineBreakAtTheEndOfTheDescriptionAndNothingElsewhere) {
    std::string lines;
    for (int i = 1; i <= 30; ++i) lines += "第" + std::to_string(i) + "行\r\n";
    lines += "最后";
    const int result = Run([&](RobotDialog& d) {
        d.Type(IDC_QUESTION_LINKMAN, "张三");
        // Enter in the name field leaves its text unchanged.
        d.PressEnter();
        EXPECT_EQ(d.Text(IDC_QUESTION_LINKMAN), "张三");

        d.Type(IDC_QUESTION_DESC, "x");
        // Thirty lines make the description taller than its box. With the caret at the start,
        // Enter must still append \r\n at the very end, move the caret there and scroll the end
        // into view.
        d.dialog().SetItemText(IDC_QUESTION_DESC, lines);
        d.dialog().SetEditSelection(IDC_QUESTION_DESC, 0, 0);  // the caret at the start
        d.PressEnter();
        const std::string expected = lines + "\r\n";
        EXPECT_EQ(d.Text(IDC_QUESTION_DESC), expected);
        EXPECT_EQ(d.dialog().EditCaret(IDC_QUESTION_DESC), static_cast<int>(expected.size()));
        EXPECT_TRUE(d.IsEditEndVisible(IDC_QUESTION_DESC));
        d.PressEscape();
    });
    EXPECT_EQ(result, framework::IDCANCEL);
    EXPECT_TRUE(robot.MessageTexts().empty());  // no button was pressed
    EXPECT_TRUE(RequestsOf("question").empty());
}

TEST_F(FeedbackWindow, SendsTheFieldsInOrderWithTheEnvironmentAndClosesAfterSuccess) {
    // These environment values feed question_pluginbit, question_vb and question_vs.
    // question_qvxbit stays "32" although bit is 64, so it does not follow bit.
    env::CurrentEnv.bit = 64;
    env::CurrentEnv.vb = "Creo7.0";
    env::CurrentEnv.vs = "M060";
    const int result = Run([](RobotDialog& d) {
        d.ChooseComboItem(IDC_QUESTION_TYPE, 2);
        d.Type(IDC_QUESTION_LINKMAN, " ");
        d.Type(IDC_QUESTION_LINKMAIL, "z@example.com");
        d.Click(IDC_QUESTION_IMPORTANT);
        d.Type(IDC_QUESTION_DESC, "下载失败");
        // Enter appends \r\n to the description, which is sent as part of question_desc.
        d.PressEnter();
        d.Click(IDC_QUESTION_SUBMIT);
    });
    EXPECT_EQ(result, framework::IDOK);
    EXPECT_EQ(robot.MessageTexts(), std::vector<std::string>{"提交成功"});
    EXPECT_EQ(server.Questions(), LogLine({{"method", "question"},
                                           {"question_type", testsupport::U8(u8"插件问题")},
                                           {"question_linkman", " "},
                                           {"question_linkmail", "z@example.com"},
                                           {"question_important", "1"},
                                           {"question_emergent", "0"},
                                           {"question_qvxversion", "1.0.0.3"},
                                           {"question_qvxbit", "32"},
                                           {"question_vb", "Creo7.0"},
                                           {"question_vs", "M060"},
                                           {"question_plugintype", ""},
                                           {"question_pluginbit", "64"},
                                           {"question_mac", support::GetMacAddressText()},
                                           {"question_desc", testsupport::U8(u8"下载失败\r\n")}}));
    // The window stayed painted while the request ran.
    bool painted = false;
    // Each matching snapshot overwrites the flag, so the window's last busy snapshot decides
    // whether it stayed painted.
    for (const auto& shots : robot.BusySnapshots())
        for (const framework::DialogSnapshot& shot : shots)
            if (shot.templateId == IDD_QUESTION) painted = shot.visible && shot.painted;
    EXPECT_TRUE(painted);
}

TEST_F(FeedbackWindow, AFailedSendKeepsTheFormAndTheNextSendSucceeds) {
    env::CurrentEnv.bit = 32;
    // The first question request fails with status 500. The form must keep every field and choice,
    // and the second, identical send succeeds.
    FailNext("question", 500);
    const int result = Run([](RobotDialog& d) {
        FillIn(d);
        d.Click(IDC_QUESTION_URGENT);
        d.Click(IDC_QUESTION_SUBMIT);
        EXPECT_EQ(d.dialog().ComboSelected(IDC_QUESTION_TYPE), 1);
        EXPECT_EQ(d.Text(IDC_QUESTION_LINKMAN), "张三");
        EXPECT_EQ(d.Text(IDC_QUESTION_LINKMAIL), "z@example.com");
        EXPECT_EQ(d.Text(IDC_QUESTION_DESC), "无法安装");
        EXPECT_TRUE(d.dialog().IsChecked(IDC_QUESTION_URGENT));
        d.Click(IDC_QUESTION_SUBMIT);
    });
    EXPECT_EQ(result, framework::IDOK);
    EXPECT_EQ(robot.MessageTexts(),
              (std::vector<std::string>{"error 500 : 错误码：500", "提交成功"}));
    const auto sent = RequestsOf("question");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], sent[1]);
    // The retried request carries the urgent choice as "1" and the plug-in bit from the
    // environment.
    EXPECT_EQ(catalogtest::FieldValue(sent[1], "question_emergent"), "1");
    EXPECT_EQ(catalogtest::FieldValue(sent[1], "question_pluginbit"), "32");
}

TEST_F(FeedbackWindow, TheSearchWindowsFeedbackButtonOpensIt) {
    robot.OnDialog(IDD_SEARCH, [](RobotDialog& d) {
        d.Click(IDC_FEEDBACK_BUTTON);
        d.CloseBox();
    });
    // Escape closes the feedback window without sending, so no question request may appear.
    robot.OnDialog(IDD_QUESTION, [](RobotDialog& d) { d.PressEscape(); });
    search window;
    window.DoModal();
    EXPECT_EQ(robot.ShownDialogs(), (std::vector<int>{IDD_SEARCH, IDD_QUESTION}));
    EXPECT_EQ(robot.Problems(), std::vector<std::string>{});
    EXPECT_TRUE(RequestsOf("question").empty());
}

}  // namespace
