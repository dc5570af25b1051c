#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/message_box.h"
#include "ui/framework/backend.h"

// What the test robot asks of the window system beyond backend.h: what the
// user sees of a window, the user's hands, screenshots, and the real message
// boxes and choosers read and answered. Included by the robot and the robot
// parts of the backends (qt/robot/, win32/robot/), which are linked with the
// robot only; the core of the windows never needs it.
namespace ui::framework::backend {

// Each control of the window, in template order: whether it is shown and its
// text as ItemText gives it (labels with IDC_STATIC included).
struct ControlLook {
    bool shown = false;
    std::string text;
};
std::vector<ControlLook> LookAtControls(const Window& window);
// The window system activates a shown window in its own time: waits until it
// has (for a while; one that refuses is left as it is).
void WaitUntilActive(Window& window);

// The user's hands. Targets are shown and enabled (the core checked).
// Gives the control the focus, selects its text and types `text` character
// by character as the user would; empty text deletes the selection. A combo
// takes the typing in its edit field.
void TypeInto(Window& window, int id, std::string_view text);
// Clicks a push button, radio button, check box or link.
void ClickItem(Window& window, int id);
// Presses the key on the control with the focus (or the window).
void PressKey(Window& window, Key key);
void ClickCloseBox(Window& window);
// A left click on a row selects it; a right click selects it too, and then
// reports RightClick. Row -1: a right click below the last row.
void ClickRow(Window& window, int listId, int row);
void RightClickRow(Window& window, int listId, int row);
// Picks an item from the drop-down, or clicks a tab, reporting SelectionChanged.
void ChooseComboItem(Window& window, int id, int index);
void ChooseTab(Window& window, int id, int index);

// What the user sees of a list view.
struct ColumnLook {
    std::string heading;
    Align align = Align::Left;
    int width = 0;  // pixels at 96 DPI, as the column was made
};
ColumnLook LookAtColumn(const Window& window, int listId, int column);
unsigned ListStylesOf(const Window& window, int listId);  // ListStyle bits in effect
std::string TooltipOf(const Window& window, int id);
// Whether the end of a multi-line edit's text lies within its visible area.
bool IsEditEndVisible(const Window& window, int id);
// Whether a multi-line edit keeps each line on one row (no word wrap), with a
// horizontal scroll bar for the longer ones.
bool ScrollsSideways(const Window& window, int id);
// The dots per inch the window is shown at.
int DotsPerInch(const Window& window);
// What the user would see cut or covered, measured with each control's own
// font: a text of a shown static, button, check box or radio button, a
// column heading or a tab wider than its place, and two shown controls over
// each other (a picture over a run of blanks in a text is the text's). One
// line per problem; empty when everything fits.
std::vector<std::string> LayoutProblems(const Window& window);

// Saves what is on the screen (or the window alone, without a real screen)
// as a PNG file.
bool SaveScreenshot(const Window& window, const std::string& pngPath);
// Shows the popup for real, saves a picture of it over its owner, closes it.
bool SaveMenuScreenshot(const Window& owner, const MenuPopup& popup, int screenX, int screenY,
                        const std::string& pngPath);

// A real message box as the robot met it.
struct SeenMessageBox {
    bool found = false;     // a box was on screen
    bool answered = false;  // it had a button for the answer, which was clicked
    std::string icon;       // "warning", "question" or "other"
    std::string caption;
    std::vector<std::string> buttons;  // their texts, "&" included
    int width = 0;                     // pixels
    int captionWidth = 0;              // what its caption needs in a title bar
};
// The next message box, once on screen, is read and answered by clicking the
// button for `answer`; `seen` then gets what was there.
void AnswerNextMessageBox(support::MessageAnswer answer,
                          std::function<void(const SeenMessageBox&)> seen);
// The next file or folder chooser, once on screen, is read and cancelled;
// `seen` gets the texts of its visible buttons and labels, or nothing when no
// chooser was on screen.
void CancelNextChooser(std::function<void(const std::optional<std::vector<std::string>>&)> seen);

}  // namespace ui::framework::backend
