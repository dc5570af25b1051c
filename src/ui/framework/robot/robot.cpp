#include "ui/framework/robot/robot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "ui/framework/dialog_impl.h"
#include "ui/framework/qt_text.h"
#include "ui/framework/title_bar.h"

namespace ui::framework {
namespace {

bool IsAlive(Dialog* dialog) {
    const auto& live = LiveDialogs();
    return std::find(live.begin(), live.end(), dialog) != live.end();
}

int TemplateIdOfWindow(const QWidget* window) {
    for (Dialog* dialog : LiveDialogs())
        if (window && dialog->impl().window == window) return dialog->TemplateId();
    return 0;
}

bool IsRunningModal(Dialog* dialog) {
    return IsAlive(dialog) && dialog->impl().loop && !dialog->impl().ended && !IsQuitPending();
}

QPixmap GrabScreen(QWidget* fallback) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && QGuiApplication::platformName() != "offscreen") {
        QPixmap shot = screen->grabWindow(0);
        if (!shot.isNull()) return shot;
    }
    return fallback ? fallback->grab() : QPixmap();
}

}  // namespace

// ---- Robot ------------------------------------------------------------------------

Robot::Robot() {
    Initialize();
    previous_ = SetAutomation(this);
}

Robot::~Robot() { SetAutomation(previous_); }

void Robot::OnDialog(int templateId, Step step) { steps_[templateId].push_back(std::move(step)); }

void Robot::AnswerQuestions(std::vector<support::MessageAnswer> answers) {
    answers_.insert(answers_.end(), answers.begin(), answers.end());
}

void Robot::ChooseMenuCommand(int command) { menuChoices_.push_back(command); }

void Robot::ScreenshotNextMenu(std::string pngPath) { menuScreenshot_ = std::move(pngPath); }

std::vector<std::string> Robot::MessageTexts() const {
    std::vector<std::string> texts;
    for (const MessageRecord& m : messages_) texts.push_back(m.text);
    return texts;
}

std::vector<DialogSnapshot> Robot::Snapshot() {
    std::vector<DialogSnapshot> result;
    for (Dialog* dialog : LiveDialogs()) {
        Dialog::Impl& d = dialog->impl();
        if (!d.window) continue;
        DialogSnapshot shot;
        shot.templateId = dialog->TemplateId();
        shot.ownerTemplateId = TemplateIdOfWindow(d.window->parentWidget());
        shot.visible = d.window->isVisible();
        shot.painted = d.paintCount > 0;
        shot.caption = FromQt(d.window->windowTitle());
        for (const auto& [id, info] : d.controls) {
            if (info.widget->isHidden() || info.source.kind == ControlKind::Picture) continue;
            if (auto* label = qobject_cast<QLabel*>(info.widget)) {
                shot.texts.push_back(FromQt(label->text()));
            } else if (id > 0) {
                shot.texts.push_back(dialog->GetItemText(id));
            }
        }
        result.push_back(std::move(shot));
    }
    return result;
}

void Robot::DialogShown(Dialog& dialog) {
    shown_.push_back(dialog.TemplateId());
    Step step;
    if (auto it = steps_.find(dialog.TemplateId()); it != steps_.end() && !it->second.empty()) {
        step = std::move(it->second.front());
        it->second.pop_front();
    }
    Dialog* target = &dialog;
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [this, target, step = std::move(step)] { RunStep(target, step); });
}

void Robot::RunStep(Dialog* dialog, Step step) {
    if (!IsRunningModal(dialog)) return;
    const int id = dialog->TemplateId();
    if (!step) {
        problems_.push_back("unexpected dialog " + std::to_string(id));
        dialog->EndDialog(IDCANCEL);
        return;
    }
    // The window system activates a shown window in its own time; the user
    // meets the modal dialog active, with the focus in it.
    QWidget* window = dialog->impl().window;
    if (!window->isActiveWindow()) {
        // A window system that refuses the activation leaves it as it is.
        static_cast<void>(QTest::qWaitForWindowActive(window, 2000));
        if (!IsRunningModal(dialog)) return;
    }
    RobotDialog hands(*dialog, *this);
    step(hands);
    if (IsRunningModal(dialog)) {
        problems_.push_back("dialog " + std::to_string(id) + " left open by its step");
        dialog->EndDialog(IDCANCEL);
    }
}

void Robot::DialogClosed(Dialog&) {}

std::optional<support::MessageAnswer> Robot::MessageBox(const std::string& text,
                                                        support::MessageKind kind) {
    MessageRecord record;
    record.text = text;
    record.kind = kind;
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
    const size_t index = messages_.size() - 1;
    QTimer::singleShot(0, QCoreApplication::instance(), [this, index] { AnswerRealBox(index); });
    return std::nullopt;
}

// Runs inside the real box's modal loop: reads it and clicks the scripted answer.
void Robot::AnswerRealBox(size_t index) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
        problems_.push_back("no message box on screen");
        return;
    }
    MessageRecord& record = messages_[index];
    record.icon = box->icon() == QMessageBox::Warning    ? "warning"
                  : box->icon() == QMessageBox::Question ? "question"
                                                         : "other";
    record.caption = FromQt(box->windowTitle());
    record.width = box->width();
    record.captionWidth = CaptionBarWidth(*box);
    const QMessageBox::ButtonRole wanted =
        record.answer == support::MessageAnswer::Yes  ? QMessageBox::YesRole
        : record.answer == support::MessageAnswer::No ? QMessageBox::NoRole
                                                      : QMessageBox::AcceptRole;
    QAbstractButton* target = nullptr;
    for (QAbstractButton* button : box->buttons()) {
        record.buttons.push_back(FromQt(button->text()));
        if (box->buttonRole(button) == wanted) target = button;
    }
    if (!target) {
        problems_.push_back("the message box has no button for the answer");
        box->close();
        return;
    }
    target->click();
}

int Robot::PopupMenu(Dialog& owner, const MenuPopup& popup, int screenX, int screenY) {
    MenuRecord record;
    record.ownerTemplateId = owner.TemplateId();
    record.items = popup.items;
    record.screenX = screenX;
    record.screenY = screenY;
    if (!menuScreenshot_.empty()) {
        // Shown for real, photographed, then closed.
        QMenu menu(owner.impl().window);
        menu.setFont(DialogFont());
        for (const MenuItem& item : popup.items) {
            if (item.IsSeparator()) {
                menu.addSeparator();
            } else {
                menu.addAction(ToQt(item.text));
            }
        }
        menu.popup(QPoint(screenX, screenY));
        QTest::qWait(QGuiApplication::platformName() == "offscreen" ? 0 : 400);
        QPixmap shot = GrabScreen(nullptr);
        if (shot.isNull() || QGuiApplication::platformName() == "offscreen") {
            // Without a real screen: the window with the menu drawn over it.
            shot = owner.impl().window->grab();
            QPainter painter(&shot);
            const QPoint at = owner.impl().window->mapFromGlobal(QPoint(screenX, screenY));
            painter.drawPixmap(at, menu.grab());
        }
        shot.save(ToQt(menuScreenshot_), "PNG");
        menu.close();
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

void Robot::WhileBusy() { busy_.push_back(Snapshot()); }

void Robot::ControlProblem(const std::string& problem) { AddProblem(problem); }

void Robot::AnswerPickers(std::vector<std::optional<std::string>> answers) {
    pickerAnswers_.insert(pickerAnswers_.end(), answers.begin(), answers.end());
}

PickerAnswer Robot::AnswerPicker(const std::string& what) {
    pickers_.push_back(what);
    if (realPickers_) {
        QTimer::singleShot(0, QCoreApplication::instance(), [this] { ReadAndCancelRealPicker(); });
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

// Runs inside the real chooser's modal loop.
void Robot::ReadAndCancelRealPicker() {
    auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!chooser) {
        problems_.push_back("no chooser on screen");
        return;
    }
    std::vector<std::string> texts;
    for (const QWidget* widget : chooser->findChildren<QWidget*>()) {
        if (!widget->isVisible()) continue;
        QString text;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
        if (!text.isEmpty()) texts.push_back(FromQt(text));
    }
    realPickerTexts_.push_back(std::move(texts));
    chooser->reject();
}

PickerAnswer Robot::ChooseFile(const std::string& filter, const std::string&) {
    return AnswerPicker(filter);
}

PickerAnswer Robot::ChooseFolder(const std::string& title) { return AnswerPicker(title); }

// ---- RobotDialog ----------------------------------------------------------------------

bool RobotDialog::IsVisible(int id) const {
    QWidget* w = dialog_.impl().Expect(id, "IsVisible");
    return w && w->isVisible();
}

bool RobotDialog::IsEnabled(int id) const {
    QWidget* w = dialog_.impl().Expect(id, "IsEnabled");
    return w && w->isEnabled();
}

void RobotDialog::Type(int id, std::string_view text) {
    QWidget* w = dialog_.impl().Control(id);
    QWidget* target = w;
    if (auto* combo = qobject_cast<QComboBox*>(w)) target = combo->lineEdit();
    if (!target || !target->isVisible() || !target->isEnabled()) {
        robot_.AddProblem("cannot type into control " + std::to_string(id));
        return;
    }
    target->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(target)) line->selectAll();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(target)) plain->selectAll();
    const QString typed = ToQt(text);
    if (typed.isEmpty()) {
        QTest::keyClick(target, Qt::Key_Delete);
        return;
    }
    // Key by key, each carrying its character (any script, as an input method would).
    for (const QChar c : typed) {
        const int key = c.unicode() < 0x80 ? QKeySequence(QString(c))[0].key() : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
}

void RobotDialog::Click(int id) {
    auto* button = qobject_cast<QAbstractButton*>(dialog_.impl().Control(id));
    if (!button || !button->isVisible() || !button->isEnabled()) {
        robot_.AddProblem("cannot click control " + std::to_string(id));
        return;
    }
    if (qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button)) {
        button->click();
    } else {
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

void RobotDialog::PressEnter() {
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != dialog_.impl().window) target = dialog_.impl().window;
    QTest::keyClick(target, Qt::Key_Return);
}

void RobotDialog::PressEscape() {
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != dialog_.impl().window) target = dialog_.impl().window;
    QTest::keyClick(target, Qt::Key_Escape);
}

void RobotDialog::CloseBox() { dialog_.impl().window->close(); }

bool RobotDialog::WaitUntilClosed() {
    // A dialog a worker should end, still open after a minute, is reported
    // instead of waited for forever.
    return WaitFor([this] { return !IsRunningModal(&dialog_); },
                   "dialog " + std::to_string(TemplateId()) + " did not close");
}

bool RobotDialog::WaitFor(const std::function<bool()>& condition, const std::string& what) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 60000) {
            robot_.AddProblem("waited in vain: " + what);
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

std::string RobotDialog::Cell(int listId, int row, int column) const {
    return dialog_.ListCell(listId, row, column);
}

namespace {

// The heading item of a column of `listId`; nothing, and a problem told, when
// the list or the column does not exist.
QTableWidgetItem* ColumnHeader(Dialog& dialog, int listId, int column, const char* operation) {
    auto* list = dialog.impl().Expect<QTableWidget>(listId, operation);
    if (!list ||
        !dialog.impl().ExpectIndex(listId, operation, "column", column, list->columnCount()))
        return nullptr;
    return list->horizontalHeaderItem(column);
}

}  // namespace

int RobotDialog::ColumnCount(int listId) const {
    auto* list = dialog_.impl().Expect<QTableWidget>(listId, "ColumnCount");
    return list ? list->columnCount() : 0;
}

std::string RobotDialog::ColumnHeading(int listId, int column) const {
    QTableWidgetItem* item = ColumnHeader(dialog_, listId, column, "ColumnHeading");
    return item ? FromQt(item->text()) : std::string();
}

Align RobotDialog::ColumnAlign(int listId, int column) const {
    QTableWidgetItem* item = ColumnHeader(dialog_, listId, column, "ColumnAlign");
    if (!item) return Align::Left;
    const int align = item->textAlignment();
    if (align & Qt::AlignRight) return Align::Right;
    if (align & Qt::AlignHCenter) return Align::Center;
    return Align::Left;
}

int RobotDialog::ColumnWidth(int listId, int column) const {
    auto* list = dialog_.impl().Expect<QTableWidget>(listId, "ColumnWidth");
    if (!list ||
        !dialog_.impl().ExpectIndex(listId, "ColumnWidth", "column", column, list->columnCount()))
        return 0;
    return list->columnWidth(column);
}

bool RobotDialog::HasGridLines(int listId) const {
    auto* list = dialog_.impl().Expect<QTableWidget>(listId, "HasGridLines");
    return list && list->showGrid();
}

bool RobotDialog::IsSingleSelection(int listId) const {
    auto* list = dialog_.impl().Expect<QTableWidget>(listId, "IsSingleSelection");
    return list && list->selectionMode() == QAbstractItemView::SingleSelection &&
           list->selectionBehavior() == QAbstractItemView::SelectRows;
}

namespace {

// The list `listId` when it has `row`; otherwise nothing, and a problem told.
QTableWidget* ListWithRow(Dialog& dialog, int listId, int row, const char* operation) {
    auto* list = dialog.impl().Expect<QTableWidget>(listId, operation);
    if (!list || !dialog.impl().ExpectIndex(listId, operation, "row", row, list->rowCount()))
        return nullptr;
    return list;
}

QPoint RowCenter(QTableWidget* list, int row) {
    const QRect first = list->visualRect(list->model()->index(row, 0));
    return first.center();
}

}  // namespace

void RobotDialog::ChooseRow(int listId, int row) {
    QTableWidget* list = ListWithRow(dialog_, listId, row, "ChooseRow");
    if (!list) return;
    list->scrollToItem(list->item(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCenter(list, row));
}

void RobotDialog::RightClickRow(int listId, int row) {
    QTableWidget* list = ListWithRow(dialog_, listId, row, "RightClickRow");
    if (!list) return;
    list->scrollToItem(list->item(row, 0));
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, RowCenter(list, row));
}

void RobotDialog::RightClickBelowRows(int listId) {
    auto* list = dialog_.impl().Expect<QTableWidget>(listId, "RightClickBelowRows");
    if (!list) return;
    int y = 5;
    if (list->rowCount() > 0) {
        const int last = list->rowCount() - 1;
        y = list->visualRect(list->model()->index(last, 0)).bottom() + 5;
    }
    y = std::min(y, list->viewport()->height() - 2);
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(10, y));
}

void RobotDialog::ChooseComboItem(int id, int index) {
    auto* combo = dialog_.impl().Expect<QComboBox>(id, "ChooseComboItem");
    if (!combo || !dialog_.impl().ExpectIndex(id, "ChooseComboItem", "item", index, combo->count()))
        return;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void RobotDialog::ChooseTab(int id, int index) {
    auto* tabs = dialog_.impl().Expect<QTabBar>(id, "ChooseTab");
    if (!tabs || !dialog_.impl().ExpectIndex(id, "ChooseTab", "tab", index, tabs->count())) return;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

std::string RobotDialog::Tooltip(int id) const {
    QWidget* w = dialog_.impl().Expect(id, "Tooltip");
    return w ? FromQt(w->toolTip()) : std::string();
}

bool RobotDialog::IsEditEndVisible(int id) const {
    auto* edit = dialog_.impl().Expect<QPlainTextEdit>(id, "IsEditEndVisible");
    if (!edit) return false;
    QTextCursor end = edit->textCursor();
    end.movePosition(QTextCursor::End);
    const QRect caret = edit->cursorRect(end);
    return edit->viewport()->rect().contains(caret.center());
}

bool RobotDialog::SaveScreenshot(const std::string& pngPath) const {
    // A real display maps and paints windows in its own time: give it a moment.
    QTest::qWait(QGuiApplication::platformName() == "offscreen" ? 0 : 400);
    const QPixmap shot = GrabScreen(dialog_.impl().window);
    return !shot.isNull() && shot.save(ToQt(pngPath), "PNG");
}

}  // namespace ui::framework

// Windowed test programs load the system's font and web libraries, which keep
// a few allocations until the process ends; the leak checker is told so.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libQt6WebEngineCore.so\n"
           "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n";
}
