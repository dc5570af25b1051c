#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/message_box.h"
#include "ui/framework/automation.h"
#include "ui/framework/dialog.h"

// The test robot: in the test's own process it watches the windows, acts on the
// open dialog by control id as a user would (typing, clicking, choosing rows
// and menu commands), answers message boxes from a script and records what the
// user would have seen. Whole user flows become ordinary tests:
//
//   Robot robot;
//   robot.OnDialog(3002, [](RobotDialog& d) { d.Type(3004, "kw"); d.Click(3009); d.CloseBox(); });
//   robot.AnswerQuestions({support::MessageAnswer::Yes});
//   RunTheProgram();
//   EXPECT_EQ(robot.MessageTexts(), ...);
//
// Everything runs on the user-interface thread: a dialog's step runs inside its
// modal loop, and a click that opens another dialog returns when that one has
// closed (its own step having run).
namespace ui::framework {

class RobotDialog;

// What a window looked like at a moment.
struct DialogSnapshot {
    int templateId = 0;
    int ownerTemplateId = 0;  // the dialog whose window owns it; 0 for none
    bool visible = false;
    bool painted = false;
    std::string caption;
    std::vector<std::string> texts;  // the texts of its visible controls, in template order
};

struct MessageRecord {
    std::string text;
    support::MessageKind kind = support::MessageKind::Warning;
    support::MessageAnswer answer = support::MessageAnswer::Ok;
    std::vector<int> visibleDialogs;  // template ids of the dialogs on screen meanwhile
    // With real message boxes: the box's icon ("warning", "question") and
    // buttons, its caption, its width and the width its caption needs in a
    // title bar (in pixels).
    std::string icon;
    std::vector<std::string> buttons;
    std::string caption;
    int width = 0;
    int captionWidth = 0;
};

struct MenuRecord {
    int ownerTemplateId = 0;
    std::vector<MenuItem> items;
    int screenX = 0, screenY = 0;
    int chosen = 0;
};

class Robot : public Automation {
  public:
    using Step = std::function<void(RobotDialog&)>;

    Robot();
    ~Robot() override;
    Robot(const Robot&) = delete;
    Robot& operator=(const Robot&) = delete;

    // The next opening of a modal dialog with this template runs `step`. Steps
    // for the same template run in the order given. A dialog without a step is
    // a problem and is cancelled; a step that leaves its dialog open is a
    // problem too, and the dialog is cancelled after it.
    void OnDialog(int templateId, Step step);
    // Answers for the next questions (Yes/No boxes), in order. An unscripted
    // question is a problem and is answered No. Warnings are answered OK.
    void AnswerQuestions(std::vector<support::MessageAnswer> answers);
    // Shows the real message boxes and answers them by clicking their buttons,
    // recording icon and button texts (otherwise boxes are answered unseen).
    void UseRealMessageBoxes(bool real) { realMessageBoxes_ = real; }
    // The command to choose from the next popup menu; 0 dismisses it. An
    // unscripted menu is dismissed.
    void ChooseMenuCommand(int command);
    // What the next file or folder choosers answer, in order (nothing: the
    // user cancels). An unscripted chooser is a problem and is cancelled.
    void AnswerPickers(std::vector<std::optional<std::string>> answers);
    // Shows the real file and folder choosers, records the texts of their
    // buttons and labels, and cancels them (otherwise they are answered
    // unseen, from AnswerPickers).
    void UseRealPickers(bool real) { realPickers_ = real; }
    // Saves a screenshot of the next popup menu, shown for real, to `pngPath`.
    void ScreenshotNextMenu(std::string pngPath);

    const std::vector<MessageRecord>& Messages() const { return messages_; }
    std::vector<std::string> MessageTexts() const;
    const std::vector<MenuRecord>& Menus() const { return menus_; }
    const std::vector<std::string>& OpenedUrls() const { return urls_; }
    // The filters and titles of the choosers shown, in order.
    const std::vector<std::string>& Pickers() const { return pickers_; }
    // The texts of the visible buttons and labels of each real chooser shown.
    const std::vector<std::vector<std::string>>& RealPickerTexts() const {
        return realPickerTexts_;
    }
    // Template ids of the modal dialogs in the order they were shown.
    const std::vector<int>& ShownDialogs() const { return shown_; }
    // The windows on screen each time the user-interface thread handled
    // messages during a busy operation.
    const std::vector<std::vector<DialogSnapshot>>& BusySnapshots() const { return busy_; }
    // Everything that went against the script.
    const std::vector<std::string>& Problems() const { return problems_; }
    void AddProblem(std::string problem) { problems_.push_back(std::move(problem)); }

    // The framework's dialogs that exist now.
    static std::vector<DialogSnapshot> Snapshot();

    // Automation
    void DialogShown(Dialog& dialog) override;
    void DialogClosed(Dialog& dialog) override;
    std::optional<support::MessageAnswer> MessageBox(const std::string& text,
                                                     support::MessageKind kind) override;
    int PopupMenu(Dialog& owner, const MenuPopup& popup, int screenX, int screenY) override;
    void OpenInBrowser(const std::string& url) override;
    void WhileBusy() override;
    PickerAnswer ChooseFile(const std::string& filter, const std::string& initialName) override;
    PickerAnswer ChooseFolder(const std::string& title) override;
    void ControlProblem(const std::string& problem) override;

  private:
    void RunStep(Dialog* dialog, Step step);
    PickerAnswer AnswerPicker(const std::string& what);

    Automation* previous_ = nullptr;
    std::map<int, std::deque<Step>> steps_;
    std::deque<support::MessageAnswer> answers_;
    std::deque<int> menuChoices_;
    std::deque<std::optional<std::string>> pickerAnswers_;
    std::vector<std::string> pickers_;
    std::string menuScreenshot_;
    bool realMessageBoxes_ = false;
    bool realPickers_ = false;
    std::vector<std::vector<std::string>> realPickerTexts_;
    std::vector<MessageRecord> messages_;
    std::vector<MenuRecord> menus_;
    std::vector<std::string> urls_;
    std::vector<int> shown_;
    std::vector<std::vector<DialogSnapshot>> busy_;
    std::vector<std::string> problems_;
};

// The open dialog, as the robot's hands and eyes.
class RobotDialog {
  public:
    RobotDialog(Dialog& dialog, Robot& robot) : dialog_(dialog), robot_(robot) {}

    Dialog& dialog() { return dialog_; }
    Robot& robot() { return robot_; }
    int TemplateId() const { return dialog_.TemplateId(); }
    std::string Caption() const { return dialog_.GetWindowText(); }
    std::string Text(int id) const { return dialog_.GetItemText(id); }
    bool IsVisible(int id) const;
    bool IsEnabled(int id) const;

    // Replaces the text of an edit or a combo's edit field by typing.
    void Type(int id, std::string_view text);
    // Clicks a visible, enabled button, radio button, check box or link.
    void Click(int id);
    void PressEnter();
    void PressEscape();
    void CloseBox();
    // Waits, handling messages, until the dialog has ended by itself.
    bool WaitUntilClosed();
    // Waits, handling messages, until `condition` holds (a worker has shown
    // something); false, and a problem, when it still fails after a minute.
    bool WaitFor(const std::function<bool()>& condition, const std::string& what);

    // List views.
    int RowCount(int listId) const { return dialog_.ListRowCount(listId); }
    std::string Cell(int listId, int row, int column) const;
    int ColumnCount(int listId) const;
    std::string ColumnHeading(int listId, int column) const;
    Align ColumnAlign(int listId, int column) const;
    int ColumnWidth(int listId, int column) const;
    bool HasGridLines(int listId) const;
    bool IsSingleSelection(int listId) const;
    void ChooseRow(int listId, int row);
    void RightClickRow(int listId, int row);
    void RightClickBelowRows(int listId);

    // Combos and tabs, as the user picks them.
    void ChooseComboItem(int id, int index);
    void ChooseTab(int id, int index);

    std::string WebUrl(int id) const { return dialog_.WebUrl(id); }
    std::string LinkUrl(int id) const { return dialog_.LinkUrl(id); }
    std::string Tooltip(int id) const;
    // True when the end of a multi-line edit's text is inside its visible area.
    bool IsEditEndVisible(int id) const;
    // True when a multi-line edit keeps long lines on one row and scrolls
    // sideways to them.
    bool ScrollsSideways(int id) const;
    int DotsPerInch() const;
    // What is cut or covered in the window as shown (see robot_backend.h); empty
    // when every text fits and no controls overlap.
    std::vector<std::string> LayoutProblems() const;

    // Saves what is on the screen (or the window alone, without a real
    // screen) as a PNG file.
    bool SaveScreenshot(const std::string& pngPath) const;

  private:
    Dialog& dialog_;
    Robot& robot_;
};

}  // namespace ui::framework
