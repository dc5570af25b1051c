/*
 * Builds and runs the Qt window of a Dialog: a dialog template becomes a QDialog holding one
 * widget per control, placed in dialog units derived from the dialog font. Impl::Create makes the
 * DialogWindow, measures the base units, creates each control with CreateControl and only then
 * groups the radio buttons, because grouping looks the widgets up by id. Clicks, edits, tab and
 * combo changes reach the Dialog through DispatchCommand or Impl::Notify. DialogWindow filters
 * events for the whole application so Enter and Escape go to Dialog::DispatchKey, and right clicks
 * on list rows become RightClick notifications. Impl::Destroy tears down owned dialogs first, then
 * the window and the maps that point into it.
 */
#include "ui/framework/dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QWebEngineView>
#include <algorithm>

#include "ui/framework/application.h"
#include "ui/framework/automation.h"
#include "ui/framework/dialog_impl.h"
#include "ui/framework/qt_text.h"

namespace ui::framework {
namespace {

// A captionless window is frameless; otherwise CustomizeWindowHint limits the frame to the hints
// listed, so minimize and maximize buttons appear only when the template's style asks for them.
Qt::WindowFlags WindowFlagsOf(const DialogTemplate& t) {
    if (t.style & DialogStyle::NoCaption) return Qt::Dialog | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (t.style & DialogStyle::MinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    if (t.style & DialogStyle::MaximizeBox) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// Centers the window in the primary screen's available area: a 300 by 200 window in an area
// centered at (960, 520) moves to (810, 420). With no primary screen it stays where it is.
void CenterOnScreen(QWidget* window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

// The pictures a template can name: "copyright" (the sign, drawn in the dialog
// font), "busy" (a waiting symbol); anything else shows an information sign.
QPixmap PictureNamed(const std::string& name, QSize size) {
    // The picture is square, its side the smaller side of the control's box but at least 8 pixels;
    // a 40 by 20 box gives 20.
    const int side = std::max(8, std::min(size.width(), size.height()));
    if (name == "copyright") {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font = DialogFont();
        // The font is two pixels larger than the square, so the sign fills it.
        font.setPixelSize(side + 2);
        painter.setFont(font);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(0x00A9)));
        return pixmap;
    }
    // Any other name, including an empty one, gets the information icon.
    const auto icon = name == "busy" ? QStyle::SP_BrowserReload : QStyle::SP_MessageBoxInformation;
    return QApplication::style()->standardIcon(icon).pixmap(side, side);
}

}  // namespace

// The family list is tried in order. The fixed 12 pixel size also sets the base units that Create
// measures, and so every control's size.
QFont DialogFont() {
    QFont font;
    font.setFamilies({"Microsoft YaHei", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "SimSun"});
    font.setPixelSize(12);
    return font;
}

// ---- DialogWindow -------------------------------------------------------------

DialogWindow::DialogWindow(Dialog& dialog, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), dialog_(dialog) {
    // Keys reach the dialog from every widget inside it, also from the inner
    // widgets a control makes for itself (the web page's view).
    qApp->installEventFilter(this);
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // Ignored so that Qt never closes the window on its own; the window ends only through the
    // cancel command.
    event->ignore();
    // The close box is the cancel command; during a busy operation it waits.
    if (!IsBusy()) dialog_.DispatchCommand(IDCANCEL);
}

// Edits asked to show their caret before the window was laid out do it now.
void DialogWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The flag is cleared before scrolling, so each request is served once. The caret is scrolled
    // now and again from a zero-delay timer, after the events already queued have run.
    for (auto* edit : findChildren<QPlainTextEdit*>()) {
        if (edit->property("qvxScrollCaret").toBool()) {
            edit->setProperty("qvxScrollCaret", false);
            edit->ensureCursorVisible();
            QTimer::singleShot(0, edit, [edit] { edit->ensureCursorVisible(); });
        }
    }
}

void DialogWindow::paintEvent(QPaintEvent* event) {
    // Counts every paint, partial repaints included.
    ++dialog_.impl().paintCount;
    QDialog::paintEvent(event);
}

// QDialog's own ending paths go to the command dispatch instead, so OK and Cancel always pass
// through the dialog's handlers.
void DialogWindow::reject() { dialog_.DispatchCommand(IDCANCEL); }
void DialogWindow::accept() { dialog_.DispatchCommand(IDOK); }

// Enter and Escape anywhere in the window go to the dialog first, as the
// dialog manager of a Windows dialog would have them.
bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only list viewports carry the list id property, so only their mouse presses and releases go
    // to ListMouse. Its return value decides whether the event is consumed.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        if (const QVariant listId = watched->property("qvxListId"); listId.isValid())
            return ListMouse(static_cast<QWidget*>(watched), listId.toInt(),
                             static_cast<QMouseEvent*>(event));
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees every object in the application. Keys for widgets in other top-level windows
    // are passed on untouched.
    if (!widget || widget->window() != this) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // DispatchKey returns true on every path, so Enter and Escape are always consumed here.
    // QDialog's default-button and reject handling never see them.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return dialog_.DispatchKey(Key::Enter);
    if (key == Qt::Key_Escape) return dialog_.DispatchKey(Key::Escape);
    return QDialog::eventFilter(watched, event);
}

// A right button press on a row selects it, as in a Windows list view; the
// release reports the right click with the row (-1 off the rows).
bool DialogWindow::ListMouse(QWidget* viewport, int listId, QMouseEvent* event) {
    // Other buttons return false, so the table keeps its normal click selection.
    if (event->button() != Qt::RightButton) return false;
    auto* list = qobject_cast<QTableWidget*>(viewport->parentWidget());
    if (!list) return false;
    const QPoint at = event->position().toPoint();
    int row = list->rowAt(at.y());
    // A point right of the last column counts as off the rows even when rowAt found one; below the
    // last row rowAt already gives -1.
    if (list->columnAt(at.x()) < 0) row = -1;
    // The press only selects and is consumed, so the table does not act on it; the notification is
    // sent on the release.
    if (event->type() == QEvent::MouseButtonPress) {
        if (row >= 0) list->selectRow(row);
        return true;
    }
    // The position is in screen coordinates, taken from the release.
    dialog_.impl().Notify(listId, Notify::RightClick, row, event->globalPosition().toPoint());
    return true;
}

// ---- Impl ---------------------------------------------------------------------

QWidget* Dialog::Impl::Control(int id) const {
    // Returns nullptr for an id with no widget.
    const auto it = controls.find(id);
    return it == controls.end() ? nullptr : it->second.widget;
}

void Dialog::Impl::ReportProblem(const std::string& problem) const {
    if (Automation* automation = CurrentAutomation())
        automation->ControlProblem("dialog " + std::to_string(owner.TemplateId()) + ": " + problem);
}

void Dialog::Impl::ReportWrongControl(int id, const char* operation) const {
    const std::string control = "control " + std::to_string(id);
    // Tells a missing control apart from one of the wrong kind by whether Control finds a widget.
    ReportProblem(std::string(operation) + ": " +
                  (Control(id) ? control + " is of another kind" : "no " + control));
}

bool Dialog::Impl::ExpectIndex(int id, const char* operation, const char* what, int index,
                               int count) const {
    if (index >= 0 && index < count) return true;
    // The message is e.g. "SetText: row 3 of control 12 out of range (3)" for index 3 with count
    // 3; the upper bound is exclusive.
    ReportProblem(std::string(operation) + ": " + what + " " + std::to_string(index) +
                  " of control " + std::to_string(id) + " out of range (" + std::to_string(count) +
                  ")");
    return false;
}

ControlKind Dialog::Impl::KindOf(int id) const {
    const auto it = controls.find(id);
    // An unknown id reports Static rather than failing.
    return it == controls.end() ? ControlKind::Static : it->second.source.kind;
}

QRect Dialog::Impl::ToPixels(int x, int y, int width, int height) const {
    // Horizontal dialog units are quarters of baseUnitX and vertical ones eighths of baseUnitY.
    // With baseUnitX 6 and baseUnitY 16, x 40 gives 60 px and height 14 gives 28 px. Each value is
    // truncated on its own.
    return QRect(x * baseUnitX / 4, y * baseUnitY / 8, width * baseUnitX / 4,
                 height * baseUnitY / 8);
}

// Fills the notification and dispatches it with no quiet check; the lambdas that must ignore the
// core's own changes test quietSignals before calling.
void Dialog::Impl::Notify(int id, ::ui::framework::Notify code, int item, QPoint screen) {
    Notification n;
    n.id = id;
    n.code = code;
    n.item = item;
    n.screenX = screen.x();
    n.screenY = screen.y();
    owner.DispatchNotification(n);
}

bool Dialog::Impl::Create(Dialog* parent) {
    Initialize();
    const DialogTemplate& t = owner.Template();
    // The owner is the parent's window when it exists; otherwise ActiveDialogWindow is asked.
    QWidget* ownerWindow =
        parent && parent->impl().window ? parent->impl().window.data() : ActiveDialogWindow();
    window = new DialogWindow(owner, ownerWindow, WindowFlagsOf(t));
    // Qt must not delete the window on close; its lifetime is Destroy's alone.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(ToQt(t.caption));
    const QFont font = DialogFont();
    window->setFont(font);
    const QFontMetrics metrics(font);
    const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The advance of all 52 letters over 26 is twice the average letter width; adding 1 and
    // halving rounds it. An advance of 364 gives 364/26 = 14, then (14+1)/2 = 7.
    baseUnitX = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    baseUnitY = metrics.height();
    const QRect client = ToPixels(0, 0, t.width, t.height);
    // The template's size in dialog units becomes a fixed client size, so the user cannot resize
    // the window.
    window->setFixedSize(client.size());
    for (const ControlTemplate& control : t.controls) CreateControl(control);
    GroupRadioButtons();
    CenterOnScreen(window);
    // Resets the end state so a new run does not see the previous result.
    ended = false;
    result = 0;
    return true;
}

void Dialog::Impl::Destroy() {
    if (!window) return;
    // The windows it owns go first, as Qt would delete them along with it.
    for (Dialog* other : LiveDialogs()) {
        const QPointer<DialogWindow>& otherWindow = other->impl().window;
        if (otherWindow && otherWindow->parentWidget() == window) other->DestroyWindow();
    }
    window->hide();
    // Deleting the window deletes its child widgets and the radio groups parented to it. The maps
    // are cleared afterwards because their pointers are then dangling.
    delete window.data();
    window = nullptr;
    controls.clear();
    radioGroups.clear();
    columnAlignments.clear();
}

void Dialog::Impl::GroupRadioButtons() {
    QButtonGroup* group = nullptr;
    for (const ControlTemplate& control : owner.Template().controls) {
        if (control.kind != ControlKind::RadioButton) {
            group = nullptr;
            continue;
        }
        // Consecutive radio buttons share one exclusive group. Any other control ends it, and a
        // radio button with the Group style starts a new one: radio, radio, check, radio gives
        // groups {1, 2} and {4}.
        if (!group || (control.style & Style::Group)) {
            group = new QButtonGroup(window);
            group->setExclusive(true);
            radioGroups.push_back(group);
        }
        // A radio button with no widget under its id is skipped.
        if (auto* button = qobject_cast<QAbstractButton*>(Control(control.id)))
            group->addButton(button);
    }
}

void Dialog::Impl::CreateControl(const ControlTemplate& c) {
    QWidget* widget = nullptr;
    const int id = c.id;
    const QString text = ToQt(c.text);
    switch (c.kind) {
        case ControlKind::PushButton: {
            auto* button = new QPushButton(text, window);
            // No push button reacts to Enter by itself; Enter goes through DispatchKey, which
            // finds the Default-style button in the template.
            button->setAutoDefault(false);
            button->setDefault(c.style & Style::Default);
            QObject::connect(button, &QPushButton::clicked, window,
                             [this, id] { owner.DispatchCommand(id); });
            widget = button;
            break;
        }
        case ControlKind::RadioButton:
        case ControlKind::CheckBox: {
            QAbstractButton* button =
                c.kind == ControlKind::RadioButton
                    ? static_cast<QAbstractButton*>(new QRadioButton(text, window))
                    : new QCheckBox(text, window);
            // Exclusivity comes only from the groups built in GroupRadioButtons. Qt's sibling-wide
            // auto exclusivity would otherwise join every radio button in the window.
            button->setAutoExclusive(false);
            QObject::connect(button, &QAbstractButton::clicked, window,
                             [this, id] { owner.DispatchCommand(id); });
            widget = button;
            break;
        }
        case ControlKind::Static: {
            auto* label = new QLabel(text, window);
            label->setTextFormat(Qt::PlainText);
            widget = label;
            break;
        }
        case ControlKind::Picture: {
            auto* label = new QLabel(window);
            label->setPixmap(PictureNamed(c.text, ToPixels(c.x, c.y, c.width, c.height).size()));
            widget = label;
            break;
        }
        case ControlKind::Edit: {
            if (c.style & Style::MultiLine) {
                auto* edit = new QPlainTextEdit(text, window);
                edit->setReadOnly(c.style & Style::ReadOnly);
                edit->setLineWrapMode((c.style & Style::HScroll) ? QPlainTextEdit::NoWrap
                                                                 : QPlainTextEdit::WidgetWidth);
                edit->setVerticalScrollBarPolicy(
                    (c.style & Style::VScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
                QObject::connect(edit, &QPlainTextEdit::textChanged, window, [this, id] {
                    // textChanged also fires when the core sets the text, hence the quietSignals
                    // test. The single-line edit uses textEdited, which fires only on user edits.
                    if (quietSignals == 0) Notify(id, Notify::TextChanged);
                });
                widget = edit;
            } else {
                auto* edit = new QLineEdit(text, window);
                edit->setReadOnly(c.style & Style::ReadOnly);
                QObject::connect(edit, &QLineEdit::textEdited, window,
                                 [this, id] { Notify(id, Notify::TextChanged); });
                widget = edit;
            }
            break;
        }
        case ControlKind::ComboBox:
        case ControlKind::ComboList: {
            auto* combo = new QComboBox(window);
            // Only the editable kind has a line edit, so only a ComboBox reports EditTextChanged.
            // activated fires only on a user's choice.
            combo->setEditable(c.kind == ControlKind::ComboBox);
            combo->setInsertPolicy(QComboBox::NoInsert);
            if (combo->lineEdit()) {
                QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, window,
                                 [this, id] { Notify(id, Notify::EditTextChanged); });
            }
            QObject::connect(combo, &QComboBox::activated, window,
                             [this, id] { Notify(id, Notify::SelectionChanged); });
            widget = combo;
            break;
        }
        case ControlKind::ListView: {
            auto* list = new QTableWidget(0, 0, window);
            list->verticalHeader()->hide();
            list->setEditTriggers(QAbstractItemView::NoEditTriggers);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setSelectionBehavior(QAbstractItemView::SelectRows);
            list->setShowGrid(false);
            list->setWordWrap(false);
            list->setCornerButtonEnabled(false);
            list->horizontalHeader()->setSectionsClickable(false);
            list->horizontalHeader()->setHighlightSections(false);
            // Rows are six pixels taller than a line of the dialog font.
            list->verticalHeader()->setDefaultSectionSize(QFontMetrics(window->font()).height() +
                                                          6);
            list->viewport()->installEventFilter(window);
            // The viewport receives the mouse events, so it carries the id that eventFilter uses
            // to reach ListMouse.
            list->viewport()->setProperty("qvxListId", id);
            widget = list;
            break;
        }
        case ControlKind::Tab: {
            auto* tabs = new QTabBar(window);
            tabs->setExpanding(false);
            tabs->setDrawBase(true);
            // currentChanged fires for the core's own tab changes too, hence the quietSignals
            // test.
            QObject::connect(tabs, &QTabBar::currentChanged, window, [this, id] {
                if (quietSignals == 0) Notify(id, Notify::SelectionChanged);
            });
            widget = tabs;
            break;
        }
        case ControlKind::Progress: {
            auto* bar = new QProgressBar(window);
            // Every bar starts at 0 on a 0 to 100 range.
            bar->setRange(0, 100);
            bar->setValue(0);
            bar->setTextVisible(false);
            widget = bar;
            break;
        }
        case ControlKind::Link: {
            auto* link = new QPushButton(text, window);
            link->setFlat(true);
            link->setAutoDefault(false);
            link->setCursor(Qt::PointingHandCursor);
            link->setStyleSheet(
                "QPushButton { color: #0645ad; text-decoration: underline; "
                "border: none; text-align: left; }");
            // The link opens the text stored in this property when it is clicked.
            link->setProperty("qvxUrl", text);
            QObject::connect(link, &QPushButton::clicked, window, [link] {
                OpenInBrowser(FromQt(link->property("qvxUrl").toString()));
            });
            widget = link;
            break;
        }
        case ControlKind::WebBrowser: {
            widget = new QWebEngineView(window);
            break;
        }
    }
    widget->setFont(window->font());
    QRect box = ToPixels(c.x, c.y, c.width, c.height);
    if (c.kind == ControlKind::ComboBox || c.kind == ControlKind::ComboList)
        box.setHeight(std::max(widget->sizeHint().height(), ToPixels(0, 0, 0, 14).height()));
    widget->setGeometry(box);
    widget->setVisible(!(c.style & Style::Hidden));
    widget->setEnabled(!(c.style & Style::Disabled));
    // The control, the combo's line edit and the multi-line edit's viewport all get the window as
    // filter, since these are the objects that receive the keys and mouse events.
    widget->installEventFilter(window);
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(window);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        edit->viewport()->installEventFilter(window);
    // Controls with the IDC_STATIC id get distinct negative keys from the map's size: with five
    // entries stored, the next one gets -1005. Several unnamed labels therefore never overwrite
    // each other.
    controls[id == IDC_STATIC ? -1000 - static_cast<int>(controls.size()) : id] = {c, widget};
}

}  // namespace ui::framework
