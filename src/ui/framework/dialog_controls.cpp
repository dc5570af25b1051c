/*
 * A failed check yields a neutral value: empty text, 0, false or -1. Quiet is held around changes
 * that dialog.h promises make no notification. Progress ranges and steps and link and web
 * addresses are not read back from the backend but kept in Impl's maps, which Impl::Create fills.
 * Positions to insert at are clamped, while positions to read or change must already exist.
 */
#include <algorithm>

#include "ui/framework/dialog.h"
#include "ui/framework/dialog_impl.h"
#include "ui/framework/ui_thread.h"

// The control accessors: each runs on the user-interface thread, checks the
// control id (and row, column, item or tab) and asks the backend.
namespace ui::framework {

// ---- texts ----------------------------------------------------------------------------------

std::string Dialog::GetWindowText() const {
    // Before Create, or after the window is destroyed, the template caption is returned.
    return OnUiThread(
        [&] { return impl_->window ? backend::Caption(*impl_->window) : template_.caption; });
}

void Dialog::SetWindowText(std::string_view text) {
    OnUiThread([&] {
        if (impl_->window) backend::SetCaption(*impl_->window, text);
    });
}

std::string Dialog::GetItemText(int id) const {
    return OnUiThread([&]() -> std::string {
        // Kinds::Any accepts every control kind, so only the id and the window are checked.
        if (!impl_->Expect(id, Kinds::Any, "GetItemText")) return {};
        return backend::ItemText(*impl_->window, id);
    });
}

void Dialog::SetItemText(int id, std::string_view text) {
    OnUiThread([&] {
        if (!impl_->Expect(id, Kinds::Any, "SetItemText")) return;
        {
            // Quiet covers only the backend call, so the single TextChanged below is the only
            // notification an edit gets.
            Quiet quiet(*impl_);
            backend::SetItemText(*impl_->window, id, text);
        }
        // An edit's text set by code notifies as typing does, once.
        if (impl_->Find(id)->kind == ControlKind::Edit)
            DispatchNotification({id, Notify::TextChanged});
    });
}

void Dialog::ShowItem(int id, bool show) {
    OnUiThread([&] {
        if (impl_->Expect(id, Kinds::Any, "ShowItem")) backend::ShowItem(*impl_->window, id, show);
    });
}

void Dialog::EnableItem(int id, bool enable) {
    OnUiThread([&] {
        if (impl_->Expect(id, Kinds::Any, "EnableItem"))
            backend::EnableItem(*impl_->window, id, enable);
    });
}

bool Dialog::IsItemVisible(int id) const {
    return OnUiThread([&] {
        return impl_->Expect(id, Kinds::Any, "IsItemVisible") &&
               backend::IsItemShown(*impl_->window, id);
    });
}

void Dialog::SetFocusTo(int id) {
    OnUiThread([&] {
        if (impl_->Expect(id, Kinds::Any, "SetFocusTo")) backend::FocusItem(*impl_->window, id);
    });
}

int Dialog::FocusedControlId() const {
    // 0 also when there is no window.
    return OnUiThread([&] { return impl_->window ? backend::FocusedItem(*impl_->window) : 0; });
}

// ---- buttons --------------------------------------------------------------------------------

bool Dialog::IsChecked(int id) const {
    return OnUiThread([&] {
        return impl_->Expect(id, Kinds::Buttons, "IsChecked") &&
               backend::IsChecked(*impl_->window, id);
    });
}

void Dialog::SetCheck(int id, bool checked) {
    OnUiThread([&] {
        // Quiet is taken before the check, covering the backend call so the change notifies
        // nothing.
        Quiet quiet(*impl_);
        if (impl_->Expect(id, Kinds::Buttons, "SetCheck"))
            backend::SetCheck(*impl_->window, id, checked);
    });
}

// ---- edits ----------------------------------------------------------------------------------

void Dialog::SetEditSelection(int id, int start, int end) {
    OnUiThread([&] {
        if (impl_->Expect(id, Kinds::Edit, "SetEditSelection"))
            backend::SetEditSelection(*impl_->window, id, start, end);
    });
}

int Dialog::EditCaret(int id) const {
    return OnUiThread([&] {
        // A bad id gives 0, the same as a caret at the start.
        return impl_->Expect(id, Kinds::Edit, "EditCaret") ? backend::EditCaret(*impl_->window, id)
                                                           : 0;
    });
}

void Dialog::ScrollCaretIntoView(int id) {
    OnUiThread([&] {
        if (impl_->Expect(id, Kinds::Edit, "ScrollCaretIntoView"))
            backend::ScrollCaretIntoView(*impl_->window, id);
    });
}

// ---- list views -----------------------------------------------------------------------------

void Dialog::ListAddStyles(int id, unsigned listStyles) {
    OnUiThread([&] {
        if (impl_->Expect(id, Kinds::List, "ListAddStyles"))
            backend::ListAddStyles(*impl_->window, id, listStyles);
    });
}

void Dialog::ListInsertColumn(int id, int index, std::string_view heading, Align align, int width) {
    OnUiThread([&] {
        if (!impl_->Expect(id, Kinds::List, "ListInsertColumn")) return;
        backend::Window& window = *impl_->window;
        // Clamped into 0 to count: with 3 columns, index 9 becomes 3 (append) and -1 becomes 0.
        index = std::clamp(index, 0, backend::ListColumnCount(window, id));
        backend::ListInsertColumn(window, id, index, heading, align, width);
    });
}

int Dialog::ListInsertRow(int id, int index, std::string_view firstCell) {
    return OnUiThread([&] {
        if (!impl_->Expect(id, Kinds::List, "ListInsertRow")) return -1;
        // Rows are clamped the same way; the returned index is where the row actually went.
        index = std::clamp(index, 0, backend::ListRowCount(*impl_->window, id));
        backend::ListInsertRow(*impl_->window, id, index);
        // This goes through the public ListSetCell, which checks row and column again; with no
        // columns yet, column 0 is out of range, it is reported, and the row stays empty.
        ListSetCell(id, index, 0, firstCell);
        return index;
    });
}

void Dialog::ListSetCell(int id, int row, int column, std::string_view text) {
    OnUiThread([&] {
        Impl& d = *impl_;
        // Checked in order against live counts: a bad row is reported once and the column is then
        // not checked.
        if (!d.Expect(id, Kinds::List, "ListSetCell") ||
            !d.ExpectIndex(id, "ListSetCell", "row", row, backend::ListRowCount(*d.window, id)) ||
            !d.ExpectIndex(id, "ListSetCell", "column", column,
                           backend::ListColumnCount(*d.window, id)))
            return;
        backend::ListSetCell(*d.window, id, row, column, text);
    });
}

std::string Dialog::ListCell(int id, int row, int column) const {
    return OnUiThread([&]() -> std::string {
        Impl& d = *impl_;
        if (!d.Expect(id, Kinds::List, "ListCell") ||
            !d.ExpectIndex(id, "ListCell", "row", row, backend::ListRowCount(*d.window, id)) ||
            !d.ExpectIndex(id, "ListCell", "column", column,
                           backend::ListColumnCount(*d.window, id)))
            return {};
        return backend::ListCell(*d.window, id, row, column);
    });
}

void Dialog::ListDeleteAllRows(int id) {
    OnUiThread([&] {
        if (impl_->Expect(id, Kinds::List, "ListDeleteAllRows"))
            backend::ListDeleteAllRows(*impl_->window, id);
    });
}

int Dialog::ListRowCount(int id) const {
    return OnUiThread([&] {
        return impl_->Expect(id, Kinds::List, "ListRowCount")
                   ? backend::ListRowCount(*impl_->window, id)
                   : 0;
    });
}

int Dialog::ListSelectedRow(int id) const {
    return OnUiThread([&] {
        return impl_->Expect(id, Kinds::List, "ListSelectedRow")
                   ? backend::ListSelectedRow(*impl_->window, id)
                   : -1;
    });
}

void Dialog::ListSelectRow(int id, int row) {
    OnUiThread([&] {
        Impl& d = *impl_;
        if (!d.Expect(id, Kinds::List, "ListSelectRow")) return;
        // -1 clears the selection; any other row must exist.
        if (row != -1 &&
            !d.ExpectIndex(id, "ListSelectRow", "row", row, backend::ListRowCount(*d.window, id)))
            return;
        backend::ListSelectRow(*d.window, id, row);
    });
}

// ---- combo boxes ----------------------------------------------------------------------------

int Dialog::ComboAdd(int id, std::string_view text) {
    return OnUiThread([&] {
        Quiet quiet(*impl_);
        if (!impl_->Expect(id, Kinds::Combo, "ComboAdd")) return -1;
        backend::Window& window = *impl_->window;
        // Adding an item never selects it, nor changes the edit text.
        const bool editable = impl_->Find(id)->kind == ControlKind::ComboBox;
        // Selection and edit text are saved before adding and restored after, so whatever the
        // backend does to them on adding is undone.
        const std::string keep = editable ? backend::ItemText(window, id) : std::string();
        const int selected = backend::ComboSelected(window, id);
        const int added = backend::ComboAdd(window, id, text);
        // A selection of -1 is restored as -1.
        backend::ComboSelect(window, id, selected);
        if (editable) backend::SetItemText(window, id, keep);
        return added;
    });
}

void Dialog::ComboClear(int id) {
    OnUiThread([&] {
        Quiet quiet(*impl_);
        if (impl_->Expect(id, Kinds::Combo, "ComboClear")) backend::ComboClear(*impl_->window, id);
    });
}

int Dialog::ComboCount(int id) const {
    return OnUiThread([&] {
        return impl_->Expect(id, Kinds::Combo, "ComboCount")
                   ? backend::ComboCount(*impl_->window, id)
                   : 0;
    });
}

int Dialog::ComboSelected(int id) const {
    return OnUiThread([&] {
        if (!impl_->Expect(id, Kinds::Combo, "ComboSelected")) return -1;
        const backend::Window& window = *impl_->window;
        // An editable combo whose edit text differs from its selected item reports -1: with item 2
        // reading abc selected and the edit text changed to abd, the result is -1.
        const int selected = backend::ComboSelected(window, id);
        // An editable combo whose text was typed over has no selection.
        if (impl_->Find(id)->kind == ControlKind::ComboBox && selected >= 0 &&
            backend::ComboItemText(window, id, selected) != backend::ItemText(window, id))
            return -1;
        return selected;
    });
}

void Dialog::ComboSelect(int id, int index) {
    OnUiThread([&] {
        // Quiet covers the whole call, including the range check.
        Quiet quiet(*impl_);
        Impl& d = *impl_;
        // -1 clears the selection; any other item must exist.
        if (d.Expect(id, Kinds::Combo, "ComboSelect") &&
            (index == -1 ||
             d.ExpectIndex(id, "ComboSelect", "item", index, backend::ComboCount(*d.window, id))))
            backend::ComboSelect(*d.window, id, index);
    });
}

std::string Dialog::ComboItemText(int id, int index) const {
    return OnUiThread([&]() -> std::string {
        Impl& d = *impl_;
        if (!d.Expect(id, Kinds::Combo, "ComboItemText") ||
            !d.ExpectIndex(id, "ComboItemText", "item", index, backend::ComboCount(*d.window, id)))
            return {};
        return backend::ComboItemText(*d.window, id, index);
    });
}

// ---- tabs -----------------------------------------------------------------------------------

int Dialog::TabInsert(int id, int index, std::string_view text) {
    return OnUiThread([&] {
        Quiet quiet(*impl_);
        if (!impl_->Expect(id, Kinds::Tab, "TabInsert")) return -1;
        backend::Window& window = *impl_->window;
        // Clamped into 0 to count as for list rows.
        const int at = std::clamp(index, 0, backend::TabCount(window, id));
        const int selected = backend::TabSelected(window, id);
        // A tab inserted at or before the selected one shifts it: with tab 2 selected, inserting
        // at 1 reselects 3, while inserting at 3 keeps 2; -1 stays -1 since at is never below 0.
        backend::TabInsert(window, id, at, text);
        // Inserting never changes which tab is selected (none stays none).
        backend::TabSelect(window, id, selected >= at ? selected + 1 : selected);
        return at;
    });
}

void Dialog::TabDelete(int id, int index) {
    OnUiThread([&] {
        Quiet quiet(*impl_);
        Impl& d = *impl_;
        if (d.Expect(id, Kinds::Tab, "TabDelete") &&
            d.ExpectIndex(id, "TabDelete", "tab", index, backend::TabCount(*d.window, id)))
            backend::TabDelete(*d.window, id, index);
    });
}

void Dialog::TabDeleteAll(int id) {
    OnUiThread([&] {
        Quiet quiet(*impl_);
        if (!impl_->Expect(id, Kinds::Tab, "TabDeleteAll")) return;
        // Deletes from the last tab down until the count reads 0, all under one Quiet.
        while (const int count = backend::TabCount(*impl_->window, id))
            backend::TabDelete(*impl_->window, id, count - 1);
    });
}

int Dialog::TabCount(int id) const {
    return OnUiThread([&] {
        return impl_->Expect(id, Kinds::Tab, "TabCount") ? backend::TabCount(*impl_->window, id)
                                                         : 0;
    });
}

int Dialog::TabSelected(int id) const {
    return OnUiThread([&] {
        return impl_->Expect(id, Kinds::Tab, "TabSelected")
                   ? backend::TabSelected(*impl_->window, id)
                   : -1;
    });
}

void Dialog::TabSelect(int id, int index) {
    OnUiThread([&] {
        Quiet quiet(*impl_);
        Impl& d = *impl_;
        // -1 selects no tab; any other tab must exist.
        if (d.Expect(id, Kinds::Tab, "TabSelect") &&
            (index == -1 ||
             d.ExpectIndex(id, "TabSelect", "tab", index, backend::TabCount(*d.window, id))))
            backend::TabSelect(*d.window, id, index);
    });
}

std::string Dialog::TabText(int id, int index) const {
    return OnUiThread([&]() -> std::string {
        Impl& d = *impl_;
        if (!d.Expect(id, Kinds::Tab, "TabText") ||
            !d.ExpectIndex(id, "TabText", "tab", index, backend::TabCount(*d.window, id)))
            return {};
        return backend::TabText(*d.window, id, index);
    });
}

void Dialog::TabSetText(int id, int index, std::string_view text) {
    OnUiThread([&] {
        Impl& d = *impl_;
        if (d.Expect(id, Kinds::Tab, "TabSetText") &&
            d.ExpectIndex(id, "TabSetText", "tab", index, backend::TabCount(*d.window, id)))
            backend::TabSetText(*d.window, id, index, text);
    });
}

// ---- progress bars --------------------------------------------------------------------------

void Dialog::ProgressSetRange(int id, int low, int high) {
    OnUiThread([&] {
        if (!impl_->Expect(id, Kinds::Progress, "ProgressSetRange")) return;
        // Create made an entry for every progress bar in the template, so this finds it.
        ProgressSteps& bar = impl_->progressBars[id];
        bar.low = low;
        // A high below low collapses the range: 10 to 5 becomes 10 to 10, and the backend gets the
        // same corrected range.
        bar.high = std::max(low, high);
        backend::ProgressSetRange(*impl_->window, id, bar.low, bar.high);
    });
}

void Dialog::ProgressSetPos(int id, int pos) {
    OnUiThread([&] {
        if (!impl_->Expect(id, Kinds::Progress, "ProgressSetPos")) return;
        const ProgressSteps& bar = impl_->progressBars[id];
        // Clamped into the stored range: in 0 to 100, a pos of 150 sets 100.
        backend::ProgressSetPos(*impl_->window, id, std::clamp(pos, bar.low, bar.high));
    });
}

void Dialog::ProgressSetStep(int id, int step) {
    OnUiThread([&] {
        // The step lives only in Impl; ProgressStepIt applies it.
        if (impl_->Expect(id, Kinds::Progress, "ProgressSetStep"))
            impl_->progressBars[id].step = step;
    });
}

void Dialog::ProgressStepIt(int id) {
    OnUiThread([&] {
        if (!impl_->Expect(id, Kinds::Progress, "ProgressStepIt")) return;
        const ProgressSteps& bar = impl_->progressBars[id];
        // Range 0 to 100, step 30, pos 90: next is 120, which wraps to 0 + 20 = 20. The clamp
        // still limits larger overshoots: step 300 from 0 wraps to 200 and is set as 100; a
        // negative step below low is set as low.
        int next = backend::ProgressPos(*impl_->window, id) + bar.step;
        // A step past the end wraps to the start, as a Windows progress bar does.
        if (next > bar.high) next = bar.low + (next - bar.high);
        backend::ProgressSetPos(*impl_->window, id, std::clamp(next, bar.low, bar.high));
    });
}

int Dialog::ProgressPos(int id) const {
    return OnUiThread([&] {
        return impl_->Expect(id, Kinds::Progress, "ProgressPos")
                   ? backend::ProgressPos(*impl_->window, id)
                   : 0;
    });
}

// ---- links and web pages --------------------------------------------------------------------

void Dialog::LinkSetUrl(int id, std::string_view url) {
    OnUiThread([&] {
        // Stored only in Impl; LinkUrl reads it back.
        if (impl_->Expect(id, Kinds::Link, "LinkSetUrl")) impl_->linkUrls[id] = url;
    });
}

void Dialog::LinkSetTooltip(int id, std::string_view text) {
    OnUiThread([&] {
        if (impl_->Expect(id, Kinds::Link, "LinkSetTooltip"))
            backend::SetTooltip(*impl_->window, id, text);
    });
}

std::string Dialog::LinkUrl(int id) const {
    return OnUiThread([&]() -> std::string {
        // For a link, operator[] finds the entry Create made from the template text.
        return impl_->Expect(id, Kinds::Link, "LinkUrl") ? impl_->linkUrls[id] : std::string();
    });
}

void Dialog::Navigate(int id, std::string_view url) {
    OnUiThread([&] {
        if (!impl_->Expect(id, Kinds::Web, "Navigate")) return;
        // webUrls is cleared by Create, so a recreated window starts without an address.
        impl_->webUrls[id] = url;
        backend::Navigate(*impl_->window, id, url);
    });
}

std::string Dialog::WebUrl(int id) const {
    return OnUiThread([&]() -> std::string {
        // Before any Navigate, operator[] adds and returns an empty entry.
        return impl_->Expect(id, Kinds::Web, "WebUrl") ? impl_->webUrls[id] : std::string();
    });
}

}  // namespace ui::framework
