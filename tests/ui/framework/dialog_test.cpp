/*
 * Drives framework dialogs through a Robot test double. Most tests register a step per template id
 * with OnDialog, then run DoModal; the robot runs that step while the dialog is modal, and
 * afterwards the test inspects what the robot recorded: problems, menus, message boxes, pickers
 * and busy snapshots. Probe builds a dialog with an edit, a combo, tabs, a list view, a radio pair
 * and a progress bar, and logs each command and notification it gets, so tests compare its log
 * with the expected sequence. Its init hook runs inside OnInitDialog, before the robot's step,
 * which separates effects of code from those of simulated user input.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/message_box.h"
#include "ui/framework/application.h"
#include "ui/framework/dialog.h"
#include "ui/framework/pickers.h"
#include "ui/framework/robot/robot.h"

namespace {

using namespace ui::framework;
using support::MessageAnswer;

// Ids follow the order of the probe template and appear in the probe's log, e.g. "text 100" for
// kEdit or "command 108" for kRadioB.
constexpr int kEdit = 100, kSearch = 101, kCombo = 102, kTabs = 103, kList = 104, kNote = 105,
              kLog = 106, kRadioA = 107, kRadioB = 108, kProgress = 109;

DialogTemplate ProbeTemplate() {
    DialogTemplate t;
    t.id = 900;
    t.caption = "探针窗口";
    t.width = 300;
    t.height = 200;
    t.controls = {
        {IDC_STATIC, ControlKind::Static, "关键词：", 7, 9, 40, 8},
        {kEdit, ControlKind::Edit, "", 50, 7, 100, 14},
        {kSearch, ControlKind::PushButton, "搜索(S)", 160, 7, 50, 14, Style::Default},
        {kCombo, ControlKind::ComboBox, "", 7, 30, 80, 100},
        {kTabs, ControlKind::Tab, "", 100, 30, 150, 14},
        {kList, ControlKind::ListView, "", 7, 50, 280, 80},
        {kNote, ControlKind::Static, "", 7, 140, 100, 8},
        {kLog, ControlKind::Edit, "", 7, 150, 150, 40,
         Style::MultiLine | Style::ReadOnly | Style::VScroll},
        {kRadioA, ControlKind::RadioButton, "32", 170, 150, 30, 10, Style::Group},
        {kRadioB, ControlKind::RadioButton, "64", 200, 150, 30, 10},
        {kProgress, ControlKind::Progress, "", 170, 170, 100, 10},
        HiddenOkButton(),
        HiddenCancelButton(),
    };
    return t;
}

// A caption-less notice such as "加载中...".
DialogTemplate NoticeTemplate(int id) {
    // A caption-less dialog with a single static text; the hidden buttons still give it an OK and
    // a Cancel id.
    DialogTemplate t;
    t.id = id;
    t.width = 139;
    t.height = 44;
    t.style = DialogStyle::NoCaption;
    t.controls = {{IDC_STATIC, ControlKind::Static, "加载中...", 74, 17, 33, 8},
                  HiddenOkButton(),
                  HiddenCancelButton()};
    return t;
}

// Menu 500 has one popup whose three items are command 1001, a separator (the empty item) and
// command 1002; the right-click test checks this shape from what the robot recorded.
const MenuTemplate kMenu{500, {{"弹出", {{1001, "群组介绍(Q)"}, {}, {1002, "喜欢插件(L)"}}}}};

// A dialog that writes down every command and notification it receives.
class Probe : public Dialog {
  public:
    Probe() : Dialog(ProbeTemplate()) {
        // Runs when the search button is pressed, by a click or by Enter since its Style::Default
        // makes it the default button, and logs the edit's text at that moment.
        MapCommand(kSearch, [this] { log.push_back("search " + GetItemText(kEdit)); });
        MapNotify(kList, Notify::RightClick, [this](const Notification& n) {
            log.push_back("rclick " + std::to_string(n.item));
            // A right click below the rows arrives with item -1 and opens no menu; a click on a
            // row opens kMenu at the click's screen point, and the command chosen there is logged
            // through OnCommand.
            if (n.item != -1) TrackPopupMenu(kMenu, 0, n.screenX, n.screenY);
        });
    }
    // Every command and notification received so far, in order, as "kind id" strings.
    std::vector<std::string> log;
    // Optional hook called at the end of OnInitDialog, after the controls are filled and before
    // the robot's step.
    std::function<void(Probe&)> init;

  protected:
    bool OnInitDialog() override {
        // These are the styles HasGridLines and IsSingleSelection read back in the right-click
        // test.
        ListAddStyles(kList, ListStyle::SingleSelection | ListStyle::ShowSelectionAlways |
                                 ListStyle::GridLines | ListStyle::FullRowSelect);
        ListInsertColumn(kList, 0, "序号", Align::Right, 40);
        ListInsertColumn(kList, 1, "名称", Align::Left, 90);
        for (int row = 0; row < 3; ++row) {
            ListInsertRow(kList, row, std::to_string(row + 1));
            ListSetCell(kList, row, 1, "插件" + std::to_string(row + 1));
        }
        ComboAdd(kCombo, "Creo9.0");
        ComboAdd(kCombo, "Creo10.0");
        TabInsert(kTabs, 0, "环境1");
        TabInsert(kTabs, 1, "环境2");
        // Selecting by code here adds nothing to the log, which the code-versus-user test relies
        // on.
        TabSelect(kTabs, 0);
        if (init) init(*this);
        return true;
    }
    // Logs commands such as 1002 from the popup menu and 108 from a radio click as "command <id>".
    void OnCommand(int id) override { log.push_back("command " + std::to_string(id)); }
    void OnNotify(const Notification& n) override {
        // Indexed by the numeric value of the notification code, so the order of these names must
        // follow the order of the Notify values.
        const char* names[] = {"text", "selection", "edittext", "rclick"};
        log.push_back(std::string(names[static_cast<int>(n.code)]) + " " + std::to_string(n.id));
    }
};

TEST(Dialog, EnterPressesTheDefaultButtonAndEscapeOrTheCloseBoxCancel) {
    Robot robot;
    Probe probe;
    robot.OnDialog(900, [](RobotDialog& d) {
        EXPECT_EQ(d.Caption(), "探针窗口");
        // The hidden OK button is not visible, yet Enter still reaches the search button through
        // its default style.
        EXPECT_FALSE(d.IsVisible(IDOK));
        d.Type(kEdit, "测量 工具");
        // Enter presses the search button and leaves the dialog open; only the Escape that follows
        // ends it with IDCANCEL.
        d.PressEnter();
        d.PressEscape();
    });
    EXPECT_EQ(probe.DoModal(), IDCANCEL);

    Probe second;
    // A fresh step for template 900 serves the second dialog.
    robot.OnDialog(900, [](RobotDialog& d) { d.CloseBox(); });
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    EXPECT_TRUE(robot.Problems().empty());
    ASSERT_FALSE(probe.log.empty());
    // Only the last entry is checked because typing also logs text notifications before the search
    // entry.
    EXPECT_EQ(probe.log.back(), "search 测量 工具");
}

TEST(Robot, MeetsTheModalDialogActiveWithTheFocusOnItsFirstControl) {
    Robot robot;
    Probe probe;
    robot.OnDialog(900, [](RobotDialog& d) {
        // The static label comes first in the template, yet the edit is the control that has the
        // focus when the step starts.
        EXPECT_EQ(d.dialog().FocusedControlId(), kEdit);
        d.Type(kCombo, "x");
        EXPECT_EQ(d.dialog().FocusedControlId(), kCombo);
        d.CloseBox();
    });
    probe.DoModal();
    EXPECT_TRUE(robot.Problems().empty());
}

TEST(Dialog, TheControlGivenTheFocusByCodeIsTheFocusedOne) {
    Robot robot;
    Probe probe;
    robot.OnDialog(900, [](RobotDialog& d) {
        // The click first moves the focus away from the edit, so the SetFocusTo that follows
        // really has to move it back.
        d.Click(kRadioA);
        d.dialog().SetFocusTo(kEdit);
        EXPECT_EQ(d.dialog().FocusedControlId(), kEdit);
        d.dialog().SetFocusTo(kCombo);  // its edit field takes it
        EXPECT_EQ(d.dialog().FocusedControlId(), kCombo);
        d.CloseBox();
    });
    probe.DoModal();
    EXPECT_TRUE(robot.Problems().empty());
}

TEST(Dialog, EditTextSetByCodeNotifiesLikeTypingButComboAndTabOnlyNotifyTheUser) {
    Robot robot;
    Probe probe;
    // Runs before the robot's step, so everything these calls log is captured in fromCode.
    probe.init = [](Probe& p) {
        p.SetItemText(kEdit, "代码");
        p.SetItemText(kLog, "日志\r\n第二行");  // once, though the edit tells each change
        p.SetItemText(kCombo, "Creo8.0");
        p.ComboSelect(kCombo, 1);
        p.TabSelect(kTabs, 1);
        // With tab 1 selected, inserting at 0 gives three tabs and moves the selection to index 2.
        p.TabInsert(kTabs, 0, "环境0");  // the selected tab moves along, unreported
        // Deleting index 1 removes the original first tab, leaving two tabs with the selection on
        // index 1, and none of this is logged.
        p.TabDelete(kTabs, 1);
    };
    std::vector<std::string> fromCode;
    robot.OnDialog(900, [&](RobotDialog& d) {
        // Taking the log first captures exactly what init caused; clearing it leaves only what the
        // simulated user causes.
        fromCode = probe.log;
        probe.log.clear();
        d.Type(kCombo, "C");
        d.ChooseComboItem(kCombo, 0);
        d.ChooseTab(kTabs, 0);
        // Choosing item 0 replaces both the typed "C" and the text set by code with that item's
        // text.
        EXPECT_EQ(probe.GetItemText(kCombo), "Creo9.0");
        EXPECT_EQ(probe.ComboSelected(kCombo), 0);
        d.PressEscape();
    });
    probe.DoModal();
    // Only the two edits report a change from code; the multi-line log reports once though its
    // text holds two lines.
    EXPECT_EQ(fromCode, (std::vector<std::string>{"text 100", "text 106"}));
    EXPECT_EQ(probe.log,
              (std::vector<std::string>{"edittext 102", "selection 102", "selection 103"}));
}

TEST(Dialog, ListViewReportsRightClicksWithTheRowAndRunsTheChosenMenuCommand) {
    Robot robot;
    Probe probe;
    // The popup opened by the first right click is answered with command 1002.
    robot.ChooseMenuCommand(1002);
    robot.OnDialog(900, [&](RobotDialog& d) {
        EXPECT_EQ(d.ColumnCount(kList), 2);
        EXPECT_EQ(d.ColumnHeading(kList, 0), "序号");
        EXPECT_EQ(d.ColumnAlign(kList, 0), Align::Right);
        EXPECT_EQ(d.ColumnWidth(kList, 1), 90);
        EXPECT_TRUE(d.HasGridLines(kList));
        EXPECT_TRUE(d.IsSingleSelection(kList));
        EXPECT_EQ(d.Cell(kList, 2, 1), "插件3");
        // No row is selected until the robot acts; a right click selects its row as well as
        // reporting it.
        EXPECT_EQ(probe.ListSelectedRow(kList), -1);
        d.RightClickRow(kList, 1);
        EXPECT_EQ(probe.ListSelectedRow(kList), 1);
        // Item -1 makes the handler skip the menu, so Menus() keeps a single entry.
        d.RightClickBelowRows(kList);
        d.ChooseRow(kList, 2);
        EXPECT_EQ(probe.ListSelectedRow(kList), 2);
        d.PressEscape();
    });
    probe.DoModal();
    EXPECT_EQ(probe.log, (std::vector<std::string>{"rclick 1", "command 1002", "rclick -1"}));
    ASSERT_EQ(robot.Menus().size(), 1u);
    EXPECT_EQ(robot.Menus()[0].items.size(), 3u);
    EXPECT_TRUE(robot.Menus()[0].items[1].IsSeparator());
    EXPECT_EQ(robot.Menus()[0].items[2].text, "喜欢插件(L)");
}

TEST(Dialog, RadioButtonsOfAGroupExcludeEachOtherAndCanBothBeCleared) {
    Robot robot;
    Probe probe;
    robot.OnDialog(900, [&](RobotDialog& d) {
        // Checking by code logs no command; only the robot's click below logs "command 108".
        probe.SetCheck(kRadioA, true);
        d.Click(kRadioB);
        EXPECT_FALSE(probe.IsChecked(kRadioA));
        EXPECT_TRUE(probe.IsChecked(kRadioB));
        // Unchecking the only checked button by code leaves the group with no selection at all.
        probe.SetCheck(kRadioB, false);
        EXPECT_FALSE(probe.IsChecked(kRadioA) || probe.IsChecked(kRadioB));
        d.PressEscape();
    });
    probe.DoModal();
    EXPECT_EQ(probe.log, std::vector<std::string>{"command 108"});
}

TEST(Dialog, MessagesOfLowerLayersAppearAsBoxesAnsweredByTheScript) {
    Robot robot;
    Probe probe;
    // Answers go to the questions in order; ShowMessage takes none of them, so the first AskYesNo
    // gets Yes.
    robot.AnswerQuestions({MessageAnswer::Yes, MessageAnswer::No});
    std::vector<bool> answers;
    robot.OnDialog(900, [&](RobotDialog& d) {
        support::ShowMessage("设置成功");
        answers.push_back(support::AskYesNo("确定要删除吗？"));
        answers.push_back(support::AskYesNo("是否覆盖？"));
        d.PressEscape();
    });
    probe.DoModal();
    EXPECT_EQ(robot.MessageTexts(),
              (std::vector<std::string>{"设置成功", "确定要删除吗？", "是否覆盖？"}));
    // ShowMessage gives a warning box and AskYesNo a question box.
    EXPECT_EQ(robot.Messages()[0].kind, support::MessageKind::Warning);
    EXPECT_EQ(robot.Messages()[1].kind, support::MessageKind::Question);
    // The dialogs visible when the box appeared; only the probe is open.
    EXPECT_EQ(robot.Messages()[0].visibleDialogs, std::vector<int>{900});
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST(Dialog, TheQuitRequestEndsEveryModalLoopAndTheOnesStartedAfterIt) {
    Robot robot;
    Probe outer;
    int innerResult = 0, laterResult = 0;
    robot.OnDialog(900, [&](RobotDialog&) {
        Probe inner;
        // Registered inside the outer step, this step serves the inner dialog, which posts the
        // quit request.
        robot.OnDialog(900, [&](RobotDialog&) { PostQuitMessage(0); });
        innerResult = inner.DoModal();
        Probe later;
        // Started after the quit was posted, this loop also ends with -1.
        laterResult = later.DoModal();
    });
    // DoModal returns -1 whenever a quit request ends its loop: the outer, the inner and the later
    // one alike.
    EXPECT_EQ(outer.DoModal(), -1);
    EXPECT_EQ(innerResult, -1);
    EXPECT_EQ(laterResult, -1);
    // Starts at 7 so the check below proves TakeQuitRequest wrote the posted exit code 0.
    int code = 7;
    EXPECT_TRUE(TakeQuitRequest(&code));
    EXPECT_EQ(code, 0);
    // TakeQuitRequest consumed the request, so none is pending any more.
    EXPECT_FALSE(IsQuitPending());
    EXPECT_TRUE(robot.Problems().empty());
}

TEST(Dialog, AWorkerThreadWritesControlsAndEndsTheDialogThroughTheUiThread) {
    Robot robot;
    Probe probe;
    std::thread worker;
    std::string textSeenByWorker;
    probe.init = [&](Probe& p) {
        // Started from init, the worker runs while the dialog is modal and makes every call from a
        // thread that is not the UI thread.
        worker = std::thread([&] {
            EXPECT_FALSE(IsUiThread());
            p.SetItemText(kLog, "正在下载...\r\n该插件安装完毕");
            p.ProgressSetRange(kProgress, 0, 100);
            p.ProgressSetPos(kProgress, 45);
            // Reading back from the worker returns the text it just wrote, so the write has been
            // carried out before the read.
            textSeenByWorker = p.GetItemText(kLog);
            support::ShowMessage("下载失败");
            // The only thing that closes the dialog, since the robot's step just waits.
            p.EndDialog(IDOK);
        });
    };
    robot.OnDialog(900, [](RobotDialog& d) { d.WaitUntilClosed(); });
    const int result = probe.DoModal();
    // Joined after DoModal returns, because the worker's EndDialog is what ends the loop; a
    // std::thread destroyed while still joinable terminates the program.
    worker.join();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(textSeenByWorker, "正在下载...\r\n该插件安装完毕");
    EXPECT_EQ(robot.MessageTexts(), std::vector<std::string>{"下载失败"});
}

TEST(Dialog, BusyWorkKeepsTheWindowsPaintedAndTheirMessagesShown) {
    Robot robot;
    Dialog notice(NoticeTemplate(901));
    // Created, shown and painted as a modeless dialog before the busy work, so the snapshot taken
    // meanwhile can see it painted.
    notice.Create();
    notice.ShowWindow();
    notice.UpdateWindow();
    bool ranOnHelper = false;
    // The function runs on a helper thread while the robot records the open windows.
    RunWhileBusy([&] {
        ranOnHelper = !IsUiThread();
        support::ShowMessage("error 500 : 错误码：500");
    });
    notice.DestroyWindow();
    EXPECT_TRUE(ranOnHelper);
    // One entry for the one RunWhileBusy call, holding one snapshot for the one open window, the
    // notice.
    ASSERT_EQ(robot.BusySnapshots().size(), 1u);
    const auto& shots = robot.BusySnapshots()[0];
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0].visible);
    EXPECT_TRUE(shots[0].painted);
    EXPECT_EQ(shots[0].texts, std::vector<std::string>{"加载中..."});
    EXPECT_EQ(robot.MessageTexts(), std::vector<std::string>{"error 500 : 错误码：500"});
    // DestroyWindow removed the notice, so no window is left.
    EXPECT_TRUE(Robot::Snapshot().empty());
}

// A window manager keeps a window above the one that owns it. A window made
// without an owner while a dialog runs modally belongs to that dialog, a nested
// modal dialog too, and goes when that dialog's window goes.
TEST(Dialog, WindowsMadeWithoutAnOwnerBelongToTheDialogRunningModally) {
    Robot robot;
    Probe probe;
    // Four caption-less notices with distinct template ids, so snapshots can tell them apart.
    Dialog before(NoticeTemplate(901)), during(NoticeTemplate(902)), named(NoticeTemplate(903));
    Dialog nested(NoticeTemplate(904));
    // Created before any modal loop, so it gets no owner.
    before.Create();
    std::map<int, int> owners;  // template id -> owner's template id
    // Runs while the probe, the nested notice and the three others all exist, so the snapshot
    // holds every owner at once.
    robot.OnDialog(904, [&](RobotDialog& d) {
        for (const DialogSnapshot& shot : Robot::Snapshot())
            owners[shot.templateId] = shot.ownerTemplateId;
        d.CloseBox();
    });
    robot.OnDialog(900, [&](RobotDialog& d) {
        // Made without an owner while the probe runs modally, so the probe becomes its owner.
        during.Create();
        during.ShowWindow();
        // An explicit owner takes precedence: this notice belongs to before, not to the probe.
        named.Create(&before);
        nested.DoModal();
        d.CloseBox();
    });
    probe.DoModal();
    // 0 means no owner: the probe itself and the notice made before its modal loop.
    EXPECT_EQ(owners, (std::map<int, int>{{900, 0}, {901, 0}, {902, 900}, {903, 901}, {904, 900}}));
    // The ownerless notice went away with the probe's window.
    EXPECT_FALSE(during.IsWindowVisible());
    std::vector<int> left;
    for (const DialogSnapshot& shot : Robot::Snapshot()) left.push_back(shot.templateId);
    // Of the four notices, the one made before the loop and the one with an explicit owner outlive
    // the probe.
    EXPECT_EQ(left, (std::vector<int>{901, 903}));
    EXPECT_TRUE(robot.Problems().empty());
}

TEST(Dialog, MultiLineEditShowsItsEndAfterTheCaretWasPlacedThere) {
    Robot robot;
    Probe probe;
    std::string text;
    // Twenty-six CRLF-ended lines, far more than the 40-unit-high log shows at once, so its end is
    // visible only after scrolling.
    for (int i = 1; i <= 26; ++i) text += "第" + std::to_string(i) + "行\r\n";
    probe.init = [&](Probe& p) {
        p.SetItemText(kLog, text);
        // Equal start and end give an empty selection, the caret, after the last character of the
        // text.
        p.SetEditSelection(kLog, static_cast<int>(text.size()), static_cast<int>(text.size()));
        p.ScrollCaretIntoView(kLog);
    };
    robot.OnDialog(900, [&](RobotDialog& d) {
        EXPECT_TRUE(d.IsEditEndVisible(kLog));
        EXPECT_EQ(probe.EditCaret(kLog), static_cast<int>(text.size()));
        EXPECT_EQ(d.Text(kLog), text);
        d.PressEscape();
    });
    EXPECT_EQ(probe.DoModal(), IDCANCEL);
}

// No step is registered for 900, so the robot cancels the dialog itself and records one problem
// naming the template id.
TEST(Robot, CancelsDialogsItHasNoStepForAndSaysSo) {
    Robot robot;
    Probe probe;
    EXPECT_EQ(probe.DoModal(), IDCANCEL);
    EXPECT_EQ(robot.Problems(), std::vector<std::string>{"unexpected dialog 900"});
}

}  // namespace

namespace {

TEST(Dialog, WebPageControlNavigatesToTheGivenAddress) {
    using namespace ui::framework;
    Robot robot;
    DialogTemplate t;
    t.id = 902;
    t.caption = "信息展示";
    t.width = 200;
    t.height = 120;
    t.controls = {
        {300, ControlKind::WebBrowser, "", 7, 7, 186, 106}, HiddenOkButton(), HiddenCancelButton()};
    Dialog page(t);
    robot.OnDialog(902, [](RobotDialog& d) {
        // WebUrl reads back the address the control was last sent to.
        d.dialog().Navigate(300, "http://127.0.0.1:9/api/exhibition.php?qun_id=12");
        EXPECT_EQ(d.WebUrl(300), "http://127.0.0.1:9/api/exhibition.php?qun_id=12");
        d.PressEscape();
    });
    EXPECT_EQ(page.DoModal(), IDCANCEL);
}

}  // namespace

namespace {

TEST(Pickers, AnswerFromTheScriptAndCancelGivesNothing) {
    using namespace ui::framework;
    Robot robot;
    // Answers go to the pickers in call order: the path to the file chooser, and nullopt to the
    // folder chooser, which then gives nothing as a cancel would.
    robot.AnswerPickers({std::string("Z:\\PTC\\parametric.exe"), std::nullopt});
    EXPECT_EQ(ChooseFileToOpen("应用程序(*.exe)|*.exe|", ".exe", "parametric.exe"),
              "Z:\\PTC\\parametric.exe");
    EXPECT_EQ(ChooseFolder("请选择插件安装位置文件夹"), std::nullopt);
    // The robot records each picker's first argument: the filter of the file chooser and the title
    // of the folder chooser.
    EXPECT_EQ(robot.Pickers(),
              (std::vector<std::string>{"应用程序(*.exe)|*.exe|", "请选择插件安装位置文件夹"}));
    EXPECT_TRUE(robot.Problems().empty());
}

// The system's own texts in the real choosers (buttons and labels) are
// Chinese too: every one of them, whichever system draws the chooser.
TEST(Pickers, RealChoosersSpeakChinese) {
    using namespace ui::framework;
    Robot robot;
    // The real choosers are shown and their texts recorded, one list per chooser.
    robot.UseRealPickers(true);
    EXPECT_EQ(ChooseFileToOpen("应用程序(*.exe)|*.exe|", ".exe", "parametric.exe"), std::nullopt);
    EXPECT_EQ(ChooseFolder("请选择插件安装位置文件夹"), std::nullopt);
    ASSERT_EQ(robot.RealPickerTexts().size(), 2u);
    for (const std::vector<std::string>& texts : robot.RealPickerTexts()) {
        EXPECT_THAT(texts, testing::Contains("取消"));
        // c & 0x80 finds a byte with the high bit set, which every multi-byte character has, so a
        // text of plain ASCII fails.
        for (const std::string& text : texts)
            EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](char c) { return c & 0x80; }))
                << text;
    }
    EXPECT_TRUE(robot.Problems().empty());
}

}  // namespace

namespace {

TEST(MessageBoxes, RealBoxesCarryTheIconAndChineseButtonsAndAnswerAsClicked) {
    using namespace ui::framework;
    Robot robot;
    robot.UseRealMessageBoxes(true);
    // Yes answers the first question and No the second; ShowMessage takes no answer.
    robot.AnswerQuestions({MessageAnswer::Yes, MessageAnswer::No});
    support::ShowMessage("设置成功");
    EXPECT_TRUE(support::AskYesNo("插件“测量”已经存在。\r\n是否覆盖？"));
    EXPECT_FALSE(support::AskYesNo("确定要删除吗？"));
    ASSERT_EQ(robot.Messages().size(), 3u);
    EXPECT_EQ(robot.Messages()[0].icon, "warning");
    EXPECT_EQ(robot.Messages()[0].buttons, std::vector<std::string>{"确定"});
    EXPECT_EQ(robot.Messages()[1].icon, "question");
    // Question boxes carry Yes and No buttons whose texts mark their access keys with &.
    EXPECT_EQ(robot.Messages()[1].buttons, (std::vector<std::string>{"是(&Y)", "否(&N)"}));
    EXPECT_TRUE(robot.Problems().empty());
}

// A box whose text is short is still wide enough for its caption, which the
// title bar would otherwise cut to "…".
TEST(MessageBoxes, ANarrowBoxIsWideEnoughForItsCaption) {
    using namespace ui::framework;
    Robot robot;
    robot.UseRealMessageBoxes(true);
    support::ShowMessage("暂无信息");
    ASSERT_EQ(robot.Messages().size(), 1u);
    const MessageRecord& box = robot.Messages()[0];
    EXPECT_EQ(box.caption, "qvx");
    EXPECT_GT(box.captionWidth, 0);
    // captionWidth is the width the caption needs, so a box at least that wide shows it without
    // cutting.
    EXPECT_GE(box.width, box.captionWidth);
    EXPECT_TRUE(robot.Problems().empty());
}

}  // namespace
