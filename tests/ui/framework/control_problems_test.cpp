// A wrong control id, row, column, combo item or tab given to a dialog's
// accessors or to the robot is a problem of the test, never ignored silently.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/framework/dialog.h"
#include "ui/framework/robot/robot.h"

namespace {

using namespace ui::framework;

// Ids of the small template, each naming a control of a different kind, so the misuse table can
// also aim a call at a control of the wrong kind, such as a list call on kEdit.
constexpr int kEdit = 100, kList = 101, kCombo = 102, kTabs = 103, kProgress = 104, kButton = 105;
// No control of SmallTemplate has this id; the first test expects it in the first reported
// problem.
constexpr int kMissing = 999;

// Both tests register their robot step under template id 910, so changing it means changing their
// OnDialog calls too.
DialogTemplate SmallTemplate() {
    DialogTemplate t;
    t.id = 910;
    t.caption = "小窗口";
    t.width = 200;
    t.height = 120;
    t.controls = {
        {kEdit, ControlKind::Edit, "", 7, 7, 100, 14},
        {kList, ControlKind::ListView, "", 7, 25, 180, 50},
        {kCombo, ControlKind::ComboList, "", 7, 80, 60, 60},
        {kTabs, ControlKind::Tab, "", 80, 80, 100, 14},
        {kProgress, ControlKind::Progress, "", 7, 100, 100, 8},
        {kButton, ControlKind::PushButton, "按钮", 120, 100, 50, 14},
        HiddenOkButton(),
        HiddenCancelButton(),
    };
    return t;
}

// Two columns, two rows, two combo items, two tabs.
class Small : public Dialog {
  public:
    Small() : Dialog(SmallTemplate()) {}

  protected:
    // Fills exactly the counts the misuse table steps past: columns 0 and 1, rows 0 and 1, two
    // combo items and two tabs, so index 2 is the first bad index of each.
    bool OnInitDialog() override {
        ListInsertColumn(kList, 0, "序号", Align::Right, 40);
        ListInsertColumn(kList, 1, "名称", Align::Left, 90);
        // Rows get the texts "1" and "2" in column 0; column 1 stays empty until a test writes it.
        for (int row = 0; row < 2; ++row) ListInsertRow(kList, row, std::to_string(row + 1));
        ComboAdd(kCombo, "32");
        ComboAdd(kCombo, "64");
        TabInsert(kTabs, 0, "环境1");
        TabInsert(kTabs, 1, "环境2");
        return true;
    }
};

// One misuse: a label collected when the call goes unreported, and the call, given the dialog for
// accessor calls and the robot's view for robot calls.
struct Misuse {
    const char* what;
    std::function<void(Dialog&, RobotDialog&)> act;
};

// Each entry makes one bad call: an id with no control, an id of the wrong kind, or an index
// outside the counts set in OnInitDialog, including negative ones.
const Misuse kMisuses[] = {
    {"text of a missing control", [](Dialog& w, RobotDialog&) { w.SetItemText(kMissing, "x"); }},
    {"reading a missing control", [](Dialog& w, RobotDialog&) { w.GetItemText(kMissing); }},
    {"showing a missing control", [](Dialog& w, RobotDialog&) { w.ShowItem(kMissing, true); }},
    {"bar of a missing control", [](Dialog& w, RobotDialog&) { w.ProgressSetPos(kMissing, 5); }},
    {"list call on an edit", [](Dialog& w, RobotDialog&) { w.ListSetCell(kEdit, 0, 0, "x"); }},
    {"cell below the rows", [](Dialog& w, RobotDialog&) { w.ListSetCell(kList, 2, 0, "x"); }},
    {"cell past the columns", [](Dialog& w, RobotDialog&) { w.ListSetCell(kList, 0, 2, "x"); }},
    {"reading a cell below", [](Dialog& w, RobotDialog&) { w.ListCell(kList, -3, 0); }},
    {"selecting a row below", [](Dialog& w, RobotDialog&) { w.ListSelectRow(kList, 2); }},
    {"selecting a combo item", [](Dialog& w, RobotDialog&) { w.ComboSelect(kCombo, 2); }},
    {"text of a combo item", [](Dialog& w, RobotDialog&) { w.ComboItemText(kCombo, 5); }},
    {"selecting a tab", [](Dialog& w, RobotDialog&) { w.TabSelect(kTabs, 2); }},
    {"text of a tab", [](Dialog& w, RobotDialog&) { w.TabText(kTabs, 3); }},
    {"renaming a tab", [](Dialog& w, RobotDialog&) { w.TabSetText(kTabs, -2, "x"); }},
    {"deleting a tab", [](Dialog& w, RobotDialog&) { w.TabDelete(kTabs, 2); }},
    {"robot clicks a missing id", [](Dialog&, RobotDialog& d) { d.Click(kMissing); }},
    {"robot reads a missing id", [](Dialog&, RobotDialog& d) { d.Text(kMissing); }},
    {"robot asks if missing is visible", [](Dialog&, RobotDialog& d) { d.IsVisible(kMissing); }},
    {"robot chooses a row below", [](Dialog&, RobotDialog& d) { d.ChooseRow(kList, 2); }},
    {"robot right-clicks a row below", [](Dialog&, RobotDialog& d) { d.RightClickRow(kList, 7); }},
    {"robot reads a cell past", [](Dialog&, RobotDialog& d) { d.Cell(kList, 0, 9); }},
    {"robot reads a heading past", [](Dialog&, RobotDialog& d) { d.ColumnHeading(kList, 2); }},
    {"robot counts rows of an edit", [](Dialog&, RobotDialog& d) { d.RowCount(kEdit); }},
    {"robot chooses a combo item", [](Dialog&, RobotDialog& d) { d.ChooseComboItem(kCombo, 2); }},
    {"robot chooses a tab", [](Dialog&, RobotDialog& d) { d.ChooseTab(kTabs, -1); }},
};

// Each misuse must add exactly one problem: none means it was ignored and two mean a double
// report.
TEST(ControlProblems, EveryWrongIdRowColumnItemOrTabIsReportedOnce) {
    Robot robot;
    Small window;
    std::vector<std::string> unreported;
    // The step runs while the dialog is modal, so accessor calls meet live controls.
    robot.OnDialog(910, [&](RobotDialog& d) {
        for (const Misuse& misuse : kMisuses) {
            // Comparing counts around each single call stops a missing report from being hidden by
            // a double report elsewhere.
            const size_t before = robot.Problems().size();
            misuse.act(window, d);
            if (robot.Problems().size() != before + 1) unreported.push_back(misuse.what);
        }
        // Ends the dialog so DoModal returns and the checks after it run.
        d.PressEscape();
    });
    window.DoModal();
    // Against an empty vector, a failure prints the labels of every misuse that went unreported.
    EXPECT_EQ(unreported, std::vector<std::string>{});
    // The first problem comes from the first misuse, SetItemText on kMissing, so it must name
    // dialog 910 and control 999.
    ASSERT_FALSE(robot.Problems().empty());
    // The problem names the dialog and the control.
    EXPECT_NE(robot.Problems().front().find("910"), std::string::npos) << robot.Problems().front();
    EXPECT_NE(robot.Problems().front().find("999"), std::string::npos) << robot.Problems().front();
}

// -1 clears a list or combo selection and is no problem, while the robot's ChooseTab with -1 in
// the table is one.
TEST(ControlProblems, RightIdsAndTheNoSelectionIndexAreNoProblem) {
    Robot robot;
    Small window;
    robot.OnDialog(910, [&](RobotDialog& d) {
        // Row 1, column 1 is the last valid cell of the two-by-two list.
        window.ListSetCell(kList, 1, 1, "插件");
        EXPECT_EQ(d.Cell(kList, 1, 1), "插件");
        window.ListSelectRow(kList, -1);
        window.ComboSelect(kCombo, -1);
        // Index 1 is the highest valid index of the two combo items and of the two tabs.
        window.ComboSelect(kCombo, 1);
        window.TabSelect(kTabs, 1);
        EXPECT_EQ(window.TabText(kTabs, 1), "环境2");
        d.ChooseRow(kList, 1);
        d.ChooseComboItem(kCombo, 0);
        d.ChooseTab(kTabs, 0);
        // Small maps no command to this button, yet clicking it must raise no problem.
        d.Click(kButton);
        window.ProgressSetPos(kProgress, 50);
        d.PressEscape();
    });
    window.DoModal();
    // A problem raised by any call above would be listed here.
    EXPECT_EQ(robot.Problems(), std::vector<std::string>{});
}

}  // namespace
