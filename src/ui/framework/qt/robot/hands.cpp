#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <algorithm>

#include "ui/framework/qt/qt_text.h"
#include "ui/framework/qt/qt_window.h"
#include "ui/framework/robot_backend.h"

// The robot's hands on Qt: mouse clicks and key presses through QTest, as the
// user's would arrive.
namespace ui::framework::backend {
namespace {

QPoint RowCenter(QTableWidget* list, int row) {
    list->scrollToItem(list->item(row, 0));
    return list->visualRect(list->model()->index(row, 0)).center();
}

// A point inside the list's viewport below its last row.
QPoint BelowRows(QTableWidget* list) {
    int y = 5;
    if (list->rowCount() > 0) {
        const int last = list->rowCount() - 1;
        y = list->visualRect(list->model()->index(last, 0)).bottom() + 5;
    }
    return QPoint(10, std::min(y, list->viewport()->height() - 2));
}

}  // namespace

void WaitUntilActive(Window& window) {
    // A window system that refuses the activation leaves it as it is.
    if (!window.widget->isActiveWindow())
        static_cast<void>(QTest::qWaitForWindowActive(window.widget, 2000));
}

void TypeInto(Window& window, int id, std::string_view text) {
    QWidget* target = window.Control(id);
    if (auto* combo = qobject_cast<QComboBox*>(target)) target = combo->lineEdit();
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

void ClickItem(Window& window, int id) {
    auto* button = window.As<QAbstractButton>(id);
    if (qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button)) {
        button->click();
    } else {
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

void PressKey(Window& window, Key key) {
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != window.widget) target = window.widget;
    QTest::keyClick(target, key == Key::Enter ? Qt::Key_Return : Qt::Key_Escape);
}

void ClickCloseBox(Window& window) { window.widget->close(); }

void ClickRow(Window& window, int listId, int row) {
    auto* list = window.As<QTableWidget>(listId);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCenter(list, row));
}

void RightClickRow(Window& window, int listId, int row) {
    auto* list = window.As<QTableWidget>(listId);
    const QPoint at = row < 0 ? BelowRows(list) : RowCenter(list, row);
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
}

void ChooseComboItem(Window& window, int id, int index) {
    auto* combo = window.As<QComboBox>(id);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void ChooseTab(Window& window, int id, int index) {
    auto* tabs = window.As<QTabBar>(id);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

}  // namespace ui::framework::backend

// Windowed test programs load the system's font and web libraries, which keep
// a few allocations until the process ends; the leak checker is told so.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libQt6WebEngineCore.so\n"
           "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n";
}
