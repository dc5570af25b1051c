#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "support/message_box.h"
#include "ui/framework/control_types.h"
#include "ui/framework/templates.h"

// The window system under the framework. The framework's core (the files of
// src/ui/framework/ and its robot) holds the rules of the dialogs: dispatch by
// control id, the Enter and Escape keys, modal results and the quit request,
// the checks of control ids, rows, columns and items, calls from other
// threads, the busy wait, the automation and the robot's script. It reaches
// the window system only through the functions below (and the robot through
// those of robot_backend.h as well). Each target links one backend:
// framework/qt/ on Linux, framework/win32/ on Windows. A backend keeps only
// what the toolkit alone knows; what the core can keep itself (the address a
// web page was last asked for, whether a window has been painted, whether a
// modal loop is to end) it keeps in its own dialog state.
//
// What every backend keeps to:
// - Every function runs on the user-interface thread, except WakeUiThread.
// - Texts are GBK both ways; a backend converts them at its own boundary.
// - Controls are addressed by their template id (as GetDlgItem finds them).
//   The core has checked the id, the control's kind and every row, column,
//   item and tab index before it calls, so a backend need not check them.
// - What the user does is reported through WindowEvents: clicks, typing,
//   choosing a combo item or a tab, right clicks in a list view, Enter and
//   Escape, the close box, a click on a link. A backend need not tell them
//   from what a function of this header causes (a Windows edit notifies for a
//   text set by code): the core drops what a window reports while its own
//   call changes a control, and where a Windows dialog notifies for a change
//   made by code, the core reports it itself.
// - Positions and sizes in templates are dialog units, turned into pixels
//   from the dialog font's metrics ("MS Shell Dlg" 8 pt: base units 6 x 13).
namespace ui::framework::backend {

// ---- windows ------------------------------------------------------------------------------

// One dialog window with its controls, as the backend makes it (a Qt dialog,
// or an HWND from a DLGTEMPLATEEX).
struct Window;

// Hides and destroys the window with its controls.
struct WindowDeleter {
    void operator()(Window* window) const;
};
using WindowPtr = std::unique_ptr<Window, WindowDeleter>;

// What a window reports to its dialog: the user's doing, and its paints.
// Implemented by the core.
class WindowEvents {
  public:
    // A push button, radio button or check box was clicked.
    virtual void OnCommand(int id) = 0;
    // Typing in an edit (TextChanged) or a combo's edit field
    // (EditTextChanged), a combo item or a tab chosen (SelectionChanged), a
    // right click in a list view (RightClick, item = row or -1, with the
    // screen position of the click).
    virtual void OnNotify(const Notification& notification) = 0;
    // Enter or Escape pressed anywhere in the window, before any control
    // handles it; true when the dialog consumed it.
    virtual bool OnKey(Key key) = 0;
    // The window's close box (or the system menu's close).
    virtual void OnCloseBox() = 0;
    // A link control was clicked.
    virtual void OnLinkClicked(int id) = 0;
    // A web page asked for a new window (a target=_blank link, a script's
    // window.open): the address is the system's browser's to open, GBK.
    virtual void OnPageOpensWindow(const std::string& url) = 0;
    // The window has been painted.
    virtual void OnPainted() = 0;

  protected:
    ~WindowEvents() = default;
};

// Makes the window of `dialogTemplate`, hidden and centred on the screen,
// with every control of the template (each in its template state: text,
// hidden, disabled, default button). Radio buttons form the groups
// RadioGroups(dialogTemplate.controls) gives (radio_groups.h). With an
// `owner`, the window belongs to it: it stays above it and goes when the
// owner's window goes.
WindowPtr CreateDialogWindow(const DialogTemplate& dialogTemplate, Window* owner,
                             WindowEvents& events);

void ShowDialogWindow(Window& window, bool show);
bool IsDialogWindowVisible(const Window& window);
// Paints the window now (UpdateWindow): the caller is about to block.
void PaintNow(Window& window);
std::string Caption(const Window& window);
void SetCaption(Window& window, std::string_view caption);

// Shows the window modally (the program's other windows take no input
// meanwhile), calls `shown` once the window is on screen, and handles
// messages until `ended` holds; what `shown` posts with WakeUiThread runs
// inside the loop. `ended` may hold already when `shown` returns. The core
// makes `ended` hold first and then calls EndModal, which has the loop look
// again.
void RunModal(Window& window, const std::function<void()>& shown,
              const std::function<bool()>& ended);
void EndModal(Window& window);

// Shows the popup menu at a screen position and waits for the user; the
// command chosen, or 0. `owner` may be nullptr.
int TrackMenu(Window* owner, const MenuPopup& popup, int screenX, int screenY);

// ---- any control ------------------------------------------------------------------------------

// Edits (lines joined by CR LF), statics, buttons, links: their text. A
// combo: its edit field's text, or a drop-down list's selected item. Empty
// for other kinds.
std::string ItemText(const Window& window, int id);
// Setting a combo's text sets its edit field; a combo without one keeps it.
void SetItemText(Window& window, int id, std::string_view text);
void ShowItem(Window& window, int id, bool show);
// The control's own visibility (WS_VISIBLE), whether or not its window is shown.
bool IsItemShown(const Window& window, int id);
void EnableItem(Window& window, int id, bool enable);
bool IsItemEnabled(const Window& window, int id);
void FocusItem(Window& window, int id);
// The id of the control with the focus, also while the window is inactive (it
// keeps its focus control); 0 for none. A combo's edit field counts as the combo.
int FocusedItem(const Window& window);

// ---- buttons ------------------------------------------------------------------------------

bool IsChecked(const Window& window, int id);
// Also unchecks a radio button without checking another of its group.
void SetCheck(Window& window, int id, bool checked);

// ---- edits --------------------------------------------------------------------------------

// Byte offsets into the GBK text (CR LF counted as two); past the end means the end.
void SetEditSelection(Window& window, int id, int start, int end);
int EditCaret(const Window& window, int id);
// A multi-line edit scrolls its caret into view, also when asked before the
// window was first shown.
void ScrollCaretIntoView(Window& window, int id);

// ---- list views (report view) -------------------------------------------------------------

// A new list has single, full-row selection; ListStyle bits add to that.
void ListAddStyles(Window& window, int id, unsigned listStyles);
// `index` is 0..ListColumnCount; cells of the column are aligned as it is;
// `width` is in pixels at 96 DPI (the backend scales it to the window's).
void ListInsertColumn(Window& window, int id, int index, std::string_view heading, Align align,
                      int width);
int ListColumnCount(const Window& window, int id);
// An empty row at `index`, 0..ListRowCount.
void ListInsertRow(Window& window, int id, int index);
int ListRowCount(const Window& window, int id);
void ListSetCell(Window& window, int id, int row, int column, std::string_view text);
std::string ListCell(const Window& window, int id, int row, int column);
void ListDeleteAllRows(Window& window, int id);
int ListSelectedRow(const Window& window, int id);    // the first selected row, or -1
void ListSelectRow(Window& window, int id, int row);  // -1 clears the selection

// ---- combo boxes (with or without an edit field) ------------------------------------------

// Adds an item at the end; its index. The selection and the edit text may
// change meanwhile: the core puts them back.
int ComboAdd(Window& window, int id, std::string_view text);
void ComboClear(Window& window, int id);
int ComboCount(const Window& window, int id);
// The list's selected item (CB_GETCURSEL), or -1.
int ComboSelected(const Window& window, int id);
void ComboSelect(Window& window, int id, int index);  // -1 clears the selection
std::string ComboItemText(const Window& window, int id, int index);

// ---- tabs -------------------------------------------------------------------------------------

// Inserts a tab at `index` (0..TabCount); the selection may change meanwhile:
// the core puts it back.
void TabInsert(Window& window, int id, int index, std::string_view text);
void TabDelete(Window& window, int id, int index);
int TabCount(const Window& window, int id);
int TabSelected(const Window& window, int id);      // -1 for none
void TabSelect(Window& window, int id, int index);  // -1 selects none
std::string TabText(const Window& window, int id, int index);
void TabSetText(Window& window, int id, int index, std::string_view text);

// ---- progress bars ----------------------------------------------------------------------------

// A new bar runs from 0 to 100 at 0. Positions given are within the range.
void ProgressSetRange(Window& window, int id, int low, int high);
void ProgressSetPos(Window& window, int id, int pos);
int ProgressPos(const Window& window, int id);

// ---- links and web pages ------------------------------------------------------------------

// The tooltip of a control (links show theirs when the mouse rests on them).
void SetTooltip(Window& window, int id, std::string_view text);
// A web page control opens `url`.
void Navigate(Window& window, int id, std::string_view url);

// ---- the process ------------------------------------------------------------------------------

// Prepares the window system on the calling thread, which becomes the
// user-interface thread (idempotent); false when there is no display.
bool Initialize();

// Makes the user-interface thread call RunPostedCalls soon, from whatever
// message loop it runs then (a dialog's, a message box's, a menu's, a
// chooser's, the busy wait's). Callable from any thread; nothing but the
// wake-up crosses threads here, the calls wait in the core's own queue.
// Wake-ups may be merged: one RunPostedCalls for several is enough.
void WakeUiThread();
// Defined by the core: runs the calls posted to the user-interface thread.
void RunPostedCalls();

// Handles messages, keeping the windows painted and running posted calls but
// taking no user input, until `finished` holds. `finished` is asked again
// after each message; the core wakes the thread when it may have changed.
void PumpWhileBusy(const std::function<bool()>& finished);
// Handles every message there is, waiting at most `maxWaitMs` for one.
void PumpMessages(int maxWaitMs);

// A message box owned by the active window: OK with the warning icon, or
// Yes and No with the question icon, its buttons in Chinese (确定, 是(&Y),
// 否(&N)); Ctrl+C copies it as Windows does.
support::MessageAnswer ShowMessageBox(std::string_view caption, std::string_view text,
                                      support::MessageKind kind);
// The system's choosers; paths in the program's Windows form. `filter` as
// "应用程序(*.exe)|*.exe|". Nothing when the user cancels.
std::optional<std::string> ShowFileChooser(std::string_view filter,
                                           std::string_view defaultExtension,
                                           std::string_view initialName);
std::optional<std::string> ShowFolderChooser(std::string_view title);
// Opens the address in the system's web browser.
void OpenUrl(const std::string& url);

}  // namespace ui::framework::backend
