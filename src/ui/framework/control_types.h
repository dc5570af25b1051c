#pragma once

// What the dialogs and the window system under them both speak of: what a
// control reports, the keys a dialog takes first, and how a list view's
// columns and rows look.
namespace ui::framework {

// What a control reports to its dialog besides commands (button clicks and
// menu choices arrive as commands).
enum class Notify {
    TextChanged,       // an edit's text changed, by typing or by code
    SelectionChanged,  // a combo's or tab's selection changed by the user
    EditTextChanged,   // a combo's edit text changed by typing
    RightClick,        // right click in a list view; item = row, -1 off the rows
};

struct Notification {
    int id = 0;
    Notify code = Notify::TextChanged;
    int item = -1;
    // Screen position of the mouse message that caused the notification.
    int screenX = 0, screenY = 0;
};

enum class Key { Enter, Escape };

enum class Align { Left, Right, Center };

// Style bits of a list view, added with ListAddStyles.
namespace ListStyle {
inline constexpr unsigned SingleSelection = 1u << 0;
inline constexpr unsigned ShowSelectionAlways = 1u << 1;
inline constexpr unsigned GridLines = 1u << 2;
inline constexpr unsigned FullRowSelect = 1u << 3;
}  // namespace ListStyle

}  // namespace ui::framework
