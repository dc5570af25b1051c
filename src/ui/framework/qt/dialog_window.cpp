#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>

#include "ui/framework/qt/qt_window.h"

namespace ui::framework::backend {

QFont DialogFont() {
    QFont font;
    font.setFamilies({"Microsoft YaHei", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "SimSun"});
    font.setPixelSize(12);
    return font;
}

// ---- Window -------------------------------------------------------------------------------

QWidget* Window::Control(int id) const {
    const auto it = controls.find(id);
    return it == controls.end() ? nullptr : it->second;
}

QRect Window::ToPixels(int x, int y, int width, int height) const {
    return QRect(x * baseUnitX / 4, y * baseUnitY / 8, width * baseUnitX / 4,
                 height * baseUnitY / 8);
}

void Window::Notify(int id, ::ui::framework::Notify code, int item, QPoint screen) {
    Notification n;
    n.id = id;
    n.code = code;
    n.item = item;
    n.screenX = screen.x();
    n.screenY = screen.y();
    events.OnNotify(n);
}

// ---- DialogWindow -------------------------------------------------------------------------

DialogWindow::DialogWindow(Window& window, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), window_(window) {
    // Keys reach the dialog from every widget inside it, also from the inner
    // widgets a control makes for itself (the web page's view).
    qApp->installEventFilter(this);
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    window_.events.OnCloseBox();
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
    window_.events.OnPainted();
    QDialog::paintEvent(event);
}

void DialogWindow::reject() { window_.events.OnCommand(IDCANCEL); }
void DialogWindow::accept() { window_.events.OnCommand(IDOK); }

// Enter and Escape anywhere in the window go to the dialog first, as the
// dialog manager of a Windows dialog would have them.
bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        if (const QVariant listId = watched->property("qvxListId"); listId.isValid())
            return ListMouse(static_cast<QWidget*>(watched), listId.toInt(),
                             static_cast<QMouseEvent*>(event));
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return window_.events.OnKey(Key::Enter);
    if (key == Qt::Key_Escape) return window_.events.OnKey(Key::Escape);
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
    window_.Notify(listId, Notify::RightClick, row, event->globalPosition().toPoint());
    return true;
}

}  // namespace ui::framework::backend
