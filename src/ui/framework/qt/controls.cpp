/*
 * Reads and changes a dialog's controls by id, looking each one up in the Window's control map and
 * casting it to the Qt widget that backs that kind of control. Texts cross as std::string.
 * Multi-line edits are translated between the CR LF line ends callers see and the line feeds Qt
 * holds, and edit positions are counted in bytes of that CR LF text. List views keep an alignment
 * per column in the Window, so cells set later take their column's alignment.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabBar>
#include <QTableWidget>
#include <QWebEngineView>
#include <algorithm>

#include "ui/framework/qt/qt_text.h"
#include "ui/framework/qt/qt_window.h"

// Controls by id, with the semantics of Windows controls.
namespace ui::framework::backend {

// ---- any control ------------------------------------------------------------------------------

std::string ItemText(const Window& window, int id) {
    // Control gives null for an unknown id; every cast below then fails and the text is empty.
    QWidget* w = window.Control(id);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return FromQt(e->text());
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        QString text = e->toPlainText();
        // Qt holds bare line feeds; callers get CR LF, so "a\nb" in the edit comes back as
        // "a\r\nb".
        text.replace('\n', "\r\n");
        return FromQt(text);
    }
    // For an editable combo this is the text in its field; for a drop-down list, the selected
    // item's text.
    if (auto* c = qobject_cast<QComboBox*>(w)) return FromQt(c->currentText());
    if (auto* l = qobject_cast<QLabel*>(w)) return FromQt(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return FromQt(b->text());
    return {};
}

// The text goes to the widget by its kind; unknown ids and other kinds are left alone.
void SetItemText(Window& window, int id, std::string_view text) {
    QWidget* w = window.Control(id);
    const QString q = ToQt(text);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(q);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        QString plain = q;
        // The reverse of ItemText's translation: each CR LF pair becomes one line feed.
        plain.replace("\r\n", "\n");
        e->setPlainText(plain);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // A drop-down list keeps its items and selection; only an editable combo's field takes the
        // text.
        if (c->isEditable()) c->setEditText(q);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(q);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(q);
    }
}

void ShowItem(Window& window, int id, bool show) { window.Control(id)->setVisible(show); }

// isHidden reports the control's own hidden flag, so a control counts as shown even while its
// window is not on screen.
bool IsItemShown(const Window& window, int id) { return !window.Control(id)->isHidden(); }

void EnableItem(Window& window, int id, bool enable) { window.Control(id)->setEnabled(enable); }

bool IsItemEnabled(const Window& window, int id) { return window.Control(id)->isEnabled(); }

void FocusItem(Window& window, int id) { window.Control(id)->setFocus(); }

int FocusedItem(const Window& window) {
    // The window remembers its focus child even while another window is
    // active (or, without a real screen, none is).
    QWidget* focus = QApplication::focusWidget();
    if ((!focus || focus->window() != window.widget) && window.widget)
        focus = window.widget->focusWidget();
    if (!focus) return 0;
    // Matches the control that is, or contains, the focused widget, so focus in a combo's inner
    // field reports the combo. Ids of 0 or below are never reported; 0 also means no control has
    // the focus.
    for (const auto& [id, widget] : window.controls)
        if (id > 0 && (focus == widget || widget->isAncestorOf(focus))) return id;
    return 0;
}

// ---- buttons ----------------------------------------------------------------------------------

bool IsChecked(const Window& window, int id) { return window.As<QAbstractButton>(id)->isChecked(); }

void SetCheck(Window& window, int id, bool checked) {
    auto* button = window.As<QAbstractButton>(id);
    // A group lets go of its exclusiveness meanwhile, so that both radio
    // buttons of a pair can be cleared.
    QButtonGroup* group = button->group();
    if (group) group->setExclusive(false);
    // setChecked does nothing on a button that isn't checkable, so a push button is made checkable
    // first.
    button->setCheckable(true);
    button->setChecked(checked);
    // The group is exclusive again afterwards, with whatever checks were left, none included.
    if (group) group->setExclusive(true);
}

// ---- edits ------------------------------------------------------------------------------------

void SetEditSelection(Window& window, int id, int start, int end) {
    // Start and end are byte offsets into the text ItemText returns, CR LF included, and are
    // turned into positions in that text's Qt string.
    const std::string text = ItemText(window, id);
    const int from = QtPositionOfByte(text, start);
    const int to = QtPositionOfByte(text, end);
    if (auto* e = window.As<QLineEdit>(id)) {
        // setSelection takes a start and a length, so the end becomes the length to - from.
        e->setSelection(from, to - from);
    } else if (auto* e = window.As<QPlainTextEdit>(id)) {
        // The edit holds line feeds where the text has CR LF: count them once.
        const QString plain = e->toPlainText();
        const QString full = ToQt(text);
        // Each CR LF before pos is one character fewer in the edit. For "ab\r\ncd", position 5
        // (before d) has one pair before it and maps to 4, which is before d in "ab\ncd".
        auto toPlain = [&](int pos) {
            return pos - static_cast<int>(full.left(pos).count("\r\n"));
        };
        QTextCursor cursor = e->textCursor();
        // Positions past the edit's end are clamped to it; the second call keeps the anchor, so
        // the range between the two becomes the selection.
        cursor.setPosition(std::min(toPlain(from), static_cast<int>(plain.size())));
        cursor.setPosition(std::min(toPlain(to), static_cast<int>(plain.size())),
                           QTextCursor::KeepAnchor);
        e->setTextCursor(cursor);
    }
}

int EditCaret(const Window& window, int id) {
    if (auto* e = window.As<QLineEdit>(id)) return ByteOfQtPosition(e->text(), e->cursorPosition());
    if (auto* e = window.As<QPlainTextEdit>(id)) {
        // The text before the caret is converted the way ItemText converts it, and its size in
        // bytes is the offset: a caret after "ab\nc" gives "ab\r\nc", so 5.
        QString before = e->toPlainText().left(e->textCursor().position());
        before.replace('\n', "\r\n");
        return static_cast<int>(FromQt(before).size());
    }
    // 0 when the control is neither kind of edit.
    return 0;
}

void ScrollCaretIntoView(Window& window, int id) {
    // Only multi-line edits scroll; for any other control this does nothing.
    auto* e = window.As<QPlainTextEdit>(id);
    if (!e) return;
    e->ensureCursorVisible();
    // An edit that is not yet visible keeps a flag, and DialogWindow's showEvent scrolls it again
    // once it is shown.
    if (!e->isVisible()) e->setProperty("qvxScrollCaret", true);
}

// ---- list views -------------------------------------------------------------------------------

void ListAddStyles(Window& window, int id, unsigned listStyles) {
    // Styles are only added: a flag left out keeps what List set up, such as single whole-row
    // selection.
    auto* list = window.As<QTableWidget>(id);
    if (listStyles & ListStyle::GridLines) list->setShowGrid(true);
    if (listStyles & ListStyle::SingleSelection)
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    if (listStyles & ListStyle::FullRowSelect)
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (listStyles & ListStyle::ShowSelectionAlways) {
        // The inactive colors copy the active highlight, so the selected row stays marked while
        // the list lacks focus; a property also marks the list as having this style.
        QPalette palette = list->palette();
        palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                         palette.brush(QPalette::Active, QPalette::Highlight));
        palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                         palette.brush(QPalette::Active, QPalette::HighlightedText));
        list->setPalette(palette);
        list->setProperty("qvxShowSelectionAlways", true);
    }
}

void ListInsertColumn(Window& window, int id, int index, std::string_view heading, Align align,
                      int width) {
    auto* list = window.As<QTableWidget>(id);
    // Columns at and after index move one to the right, and the alignment vector takes the same
    // insert to stay in step with them; index must lie between 0 and the column count. The width
    // is in pixels, not dialog units.
    list->insertColumn(index);
    auto* header = new QTableWidgetItem(ToQt(heading));
    header->setTextAlignment(ToQtAlignment(align));
    list->setHorizontalHeaderItem(index, header);
    list->setColumnWidth(index, width);
    // operator[] creates the list's alignment vector the first time a column is inserted.
    auto& aligns = window.columnAlignments[id];
    aligns.insert(aligns.begin() + index, align);
}

int ListColumnCount(const Window& window, int id) {
    return window.As<QTableWidget>(id)->columnCount();
}

void ListInsertRow(Window& window, int id, int index) {
    window.As<QTableWidget>(id)->insertRow(index);
}

int ListRowCount(const Window& window, int id) { return window.As<QTableWidget>(id)->rowCount(); }

void ListSetCell(Window& window, int id, int row, int column, std::string_view text) {
    // Each call puts a new item in the cell, and the table deletes any item already there. Columns
    // without a recorded alignment keep Qt's default.
    auto* item = new QTableWidgetItem(ToQt(text));
    const auto& aligns = window.columnAlignments[id];
    if (static_cast<size_t>(column) < aligns.size())
        item->setTextAlignment(ToQtAlignment(aligns[static_cast<size_t>(column)]));
    window.As<QTableWidget>(id)->setItem(row, column, item);
}

std::string ListCell(const Window& window, int id, int row, int column) {
    QTableWidgetItem* item = window.As<QTableWidget>(id)->item(row, column);
    // Empty for a cell that was never set.
    return item ? FromQt(item->text()) : std::string();
}

// Removes the rows only; columns, headings and alignments stay.
void ListDeleteAllRows(Window& window, int id) { window.As<QTableWidget>(id)->setRowCount(0); }

// Scans from the top and returns the first selected row, or -1 when none is selected or the list
// is empty.
int ListSelectedRow(const Window& window, int id) {
    auto* list = window.As<QTableWidget>(id);
    for (int row = 0; row < list->rowCount(); ++row)
        if (list->selectionModel()->isRowSelected(row, QModelIndex())) return row;
    return -1;
}

void ListSelectRow(Window& window, int id, int row) {
    auto* list = window.As<QTableWidget>(id);
    // -1 clears the selection; any other row is selected as a whole.
    if (row == -1) {
        list->clearSelection();
    } else {
        list->selectRow(row);
    }
}

// ---- combo boxes ------------------------------------------------------------------------------

int ComboAdd(Window& window, int id, std::string_view text) {
    auto* combo = window.As<QComboBox>(id);
    combo->addItem(ToQt(text));
    // Items are appended, so the new item's index is the count less one.
    return combo->count() - 1;
}

void ComboClear(Window& window, int id) { window.As<QComboBox>(id)->clear(); }

int ComboCount(const Window& window, int id) { return window.As<QComboBox>(id)->count(); }

// -1 when the combo has no current item.
int ComboSelected(const Window& window, int id) { return window.As<QComboBox>(id)->currentIndex(); }

void ComboSelect(Window& window, int id, int index) {
    // A change of index made here emits no activated signal, so unlike a user's pick it sends no
    // SelectionChanged notify.
    window.As<QComboBox>(id)->setCurrentIndex(index);
}

std::string ComboItemText(const Window& window, int id, int index) {
    return FromQt(window.As<QComboBox>(id)->itemText(index));
}

// ---- tabs -------------------------------------------------------------------------------------

void TabInsert(Window& window, int id, int index, std::string_view text) {
    window.As<QTabBar>(id)->insertTab(index, ToQt(text));
}

void TabDelete(Window& window, int id, int index) { window.As<QTabBar>(id)->removeTab(index); }

int TabCount(const Window& window, int id) { return window.As<QTabBar>(id)->count(); }

// -1 when the bar has no tabs.
int TabSelected(const Window& window, int id) { return window.As<QTabBar>(id)->currentIndex(); }

void TabSelect(Window& window, int id, int index) {
    // Changing the current tab here emits currentChanged, which the tab bar's connection turns
    // into a SelectionChanged notify, as it would for a user's click.
    window.As<QTabBar>(id)->setCurrentIndex(index);
}

std::string TabText(const Window& window, int id, int index) {
    return FromQt(window.As<QTabBar>(id)->tabText(index));
}

void TabSetText(Window& window, int id, int index, std::string_view text) {
    window.As<QTabBar>(id)->setTabText(index, ToQt(text));
}

// ---- progress bars ----------------------------------------------------------------------------

void ProgressSetRange(Window& window, int id, int low, int high) {
    // Progress starts each bar at 0 in 0 to 100; a position outside the range set here is ignored
    // by QProgressBar.
    window.As<QProgressBar>(id)->setRange(low, high);
}

void ProgressSetPos(Window& window, int id, int pos) { window.As<QProgressBar>(id)->setValue(pos); }

int ProgressPos(const Window& window, int id) { return window.As<QProgressBar>(id)->value(); }

// ---- links and web pages ----------------------------------------------------------------------

void SetTooltip(Window& window, int id, std::string_view text) {
    // Works on any kind of control, since every widget takes a tool tip.
    window.Control(id)->setToolTip(ToQt(text));
}

void Navigate(Window& window, int id, std::string_view url) {
    // Only the web view made for a WebBrowser control can navigate.
    window.As<QWebEngineView>(id)->setUrl(QUrl(ToQt(url)));
}

}  // namespace ui::framework::backend
