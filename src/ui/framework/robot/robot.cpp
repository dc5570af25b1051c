/*
 * Implements the test robot as an Automation hook: the constructor installs it in place of the
 * previous hook, and the destructor puts that hook back. Scripts queued beforehand are consumed
 * front first as the framework reports dialogs, message boxes, menus and choosers. These scripts
 * are per-template steps, question answers, menu commands and picker answers. Anything against the
 * script is appended to problems_ instead of failing at once. A shown dialog's step is posted to
 * the user-interface thread and runs inside that dialog's modal loop. It acts through a
 * RobotDialog, which checks each target control against the template and the backend before
 * driving the backend's hands.
 */
#include "ui/framework/robot/robot.h"

#include <algorithm>

#include "platform/ticks.h"
#include "ui/framework/dialog_impl.h"
#include "ui/framework/robot_backend.h"
#include "ui/framework/ui_thread.h"

namespace ui::framework {
namespace {

// Linear search of the live dialogs. A posted step holds a raw Dialog pointer that may outlive its
// dialog, so it must pass this check before the pointer is dereferenced.
bool IsAlive(Dialog* dialog) {
    const auto& live = LiveDialogs();
    return std::find(live.begin(), live.end(), dialog) != live.end();
}

// True only while the dialog exists, is inside its modal loop, has not ended, and no quit is
// pending. The robot checks this before acting and before cancelling, so it never touches a
// finished dialog.
bool IsRunningModal(Dialog* dialog) {
    return IsAlive(dialog) && dialog->impl().inModalLoop && !dialog->impl().ended &&
           !IsQuitPending();
}

}  // namespace

// ---- Robot ------------------------------------------------------------------------

Robot::Robot() {
    Initialize();
    // The hook that was in place is kept so that the destructor can restore it. Nested robots
    // therefore have to be destroyed in reverse order of creation.
    previous_ = SetAutomation(this);
}

Robot::~Robot() { SetAutomation(previous_); }

// Steps queue per template: a second OnDialog for template 3002 serves the second opening of 3002.
void Robot::OnDialog(int templateId, Step step) { steps_[templateId].push_back(std::move(step)); }

// Appended behind any answers still pending, so answers given earlier are used first.
void Robot::AnswerQuestions(std::vector<support::MessageAnswer> answers) {
    answers_.insert(answers_.end(), answers.begin(), answers.end());
}

void Robot::ChooseMenuCommand(int command) { menuChoices_.push_back(command); }

// Only one path is pending; a second call before the next menu replaces the first.
void Robot::ScreenshotNextMenu(std::string pngPath) { menuScreenshot_ = std::move(pngPath); }

std::vector<std::string> Robot::MessageTexts() const {
    std::vector<std::string> texts;
    for (const MessageRecord& m : messages_) texts.push_back(m.text);
    return texts;
}

namespace {

// Pairs template controls with the backend's looks by index and stops at the shorter list. Hidden
// controls and pictures are skipped. Other controls count only when they are static labels or have
// a positive id, so a check box with IDC_STATIC is left out. The caller must ensure the window
// exists.
DialogSnapshot SnapshotOf(Dialog& dialog) {
    const Dialog::Impl& d = dialog.impl();
    DialogSnapshot shot;
    shot.templateId = dialog.TemplateId();
    shot.ownerTemplateId = d.ownerDialog ? d.ownerDialog->TemplateId() : 0;
    shot.visible = backend::IsDialogWindowVisible(*d.window);
    shot.painted = d.painted;
    shot.caption = backend::Caption(*d.window);
    const std::vector<ControlTemplate>& controls = dialog.Template().controls;
    const std::vector<backend::ControlLook> looks = backend::LookAtControls(*d.window);
    for (size_t i = 0; i < controls.size() && i < looks.size(); ++i) {
        const ControlTemplate& control = controls[i];
        if (!looks[i].shown || control.kind == ControlKind::Picture) continue;
        if (control.kind == ControlKind::Static || control.id > 0)
            shot.texts.push_back(looks[i].text);
    }
    return shot;
}

}  // namespace

// Static: reads the framework's live dialogs, not robot state, and skips any dialog whose window
// does not exist yet.
std::vector<DialogSnapshot> Robot::Snapshot() {
    std::vector<DialogSnapshot> result;
    for (Dialog* dialog : LiveDialogs())
        if (dialog->impl().window) result.push_back(SnapshotOf(*dialog));
    return result;
}

void Robot::DialogShown(Dialog& dialog) {
    // Every modal showing is recorded, scripted or not.
    shown_.push_back(dialog.TemplateId());
    Step step;
    // With no step queued, `step` stays empty. RunStep then reports the dialog as unexpected and
    // cancels it.
    if (auto it = steps_.find(dialog.TemplateId()); it != steps_.end() && !it->second.empty()) {
        step = std::move(it->second.front());
        it->second.pop_front();
    }
    // The step runs inside the dialog's modal loop.
    Dialog* target = &dialog;
    // Posting defers the step until the modal loop is handling messages. The dialog may be gone by
    // then, which RunStep checks.
    PostToUi([this, target, step = std::move(step)] { RunStep(target, step); });
}

void Robot::RunStep(Dialog* dialog, Step step) {
    // The dialog may have ended, or a quit may have begun, between posting and running.
    if (!IsRunningModal(dialog)) return;
    const int id = dialog->TemplateId();
    // An unscripted dialog, for example template 3002, adds "unexpected dialog 3002" and is ended
    // with IDCANCEL so the program can go on.
    if (!step) {
        problems_.push_back("unexpected dialog " + std::to_string(id));
        dialog->EndDialog(IDCANCEL);
        return;
    }
    // The user meets the modal dialog active, with the focus in it.
    backend::WaitUntilActive(*dialog->impl().window);
    // Checked again because the dialog may have ended while the robot waited for it to become
    // active.
    if (!IsRunningModal(dialog)) return;
    // The hands exist only for the duration of the step and refer to the dialog and this robot.
    RobotDialog hands(*dialog, *this);
    step(hands);
    // Any dialog opened by a click in the step has returned by now. A dialog that is still running
    // was left open by its own step, so it is cancelled to let the flow continue.
    if (IsRunningModal(dialog)) {
        problems_.push_back("dialog " + std::to_string(id) + " left open by its step");
        dialog->EndDialog(IDCANCEL);
    }
}

void Robot::DialogClosed(Dialog&) {}

// Questions consume the next scripted answer or fall back to No with a problem. Other kinds keep
// the record's default answer, Ok. Without real boxes, the answer is returned directly. With real
// boxes, nothing is returned and the backend clicks the answer on the shown box.
std::optional<support::MessageAnswer> Robot::MessageBox(const std::string& text,
                                                        support::MessageKind kind) {
    MessageRecord record;
    record.text = text;
    record.kind = kind;
    // Taken at the moment the message arises, so the record lists the template ids of the dialogs
    // visible behind it.
    for (const DialogSnapshot& shot : Snapshot())
        if (shot.visible) record.visibleDialogs.push_back(shot.templateId);
    if (kind == support::MessageKind::Question) {
        if (answers_.empty()) {
            problems_.push_back("unscripted question: " + text);
            record.answer = support::MessageAnswer::No;
        } else {
            record.answer = answers_.front();
            answers_.pop_front();
        }
    }
    messages_.push_back(record);
    if (!realMessageBoxes_) return record.answer;
    // An index rather than a reference, because messages_ may grow and reallocate before the
    // callback runs.
    const size_t index = messages_.size() - 1;
    backend::AnswerNextMessageBox(record.answer, [this, index](const backend::SeenMessageBox& box) {
        if (!box.found) {
            problems_.push_back("no message box on screen");
            return;
        }
        MessageRecord& seen = messages_[index];
        seen.icon = box.icon;
        seen.buttons = box.buttons;
        seen.caption = box.caption;
        seen.width = box.width;
        seen.captionWidth = box.captionWidth;
        // For example, a scripted Yes meeting a box that offers only OK.
        if (!box.answered) problems_.push_back("the message box has no button for the answer");
    });
    return std::nullopt;
}

// Records the owner, items and position of each popup. Returns the next scripted command, or 0
// when none is queued, which dismisses the menu and is logged as a problem.
int Robot::PopupMenu(Dialog& owner, const MenuPopup& popup, int screenX, int screenY) {
    MenuRecord record;
    record.ownerTemplateId = owner.TemplateId();
    record.items = popup.items;
    record.screenX = screenX;
    record.screenY = screenY;
    // The screenshot is taken only when the owner's window exists; otherwise the path stays
    // pending for a later menu.
    if (!menuScreenshot_.empty() && owner.impl().window) {
        backend::SaveMenuScreenshot(*owner.impl().window, popup, screenX, screenY, menuScreenshot_);
        menuScreenshot_.clear();
    }
    if (menuChoices_.empty()) {
        problems_.push_back("unscripted menu");
    } else {
        record.chosen = menuChoices_.front();
        menuChoices_.pop_front();
    }
    menus_.push_back(record);
    return record.chosen;
}

void Robot::OpenInBrowser(const std::string& url) { urls_.push_back(url); }

// Each busy notification appends a full snapshot of all live dialogs.
void Robot::WhileBusy() { busy_.push_back(Snapshot()); }

void Robot::ControlProblem(const std::string& problem) { AddProblem(problem); }

void Robot::AnswerPickers(std::vector<std::optional<std::string>> answers) {
    pickerAnswers_.insert(pickerAnswers_.end(), answers.begin(), answers.end());
}

// Every chooser's filter or title is logged first. With real pickers, the backend later reads and
// cancels the shown chooser and records its texts, and the answer carries no path. An unscripted
// chooser returns a default PickerAnswer. A scripted std::nullopt means the user cancels.
PickerAnswer Robot::AnswerPicker(const std::string& what) {
    pickers_.push_back(what);
    if (realPickers_) {
        backend::CancelNextChooser([this](const std::optional<std::vector<std::string>>& texts) {
            if (texts) {
                realPickerTexts_.push_back(*texts);
            } else {
                problems_.push_back("no chooser on screen");
            }
        });
        return {std::nullopt, true};
    }
    if (pickerAnswers_.empty()) {
        problems_.push_back("unscripted chooser: " + what);
        return {};
    }
    PickerAnswer answer{pickerAnswers_.front()};
    pickerAnswers_.pop_front();
    return answer;
}

// The initial name is not used; only the filter is recorded.
PickerAnswer Robot::ChooseFile(const std::string& filter, const std::string&) {
    return AnswerPicker(filter);
}

PickerAnswer Robot::ChooseFolder(const std::string& title) { return AnswerPicker(title); }

// ---- RobotDialog ----------------------------------------------------------------------

namespace {

// The backend window of a dialog whose control `id` is one of `kinds` and is
// on screen and enabled, as the user needs it to act on it; otherwise nullptr.
backend::Window* Reachable(Dialog& dialog, int id, KindSet kinds) {
    const Dialog::Impl& d = dialog.impl();
    const ControlTemplate* control = d.Find(id);
    // Unknown ids and controls of the wrong kind are rejected before the backend is asked
    // anything.
    if (!d.window || !control || !IsOneOf(control->kind, kinds)) return nullptr;
    backend::Window& window = *d.window;
    // All three must hold: the dialog visible, and the item both shown and enabled.
    if (!backend::IsDialogWindowVisible(window) || !backend::IsItemShown(window, id) ||
        !backend::IsItemEnabled(window, id))
        return nullptr;
    return &window;
}

// The window of list `listId` when the list has `column` (or `row`);
// otherwise nullptr, and a problem told.
backend::Window* ListWithColumn(Dialog& dialog, int listId, int column, const char* operation) {
    const Dialog::Impl& d = dialog.impl();
    // The operators short-circuit, so the column count is fetched only after Expect has accepted
    // the list.
    if (!d.Expect(listId, Kinds::List, operation) ||
        !d.ExpectIndex(listId, operation, "column", column,
                       backend::ListColumnCount(*d.window, listId)))
        return nullptr;
    return d.window.get();
}

backend::Window* ListWithRow(Dialog& dialog, int listId, int row, const char* operation) {
    const Dialog::Impl& d = dialog.impl();
    // The row count is fetched only after Expect has accepted the list.
    if (!d.Expect(listId, Kinds::List, operation) ||
        !d.ExpectIndex(listId, operation, "row", row, backend::ListRowCount(*d.window, listId)))
        return nullptr;
    return d.window.get();
}

}  // namespace

bool RobotDialog::IsVisible(int id) const {
    const Dialog::Impl& d = dialog_.impl();
    // A shown control inside a hidden dialog reads false.
    return d.Expect(id, Kinds::Any, "IsVisible") && backend::IsDialogWindowVisible(*d.window) &&
           backend::IsItemShown(*d.window, id);
}

bool RobotDialog::IsEnabled(int id) const {
    const Dialog::Impl& d = dialog_.impl();
    // Unlike IsVisible, this does not look at whether the dialog is visible.
    return d.Expect(id, Kinds::Any, "IsEnabled") && backend::IsItemEnabled(*d.window, id);
}

void RobotDialog::Type(int id, std::string_view text) {
    backend::Window* window = Reachable(dialog_, id, Kinds::Typing);
    // A control that cannot be reached is logged as a problem naming its id; nothing is typed.
    if (!window) {
        robot_.AddProblem("cannot type into control " + std::to_string(id));
        return;
    }
    backend::TypeInto(*window, id, text);
}

void RobotDialog::Click(int id) {
    backend::Window* window = Reachable(dialog_, id, Kinds::Clickable);
    if (!window) {
        robot_.AddProblem("cannot click control " + std::to_string(id));
        return;
    }
    backend::ClickItem(*window, id);
}

void RobotDialog::PressEnter() {
    // Without a window the key press is dropped silently, with no problem recorded.
    if (dialog_.impl().window) backend::PressKey(*dialog_.impl().window, Key::Enter);
}

void RobotDialog::PressEscape() {
    if (dialog_.impl().window) backend::PressKey(*dialog_.impl().window, Key::Escape);
}

void RobotDialog::CloseBox() {
    if (dialog_.impl().window) backend::ClickCloseBox(*dialog_.impl().window);
}

bool RobotDialog::WaitUntilClosed() {
    // A dialog a worker should end, still open after a minute, is reported
    // instead of waited for forever.
    return WaitFor([this] { return !IsRunningModal(&dialog_); },
                   "dialog " + std::to_string(TemplateId()) + " did not close");
}

bool RobotDialog::WaitFor(const std::function<bool()>& condition, const std::string& what) {
    // Polls the condition, handling messages for 50 ms between checks so that other work on the
    // thread proceeds. After more than 60000 ms it gives up with a problem.
    const std::uint64_t start = platform::ticks::Milliseconds();
    while (!condition()) {
        if (platform::ticks::Milliseconds() - start > 60000) {
            robot_.AddProblem("waited in vain: " + what);
            return false;
        }
        backend::PumpMessages(50);
    }
    return true;
}

std::string RobotDialog::Cell(int listId, int row, int column) const {
    // Delegates to Dialog::ListCell, without this class's own kind or index checks.
    return dialog_.ListCell(listId, row, column);
}

int RobotDialog::ColumnCount(int listId) const {
    const Dialog::Impl& d = dialog_.impl();
    // A rejected list reads 0, the same as a list with no columns.
    return d.Expect(listId, Kinds::List, "ColumnCount")
               ? backend::ListColumnCount(*d.window, listId)
               : 0;
}

std::string RobotDialog::ColumnHeading(int listId, int column) const {
    const backend::Window* list = ListWithColumn(dialog_, listId, column, "ColumnHeading");
    return list ? backend::LookAtColumn(*list, listId, column).heading : std::string();
}

Align RobotDialog::ColumnAlign(int listId, int column) const {
    const backend::Window* list = ListWithColumn(dialog_, listId, column, "ColumnAlign");
    return list ? backend::LookAtColumn(*list, listId, column).align : Align::Left;
}

int RobotDialog::ColumnWidth(int listId, int column) const {
    const backend::Window* list = ListWithColumn(dialog_, listId, column, "ColumnWidth");
    return list ? backend::LookAtColumn(*list, listId, column).width : 0;
}

bool RobotDialog::HasGridLines(int listId) const {
    const Dialog::Impl& d = dialog_.impl();
    return d.Expect(listId, Kinds::List, "HasGridLines") &&
           (backend::ListStylesOf(*d.window, listId) & ListStyle::GridLines);
}

bool RobotDialog::IsSingleSelection(int listId) const {
    const Dialog::Impl& d = dialog_.impl();
    // Both bits must be set; single selection without full-row select reads false.
    const unsigned single = ListStyle::SingleSelection | ListStyle::FullRowSelect;
    return d.Expect(listId, Kinds::List, "IsSingleSelection") &&
           (backend::ListStylesOf(*d.window, listId) & single) == single;
}

void RobotDialog::ChooseRow(int listId, int row) {
    if (backend::Window* list = ListWithRow(dialog_, listId, row, "ChooseRow"))
        backend::ClickRow(*list, listId, row);
}

void RobotDialog::RightClickRow(int listId, int row) {
    if (backend::Window* list = ListWithRow(dialog_, listId, row, "RightClickRow"))
        backend::RightClickRow(*list, listId, row);
}

// No row check: row -1 tells the backend to right-click below the last row.
void RobotDialog::RightClickBelowRows(int listId) {
    const Dialog::Impl& d = dialog_.impl();
    if (d.Expect(listId, Kinds::List, "RightClickBelowRows"))
        backend::RightClickRow(*d.window, listId, -1);
}

void RobotDialog::ChooseComboItem(int id, int index) {
    const Dialog::Impl& d = dialog_.impl();
    // The index is checked against the combo's item count before the backend picks the item.
    if (d.Expect(id, Kinds::Combo, "ChooseComboItem") &&
        d.ExpectIndex(id, "ChooseComboItem", "item", index, backend::ComboCount(*d.window, id)))
        backend::ChooseComboItem(*d.window, id, index);
}

void RobotDialog::ChooseTab(int id, int index) {
    const Dialog::Impl& d = dialog_.impl();
    if (d.Expect(id, Kinds::Tab, "ChooseTab") &&
        d.ExpectIndex(id, "ChooseTab", "tab", index, backend::TabCount(*d.window, id)))
        backend::ChooseTab(*d.window, id, index);
}

std::string RobotDialog::Tooltip(int id) const {
    const Dialog::Impl& d = dialog_.impl();
    return d.Expect(id, Kinds::Any, "Tooltip") ? backend::TooltipOf(*d.window, id) : std::string();
}

bool RobotDialog::IsEditEndVisible(int id) const {
    const Dialog::Impl& d = dialog_.impl();
    return d.Expect(id, Kinds::Edit, "IsEditEndVisible") &&
           backend::IsEditEndVisible(*d.window, id);
}

bool RobotDialog::ScrollsSideways(int id) const {
    const Dialog::Impl& d = dialog_.impl();
    return d.Expect(id, Kinds::Edit, "ScrollsSideways") && backend::ScrollsSideways(*d.window, id);
}

int RobotDialog::DotsPerInch() const {
    const Dialog::Impl& d = dialog_.impl();
    // 0 when the window is not open.
    return d.window ? backend::DotsPerInch(*d.window) : 0;
}

std::vector<std::string> RobotDialog::LayoutProblems() const {
    const Dialog::Impl& d = dialog_.impl();
    // A missing window is reported as a problem line, so that an empty result still means
    // everything fits.
    if (!d.window) return {"the window is not open"};
    return backend::LayoutProblems(*d.window);
}

bool RobotDialog::SaveScreenshot(const std::string& pngPath) const {
    const Dialog::Impl& d = dialog_.impl();
    // False when the window is not open or the backend fails to save the image.
    return d.window && backend::SaveScreenshot(*d.window, pngPath);
}

}  // namespace ui::framework
