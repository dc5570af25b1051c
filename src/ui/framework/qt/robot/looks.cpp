#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "ui/framework/qt/qt_text.h"
#include "ui/framework/qt/qt_window.h"

// What the robot sees of a window on Qt.
namespace ui::framework::backend {

std::vector<ControlLook> LookAtControls(const Window& window) {
    std::vector<ControlLook> looks;
    const std::vector<ControlTemplate>& controls = window.dialogTemplate.controls;
    for (size_t i = 0; i < controls.size() && i < window.controlsInOrder.size(); ++i) {
        QWidget* widget = window.controlsInOrder[i];
        ControlLook look;
        look.shown = !widget->isHidden();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            look.text = FromQt(label->text());
        } else if (controls[i].id != IDC_STATIC) {
            look.text = ItemText(window, controls[i].id);
        }
        looks.push_back(std::move(look));
    }
    return looks;
}

bool HasBeenPainted(const Window& window) { return window.paintCount > 0; }

ColumnLook LookAtColumn(const Window& window, int listId, int column) {
    auto* list = window.As<QTableWidget>(listId);
    ColumnLook look;
    look.width = list->columnWidth(column);
    const QTableWidgetItem* header = list->horizontalHeaderItem(column);
    if (!header) return look;
    look.heading = FromQt(header->text());
    const int align = header->textAlignment();
    if (align & Qt::AlignRight) {
        look.align = Align::Right;
    } else if (align & Qt::AlignHCenter) {
        look.align = Align::Center;
    }
    return look;
}

unsigned ListStylesOf(const Window& window, int listId) {
    auto* list = window.As<QTableWidget>(listId);
    unsigned styles = 0;
    if (list->showGrid()) styles |= ListStyle::GridLines;
    if (list->selectionMode() == QAbstractItemView::SingleSelection)
        styles |= ListStyle::SingleSelection;
    if (list->selectionBehavior() == QAbstractItemView::SelectRows)
        styles |= ListStyle::FullRowSelect;
    if (list->property("qvxShowSelectionAlways").toBool()) styles |= ListStyle::ShowSelectionAlways;
    return styles;
}

std::string TooltipOf(const Window& window, int id) {
    return FromQt(window.Control(id)->toolTip());
}

bool IsEditEndVisible(const Window& window, int id) {
    auto* edit = window.As<QPlainTextEdit>(id);
    if (!edit) return false;
    QTextCursor end = edit->textCursor();
    end.movePosition(QTextCursor::End);
    const QRect caret = edit->cursorRect(end);
    return edit->viewport()->rect().contains(caret.center());
}

}  // namespace ui::framework::backend
