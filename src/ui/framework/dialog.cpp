#include "ui/framework/dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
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
#include <QScrollBar>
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

std::vector<Dialog*> liveDialogs;
std::vector<Dialog::Impl*> runningModals;

// Code changing a control: user-only notifications stay quiet meanwhile.
class Quiet {
  public:
    explicit Quiet(Dialog::Impl& impl) : impl_(impl) { ++impl_.quietSignals; }
    ~Quiet() { --impl_.quietSignals; }

  private:
    Dialog::Impl& impl_;
};

Qt::Alignment ToQtAlignment(Align align) {
    switch (align) {
        case Align::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case Align::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case Align::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

Qt::WindowFlags WindowFlagsOf(const DialogTemplate& t) {
    if (t.style & DialogStyle::NoCaption) return Qt::Dialog | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (t.style & DialogStyle::MinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    if (t.style & DialogStyle::MaximizeBox) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

void CenterOnScreen(QWidget* window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

// The pictures a template can name: "copyright" (the sign, drawn in the dialog
// font), "busy" (a waiting symbol); anything else shows an information sign.
QPixmap PictureNamed(const std::string& name, QSize size) {
    const int side = std::max(8, std::min(size.width(), size.height()));
    if (name == "copyright") {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font = DialogFont();
        font.setPixelSize(side + 2);
        painter.setFont(font);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(0x00A9)));
        return pixmap;
    }
    const auto icon = name == "busy" ? QStyle::SP_BrowserReload : QStyle::SP_MessageBoxInformation;
    return QApplication::style()->standardIcon(icon).pixmap(side, side);
}

}  // namespace

const std::vector<Dialog*>& LiveDialogs() { return liveDialogs; }

QFont DialogFont() {
    QFont font;
    font.setFamilies({"Microsoft YaHei", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "SimSun"});
    font.setPixelSize(12);
    return font;
}

// ---- DialogWindow -------------------------------------------------------------

DialogWindow::DialogWindow(Dialog& dialog, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), dialog_(dialog) {}

void DialogWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    // The close box is the cancel command; during a busy operation it waits.
    if (!IsBusy()) dialog_.DispatchCommand(IDCANCEL);
}

// Edits asked to show their caret before the window was laid out do it now.
void DialogWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    for (auto* edit : findChildren<QPlainTextEdit*>()) {
        if (edit->property("qvxScrollCaret").toBool()) {
            edit->setProperty("qvxScrollCaret", false);
            edit->ensureCursorVisible();
            QTimer::singleShot(0, edit, [edit] { edit->ensureCursorVisible(); });
        }
    }
}

void DialogWindow::paintEvent(QPaintEvent* event) {
    ++dialog_.impl().paintCount;
    QDialog::paintEvent(event);
}

void DialogWindow::reject() { dialog_.DispatchCommand(IDCANCEL); }
void DialogWindow::accept() { dialog_.DispatchCommand(IDOK); }

// Enter and Escape anywhere in the window go to the dialog first, as the
// dialog manager of a Windows dialog would have them.
bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        if (const QVariant listId = watched->property("qvxListId"); listId.isValid())
            return ListMouse(static_cast<QWidget*>(watched), listId.toInt(),
                             static_cast<QMouseEvent*>(event));
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return dialog_.DispatchKey(Key::Enter);
    if (key == Qt::Key_Escape) return dialog_.DispatchKey(Key::Escape);
    return QDialog::eventFilter(watched, event);
}

// A right button press on a row selects it, as in a Windows list view; the
// release reports the right click with the row (-1 off the rows).
bool DialogWindow::ListMouse(QWidget* viewport, int listId, QMouseEvent* event) {
    if (event->button() != Qt::RightButton) return false;
    auto* list = qobject_cast<QTableWidget*>(viewport->parentWidget());
    if (!list) return false;
    const QPoint at = event->position().toPoint();
    int row = list->rowAt(at.y());
    if (list->columnAt(at.x()) < 0) row = -1;
    if (event->type() == QEvent::MouseButtonPress) {
        if (row >= 0) list->selectRow(row);
        return true;
    }
    dialog_.impl().Notify(listId, Notify::RightClick, row, event->globalPosition().toPoint());
    return true;
}

void EndAllModalLoops() {
    for (Dialog::Impl* d : runningModals)
        if (d->loop) d->loop->exit(0);
}

// ---- Impl ---------------------------------------------------------------------

QWidget* Dialog::Impl::Control(int id) const {
    const auto it = controls.find(id);
    return it == controls.end() ? nullptr : it->second.widget;
}

ControlKind Dialog::Impl::KindOf(int id) const {
    const auto it = controls.find(id);
    return it == controls.end() ? ControlKind::Static : it->second.source.kind;
}

QRect Dialog::Impl::ToPixels(int x, int y, int width, int height) const {
    return QRect(x * baseUnitX / 4, y * baseUnitY / 8, width * baseUnitX / 4,
                 height * baseUnitY / 8);
}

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
    QWidget* parentWindow =
        parent && parent->impl().window ? parent->impl().window.data() : nullptr;
    window = new DialogWindow(owner, parentWindow, WindowFlagsOf(t));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(ToQt(t.caption));
    const QFont font = DialogFont();
    window->setFont(font);
    const QFontMetrics metrics(font);
    const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    baseUnitX = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    baseUnitY = metrics.height();
    const QRect client = ToPixels(0, 0, t.width, t.height);
    window->setFixedSize(client.size());
    for (const ControlTemplate& control : t.controls) CreateControl(control);
    GroupRadioButtons();
    CenterOnScreen(window);
    ended = false;
    result = 0;
    return true;
}

void Dialog::Impl::Destroy() {
    if (!window) return;
    window->hide();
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
        if (!group || (control.style & Style::Group)) {
            group = new QButtonGroup(window);
            group->setExclusive(true);
            radioGroups.push_back(group);
        }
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
            list->verticalHeader()->setDefaultSectionSize(QFontMetrics(window->font()).height() +
                                                          6);
            list->viewport()->installEventFilter(window);
            list->viewport()->setProperty("qvxListId", id);
            widget = list;
            break;
        }
        case ControlKind::Tab: {
            auto* tabs = new QTabBar(window);
            tabs->setExpanding(false);
            tabs->setDrawBase(true);
            QObject::connect(tabs, &QTabBar::currentChanged, window, [this, id] {
                if (quietSignals == 0) Notify(id, Notify::SelectionChanged);
            });
            widget = tabs;
            break;
        }
        case ControlKind::Progress: {
            auto* bar = new QProgressBar(window);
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
    widget->installEventFilter(window);
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(window);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        edit->viewport()->installEventFilter(window);
    controls[id == IDC_STATIC ? -1000 - static_cast<int>(controls.size()) : id] = {c, widget};
}

// ---- Dialog -----------------------------------------------------------------------

Dialog::Dialog(DialogTemplate dialogTemplate)
    : template_(std::move(dialogTemplate)), impl_(std::make_unique<Impl>(*this)) {
    liveDialogs.push_back(this);
}

Dialog::~Dialog() {
    if (impl_->window) impl_->Destroy();
    std::erase(liveDialogs, this);
}

void Dialog::RunInitDialog() {
    if (!OnInitDialog()) return;
    // The default focus: the first visible, enabled control that takes it.
    for (const ControlTemplate& c : template_.controls) {
        QWidget* w = impl_->Control(c.id);
        if (w && !(c.style & (Style::Hidden | Style::Disabled)) &&
            w->focusPolicy() != Qt::NoFocus && c.kind != ControlKind::Static &&
            c.kind != ControlKind::Picture) {
            w->setFocus();
            break;
        }
    }
}

int Dialog::DoModal() {
    Initialize();
    if (IsQuitPending()) return -1;
    Impl& d = *impl_;
    d.Create(nullptr);
    d.modal = true;
    RunInitDialog();
    if (!d.ended && !IsQuitPending()) {
        d.window->setWindowModality(Qt::ApplicationModal);
        d.window->show();
        d.window->activateWindow();
        QEventLoop loop;
        d.loop = &loop;
        runningModals.push_back(&d);
        if (Automation* automation = CurrentAutomation()) automation->DialogShown(*this);
        if (!d.ended) loop.exec();
        std::erase(runningModals, &d);
        d.loop = nullptr;
    }
    if (IsQuitPending() && !d.ended) d.result = -1;
    const int result = d.result;
    if (Automation* automation = CurrentAutomation()) automation->DialogClosed(*this);
    d.Destroy();
    d.modal = false;
    return result;
}

bool Dialog::Create(Dialog* parent) {
    return OnUiThread([&] {
        impl_->Create(parent);
        impl_->modal = false;
        RunInitDialog();
        return true;
    });
}

void Dialog::ShowWindow(bool show) {
    OnUiThread([&] {
        if (!impl_->window) return;
        impl_->window->setVisible(show);
        if (show && QGuiApplication::platformName() != "offscreen") impl_->window->raise();
    });
}

void Dialog::UpdateWindow() {
    OnUiThread([&] {
        if (!impl_->window || !impl_->window->isVisible()) return;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        impl_->window->repaint();
    });
}

void Dialog::DestroyWindow() {
    OnUiThread([&] {
        if (Automation* automation = CurrentAutomation(); automation && impl_->window)
            automation->DialogClosed(*this);
        impl_->Destroy();
    });
}

bool Dialog::IsWindowVisible() const {
    return OnUiThread([&] { return impl_->window && impl_->window->isVisible(); });
}

void Dialog::EndDialog(int result) {
    OnUiThread([&] {
        impl_->ended = true;
        impl_->result = result;
        if (impl_->loop) impl_->loop->exit(0);
    });
}

// ---- dispatch -------------------------------------------------------------------------

void Dialog::MapCommand(int id, std::function<void()> handler) {
    commands_[id] = std::move(handler);
}

void Dialog::MapNotify(int id, Notify code, std::function<void(const Notification&)> handler) {
    notifications_[{id, code}] = std::move(handler);
}

void Dialog::DispatchCommand(int id) {
    if (const auto it = commands_.find(id); it != commands_.end()) {
        it->second();
    } else if (id == IDOK) {
        OnOK();
    } else if (id == IDCANCEL) {
        OnCancel();
    } else {
        OnCommand(id);
    }
}

void Dialog::DispatchNotification(const Notification& notification) {
    if (const auto it = notifications_.find({notification.id, notification.code});
        it != notifications_.end()) {
        it->second(notification);
    } else {
        OnNotify(notification);
    }
}

bool Dialog::DispatchKey(Key key) {
    if (PreTranslateKey(key)) return true;
    if (key == Key::Escape) {
        DispatchCommand(IDCANCEL);
        return true;
    }
    // Enter: a focused push button is pressed; otherwise the default button.
    const int focused = FocusedControlId();
    if (focused > 0 && impl_->KindOf(focused) == ControlKind::PushButton) {
        DispatchCommand(focused);
        return true;
    }
    int target = IDOK;
    for (const ControlTemplate& c : template_.controls)
        if (c.kind == ControlKind::PushButton && (c.style & Style::Default)) target = c.id;
    if (QWidget* w = impl_->Control(target); w && !w->isEnabled()) return true;
    DispatchCommand(target);
    return true;
}

// ---- texts ---------------------------------------------------------------------------

std::string Dialog::GetWindowText() const {
    return OnUiThread(
        [&] { return impl_->window ? FromQt(impl_->window->windowTitle()) : template_.caption; });
}

void Dialog::SetWindowText(std::string_view text) {
    OnUiThread([&] {
        if (impl_->window) impl_->window->setWindowTitle(ToQt(text));
    });
}

std::string Dialog::GetItemText(int id) const {
    return OnUiThread([&]() -> std::string {
        QWidget* w = impl_->Control(id);
        if (auto* e = qobject_cast<QLineEdit*>(w)) return FromQt(e->text());
        if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
            QString text = e->toPlainText();
            text.replace('\n', "\r\n");
            return FromQt(text);
        }
        if (auto* c = qobject_cast<QComboBox*>(w)) return FromQt(c->currentText());
        if (auto* l = qobject_cast<QLabel*>(w)) return FromQt(l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return FromQt(b->text());
        return {};
    });
}

void Dialog::SetItemText(int id, std::string_view text) {
    OnUiThread([&] {
        QWidget* w = impl_->Control(id);
        const QString q = ToQt(text);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(q);
            impl_->Notify(id, Notify::TextChanged);
        } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
            {
                Quiet quiet(*impl_);
                QString plain = q;
                plain.replace("\r\n", "\n");
                e->setPlainText(plain);
            }
            impl_->Notify(id, Notify::TextChanged);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            Quiet quiet(*impl_);
            if (c->isEditable()) c->setEditText(q);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(q);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->setText(q);
        }
    });
}

void Dialog::ShowItem(int id, bool show) {
    OnUiThread([&] {
        if (QWidget* w = impl_->Control(id)) w->setVisible(show);
    });
}

void Dialog::EnableItem(int id, bool enable) {
    OnUiThread([&] {
        if (QWidget* w = impl_->Control(id)) w->setEnabled(enable);
    });
}

bool Dialog::IsItemVisible(int id) const {
    return OnUiThread([&] {
        QWidget* w = impl_->Control(id);
        return w && !w->isHidden();
    });
}

void Dialog::SetFocusTo(int id) {
    OnUiThread([&] {
        if (QWidget* w = impl_->Control(id)) w->setFocus();
    });
}

int Dialog::FocusedControlId() const {
    return OnUiThread([&] {
        QWidget* focus = QApplication::focusWidget();
        for (const auto& [id, info] : impl_->controls) {
            if (id > 0 && focus && (focus == info.widget || info.widget->isAncestorOf(focus)))
                return id;
        }
        return 0;
    });
}

// ---- buttons -------------------------------------------------------------------------

bool Dialog::IsChecked(int id) const {
    return OnUiThread([&] {
        auto* b = impl_->As<QAbstractButton>(id);
        return b && b->isChecked();
    });
}

void Dialog::SetCheck(int id, bool checked) {
    OnUiThread([&] {
        auto* b = impl_->As<QAbstractButton>(id);
        if (!b) return;
        QButtonGroup* group = b->group();
        if (group) group->setExclusive(false);
        b->setCheckable(true);
        b->setChecked(checked);
        if (group) group->setExclusive(true);
    });
}

// ---- edits -----------------------------------------------------------------------------

void Dialog::SetEditSelection(int id, int start, int end) {
    OnUiThread([&] {
        const std::string text = GetItemText(id);
        const int from = QtPositionOfByte(text, start);
        const int to = QtPositionOfByte(text, end);
        if (auto* e = impl_->As<QLineEdit>(id)) {
            e->setSelection(from, to - from);
        } else if (auto* e = impl_->As<QPlainTextEdit>(id)) {
            // The edit holds line feeds where the text has CR LF: count them once.
            const QString plain = e->toPlainText();
            const QString full = ToQt(text);
            auto toPlain = [&](int pos) {
                return pos - static_cast<int>(full.left(pos).count("\r\n"));
            };
            QTextCursor cursor = e->textCursor();
            cursor.setPosition(std::min(toPlain(from), static_cast<int>(plain.size())));
            cursor.setPosition(std::min(toPlain(to), static_cast<int>(plain.size())),
                               QTextCursor::KeepAnchor);
            e->setTextCursor(cursor);
        }
    });
}

int Dialog::EditCaret(int id) const {
    return OnUiThread([&] {
        if (auto* e = impl_->As<QLineEdit>(id))
            return ByteOfQtPosition(e->text(), e->cursorPosition());
        if (auto* e = impl_->As<QPlainTextEdit>(id)) {
            QString before = e->toPlainText().left(e->textCursor().position());
            before.replace('\n', "\r\n");
            return static_cast<int>(FromQt(before).size());
        }
        return 0;
    });
}

void Dialog::ScrollCaretIntoView(int id) {
    OnUiThread([&] {
        auto* e = impl_->As<QPlainTextEdit>(id);
        if (!e) return;
        e->ensureCursorVisible();
        if (!e->isVisible()) e->setProperty("qvxScrollCaret", true);
    });
}

// ---- list views ------------------------------------------------------------------------

void Dialog::ListAddStyles(int id, unsigned listStyles) {
    OnUiThread([&] {
        auto* list = impl_->As<QTableWidget>(id);
        if (!list) return;
        if (listStyles & ListStyle::GridLines) list->setShowGrid(true);
        if (listStyles & ListStyle::SingleSelection)
            list->setSelectionMode(QAbstractItemView::SingleSelection);
        if (listStyles & ListStyle::FullRowSelect)
            list->setSelectionBehavior(QAbstractItemView::SelectRows);
        if (listStyles & ListStyle::ShowSelectionAlways) {
            QPalette palette = list->palette();
            palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                             palette.brush(QPalette::Active, QPalette::Highlight));
            palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                             palette.brush(QPalette::Active, QPalette::HighlightedText));
            list->setPalette(palette);
        }
    });
}

void Dialog::ListInsertColumn(int id, int index, std::string_view heading, Align align, int width) {
    OnUiThread([&] {
        auto* list = impl_->As<QTableWidget>(id);
        if (!list) return;
        index = std::clamp(index, 0, list->columnCount());
        list->insertColumn(index);
        auto* header = new QTableWidgetItem(ToQt(heading));
        header->setTextAlignment(ToQtAlignment(align));
        list->setHorizontalHeaderItem(index, header);
        list->setColumnWidth(index, width);
        auto& aligns = impl_->columnAlignments[id];
        aligns.insert(aligns.begin() + index, align);
    });
}

int Dialog::ListInsertRow(int id, int index, std::string_view firstCell) {
    return OnUiThread([&] {
        auto* list = impl_->As<QTableWidget>(id);
        if (!list) return -1;
        index = std::clamp(index, 0, list->rowCount());
        list->insertRow(index);
        ListSetCell(id, index, 0, firstCell);
        return index;
    });
}

void Dialog::ListSetCell(int id, int row, int column, std::string_view text) {
    OnUiThread([&] {
        auto* list = impl_->As<QTableWidget>(id);
        if (!list || row < 0 || row >= list->rowCount() || column < 0 ||
            column >= list->columnCount())
            return;
        auto* item = new QTableWidgetItem(ToQt(text));
        const auto& aligns = impl_->columnAlignments[id];
        if (static_cast<size_t>(column) < aligns.size())
            item->setTextAlignment(ToQtAlignment(aligns[static_cast<size_t>(column)]));
        list->setItem(row, column, item);
    });
}

std::string Dialog::ListCell(int id, int row, int column) const {
    return OnUiThread([&]() -> std::string {
        auto* list = impl_->As<QTableWidget>(id);
        QTableWidgetItem* item = list ? list->item(row, column) : nullptr;
        return item ? FromQt(item->text()) : std::string();
    });
}

void Dialog::ListDeleteAllRows(int id) {
    OnUiThread([&] {
        if (auto* list = impl_->As<QTableWidget>(id)) list->setRowCount(0);
    });
}

int Dialog::ListRowCount(int id) const {
    return OnUiThread([&] {
        auto* list = impl_->As<QTableWidget>(id);
        return list ? list->rowCount() : 0;
    });
}

int Dialog::ListSelectedRow(int id) const {
    return OnUiThread([&] {
        auto* list = impl_->As<QTableWidget>(id);
        if (!list) return -1;
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->selectionModel()->isRowSelected(row, QModelIndex())) return row;
        return -1;
    });
}

void Dialog::ListSelectRow(int id, int row) {
    OnUiThread([&] {
        auto* list = impl_->As<QTableWidget>(id);
        if (!list) return;
        if (row < 0 || row >= list->rowCount()) {
            list->clearSelection();
        } else {
            list->selectRow(row);
        }
    });
}

// ---- combo boxes -------------------------------------------------------------------------

int Dialog::ComboAdd(int id, std::string_view text) {
    return OnUiThread([&] {
        auto* combo = impl_->As<QComboBox>(id);
        if (!combo) return -1;
        Quiet quiet(*impl_);
        const QString keep = combo->isEditable() ? combo->currentText() : QString();
        const int selected = combo->currentIndex();
        combo->addItem(ToQt(text));
        // Adding an item never selects it.
        combo->setCurrentIndex(selected);
        if (combo->isEditable()) combo->setEditText(keep);
        return combo->count() - 1;
    });
}

void Dialog::ComboClear(int id) {
    OnUiThread([&] {
        Quiet quiet(*impl_);
        if (auto* combo = impl_->As<QComboBox>(id)) combo->clear();
    });
}

int Dialog::ComboCount(int id) const {
    return OnUiThread([&] {
        auto* combo = impl_->As<QComboBox>(id);
        return combo ? combo->count() : 0;
    });
}

int Dialog::ComboSelected(int id) const {
    return OnUiThread([&] {
        auto* combo = impl_->As<QComboBox>(id);
        if (!combo) return -1;
        // An editable combo whose text was typed over has no selection.
        if (combo->isEditable() && combo->currentIndex() >= 0 &&
            combo->itemText(combo->currentIndex()) != combo->currentText())
            return -1;
        return combo->currentIndex();
    });
}

void Dialog::ComboSelect(int id, int index) {
    OnUiThread([&] {
        Quiet quiet(*impl_);
        if (auto* combo = impl_->As<QComboBox>(id)) combo->setCurrentIndex(index);
    });
}

std::string Dialog::ComboItemText(int id, int index) const {
    return OnUiThread([&]() -> std::string {
        auto* combo = impl_->As<QComboBox>(id);
        return combo && index >= 0 && index < combo->count() ? FromQt(combo->itemText(index))
                                                             : std::string();
    });
}

// ---- tabs ---------------------------------------------------------------------------------

int Dialog::TabInsert(int id, int index, std::string_view text) {
    return OnUiThread([&] {
        auto* tabs = impl_->As<QTabBar>(id);
        if (!tabs) return -1;
        Quiet quiet(*impl_);
        const int current = tabs->currentIndex();
        const int at = tabs->insertTab(std::clamp(index, 0, tabs->count()), ToQt(text));
        // Inserting never changes which tab is selected (none stays none).
        if (current < 0) {
            tabs->setCurrentIndex(-1);
        } else {
            tabs->setCurrentIndex(current >= at ? current + 1 : current);
        }
        return at;
    });
}

void Dialog::TabDelete(int id, int index) {
    OnUiThread([&] {
        Quiet quiet(*impl_);
        if (auto* tabs = impl_->As<QTabBar>(id)) tabs->removeTab(index);
    });
}

void Dialog::TabDeleteAll(int id) {
    OnUiThread([&] {
        Quiet quiet(*impl_);
        if (auto* tabs = impl_->As<QTabBar>(id))
            while (tabs->count() > 0) tabs->removeTab(tabs->count() - 1);
    });
}

int Dialog::TabCount(int id) const {
    return OnUiThread([&] {
        auto* tabs = impl_->As<QTabBar>(id);
        return tabs ? tabs->count() : 0;
    });
}

int Dialog::TabSelected(int id) const {
    return OnUiThread([&] {
        auto* tabs = impl_->As<QTabBar>(id);
        return tabs ? tabs->currentIndex() : -1;
    });
}

void Dialog::TabSelect(int id, int index) {
    OnUiThread([&] {
        Quiet quiet(*impl_);
        if (auto* tabs = impl_->As<QTabBar>(id)) tabs->setCurrentIndex(index);
    });
}

std::string Dialog::TabText(int id, int index) const {
    return OnUiThread([&]() -> std::string {
        auto* tabs = impl_->As<QTabBar>(id);
        return tabs ? FromQt(tabs->tabText(index)) : std::string();
    });
}

void Dialog::TabSetText(int id, int index, std::string_view text) {
    OnUiThread([&] {
        if (auto* tabs = impl_->As<QTabBar>(id)) tabs->setTabText(index, ToQt(text));
    });
}

// ---- progress bars -------------------------------------------------------------------------

void Dialog::ProgressSetRange(int id, int low, int high) {
    OnUiThread([&] {
        if (auto* bar = impl_->As<QProgressBar>(id)) bar->setRange(low, high);
    });
}

void Dialog::ProgressSetPos(int id, int pos) {
    OnUiThread([&] {
        if (auto* bar = impl_->As<QProgressBar>(id))
            bar->setValue(std::clamp(pos, bar->minimum(), bar->maximum()));
    });
}

void Dialog::ProgressSetStep(int id, int step) {
    OnUiThread([&] {
        if (auto* bar = impl_->As<QProgressBar>(id)) bar->setProperty("qvxStep", step);
    });
}

void Dialog::ProgressStepIt(int id) {
    OnUiThread([&] {
        auto* bar = impl_->As<QProgressBar>(id);
        if (!bar) return;
        const QVariant step = bar->property("qvxStep");
        int next = bar->value() + (step.isValid() ? step.toInt() : 10);
        // A step past the end wraps to the start, as a Windows progress bar does.
        if (next > bar->maximum()) next = bar->minimum() + (next - bar->maximum());
        bar->setValue(std::clamp(next, bar->minimum(), bar->maximum()));
    });
}

int Dialog::ProgressPos(int id) const {
    return OnUiThread([&] {
        auto* bar = impl_->As<QProgressBar>(id);
        return bar ? bar->value() : 0;
    });
}

// ---- links and web pages ---------------------------------------------------------------------

void Dialog::LinkSetUrl(int id, std::string_view url) {
    OnUiThread([&] {
        if (QWidget* w = impl_->Control(id)) w->setProperty("qvxUrl", ToQt(url));
    });
}

void Dialog::LinkSetTooltip(int id, std::string_view text) {
    OnUiThread([&] {
        if (QWidget* w = impl_->Control(id)) w->setToolTip(ToQt(text));
    });
}

std::string Dialog::LinkUrl(int id) const {
    return OnUiThread([&]() -> std::string {
        QWidget* w = impl_->Control(id);
        return w ? FromQt(w->property("qvxUrl").toString()) : std::string();
    });
}

void Dialog::Navigate(int id, std::string_view url) {
    OnUiThread([&] {
        if (auto* view = impl_->As<QWebEngineView>(id)) view->setUrl(QUrl(ToQt(url)));
    });
}

std::string Dialog::WebUrl(int id) const {
    return OnUiThread([&]() -> std::string {
        auto* view = impl_->As<QWebEngineView>(id);
        return view ? FromQt(view->url().toString()) : std::string();
    });
}

// ---- menus -------------------------------------------------------------------------------------

int Dialog::TrackPopupMenu(const MenuTemplate& menu, int popup, int screenX, int screenY) {
    if (popup < 0 || static_cast<size_t>(popup) >= menu.popups.size()) return 0;
    const MenuPopup& items = menu.popups[static_cast<size_t>(popup)];
    int command = 0;
    if (Automation* automation = CurrentAutomation()) {
        command = automation->PopupMenu(*this, items, screenX, screenY);
    } else {
        command = ExecMenu(items, QPoint(screenX, screenY), impl_->window);
    }
    if (command != 0) DispatchCommand(command);
    return command;
}

}  // namespace ui::framework
