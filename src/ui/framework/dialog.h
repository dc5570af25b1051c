#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "ui/framework/control_types.h"
#include "ui/framework/templates.h"

namespace ui::framework {

// A dialog window built from a template. Window classes derive from it, map
// commands and notifications to their handlers by control id, and override
// OnInitDialog / OnOK / OnCancel. All texts are GBK.
//
// The control accessors may be called from any thread: from another thread
// they are carried out by the user-interface thread, and the caller waits
// until that is done.
class Dialog {
  public:
    explicit Dialog(DialogTemplate dialogTemplate);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    const DialogTemplate& Template() const { return template_; }
    int TemplateId() const { return template_.id; }

    // Runs the dialog modally: creates it, runs OnInitDialog, shows it, and
    // handles messages until EndDialog. Returns the value given to EndDialog,
    // or -1 when the quit request ended the loop (or was already pending, in
    // which case the dialog is not created at all). The dialog running modally
    // meanwhile, if any, owns it.
    int DoModal();

    // Modeless: creates the window (hidden) and runs OnInitDialog. `parent`
    // owns it; without one, the dialog running modally now (if any) does. A
    // window manager keeps a window above its owner, and an owner's window
    // takes the windows it owns along when it goes.
    bool Create(Dialog* parent = nullptr);
    void ShowWindow(bool show = true);
    // Paints the window now, before the caller blocks.
    void UpdateWindow();
    void DestroyWindow();
    bool IsWindowVisible() const;

    // Ends a modal dialog with `result` (or marks a modeless one as ended).
    void EndDialog(int result);

    // ---- text of the window and its controls ----------------------------------
    std::string GetWindowText() const;
    void SetWindowText(std::string_view text);
    // Edits, statics, buttons, links: their text. Combos: the edit text.
    // Setting an edit's text notifies TextChanged as typing does; setting a
    // combo's edit text notifies nothing.
    std::string GetItemText(int id) const;
    void SetItemText(int id, std::string_view text);
    void ShowItem(int id, bool show);
    void EnableItem(int id, bool enable);
    bool IsItemVisible(int id) const;
    void SetFocusTo(int id);
    int FocusedControlId() const;  // 0 when no control has the focus

    // ---- buttons ---------------------------------------------------------------
    bool IsChecked(int id) const;
    void SetCheck(int id, bool checked);  // no notification

    // ---- edits -------------------------------------------------------------------
    // Byte offsets into the GBK text; offsets past the end mean the end.
    void SetEditSelection(int id, int start, int end);
    int EditCaret(int id) const;  // byte offset of the caret
    void ScrollCaretIntoView(int id);

    // ---- list views --------------------------------------------------------------
    void ListAddStyles(int id, unsigned listStyles);
    void ListInsertColumn(int id, int index, std::string_view heading, Align align, int width);
    int ListInsertRow(int id, int index, std::string_view firstCell);
    void ListSetCell(int id, int row, int column, std::string_view text);
    std::string ListCell(int id, int row, int column) const;
    void ListDeleteAllRows(int id);
    int ListRowCount(int id) const;
    // The first selected row, or -1.
    int ListSelectedRow(int id) const;
    void ListSelectRow(int id, int row);  // -1 clears the selection

    // ---- combo boxes -------------------------------------------------------------
    int ComboAdd(int id, std::string_view text);
    void ComboClear(int id);
    int ComboCount(int id) const;
    int ComboSelected(int id) const;      // -1 when none
    void ComboSelect(int id, int index);  // no notification
    std::string ComboItemText(int id, int index) const;

    // ---- tabs --------------------------------------------------------------------
    int TabInsert(int id, int index, std::string_view text);
    void TabDelete(int id, int index);
    void TabDeleteAll(int id);
    int TabCount(int id) const;
    int TabSelected(int id) const;      // -1 when none
    void TabSelect(int id, int index);  // no notification
    std::string TabText(int id, int index) const;
    void TabSetText(int id, int index, std::string_view text);

    // ---- progress bars -------------------------------------------------------------
    void ProgressSetRange(int id, int low, int high);
    void ProgressSetPos(int id, int pos);
    void ProgressSetStep(int id, int step);
    void ProgressStepIt(int id);
    int ProgressPos(int id) const;

    // ---- links and web pages -------------------------------------------------------
    void LinkSetUrl(int id, std::string_view url);
    void LinkSetTooltip(int id, std::string_view text);
    std::string LinkUrl(int id) const;
    void Navigate(int id, std::string_view url);
    // The address the page was last asked for with Navigate (where it may
    // have gone since is the page's own affair); empty before that.
    std::string WebUrl(int id) const;

    // ---- menus ---------------------------------------------------------------------
    // Shows popup `popup` of `menu` at a screen position; a chosen command is
    // then dispatched to this dialog as a command. Returns the command, or 0.
    int TrackPopupMenu(const MenuTemplate& menu, int popup, int screenX, int screenY);

    // Framework internals (the core and its test robot).
    struct Impl;
    Impl& impl() const { return *impl_; }

    // Dispatch entry points: what the window reports arrives here.
    void DispatchCommand(int id);
    void DispatchNotification(const Notification& notification);
    bool DispatchKey(Key key);

  protected:
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // Commands without a mapped handler (buttons other than OK/Cancel, menu items).
    virtual void OnCommand(int /*id*/) {}
    // Notifications without a mapped handler.
    virtual void OnNotify(const Notification& /*notification*/) {}
    // Every Enter or Escape key press in the window, before it is handled; true
    // consumes it.
    virtual bool PreTranslateKey(Key /*key*/) { return false; }

    void MapCommand(int id, std::function<void()> handler);
    void MapNotify(int id, Notify code, std::function<void(const Notification&)> handler);

    template <class D>
    void MapCommand(int id, void (D::*handler)()) {
        MapCommand(id, [this, handler] { (static_cast<D*>(this)->*handler)(); });
    }
    template <class D>
    void MapNotify(int id, Notify code, void (D::*handler)(const Notification&)) {
        MapNotify(id, code,
                  [this, handler](const Notification& n) { (static_cast<D*>(this)->*handler)(n); });
    }
    template <class D>
    void MapNotify(int id, Notify code, void (D::*handler)()) {
        MapNotify(id, code,
                  [this, handler](const Notification&) { (static_cast<D*>(this)->*handler)(); });
    }

  private:
    friend struct Impl;
    void RunInitDialog();

    DialogTemplate template_;
    std::unique_ptr<Impl> impl_;
    std::map<int, std::function<void()>> commands_;
    std::map<std::pair<int, Notify>, std::function<void(const Notification&)>> notifications_;
};

}  // namespace ui::framework
