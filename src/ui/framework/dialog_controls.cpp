#include "ui/framework/dialog.h"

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

#include "ui/framework/application.h"
#include "ui/framework/automation.h"
#include "ui/framework/dialog_impl.h"
#include "ui/framework/qt_text.h"

namespace ui::framework {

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
        QWidget* w = impl_->Expect(id, "GetItemText");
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
        QWidget* w = impl_->Expect(id, "SetItemText");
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
        if (QWidget* w = impl_->Expect(id, "ShowItem")) w->setVisible(show);
    });
}

void Dialog::EnableItem(int id, bool enable) {
    OnUiThread([&] {
        if (QWidget* w = impl_->Expect(id, "EnableItem")) w->setEnabled(enable);
    });
}

bool Dialog::IsItemVisible(int id) const {
    return OnUiThread([&] {
        QWidget* w = impl_->Expect(id, "IsItemVisible");
        return w && !w->isHidden();
    });
}

void Dialog::SetFocusTo(int id) {
    OnUiThread([&] {
        if (QWidget* w = impl_->Expect(id, "SetFocusTo")) w->setFocus();
    });
}

int Dialog::FocusedControlId() const {
    return OnUiThread([&] {
        // The window remembers its focus child even while another window is
        // active (or, without a real screen, none is).
        QWidget* focus = QApplication::focusWidget();
        if ((!focus || focus->window() != impl_->window) && impl_->window)
            focus = impl_->window->focusWidget();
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
        auto* b = impl_->Expect<QAbstractButton>(id, "IsChecked");
        return b && b->isChecked();
    });
}

void Dialog::SetCheck(int id, bool checked) {
    OnUiThread([&] {
        auto* b = impl_->Expect<QAbstractButton>(id, "SetCheck");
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
        if (!impl_->Expect(id, "EditCaret")) return 0;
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
        auto* e = impl_->Expect<QPlainTextEdit>(id, "ScrollCaretIntoView");
        if (!e) return;
        e->ensureCursorVisible();
        if (!e->isVisible()) e->setProperty("qvxScrollCaret", true);
    });
}

// ---- list views ------------------------------------------------------------------------

void Dialog::ListAddStyles(int id, unsigned listStyles) {
    OnUiThread([&] {
        auto* list = impl_->Expect<QTableWidget>(id, "ListAddStyles");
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
        auto* list = impl_->Expect<QTableWidget>(id, "ListInsertColumn");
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
        auto* list = impl_->Expect<QTableWidget>(id, "ListInsertRow");
        if (!list) return -1;
        index = std::clamp(index, 0, list->rowCount());
        list->insertRow(index);
        ListSetCell(id, index, 0, firstCell);
        return index;
    });
}

void Dialog::ListSetCell(int id, int row, int column, std::string_view text) {
    OnUiThread([&] {
        auto* list = impl_->Expect<QTableWidget>(id, "ListSetCell");
        if (!list || !impl_->ExpectIndex(id, "ListSetCell", "row", row, list->rowCount()) ||
            !impl_->ExpectIndex(id, "ListSetCell", "column", column, list->columnCount()))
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
        auto* list = impl_->Expect<QTableWidget>(id, "ListCell");
        if (!list || !impl_->ExpectIndex(id, "ListCell", "row", row, list->rowCount()) ||
            !impl_->ExpectIndex(id, "ListCell", "column", column, list->columnCount()))
            return {};
        QTableWidgetItem* item = list->item(row, column);
        return item ? FromQt(item->text()) : std::string();
    });
}

void Dialog::ListDeleteAllRows(int id) {
    OnUiThread([&] {
        if (auto* list = impl_->Expect<QTableWidget>(id, "ListDeleteAllRows")) list->setRowCount(0);
    });
}

int Dialog::ListRowCount(int id) const {
    return OnUiThread([&] {
        auto* list = impl_->Expect<QTableWidget>(id, "ListRowCount");
        return list ? list->rowCount() : 0;
    });
}

int Dialog::ListSelectedRow(int id) const {
    return OnUiThread([&] {
        auto* list = impl_->Expect<QTableWidget>(id, "ListSelectedRow");
        if (!list) return -1;
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->selectionModel()->isRowSelected(row, QModelIndex())) return row;
        return -1;
    });
}

void Dialog::ListSelectRow(int id, int row) {
    OnUiThread([&] {
        auto* list = impl_->Expect<QTableWidget>(id, "ListSelectRow");
        if (!list) return;
        // -1 clears the selection; any other row must exist.
        if (row != -1 && !impl_->ExpectIndex(id, "ListSelectRow", "row", row, list->rowCount()))
            return;
        if (row == -1) {
            list->clearSelection();
        } else {
            list->selectRow(row);
        }
    });
}

// ---- combo boxes -------------------------------------------------------------------------

int Dialog::ComboAdd(int id, std::string_view text) {
    return OnUiThread([&] {
        auto* combo = impl_->Expect<QComboBox>(id, "ComboAdd");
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
        if (auto* combo = impl_->Expect<QComboBox>(id, "ComboClear")) combo->clear();
    });
}

int Dialog::ComboCount(int id) const {
    return OnUiThread([&] {
        auto* combo = impl_->Expect<QComboBox>(id, "ComboCount");
        return combo ? combo->count() : 0;
    });
}

int Dialog::ComboSelected(int id) const {
    return OnUiThread([&] {
        auto* combo = impl_->Expect<QComboBox>(id, "ComboSelected");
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
        auto* combo = impl_->Expect<QComboBox>(id, "ComboSelect");
        // -1 clears the selection; any other item must exist.
        if (combo &&
            (index == -1 || impl_->ExpectIndex(id, "ComboSelect", "item", index, combo->count())))
            combo->setCurrentIndex(index);
    });
}

std::string Dialog::ComboItemText(int id, int index) const {
    return OnUiThread([&]() -> std::string {
        auto* combo = impl_->Expect<QComboBox>(id, "ComboItemText");
        return combo && impl_->ExpectIndex(id, "ComboItemText", "item", index, combo->count())
                   ? FromQt(combo->itemText(index))
                   : std::string();
    });
}

// ---- tabs ---------------------------------------------------------------------------------

int Dialog::TabInsert(int id, int index, std::string_view text) {
    return OnUiThread([&] {
        auto* tabs = impl_->Expect<QTabBar>(id, "TabInsert");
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
        auto* tabs = impl_->Expect<QTabBar>(id, "TabDelete");
        if (tabs && impl_->ExpectIndex(id, "TabDelete", "tab", index, tabs->count()))
            tabs->removeTab(index);
    });
}

void Dialog::TabDeleteAll(int id) {
    OnUiThread([&] {
        Quiet quiet(*impl_);
        if (auto* tabs = impl_->Expect<QTabBar>(id, "TabDeleteAll"))
            while (tabs->count() > 0) tabs->removeTab(tabs->count() - 1);
    });
}

int Dialog::TabCount(int id) const {
    return OnUiThread([&] {
        auto* tabs = impl_->Expect<QTabBar>(id, "TabCount");
        return tabs ? tabs->count() : 0;
    });
}

int Dialog::TabSelected(int id) const {
    return OnUiThread([&] {
        auto* tabs = impl_->Expect<QTabBar>(id, "TabSelected");
        return tabs ? tabs->currentIndex() : -1;
    });
}

void Dialog::TabSelect(int id, int index) {
    OnUiThread([&] {
        Quiet quiet(*impl_);
        auto* tabs = impl_->Expect<QTabBar>(id, "TabSelect");
        // -1 selects no tab; any other tab must exist.
        if (tabs &&
            (index == -1 || impl_->ExpectIndex(id, "TabSelect", "tab", index, tabs->count())))
            tabs->setCurrentIndex(index);
    });
}

std::string Dialog::TabText(int id, int index) const {
    return OnUiThread([&]() -> std::string {
        auto* tabs = impl_->Expect<QTabBar>(id, "TabText");
        return tabs && impl_->ExpectIndex(id, "TabText", "tab", index, tabs->count())
                   ? FromQt(tabs->tabText(index))
                   : std::string();
    });
}

void Dialog::TabSetText(int id, int index, std::string_view text) {
    OnUiThread([&] {
        auto* tabs = impl_->Expect<QTabBar>(id, "TabSetText");
        if (tabs && impl_->ExpectIndex(id, "TabSetText", "tab", index, tabs->count()))
            tabs->setTabText(index, ToQt(text));
    });
}

// ---- progress bars -------------------------------------------------------------------------

void Dialog::ProgressSetRange(int id, int low, int high) {
    OnUiThread([&] {
        if (auto* bar = impl_->Expect<QProgressBar>(id, "ProgressSetRange"))
            bar->setRange(low, high);
    });
}

void Dialog::ProgressSetPos(int id, int pos) {
    OnUiThread([&] {
        if (auto* bar = impl_->Expect<QProgressBar>(id, "ProgressSetPos"))
            bar->setValue(std::clamp(pos, bar->minimum(), bar->maximum()));
    });
}

void Dialog::ProgressSetStep(int id, int step) {
    OnUiThread([&] {
        if (auto* bar = impl_->Expect<QProgressBar>(id, "ProgressSetStep"))
            bar->setProperty("qvxStep", step);
    });
}

void Dialog::ProgressStepIt(int id) {
    OnUiThread([&] {
        auto* bar = impl_->Expect<QProgressBar>(id, "ProgressStepIt");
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
        auto* bar = impl_->Expect<QProgressBar>(id, "ProgressPos");
        return bar ? bar->value() : 0;
    });
}

// ---- links and web pages ---------------------------------------------------------------------

void Dialog::LinkSetUrl(int id, std::string_view url) {
    OnUiThread([&] {
        if (QWidget* w = impl_->Expect(id, "LinkSetUrl")) w->setProperty("qvxUrl", ToQt(url));
    });
}

void Dialog::LinkSetTooltip(int id, std::string_view text) {
    OnUiThread([&] {
        if (QWidget* w = impl_->Expect(id, "LinkSetTooltip")) w->setToolTip(ToQt(text));
    });
}

std::string Dialog::LinkUrl(int id) const {
    return OnUiThread([&]() -> std::string {
        QWidget* w = impl_->Expect(id, "LinkUrl");
        return w ? FromQt(w->property("qvxUrl").toString()) : std::string();
    });
}

void Dialog::Navigate(int id, std::string_view url) {
    OnUiThread([&] {
        if (auto* view = impl_->Expect<QWebEngineView>(id, "Navigate"))
            view->setUrl(QUrl(ToQt(url)));
    });
}

std::string Dialog::WebUrl(int id) const {
    return OnUiThread([&]() -> std::string {
        auto* view = impl_->Expect<QWebEngineView>(id, "WebUrl");
        return view ? FromQt(view->url().toString()) : std::string();
    });
}

}  // namespace ui::framework
